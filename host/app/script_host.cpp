#include "host/app/script_host.h"

#include "host/forms/basis/basis_dispatch.h"

#include "host/app/helper_objects.h"
#include "host/app/mrv_app.h"
#include "host/app/script_console.h"
#include "host/controls/skin/picture_source.h"
#include "host/forms/machine/script_forms_binding.h"
#include "services/cloud/image_cache.h"
#include "engine/compiler/script.h"
#include "engine/compiler/scripts.h"
#include "languages/app_scripter.h"
#include "services/session_globals.h"
#include "toolkit/controls/timer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

namespace host {

namespace {

struct HostInstances {
    std::unique_ptr<KSTScripter> globalScripter;
    std::unique_ptr<KSTScripter> libraryScripter;
    std::unique_ptr<TmvConsole> console;
    std::unique_ptr<TMrvApp> app;
};

HostInstances &current()
{
    static HostInstances instances;
    return instances;
}

// Instances a later InitScriptHost replaced; forms of an earlier project may
// still use them.
std::vector<HostInstances> &superseded()
{
    static std::vector<HostInstances> instances;
    return instances;
}

bool &checkScheduled()
{
    static bool scheduled = false;
    return scheduled;
}

void freeSupersededNotInUse()
{
    checkScheduled() = false;
    std::vector<HostInstances> unused;
    std::vector<HostInstances> &kept = superseded();
    for (auto it = kept.begin(); it != kept.end();) {
        if (!it->app || !it->app->InUse()) {
            unused.push_back(std::move(*it));
            it = kept.erase(it);
        } else {
            ++it;
        }
    }
    // The application objects first: their scripters refer to the helpers.
    for (HostInstances &instances : unused)
        instances.app.reset();
    unused.clear();
}

// Any window that hides may be the last form of a superseded project.
class HiddenWindowWatch final : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow()
            && !superseded().empty())
            CheckSupersededHosts();
        return false;
    }
};

void watchHiddenWindows()
{
    static HiddenWindowWatch *watch = nullptr;
    if (watch || !QCoreApplication::instance())
        return;
    // Lives as long as the application.
    watch = new HiddenWindowWatch;
    watch->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(watch);
}

} // namespace

void CheckSupersededHosts()
{
    if (checkScheduled() || superseded().empty() || !QCoreApplication::instance())
        return;
    checkScheduled() = true;
    QTimer::singleShot(0, QCoreApplication::instance(), freeSupersededNotInUse);
}

TMrvApp *MrvApp() { return current().app.get(); }
KSTScripter *GlobalScripter() { return current().globalScripter.get(); }
KSTScripter *LibraryScripter() { return current().libraryScripter.get(); }
TmvConsole *ScriptConsole() { return current().console.get(); }

void InitScriptHost()
{
    // Before the first scripter: every scripter takes its machine and form
    // classes when it is made.
    forms::InstallScriptFormsBinding();
    HostInstances &host = current();
    if (host.app) {
        host.app->ProjectTimer()->SetEnabled(false);
        host.app->UninstallHooks();
    }
    if (host.console) {
        host.console->FreeConsoleForm();
        if (services::ScriptConsoleHook::get() == host.console.get())
            services::ScriptConsoleHook::install(nullptr);
    }
    if (host.app || host.console || host.globalScripter || host.libraryScripter)
        superseded().push_back(std::move(host));
    host = HostInstances();

    host.globalScripter = std::make_unique<KSTScripter>(slPascal);
    host.libraryScripter = std::make_unique<KSTScripter>(slPascal);
    host.libraryScripter->AllowDLLCalls = true;

    CreateHelperObjects();
    // The image routines of the base library make their bitmaps as the
    // component library's pictures.
    static controls::TCacheBitmapFactory bitmapFactory;
    services::BitmapFactoryHook::install(&bitmapFactory);
    // The host's components run their script events through script forms.
    InstallBasisFormDispatch();

    host.console = std::make_unique<TmvConsole>();
    host.console->CreateConsoleForm();
    services::ScriptConsoleHook::install(host.console.get());

    host.app = std::make_unique<TMrvApp>();
    TMrvApp &app = *host.app;
    app.fAppID = 1;
    app.fAppPlatform = 5; // Linux in the run-time library's numbering
    app.fAppPlatformDeviceModel = services::UserInfo.uDeviceModel;
    app.fAppPlatformDeviceVersion = services::UserInfo.uDeviceVersion;
    app.fAppPlatformDeviceID = services::UserInfo.uDeviceID;
    app.InstallHooks();
    app.Load();
    watchHiddenWindows();
    CheckSupersededHosts();
}

void ReleaseScriptHost()
{
    if (current().console && services::ScriptConsoleHook::get() == current().console.get())
        services::ScriptConsoleHook::install(nullptr);
    // The application objects first: their scripters refer to the helpers.
    for (HostInstances &instances : superseded())
        instances.app.reset();
    current().app.reset();
    superseded().clear();
    current() = HostInstances();
    FreeHelperObjects();
}

void CopyScripterScripts(KSTScripter &source, KSTScripter &target)
{
    for (int i = 0; i < source.Scripts().Count(); ++i) {
        const TseScript &unit = source.Scripts().Items(i);
        // The library scripter's own empty default script is no unit.
        if (unit.UnitName.isEmpty() && unit.SourceCode().join(QString()).trimmed().isEmpty())
            continue;
        TseScript &copy = target.AddScript(slPascal);
        copy.SetSourceText(unit.SourceCode().join(QStringLiteral("\r\n")));
        copy.UnitName = unit.UnitName;
        // The library scripter's units keep its leave to call native code.
        copy.AllowDLLCalls = source.AllowDLLCalls || unit.AllowDLLCalls;
    }
}

void AddLibraryUnitScript(const QString &sourceText, const QString &unitName)
{
    KSTScripter *library = LibraryScripter();
    if (!library)
        return;
    TseScript &unit = library->AddScript(slPascal);
    unit.SetSourceText(sourceText);
    unit.UnitName = unitName;
}

void AddFormComponentsToScripter(KSTScripter &scripter, toolkit::TComponent &form)
{
    for (int i = 0; i < form.ComponentCount(); ++i) {
        toolkit::TComponent *component = form.Components(i);
        if (!component->Name().isEmpty())
            scripter.AddObject(component->Name(), component);
    }
}

} // namespace host
