/*
 * Restyles one component from a style text, such as a JSON object of keys and values.
 * SetupComponent compares the component's class name, ignoring case, with a table of styled
 * classes. Each row lists the keys that class honours, in the order they are applied, and a row
 * with an empty list is matched but left unchanged. A Target holds the component cast to each kind
 * it may be, plus its own material. applyKey writes each listed key that the style holds and
 * canApply allows, one at a time, so a value that throws leaves the earlier keys applied.
 */
#include "host/controls/style/component_setup.h"

#include "host/controls/lists/skin_list_view.h"
#include "host/controls/skin/picture_source.h"
#include "host/controls/style/style_text.h"
#include "host/controls/style/style_values.h"
#include "host/controls/styled/pro_controls.h"
#include "host/controls/styled/pro_edit.h"
#include "rtl/string_routines.h"
#include "toolkit/property_path.h"

#include <vector>

namespace host::controls {

namespace {

// The order of these values must match the names array in keyName, which is indexed by the value's
// integer.
enum class Key {
    Caption, Width, Height, PositionX, PositionY, Align, TextColor, BackgroundColor, TextSize, TextVerticalAlign,
    TextHorizontalAlign, TextBold, MarginTop, MarginBottom, MarginRight, MarginLeft, RoundHeight, RoundWidth,
    BorderColor, BorderWidth, AutoSize, ImgFit, ImgStretch, ImgUrl, PromptText, ItemSpace, ItemHeight, ItemWidth,
    ItemColumnCount, ListType
};

// Gives the style-text key for a Key; TStyleText looks these names up, and the tests show the
// lookup ignores case.
const char16_t *keyName(Key key)
{
    static constexpr const char16_t *names[] = {
        u"caption",     u"Width",       u"Height",     u"PositionX",       u"PositionY",
        u"Align",       u"TextColor",   u"BackgroundColor", u"TextSize",   u"TextVerticalAlign",
        u"TextHorizontalAlign", u"TextBold", u"MarginTop", u"MarginBottom", u"MarginRight",
        u"MarginLeft",  u"RoundHeight", u"RoundWidth", u"BorderColor",     u"BorderWidth",
        u"AutoSize",    u"ImgFit",      u"ImgStretch", u"ImgUrl",          u"PromptText",
        u"ItemSpace",   u"ItemHeight",  u"ItemWidth",  u"ItemColumnCount", u"ListType"};
    // This indexes by position, so a Key added without a matching name reads past the array.
    return names[int(key)];
}

using KeyList = std::vector<Key>;

// The keys a class honours, in the order they are applied.
struct StyledClass {
    // Compared with the component's ClassName() ignoring case, so a subclass that reports its own
    // class name does not match.
    const char16_t *name;
    // An empty list makes SetupComponent return at once, so those classes are recognised but never
    // touched.
    KeyList keys;
};

// The lists are built once as function statics. A row's key order decides what is already applied
// when a value throws. In the TMvProLabel row, Width is second and BackgroundColor eighth, so
// Width is written first.
const std::vector<StyledClass> &styledClasses()
{
    using enum Key;
    // The fill, margin, corner and border keys shared by the box-shaped rows.
    static const KeyList background = {BackgroundColor, MarginTop,  MarginBottom, MarginRight,
                                       MarginLeft,      RoundHeight, RoundWidth,  BorderColor, BorderWidth};
    // Concatenates the parts in the order given and keeps duplicates, so a key listed twice would
    // be applied twice.
    auto join = [](std::initializer_list<KeyList> parts) {
        KeyList keys;
        for (const KeyList &part : parts)
            keys.insert(keys.end(), part.begin(), part.end());
        return keys;
    };
    static const KeyList textKeys = {Caption,  Width,    Height,  PositionX, PositionY, Align, TextColor,
                                     BackgroundColor, TextSize, TextVerticalAlign, TextHorizontalAlign, TextBold,
                                     MarginTop, MarginBottom, MarginRight, MarginLeft, RoundHeight, RoundWidth,
                                     BorderColor, BorderWidth};
    // Geometry and alignment without Caption, followed by the background keys.
    static const KeyList boxKeys = join({{Width, Height, PositionX, PositionY, Align}, background});
    static const KeyList pictureKeys = {ImgFit, ImgStretch, ImgUrl};
    // The TMvProDateEdit row has no Caption, so a caption in the style does nothing to a date
    // edit.
    static const std::vector<StyledClass> classes = {
        {u"TMvProLabel", join({textKeys, {AutoSize}})},
        {u"TMvLabel", {}},
        {u"TMvProButton", join({textKeys, pictureKeys})},
        {u"TMvButton", {}},
        {u"TMvProImage", join({boxKeys, pictureKeys})},
        {u"TMvImage", {}},
        {u"TMvProEdit", join({textKeys, {PromptText}})},
        {u"TMvEdit", {}},
        {u"TMvProListView", join({boxKeys, {ItemSpace, ItemHeight, ItemWidth, ItemColumnCount, ListType}})},
        {u"TMvProListViewDesignerPanel", boxKeys},
        {u"TMvListView", {}},
        {u"TMvProPanel", join({{Height, Width, PositionX, PositionY, Align}, background})},
        {u"TMvPanel", {}},
        {u"TMvLayout", {}},
        {u"TMvVertScrollBox", {}},
        {u"TMvProDateEdit", join({{Height, Width, PositionX, PositionY, Align}, background,
                                  {TextSize, TextVerticalAlign, TextHorizontalAlign, TextBold}})},
        {u"TMvDateEdit", {}},
    };
    return classes;
}

// The parts of the control the keys write to; what a kind lacks is null.
struct Target {
    // qobject_cast leaves a pointer null for each kind the component is not. The material comes
    // from the first kind found, in the order skinned control, list, edit, date edit, and stays
    // null when none matches.
    explicit Target(toolkit::TComponent *component)
        : control(qobject_cast<toolkit::TControl *>(component)), label(qobject_cast<TSkinFMXLabel *>(component)),
          button(qobject_cast<TSkinFMXButton *>(component)), image(qobject_cast<TSkinFMXImage *>(component)),
          edit(qobject_cast<TSkinFMXEdit *>(component)), dateEdit(qobject_cast<TSkinFMXDateEdit *>(component)),
          list(qobject_cast<TSkinFMXListView *>(component))
    {
        if (auto *skinned = qobject_cast<TSkinFMXControl *>(component))
            material = skinned->SelfOwnMaterial();
        else if (list)
            material = list->SelfOwnMaterial();
        else if (edit)
            material = edit->SelfOwnMaterial();
        else if (dateEdit)
            material = dateEdit->SelfOwnMaterial();
    }

    // Null when the component is not a TControl. SetupComponent stops before applyKey in that
    // case, so applyKey can dereference it.
    toolkit::TControl *control;
    TSkinFMXLabel *label;
    TSkinFMXButton *button;
    TSkinFMXImage *image;
    TSkinFMXEdit *edit;
    TSkinFMXDateEdit *dateEdit;
    TSkinFMXListView *list;
    // canApply requires this for every key that writes to the material's params.
    TSkinMaterial *material = nullptr;
};

// Switches transparency off and fill on so the back param's colour is drawn. BorderColor calls it
// too, so a border colour alone also turns the fill on.
void fillBackground(TSkinMaterial &material)
{
    material.SetIsTransparent(false);
    material.BackColor()->SetIsFill(true);
}

void loadPicture(const Target &target, const QString &url)
{
    // The button's caption is cleared before the load starts, so it stays empty even when the
    // download fails. Kinds other than button and image are ignored.
    if (target.button) {
        target.button->SetCaption(QString());
        LoadLibraryPicture(ImageCachePath(), url, *target.button->NormalPicture());
    } else if (target.image) {
        LoadLibraryPicture(ImageCachePath(), url, *target.image->Picture());
    }
}

// The published property a whole-number key sets on the control itself, by
// its path; nullptr for the keys that do more than set one property.
const char *plainPropertyPath(Key key)
{
    switch (key) {
    case Key::Width: return "Width";
    case Key::Height: return "Height";
    case Key::PositionX: return "Position.X";
    case Key::PositionY: return "Position.Y";
    case Key::MarginTop: return "Margins.Top";
    case Key::MarginBottom: return "Margins.Bottom";
    case Key::MarginRight: return "Margins.Right";
    case Key::MarginLeft: return "Margins.Left";
    case Key::ItemSpace: return "ItemSpace";
    case Key::ItemHeight: return "ItemHeight";
    case Key::ItemWidth: return "ItemWidth";
    // The column-count key writes the list's ColCount property.
    case Key::ItemColumnCount: return "ColCount";
    default: return nullptr;
    }
}

// Plain keys resolve a property path from the control and write the integer as decimal text. Every
// other key goes to the material's background, caption-text or picture params, or to a setter on
// the specific kind. number() and word() read the style only when a case calls them, so a bad
// value throws during that key's own step.
void applyKey(const Target &target, Key key, const TStyleText &style)
{
    const QString name = QString::fromUtf16(keyName(key));
    if (const char *path = plainPropertyPath(key)) {
        // Read as a whole number, as every style number is, and written as
        // every property text is.
        const toolkit::TPropertyPathEnd end = toolkit::ResolvePropertyPath(target.control, QLatin1String(path));
        // When the path does not resolve on this control, the key is skipped without an error.
        if (end.object && end.property.isValid())
            toolkit::WritePropertyValue(end.object, end.property, QString::number(style.integer(name)));
        return;
    }
    toolkit::TControl &control = *target.control;
    TSkinMaterial *material = target.material;
    // These are null without a material; canApply keeps the keys that use them away from such
    // targets.
    TSkinRectParam *back = material ? material->BackColor() : nullptr;
    TSkinTextParam *text = material ? material->DrawCaptionParam() : nullptr;
    TSkinPictureParam *picture = material ? material->DrawPicParam() : nullptr;
    // Style integers become float for font sizes; corner radii and border width cast them back to
    // int.
    auto number = [&] { return float(style.integer(name)); };
    auto word = [&] { return style.text(name); };
    switch (key) {
    // Only the edit, label and button kinds take a caption, and the edit takes it as its text;
    // other kinds ignore it.
    case Key::Caption:
        if (target.edit)
            target.edit->SetText(word());
        else if (target.label)
            target.label->SetCaption(word());
        else if (target.button)
            target.button->SetCaption(word());
        break;
    case Key::Align:
        control.SetAlign(StyleAlignWord(word()));
        break;
    case Key::TextColor: {
        const toolkit::TAlphaColor color = StyleColor(word());
        // An edit also draws with its own font, so its colour is set directly and only the family
        // is left to the style.
        if (target.edit) {
            // The style would otherwise keep its own size, style and colour.
            target.edit->SetStyledSettings(toolkit::TStyledSetting::Family);
            target.edit->SetFontColor(color);
        }
        text->SetFontColor(color);
        break;
    }
    case Key::BackgroundColor:
        // "null" gives colour 0, but fillBackground still turns the fill on.
        back->SetFillColor(StyleColor(word()));
        fillBackground(*material);
        break;
    case Key::TextSize: {
        const float size = number();
        text->SetFontSize(size);
        // A date edit also keeps its own Font, which needs the size separately.
        if (target.dateEdit)
            target.dateEdit->Font()->SetSize(size);
        break;
    }
    case Key::TextVerticalAlign:
        text->SetFontVertAlign(StyleTextAlignWord(word()));
        break;
    case Key::TextHorizontalAlign:
        text->SetFontHorzAlign(StyleTextAlignWord(word()));
        break;
    case Key::TextBold:
        // The comparison is exact, so only lower-case "yes" sets bold. Any other value leaves the
        // current style and never clears bold.
        if (word() == u"yes")
            text->SetFontStyle(toolkit::fsBold);
        break;
    // Either corner key turns rounding on and leaves the other dimension as it was.
    case Key::RoundHeight:
        back->SetRoundHeight(int(number()));
        back->SetIsRound(true);
        break;
    case Key::RoundWidth:
        back->SetRoundWidth(int(number()));
        back->SetIsRound(true);
        break;
    case Key::BorderColor:
        back->SetBorderColor(StyleColor(word()));
        fillBackground(*material);
        break;
    case Key::BorderWidth:
        back->SetBorderWidth(int(number()));
        break;
    case Key::AutoSize: {
        const QString value = word();
        // The comparison ignores case. Vertical also wraps the text, and any value other than
        // these two leaves the label unchanged.
        const bool vertical = rtl::CompareText(value, QStringLiteral("Vertical")) == 0;
        if (vertical || rtl::CompareText(value, QStringLiteral("Horizontal")) == 0) {
            target.label->SetAutoSize(true);
            if (vertical)
                text->SetIsWordWrap(true);
        }
        break;
    }
    // Fit and stretch exclude each other. ImgFit comes before ImgStretch in pictureKeys, so when
    // both are "yes", stretch wins; "no" changes nothing.
    case Key::ImgFit:
        if (rtl::CompareText(word(), QStringLiteral("yes")) == 0) {
            picture->SetIsAutoFit(true);
            picture->SetIsStretch(false);
        }
        break;
    case Key::ImgStretch:
        if (rtl::CompareText(word(), QStringLiteral("yes")) == 0) {
            picture->SetIsAutoFit(false);
            picture->SetIsStretch(true);
        }
        break;
    case Key::ImgUrl:
        loadPicture(target, word());
        break;
    case Key::PromptText:
        // canApply allows this only for an edit, and ListType only for a list, so these
        // dereferences have a target.
        target.edit->SetTextPrompt(word());
        break;
    case Key::ListType:
        target.list->SetViewType(StyleListTypeWord(word()));
        break;
    default:
        // The plain property keys, written above.
        break;
    }
}

// True when the control has what the key writes to (a class of the table
// built on another base may lack it).
bool canApply(const Target &target, Key key)
{
    // Caption and the geometry keys need only the control. default covers the keys that write to
    // the material.
    switch (key) {
    case Key::AutoSize:
        return target.label && target.material;
    case Key::PromptText:
        return target.edit;
    case Key::ItemSpace:
    case Key::ItemHeight:
    case Key::ItemWidth:
    case Key::ItemColumnCount:
    case Key::ListType:
        return target.list;
    case Key::Caption:
    case Key::Width:
    case Key::Height:
    case Key::PositionX:
    case Key::PositionY:
    case Key::Align:
    case Key::MarginTop:
    case Key::MarginBottom:
    case Key::MarginRight:
    case Key::MarginLeft:
        return true;
    default:
        return target.material;
    }
}

} // namespace

TmvComponentSetup::TmvComponentSetup(QObject *parent) : QObject(parent) {}

// A null component returns without doing anything.
void TmvComponentSetup::SetupComponent(toolkit::TComponent *xComponent, const QString &strJsonProperties)
{
    if (!xComponent)
        return;
    const QString className = xComponent->ClassName();
    // A linear scan that stops at the first row whose class name matches.
    for (const StyledClass &styled : styledClasses()) {
        if (rtl::CompareText(className, QString::fromUtf16(styled.name)) != 0)
            continue;
        const Target target(xComponent);
        // A class with no keys, or a component that is not a control, is left exactly as it was.
        if (styled.keys.empty() || !target.control)
            return;
        // Parsed once; text that is not a style gives an empty style, so no key is found.
        const TStyleText style(strJsonProperties);
        // Keys are applied in the row's order, not in the order the style text lists them.
        for (const Key key : styled.keys)
            if (style.has(QString::fromUtf16(keyName(key))) && canApply(target, key))
                applyKey(target, key, style);
        return;
    }
}

} // namespace host::controls
