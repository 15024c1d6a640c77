#pragma once
// TFrmProjectList: the signed-in user's home screen, a two-column grid of
// the projects of the user's firms with a search box and a join button. A
// click opens the project (ProjectClicked, the next step of the road); a
// long tap offers to leave it. With exactly one project the grid is never
// shown: that project opens at once. Closing the list asks whether to end
// the program.

#include "services/cloud/cloud_procedures.h"
#include "toolkit/forms/form.h"

#include <QPointer>
#include <QStringList>

#include <functional>

namespace host {
class TMvProListView;
class TMvProListViewDesignerPanel;
class TSkinItem;
namespace controls {
class TMvProButton;
class TMvProImage;
class TMvProLabel;
class TMvProSearchEdit;
} // namespace controls
} // namespace host

namespace toolkit {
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

    toolkit::TRectangle *RecCurtain = nullptr;
    toolkit::TLayout *LytTopBar = nullptr;
    host::controls::TMvProImage *ImgMenu = nullptr;
    toolkit::TLabel *LblVersion = nullptr;
    toolkit::TLayout *LytSearch = nullptr;
    host::controls::TMvProSearchEdit *EdtSearch = nullptr;
    host::controls::TMvProButton *BtnJoinProject = nullptr;
    toolkit::TLayout *LytBody = nullptr;
    host::TMvProListView *ListProjects = nullptr;
    host::TMvProListViewDesignerPanel *ItemCartDesign = nullptr;
    host::controls::TMvProImage *ImgProjectIcon = nullptr;
    host::controls::TMvProLabel *LblProjectName = nullptr;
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

    void EdtSearchChange();
    void ListProjectsClickItem(host::TSkinItem *item);
    void ListProjectsLongTapItem(host::TSkinItem *item);
    void ListProjectsPullDownRefresh() { RefreshProjectList(); }
    void BtnJoinProjectClick();
    void ExitTaskDialogDialogButtonClick(int buttonID);
    void RecCurtainPaint();
    void FormDeactivate();

private:
    void buildParts();
    void FormCreate();
    void FormCloseQuery(QObject *sender, bool &canClose);
    void addItem(const services::TProjectInfo &project);
    // The tile size again after the list's width changed.
    void refitTiles();
    // The tile under a point of the list's rows area.
    host::TSkinItem *itemAtRowsPoint(const QPoint &onRows) const;
    void loadTheme();
};

// The project list while one exists.
TFrmProjectList *FrmProjectList();

// Whether the main form's tray menu has "Auto Hide" ticked.
bool AutoHideChecked();

} // namespace shell
