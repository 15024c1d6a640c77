#pragma once
// The user-road tests' driver: the real program's main form in this process
// against the stand-in cloud (seed tests/cloud/sample_seed.json, the one
// scripts/try-signing-in starts), with the program's screens and its
// modal-chain rule in place. Input goes through the QWindow of the control,
// so Qt's modality checks apply as they do on screen.
//
// A road is a list of steps run from the event loop, each waiting until
// what the user waits for is on screen and then acting. Modal screens run
// their own event loops inside a step's action; the steps after it run in
// that loop, as a user's next clicks do.

#include "shell/frm_main.h"
#include "shell/modal_chain.h"
#include "shell/testsupport/shell_standin.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>

class QWidget;

namespace toolkit {
class TControl;
class TCommonCustomForm;
class TForm;
} // namespace toolkit

namespace shell {
class TFrmBaseLogin;
class TFrmProjectList;
} // namespace shell

namespace roadtest {

inline const QString kSoloMail = QStringLiteral("solo@example.com");
inline const QString kSoloPassword = QStringLiteral("Secret2");

class UserRoad : public shelltest::ShellStandInTest {
public:
    // What a user sees: the titles of the visible windows, sorted.
    static QStringList visibleWindowTitles();
    // Whether a modal window stands between the user and the window.
    static bool blocked(const QWidget *window);
    static bool usable(const toolkit::TCommonCustomForm *form);
    static toolkit::TForm *visibleFormCaptioned(const QString &caption);
    static toolkit::TForm *formNamed(const QString &name);

    // Input through the window. Each fails when the control's window is not
    // on screen; a blocked window swallows the input as it does on screen.
    static void click(toolkit::TControl &control);
    static void clickAt(QWidget *widget, const QPoint &onWidget, Qt::MouseButton button = Qt::LeftButton);
    static void type(toolkit::TControl &control, const QString &text);
    static void closeWindow(toolkit::TCommonCustomForm &form);
    // A tile of the project list by its caption, clicked.
    static void clickProject(shell::TFrmProjectList &list, const QString &name,
                             Qt::MouseButton button = Qt::LeftButton);
    static bool listShows(const shell::TFrmProjectList &list, const QString &name);

protected:
    UserRoad();
    // Against a seed of the road's own.
    explicit UserRoad(const QString &seedFile);
    ~UserRoad() override;

    // The program's start: a main form made and shown as the program does.
    void startProgram(bool withTray = false);
    // Adds a step: once `ready` holds, `act` runs (the user's next input).
    void then(const QString &what, std::function<bool()> ready, std::function<void()> act = {});
    // Runs the steps; fails naming the step that waited in vain.
    void drive();

    // The sign-in form filled in and sent: address, password, consent.
    void signInThroughForm(const QString &mail, const QString &password, bool rememberMe = false);
    // The profile's logout, answered Yes.
    void logoutThroughProfile();

    std::unique_ptr<shell::TFrmMain> mainForm;
    // How often the run was ended (the main form closed).
    int runEnded = 0;
    QString previousDir;

private:
    struct Step {
        QString what;
        std::function<bool()> ready;
        std::function<void()> act;
    };
    void poll();
    void abandonModalScreens();

    std::unique_ptr<shell::TModalChain> modalChain_;
    std::deque<Step> steps_;
    QString stuckAt_;
    bool finished_ = false;
    qint64 stepStartedMs_ = 0;
};

} // namespace roadtest
