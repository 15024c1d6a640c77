/*
 * Defines the appearance objects that say where and how each part of a list item is drawn (text,
 * detail, image, accessory and text button), the collection that holds them, and ObjectRect, which
 * places one object inside an item's rectangle. Each setter stores its value, clamping some of
 * them, and then calls changed(). The collection hands every object a callback that calls the
 * collection's own changed(), so a change to one object also reaches the collection. The
 * collection always begins with five standard objects in a fixed order, and applyAppearance lays
 * them out from keywords in an appearance name.
 */
#include "toolkit/controls/list_view_appearance.h"

#include "toolkit/errors.h"

#include <algorithm>

namespace toolkit {

// ---- objects -----------------------------------------------------------------------------------------

TCommonObjectAppearance::TCommonObjectAppearance(QString name, TPersistent *whole, std::function<void()> onChange)
    : TOwnedPersistent(whole, onChange), name_(std::move(name)),
      placeOffset_(std::make_unique<TPosition>(this, std::move(onChange)))
{
}

TCommonObjectAppearance::~TCommonObjectAppearance() = default;

void TCommonObjectAppearance::SetVisible(bool value)
{
    visible_ = value;
    changed();
}

void TCommonObjectAppearance::SetWidth(float value)
{
    // A negative width is stored as 0. ObjectRect treats 0 as "fill the item, less the offset", so
    // -5 behaves the same as 0.
    width_ = std::max(0.0f, value);
    changed();
}

void TCommonObjectAppearance::SetHeight(float value)
{
    height_ = std::max(0.0f, value);
    changed();
}

void TCommonObjectAppearance::SetAlign(TListItemAlign value)
{
    align_ = value;
    changed();
}

void TCommonObjectAppearance::SetVertAlign(TListItemAlign value)
{
    vertAlign_ = value;
    changed();
}

void TCommonObjectAppearance::SetOpacity(float value)
{
    // Opacity is pinned to the range 0 to 1, so 1.5 is stored as 1 and -0.2 as 0.
    opacity_ = std::clamp(value, 0.0f, 1.0f);
    changed();
}

TTextObjectAppearance::TTextObjectAppearance(QString name, TPersistent *whole, std::function<void()> onChange)
    : TCommonObjectAppearance(std::move(name), whole, onChange), font_(std::make_unique<TFont>(this, onChange))
{
    // Every text object starts at size 14. applyAppearance later sets the detail object's font to
    // 12.
    font_->SetSize(14);
}

TTextObjectAppearance::~TTextObjectAppearance() = default;

void TTextObjectAppearance::SetText(const QString &value)
{
    text_ = value;
    changed();
}

void TTextObjectAppearance::SetTextColor(quint32 value)
{
    textColor_ = value;
    changed();
}

void TTextObjectAppearance::SetTextAlign(TTextAlign value)
{
    textAlign_ = value;
    changed();
}

void TTextObjectAppearance::SetTextVertAlign(TTextAlign value)
{
    textVertAlign_ = value;
    changed();
}

void TTextObjectAppearance::SetWordWrap(bool value)
{
    wordWrap_ = value;
    changed();
}

void TTextObjectAppearance::SetTrimming(TTextTrimming value)
{
    trimming_ = value;
    changed();
}

void TImageObjectAppearance::SetScalingMode(int value)
{
    // Any integer outside the enum's range is pinned to its nearer end, Original or
    // StretchWithAspect.
    scalingMode_ = std::clamp(value, int(Original), int(StretchWithAspect));
    changed();
}

void TAccessoryObjectAppearance::SetAccessoryType(int value)
{
    // Out-of-range values are pinned to More or Detail, the same way as the scaling mode.
    accessoryType_ = std::clamp(value, int(More), int(Detail));
    changed();
}

TTextButtonObjectAppearance::TTextButtonObjectAppearance(QString name, TPersistent *whole,
                                                         std::function<void()> onChange)
    : TTextObjectAppearance(std::move(name), whole, std::move(onChange))
{
    // These defaults go through the setters, so changed() already fires while the object is being
    // built.
    SetTextColor(claWhite);
    SetTextAlign(TTextAlign::Center);
}

void TTextButtonObjectAppearance::SetTintColor(quint32 value)
{
    tintColor_ = value;
    changed();
}

// ---- the list of objects ----------------------------------------------------------------------------

namespace {
// The standard objects, always the first five.
enum StandardObject { TextObject, DetailObject, ImageObject, AccessoryObject, TextButtonObject };
} // namespace

TItemAppearanceObjects::TItemAppearanceObjects(TPersistent *whole, std::function<void()> onChange)
    : TOwnedPersistent(whole, std::move(onChange))
{
    // The order of these five adds must match StandardObject. Text(), Detail() and the other
    // accessors read these objects by position.
    add<TTextObjectAppearance>(QStringLiteral("Text"));
    add<TTextObjectAppearance>(QStringLiteral("Detail"));
    add<TImageObjectAppearance>(QStringLiteral("Image"));
    add<TAccessoryObjectAppearance>(QStringLiteral("Accessory"));
    add<TTextButtonObjectAppearance>(QStringLiteral("TextButton"));
    // This records the number of standard objects, which is 5 here.
    standardCount_ = Count();
    applyAppearance(QStringLiteral("ListItem"));
}

TItemAppearanceObjects::~TItemAppearanceObjects() = default;

template <class T>
T *TItemAppearanceObjects::add(const QString &name)
{
    // Names match without regard to case. Asking for an existing name of the same kind returns
    // that object. For example, AddText("text") returns the standard Text object, while
    // AddImage("Text") throws because the kinds differ.
    if (const int index = indexOf(name); index >= 0) {
        if (auto *same = qobject_cast<T *>(objects_[std::size_t(index)].get()))
            return same;
        throw EListError(QStringLiteral("An item object named %1 of another kind exists").arg(name));
    }
    // The callback calls this collection's changed(), so any edit to the new object also reports a
    // change of the collection.
    objects_.push_back(std::make_unique<T>(name, this, [this] { changed(); }));
    changed();
    return static_cast<T *>(objects_.back().get());
}

TCommonObjectAppearance *TItemAppearanceObjects::Objects(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return objects_[std::size_t(Index)].get();
}

int TItemAppearanceObjects::indexOf(const QString &name) const
{
    for (std::size_t i = 0; i < objects_.size(); ++i)
        if (objects_[i]->Name().compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

TCommonObjectAppearance *TItemAppearanceObjects::FindObject(const QString &AName) const
{
    const int index = indexOf(AName);
    return index >= 0 ? objects_[std::size_t(index)].get() : nullptr;
}

TTextObjectAppearance *TItemAppearanceObjects::AddText(const QString &AName)
{
    return add<TTextObjectAppearance>(AName);
}

TImageObjectAppearance *TItemAppearanceObjects::AddImage(const QString &AName)
{
    return add<TImageObjectAppearance>(AName);
}

TAccessoryObjectAppearance *TItemAppearanceObjects::AddAccessory(const QString &AName)
{
    return add<TAccessoryObjectAppearance>(AName);
}

TTextButtonObjectAppearance *TItemAppearanceObjects::AddTextButton(const QString &AName)
{
    return add<TTextButtonObjectAppearance>(AName);
}

// This reads by fixed position with no bounds check. It relies on the constructor having added the
// standard objects first.
TTextObjectAppearance *TItemAppearanceObjects::Text() const
{
    return static_cast<TTextObjectAppearance *>(objects_[TextObject].get());
}

TTextObjectAppearance *TItemAppearanceObjects::Detail() const
{
    return static_cast<TTextObjectAppearance *>(objects_[DetailObject].get());
}

TImageObjectAppearance *TItemAppearanceObjects::Image() const
{
    return static_cast<TImageObjectAppearance *>(objects_[ImageObject].get());
}

TAccessoryObjectAppearance *TItemAppearanceObjects::Accessory() const
{
    return static_cast<TAccessoryObjectAppearance *>(objects_[AccessoryObject].get());
}

TTextButtonObjectAppearance *TItemAppearanceObjects::TextButton() const
{
    return static_cast<TTextButtonObjectAppearance *>(objects_[TextButtonObject].get());
}

void TItemAppearanceObjects::applyAppearance(const QString &appearance)
{
    // The name is lowercased so that keyword tests ignore case, and several keywords can combine.
    // For example, "ImageListItemBottomDetail" sets image and bottomDetail. That places the text
    // at (44,-8) and the detail at (44,12), aligned to the leading edge, and shows the image and
    // the accessory.
    const QString name = appearance.toLower();
    const bool dynamic = name == u"dynamicappearance";
    const bool image = name.startsWith(u"imagelistitem");
    const bool rightDetail = name.contains(u"rightdetail");
    const bool bottomDetail = name.contains(u"bottomdetail");
    const bool button = name.contains(u"button");

    TTextObjectAppearance *text = Text();
    text->SetVisible(!dynamic);
    // When an image is shown, the text moves 44 to the right. With a bottom detail it moves up 8.
    text->PlaceOffset()->SetPoint({image ? 44.0f : 0.0f, bottomDetail ? -8.0f : 0.0f});
    TTextObjectAppearance *detail = Detail();
    detail->SetVisible(rightDetail || bottomDetail);
    detail->Font()->SetSize(12);
    detail->SetTextColor(0xFF808080);
    // A right detail is 120 wide and sits 20 in from the trailing edge. Otherwise its width is 0,
    // so it fills the rest of the row after its offset.
    if (rightDetail) {
        detail->SetAlign(TListItemAlign::Trailing);
        detail->SetWidth(120);
        detail->SetTextAlign(TTextAlign::Trailing);
        detail->PlaceOffset()->SetPoint({-20, 0});
    } else {
        detail->SetAlign(TListItemAlign::Leading);
        detail->SetWidth(0);
        detail->SetTextAlign(TTextAlign::Leading);
        detail->PlaceOffset()->SetPoint({image ? 44.0f : 0.0f, 12});
    }
    TImageObjectAppearance *picture = Image();
    picture->SetVisible(image);
    picture->SetWidth(40);
    picture->SetHeight(40);
    TAccessoryObjectAppearance *accessory = Accessory();
    // The accessory is hidden for the dynamic appearance and for any appearance with a button,
    // where the text button takes its place.
    accessory->SetVisible(!dynamic && !button);
    accessory->SetAlign(TListItemAlign::Trailing);
    accessory->SetWidth(16);
    TTextButtonObjectAppearance *textButton = TextButton();
    textButton->SetVisible(button);
    textButton->SetAlign(TListItemAlign::Trailing);
    textButton->SetWidth(60);
    textButton->SetHeight(26);
}

QRectF ObjectRect(const QRectF &item, float width, float height, QPointF offset, TListItemAlign align,
                  TListItemAlign vertAlign)
{
    // A width or height of 0 fills the item less the offset. For example, an item (0,0,300,44)
    // with width 0, height 0 and offset (44,-8) gives w=256 and h=52, and the leading placement
    // puts the rect at (44,-8,256,52).
    const qreal w = width > 0 ? width : std::max<qreal>(0, item.width() - offset.x());
    const qreal h = height > 0 ? height : std::max<qreal>(0, item.height() - offset.y());
    auto place = [](TListItemAlign how, qreal start, qreal room, qreal size) {
        switch (how) {
        case TListItemAlign::Center: return start + (room - size) / 2;
        // The object's far edge is placed on the item's far edge, and the offset is added after
        // that. For example, a detail of width 120 in a 300-wide item at x 0 gives 180, and the
        // offset -20 moves it to 160.
        case TListItemAlign::Trailing: return start + room - size;
        // Leading, and any other value, starts the object at the item's edge.
        default: return start;
        }
    };
    return QRectF(place(align, item.left(), item.width(), w) + offset.x(),
                  place(vertAlign, item.top(), item.height(), h) + offset.y(), w, h);
}

} // namespace toolkit
