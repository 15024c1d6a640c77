/*
 * Builds, wires and tears down the host application object. The made-ahead constructor creates the
 * selected-record info, a disabled timer, the main scripter, string lists, open-form parameters
 * and a 1×1 main form. StartUse then publishes the selected info globally and shows and hides the
 * main form. The destructor frees the main form first, then hooks, scripters, owned results and
 * the default queries. Four of the five dataset slots share replaceDataSet, which deletes a
 * dataset only when assignMadeDataSet tagged it and no slot still holds it. Load sets the base
 * folder and LoadByProject the per-project folder under "Temporary"; a function-local counter
 * tracks live instances.
 */
#include "host/app/mrv_app.h"

#include "host/app/api/sql/odbc_connection.h"
#include "host/app/api/sqlite_connection.h"
#include "host/app/guid_text.h"
#include "host/app/host_errors.h"
#include "host/app/script_held_objects.h"
#include "host/app/script_host.h"
#include "host/app/scripter_objects.h"
#include "host/forms/basis/basis_form.h"
#include "languages/app_scripter.h"
#include "platform/field.h"
#include "services/cloud/client_log.h"
#include "services/cloud/cloud_procedures.h"
#include "services/json_query.h"
#include "services/lang_texts.h"
#include "services/selected_info.h"
#include "services/session_globals.h"
#include "toolkit/controls/timer.h"
#include "toolkit/data/string_list.h"
#include "toolkit/errors.h"
#include "toolkit/forms/application.h"
#include "toolkit/forms/form.h"
#include "toolkit/graphics/bitmap.h"

#include <QDir>

#include <utility>

namespace host {

namespace {

// QDir::mkpath also creates missing parents and returns true when the folder already exists, so
// only a failed creation throws EFolderError.
void makeFolder(const QString &path)
{
    if (!QDir().mkpath(path))
        throw EFolderError(QStringLiteral("Unable to create directory %1").arg(path));
}

// Process-wide count, raised in the made-ahead constructor (which every constructor reaches) and
// lowered in the destructor; LiveCount reads it.
int &liveApplicationObjects()
{
    static int count = 0;
    return count;
}

} // namespace

int TMrvApp::LiveCount() { return liveApplicationObjects(); }

// A plainly constructed object goes straight into use: StartUse runs right after the made-ahead
// setup.
TMrvApp::TMrvApp(toolkit::TComponent *AOwner) : TMrvApp(AOwner, MadeAhead{}) { StartUse(); }

TMrvApp::TMrvApp(toolkit::TComponent *AOwner, MadeAhead) : toolkit::TComponent(AOwner)
{
    ++liveApplicationObjects();
    selectedInfo_ = std::make_unique<services::TPSelectedInfo>();

    MarkHostHeld(this);
    MarkHostHeld(selectedInfo_.get());

    // The objects below are parts: scripts read them and cannot free them
    // (script_held_objects.h).
    projectTimer_ = new HostPart<toolkit::TTimer>(this, this);
    projectTimer_->SetEnabled(false);

    mainScripter_ = std::make_unique<KSTScripter>(slPascal);
    scripterObjects_ = std::make_unique<TScripterObjects>(*this);
    scripterListObject_ = new HostPart<toolkit::TStringList>(this);
    scripterListObject_->setParent(this);

    openFormParams_ = new TOpenFormParams(this);
    MarkHostPart(openFormParams_, this);
    auto *customDataSource = new services::TMvJSONQuery(this);
    MarkHostPart(customDataSource, this);
    openFormParams_->SetCustomDataSource(customDataSource);
    commonResultJSON_ = new HostPart<toolkit::TStringList>(this);
    commonResultJSON_->setParent(this);
    globalVariableStringList_ = new HostPart<toolkit::TStringList>(this);
    globalVariableStringList_->setParent(this);

    formMain_ = new HostPart<TAppMainForm>(this, this);
    // The shell may free every form (a logout): this object then has none.
    connect(formMain_, &QObject::destroyed, this, [this] { formMain_ = nullptr; });
    formMain_->SetPosition(toolkit::TFormPosition::ScreenCenter);
    formMain_->SetWidth(1);
    formMain_->SetHeight(1);
    fHoldScreen = false;
}

// Repoints the process-wide SelectedInfo at this object's instance, replacing whatever an earlier
// object set. The show-then-hide runs only while the main form still exists, since the destroyed
// connection nulls formMain_.
void TMrvApp::StartUse()
{
    services::SelectedInfo = selectedInfo_.get();
    if (formMain_) {
        formMain_->Show();
        formMain_->Hide();
    }
}

TMrvApp::~TMrvApp()
{
    beginDestroy();
    // The main form hands its scripters back to this object as it goes:
    // it goes while everything here is whole.
    delete formMain_;
    formMain_ = nullptr;
    // UninstallHooks clears only the hooks that still name this object, so a newer application
    // object that installed itself keeps its hooks.
    UninstallHooks();
    fHoldScreen = false;
    // The active pointer is cleared before the scripters are freed, so no pointer to a freed
    // scripter stays readable here.
    activeScripter_ = nullptr;
    scripterObjects_.reset();
    scripterList_.clear();
    ownedScripters_.clear();
    mainScripter_.reset();
    // The queries handed out run on the connections: they go first.
    const std::set<QObject *> results = std::exchange(ownedResults_, {});
    for (QObject *result : results) {
        disconnect(result, &QObject::destroyed, this, nullptr);
        delete result;
    }
    sqlServerQuery_.reset();
    sqliteQuery_.reset();
    // Cleared only while it still names this object's info; a later object that ran StartUse keeps
    // its own.
    if (services::SelectedInfo == selectedInfo_.get())
        services::SelectedInfo = nullptr;
    --liveApplicationObjects();
}

// A non-empty text from FreeRefusal blocks the free and is raised as EInvalidOperation; an empty
// one lets the base class free the object.
void TMrvApp::freeObject()
{
    const QString refusal = FreeRefusal(this);
    if (!refusal.isEmpty())
        throw toolkit::EInvalidOperation(refusal);
    toolkit::TComponent::freeObject();
}

toolkit::TForm *TMrvApp::FormMain() const { return formMain_; }

toolkit::TBitmap *TMrvApp::GlobalBitmap() const { return fGlobalBitmap.data(); }
// GlobalBitmap and DBCloudQuery store straight into their QPointer, so the previous object is
// never released; the four dataset setters below go through replaceDataSet.
void TMrvApp::SetGlobalBitmap(toolkit::TBitmap *value) { fGlobalBitmap = value; }
services::TMvJSONQuery *TMrvApp::DBCloudQuery() const { return fDBCloudQuery.data(); }
void TMrvApp::SetDBCloudQuery(services::TMvJSONQuery *value) { fDBCloudQuery = value; }
services::TMvJSONQuery *TMrvApp::DBPostQueryBefore() const { return fDBPostQueryBefore.data(); }
void TMrvApp::SetDBPostQueryBefore(services::TMvJSONQuery *value) { replaceDataSet(fDBPostQueryBefore, value); }
services::TMvJSONQuery *TMrvApp::DBPostQueryAfter() const { return fDBPostQueryAfter.data(); }
void TMrvApp::SetDBPostQueryAfter(services::TMvJSONQuery *value) { replaceDataSet(fDBPostQueryAfter, value); }
services::TMvJSONQuery *TMrvApp::DBSelectedQItemForThread() const { return fDBSelectedQItemForThread.data(); }
void TMrvApp::SetDBSelectedQItemForThread(services::TMvJSONQuery *value)
{
    replaceDataSet(fDBSelectedQItemForThread, value);
}
services::TMvJSONQuery *TMrvApp::DBSelectedQItemForGuide() const { return fDBSelectedQItemForGuide.data(); }
void TMrvApp::SetDBSelectedQItemForGuide(services::TMvJSONQuery *value)
{
    replaceDataSet(fDBSelectedQItemForGuide, value);
}

namespace {
// Marks the datasets this object made for its shared slots.
constexpr char kMadeForASlot[] = "_mvMadeForASlot";
} // namespace

// Example: dataset A is made for fDBPostQueryBefore, and then SetDBPostQueryBefore(B) runs. If no
// other slot holds A, A is deleted; if fDBPostQueryAfter also holds A, it stays.
void TMrvApp::replaceDataSet(QPointer<services::TMvJSONQuery> &slot, services::TMvJSONQuery *value)
{
    // The slot is overwritten before the scan, so the loop below compares against this slot's new
    // value and never matches the old one there.
    const QPointer<services::TMvJSONQuery> previous = slot;
    slot = value;
    // Only what this object made for a slot goes, and only when no slot
    // holds it any more: a script's own dataset stays the script's to free.
    if (!previous || previous == value || !previous->property(kMadeForASlot).toBool())
        return;
    for (const QPointer<services::TMvJSONQuery> *other :
         {&fDBCloudQuery, &fDBPostQueryBefore, &fDBPostQueryAfter, &fDBSelectedQItemForThread,
          &fDBSelectedQItemForGuide})
        if (*other == previous)
            return;
    // Deleting through QObject nulls every QPointer to it, including the copy in previous.
    delete previous.data();
}

// Parenting to this object frees a made dataset with it if it is still in a slot; the property is
// what lets replaceDataSet delete it. A null made simply empties the slot.
void TMrvApp::assignMadeDataSet(QPointer<services::TMvJSONQuery> &slot, std::unique_ptr<services::TMvJSONQuery> made)
{
    if (made) {
        made->setParent(this);
        made->setProperty(kMadeForASlot, true);
    }
    replaceDataSet(slot, made.release());
}

// The std::set ignores a result that is added twice. The destroyed connection keeps the set from
// holding a dangling pointer when a script frees the result first.
QObject *TMrvApp::keepOwnedResult(QObject *result)
{
    result->setParent(this);
    ownedResults_.insert(result);
    // A script that frees a result takes it off the list.
    connect(result, &QObject::destroyed, this, [this, result] { ownedResults_.erase(result); });
    return result;
}

services::TMvJSONQuery *TMrvApp::emptyAnswer()
{
    auto *answer = new services::TMvJSONQuery;
    MarkHostPart(answer, this);
    keepOwnedResult(answer);
    return answer;
}

// Each install replaces the object there before, so the latest object to call this answers all
// three hooks.
void TMrvApp::InstallHooks()
{
    ActiveRoutinesHook::install(this);
    services::ProjectHostHook::install(this);
    services::ExceptionReportHostHook::install(this);
}

void TMrvApp::UninstallHooks()
{
    if (ActiveRoutinesHook::get() == this)
        ActiveRoutinesHook::install(nullptr);
    if (services::ProjectHostHook::get() == this)
        services::ProjectHostHook::install(nullptr);
    if (services::ExceptionReportHostHook::get() == this)
        services::ExceptionReportHostHook::install(nullptr);
}

// Sets the location to "0|0", clears the local log and takes the current directory plus "/" as the
// base path; a failed Temporary folder throws before any scripter is prepared. The global
// scripter, when there is one, is prepared before the main one.
void TMrvApp::Load()
{
    fLocationValue = QStringLiteral("0|0");
    LocalScripterLog.clear();
    fAppBasePath = QDir(QDir::currentPath()).absolutePath() + u'/';
    makeFolder(fAppBasePath + QStringLiteral("Temporary"));
    fPlatformIsMobile = false;
    fPlatformIsTurkish = services::IsTurkishUI();
    if (KSTScripter *global = GlobalScripter())
        PrepareScripter(*global, nullptr, QString());
    PrepareScripter(*mainScripter_, nullptr, QString());
}

// Relies on fAppBasePath from Load: with base "/work/", the path becomes
// "/work/Temporary/<firm>/<project>/". Offline runs stop once the folder exists, keeping the
// earlier user GUID and profile.
void TMrvApp::LoadByProject()
{
    fLocationValue = QStringLiteral("0|0");
    // The GUIDs come from the cloud or the offline configuration: they name
    // folders only when they look like GUIDs.
    const QString firm = CheckedGuidFolderName(services::ActiveFirmGUID);
    const QString project = CheckedGuidFolderName(services::ActiveProjectGUID);
    fAppFilesPath = fAppBasePath + QStringLiteral("Temporary/") + firm + u'/' + project + u'/';
    makeFolder(fAppFilesPath);
    // The image cache reads the folder through AppFilesPath().
    if (services::AppInfo.AutoRunOffline)
        return;
    const std::unique_ptr<services::TMvJSONQuery> answer =
        services::CloudGetFirmProjectUserData(QStringLiteral("UserGUID"));
    // A missing answer or a missing field leaves fAppUserGUID and fAppUserProfile unchanged.
    if (!answer)
        return;
    if (platform::Field *field = answer->findField(QStringLiteral("RESULT_DATA")))
        fAppUserGUID = field->asString();
    if (platform::Field *field = answer->findField(QStringLiteral("Member_Profile")))
        fAppUserProfile = field->asInteger();
}

void TMrvApp::AddLibraryUnitScript(const QString &sourceText, const QString &unitName, bool nativeCalls)
{
    host::AddLibraryUnitScript(sourceText, unitName, nativeCalls);
}

// Example with a limit of 65536: a log of 65600 gives cut 64. A '\r' found at 100 (not the last
// char) moves cut to 101, dropping the whole first line. With no such '\r', exactly 64 chars go,
// even mid-line.
void TMrvApp::AppendLocalScripterLog(const QString &text)
{
    LocalScripterLog += text;
    if (LocalScripterLog.size() <= kLocalScripterLogLimit)
        return;
    // Whole lines go, the oldest first.
    qsizetype cut = LocalScripterLog.size() - kLocalScripterLogLimit;
    const qsizetype lineEnd = LocalScripterLog.indexOf(u'\r', cut - 1);
    if (lineEnd >= 0 && lineEnd + 1 < LocalScripterLog.size())
        cut = lineEnd + 1;
    LocalScripterLog.remove(0, cut);
}

void TMrvApp::mvWriteLog(const QString &LogStr) { services::AddClientLogLine(LogStr); }

void TMrvApp::ProcessMessages() { toolkit::Application()->ProcessMessages(); }

// fGlobalResult is cleared before the optional handler runs, so only what the handler writes
// remains; the return value is 0 whether or not a handler is set.
int TMrvApp::OpenForm(int FormName, int OpenStyle, int Recording, int FilterOption)
{
    fGlobalResult.clear();
    if (OpenFormEvent)
        OpenFormEvent(FormName, OpenStyle, Recording, FilterOption);
    return 0;
}

// Same pattern as OpenForm: clears fGlobalResult, calls the handler only when one is assigned, and
// returns 0.
int TMrvApp::RunOpenForm(TOpenFormParams *OpenFormParams)
{
    fGlobalResult.clear();
    if (RunOpenFormEvent)
        RunOpenFormEvent(OpenFormParams);
    return 0;
}

} // namespace host
