#pragma once
// TFrmMenuRight: the side menu that a project's screens slide in from the
// right: the user's and the project's names, the export of a template list,
// leaving the project and the member's own profile. It is made anew for
// every showing, owned by the screen; one exists at a time.

#include "toolkit/controls/layout.h"

#include <QPointer>

namespace toolkit {
class TButton;
class TForm;
class TLabel;
class TRectangle;
} // namespace toolkit

namespace shell {

class TSlideAnimation;

class TFrmMenuRight final : public toolkit::TLayout {
    Q_OBJECT

public:
    static constexpr float kContainerWidth = 170;
    static constexpr int kSlideMs = 100;

    explicit TFrmMenuRight(toolkit::TForm *AOwner);
    ~TFrmMenuRight() override;

    toolkit::TRectangle *RecBody = nullptr;
    toolkit::TRectangle *RecMenuContainer = nullptr;
    toolkit::TLabel *LblProjectUserName = nullptr;
    toolkit::TButton *BtnCloseMenu = nullptr;
    toolkit::TLabel *LblProjectName = nullptr;
    toolkit::TLayout *PnlOpenCSV = nullptr;
    toolkit::TLabel *LblOpenCSV = nullptr;
    toolkit::TButton *BtnOpenCSV = nullptr;
    toolkit::TLayout *PnlLeaveProject = nullptr;
    toolkit::TLabel *LblLeaveProject = nullptr;
    toolkit::TButton *BtnLeaveProject = nullptr;
    toolkit::TLayout *PnlMyProfile = nullptr;
    toolkit::TLabel *LblMyProfile = nullptr;
    toolkit::TButton *BtnMyProfile = nullptr;
    toolkit::TLayout *PnlQrCode = nullptr;
    TSlideAnimation *FloatContainerAnimation = nullptr;

    QPointer<toolkit::TForm> CallerForm;
    int DeviceScreenWidth = 0;
    double LayoutStartPosition = 0;
    bool isOnClose = false;

    // Slides in (the showing steps).
    void ShowMenu();
    void BtnCloseMenuClick();
    void BtnOpenCSVClick();
    void LblMyProfileClick();
    void BtnLeaveProjectClick();

private:
    void buildParts();
    void animationFinished();
};

// The side menu while one exists.
TFrmMenuRight *FrmMenuRight();
// Frees the side menu there is and makes a new one on `form`.
void ShowMenuRight(toolkit::TForm &form);
void FreeMenuRight();
// The class names of script-made screens, whose menus have no export entry.
bool IsScriptMadeScreen(const toolkit::TForm &form);
// The side menu as the base form of script forms reaches it.
void InstallShellSideMenu();

} // namespace shell
