/*
 * Implements the signed-in user's project grid. The constructor reads the form text, looks up the
 * parts, wires the gesture, context-menu, curtain-paint and tab-order handlers, records the form
 * as the current list and then runs FormCreate. FormCreate and RefreshProjectList fetch the member
 * projects and pass them to SetProjectList, which numbers them, rebuilds the tiles through addItem
 * and sizes them through SetListItemHeight. Search, resize, pull-down refresh and long tap all act
 * on the same ListProjects items and the ProjectList member. Paints of the window prepare the
 * script host ahead, and closing goes through ExitTaskDialog.
 */
#include "shell/projects/frm_project_list.h"

#include "host/app/mrv_app.h"
#include "host/app/script_host.h"
#include "host/controls/lists/mv_pro_list_view.h"
#include "toolkit/controls/list_widget.h"
#include "host/controls/skin/skin_material.h"
#include "host/controls/styled/pro_controls.h"
#include "host/controls/styled/pro_edit.h"
#include "host/ui/screen_icons.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/tasks.h"
#include "services/base_dialogs.h"
#include "services/lang_texts.h"
#include "services/session_globals.h"
#include "shell/account/account_hooks.h"
#include "shell/frm_main.h"
#include "shell/loading/frm_loading_screen.h"
#include "shell/loading/theme_style.h"
#include "shell/pictures/picture_fetch.h"
#include "shell/projects/project_grid_sizing.h"
#include "shell/projects/project_search.h"
#include "host/forms/screen_form_text.h"
#include "shell/shell_screens.h"
#include "shell/tray_menu.h"
#include "shell/tab_chain.h"
#include "shell/window_placement.h"
#include "toolkit/controls/image.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/layout.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/forms/application.h"
#include "toolkit/streaming/form_parts.h"

#include <QAction>
#include <QApplication>

#include <cstdio>

namespace shell {

namespace {

// Set by the constructor. The destructor clears it only while it still points at that form, so
// destroying an older list never forgets a newer one.
TFrmProjectList *currentProjectList = nullptr;

// How long the curtain stays after a visible paint, slept on a background task before it is hidden
// on the main thread.
inline constexpr int kCurtainMs = 500;
inline constexpr int kMenuIconSide = 28;
inline constexpr int kTileIconSide = 256;
// The menu and the version in the top bar, a search wide enough to read
// what is typed with the "+" beside it, and a whole row of two tiles
// whose names wrap onto a few lines.
inline constexpr QSize kProjectListMinimum(320, 400);
// Turned into an address by MakerImageStoreURL for each project whose Project_Logo_URL is empty.
const QString kDefaultIconName = QStringLiteral("project_default_icon.png");

// The project list query; a failing one leaves the grid empty.
services::TProjectInfoList memberProjects()
{
    // Only rtl::Exception is caught here. The empty list it returns makes both callers take the
    // ClearProjectList branch, so the "no projects" text shows.
    try {
        return services::ListOfMemberProjects();
    } catch (const rtl::Exception &error) {
        std::fprintf(stderr, "morvane: the project list could not be loaded: %s\n", qPrintable(error.message()));
        return {};
    }
}

// The styled classes the text names, which the class table does not know.
std::vector<const QMetaObject *> projectListPartClasses()
{
    // Handed to ReadScreenFormText so the form text can create parts of these styled classes.
    return {&host::controls::TMvProImage::staticMetaObject,  &host::controls::TMvProLabel::staticMetaObject,
            &host::controls::TMvProButton::staticMetaObject, &host::controls::TMvProSearchEdit::staticMetaObject,
            &host::TMvProListView::staticMetaObject,         &host::TMvProListViewDesignerPanel::staticMetaObject};
}

// Each time the list is drawn while the user is on it (no project opening,
// no project screen in front), the script host the next opening needs is
// made ahead, in steps after the frame (host::PrepareScriptHostAhead).
class PrepareHostWhenDrawn final : public QObject {
public:
    // Parented to the form, so the filter is deleted together with it; the reference it keeps
    // therefore never outlives the list.
    explicit PrepareHostWhenDrawn(TFrmProjectList &list) : QObject(&list), list_(list) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Every branch returns false, so the paint always goes through; the filter only watches.
        // It skips while an opening is running, while the curtain is up or while the loading
        // screen shows.
        if (event->type() != QEvent::Paint || list_.InOpenMyFormEvent || list_.RecCurtain->Visible()
            || (list_.loadingScreen && list_.loadingScreen->Visible()))
            return false;
        // The host is prepared only when no window is active or the list's own window is the
        // active one. A different window in front skips it.
        const QWidget *active = QApplication::activeWindow();
        if (!active || active == watched)
            host::PrepareScriptHostAhead();
        return false;
    }

private:
    TFrmProjectList &list_;
};

} // namespace

TFrmProjectList *FrmProjectList() { return currentProjectList; }

// False when there is no main form or it has no tray, so the taskbar show and hide code does
// nothing then.
bool AutoHideChecked()
{
    TFrmMain *mainForm = FrmMain();
    return mainForm && mainForm->Tray() && mainForm->Tray()->Menu().MnuAutoHide->isChecked();
}

// Shows the dialog and waits for it. The button the dialog returns goes to OnDialogButtonClick,
// which alone decides what Tag becomes.
void TExitTaskDialog::Execute()
{
    const int button = platform::dialogs().taskDialog(Title, Content, Buttons);
    if (OnDialogButtonClick)
        OnDialogButtonClick(button);
}

// Order matters here. The form text must be read before findParts looks up its parts, and those
// parts must exist before the handlers bind to them. FormCreate runs last, after
// currentProjectList is set, so a single project opened from it can already find this form through
// FrmProjectList().
TFrmProjectList::TFrmProjectList(toolkit::TComponent *AOwner) : TForm(AOwner)
{
    host::ReadScreenFormText(this, QStringLiteral(":/shell/projects/frm_project_list.form"),
                             projectListPartClasses());
    findParts();
    // The menu picture comes from the icon set installed, or Qt's own icons.
    ImgMenu->Picture()->setImage(host::ui::ScreenIconImage(host::ui::TScreenIcon::Menu, kMenuIconSide));
    // Binds the icon image and the name label to the item slots, so each tile draws its picture
    // and caption in them.
    ItemCartDesign->AddPanelObject(ImgProjectIcon, host::mvImage1);
    ItemCartDesign->AddPanelObject(LblProjectName, host::mvCaption);
    ListProjects->OnGesture = toolkit::MethodHandler<toolkit::TGestureEvent>(
        this, &TFrmProjectList::ListProjectsGesture, "ListProjectsGesture");
    // With a custom policy a right-click emits customContextMenuRequested. For a scroll area that
    // point is in viewport coordinates, which is what itemAtRowsPoint expects.
    ListProjects->listWidget()->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(ListProjects->listWidget(), &QWidget::customContextMenuRequested, this,
                     &TFrmProjectList::rowsContextMenuRequested);
    RecCurtain->OnPaint =
        toolkit::MethodHandler<toolkit::TOnPaintEvent>(this, &TFrmProjectList::RecCurtainPaint, "RecCurtainPaint");
    // Tab goes from the search to the "+" beside it, then to the tiles;
    // typing starts in the search.
    ChainTabOrder({EdtSearch, BtnJoinProject, ListProjects});
    EdtSearch->SetFocus();
    KeepMinimumClientSize(*this, kProjectListMinimum);
    // The filter sits on the top-level window, so `watched` in the filter is that window. This is
    // what lets it be compared with the active window.
    window()->installEventFilter(new PrepareHostWhenDrawn(*this));
    currentProjectList = this;
    FormCreate();
}

TFrmProjectList::~TFrmProjectList()
{
    if (currentProjectList == this)
        currentProjectList = nullptr;
}

// Each part is found by the name the form text gives it. Being QPointers, the fields read as null
// if a part is gone.
void TFrmProjectList::findParts()
{
    using toolkit::FormPart;
    RecCurtain = FormPart<toolkit::TRectangle>(this, QStringLiteral("RecCurtain"));
    LytTopBar = FormPart<toolkit::TLayout>(this, QStringLiteral("LytTopBar"));
    ImgMenu = FormPart<host::controls::TMvProImage>(this, QStringLiteral("ImgMenu"));
    LblVersion = FormPart<toolkit::TLabel>(this, QStringLiteral("LblVersion"));
    ImgAvatar = FormPart<toolkit::TImage>(this, QStringLiteral("ImgAvatar"));
    LytSearch = FormPart<toolkit::TLayout>(this, QStringLiteral("LytSearch"));
    EdtSearch = FormPart<host::controls::TMvProSearchEdit>(this, QStringLiteral("EdtSearch"));
    BtnJoinProject = FormPart<host::controls::TMvProButton>(this, QStringLiteral("BtnJoinProject"));
    LytBody = FormPart<toolkit::TLayout>(this, QStringLiteral("LytBody"));
    ListProjects = FormPart<host::TMvProListView>(this, QStringLiteral("ListProjects"));
    LblEmptyList = FormPart<toolkit::TLabel>(this, QStringLiteral("LblEmptyList"));
    ItemCartDesign = FormPart<host::TMvProListViewDesignerPanel>(this, QStringLiteral("ItemCartDesign"));
    ImgProjectIcon = FormPart<host::controls::TMvProImage>(this, QStringLiteral("ImgProjectIcon"));
    LblProjectName = FormPart<host::controls::TMvProLabel>(this, QStringLiteral("LblProjectName"));
}

// Also runs from the constructor only. The flags and sizes are reset before the list is built,
// because SetProjectList reads ItemWidthValue and maxProjectNameHeight.
void TFrmProjectList::FormCreate()
{
    using services::PickLangText;
    // Links the search edit to the grid it filters.
    EdtSearch->TargetListView = ListProjects;
    EdtSearch->SetTextPrompt(PickLangText(QStringLiteral("Search project ... | Proje ara ...")));
    ListProjects->PullDownRefreshPanel()->setCaptions(PickLangText(QStringLiteral("Refreshing ... | Yenileniyor ...")));

    maxProjectNameHeight = 0;
    ItemWidthValue = 0;
    InOpenMyFormEvent = false;
    OnTaskBarOperation = false;
    AppSingleProject = false;
    // Fixed text; the tests expect exactly this.
    LblVersion->SetText(QStringLiteral("v1.0.3"));

    // Made before the list: a single project opens from here at once, and
    // its opening shows the loading frame.
    loadingScreen = new TFrmLoadingScreen(this);
    loadingScreen->SetParent(this);
    // Contents alignment makes the loading screen cover the whole form; it stays hidden until an
    // opening shows it.
    loadingScreen->SetAlign(toolkit::TAlignLayout::Contents);
    loadingScreen->SetVisible(false);

    // The same fetch-then-fill path as RefreshProjectList, without stopping a pull-down refresh.
    ProjectList = memberProjects();
    if (ProjectList.empty())
        ClearProjectList();
    else
        SetProjectList(ProjectList);
    // Runs after the list is filled. A theme that fails to load leaves the grid as built.
    loadTheme();
}

// FormCreate and RefreshProjectList pass ProjectList itself, so the parameter aliases the member.
// Copying first lets the move below replace the member without the reference reading data that has
// already been moved.
void TFrmProjectList::SetProjectList(const services::TProjectInfoList &projectListParam)
{
    // Copied here, on the main thread, before anything reads it: a refresh
    // or a click never sees a list half written.
    services::TProjectInfoList copy = projectListParam;
    // OrderID becomes the position, 0 to n-1. addItem stores it as each tile's Tag, so a tile maps
    // back to its ProjectList entry.
    for (std::size_t i = 0; i < copy.size(); ++i)
        copy[i].OrderID = qint32(i);
    ProjectList = std::move(copy);

    // Clearing also sets LastProjectTempPnlLayout to null. The width must be computed before
    // addItem runs, because each name is measured at that width.
    ClearProjectList();
    // Three spaces sit beside two columns. For example, a 637-wide list with 2 columns and space
    // 20 gives (637 - 60) / 2 = 288.5. The icon height is set to the same value, so the picture is
    // square.
    ItemWidthValue = ProjectItemWidth(ListProjects->Width(), ListProjects->ColCount(), ListProjects->ItemSpace());
    ImgProjectIcon->SetHeight(float(ItemWidthValue));
    // BeginUpdate and EndUpdate bracket the additions so the grid redraws once rather than once
    // per tile.
    ListProjects->BeginUpdate();
    for (const services::TProjectInfo &project : ProjectList)
        addItem(project);
    ListProjects->EndUpdate();
    // Runs after every tile is added, because the shared tile height depends on the tallest name
    // of all of them.
    SetListItemHeight();

    showWhyNoTile();
    // Both counts must be one. The body is hidden and tile 0 is clicked directly, so
    // ProjectClicked opens the project without the grid ever showing.
    if (ProjectList.size() == 1 && ListProjects->ItemCount() == 1) {
        LytBody->SetVisible(false);
        AppSingleProject = true;
        ListProjectsClickItem(ListProjects, ListProjects->Item(0));
    } else {
        AppSingleProject = false;
    }
}

// Each tile keeps its caption, its OrderID as Tag, and "firm|project|name" as DataText. The long
// tap reads the first two fields back from that text.
void TFrmProjectList::addItem(const services::TProjectInfo &project)
{
    host::TSkinItem *item = ListProjects->AddItem();
    // Measured at the current tile width. maxProjectNameHeight keeps the largest value so that
    // every tile shares one height.
    const int nameHeight = MeasuredNameHeight(LblProjectName->SelfOwnMaterial()->DrawCaptionParam()->font(),
                                              project.Project_Name, ItemWidthValue);
    maxProjectNameHeight = std::max(maxProjectNameHeight, nameHeight);
    item->SetCaption(project.Project_Name);
    item->setProperty("Tag", project.OrderID);
    item->SetDataText(project.Firm_GUID + u'|' + project.Project_GUID + u'|' + project.Project_Name);
    // Until its picture arrives, or when it cannot be fetched, a tile shows
    // the project picture of the icon set; a project without a logo of its
    // own takes the maker's default project icon.
    item->setPic(host::ui::ScreenIconImage(host::ui::TScreenIcon::Project, kTileIconSide));
    const bool ownLogo = !project.Project_Logo_URL.isEmpty();
    const QString url = ownLogo ? project.Project_Logo_URL : MakerImageStoreURL(kDefaultIconName);
    // The fetch can finish after a refresh has removed the tile. The QPointer then reads null and
    // the picture is dropped. A null picture keeps the placeholder.
    QPointer<host::TSkinItem> target(item);
    FetchPicture(url, services::MediaPath, item, [target](const QImage &picture) {
        if (target && !picture.isNull())
            target->setPic(picture);
    });
    // The last tile added; ClearProjectList resets it to null.
    LastProjectTempPnlLayout = item;
}

// Does nothing while the width is zero or below, for example when the list is too narrow for its
// spaces. The designer panel is detached while the view type and sizes change and attached again
// afterwards. The height adds the tallest name, the width and 20: a name of 41 at width 170 gives
// 231.
void TFrmProjectList::SetListItemHeight()
{
    if (ItemWidthValue <= 0)
        return;
    ListProjects->SetItemDesignerPanel(nullptr);
    ListProjects->SetViewType(host::controls::lvtIcon);
    ListProjects->SetItemWidth(int(ItemWidthValue));
    ListProjects->SetItemHeight(int(ProjectItemHeight(maxProjectNameHeight, ItemWidthValue)));
    ListProjects->SetItemDesignerPanel(ItemCartDesign);
}

// Skips a grid that was never built or is empty, and skips a width that has not changed. Otherwise
// every caption is measured again, since wrapping changes with the width.
void TFrmProjectList::ListProjectsResize(QObject *)
{
    if (ItemWidthValue <= 0 || ListProjects->ItemCount() == 0)
        return;
    const double width = ProjectItemWidth(ListProjects->Width(), ListProjects->ColCount(), ListProjects->ItemSpace());
    if (width <= 0 || width == ItemWidthValue)
        return;
    ItemWidthValue = width;
    ImgProjectIcon->SetHeight(float(width));
    const QFont font = LblProjectName->SelfOwnMaterial()->DrawCaptionParam()->font();
    maxProjectNameHeight = 0;
    for (int i = 0; i < ListProjects->ItemCount(); ++i)
        maxProjectNameHeight =
            std::max(maxProjectNameHeight, MeasuredNameHeight(font, ListProjects->Item(i)->Caption(), width));
    SetListItemHeight();
}

void TFrmProjectList::ClearProjectList()
{
    ListProjects->BeginUpdate();
    ListProjects->ClearItems();
    ListProjects->EndUpdate();
    LastProjectTempPnlLayout = nullptr;
    showWhyNoTile();
}

// No tiles at all gives the "no projects" text. Tiles that are all hidden by the search give the
// "no match" text. Otherwise the text is empty and the label is hidden. The loop stops at the
// first visible tile.
void TFrmProjectList::showWhyNoTile()
{
    using services::PickLangText;
    QString why;
    if (ListProjects->ItemCount() == 0) {
        why = PickLangText(
            QStringLiteral("No projects yet: press + to join one|Henüz projeniz yok: katılmak için + düğmesine basın"));
    } else {
        bool anyShown = false;
        for (int i = 0; i < ListProjects->ItemCount() && !anyShown; ++i)
            anyShown = ListProjects->Item(i)->Visible();
        if (!anyShown)
            why = PickLangText(QStringLiteral("No project matches|Eşleşen proje yok"));
    }
    LblEmptyList->SetText(why);
    LblEmptyList->SetVisible(!why.isEmpty());
}

// The width and height are reset so that SetProjectList sizes from scratch. StopPullDownRefresh
// runs even when the fetch fails or comes back empty, so the pull panel always returns to idle.
void TFrmProjectList::RefreshProjectList()
{
    maxProjectNameHeight = 0;
    ItemWidthValue = 0;
    ProjectList = memberProjects();
    if (ProjectList.empty())
        ClearProjectList();
    else
        SetProjectList(ProjectList);
    ListProjects->StopPullDownRefresh();
}

void TFrmProjectList::ListProjectsPullDownRefresh(QObject *) { RefreshProjectList(); }

// Matching is left to ProjectItemMatches on the trimmed text. The tests show that blank text keeps
// every tile and that case is ignored. The why-label is updated after the pass.
void TFrmProjectList::EdtSearchChange(QObject *)
{
    if (ListProjects->ItemCount() == 0)
        return;
    const QString text = EdtSearch->Text().trimmed();
    ListProjects->BeginUpdate();
    for (int i = 0; i < ListProjects->ItemCount(); ++i) {
        host::TSkinItem *item = ListProjects->Item(i);
        item->SetVisible(ProjectItemMatches(*item, text));
    }
    ListProjects->EndUpdate();
    showWhyNoTile();
}

// Nothing happens for a null item or when no ProjectClicked is installed.
void TFrmProjectList::ListProjectsClickItem(QObject *, host::TSkinItem *AItem)
{
    if (AItem && ShellScreens().ProjectClicked)
        ShellScreens().ProjectClicked(*this, *AItem);
}

// Only the beginning of a long tap counts. Its location, given in the list view's coordinates, is
// mapped into the viewport. Handled is set only when the tap lands on a tile.
void TFrmProjectList::ListProjectsGesture(QObject *, const toolkit::TGestureEventInfo &EventInfo, bool &Handled)
{
    if (EventInfo.GestureID != toolkit::igiLongTap || !(EventInfo.Flags & toolkit::gfBegin))
        return;
    const QPoint spot = EventInfo.Location.toQPointF().toPoint();
    QWidget *rows = ListProjects->listWidget()->viewport();
    if (host::TSkinItem *item = itemAtRowsPoint(rows->mapFrom(ListProjects->view(), spot))) {
        Handled = true;
        ListProjectsLongTapItem(item);
    }
}

void TFrmProjectList::rowsContextMenuRequested(const QPoint &onRows)
{
    if (host::TSkinItem *item = itemAtRowsPoint(onRows))
        ListProjectsLongTapItem(item);
}

void TFrmProjectList::ImgProfileClick(QObject *)
{
    if (ShellScreens().ShowProfile)
        ShellScreens().ShowProfile();
}

// An index is invalid on empty space. Rows at or beyond ItemCount also give null.
host::TSkinItem *TFrmProjectList::itemAtRowsPoint(const QPoint &onRows) const
{
    const QModelIndex index = ListProjects->listWidget()->indexAt(onRows);
    if (!index.isValid() || index.row() >= ListProjects->ItemCount())
        return nullptr;
    return ListProjects->Item(index.row());
}

// The active firm and project GUIDs are set before the question and stay set whatever the answer
// is. "Yes" is kTaskDialogFirstButton and "No" is the next button. Any other answer, such as a
// closed dialog, changes nothing. Both "Yes" and "No" reload the list.
void TFrmProjectList::ListProjectsLongTapItem(host::TSkinItem *item)
{
    using services::PickLangText;
    if (!item)
        return;
    const QStringList parts = item->DataText().split(u'|');
    services::ActiveFirmGUID = parts.value(0).trimmed();
    services::ActiveProjectGUID = parts.value(1).trimmed();
    const int answer = platform::dialogs().taskDialog(
        QString(), PickLangText(QStringLiteral("Leave Project?|Projeden Ayrıl?")),
        {PickLangText(QStringLiteral("Yes|Evet")), PickLangText(QStringLiteral("No|Hayır"))});
    if (answer == platform::kTaskDialogFirstButton) {
        // If the removal reports failure, the list is not reloaded.
        if (!services::CloudDoMemberActivationRemovedSelf())
            return;
        // The screens the left project still shows go with it.
        if (const host::TMrvApp *app = host::MrvApp();
            app && app->Project_GUID == services::ActiveProjectGUID && AccountHooks().EndRunningProject)
            AccountHooks().EndRunningProject();
        RefreshProjectList();
    } else if (answer == platform::kTaskDialogFirstButton + 1) {
        RefreshProjectList();
    }
}

void TFrmProjectList::BtnJoinProjectClick(QObject *)
{
    if (ShellScreens().ShowJoinProject)
        ShellScreens().ShowJoinProject(*this);
}

// Tag starts at 0, and the handler raises it only for the first button. Any other button or a
// closed dialog therefore leaves 0.
void TFrmProjectList::PrepareExitDialog()
{
    using services::PickLangText;
    ExitTaskDialog.Tag = 0;
    ExitTaskDialog.Content =
        PickLangText(QStringLiteral("Are you sure you want to exit ?|Çıkış Yapmak İstediğinizden Emin Misiniz?"));
    ExitTaskDialog.OnDialogButtonClick = [this](int buttonID) { ExitTaskDialogDialogButtonClick(buttonID); };
    ExitTaskDialog.Buttons = {PickLangText(QStringLiteral("Yes|Evet")), PickLangText(QStringLiteral("No|Hayır"))};
}

void TFrmProjectList::ExitTaskDialogDialogButtonClick(int buttonID)
{
    if (buttonID == platform::kTaskDialogFirstButton)
        ExitTaskDialog.Tag = platform::kTaskDialogFirstButton;
}

// Tag is reset first so that an earlier "Yes" cannot carry over. A single-project run closes
// without asking. Otherwise a Tag of 0 or less cancels the close, and "Yes" closes this form and
// calls CloseMainForm.
void TFrmProjectList::FormCloseQuery(QObject *, bool &CanClose)
{
    ExitTaskDialog.Tag = 0;
    if (AppSingleProject) {
        CanClose = true;
        // Without a tray nothing could bring the hidden program back: the
        // run ends, as an offline run's does.
        if (TFrmMain *main = FrmMain(); main && !main->Tray())
            main->Close();
        return;
    }
    PrepareExitDialog();
    ExitTaskDialog.Execute();
    if (ExitTaskDialog.Tag <= 0) {
        CanClose = false;
        return;
    }
    CanClose = true;
    CloseMainForm();
}

// Each paint while the curtain is visible starts its own wait. The QPointer drops the hide if the
// form was destroyed during the sleep, and the hide itself runs on the main thread.
void TFrmProjectList::RecCurtainPaint()
{
    if (!RecCurtain->Visible())
        return;
    QPointer<TFrmProjectList> self(this);
    platform::startTask([self] {
        platform::clock().sleep(kCurtainMs);
        platform::runOnMain([self] {
            if (self)
                self->RecCurtain->SetVisible(false);
        });
    });
}

void TFrmProjectList::FormAppShow(bool IsShow)
{
    if (toolkit::TCommonCustomForm *active = toolkit::Screen()->ActiveForm())
        services::BtMes(active->Caption());
    // Showing and hiding on the taskbar happen only when the tray's Auto Hide item is ticked.
    if (!AutoHideChecked())
        return;
    if (IsShow)
        ShowAppOnTaskbar(this);
    else
        HideAppOnTaskbar(this);
}

// Hides the given form and every open-project form, FrmPollex included.
void TFrmProjectList::HideAppOnTaskbar(toolkit::TForm *AMainForm)
{
    if (AMainForm)
        AMainForm->Hide();
    for (toolkit::TForm *form : {FrmLastProjectBaseTemplateForm.data(), FrmThreadsView.data(), FrmPollex.data()})
        if (form)
            form->Hide();
}

// FrmPollex is hidden rather than shown here. OnTaskBarOperation is true only while the forms are
// being shown.
void TFrmProjectList::ShowAppOnTaskbar(toolkit::TForm *AMainForm)
{
    OnTaskBarOperation = true;
    if (AMainForm)
        AMainForm->Show();
    for (toolkit::TForm *form : {FrmLastProjectBaseTemplateForm.data(), FrmThreadsView.data()})
        if (form)
            form->Show();
    if (FrmPollex)
        FrmPollex->Hide();
    OnTaskBarOperation = false;
}

// Hides only when Auto Hide is ticked and the form has been minimised.
void TFrmProjectList::FormDeactivate(QObject *)
{
    if (AutoHideChecked() && WindowState() == toolkit::TWindowState::wsMinimized)
        HideAppOnTaskbar(this);
}

// The same apply is run on the style returned now and is also handed to LoadThemeStyle. The
// background bitmap changes only when the theme has one, while the button colour is always set.
void TFrmProjectList::loadTheme()
{
    const auto apply = [this](TMvThemeStyle &theme) {
        if (!theme.mvThemeBitmap.isNull()) {
            Fill()->Bitmap()->Bitmap()->setImage(theme.mvThemeBitmap);
            Fill()->Bitmap()->SetWrapMode(toolkit::TWrapMode::TileStretch);
            Fill()->SetKind(toolkit::TBrushKind::Bitmap);
        }
        SetThemeButtonColour(*BtnJoinProject, theme.mvThemeMainColor);
    };
    try {
        apply(LoadThemeStyle(mvProjectPage, this, apply));
    } catch (const rtl::Exception &error) {
        // A malformed colour in the project's parameters: the list keeps its
        // look.
        std::fprintf(stderr, "morvane: the project page theme is not used: %s\n", qPrintable(error.message()));
    }
}

} // namespace shell
