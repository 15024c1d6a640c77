#pragma once
// TFrmProjectList: the signed-in user's home screen, a two-column grid of
// the projects of the user's firms with a search box and a join button. A
// click opens the project (ProjectClicked, the next step of the road); a
// long tap offers to leave it. With exactly one project the grid is never
// shown: that project opens at once. Closing the list asks whether to end
// the program.

#include "host/controls/lists/skin_list_view.h"
#include "services/cloud/cloud_procedures.h"
#include "toolkit/forms/form.h"
#include "toolkit/records.h"

#include <QPointer>
#include <QStringList>

#include <functional>

namespace host {
class TMvProListView;
class TMvProListViewDesignerPanel;
namespace controls {
class TMvProButton;
class TMvProImage;
class TMvProLabel;
class TMvProSearchEdit;
} // namespace controls
} // namespace host

namespace toolkit {
class TImage;
class TLabel;
class TLayout;
class TRectangle;
} // namespace toolkit

namespace shell {

class TFrmLoadingScreen;

// The exit question: content, custom buttons (100, 101) and the Tag that the
// button handler sets; borrowed by other frames with their own handler.
struct TExitTaskDialog {
    int Tag = 0;
    QString Title;
    QString Content;
    QStringList Buttons;
    std::function<void(int buttonID)> OnDialogButtonClick;
    void Execute();
};

class TFrmProjectList final : public toolkit::TForm {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TFrmProjectList")

public:
    explicit TFrmProjectList(toolkit::TComponent *AOwner);
    ~TFrmProjectList() override;

    // The parts the form text made, looked up once it is read.
    QPointer<toolkit::TRectangle> RecCurtain;
    QPointer<toolkit::TLayout> LytTopBar;
    QPointer<host::controls::TMvProImage> ImgMenu;
    QPointer<toolkit::TLabel> LblVersion;
    // Hidden: the menu image opens the profile.
    QPointer<toolkit::TImage> ImgAvatar;
    QPointer<toolkit::TLayout> LytSearch;
    QPointer<host::controls::TMvProSearchEdit> EdtSearch;
    QPointer<host::controls::TMvProButton> BtnJoinProject;
    QPointer<toolkit::TLayout> LytBody;
    QPointer<host::TMvProListView> ListProjects;
    // Over the empty grid: why no tile shows (no project yet, or none
    // matches the search).
    QPointer<toolkit::TLabel> LblEmptyList;
    QPointer<host::TMvProListViewDesignerPanel> ItemCartDesign;
    QPointer<host::controls::TMvProImage> ImgProjectIcon;
    QPointer<host::controls::TMvProLabel> LblProjectName;
    TExitTaskDialog ExitTaskDialog;
    TFrmLoadingScreen *loadingScreen = nullptr;

    services::TProjectInfoList ProjectList;
    int maxProjectNameHeight = 0;
    double ItemWidthValue = 0;
    bool AppSingleProject = false;
    bool OnTaskBarOperation = false;
    bool InOpenMyFormEvent = false;
    host::TSkinItem *LastProjectTempPnlLayout = nullptr;
    // Forms of the open project that the taskbar operations show and hide.
    QPointer<toolkit::TForm> FrmLastProjectBaseTemplateForm;
    QPointer<toolkit::TForm> FrmThreadsView;
    QPointer<toolkit::TForm> FrmPollex;
    // The form a script asked the profile to show on (Morvane.CallUserProfile
    // with a form); forgotten when the project ends.
    QPointer<toolkit::TForm> AppSingleProjectForm;

    void PrepareExitDialog();
    void ShowAppOnTaskbar(toolkit::TForm *AMainForm);
    void HideAppOnTaskbar(toolkit::TForm *AMainForm);
    void FormAppShow(bool IsShow);
    void SetProjectList(const services::TProjectInfoList &projectListParam);
    void ClearProjectList();
    void RefreshProjectList();
    void SetListItemHeight();

    // The form text binds its events to these by name; a paint and a
    // gesture pass records, so those two are bound in code.
    Q_INVOKABLE void FormCloseQuery(QObject *Sender, bool &CanClose);
    Q_INVOKABLE void FormDeactivate(QObject *Sender = nullptr);
    Q_INVOKABLE void ImgProfileClick(QObject *Sender = nullptr);
    Q_INVOKABLE void BtnJoinProjectClick(QObject *Sender = nullptr);
    Q_INVOKABLE void EdtSearchChange(QObject *Sender = nullptr);
    Q_INVOKABLE void ListProjectsClickItem(QObject *Sender, host::TSkinItem *AItem);
    Q_INVOKABLE void ListProjectsPullDownRefresh(QObject *Sender = nullptr);
    // The tiles follow the list's width: a narrow window gets narrow, short
    // tiles, not the rows sized for the width the list was built at.
    Q_INVOKABLE void ListProjectsResize(QObject *Sender = nullptr);
    // Leaving a project: a long tap on its tile.
    Q_INVOKABLE void ListProjectsGesture(QObject *Sender, const toolkit::TGestureEventInfo &EventInfo, bool &Handled);
    Q_INVOKABLE void RecCurtainPaint();
    void ListProjectsLongTapItem(host::TSkinItem *item);
    void ExitTaskDialogDialogButtonClick(int buttonID);

private:
    void findParts();
    void FormCreate();
    void addItem(const services::TProjectInfo &project);
    // The tile under a point of the list's rows area.
    host::TSkinItem *itemAtRowsPoint(const QPoint &onRows) const;
    // A right-click on a tile, the desktop's form of the long tap.
    void rowsContextMenuRequested(const QPoint &onRows);
    void loadTheme();
    void showWhyNoTile();
};

// The project list while one exists.
TFrmProjectList *FrmProjectList();

// Whether the main form's tray menu has "Auto Hide" ticked.
bool AutoHideChecked();

} // namespace shell
