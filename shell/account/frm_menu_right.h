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

    // The parts the form text made, looked up once it is read.
    QPointer<toolkit::TRectangle> RecBody;
    QPointer<toolkit::TRectangle> RecMenuContainer;
    QPointer<toolkit::TLabel> LblProjectUserName;
    QPointer<toolkit::TButton> BtnCloseMenu;
    QPointer<toolkit::TLabel> LblProjectName;
    QPointer<toolkit::TLayout> PnlOpenCSV;
    QPointer<toolkit::TLabel> LblOpenCSV;
    QPointer<toolkit::TButton> BtnOpenCSV;
    QPointer<toolkit::TLayout> PnlLeaveProject;
    QPointer<toolkit::TLabel> LblLeaveProject;
    QPointer<toolkit::TButton> BtnLeaveProject;
    QPointer<toolkit::TLayout> PnlMyProfile;
    QPointer<toolkit::TLabel> LblMyProfile;
    QPointer<toolkit::TButton> BtnMyProfile;
    QPointer<toolkit::TLayout> PnlQrCode;
    TSlideAnimation *FloatContainerAnimation = nullptr;

    QPointer<toolkit::TForm> CallerForm;
    int DeviceScreenWidth = 0;
    double LayoutStartPosition = 0;
    bool isOnClose = false;

    // Slides in (the showing steps).
    void ShowMenu();
    // The form text binds its events to these by name.
    Q_INVOKABLE void BtnCloseMenuClick(QObject *Sender = nullptr);
    Q_INVOKABLE void BtnOpenCSVClick(QObject *Sender = nullptr);
    Q_INVOKABLE void LblMyProfileClick(QObject *Sender = nullptr);
    Q_INVOKABLE void BtnLeaveProjectClick(QObject *Sender = nullptr);

protected:
    void Resize() override;

private:
    void findParts();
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
