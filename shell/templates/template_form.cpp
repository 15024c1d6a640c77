// T_FrmBaseTemplateForm: its parts, creation, the kind and options, and
// loading the records.
#include "shell/templates/template_form_support.h"

#include "engine/compiler/script.h"
#include "host/app/mrv_app.h"
#include "host/controls/skin/picture_source.h"
#include "host/controls/skin/skin_image_list.h"
#include "languages/app_scripter.h"
#include "host/app/script_host.h"
#include "host/controls/lists/mv_pro_list_view.h"
#include "host/controls/styled/pro_controls.h"
#include "host/controls/styled/pro_edit.h"
#include "host/forms/unique_form_name.h"
#include "host/overlays/overlay_frames.h"
#include "host/ui/screen_icons.h"
#include "platform/clock.h"
#include "platform/tasks.h"
#include "rtl/conversions.h"
#include "services/base_dialogs.h"
#include "services/base_text.h"
#include "services/cloud/cloud_procedures.h"
#include "services/cloud/project_params.h"
#include "services/cloud/query_result.h"
#include "services/lang_texts.h"
#include "services/selected_info.h"
#include "services/session_globals.h"
#include "services/template_kinds.h"
#include "shell/frm_main.h"
#include "shell/loading/theme_style.h"
#include "shell/projects/frm_project_list.h"
#include "host/forms/screen_form_text.h"
#include "shell/shell_screens.h"
#include "shell/tab_chain.h"
#include "shell/window_placement.h"
#include "shell/templates/basket_post.h"
#include "shell/templates/csv_export.h"
#include "shell/templates/progress_screen.h"
#include "shell/templates/template_screens.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/controls/image.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/layout.h"
#include "toolkit/controls/list_box.h"
#include "toolkit/controls/list_view.h"
#include "toolkit/controls/range_controls.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/controls/timer.h"
#include "toolkit/controls/web_browser.h"
#include "toolkit/data/string_list.h"
#include "toolkit/streaming/form_parts.h"

#include <QFontMetricsF>
#include <QPointer>
#include <QWidget>
#include <QUrl>


namespace shell::templates {

using namespace detail;
using host::UniqueFormName;
using services::PickLangText;

namespace {

using TTemplateRowAlign = toolkit::TCommonObjectAppearance::TListItemAlign;

// One drawn object of the plain list's rows.
struct TTemplateRowObject {
    enum TKind { Image, Text, Button };
    const char *name;
    TKind kind;
    float width, height, x, y;
    // align is the horizontal anchor and, for texts, also picks the text alignment; vertAlign is
    // the vertical anchor.
    TTemplateRowAlign align, vertAlign;
};

// Offsets count from the row's top left corner, side texts from its top
// right; the footer lies below the sub text, at the bottom of a row of the
// standard height.
constexpr TTemplateRowObject kTemplateRowObjects[] = {
    {"IMG_SYMBOL", TTemplateRowObject::Image, 16, 16, 2, 30, TTemplateRowAlign::Leading, TTemplateRowAlign::Leading},
    {"MAIN_TEXT", TTemplateRowObject::Text, 379, 30, 28, 22, TTemplateRowAlign::Leading, TTemplateRowAlign::Leading},
    {"SUB_TEXT", TTemplateRowObject::Text, 379, 32, 28, 51, TTemplateRowAlign::Leading, TTemplateRowAlign::Leading},
    {"SIDE_TEXT_TOP", TTemplateRowObject::Text, 460, 25, 3, 1, TTemplateRowAlign::Trailing, TTemplateRowAlign::Leading},
    {"SIDE_TEXT_CENTER", TTemplateRowObject::Text, 172, 25, 3, 22, TTemplateRowAlign::Trailing,
     TTemplateRowAlign::Leading},
    {"SIDE_TEXT_BOTTOM", TTemplateRowObject::Text, 172, 25, 3, 50, TTemplateRowAlign::Trailing,
     TTemplateRowAlign::Leading},
    {"IMG_CONTENT", TTemplateRowObject::Image, 1, 50, 25, 25, TTemplateRowAlign::Leading, TTemplateRowAlign::Leading},
    {"FOOTER_TEXT", TTemplateRowObject::Text, 547, 25, 0, 88, TTemplateRowAlign::Leading, TTemplateRowAlign::Leading},
    {"BTN_EDIT", TTemplateRowObject::Button, 65, 25, 0, 0, TTemplateRowAlign::Trailing, TTemplateRowAlign::Center},
};

// Creates one object of the entry's kind under its table name, then sizes and places it. Text
// objects also align their text to the side they are anchored on, so a Trailing side text reads
// right-aligned.
void addTemplateRowObject(toolkit::TItemAppearanceObjects &objects, const TTemplateRowObject &row)
{
    const QString name = QLatin1String(row.name);
    toolkit::TCommonObjectAppearance *object = nullptr;
    if (row.kind == TTemplateRowObject::Image)
        object = objects.AddImage(name);
    else if (row.kind == TTemplateRowObject::Button)
        object = objects.AddTextButton(name);
    else
        object = objects.AddText(name);
    object->SetWidth(row.width);
    object->SetHeight(row.height);
    object->PlaceOffset()->SetX(row.x);
    object->PlaceOffset()->SetY(row.y);
    object->SetAlign(row.align);
    object->SetVertAlign(row.vertAlign);
    // The cast holds because a Text entry was made by AddText above.
    if (row.kind == TTemplateRowObject::Text)
        static_cast<toolkit::TTextObjectAppearance *>(object)->SetTextAlign(
            row.align == TTemplateRowAlign::Trailing ? toolkit::TTextAlign::Trailing : toolkit::TTextAlign::Leading);
}

} // namespace

// ============================================================== creation

T_FrmBaseTemplateForm::T_FrmBaseTemplateForm(toolkit::TComponent *AOwner, services::TFormTemplate kind)
    : TForm(AOwner)
{
    // The text leaves the form unnamed: several lists may be open at once.
    SetName(UniqueFormName(AOwner, QStringLiteral("FrmBaseTemplateForm")));
    // The parts must exist before findParts looks them up, so the form text is read first.
    host::ReadScreenFormText(this, QStringLiteral(":/shell/templates/template_form.form"),
                             {&host::controls::TSkinImageList::staticMetaObject,
                              &host::controls::TMvProSearchEdit::staticMetaObject,
                              &host::TMvProListView::staticMetaObject,
                              &host::TMvProListViewDesignerPanel::staticMetaObject,
                              &host::controls::TMvProImage::staticMetaObject,
                              &host::controls::TMvProLabel::staticMetaObject,
                              &host::controls::TMvProButton::staticMetaObject,
                              &toolkit::TComboBox::staticMetaObject,
                              &toolkit::TListView::staticMetaObject,
                              &toolkit::TListBox::staticMetaObject,
                              &toolkit::TSearchBox::staticMetaObject,
                              &toolkit::TSpeedButton::staticMetaObject});
    // The order matters: addCodeParts and FormCreate use the looked-up parts without checking
    // them. SetupTemplate comes before FormCreate, so the template name behind FormCreate's hooks
    // and user actions already carries the kind.
    findParts();
    addCodeParts();
    if (kind != services::ftNone)
        SetupTemplate(kind);
    FormCreate();
    // Tab reads the screen top down, left to right in a row: the sort
    // choice, whichever list shows with its search, then the bottom row.
    ChainTabOrder({CmbSortField, ListViewSearchBox.data(), FormListView, EdtSearch, FormProlistView, FormSearchBox,
                   FormListBasket, BtnPost, CmbUserActionList, BtnUserActions});
    // The top bar's four buttons with a readable sort choice, the action
    // row's choice and button, and a few rows of the list between them.
    KeepMinimumClientSize(*this, QSize(360, 320));
}

// Defined here, where the types behind the unique_ptr members are complete.
T_FrmBaseTemplateForm::~T_FrmBaseTemplateForm() = default;

// Every part is held in a QPointer, so a part freed later reads as null rather than dangling.
void T_FrmBaseTemplateForm::findParts()
{
    using toolkit::FormPart;
    ImgList = FormPart<host::controls::TSkinImageList>(this, QStringLiteral("ImgList"));
    ProListDesigner = FormPart<host::TMvProListViewDesignerPanel>(this, QStringLiteral("ProListDesigner"));
    LytTopBar = FormPart<toolkit::TLayout>(this, QStringLiteral("LytTopBar"));
    BtnGoBack = FormPart<toolkit::TSpeedButton>(this, QStringLiteral("BtnGoBack"));
    BtnFormMenu = FormPart<toolkit::TSpeedButton>(this, QStringLiteral("BtnFormMenu"));
    BtnSortData = FormPart<toolkit::TSpeedButton>(this, QStringLiteral("BtnSortData"));
    ImgRefresh = FormPart<toolkit::TSpeedButton>(this, QStringLiteral("ImgRefresh"));
    CmbSortField = FormPart<toolkit::TComboBox>(this, QStringLiteral("CmbSortField"));
    LblBrowse = FormPart<toolkit::TLabel>(this, QStringLiteral("LblBrowse"));
    LblRecordCount = FormPart<toolkit::TLabel>(this, QStringLiteral("LblRecordCount"));
    LblProjectName = FormPart<toolkit::TLabel>(this, QStringLiteral("LblProjectName"));
    RecBody = FormPart<toolkit::TRectangle>(this, QStringLiteral("RecBody"));
    FormListView = FormPart<toolkit::TListView>(this, QStringLiteral("FormListView"));
    LytProListView = FormPart<toolkit::TLayout>(this, QStringLiteral("LytProListView"));
    EdtSearch = FormPart<host::controls::TMvProSearchEdit>(this, QStringLiteral("EdtSearch"));
    FormProlistView = FormPart<host::TMvProListView>(this, QStringLiteral("FormProlistView"));
    FormListBasket = FormPart<toolkit::TListBox>(this, QStringLiteral("FormListBasket"));
    FormSearchBox = FormPart<toolkit::TSearchBox>(this, QStringLiteral("FormSearchBox"));
    BtnAddNewRecord = FormPart<host::controls::TMvProButton>(this, QStringLiteral("BtnAddNewRecord"));
    FormProgress = FormPart<toolkit::TProgressBar>(this, QStringLiteral("FormProgress"));
    RecBottomBar = FormPart<toolkit::TRectangle>(this, QStringLiteral("RecBottomBar"));
    BtnPost = FormPart<toolkit::TButton>(this, QStringLiteral("BtnPost"));
    LblTotal = FormPart<toolkit::TLabel>(this, QStringLiteral("LblTotal"));
    PnlFormActions = FormPart<toolkit::TLayout>(this, QStringLiteral("PnlFormActions"));
    LblActionDescription = FormPart<toolkit::TLabel>(this, QStringLiteral("LblActionDescription"));
    BtnUserActions = FormPart<toolkit::TButton>(this, QStringLiteral("BtnUserActions"));
    CmbUserActionList = FormPart<toolkit::TComboBox>(this, QStringLiteral("CmbUserActionList"));
}

void T_FrmBaseTemplateForm::addCodeParts()
{
    // The pictures go in SymbolImages order, so a row's symbol index picks the same place in
    // ImgList.
    for (const QImage &circle : SymbolImages()) {
        toolkit::TBitmap picture;
        picture.setImage(circle);
        ImgList->Add(&picture);
    }
    host::ui::ShowScreenIcon(*BtnSortData, host::ui::TScreenIcon::SortAscending);
    // The plain list's row objects must exist before bindStyledListDesigner; both use the same
    // names.
    addPlainListRowObjects();
    // The click's place is a record, which a form text cannot bind.
    FormListView->OnItemClickEx = toolkit::MethodHandler<toolkit::TListViewItemClickEx>(
        this, &T_FrmBaseTemplateForm::FormListViewItemClickEx, "FormListViewItemClickEx");
    bindStyledListDesigner();
}

void T_FrmBaseTemplateForm::addPlainListRowObjects()
{
    toolkit::TItemAppearanceObjects *objects = FormListView->ItemAppearanceObjects()->ItemObjects();
    for (const TTemplateRowObject &row : kTemplateRowObjects)
        addTemplateRowObject(*objects, row);
    // The objects are found again by their table names. The casts rely on the table's kinds:
    // MAIN_TEXT and FOOTER_TEXT were added as texts and BTN_EDIT as a text button.
    auto *main = qobject_cast<toolkit::TTextObjectAppearance *>(objects->FindObject(QStringLiteral("MAIN_TEXT")));
    main->Font()->SetSize(19);
    main->SetWordWrap(true);
    // An ARGB value with alpha FF: opaque black.
    main->SetTextColor(0xFF000000);
    qobject_cast<toolkit::TTextObjectAppearance *>(objects->FindObject(QStringLiteral("FOOTER_TEXT")))->SetWordWrap(true);
    auto *edit = qobject_cast<toolkit::TTextButtonObjectAppearance *>(objects->FindObject(QStringLiteral("BTN_EDIT")));
    edit->SetText(QStringLiteral("Edit"));
    edit->SetTintColor(0xFF00BFFF);
}

void T_FrmBaseTemplateForm::bindStyledListDesigner()
{
    // Each pair binds the form's control of that name to the styled-list slot it shows. For
    // example, the MAIN_TEXT control shows the caption slot and SUB_TEXT shows the text slot.
    const std::pair<const char *, int> bindings[] = {
        {"IMG_SYMBOL", host::mvImage2},      {"IMG_CONTENT", host::mvImage1},     {"SIDE_TEXT_TOP", host::mvText2},
        {"FOOTER_TEXT", host::mvText1},      {"SIDE_TEXT_CENTER", host::mvText3}, {"SIDE_TEXT_BOTTOM", host::mvText4},
        {"MAIN_TEXT", host::mvCaption},      {"SUB_TEXT", host::mvText},
    };
    for (const auto &[name, slot] : bindings)
        ProListDesigner->SetBinding(slot, toolkit::FormPart<toolkit::TControl>(this, QLatin1String(name)));
}

void T_FrmBaseTemplateForm::FormKeyDown(QObject *, quint16 &Key, QChar &, toolkit::TShiftState)
{
    // 27 is the Escape key code. Other keys, and any key on a hidden form, pass through untouched.
    if (Key != 27 || !Visible())
        return;
    // What lies over the list (its side menu, the quick-add frame) closes
    // first.
    if (OfferDialogKey(Key)) {
        // Zeroing Key marks the key as handled, so one Escape closes only the overlay and does not
        // also go back.
        Key = 0;
        return;
    }
    // Then Escape goes back as the back button does; not on the home screen
    // of a single-project run, where that button opens the profile instead.
    if (ThisFormIsFirst)
        return;
    Key = 0;
    BtnGoBackClick();
}

bool T_FrmBaseTemplateForm::mayLeaveEntries()
{
    // Lets the form go without asking when the user has already dropped the entries, or when the
    // basket's amounts are unchanged and the visible part holds no typed text. Otherwise the user
    // is asked, and a refusal keeps the form open.
    if (entriesDropped_ || (!basketEntries_.Changed(*FormListBasket) && !VisiblePartHoldsEntries(*this)))
        return true;
    if (!MayDiscardTypedEntries())
        return false;
    // Asked once: the back button's close asks no more.
    entriesDropped_ = true;
    return true;
}

void T_FrmBaseTemplateForm::keyboardToBasket()
{
    if (!FormListBasket->Visible())
        return;
    // Tab never rests on the bare window, where typing reaches no field.
    if (QWidget *bare = window())
        bare->setFocusPolicy(Qt::NoFocus);
    // Down the screen: the sort choice and the basket's search, then each
    // row's amounts top down, row after row, then the post button and the
    // action row.
    std::vector<toolkit::TControl *> order{CmbSortField, FormSearchBox};
    toolkit::TControl *firstAmount = nullptr;
    // With two rows, for example, the order runs through row 1's edits in kBasketEdits order, then
    // row 2's. An edit a row lacks is skipped.
    for (int i = 0; i < FormListBasket->Count(); ++i)
        for (const char *name : kBasketEdits)
            if (auto *edit = qobject_cast<toolkit::TControl *>(
                    FormListBasket->ListItems(i)->FindComponent(QLatin1String(name)))) {
                order.push_back(edit);
                // Keeps only the first edit found, so focus lands in the top row's first amount.
                firstAmount = firstAmount ? firstAmount : edit;
            }
    order.insert(order.end(), {BtnPost, CmbUserActionList, BtnUserActions});
    ChainTabOrder(order);
    // The basket is for typing amounts: the keyboard starts in the first
    // row (in the search when there are no rows).
    toolkit::TControl *first = firstAmount ? firstAmount : FormSearchBox;
    // The fallback to FormSearchBox covers an empty basket, where there is no amount to start in.
    first->view()->setFocus(Qt::TabFocusReason);
}

void T_FrmBaseTemplateForm::hookListViewSearchBox()
{
    // The list view makes its search box as one of its children. If it has made none, nothing is
    // hooked and the tab chain's entry stays null.
    for (int i = 0; i < FormListView->ChildrenCount(); ++i)
        if (auto *box = qobject_cast<toolkit::TSearchBox *>(FormListView->Children(i)))
            ListViewSearchBox = box;
    if (!ListViewSearchBox)
        return;
    ListViewSearchBox->OnChangeTracking = toolkit::MethodHandler<toolkit::TNotifyEvent>(
        this, &T_FrmBaseTemplateForm::ListViewSearchBoxChangeTracking, "ListViewSearchBoxChangeTracking");
    ListViewSearchBox->SetTextPrompt(PickLangText(QStringLiteral("Search Something ...|Bir Şey Ara...")));
    ListViewSearchBox->SetStyleLookup(QStringLiteral("editstyle"));
    // The 30-pixel side margins keep the box clear of the list's edges.
    ListViewSearchBox->Margins()->SetRect({30, 0, 30, 0});
}

void T_FrmBaseTemplateForm::ListViewSearchBoxChangeTracking(QObject *)
{
    // Filters the plain list by the typed text first, then runs the common search follow-up.
    FormListView->SetSearchText(ListViewSearchBox->Text());
    OnSearchBoxChangeTracking();
}

void T_FrmBaseTemplateForm::FormCreate()
{
    wasFormItemClicked = false;
    // Only the first template form opened in a single-project run becomes the home screen.
    // firstTemplateForm() then holds it, so later lists skip this branch.
    if (TFrmProjectList *projects = FrmProjectList();
        projects && projects->AppSingleProject && !firstTemplateForm()) {
        firstTemplateForm() = this;
        ThisFormIsFirst = true;
        // The home screen refuses to close; its window's close button ends
        // the run instead, as the profile's exit does, once entries typed
        // here and not posted may go.
        EndRunOnWindowClose(*window(), [form = QPointer(this)] { return !form || form->mayLeaveEntries(); });
        // The back button turns into the profile button here, and FormKeyDown then stops Escape
        // from acting on it.
        BtnGoBack->SetText(QStringLiteral("☺"));
        host::ui::ShowScreenIcon(*BtnGoBack, host::ui::TScreenIcon::Avatar);
    }
    hookListViewSearchBox();
    BtnPost->SetText(PickLangText(QStringLiteral("Post|Gönder")));
    childNamed<host::controls::TMvProButton>(this, "BTN_EDIT")->SetCaption(PickLangText(QStringLiteral("Edit|Düzenle")));
    setVisible({BtnAddNewRecord, FormProgress}, false);
    // The caption becomes the form's unique name, its text caption and the user's display name,
    // joined by '>'. Without an app the user part is empty.
    SetCaption(Name() + u'>' + Caption() + u'>' + (app() ? app()->fAppUserDisplayName : QString()));
    if (app() && host::GlobalScripter())
        app()->PrepareScripter(*host::GlobalScripter(), this, templateFormName());
    // The OnCreate hook is the '.SCRIPT.Form' parameter under the template name. An empty text
    // runs no script.
    if (const QString onCreate = hookText(QStringLiteral(".SCRIPT.Form"), QStringLiteral("OnCreate"));
        !onCreate.isEmpty())
        runHook(onCreate);

    // The project's user actions, listed under the table word alone.
    userActionNames_.clear();
    CmbUserActionList->Items()->Clear();
    if (services::ProjectParamsQuery) {
        // Fills the combo's captions and userActionNames_ side by side, so item i's action name is
        // userActionNames_[i]; clearing one clears the other.
        struct Combo final : services::IValueListCombo {
            T_FrmBaseTemplateForm &form;
            explicit Combo(T_FrmBaseTemplateForm &f) : form(f) {}
            void ClearItemsAndValues() override
            {
                form.CmbUserActionList->Items()->Clear();
                form.userActionNames_.clear();
            }
            void AddItemWithValue(const QString &item, const QString &value) override
            {
                form.CmbUserActionList->Items()->Add(item);
                form.userActionNames_.append(value);
            }
        } combo(*this);
        services::FillUserDefinedCombo(*services::ProjectParamsQuery, combo, CallTemplate);
    }
    // The action row shows only when there is at least one action, and the first action is
    // preselected.
    const bool hasActions = !userActionNames_.isEmpty();
    if (hasActions)
        CmbUserActionList->SetItemIndex(0);
    setVisible({PnlFormActions, CmbUserActionList, BtnUserActions}, hasActions);

    saveFormDataQry_ = services::ListOfFirmProjectThreads(services::kNoRecordFilter, QString());
    ImgRefresh->SetVisible(true);
    FormListView->SetDeleteButtonText(PickLangText(QStringLiteral("Edit|Düzenle")));
    SetupFormTemplate();
}

void T_FrmBaseTemplateForm::SetupFormTemplate()
{
    // Lays the theme's picture over the form as stretched tiles. A theme without a picture leaves
    // the fill as it is.
    const auto fillWithPicture = [this](const TMvThemeStyle &theme) {
        if (theme.mvThemeBitmap.isNull())
            return;
        Fill()->SetKind(toolkit::TBrushKind::Bitmap);
        Fill()->Bitmap()->SetWrapMode(toolkit::TWrapMode::TileStretch);
        Fill()->Bitmap()->Bitmap()->setImage(theme.mvThemeBitmap);
    };
    // The same lambda is handed to LoadThemeStyle and also applied right away to the theme it
    // returns.
    const TMvThemeStyle &theme = LoadThemeStyle(mvGeneralTheme, this, fillWithPicture);
    fillWithPicture(theme);
    SetThemeButtonColour(*BtnAddNewRecord, theme.mvThemeMainColor);
    if (auto *edit = childNamed<host::controls::TMvProButton>(this, "BTN_EDIT"))
        SetThemeButtonColour(*edit, theme.mvThemeMainColor);
}

QString T_FrmBaseTemplateForm::fFormTemplateName() const
{
    // For built-in kinds SetupTemplate clears FormCustomParamID, so the name is the kind's table
    // word alone. Custom forms append their parameter ID.
    return services::FormTypeTableName(CallTemplate) + FormCustomParamID;
}

QString T_FrmBaseTemplateForm::hookText(const QString &module, const QString &param) const
{
    // The parameter is looked up under the template name plus the module suffix. An unset
    // parameter gives whatever GetProjectParam returns for it.
    return services::GetProjectParam(fFormTemplateName() + module, param).Value_Text;
}

bool T_FrmBaseTemplateForm::runHook(const QString &text)
{
    // Without an app no script runs and the hook counts as failed.
    if (!app())
        return false;
    app()->fResumeLocalEvent = true;
    return app()->ExecScriptInNewScripter(text, this, templateFormName());
}

// ====================================================== template and options

void T_FrmBaseTemplateForm::SetupTemplate(services::TFormTemplate TemplateForm)
{
    // Raised only for the span of this setup, while the sort combo is cleared and refilled below.
    FormInSetupProgress = true;
    CallTemplate = TemplateForm;
    // A kind with no prefix keeps the FieldNamePrefixStr already set.
    if (const QString prefix = services::FieldNamePrefixOfKind(TemplateForm); !prefix.isEmpty())
        FieldNamePrefixStr = prefix;
    FormCustomParamID.clear();
    // Custom forms take their field names from the open parameters. Every other kind, and a custom
    // kind without parameters, derives them from the prefix.
    if (TemplateForm == services::ftBaseCustoms && CustomOpenParams) {
        names_ = {CustomOpenParams->CustomFormGUIDFieldName, CustomOpenParams->CustomFormNameFieldName,
                  CustomOpenParams->CustomFormCodeFieldName, CustomOpenParams->CustomFormReferenceFieldName,
                  CustomOpenParams->CustomFormDisplayName};
        FormCustomParamID = CustomOpenParams->CustomParamID;
    } else {
        names_ = KindFieldNames(FieldNamePrefixStr);
    }
    const QString sortDefs =
        services::GetProjectParam(fFormTemplateName(), QStringLiteral("SORT_FIELD_DEFS")).Value_Text;
    sortChoices_ = SortChoices(sortDefs, FieldNamePrefixStr, names_);
    CmbSortField->Items()->Clear();
    for (const TSortChoice &choice : sortChoices_)
        CmbSortField->Items()->Add(choice.Caption);
    CmbSortField->SetTagString(QStringLiteral(":A"));
    // With no sort choices the index is -1, so the combo shows no selection.
    CmbSortField->SetItemIndex(sortChoices_.empty() ? -1 : 0);
    FormInSetupProgress = false;
}

void T_FrmBaseTemplateForm::SetFormOptions()
{
    // Either add-new option shows the add button, except for the members kind. ParamAddNewIsActive
    // still records the option there.
    const bool addNew = CallRecordOption == host::froAddNew || CallRecordOption == host::froAddNewDetail;
    BtnAddNewRecord->SetVisible(addNew && CallTemplate != services::ftMembers);
    ParamAddNewIsActive = addNew;
    const QString name = fFormTemplateName();
    // Each option is read from the parameter named template name plus suffix. For example, name +
    // '.AddImage' with param 'Active'.
    const auto param = [&name](const char *suffix, const char *param) {
        return services::GetProjectParam(name + QLatin1String(suffix), QLatin1String(param));
    };
    ParamAddNewImageIsActive = param(".AddImage", "Active").Value_Integer == 1;
    // Unlike the other switches, which need exactly 1, any positive value turns images in the list
    // on.
    ParamImageInListView = param(".ImageInList", "Active").Value_Integer > 0;
    ParamEditRecordIsActive = param(".EditRecord", "Active").Value_Integer == 1;
    ParamCamBarcodeIsActive = param(".CAMBARCODE", "Active").Value_Integer == 1;
    ParamRESTRICT_RECORDS = param("", "RESTRICT_RECORDS").Value_Integer;
    // The scan button of mobile platforms has nothing to scan with here.
    if (ParamImageInListView) {
        const QString size = param(".ImageInList", "Size").Value_Str;
        // A size 'M' gives the suffix '_M'. An empty size keeps the suffix set earlier.
        if (!size.isEmpty())
            ParamImageSizeInListView = u'_' + size;
    }
}

// ================================================================= loading

void T_FrmBaseTemplateForm::LoadFormOnStyle(host::TFormDisplayType DisplayType)
{
    switch (DisplayType) {
    case host::fdtNone:
    case host::fdtSingle:
    case host::fdtGuide:
        FormListView->SetVisible(true);
        setVisible({RecBottomBar, FormListBasket, LytProListView}, false);
        break;
    case host::fdtBasket:
    case host::fdtBasketPopup:
        setVisible({RecBottomBar, FormListBasket}, true);
        setVisible({FormListView, LytProListView}, false);
        break;
    default:
        break;
    }
    // This switch runs after the display-type switch. So loDefault shows the plain list and hides
    // the basket whatever the display type, and loProListView shows only the styled list.
    switch (CallListObject) {
    case host::loDefault:
        setVisible({RecBottomBar, FormListBasket, LytProListView}, false);
        FormListView->SetVisible(true);
        break;
    case host::loProListView:
        setVisible({RecBottomBar, FormListBasket, FormListView, ImgRefresh}, false);
        LytProListView->SetVisible(true);
        FormProlistView->SetViewType(host::controls::lvtList);
        FormProlistView->SetColCount(1);
        // Both events go to EdtSearchChange, so the styled list follows each keystroke as well as
        // the finished edit.
        EdtSearch->OnChange = toolkit::MethodHandler<toolkit::TNotifyEvent>(
            this, &T_FrmBaseTemplateForm::EdtSearchChange, "EdtSearchChange");
        EdtSearch->OnChangeTracking = toolkit::MethodHandler<toolkit::TNotifyEvent>(
            this, &T_FrmBaseTemplateForm::EdtSearchChange, "EdtSearchChange");
        FormProlistView->PullDownRefreshPanel()->setCaptions(PickLangText(QStringLiteral("Refreshing ... | Yenileniyor ...")));
        EdtSearch->SetmvBarcodeReader(ParamCamBarcodeIsActive);
        break;
    default:
        break;
    }
    // The basket's search box shows exactly when the basket does, as the switches above left it.
    FormSearchBox->SetVisible(FormListBasket->Visible());
    // Stored before loading, so the refresh button reloads with the same display type.
    CallDisplayType = DisplayType;
    loadRecords();
    // Only basket display types load the calling record's threads.
    if (DisplayType == host::fdtBasket || DisplayType == host::fdtBasketPopup)
        loadBasketThreads();
    if (loadFormDataQry_) {
        // The back form's filter narrows the loaded records. An empty filter, or no query at all,
        // leaves every record listed.
        if (const QString filter = BackFormRecordFilter(names_, BackFormGUIDFiledValue, CallFilterOption);
            !filter.isEmpty()) {
            loadFormDataQry_->setFilter(filter);
            loadFormDataQry_->setFiltered(true);
        }
    }
    FillDataToLists();
}

void T_FrmBaseTemplateForm::loadRecords()
{
    // The default filter '1=1' matches every record and carries the sort order. A custom query
    // filter replaces it whole, sort order included.
    QString queryFilter = QStringLiteral("1=1") + GetSortOrderStrForSQL();
    if (CustomOpenParams && !CustomOpenParams->QueryFilter.isEmpty())
        queryFilter = CustomOpenParams->QueryFilter;
    // Built-in kinds load straight from the project's records; only custom forms go through the
    // JSON below.
    if (CallTemplate != services::ftBaseCustoms) {
        loadFormDataQry_ = services::ListOfFirmProjectRecords(CallTemplate, QString(), queryFilter);
        return;
    }
    // Reset first, so a run without an app ends with no query rather than the previous one.
    loadFormDataQry_.reset();
    if (!app())
        return;
    // Cleared so that a custom form with neither a procedure nor a source loads from empty text.
    app()->CommonResultJSON()->Clear();
    if (CustomOpenParams && !CustomOpenParams->CustomDataProcedureName.isEmpty()) {
        // The procedure's rows are read from CommonResultJSON below, just as a source's JSON is.
        app()->ExecProjectProcedure(CustomOpenParams->CustomDataProcedureName, this, templateFormName());
    } else if (CustomOpenParams && CustomOpenParams->CustomDataSource) {
        services::TMvJSONQuery *source = CustomOpenParams->CustomDataSource;
        // A source marked directly refreshable refetches its data before its JSON is copied.
        if (CustomOpenParams->CustomDataSourceDirectRefreshable)
            source->UpdateDataset();
        app()->CommonResultJSON()->SetText(source->GetJSONString());
    }
    loadFormDataQry_ = services::JSONToQuery(app()->CommonResultJSON()->Text());
}

void T_FrmBaseTemplateForm::loadBasketThreads()
{
    // Without a calling record there are no thread rows of its own: loading
    // with an empty filter would take every thread of the project, and the
    // post would rewrite them.
    formThreadDataQry_.reset();
    if (BackFormSelectedFilter.trimmed().isEmpty())
        return;
    formThreadDataQry_ = services::ListOfFirmProjectThreads(QString(), BackFormSelectedFilter);
    if (formThreadDataQry_ && formThreadDataQry_->active()) {
        // Keeps only threads linked to a record of this kind: the Thread_ column built from the
        // kind's GUID field name must not be NULL.
        formThreadDataQry_->setFilter(QStringLiteral(" NOT Thread_") + names_.GUID + QStringLiteral(" IS NULL "));
        formThreadDataQry_->setFiltered(true);
    }
}

} // namespace shell::templates
