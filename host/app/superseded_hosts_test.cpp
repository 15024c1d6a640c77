// The host made for a project before the current one: it stays while a form
// it prepared a scripter for is there (that form's scripts still reach it)
// and goes as soon as nothing of its project needs it. The host made ahead
// for the next project: nothing of it shows or is in use until
// InitScriptHost takes it, and what InitScriptHost then puts in place works
// as a host made there and then.

#include "host/app/testsupport/script_host_fixture.h"

#include "host/app/first_compiles.h"
#include "host/app/script_console.h"
#include "languages/app_scripter.h"
#include "services/selected_info.h"
#include "services/session_globals.h"
#include "toolkit/forms/form.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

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

class HostsMadeAhead : public SupersededHosts {
protected:
    static void untilMadeAhead()
    {
        QElapsedTimer waited;
        waited.start();
        while (!host::ScriptHostMadeAhead() && waited.elapsed() < 10000)
            QCoreApplication::processEvents();
        ASSERT_TRUE(host::ScriptHostMadeAhead());
    }
    static QList<QWidget *> shownWindows()
    {
        QList<QWidget *> shown;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget->isVisible())
                shown << widget;
        return shown;
    }
    // What a script of the new project reaches: the application object,
    // the console and the selected records of this host.
    void expectAWholeHost()
    {
        host::TMrvApp &now = app();
        EXPECT_EQ(now.fAppID, 1);
        EXPECT_EQ(now.fAppBasePath, QDir::currentPath() + u'/');
        EXPECT_TRUE(QDir(QStringLiteral("Temporary")).exists());
        ASSERT_NE(now.FormMain(), nullptr);
        EXPECT_FALSE(now.FormMain()->Visible());
        EXPECT_EQ(host::LibraryScripter()->Scripts().Count(), 1) << "only its own empty script";
        ASSERT_TRUE(now.ExecScriptInNewScripter(QStringLiteral(
            "begin\r\n  Morvane.GlobalVariableInteger := 7;\r\n  Console.mvName := 'seen';\r\n"
            "  mvTemplateValues.Rec_Item_Name := 'Pear';\r\nend.")));
        EXPECT_EQ(now.fGlobalVariableInteger, 7);
        EXPECT_EQ(host::ScriptConsole()->mvName, QStringLiteral("seen"));
        ASSERT_NE(services::SelectedInfo, nullptr);
        EXPECT_EQ(services::SelectedInfo->Rec_Item_Name, QStringLiteral("Pear"));
        EXPECT_TRUE(consoleText().isEmpty()) << qPrintable(consoleText());
    }
};

TEST_F(HostsMadeAhead, NothingOfTheNextHostShowsOrIsUsedBeforeInitScriptHostTakesIt)
{
    QPointer<host::TMrvApp> first = &app();
    services::TPSelectedInfo *firstSelected = services::SelectedInfo;
    KSTScripter *firstGlobal = host::GlobalScripter();
    const QList<QWidget *> shownBefore = shownWindows();
    const int liveBefore = host::TMrvApp::LiveCount();

    host::PrepareScriptHostAhead();
    untilMadeAhead();
    EXPECT_EQ(host::MrvApp(), first.data());
    EXPECT_EQ(services::SelectedInfo, firstSelected);
    EXPECT_EQ(host::GlobalScripter(), firstGlobal);
    EXPECT_EQ(shownWindows(), shownBefore);
    EXPECT_EQ(host::TMrvApp::LiveCount(), liveBefore + 1);
    // A unit the project in use adds stays with its host.
    host::AddLibraryUnitScript(QStringLiteral("procedure Old;\r\nbegin\r\nend;"), QStringLiteral("OldUnit"), false);

    host::InitScriptHost();
    EXPECT_FALSE(host::ScriptHostMadeAhead());
    EXPECT_NE(host::MrvApp(), first.data());
    EXPECT_EQ(host::TMrvApp::LiveCount(), liveBefore + 1) << "the one made ahead, and no other";
    expectAWholeHost();
}

TEST_F(HostsMadeAhead, AnOpeningBeforeTheHostIsMadeAheadStillGetsAWholeOne)
{
    // Up to past the last step, the first compiles of the process included
    // (when this process has not made them yet).
    for (const int turns : {0, 1, 2, 3, 4, 5, 6, 7, 8}) {
        SCOPED_TRACE(turns);
        host::PrepareScriptHostAhead();
        for (int turn = 0; turn < turns; ++turn)
            QCoreApplication::processEvents();
        host::InitScriptHost();
        expectAWholeHost();
        // The steps still waiting on the loop make nothing more (the host
        // before may go meanwhile).
        const int live = host::TMrvApp::LiveCount();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_FALSE(host::ScriptHostMadeAhead());
        EXPECT_LE(host::TMrvApp::LiveCount(), live);
    }
}

// The first compiles of a process, made on the list ahead of the opening:
// both texts compile in a scripter the host prepares, and nothing of them
// stays with the host, its library units or its forms.
TEST_F(HostsMadeAhead, TheFirstCompilesCompileInEachLanguageAndLeaveNothingBehind)
{
    const std::size_t scripters = app().ScripterList().size();
    const int liveApps = host::TMrvApp::LiveCount();
    const int units = host::LibraryScripter()->Scripts().Count();
    const auto forms = toolkit::TCommonCustomForm::allForms();
    for (const TScriptLanguage language : {slPascal, slKestrel}) {
        SCOPED_TRACE(int(language));
        try {
            host::CompileAheadInLanguage(app(), language);
        } catch (const std::exception &error) {
            ADD_FAILURE() << error.what();
        }
    }
    EXPECT_EQ(app().ScripterList().size(), scripters);
    EXPECT_EQ(host::TMrvApp::LiveCount(), liveApps);
    EXPECT_EQ(host::LibraryScripter()->Scripts().Count(), units);
    EXPECT_EQ(toolkit::TCommonCustomForm::allForms(), forms);
    expectAWholeHost();
}

TEST_F(HostsMadeAhead, AHostMadeForAnotherWorkingFolderIsNotUsed)
{
    host::PrepareScriptHostAhead();
    untilMadeAhead();
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("elsewhere")));
    QDir::setCurrent(dir.filePath(QStringLiteral("elsewhere")));
    host::InitScriptHost();
    EXPECT_FALSE(host::ScriptHostMadeAhead());
    expectAWholeHost();
}

} // namespace
