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
#include "host/forms/named_part.h"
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
#include "shell/loading/theme_style.h"
#include "shell/projects/frm_project_list.h"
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

#include <QFontMetricsF>
#include <QWidget>
#include <QUrl>


namespace shell::templates {

using namespace detail;
using host::NamedPart;
using host::UniqueFormName;
using services::PickLangText;

// ============================================================== creation

T_FrmBaseTemplateForm::T_FrmBaseTemplateForm(toolkit::TComponent *AOwner, services::TFormTemplate kind)
    : TForm(AOwner)
{
    SetName(UniqueFormName(AOwner, QStringLiteral("FrmBaseTemplateForm")));
    SetCaption(QStringLiteral("Template"));
    SetClientWidth(640);
    SetClientHeight(700);
    buildParts();
    OnCloseQuery = toolkit::MethodHandler<toolkit::TCloseQueryEvent>(this, &T_FrmBaseTemplateForm::FormCloseQuery,
                                                                     "FormCloseQuery");
    OnClose = toolkit::MethodHandler<toolkit::TCloseEvent>(this, &T_FrmBaseTemplateForm::FormClose, "FormClose");
    OnHide = toolkit::MethodHandler<toolkit::TNotifyEvent>(this, &T_FrmBaseTemplateForm::FormHide, "FormHide");
    OnKeyDown = toolkit::MethodHandler<toolkit::TKeyEvent>(this, &T_FrmBaseTemplateForm::FormKeyDown, "FormKeyDown");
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

T_FrmBaseTemplateForm::~T_FrmBaseTemplateForm() = default;

void T_FrmBaseTemplateForm::buildParts()
{
    ImgList = NamedPart<host::controls::TSkinImageList>(this, "ImgList");
    for (const QImage &circle : SymbolImages()) {
        toolkit::TBitmap picture;
        picture.setImage(circle);
        ImgList->Add(&picture);
    }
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
    BtnGoBack->OnClick =
        toolkit::MethodHandler<toolkit::TNotifyEvent>(this, &T_FrmBaseTemplateForm::BtnGoBackClick, "BtnGoBackClick");
    BtnFormMenu = button("BtnFormMenu", QStringLiteral("≡"), QStringLiteral("Menu"), TAlignLayout::Right);
    BtnFormMenu->OnClick = toolkit::MethodHandler<toolkit::TNotifyEvent>(
        this, &T_FrmBaseTemplateForm::BtnFormMenuClick, "BtnFormMenuClick");
    BtnSortData = button("BtnSortData", QStringLiteral("↑"), QStringLiteral("Sort Order"), TAlignLayout::Right);
    BtnSortData->SetTag(0);
    host::ui::ShowScreenIcon(*BtnSortData, host::ui::TScreenIcon::SortAscending);
    BtnSortData->OnClick = toolkit::MethodHandler<toolkit::TNotifyEvent>(
        this, &T_FrmBaseTemplateForm::BtnSortDataClick, "BtnSortDataClick");
    ImgRefresh = button("ImgRefresh", QStringLiteral("⟳"), QStringLiteral("Refresh Data"), TAlignLayout::Right);
    ImgRefresh->OnClick =
        toolkit::MethodHandler<toolkit::TNotifyEvent>(this, &T_FrmBaseTemplateForm::ImgRefreshClick, "ImgRefreshClick");
    CmbSortField = NamedPart<toolkit::TComboBox>(this, LytTopBar, "CmbSortField");
    CmbSortField->SetAlign(TAlignLayout::Client);
    CmbSortField->Margins()->SetRect({6, 8, 6, 8});
    CmbSortField->OnChange = toolkit::MethodHandler<toolkit::TNotifyEvent>(
        this, &T_FrmBaseTemplateForm::CmbSortFieldChange, "CmbSortFieldChange");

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
    // The keyboard stops at the rows' amounts, not at the list around them.
    FormListBasket->SetCanFocus(false);
    // In the basket, above its rows; typing keeps the rows whose name holds
    // the text.
    FormSearchBox = NamedPart<toolkit::TSearchBox>(this, FormListBasket, "FormSearchBox");
    FormSearchBox->SetAlign(TAlignLayout::Top);
    FormSearchBox->SetHeight(30);
    FormSearchBox->SetVisible(false);
    FormSearchBox->OnChangeTracking = toolkit::MethodHandler<toolkit::TNotifyEvent>(
        this, &T_FrmBaseTemplateForm::FormSearchBoxChangeTracking, "FormSearchBoxChangeTracking");

    BtnAddNewRecord = NamedPart<host::controls::TMvProButton>(this, RecBody, "BtnAddNewRecord");
    BtnAddNewRecord->SetBounds(570, 20, 50, 50);
    BtnAddNewRecord->SetCaption(QStringLiteral("+"));
    BtnAddNewRecord->SetHint(QStringLiteral("Add New"));
    BtnAddNewRecord->OnClick = toolkit::MethodHandler<toolkit::TNotifyEvent>(
        this, &T_FrmBaseTemplateForm::BtnAddNewRecordClick, "BtnAddNewRecordClick");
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
    // A click on a text button (the row's Edit) is reported as a button
    // click and not as an item click: both go the same way.
    FormListView->OnButtonClick = toolkit::TListViewButtonEvent(
        [this](QObject *, toolkit::TListViewItem *item, toolkit::TListItemDrawable *button) {
            FormListViewItemClickEx(FormListView->Items()->IndexOf(item), button);
        },
        this, QStringLiteral("FormListViewButtonClick"));
    FormListView->SetPullToRefresh(true);
    FormListView->SetDeleteButtonText(QStringLiteral("Edit"));
    FormListView->OnPullRefresh = toolkit::MethodHandler<toolkit::TNotifyEvent>(
        this, &T_FrmBaseTemplateForm::FormListViewPullRefresh, "FormListViewPullRefresh");
    FormListView->OnUpdateObjects = toolkit::TListViewItemEvent(
        [this](QObject *, toolkit::TListViewItem *item) { FormListViewUpdateObjects(*item); }, this,
        QStringLiteral("FormListViewUpdateObjects"));
    FormListView->OnDeletingItem = toolkit::MethodHandler<toolkit::TListViewDeletingItem>(
        this, &T_FrmBaseTemplateForm::FormListViewDeletingItem, "FormListViewDeletingItem");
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
    FormProlistView->OnClickItemDesignerPanelChild = toolkit::MethodHandler<host::TSkinItemDesignerPanelChildEvent>(
        this, &T_FrmBaseTemplateForm::FormProlistViewClickItemDesignerPanelChild,
        "FormProlistViewClickItemDesignerPanelChild");
    FormProlistView->OnPullDownRefresh = toolkit::MethodHandler<toolkit::TNotifyEvent>(
        this, &T_FrmBaseTemplateForm::FormProlistViewPullDownRefresh, "FormProlistViewPullDownRefresh");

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
    BtnPost->OnClick =
        toolkit::MethodHandler<toolkit::TNotifyEvent>(this, &T_FrmBaseTemplateForm::BtnPostClick, "BtnPostClick");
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
    BtnUserActions->SetText(PickLangText(QStringLiteral("Run User Actions|Kullanıcı Eylemlerini Çalıştır")));
    BtnUserActions->OnClick = toolkit::MethodHandler<toolkit::TNotifyEvent>(
        this, &T_FrmBaseTemplateForm::BtnUserActionsClick, "BtnUserActionsClick");
    CmbUserActionList = NamedPart<toolkit::TComboBox>(this, PnlFormActions, "CmbUserActionList");
    CmbUserActionList->SetAlign(TAlignLayout::Client);
    CmbUserActionList->Margins()->SetRect({6, 6, 6, 6});
}

void T_FrmBaseTemplateForm::FormKeyDown(QObject *, quint16 &key, QChar &, toolkit::TShiftState)
{
    // Escape goes back as the back button does; not on the home screen of
    // a single-project run, where that button opens the profile instead.
    if (key != 27 || !Visible() || ThisFormIsFirst)
        return;
    key = 0;
    BtnGoBackClick();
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
    for (int i = 0; i < FormListBasket->Count(); ++i)
        for (const char *name : kBasketEdits)
            if (auto *edit = qobject_cast<toolkit::TControl *>(
                    FormListBasket->ListItems(i)->FindComponent(QLatin1String(name)))) {
                order.push_back(edit);
                firstAmount = firstAmount ? firstAmount : edit;
            }
    order.insert(order.end(), {BtnPost, CmbUserActionList, BtnUserActions});
    ChainTabOrder(order);
    // The basket is for typing amounts: the keyboard starts in the first
    // row (in the search when there are no rows).
    toolkit::TControl *first = firstAmount ? firstAmount : FormSearchBox;
    first->view()->setFocus(Qt::TabFocusReason);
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
    ListViewSearchBox->SetStyleLookup(QStringLiteral("editstyle"));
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
        host::ui::ShowScreenIcon(*BtnGoBack, host::ui::TScreenIcon::Avatar);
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

    saveFormDataQry_ = services::ListOfFirmProjectThreads(services::kNoRecordFilter, QString());
    ImgRefresh->SetVisible(true);
    FormListView->SetDeleteButtonText(PickLangText(QStringLiteral("Edit|Düzenle")));
    SetupFormTemplate();
}

void T_FrmBaseTemplateForm::SetupFormTemplate()
{
    const auto fillWithPicture = [this](const TMvThemeStyle &theme) {
        if (theme.mvThemeBitmap.isNull())
            return;
        Fill()->SetKind(toolkit::TBrushKind::Bitmap);
        Fill()->Bitmap()->SetWrapMode(toolkit::TWrapMode::TileStretch);
        Fill()->Bitmap()->Bitmap()->setImage(theme.mvThemeBitmap);
    };
    const TMvThemeStyle &theme = LoadThemeStyle(mvGeneralTheme, this, fillWithPicture);
    fillWithPicture(theme);
    SetThemeButtonColour(*BtnAddNewRecord, theme.mvThemeMainColor);
    if (auto *edit = childNamed<host::controls::TMvProButton>(this, "BTN_EDIT"))
        SetThemeButtonColour(*edit, theme.mvThemeMainColor);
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

} // namespace shell::templates
