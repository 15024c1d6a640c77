// The host made for a project before the current one: it stays while a form
// it prepared a scripter for is there (that form's scripts still reach it)
// and goes as soon as nothing of its project needs it.

#include "host/app/testsupport/script_host_fixture.h"

#include "toolkit/forms/form.h"

#include <QCoreApplication>
#include <QPointer>

#include <memory>

namespace {

class SupersededHosts : public hosttest::ScriptHostTest {
protected:
    // The check runs from the event loop.
    static void letTheLoopRun()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
};

TEST_F(SupersededHosts, HostsOfEarlierProjectsGoOnceNothingNeedsThem)
{
    const int before = host::TMrvApp::LiveCount();
    QPointer<host::TMrvApp> first = &app();
    for (int project = 0; project < 3; ++project) {
        ASSERT_TRUE(app().ExecScriptInNewScripter(QStringLiteral("begin\r\n  Morvane.GlobalVariableInteger := 1;\r\nend.")));
        host::InitScriptHost();
    }
    letTheLoopRun();
    EXPECT_FALSE(first);
    EXPECT_EQ(host::TMrvApp::LiveCount(), before);
}

TEST_F(SupersededHosts, AHostStaysWhileAFormItPreparedIsThere)
{
    auto form = std::make_unique<toolkit::TForm>(nullptr);
    form->SetName(QStringLiteral("FrmOld"));
    ASSERT_TRUE(app().ExecScriptInNewScripter(QStringLiteral("begin\r\n  FrmOld.Caption := Morvane.AppProjectName;\r\nend."),
                                              form.get(), QStringLiteral("FrmOld")));
    QPointer<host::TMrvApp> first = &app();
    host::InitScriptHost();
    letTheLoopRun();
    ASSERT_TRUE(first) << "the form's scripts still reach it";
    EXPECT_NE(host::MrvApp(), first.data());

    form.reset();
    letTheLoopRun();
    EXPECT_FALSE(first);
}

TEST_F(SupersededHosts, AMainFormTheShellFreedIsNotFreedAgain)
{
    // A logout frees every form, the application object's main form too.
    QPointer<host::TMrvApp> first = &app();
    delete app().FormMain();
    EXPECT_EQ(app().FormMain(), nullptr);
    host::InitScriptHost();
    letTheLoopRun();
    EXPECT_FALSE(first);
    EXPECT_NE(host::MrvApp()->FormMain(), nullptr);
}

} // namespace
