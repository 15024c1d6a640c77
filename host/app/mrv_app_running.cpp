// Running script text: the call rule, whole scripts in new scripters, the
// stored project code, the dialogs that call a routine when they close, and
// the scripters' lifetime.

#include "host/app/delayed_calls.h"
#include "host/app/mrv_app.h"
#include "host/app/host_errors.h"
#include "host/app/scripter_objects.h"
#include "host/forms/basis/basis_form.h"

#include "engine/compiler/script.h"
#include "engine/compiler/script_info.h"
#include "engine/registry/conversions.h"
#include "languages/app_scripter.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "services/cloud/exception_report.h"
#include "services/cloud/project_params.h"
#include "services/lang_texts.h"
#include "toolkit/controls/timer.h"
#include "toolkit/data/string_list.h"
#include "toolkit/forms/form.h"

#include <algorithm>

namespace host {

namespace {

// Runs script text for the application object. Text that names a routine of the active scripter
// runs that routine; any other text compiles and runs in a fresh scripter, which becomes the
// active one. Stored project procedures and units, the yes/no and input dialogs and the delayed
// calls all route their texts through these two paths. Each scripter made here is owned in
// ownedScripters_ and named in scripterList_. After every new-scripter run, the owned scripters
// that are neither active, running nor held are freed and dropped from scripterList_ and
// scripterObjects_.
const QString kActiveScripterIsNil = QStringLiteral("ActiveScripter is Nil");

bool isBlank(const QString &text) { return text.trimmed().isEmpty(); }

// A script is taken as Pascal whenever SourceHasBeginEnd finds begin/end; otherwise braces make it
// Kestrel. For example, "{ x = 1; }" gives slKestrel, and text with neither gives slPascal.
TScriptLanguage languageOf(const QString &script)
{
    if (SourceHasBeginEnd(script))
        return slPascal;
    return SourceHasBraces(script) ? slKestrel : slPascal;
}

} // namespace

// ---- the call rule ----------------------------------------------------------------------

bool TMrvApp::ActiveScripterHasRoutine(const QString &name) const
{
    // Answers false with no active scripter, no compiled script or an empty name, so callers can
    // use activeScripter_ right after a true answer.
    if (!activeScripter_ || !activeScripter_->CurrentScript || name.isEmpty())
        return false;
    return activeScripter_->CurrentScript->ScriptInfo().RoutineByName(name) != nullptr;
}

void TMrvApp::RunByCallRule(const QString &text)
{
    if (text.isEmpty())
        return;
    // The call rule: a name the active scripter knows runs as its routine with no new scripter;
    // any other non-empty text runs as a whole script in a new one.
    if (ActiveScripterHasRoutine(text))
        activeScripter_->ExecuteSubroutine(text);
    else
        ExecScriptInNewScripter(text, nullptr, QString());
}

void TMrvApp::RunActiveRoutine(const QString &name, const QStringList &arguments)
{
    if (!ActiveScripterHasRoutine(name))
        return;
    // Each text is passed to the routine as a UnicodeString constant, in order; a name the active
    // scripter lacks runs nothing.
    std::vector<engine::ConstArg> args;
    args.reserve(std::size_t(arguments.size()));
    for (const QString &argument : arguments) {
        engine::ConstArg arg;
        arg.kind = engine::ConstArgKind::UnicodeString;
        arg.text = argument;
        args.push_back(std::move(arg));
    }
    activeScripter_->ExecuteSubroutine(name, std::span<engine::ConstArg>(args));
}

// ---- whole scripts ---------------------------------------------------------------------

bool TMrvApp::ExecScriptInNewScripter(const QString &xScript, toolkit::TComponent *FormObj, const QString &FormName)
{
    if (isBlank(xScript))
        return false;
    // The language is chosen from the text before the scripter exists, because it is fixed at
    // construction.
    const TScriptLanguage language = languageOf(xScript);
    bool ran = false;
    try {
        auto owned = std::make_unique<KSTScripter>(language);
        KSTScripter &scripter = *owned;
        // Ownership is taken before anything can throw, so a scripter whose compile or run fails
        // is still freed by freeUnreachableScripters below.
        ownedScripters_.push_back(std::move(owned));
        PrepareScripter(scripter, FormObj, FormName);
        // The progress form and label are exposed to the script only when the calling form has
        // components with those names.
        if (FormObj) {
            if (toolkit::TComponent *progress = FormObj->FindComponent(QStringLiteral("FormProgress")))
                scripter.AddObject(QStringLiteral("ActiveProgress"), progress);
            if (toolkit::TComponent *label = FormObj->FindComponent(QStringLiteral("LblActionDescription")))
                scripter.AddObject(QStringLiteral("ActiveProgressLabel"), label);
        }
        scripter.CurrentScript->SetSourceText(xScript);
        // The new scripter is made active before compiling. Routines called during the run then
        // resolve against it, and the previously active scripter becomes unreachable and is freed
        // below unless it is running or held.
        activeScripter_ = &scripter;
        addToScripterList(&scripter);
        scripter.CurrentScript->Compile();
        scripter.Execute();
        ran = true;
    } catch (const std::exception &error) {
        // The match is case-sensitive: "ProjectOnTimer" stops the timers, "ProjectONTIMER" does
        // not.
        if (FormName.contains(QStringLiteral("OnTimer")))
            stopTimers();
        services::ReportScriptException(error, FormObj,
                                        ScriptLanguageName(language) + QStringLiteral(" Script:") + FormName);
    }
    // Runs on success and failure alike. A failed run still leaves its scripter active, so the
    // previous one is freed either way.
    freeUnreachableScripters();
    return ran;
}

bool TMrvApp::ExecScriptInActiveScripter(const QString &xScript, toolkit::TComponent *FormObj,
                                         const QString &FormName)
{
    if (isBlank(xScript))
        return false;
    // A routine run by name answers false; only a whole script that ran answers true.
    if (ActiveScripterHasRoutine(xScript)) {
        activeScripter_->ExecuteSubroutine(xScript);
        return false;
    }
    return ExecScriptInNewScripter(xScript, FormObj, FormName);
}

void TMrvApp::stopTimers()
{
    // The list timer is stopped only if a callback is set; the project timer is always disabled.
    if (StopProjectListTimer)
        StopProjectListTimer();
    projectTimer_->SetEnabled(false);
}

// ---- stored project code ---------------------------------------------------------------

bool TMrvApp::ExecProjectProcedure(const QString &xProcedureName, toolkit::TComponent *FormObj,
                                   const QString &FormName)
{
    const services::TParamValue stored =
        services::GetProjectParam(QStringLiteral("PROJECT.SCRIPT.PROCEDURE"), xProcedureName);
    // A procedure with no stored text answers false without making a scripter.
    if (stored.Value_Text.isEmpty())
        return false;
    return ExecScriptInNewScripter(stored.Value_Text, FormObj, FormName);
}

void TMrvApp::RunUnit(const QString &AUnitName)
{
    // The name is recorded even when the unit has no text and nothing runs.
    fLastUnitName = AUnitName;
    const QString text = GetUnitText(AUnitName);
    if (!text.isEmpty())
        ExecScriptInNewScripter(text, nullptr, QString());
}

QString TMrvApp::GetUnitText(const QString &AUnitName)
{
    return services::GetProjectParam(QStringLiteral("PROJECT.SCRIPT.UNIT"), AUnitName).Value_Text;
}

// ---- dialogs and delays ----------------------------------------------------------------

bool TMrvApp::Ask(const QString &AskStr) { return platform::dialogs().askYesNo(AskStr); }

void TMrvApp::AskAndCall(const QString &xAskStr, const QString &CallYesProc, const QString &CallNoProc)
{
    // Without an active scripter the question is never shown; only the message appears.
    if (!activeScripter_) {
        platform::dialogs().showMessage(kActiveScripterIsNil);
        return;
    }
    // An empty routine name for the chosen answer runs nothing, because RunByCallRule returns on
    // empty text.
    RunByCallRule(platform::dialogs().askYesNo(xAskStr) ? CallYesProc : CallNoProc);
}

QString TMrvApp::InputAndCall(const QString &ATitle, const QString &AInstruction, const QString &AContent,
                              const QString &ADefaultValue, const QString &AProcYes, const QString &AProcNo)
{
    // Cleared first, so only a Yes answer leaves a value here.
    fGlobalResult.clear();
    QString prompt = AInstruction;
    if (!AContent.isEmpty())
        prompt += (prompt.isEmpty() ? QString() : QStringLiteral("\n")) + AContent;
    QString entered = ADefaultValue;
    int answer = platform::kTaskDialogCancel;
    try {
        answer = platform::dialogs().inputTaskDialog(
            ATitle, prompt, entered,
            {services::PickLangText(QStringLiteral("Yes|Evet")), services::PickLangText(QStringLiteral("No|Hayır"))});
    } catch (const rtl::Exception &error) {
        platform::dialogs().showMessage(error.message());
        return QString();
    }
    // The first button is Yes: the entered text is stored and returned before the Yes routine
    // runs. The second button runs the No routine. Any other answer returns an empty string.
    if (answer == platform::kTaskDialogFirstButton) {
        fGlobalResult = entered;
        RunByCallRule(AProcYes);
        return entered;
    }
    if (answer == platform::kTaskDialogFirstButton + 1)
        RunByCallRule(AProcNo);
    return QString();
}

void TMrvApp::SleepAndCall(int TimeOut, const QString &CallProcBefore, const QString &CallProcAfter)
{
    if (!CallProcBefore.isEmpty())
        ExecScriptInActiveScripter(CallProcBefore, nullptr, QString());
    // With no routine to follow, the thread blocks for the timeout. With one, there is no sleep at
    // all and the routine is scheduled instead.
    if (CallProcAfter.isEmpty()) {
        platform::clock().sleep(TimeOut);
        return;
    }
    // A timer with this object as context: the call is dropped when the
    // object goes first, and no thread ever touches a script.
    CallAfter(TimeOut, this, [this, CallProcAfter] { ExecScriptInActiveScripter(CallProcAfter, nullptr, QString()); });
}

// ---- scripters -------------------------------------------------------------------------

void TMrvApp::addToScripterList(KSTScripter *scripter)
{
    // Named as if the list kept every scripter ever added.
    scripterList_.push_back(ScripterEntry{QStringLiteral("Scripter") + QString::number(scriptersAdded_), scripter});
    // The counter is never reset, so names keep rising even though freed scripters leave the list:
    // the third scripter is "Scripter2" even if it is the only one listed.
    ++scriptersAdded_;
}

void TMrvApp::AddToScripterList(const QString &name, KSTScripter *scripter)
{
    scripterList_.push_back(ScripterEntry{name, scripter});
    ++scriptersAdded_;
}

void TMrvApp::ForgetScripter(KSTScripter *scripter)
{
    if (activeScripter_ == scripter)
        activeScripter_ = nullptr;
    // Forgets the scripter in every index but does not touch ownedScripters_, so it suits
    // scripters owned elsewhere.
    std::erase_if(scripterList_, [scripter](const ScripterEntry &entry) { return entry.Scripter == scripter; });
    std::erase(held_, scripter);
    scripterObjects_->Forget(scripter);
}

void TMrvApp::HoldScripter(KSTScripter *scripter) { held_.push_back(scripter); }

void TMrvApp::ReleaseScripter(KSTScripter *scripter)
{
    // Only one hold is dropped, so a scripter held twice needs two releases.
    const auto found = std::find(held_.begin(), held_.end(), scripter);
    if (found != held_.end())
        held_.erase(found);
    freeUnreachableScripters();
}

void TMrvApp::freeUnreachableScripters()
{
    const auto reachable = [this](const std::unique_ptr<KSTScripter> &scripter) {
        return scripter.get() == activeScripter_ || scripter->Running() ||
               std::find(held_.begin(), held_.end(), scripter.get()) != held_.end();
    };
    std::vector<std::unique_ptr<KSTScripter>> unreachable;
    // Moving out leaves null slots in ownedScripters_; those are erased next, and the scripters
    // themselves are destroyed when unreachable goes out of scope.
    for (auto &scripter : ownedScripters_)
        if (!reachable(scripter))
            unreachable.push_back(std::move(scripter));
    if (unreachable.empty())
        return;
    std::erase(ownedScripters_, nullptr);
    for (const auto &scripter : unreachable) {
        // List entries and script objects are dropped while the scripters are still alive, before
        // unreachable is destroyed.
        std::erase_if(scripterList_,
                      [&](const ScripterEntry &entry) { return entry.Scripter == scripter.get(); });
        scripterObjects_->Forget(scripter.get());
    }
}

bool TMrvApp::InUse() const
{
    // A form that the main form owns counts while it is shown (it goes with
    // the main form); any other prepared form while it is there.
    const auto ownedByMainForm = [this](const toolkit::TComponent *component) {
        // Walks the owner chain, so a form owned indirectly by the main form also counts as owned.
        for (; component; component = component->Owner())
            if (component == formMain_)
                return true;
        return false;
    };
    for (const QPointer<toolkit::TComponent> &form : preparedForms_)
        if (form && !ownedByMainForm(form))
            return true;
    if (formMain_)
        for (int i = 0; i < formMain_->ComponentCount(); ++i) {
            const auto *form = qobject_cast<const toolkit::TCommonCustomForm *>(formMain_->Components(i));
            if (form && form->Visible())
                return true;
        }
    if (mainScripter_ && mainScripter_->Running())
        return true;
    for (const auto &scripter : ownedScripters_)
        if (scripter->Running())
            return true;
    // The list names scripters that others own and may have freed.
    for (const ScripterEntry &entry : scripterList_)
        if (KSTScripter::IsAlive(entry.Scripter) && entry.Scripter->Running())
            return true;
    return false;
}

// ---- the scripters as scripts see them -------------------------------------------------

toolkit::TComponent *TMrvApp::scripterObject(KSTScripter *scripter)
{
    QString name;
    // The last matching entry's name wins; a scripter not in the list gets an empty name.
    for (const ScripterEntry &entry : scripterList_)
        if (entry.Scripter == scripter)
            name = entry.Name;
    return scripterObjects_->ObjectOf(scripter, name);
}

toolkit::TComponent *TMrvApp::ActiveScripterObject() { return scripterObject(activeScripter_); }

void TMrvApp::SetActiveScripterObject(toolkit::TComponent *value)
{
    KSTScripter *scripter = scripterObjects_->ScripterOf(value);
    // A component that maps to no scripter throws. Otherwise the active scripter becomes whatever
    // ScripterOf returns, with no check that it is owned or listed.
    if (value && !scripter)
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    activeScripter_ = scripter;
}

toolkit::TComponent *TMrvApp::MainScripterObject() { return scripterObject(mainScripter_.get()); }

toolkit::TStringList *TMrvApp::ScripterListObject()
{
    // Read from the list each time: it follows the scripters' lifetime.
    std::erase_if(scripterList_, [](const ScripterEntry &entry) { return !KSTScripter::IsAlive(entry.Scripter); });
    const std::vector<ScripterEntry> entries = scripterList_;
    scripterListObject_->Clear();
    for (const ScripterEntry &entry : entries)
        scripterListObject_->AddObject(entry.Name, scripterObject(entry.Scripter));
    return scripterListObject_;
}

} // namespace host
