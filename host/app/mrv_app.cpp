#include "host/app/mrv_app.h"

#include "host/app/api/sql/odbc_connection.h"
#include "host/app/api/sqlite_connection.h"
#include "host/app/guid_text.h"
#include "host/app/host_errors.h"
#include "host/app/script_host.h"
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
#include "toolkit/forms/application.h"
#include "toolkit/forms/form.h"

#include <QDir>

namespace host {

namespace {

void makeFolder(const QString &path)
{
    if (!QDir().mkpath(path))
        throw EFolderError(QStringLiteral("Unable to create directory %1").arg(path));
}

} // namespace

TMrvApp::TMrvApp(toolkit::TComponent *AOwner) : toolkit::TComponent(AOwner)
{
    selectedInfo_ = std::make_unique<services::TPSelectedInfo>();
    services::SelectedInfo = selectedInfo_.get();

    projectTimer_ = new toolkit::TTimer(this);
    projectTimer_->SetEnabled(false);

    mainScripter_ = std::make_unique<KSTScripter>(slPascal);

    openFormParams_ = new TOpenFormParams(this);
    openFormParams_->CustomDataSource = new services::TMvJSONQuery(this);
    commonResultJSON_ = new toolkit::TStringList;
    commonResultJSON_->setParent(this);
    globalVariableStringList_ = new toolkit::TStringList;
    globalVariableStringList_->setParent(this);

    formMain_ = new toolkit::TForm(this);
    formMain_->SetPosition(toolkit::TFormPosition::ScreenCenter);
    formMain_->SetWidth(1);
    formMain_->SetHeight(1);
    formMain_->Show();
    formMain_->Hide();
    fHoldScreen = false;
}

TMrvApp::~TMrvApp()
{
    beginDestroy();
    UninstallHooks();
    fHoldScreen = false;
    activeScripter_ = nullptr;
    scripterList_.clear();
    ownedScripters_.clear();
    mainScripter_.reset();
    sqlServerQuery_.reset();
    sqliteQuery_.reset();
    if (services::SelectedInfo == selectedInfo_.get())
        services::SelectedInfo = nullptr;
}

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
    if (!answer)
        return;
    if (platform::Field *field = answer->findField(QStringLiteral("RESULT_DATA")))
        fAppUserGUID = field->asString();
    if (platform::Field *field = answer->findField(QStringLiteral("Member_Profile")))
        fAppUserProfile = field->asInteger();
}

void TMrvApp::AddLibraryUnitScript(const QString &sourceText, const QString &unitName)
{
    host::AddLibraryUnitScript(sourceText, unitName);
}

void TMrvApp::mvWriteLog(const QString &LogStr) { services::AddClientLogLine(LogStr); }

void TMrvApp::ProcessMessages() { toolkit::Application()->ProcessMessages(); }

int TMrvApp::OpenForm(int FormName, int OpenStyle, int Recording, int FilterOption)
{
    fGlobalResult.clear();
    if (OpenFormEvent)
        OpenFormEvent(FormName, OpenStyle, Recording, FilterOption);
    return 0;
}

int TMrvApp::RunOpenForm(TOpenFormParams *OpenFormParams)
{
    fGlobalResult.clear();
    if (RunOpenFormEvent)
        RunOpenFormEvent(OpenFormParams);
    return 0;
}

} // namespace host
