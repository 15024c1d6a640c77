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

    toolkit::TRectangle *RecBody = nullptr;
    toolkit::TRectangle *RecProfileContainer = nullptr;
    toolkit::TRectangle *RecProfileAvatar = nullptr;
    toolkit::TLabel *ImgAvatar = nullptr;
    toolkit::TLabel *LblUserID = nullptr;
    toolkit::TRectangle *RecUserFullName = nullptr;
    toolkit::TLabel *LblDisplayName = nullptr;
    toolkit::TRectangle *RecReports = nullptr;
    toolkit::TLabel *BtLabel1 = nullptr;
    toolkit::TRectangle *RecDeleteAccount = nullptr;
    toolkit::TLabel *LblDeleteAccount = nullptr;
    toolkit::TRectangle *RecLogout = nullptr;
    toolkit::TLabel *LblLogout = nullptr;
    toolkit::TRectangle *RecExit = nullptr;
    toolkit::TLabel *LblExit = nullptr;
    toolkit::TLabel *LblVersion = nullptr;
    toolkit::TRectangle *mvRcQRPanel = nullptr;
    // The question asked; its Tag tells which (TQuestion).
    TExitTaskDialog ConfirmTaskDialog;
    TSlideAnimation *FloatContainerAnimation = nullptr;

    // Fills the texts of the current user and slides in.
    void Open();
    void LblUserIDClick();
    void RecBodyClick();
    void RecDeleteAccountClick();
    // Sender tag 0 is the logout entry, 1 the exit entry.
    void RecLogoutClick(int senderTag);
    void ConfirmTaskDialogDialogButtonClick(int ButtonID);
    void RecReportsClick();
    // Escape closes the panel as a click beside it does.
    bool DialogKey(quint16 key) override;

private:
    void buildParts();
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
