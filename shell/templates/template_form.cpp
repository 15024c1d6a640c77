#include "shell/templates/template_form.h"

#include "engine/compiler/script.h"
#include "host/app/mrv_app.h"
#include "host/controls/skin/picture_source.h"
#include "languages/app_scripter.h"
#include "host/app/script_host.h"
#include "host/controls/lists/mv_pro_list_view.h"
#include "host/controls/styled/pro_controls.h"
#include "host/controls/styled/pro_edit.h"
#include "host/forms/named_part.h"
#include "host/overlays/overlay_frames.h"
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
#include "shell/loading/theme_style.h"
#include "shell/projects/frm_project_list.h"
#include "shell/shell_screens.h"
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

#include <QFontMetricsF>
#include <QUrl>

namespace shell::templates {

namespace {

using host::NamedPart;
using services::PickLangText;

inline constexpr int kPlainItemHeight = 115;
inline constexpr int kStyledItemHeight = 130;
inline constexpr int kBasketItemHeight = 150;
inline constexpr int kClickGuardStepMs = 100;
inline constexpr int kClickGuardMs = 1000;
inline constexpr int kPickDelayMs = 50;
inline constexpr int kCountDelayMs = 200;
inline constexpr int kLongFooter = 50;

const char *const kBasketEdits[] = {"EdtQuantity", "EdtPiece", "EdtDiscount", "EdtAmount", "EdtPrice"};
const char *const kRowTexts[] = {"MAIN_TEXT", "SUB_TEXT", "SIDE_TEXT_TOP", "SIDE_TEXT_CENTER", "FOOTER_TEXT",
                                 "SIDE_TEXT_BOTTOM"};

host::TMrvApp *app() { return host::MrvApp(); }

QString scriptClassName(const QObject &object)
{
    const QMetaObject *meta = object.metaObject();
    const int info = meta->indexOfClassInfo("ScriptName");
    return QString::fromLatin1(info >= 0 ? meta->classInfo(info).value() : meta->className());
}

// The single-project run's first template form: the project list keeps
// which form it marked.
QPointer<T_FrmBaseTemplateForm> &firstTemplateForm()
{
    static QPointer<T_FrmBaseTemplateForm> form;
    return form;
}

template <class Control>
Control *childNamed(toolkit::TComponent *owner, const char *name)
{
    return qobject_cast<Control *>(owner->FindComponent(QLatin1String(name)));
}

QString childText(toolkit::TComponent *owner, const char *name)
{
    if (auto *label = childNamed<toolkit::TLabel>(owner, name))
        return label->Text();
    return QString();
}

QString editText(toolkit::TComponent *owner, const char *name)
{
    if (auto *edit = childNamed<host::controls::TSkinFMXEdit>(owner, name))
        return edit->Text();
    return QString();
}

// The picture at the address through the image cache; a null image when
// there is none (the cache tells the user why).
QImage listPicture(const QString &link)
{
    toolkit::TBitmap bitmap;
    if (!host::controls::LoadLibraryPicture(host::controls::ImageCachePath(), link, bitmap))
        return QImage();
    return bitmap.image();
}

void setVisible(std::initializer_list<toolkit::TControl *> controls, bool visible)
{
    for (toolkit::TControl *control : controls)
        control->SetVisible(visible);
}

} // namespace

TTemplateScreens &TemplateScreens()
{
    static TTemplateScreens screens;
    return screens;
}

// ============================================================== creation

T_FrmBaseTemplateForm::T_FrmBaseTemplateForm(toolkit::TComponent *AOwner, services::TFormTemplate kind)
    : TForm(AOwner)
{
    SetName(QStringLiteral("FrmBaseTemplateForm"));
    SetCaption(QStringLiteral("Template"));
    SetClientWidth(640);
    SetClientHeight(700);
    buildParts();
    OnCloseQuery = toolkit::TCloseQueryEvent([this](QObject *, bool &canClose) { FormCloseQuery(canClose); }, this,
                                             QStringLiteral("FormCloseQuery"));
    OnClose = toolkit::TCloseEvent([this](QObject *, toolkit::TCloseAction &) { FormClose(); }, this,
                                   QStringLiteral("FormClose"));
    OnHide = toolkit::TNotifyEvent([this](QObject *) { FormHide(); }, this, QStringLiteral("FormHide"));
    if (kind != services::ftNone)
        SetupTemplate(kind);
    FormCreate();
}

T_FrmBaseTemplateForm::~T_FrmBaseTemplateForm() = default;

void T_FrmBaseTemplateForm::buildParts()
{
    buildTopBar();
    buildLists();
    buildBottomParts();
}

void T_FrmBaseTemplateForm::buildTopBar()
{
    using toolkit::TAlignLayout;
    LytTopBar = NamedPart<toolkit::TLayout>(this, this, "LytTopBar");
    LytTopBar->SetAlign(TAlignLayout::MostTop);
    LytTopBar->SetHeight(50);
    const auto button = [this](const char *name, const QString &text, const QString &hint, TAlignLayout align) {
        auto *created = NamedPart<toolkit::TSpeedButton>(this, LytTopBar, name);
        created->SetAlign(align);
        created->SetWidth(50);
        created->SetText(text);
        created->SetHint(hint);
        return created;
    };
    BtnGoBack = button("BtnGoBack", QStringLiteral("<"), QStringLiteral("Back"), TAlignLayout::Left);
    BtnGoBack->OnClick = toolkit::TNotifyEvent([this](QObject *) { BtnGoBackClick(); });
    BtnFormMenu = button("BtnFormMenu", QStringLiteral("≡"), QStringLiteral("Menu"), TAlignLayout::Right);
    BtnFormMenu->OnClick = toolkit::TNotifyEvent([this](QObject *) { BtnFormMenuClick(); });
    BtnSortData = button("BtnSortData", QStringLiteral("↑"), QStringLiteral("Sort Order"), TAlignLayout::Right);
    BtnSortData->SetTag(0);
    BtnSortData->OnClick = toolkit::TNotifyEvent([this](QObject *) { BtnSortDataClick(); });
    ImgRefresh = button("ImgRefresh", QStringLiteral("⟳"), QStringLiteral("Refresh Data"), TAlignLayout::Right);
    ImgRefresh->OnClick = toolkit::TNotifyEvent([this](QObject *) { ImgRefreshClick(); });
    CmbSortField = NamedPart<toolkit::TComboBox>(this, LytTopBar, "CmbSortField");
    CmbSortField->SetAlign(TAlignLayout::Client);
    CmbSortField->Margins()->SetRect({6, 8, 6, 8});
    CmbSortField->OnChange = toolkit::TNotifyEvent([this](QObject *) { CmbSortFieldChange(); });

    LblBrowse = NamedPart<toolkit::TLabel>(this, this, "LblBrowse");
    LblBrowse->SetAlign(TAlignLayout::Top);
    LblBrowse->SetHeight(24);
    LblBrowse->Margins()->SetRect({8, 0, 8, 0});
    LblRecordCount = NamedPart<toolkit::TLabel>(this, LblBrowse, "LblRecordCount");
    LblRecordCount->SetAlign(TAlignLayout::Right);
    LblRecordCount->SetWidth(80);
    LblRecordCount->TextSettings()->SetHorzAlign(toolkit::TTextAlign::Trailing);
    LblProjectName = NamedPart<toolkit::TLabel>(this, LblBrowse, "LblProjectName");
    LblProjectName->SetAlign(TAlignLayout::Left);
    LblProjectName->SetWidth(200);
}

void T_FrmBaseTemplateForm::buildLists()
{
    using toolkit::TAlignLayout;
    RecBody = NamedPart<toolkit::TRectangle>(this, this, "RecBody");
    RecBody->SetAlign(TAlignLayout::Client);
    RecBody->Fill()->SetColor(0xFFF4F4F4);
    RecBody->Stroke()->SetKind(toolkit::TBrushKind::None);

    FormListView = NamedPart<toolkit::TListView>(this, RecBody, "FormListView");
    FormListView->SetAlign(TAlignLayout::Client);
    buildPlainListAppearance();

    buildStyledList();

    FormListBasket = NamedPart<toolkit::TListBox>(this, RecBody, "FormListBasket");
    FormListBasket->SetAlign(TAlignLayout::Client);
    FormListBasket->SetItemHeight(kBasketItemHeight);
    FormListBasket->SetVisible(false);
    // Above the basket rather than inside it: the list box lays its rows
    // out from its top edge.
    FormSearchBox = NamedPart<toolkit::TSearchBox>(this, RecBody, "FormSearchBox");
    FormSearchBox->SetAlign(TAlignLayout::Top);
    FormSearchBox->SetHeight(30);
    FormSearchBox->SetVisible(false);

    BtnAddNewRecord = NamedPart<toolkit::TButton>(this, RecBody, "BtnAddNewRecord");
    BtnAddNewRecord->SetBounds(570, 20, 50, 50);
    BtnAddNewRecord->SetText(QStringLiteral("+"));
    BtnAddNewRecord->SetHint(QStringLiteral("Add New"));
    BtnAddNewRecord->OnClick = toolkit::TNotifyEvent([this](QObject *) { BtnAddNewRecordClick(); });
    FormProgress = NamedPart<toolkit::TProgressBar>(this, RecBody, "FormProgress");
    FormProgress->SetAlign(TAlignLayout::Top);
    FormProgress->SetHeight(4);
}

void T_FrmBaseTemplateForm::buildPlainListAppearance()
{
    using Align = toolkit::TCommonObjectAppearance::TListItemAlign;
    FormListView->ItemAppearance()->SetItemAppearance(QStringLiteral("DynamicAppearance"));
    FormListView->ItemAppearance()->SetItemHeight(kPlainItemHeight);
    FormListView->SetSearchVisible(true);
    toolkit::TItemAppearanceObjects *objects = FormListView->ItemAppearanceObjects()->ItemObjects();
    for (int i = 0; i < objects->Count(); ++i)
        objects->Objects(i)->SetVisible(false);
    const auto place = [](toolkit::TCommonObjectAppearance *object, float width, float height, float x, float y) {
        object->SetWidth(width);
        object->SetHeight(height);
        object->PlaceOffset()->SetX(x);
        object->PlaceOffset()->SetY(y);
        // Offsets count from the row's top left corner.
        object->SetAlign(Align::Leading);
        object->SetVertAlign(Align::Leading);
        return object;
    };
    const auto text = [&](const char *name, float width, float height, float x, float y) {
        auto *object = objects->AddText(QLatin1String(name));
        place(object, width, height, x, y);
        return object;
    };
    place(objects->AddImage(QStringLiteral("IMG_SYMBOL")), 16, 16, 2, 30);
    auto *main = text("MAIN_TEXT", 379, 30, 28, 22);
    main->Font()->SetSize(19);
    main->SetWordWrap(true);
    main->SetTextColor(0xFF000000);
    main->SetTextAlign(toolkit::TTextAlign::Leading);
    text("SUB_TEXT", 379, 32, 28, 51)->SetTextAlign(toolkit::TTextAlign::Leading);
    for (auto [name, width, y] : {std::tuple{"SIDE_TEXT_TOP", 460.f, 1.f}, std::tuple{"SIDE_TEXT_CENTER", 172.f, 22.f},
                                  std::tuple{"SIDE_TEXT_BOTTOM", 172.f, 50.f}}) {
        auto *side = text(name, width, 25, 3, y);
        side->SetTextAlign(toolkit::TTextAlign::Trailing);
        side->SetAlign(Align::Trailing);
    }
    place(objects->AddImage(QStringLiteral("IMG_CONTENT")), 1, 50, 25, 25);
    // Below the sub text, at the bottom of a row of the standard height.
    auto *footer = text("FOOTER_TEXT", 547, 25, 0, 88);
    footer->SetTextAlign(toolkit::TTextAlign::Leading);
    footer->SetWordWrap(true);
    auto *edit = objects->AddTextButton(QStringLiteral("BTN_EDIT"));
    place(edit, 65, 25, 0, 0);
    edit->SetText(QStringLiteral("Edit"));
    edit->SetTintColor(0xFF00BFFF);
    edit->SetAlign(Align::Trailing);
    edit->SetVertAlign(Align::Center);
    FormListView->OnItemClickEx = toolkit::TListViewItemClickEx(
        [this](QObject *, int index, const toolkit::TPointF &, toolkit::TListItemDrawable *clicked) {
            FormListViewItemClickEx(index, clicked);
        },
        this, QStringLiteral("FormListViewItemClickEx"));
}

void T_FrmBaseTemplateForm::buildStyledList()
{
    using toolkit::TAlignLayout;
    LytProListView = NamedPart<toolkit::TLayout>(this, RecBody, "LytProListView");
    LytProListView->SetAlign(TAlignLayout::Client);
    LytProListView->SetVisible(false);
    EdtSearch = NamedPart<host::controls::TMvProSearchEdit>(this, LytProListView, "EdtSearch");
    EdtSearch->SetAlign(TAlignLayout::Top);
    EdtSearch->SetHeight(36);
    EdtSearch->Margins()->SetRect({8, 4, 8, 4});
    FormProlistView = NamedPart<host::TMvProListView>(this, LytProListView, "FormProlistView");
    FormProlistView->SetAlign(TAlignLayout::Client);
    FormProlistView->SetItemHeight(kStyledItemHeight);
    FormProlistView->OnClickItem = host::TSkinItemEvent(
        [this](QObject *, host::TSkinItem *item) { FormProlistViewClickItem(item); }, this,
        QStringLiteral("FormProlistViewClickItemDesignerPanelChild"));

    ProListDesigner = NamedPart<host::TMvProListViewDesignerPanel>(this, this, "ProListDesigner");
    const auto label = [this](const char *name, int slot, TAlignLayout align, float height) {
        auto *created = NamedPart<host::controls::TMvProLabel>(this, name);
        ProListDesigner->AddPanelObject(created, slot);
        created->SetAlign(align);
        created->SetHeight(height);
        return created;
    };
    auto *symbol = NamedPart<host::controls::TMvProImage>(this, "IMG_SYMBOL");
    ProListDesigner->AddPanelObject(symbol, host::mvImage2);
    symbol->SetAlign(TAlignLayout::Left);
    symbol->SetWidth(24);
    auto *picture = NamedPart<host::controls::TMvProImage>(this, "IMG_CONTENT");
    ProListDesigner->AddPanelObject(picture, host::mvImage1);
    picture->SetAlign(TAlignLayout::Left);
    picture->SetWidth(1);
    label("SIDE_TEXT_TOP", host::mvText2, TAlignLayout::Top, 22);
    label("FOOTER_TEXT", host::mvText1, TAlignLayout::Bottom, 24);
    auto *side = NamedPart<toolkit::TLayout>(this, "LytSideTexts");
    side->SetParent(ProListDesigner);
    side->SetAlign(TAlignLayout::Right);
    side->SetWidth(150);
    for (auto [name, slot] : {std::pair{"SIDE_TEXT_CENTER", host::mvText3}, std::pair{"SIDE_TEXT_BOTTOM", host::mvText4}}) {
        auto *created = NamedPart<host::controls::TMvProLabel>(this, name);
        ProListDesigner->AddPanelObject(created, slot);
        created->SetParent(side);
        created->SetAlign(TAlignLayout::Top);
        created->SetHeight(24);
    }
    label("MAIN_TEXT", host::mvCaption, TAlignLayout::Top, 30);
    label("SUB_TEXT", host::mvText, TAlignLayout::Client, 30);
    auto *edit = NamedPart<host::controls::TMvProButton>(this, ProListDesigner, "BTN_EDIT");
    edit->SetAlign(TAlignLayout::Right);
    edit->SetWidth(65);
    edit->SetCaption(PickLangText(QStringLiteral("Edit|Düzenle")));
    edit->SetVisible(false);
    FormProlistView->SetDesignerPanel(ProListDesigner);
}

void T_FrmBaseTemplateForm::buildBottomParts()
{
    using toolkit::TAlignLayout;
    RecBottomBar = NamedPart<toolkit::TRectangle>(this, this, "RecBottomBar");
    RecBottomBar->SetAlign(TAlignLayout::Bottom);
    RecBottomBar->SetHeight(50);
    RecBottomBar->Fill()->SetColor(0xFFE0E0E0);
    RecBottomBar->Stroke()->SetKind(toolkit::TBrushKind::None);
    RecBottomBar->SetVisible(false);
    BtnPost = NamedPart<toolkit::TButton>(this, RecBottomBar, "BtnPost");
    BtnPost->SetAlign(TAlignLayout::Right);
    BtnPost->SetWidth(120);
    BtnPost->SetText(PickLangText(QStringLiteral("Post|Gönder")));
    BtnPost->SetHint(QStringLiteral("Post All Records"));
    BtnPost->OnClick = toolkit::TNotifyEvent([this](QObject *) { BtnPostClick(); });
    LblTotal = NamedPart<toolkit::TLabel>(this, RecBottomBar, "LblTotal");
    LblTotal->SetAlign(TAlignLayout::Client);
    LblTotal->Margins()->SetLeft(10);

    PnlFormActions = NamedPart<toolkit::TLayout>(this, this, "PnlFormActions");
    PnlFormActions->SetAlign(TAlignLayout::MostBottom);
    PnlFormActions->SetHeight(64);
    LblActionDescription = NamedPart<toolkit::TLabel>(this, PnlFormActions, "LblActionDescription");
    LblActionDescription->SetAlign(TAlignLayout::Top);
    LblActionDescription->SetHeight(20);
    BtnUserActions = NamedPart<toolkit::TButton>(this, PnlFormActions, "BtnUserActions");
    BtnUserActions->SetAlign(TAlignLayout::Right);
    BtnUserActions->SetWidth(150);
    BtnUserActions->SetText(QStringLiteral("Run User Actions"));
    BtnUserActions->OnClick = toolkit::TNotifyEvent([this](QObject *) { BtnUserActionsClick(); });
    CmbUserActionList = NamedPart<toolkit::TComboBox>(this, PnlFormActions, "CmbUserActionList");
    CmbUserActionList->SetAlign(TAlignLayout::Client);
    CmbUserActionList->Margins()->SetRect({6, 6, 6, 6});
}

void T_FrmBaseTemplateForm::hookListViewSearchBox()
{
    for (int i = 0; i < FormListView->ChildrenCount(); ++i)
        if (auto *box = qobject_cast<toolkit::TSearchBox *>(FormListView->Children(i)))
            ListViewSearchBox = box;
    if (!ListViewSearchBox)
        return;
    ListViewSearchBox->OnChangeTracking = toolkit::TNotifyEvent([this](QObject *) {
        FormListView->SetSearchText(ListViewSearchBox->Text());
        OnSearchBoxChangeTracking();
    });
    ListViewSearchBox->SetTextPrompt(PickLangText(QStringLiteral("Search Something ...|Bir Şey Ara...")));
    ListViewSearchBox->Margins()->SetRect({30, 0, 30, 0});
}

void T_FrmBaseTemplateForm::FormCreate()
{
    wasFormItemClicked = false;
    if (TFrmProjectList *projects = FrmProjectList();
        projects && projects->AppSingleProject && !firstTemplateForm()) {
        firstTemplateForm() = this;
        ThisFormIsFirst = true;
        BtnGoBack->SetText(QStringLiteral("☺"));
    }
    hookListViewSearchBox();
    setVisible({BtnAddNewRecord, FormProgress}, false);
    SetCaption(Name() + u'>' + Caption() + u'>' + (app() ? app()->fAppUserDisplayName : QString()));
    if (app() && host::GlobalScripter())
        app()->PrepareScripter(*host::GlobalScripter(), this, templateFormName());
    if (const QString onCreate = hookText(QStringLiteral(".SCRIPT.Form"), QStringLiteral("OnCreate"));
        !onCreate.isEmpty())
        runHook(onCreate);

    // The project's user actions, listed under the table word alone.
    userActionNames_.clear();
    CmbUserActionList->Items()->Clear();
    if (services::ProjectParamsQuery) {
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
    const bool hasActions = !userActionNames_.isEmpty();
    if (hasActions)
        CmbUserActionList->SetItemIndex(0);
    setVisible({PnlFormActions, CmbUserActionList, BtnUserActions}, hasActions);

    saveFormDataQry_ = services::ListOfFirmProjectThreads(QStringLiteral("C20070707Y"), QString());
    ImgRefresh->SetVisible(true);
    SetupFormTemplate();
}

void T_FrmBaseTemplateForm::SetupFormTemplate()
{
    TMvThemeStyle &theme = LoadThemeStyle(mvGeneralTheme, this, [this](TMvThemeStyle &loaded) {
        Fill()->SetKind(toolkit::TBrushKind::Bitmap);
        Fill()->Bitmap()->SetWrapMode(toolkit::TWrapMode::TileStretch);
        Fill()->Bitmap()->Bitmap()->setImage(loaded.mvThemeBitmap);
    });
    if (!theme.mvThemeBitmap.isNull()) {
        Fill()->SetKind(toolkit::TBrushKind::Bitmap);
        Fill()->Bitmap()->SetWrapMode(toolkit::TWrapMode::TileStretch);
        Fill()->Bitmap()->Bitmap()->setImage(theme.mvThemeBitmap);
    }
}

QString T_FrmBaseTemplateForm::fFormTemplateName() const
{
    return services::FormTypeTableName(CallTemplate) + FormCustomParamID;
}

QString T_FrmBaseTemplateForm::hookText(const QString &module, const QString &param) const
{
    return services::GetProjectParam(fFormTemplateName() + module, param).Value_Text;
}

bool T_FrmBaseTemplateForm::runHook(const QString &text)
{
    if (!app())
        return false;
    app()->fResumeLocalEvent = true;
    return app()->ExecScriptInNewScripter(text, this, templateFormName());
}

// ====================================================== template and options

void T_FrmBaseTemplateForm::SetupTemplate(services::TFormTemplate TemplateForm)
{
    FormInSetupProgress = true;
    CallTemplate = TemplateForm;
    if (const QString prefix = services::FieldNamePrefixOfKind(TemplateForm); !prefix.isEmpty())
        FieldNamePrefixStr = prefix;
    FormCustomParamID.clear();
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
    CmbSortField->SetItemIndex(sortChoices_.empty() ? -1 : 0);
    FormInSetupProgress = false;
}

void T_FrmBaseTemplateForm::SetFormOptions()
{
    const bool addNew = CallRecordOption == host::froAddNew || CallRecordOption == host::froAddNewDetail;
    BtnAddNewRecord->SetVisible(addNew && CallTemplate != services::ftMembers);
    ParamAddNewIsActive = addNew;
    const QString name = fFormTemplateName();
    const auto param = [&name](const char *suffix, const char *param) {
        return services::GetProjectParam(name + QLatin1String(suffix), QLatin1String(param));
    };
    ParamAddNewImageIsActive = param(".AddImage", "Active").Value_Integer == 1;
    ParamImageInListView = param(".ImageInList", "Active").Value_Integer > 0;
    ParamEditRecordIsActive = param(".EditRecord", "Active").Value_Integer == 1;
    ParamCamBarcodeIsActive = param(".CAMBARCODE", "Active").Value_Integer == 1;
    ParamRESTRICT_RECORDS = param("", "RESTRICT_RECORDS").Value_Integer;
    // The scan button of mobile platforms has nothing to scan with here.
    if (ParamImageInListView) {
        const QString size = param(".ImageInList", "Size").Value_Str;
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
        EdtSearch->OnChange = toolkit::TNotifyEvent([this](QObject *) { EdtSearchChange(); });
        EdtSearch->OnChangeTracking = toolkit::TNotifyEvent([this](QObject *) { EdtSearchChange(); });
        EdtSearch->SetmvBarcodeReader(ParamCamBarcodeIsActive);
        break;
    default:
        break;
    }
    FormSearchBox->SetVisible(FormListBasket->Visible());
    CallDisplayType = DisplayType;
    loadRecords();
    if (DisplayType == host::fdtBasket || DisplayType == host::fdtBasketPopup)
        loadBasketThreads();
    if (loadFormDataQry_) {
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
    QString queryFilter = QStringLiteral("1=1") + GetSortOrderStrForSQL();
    if (CustomOpenParams && !CustomOpenParams->QueryFilter.isEmpty())
        queryFilter = CustomOpenParams->QueryFilter;
    if (CallTemplate != services::ftBaseCustoms) {
        loadFormDataQry_ = services::ListOfFirmProjectRecords(CallTemplate, QString(), queryFilter);
        return;
    }
    loadFormDataQry_.reset();
    if (!app())
        return;
    app()->CommonResultJSON()->Clear();
    if (CustomOpenParams && !CustomOpenParams->CustomDataProcedureName.isEmpty()) {
        app()->ExecProjectProcedure(CustomOpenParams->CustomDataProcedureName, this, templateFormName());
    } else if (CustomOpenParams && CustomOpenParams->CustomDataSource) {
        services::TMvJSONQuery *source = CustomOpenParams->CustomDataSource;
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
        formThreadDataQry_->setFilter(QStringLiteral(" NOT Thread_") + names_.GUID + QStringLiteral(" IS NULL "));
        formThreadDataQry_->setFiltered(true);
    }
}

// =================================================================== lists

void T_FrmBaseTemplateForm::clearLists()
{
    if (FormListBasket->Count() > 0) {
        FormListBasket->BeginUpdate();
        FormListBasket->SetTag(0);
        FormListBasket->Clear();
        FormListBasket->EndUpdate();
    }
    if (FormListView->Items()->Count() > 0) {
        FormListView->Items()->Clear();
        FormListView->SetItemIndex(-1);
        FormListView->SetScrollViewPos(0);
    }
    if (FormProlistView->ItemCount() > 0)
        FormProlistView->ClearItems();
}

void T_FrmBaseTemplateForm::FillDataToLists()
{
    clearLists();
    LblRecordCount->SetTag(0);
    LblRecordCount->SetText(QString());
    FormListView->SetEditMode(false);
    if (!loadFormDataQry_ || !loadFormDataQry_->active())
        return;
    services::TMvJSONQuery &rows = *loadFormDataQry_;
    const auto fill = [&] {
        for (; !rows.eof(); rows.next()) {
            addRow(ReadListRow(rows, names_, ParamImageInListView, ParamImageSizeInListView));
            LblRecordCount->SetTag(LblRecordCount->Tag() + 1);
            LblRecordCount->SetText(QString::number(LblRecordCount->Tag()));
        }
    };
    FormProlistView->BeginUpdate();
    FormListBasket->BeginUpdate();
    try {
        FormListView->refillItems(fill);
    } catch (...) {
        FormProlistView->EndUpdate();
        FormListBasket->EndUpdate();
        throw;
    }
    FormProlistView->EndUpdate();
    FormListBasket->EndUpdate();
}

void T_FrmBaseTemplateForm::addRow(const TPListViewInfo &row)
{
    switch (CallDisplayType) {
    case host::fdtNone:
    case host::fdtSingle:
    case host::fdtGuide:
        if (CallListObject == host::loDefault)
            addPlainRow(row);
        else if (CallListObject == host::loProListView)
            addStyledRow(row);
        break;
    case host::fdtBasket:
        addBasketRow(row);
        break;
    default:
        break;
    }
}

void T_FrmBaseTemplateForm::addPlainRow(const TPListViewInfo &row)
{
    toolkit::TListViewItem *item = FormListView->Items()->Add();
    const int symbol = SymbolIndex(row.Rec_SYMBOLIMAGE);
    item->SetData(QStringLiteral("MAIN_TEXT"), row.Rec_TEXT);
    item->SetData(QStringLiteral("SUB_TEXT"), row.Rec_SUBTEXT);
    item->SetData(QStringLiteral("SIDE_TEXT_TOP"), row.Rec_TOPTEXT);
    item->SetData(QStringLiteral("SIDE_TEXT_CENTER"), row.Rec_CENTERTEXT);
    item->SetData(QStringLiteral("SIDE_TEXT_BOTTOM"), row.Rec_BOTTOMTEXT);
    item->SetData(QStringLiteral("IMG_SYMBOL"), symbol);
    item->SetData(QStringLiteral("FOOTER_TEXT"), row.Rec_FOOTERTEXT);
    item->SetDetail(row.DetailText());
    toolkit::TListViewItemObjects *objects = item->Objects();
    if (auto *image = qobject_cast<toolkit::TListItemImage *>(objects->FindDrawable(QStringLiteral("IMG_SYMBOL"))))
        image->Bitmap()->setImage(SymbolImages()[std::size_t(symbol)]);
    toolkit::TListItemDrawable *edit = objects->FindDrawable(QStringLiteral("BTN_EDIT"));
    edit->SetVisible(ParamEditRecordIsActive);
    if (ParamEditRecordIsActive) {
        edit->SetTagString(row.Rec_GUID);
        item->SetData(QStringLiteral("BTN_EDIT"), PickLangText(QStringLiteral("Edit|Düzenle")));
    }
    if (ParamImageInListView && !row.Rec_MetaFile_LINK.isEmpty()) {
        auto *picture = qobject_cast<toolkit::TListItemImage *>(objects->FindDrawable(QStringLiteral("IMG_CONTENT")));
        picture->SetWidth(50);
        picture->SetHeight(50);
        picture->Bitmap()->setImage(listPicture(row.Rec_MetaFile_LINK));
        picture->SetTagString(row.Rec_MetaFile_LINK);
        objects->FindDrawable(QStringLiteral("SIDE_TEXT_CENTER"))->SetVisible(false);
        objects->FindDrawable(QStringLiteral("MAIN_TEXT"))->PlaceOffset()->SetX(80);
        objects->FindDrawable(QStringLiteral("SUB_TEXT"))->PlaceOffset()->SetX(80);
    }
    fitFooter(*item, row.Rec_FOOTERTEXT);
}

void T_FrmBaseTemplateForm::fitFooter(toolkit::TListViewItem &item, const QString &footer)
{
    if (footer.size() <= kLongFooter)
        return;
    auto *text = qobject_cast<toolkit::TListItemText *>(item.Objects()->FindDrawable(QStringLiteral("FOOTER_TEXT")));
    const QFont font = text ? text->Font()->toQFont() : QFont();
    const QFontMetricsF metrics(font);
    const float width = FormListView->Width() - FormListView->ItemSpaces()->Left() - FormListView->ItemSpaces()->Right();
    const QRectF laidOut = metrics.boundingRect(QRectF(0, 0, qMax(1.f, width), 1e6), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, footer);
    const int footerHeight = qRound(laidOut.height() + metrics.height());
    if (text)
        text->SetHeight(footerHeight);
    item.SetHeight(footerHeight + 90);
}

void T_FrmBaseTemplateForm::addStyledRow(const TPListViewInfo &row)
{
    host::TSkinItem *item = FormProlistView->AddItem();
    item->SetCaption(row.Rec_TEXT);
    item->SetDetail(row.Rec_SUBTEXT);
    item->SetDetail1(row.Rec_FOOTERTEXT);
    item->SetDetail2(row.Rec_TOPTEXT);
    item->SetDetail3(row.Rec_CENTERTEXT);
    item->SetDetail4(row.Rec_BOTTOMTEXT);
    item->setIcon(SymbolImages()[std::size_t(SymbolIndex(row.Rec_SYMBOLIMAGE))]);
    item->SetDataText(row.DetailText());
    auto *edit = childNamed<host::controls::TMvProButton>(this, "BTN_EDIT");
    edit->SetVisible(ParamEditRecordIsActive);
    if (ParamImageInListView && !row.Rec_MetaFile_LINK.isEmpty()) {
        item->setPic(listPicture(row.Rec_MetaFile_LINK));
        item->SetDetail6(row.Rec_MetaFile_LINK);  // the picture's group text
        auto *picture = childNamed<toolkit::TControl>(this, "IMG_CONTENT");
        picture->SetWidth(50);
        picture->SetHeight(50);
        setVisible({childNamed<toolkit::TControl>(this, "SIDE_TEXT_CENTER"),
                    childNamed<toolkit::TControl>(this, "SIDE_TEXT_BOTTOM")},
                   false);
    }
}

void T_FrmBaseTemplateForm::addBasketRow(const TPListViewInfo &row)
{
    using toolkit::TAlignLayout;
    auto *item = new toolkit::TListBoxItem(FormListBasket);  // owned by the basket
    item->SetParent(FormListBasket);
    item->SetTag(0);
    item->SetText(row.Rec_Name);
    // The row's parts show the texts; the item's own stays unpainted.
    item->SetStyledSettings(item->StyledSettings() & ~toolkit::TStyledSettings(toolkit::TStyledSetting::FontColor));
    item->SetFontColor(0x00000000);
    item->SetTagString(row.DetailText());
    item->SetHeight(kBasketItemHeight);
    const auto label = [item](const char *name, toolkit::TFmxObject *parent, TAlignLayout align, const QString &text) {
        auto *created = NamedPart<toolkit::TLabel>(item, parent, name);
        created->SetAlign(align);
        created->SetHeight(24);
        created->SetText(text);
        return created;
    };
    auto *symbol = NamedPart<toolkit::TImage>(item, item, "IMG_SYMBOL");
    symbol->SetAlign(TAlignLayout::Left);
    symbol->SetBounds(0, 0, 16, 16);
    symbol->Margins()->SetRect({4, 0, 4, 0});
    symbol->Bitmap()->setImage(SymbolImages()[std::size_t(SymbolIndex(row.Rec_SYMBOLIMAGE))]);
    label("FOOTER_TEXT", item, TAlignLayout::MostBottom, row.Rec_FOOTERTEXT);
    auto *edits = NamedPart<toolkit::TLayout>(item, item, "LytEdits");
    edits->SetAlign(TAlignLayout::MostRight);
    edits->SetWidth(130);
    const QStringList prompts{QStringLiteral("Quantity"), QStringLiteral("Piece"), QStringLiteral("Discount"),
                              QStringLiteral("Amount"), QStringLiteral("Price")};
    const bool hasThreads = formThreadDataQry_ && formThreadDataQry_->GetFound() &&
                            formThreadDataQry_->locate(QStringLiteral("Thread_") + names_.GUID, row.Rec_GUID, {true, true});
    const char *const threadColumns[] = {"Thread_Quantity", "Thread_Piece", "Thread_Discount", "Thread_Amount",
                                         "Thread_Price"};
    for (int i = 0; i < 5; ++i) {
        auto *edit = NamedPart<host::controls::TSkinFMXEdit>(item, edits, kBasketEdits[i]);
        edit->SetBounds(0, float(i) * 28, 130, 26);
        edit->SetAlign(TAlignLayout::Top);
        edit->SetFilterChar(BasketEditCharacters());
        edit->SetKeyboardType(toolkit::TVirtualKeyboardType::DecimalNumberPad);
        edit->TextSettings()->SetHorzAlign(toolkit::TTextAlign::Trailing);
        edit->SetTextPrompt(prompts[i]);
        if (hasThreads)
            edit->SetText(formThreadDataQry_->fieldByName(QLatin1String(threadColumns[i])).asString());
        edit->OnChangeTracking = toolkit::TNotifyEvent([this, edit](QObject *) { BasketEditTyping(edit); });
    }
    auto *side = NamedPart<toolkit::TLayout>(item, item, "LytSideLabels");
    side->SetAlign(TAlignLayout::Right);
    side->SetWidth(140);
    label("SIDE_TEXT_TOP", side, TAlignLayout::Top, row.Rec_TOPTEXT)->TextSettings()->SetHorzAlign(toolkit::TTextAlign::Trailing);
    label("SIDE_TEXT_CENTER", side, TAlignLayout::Top, row.Rec_CENTERTEXT)->TextSettings()->SetHorzAlign(toolkit::TTextAlign::Trailing);
    label("SIDE_TEXT_BOTTOM", side, TAlignLayout::Top, row.Rec_BOTTOMTEXT)->TextSettings()->SetHorzAlign(toolkit::TTextAlign::Trailing);
    auto *center = NamedPart<toolkit::TLayout>(item, item, "LytCenter");
    center->SetAlign(TAlignLayout::Client);
    label("SUB_TEXT", center, TAlignLayout::Bottom, row.Rec_SUBTEXT);
    label("MAIN_TEXT", center, TAlignLayout::Client, row.Rec_TEXT);
}

std::vector<TBasketRowValues> T_FrmBaseTemplateForm::BasketRows() const
{
    std::vector<TBasketRowValues> rows;
    for (int i = 0; i < FormListBasket->Count(); ++i) {
        toolkit::TListBoxItem *item = FormListBasket->ListItems(i);
        rows.push_back({services::mvGetStringTo(item->TagString(), QStringLiteral(";")),
                        editText(item, "EdtQuantity"), editText(item, "EdtPiece"), editText(item, "EdtPrice"),
                        editText(item, "EdtDiscount"), editText(item, "EdtAmount")});
    }
    return rows;
}

// ================================================================== sorting

QString T_FrmBaseTemplateForm::GetSortOrderStrForSQL() const
{
    const int index = CmbSortField->ItemIndex();
    if (index < 0 || index >= int(sortChoices_.size()))
        return QString();
    return SortOrderClause(sortChoices_[std::size_t(index)].Field, CmbSortField->TagString());
}

void T_FrmBaseTemplateForm::BtnSortDataClick()
{
    if (!loadFormDataQry_ || !loadFormDataQry_->GetFound())
        return;
    const QString tag = FlippedSortTag(CmbSortField->TagString());
    CmbSortField->SetTagString(tag);
    BtnSortData->SetTag(tag == QStringLiteral(":D") ? 1 : 0);
    BtnSortData->SetText(tag == QStringLiteral(":D") ? QStringLiteral("↓") : QStringLiteral("↑"));
    const int index = CmbSortField->ItemIndex();
    if (index >= 0 && index < int(sortChoices_.size())) {
        loadFormDataQry_->setIndexFieldNames(sortChoices_[std::size_t(index)].Field + tag);
        loadFormDataQry_->first();
    }
    FillDataToLists();
}

void T_FrmBaseTemplateForm::CmbSortFieldChange()
{
    if (!FormInSetupProgress && CmbSortField->ItemIndex() >= 0)
        BtnSortDataClick();
}

// ================================================================== search

void T_FrmBaseTemplateForm::OnSearchBoxChangeTracking()
{
    QPointer<T_FrmBaseTemplateForm> form(this);
    platform::startTask([form] {
        platform::clock().sleep(kCountDelayMs);
        platform::runOnMain([form] {
            if (!form)
                return;
            int shown = 0;
            for (int i = 0; i < form->FormListView->Items()->Count(); ++i)
                shown += form->FormListView->isShown(i) ? 1 : 0;
            form->LblRecordCount->SetText(QString::number(shown));
        });
    });
}

void T_FrmBaseTemplateForm::EdtSearchChange() { applyStyledSearch(); }

void T_FrmBaseTemplateForm::applyStyledSearch()
{
    const QString text = EdtSearch->Text().trimmed();
    if (FormProlistView->ItemCount() == 0)
        return;
    FormProlistView->BeginUpdate();
    for (int i = 0; i < FormProlistView->ItemCount(); ++i) {
        host::TSkinItem *item = FormProlistView->Item(i);
        bool shown = text.isEmpty();
        for (const QString &value : {item->Detail(), item->Detail2(), item->Detail3(), item->Detail4(),
                                     item->Detail5(), item->Detail6(), item->Caption()})
            shown = shown || value.contains(text, Qt::CaseSensitive);
        shown = shown || item->Caption().toLower().contains(text.toLower());
        item->SetVisible(shown);
    }
    FormProlistView->EndUpdate();
}

// ================================================================== clicks

void T_FrmBaseTemplateForm::startClickGuard()
{
    if (!timerForClick) {
        timerForClick = std::make_unique<toolkit::TTimer>(nullptr);
        timerForClick->SetInterval(kClickGuardStepMs);
        timerForClick->OnTimer = toolkit::TNotifyEvent([this](QObject *) { clickGuardTick(); });
    }
    timerForClick->SetTag(0);
    timerForClick->SetEnabled(true);
}

void T_FrmBaseTemplateForm::clickGuardTick()
{
    timerForClick->SetTag(timerForClick->Tag() + kClickGuardStepMs);
    if (timerForClick->Tag() >= kClickGuardMs) {
        wasFormItemClicked = false;
        timerForClick->SetTag(0);
        timerForClick->SetEnabled(false);
    }
}

void T_FrmBaseTemplateForm::FormListViewItemClickEx(int itemIndex, toolkit::TListItemDrawable *clicked)
{
    if (wasFormItemClicked || itemIndex < 0 || itemIndex >= FormListView->Items()->Count())
        return;
    wasFormItemClicked = true;
    if (CallDisplayType != host::fdtGuide)
        startClickGuard();
    toolkit::TListViewItem *item = FormListView->Items()->Item(itemIndex);
    const QString objectName = clicked ? clicked->Name() : QString();
    if (objectName == QStringLiteral("BTN_EDIT")) {
        EditRecord(clicked->TagString());
    } else if (objectName == QStringLiteral("IMG_CONTENT")) {
        if (ParamImageInListView && !clicked->TagString().isEmpty())
            showPicture(clicked->TagString());
    } else {
        ListItemClicked(item->Detail(), item->Data(QStringLiteral("MAIN_TEXT")).toString());
    }
}

void T_FrmBaseTemplateForm::FormProlistViewClickItem(host::TSkinItem *item, const QString &childStyleName)
{
    if (!item)
        return;
    if (childStyleName.compare(QStringLiteral("BTN_EDIT"), Qt::CaseInsensitive) == 0) {
        EditRecord(services::mvGetStringTo(item->DataText(), QStringLiteral(";")).trimmed());
        return;
    }
    if (childStyleName.compare(QStringLiteral("IMG_CONTENT"), Qt::CaseInsensitive) == 0) {
        if (ParamImageInListView && !item->Detail6().trimmed().isEmpty())
            showPicture(item->Detail6().trimmed());
        return;
    }
    ListItemClicked(item->DataText(), item->Caption().trimmed());
}

void T_FrmBaseTemplateForm::showPicture(const QString &link)
{
    const QImage picture = listPicture(FullSizePictureLink(link.trimmed()));
    if (picture.isNull())
        return;
    const QString path = services::AppPath + QStringLiteral("imageTemp.jpg");
    if (picture.save(path, "JPG"))
        toolkit::UrlOpener()(QUrl::fromLocalFile(path));
}

void T_FrmBaseTemplateForm::ListItemClicked(const QString &detailText, const QString &name)
{
    const QString detail = detailText.trimmed();
    const QString guid = services::mvGetStringTo(detail, QStringLiteral(";"));
    const QString code = services::mvGetStringAfter(detail, QStringLiteral(";"));
    if (CallDisplayType != host::fdtNone) {
        ShowProgressScreen(FrmProgressScreenBaseTemplate, *this);
        QPointer<T_FrmBaseTemplateForm> form(this);
        platform::startTask([form, guid, code, name] {
            platform::clock().sleep(kPickDelayMs);
            platform::runOnMain([form, guid, code, name] {
                if (form)
                    form->pickOnMainThread(guid, code, name);
            });
        });
        return;
    }
    const QString script = hookText(QStringLiteral(".SCRIPT.ListView"), QStringLiteral("OnBeforeClick"));
    if (script.isEmpty())
        return;
    FormGUIDFieldValue = guid;
    FormCodeFieldValue = code;
    FormNameFieldValue = name;
    if (services::SelectedInfo)
        services::SetSelectedInfo(*services::SelectedInfo, CallTemplate, guid, code, name);
    runHook(script);
}

void T_FrmBaseTemplateForm::pickOnMainThread(const QString &guid, const QString &code, const QString &name)
{
    // The progress screen goes whatever happens below.
    struct HideProgress {
        QPointer<T_FrmBaseTemplateForm> form;
        ~HideProgress()
        {
            if (form)
                HideProgressScreen(form->FrmProgressScreenBaseTemplate);
        }
    } hideProgress{this};
    FormGUIDFieldValue = guid;
    FormCodeFieldValue = code;
    FormNameFieldValue = name;
    if (services::SelectedInfo)
        services::SetSelectedInfo(*services::SelectedInfo, CallTemplate, guid, code, name);
    FormSelectedFilter = names_.GUID + QStringLiteral(" = ") + services::WideQuotedStr(guid);
    if (app()) {
        if (CallDisplayType == host::fdtSingle)
            app()->BtAssignToSelectedItemDataSet(loadFormDataQry_.get(), FormSelectedFilter);
        else if (CallDisplayType == host::fdtGuide)
            app()->BtAssignToSelectedItemDataSetGuide(loadFormDataQry_.get(), FormSelectedFilter);
    }
    if (const QString script = hookText(QStringLiteral(".SCRIPT.ListView"), QStringLiteral("OnBeforeClick"));
        !script.isEmpty()) {
        runHook(script);
        if (app() && !app()->fResumeLocalEvent) {
            // A guide list has no click guard timer: release the pick here,
            // or the list would stay frozen.
            wasFormItemClicked = false;
            return;
        }
    }
    TTemplateScreens &screens = TemplateScreens();
    if (CallTemplate == services::ftThreadsView || CallTemplate == services::ftPollexs) {
        if (screens.OpenPollexAnswersForm)
            screens.OpenPollexAnswersForm(*this);
        else if (app() && app()->OpenPollexAnswersEvent)
            app()->OpenPollexAnswersEvent(this, QString(), QString(), QString());
    } else if (CallDisplayType == host::fdtSingle) {
        if (screens.ShowThreadEntry)
            screens.ShowThreadEntry(*this);
    } else if (CallDisplayType == host::fdtGuide) {
        GuideValuesTransferToBackForm();
        Hide();
    }
}

void T_FrmBaseTemplateForm::GuideValuesTransferToBackForm()
{
    if (!BackForm)
        return;
    const QString backClass = scriptClassName(*BackForm);
    if (backClass == QStringLiteral("TFrmThread")) {
        if (TemplateScreens().GuideToThreadForm)
            TemplateScreens().GuideToThreadForm(*BackForm);
    } else if (backClass == QStringLiteral("T_FrmBaseTemplateXDetail")) {
        if (TemplateScreens().GuideToDetailForm)
            TemplateScreens().GuideToDetailForm(*BackForm);
    }
}

// ========================================================= edit and actions

void T_FrmBaseTemplateForm::EditRecord(const QString &guid)
{
    EditGUIDFieldValue = guid.trimmed();
    FrmTemplateDetail.clear();
    if (TemplateScreens().ShowTemplateDetail)
        TemplateScreens().ShowTemplateDetail(*this);
}

void T_FrmBaseTemplateForm::BtnAddNewRecordClick()
{
    if (CallRecordOption == host::froAddNew) {
        if (TemplateScreens().ShowQuickAdd)
            TemplateScreens().ShowQuickAdd(
                *this, TRecordOptions{names_.Reference, BackFormGUIDFiledValue, names_.Code, names_.Name,
                                      FieldNamePrefixStr, CallTemplate, services::SelectedInfo, CallDisplayType,
                                      ParamAddNewImageIsActive});
    } else if (CallRecordOption == host::froAddNewDetail) {
        EditGUIDFieldValue.clear();
        FrmTemplateDetail.clear();
        if (TemplateScreens().ShowTemplateDetail)
            TemplateScreens().ShowTemplateDetail(*this);
    }
}

void T_FrmBaseTemplateForm::BtnUserActionsClick()
{
    const int index = CmbUserActionList->ItemIndex();
    if (index < 0 || index >= userActionNames_.size())
        return;
    const QString script =
        services::GetProjectParam(fFormTemplateName() + QStringLiteral(".SCRIPT.USERDEFINED"), userActionNames_[index])
            .Value_Text;
    if (app())
        app()->fResumeLocalEvent = true;
    if (script.isEmpty())
        return;
    if (!runHook(script) && app())
        services::BtMes(app()->LocalScripterLog);
}

// ========================================================== back and close

void T_FrmBaseTemplateForm::BtnGoBackClick()
{
    if (TemplateScreens().FreeMenuRight)
        TemplateScreens().FreeMenuRight();
    if (BackForm && scriptClassName(*BackForm) == QStringLiteral("TAppMainForm")) {
        TFrmProjectList *projects = FrmProjectList();
        if (projects && projects->AppSingleProject && ThisFormIsFirst) {
            if (ShellScreens().ShowProfile)
                ShellScreens().ShowProfile();
        } else {
            if (projects)
                projects->Show();
            Hide();
        }
    } else {
        clearLists();
        Hide();
        if (BackForm) {
            BackForm->Activate();
            BackForm->BringToFront();
        }
    }
    Close();
}

void T_FrmBaseTemplateForm::BtnFormMenuClick()
{
    if (TemplateScreens().ShowMenuRight)
        TemplateScreens().ShowMenuRight(*this);
}

void T_FrmBaseTemplateForm::FormCloseQuery(bool &canClose) { canClose = !ThisFormIsFirst; }

void T_FrmBaseTemplateForm::FormClose()
{
    if (CallDisplayType == host::fdtGuide) {
        GuideValuesTransferToBackForm();
        Hide();
    }
}

void T_FrmBaseTemplateForm::FormHide()
{
    TFrmProjectList *projects = FrmProjectList();
    if (closingFromHide_ || !projects || !projects->Visible())
        return;
    closingFromHide_ = true;
    Close();
    closingFromHide_ = false;
}

// ================================================================== basket

void T_FrmBaseTemplateForm::BasketEditTyping(toolkit::TFmxObject *edit)
{
    if (edit->Name() == QStringLiteral("EdtAmount"))
        updateBasketTotal();
}

void T_FrmBaseTemplateForm::updateBasketTotal()
{
    const double total = BasketTotal(BasketRows());
    LblTotal->SetText(PickLangText(QStringLiteral("Total : |Toplam : ")) + rtl::FloatToStr(total));
    LblTotal->SetVisible(true);
}

void T_FrmBaseTemplateForm::BtnPostClick()
{
    if (const QString script = hookText(QStringLiteral(".SCRIPT.BtnPost"), QStringLiteral("OnBeforeClick"));
        !script.isEmpty() && app()) {
        app()->fResumeLocalEvent = true;
        if (KSTScripter *global = host::GlobalScripter()) {
            // Prepared for this form now: the last form it was prepared for
            // may be gone.
            app()->PrepareScripter(*global, this, templateFormName());
            global->CurrentScript->SetSourceText(script);
            global->CurrentScript->Compile();
            global->Execute();
        }
        if (!app()->fResumeLocalEvent)
            return;
    }
    if (!saveFormDataQry_)
        saveFormDataQry_ = services::ListOfFirmProjectThreads(QStringLiteral("C20070707Y"), QString());
    if (!saveFormDataQry_) {
        services::BtMes(PickLangText(QStringLiteral("Error|Hata")));
        return;
    }
    const TBasketPostContext context{QStringLiteral("Thread_") + names_.GUID, services::SelectedInfo,
                                     app() ? app()->fLocationValue : QString(), rtl::Now()};
    services::TMvJSONQuery &sent = FillBasketThreads(formThreadDataQry_.get(), *saveFormDataQry_, BasketRows(), context);
    if (!services::InsertUpdatePThread(sent.GetJSONString())) {
        services::BtMes(PickLangText(QStringLiteral("Error|Hata")));
        return;
    }
    host::ShowSuccessfulFrame(this, TemplateSuccessScreen, PickLangText(QStringLiteral("Successfuly|Başarılı")));
    if (CallDisplayType == host::fdtBasket || CallDisplayType == host::fdtBasketPopup) {
        if (!BackFormSelectedFilter.trimmed().isEmpty())
            formThreadDataQry_ = services::ListOfFirmProjectThreads(QString(), BackFormSelectedFilter);
    }
}

// ===================================================================== CSV

void T_FrmBaseTemplateForm::ListViewToExcel()
{
    QStringList lines;
    if (FormListView->Visible()) {
        for (int i = 0; i < FormListView->Items()->Count(); ++i) {
            toolkit::TListViewItem *item = FormListView->Items()->Item(i);
            QStringList fields;
            for (const char *name : kRowTexts)
                fields.append(item->Data(QLatin1String(name)).toString());
            const QString detail = item->Detail();
            const qsizetype split = detail.indexOf(u';');
            fields.append(split < 0 ? detail : detail.left(split));
            fields.append(split < 0 ? QString() : detail.mid(split + 1));
            lines.append(CsvLine(fields));
        }
    } else if (FormListBasket->Visible()) {
        for (int i = 0; i < FormListBasket->Count(); ++i) {
            toolkit::TListBoxItem *item = FormListBasket->ListItems(i);
            QStringList fields;
            for (const char *name : kRowTexts)
                fields.append(childText(item, name));
            fields.append(editText(item, "EdtAmount"));
            lines.append(CsvLine(fields));
        }
    }
    const QString folder = app() ? app()->fAppFilesPath : QString();
    const QString path = CsvFilePath(folder, LblBrowse->Text(), names_.DisplayName);
    if (lines.join(QString()).trimmed().isEmpty())
        return;
    if (!WriteCsvFile(path, lines)) {
        services::BtMes(QStringLiteral("Cannot create file \"%1\"").arg(path));
        return;
    }
    toolkit::UrlOpener()(QUrl::fromLocalFile(path));
}

} // namespace shell::templates
