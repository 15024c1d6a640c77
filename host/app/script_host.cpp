#include "host/app/script_host.h"

#include "host/forms/basis/basis_dispatch.h"

#include "host/app/first_compiles.h"
#include "host/app/heap_ahead.h"
#include "host/app/guid_text.h"
#include "host/app/helper_objects.h"
#include "host/app/mrv_app.h"
#include "host/app/script_console.h"
#include "host/controls/skin/picture_source.h"
#include "host/forms/machine/script_forms_binding.h"
#include "services/cloud/image_cache.h"
#include "engine/compiler/script.h"
#include "engine/compiler/scripts.h"
#include "languages/app_scripter.h"
#include "services/lang_texts.h"
#include "services/selected_info.h"
#include "services/session_globals.h"
#include "toolkit/controls/timer.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <iterator>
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

void setApplicationFields(TMrvApp &app)
{
    app.fAppID = 1;
    app.fAppPlatform = 5; // Linux in the run-time library's numbering
    app.fAppPlatformDeviceModel = services::UserInfo.uDeviceModel;
    app.fAppPlatformDeviceVersion = services::UserInfo.uDeviceVersion;
    app.fAppPlatformDeviceID = services::UserInfo.uDeviceID;
}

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

// The instances the next InitScriptHost puts in place, made ahead of it a
// step at a time from the event loop.
struct AheadHost {
    HostInstances instances;
    int stepsDone = 0;
    // Whether steps are wanted: set when asked for, cleared when the
    // instances are taken or dropped, so that a step already scheduled then
    // does nothing.
    bool wanted = false;
    bool stepScheduled = false;
    // What Load read, which must still hold when they are taken.
    QString workingFolder;
    bool turkishUI = false;
};

AheadHost &ahead()
{
    static AheadHost host;
    return host;
}

// While a step makes the next instances, the module variables (and the
// selected-record global) name them, as they name new instances while
// InitScriptHost makes them; afterwards the ones in use again.
class MakingAhead {
public:
    MakingAhead() : selectedInfo_(services::SelectedInfo) { std::swap(current(), ahead().instances); }
    ~MakingAhead()
    {
        std::swap(current(), ahead().instances);
        services::SelectedInfo = selectedInfo_;
    }
    MakingAhead(const MakingAhead &) = delete;
    MakingAhead &operator=(const MakingAhead &) = delete;

private:
    services::TPSelectedInfo *selectedInfo_;
};

// The steps, in InitScriptHost's order, each a few milliseconds.
void makeAheadScripters(HostInstances &host)
{
    forms::InstallScriptFormsBinding();
    host.globalScripter = std::make_unique<KSTScripter>(slPascal);
    host.libraryScripter = std::make_unique<KSTScripter>(slPascal);
    // Never run itself: the leave that counts is each unit's own, which
    // only the project's own units get (AddLibraryUnitScript).
    host.libraryScripter->AllowDLLCalls = true;
}

void makeAheadConsole(HostInstances &host)
{
    CreateHelperObjects();
    host.console = std::make_unique<TmvConsole>();
    host.console->CreateConsoleForm();
}

void makeAheadApp(HostInstances &host) { host.app = std::make_unique<TMrvApp>(nullptr, TMrvApp::MadeAhead{}); }

void loadAheadApp(HostInstances &host)
{
    ahead().workingFolder = QDir::currentPath();
    ahead().turkishUI = services::IsTurkishUI();
    host.app->Load();
}

constexpr void (*kAheadSteps[])(HostInstances &) = {makeAheadScripters, makeAheadConsole, makeAheadApp,
                                                      loadAheadApp};
constexpr int kAheadStepCount = int(std::size(kAheadSteps));

// What only the first opening of a process would otherwise pay, done once
// the instances are made. A click does not wait for these: its opening does
// the same work itself.
void growHeapAhead(HostInstances &) { PrepareHeapGrowth(); }
void compileAheadInBaseLanguage(HostInstances &host) { CompileAheadInLanguage(*host.app, slPascal); }
void compileAheadInKestrel(HostInstances &host) { CompileAheadInLanguage(*host.app, slKestrel); }
void matchGuidAhead(HostInstances &) { IsGuidShaped(QStringLiteral("{00000000-0000-0000-0000-000000000000}")); }

constexpr void (*kFirstTimeSteps[])(HostInstances &) = {growHeapAhead, compileAheadInBaseLanguage,
                                                         compileAheadInKestrel, matchGuidAhead};
constexpr int kFirstTimeStepCount = int(std::size(kFirstTimeSteps));

// Process-wide: each first-time step runs once, whichever host it runs for.
int &firstTimeStepsDone()
{
    static int done = 0;
    return done;
}

bool firstTimeStepsLeft() { return firstTimeStepsDone() < kFirstTimeStepCount; }

void dropAhead()
{
    AheadHost &next = ahead();
    next.wanted = false;
    if (next.instances.app)
        next.instances.app.reset();
    next.instances = HostInstances();
    next.stepsDone = 0;
}

void runAheadStep()
{
    AheadHost &next = ahead();
    MakingAhead making;
    kAheadSteps[next.stepsDone](current());
    ++next.stepsDone;
}

void runFirstTimeStep()
{
    const int step = firstTimeStepsDone()++;
    MakingAhead making;
    try {
        kFirstTimeSteps[step](current());
    } catch (const std::exception &error) {
        // The opening does the same work and reports what fails there; here
        // the failure only costs the first opening its head start.
        std::fprintf(stderr, "morvane: preparing the first opening: %s\n", error.what());
    }
}

void runScheduledAheadStep()
{
    AheadHost &next = ahead();
    next.stepScheduled = false;
    if (!next.wanted)
        return;
    if (next.stepsDone < kAheadStepCount) {
        try {
            runAheadStep();
        } catch (const std::exception &) {
            // Nobody asked for a project yet: InitScriptHost makes the
            // instances itself when one opens, and a failure then is
            // reported as always.
            dropAhead();
            return;
        }
    } else if (firstTimeStepsLeft()) {
        runFirstTimeStep();
    }
    if ((next.stepsDone < kAheadStepCount || firstTimeStepsLeft()) && QCoreApplication::instance()) {
        next.stepScheduled = true;
        QTimer::singleShot(0, QCoreApplication::instance(), runScheduledAheadStep);
    }
}

// The instances made ahead, finished now when steps are left; nothing when
// none were asked for or they no longer match what Load would read.
bool takeAhead(HostInstances &host)
{
    AheadHost &next = ahead();
    if (!next.wanted)
        return false;
    while (next.stepsDone < kAheadStepCount)
        runAheadStep();
    if (next.workingFolder != QDir::currentPath() || next.turkishUI != services::IsTurkishUI()) {
        dropAhead();
        return false;
    }
    host = std::move(next.instances);
    next.instances = HostInstances();
    next.stepsDone = 0;
    next.wanted = false;
    return true;
}

} // namespace

void PrepareScriptHostAhead()
{
    AheadHost &next = ahead();
    if (next.wanted || !QCoreApplication::instance())
        return;
    next.wanted = true;
    if (!next.stepScheduled) {
        next.stepScheduled = true;
        QTimer::singleShot(0, QCoreApplication::instance(), runScheduledAheadStep);
    }
}

bool ScriptHostMadeAhead() { return ahead().wanted && ahead().stepsDone == kAheadStepCount; }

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
    // An opening clicked before the steps ahead ran still finds room.
    PrepareHeapGrowth();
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

    // The image routines of the base library make their bitmaps as the
    // component library's pictures.
    static controls::TCacheBitmapFactory bitmapFactory;
    services::BitmapFactoryHook::install(&bitmapFactory);
    // The host's components run their script events through script forms.
    InstallBasisFormDispatch();

    if (takeAhead(host)) {
        services::ScriptConsoleHook::install(host.console.get());
        setApplicationFields(*host.app);
        host.app->InstallHooks();
        host.app->StartUse();
    } else {
        host.globalScripter = std::make_unique<KSTScripter>(slPascal);
        host.libraryScripter = std::make_unique<KSTScripter>(slPascal);
        host.libraryScripter->AllowDLLCalls = true;
        CreateHelperObjects();
        host.console = std::make_unique<TmvConsole>();
        host.console->CreateConsoleForm();
        services::ScriptConsoleHook::install(host.console.get());
        host.app = std::make_unique<TMrvApp>();
        setApplicationFields(*host.app);
        host.app->InstallHooks();
        host.app->Load();
    }
    watchHiddenWindows();
    CheckSupersededHosts();
}

void ReleaseScriptHost()
{
    dropAhead();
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
        // The leave to call native code goes with the unit, which has it
        // only when it came with the project.
        copy.AllowDLLCalls = unit.AllowDLLCalls;
    }
}

void AddLibraryUnitScript(const QString &sourceText, const QString &unitName, bool nativeCalls)
{
    KSTScripter *library = LibraryScripter();
    if (!library)
        return;
    TseScript &unit = library->AddScript(slPascal);
    unit.SetSourceText(sourceText);
    unit.UnitName = unitName;
    unit.AllowDLLCalls = nativeCalls;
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
