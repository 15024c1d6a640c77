#pragma once
// TFrameProfile: slides in from the left over the project list (or the
// single project's form) with the user's name and ID, logout, exit and
// account deletion. Logout and deletion end the session and bring back the
// sign-in form; exit ends the program at once.

#include "shell/projects/frm_project_list.h"
#include "toolkit/controls/layout.h"

#include <memory>

namespace toolkit {
class TForm;
class TImage;
class TLabel;
class TRectangle;
} // namespace toolkit

namespace shell {

class TSlideAnimation;

class TFrameProfile final : public toolkit::TLayout {
    Q_OBJECT

public:
    static constexpr float kContainerWidth = 170;
    static constexpr int kSlideMs = 100;
    enum TQuestion { qDeleteAccount = 0, qLogout = 1 };

    explicit TFrameProfile(toolkit::TComponent *AOwner);
    ~TFrameProfile() override;

    // The parts the form text made, looked up once it is read.
    QPointer<toolkit::TRectangle> RecBody;
    QPointer<toolkit::TRectangle> RecProfileContainer;
    QPointer<toolkit::TRectangle> RecProfileAvatar;
    QPointer<toolkit::TImage> ImgAvatar;
    QPointer<toolkit::TLabel> LblUserID;
    QPointer<toolkit::TRectangle> RecUserFullName;
    QPointer<toolkit::TLabel> LblDisplayName;
    QPointer<toolkit::TRectangle> RecReports;
    QPointer<toolkit::TLabel> BtLabel1;
    QPointer<toolkit::TRectangle> RecDeleteAccount;
    QPointer<toolkit::TLabel> LblDeleteAccount;
    QPointer<toolkit::TImage> ImgDeleteAccount;
    QPointer<toolkit::TRectangle> RecLogout;
    QPointer<toolkit::TLabel> LblLogout;
    QPointer<toolkit::TImage> ImgLogout;
    QPointer<toolkit::TRectangle> RecExit;
    QPointer<toolkit::TLabel> LblExit;
    QPointer<toolkit::TImage> ImgExit;
    QPointer<toolkit::TLabel> LblVersion;
    QPointer<toolkit::TRectangle> mvRcQRPanel;
    // The question asked; its Tag tells which (TQuestion).
    TExitTaskDialog ConfirmTaskDialog;
    TSlideAnimation *FloatContainerAnimation = nullptr;

    // Fills the texts of the current user and slides in.
    void Open();
    // The form text binds its events to these by name.
    Q_INVOKABLE void LblUserIDClick(QObject *Sender = nullptr);
    Q_INVOKABLE void RecBodyClick(QObject *Sender = nullptr);
    Q_INVOKABLE void RecDeleteAccountClick(QObject *Sender = nullptr);
    // The logout (tag 0) and the exit entry (tag 1): the sender's tag tells
    // which.
    Q_INVOKABLE void RecLogoutClick(QObject *Sender);
    void ConfirmTaskDialogDialogButtonClick(int ButtonID);
    Q_INVOKABLE void RecReportsClick(QObject *Sender = nullptr);
    // Escape closes the panel as a click beside it does.
    bool DialogKey(quint16 key) override;

private:
    void findParts();
    void showPictures();
    void PrepareConfirmDialog();
    void ask(const QString &question);
    void deleteAccount();
    void logout();
};

inline const QString kProfileVersionText = QStringLiteral("Morvane v1.1.0.372\n20240309.141314");

// The project list's profile entry: the profile frame on the single
// project's form when there is one, else on the project list; made once.
void ShowProfileFrame();
// The profile frame while one exists.
TFrameProfile *ProfilePage();
// Drops the profile frame (the project ended, or a script gave another form
// to show it on). It may be in one of its own handlers, so it goes from the
// event loop, hidden and nameless meanwhile.
void FreeProfileFrame();

} // namespace shell
