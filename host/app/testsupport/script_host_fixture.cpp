/*
 * Gives each test its own working folder and offline session around a fresh script host. The
 * constructor saves the current folder and offline flag, switches both, then calls InitScriptHost;
 * the destructor releases the host before it restores the two.
 */
#include "host/app/testsupport/script_host_fixture.h"

#include "host/overlays/console_window.h"
#include "host/app/script_console.h"
#include "engine/compiler/script.h"
#include "engine/registry/conversions.h"
#include "languages/app_scripter.h"
#include "services/session_globals.h"

#include <QDir>

namespace hosttest {

ScriptHostTest::ScriptHostTest() : previousDir(QDir::currentPath()), previousOffline(services::AppInfo.AutoRunOffline)
{
    QDir::setCurrent(dir.path());
    services::AppInfo.AutoRunOffline = true;
    host::InitScriptHost();
}

ScriptHostTest::~ScriptHostTest()
{
    host::ReleaseScriptHost();
    services::AppInfo.AutoRunOffline = previousOffline;
    QDir::setCurrent(previousDir);
}

QString ScriptHostTest::consoleText() const
{
    host::TmvConsole *console = host::ScriptConsole();
    return console && console->ConsoleForm() ? console->ConsoleForm()->OutputText() : QString();
}

QString ScriptHostTest::scriptResult(KSTScripter &scripter, const QString &source)
{
    // Replaces the text of the scripter's current script and compiles it before Execute, so each
    // call runs only the source it was given.
    scripter.CurrentScript->SetSourceText(source);
    scripter.CurrentScript->Compile();
    return engine::VariantToStr(scripter.Execute());
}

} // namespace hosttest
