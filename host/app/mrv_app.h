#pragma once
// TMrvApp: the single host object of a running project. Scripts see it as
// "Morvane" and "Self"; the shell and the template screens use it directly.
// It keeps the project's identity and paths, the scripters made for the
// project, the active and the main scripter, the shared result slots, the
// project timer and the handlers that open the template screens, and it runs
// script text for everybody else (the call rule below).
//
// Call rule: a text that names a routine of the active scripter's compiled
// script runs that routine without arguments (its errors propagate);
// any other text runs as a whole script in a new scripter, whose failure is
// reported and never propagates.
//
// Scripters made for whole-script runs are freed as soon as nothing can
// reach them: after every such run, each scripter this object made is freed
// unless it is the active scripter, is running, or is held (a form's
// scripter, a pending callback: HoldScripter). So a project timer that runs
// a script every second keeps at most the newest of them. Names still count
// every scripter ever added ("Scripter0", "Scripter1", ...); ScripterList
// lists the live ones in order of addition.
//
// Everything here runs on the main thread.

#include "host/active_routines.h"
#include "host/app/open_form_params.h"
#include "services/cloud/exception_report.h"
#include "services/cloud/project_host.h"
#include "toolkit/component.h"

#include <QDateTime>
#include <QPointer>

#include <set>
#include <functional>
#include <memory>
#include <vector>

class KSTScripter;
class TseCustomScripter;

namespace platform {
class DataSet;
}
namespace services {
class TMvJSONQuery;
class TPSelectedInfo;
}
namespace toolkit {
class TBitmap;
class TForm;
class TMemoryStream;
class TStringList;
class TTimer;
}

namespace host {

class TAppMainForm;
class TFDConnection;
class TMvSQLiteQuery;
class TScripterObjects;
namespace controls {
class TMvImage;
}
namespace sql {
class TUniConnection;
class TUniQuery;
}

class TMrvApp : public toolkit::TComponent,
                public IActiveRoutines,
                public services::IProjectHost,
                public services::IExceptionReportHost {
    Q_OBJECT
    Q_MOC_INCLUDE("services/json_query.h")
    Q_MOC_INCLUDE("toolkit/controls/timer.h")
    Q_MOC_INCLUDE("toolkit/forms/form.h")
    Q_MOC_INCLUDE("host/forms/basis/basis_form.h")
    Q_MOC_INCLUDE("toolkit/graphics/bitmap.h")
    Q_PROPERTY(quint8 AppID MEMBER fAppID)
    Q_PROPERTY(int AppPlatform MEMBER fAppPlatform)
    Q_PROPERTY(QString AppPlatformDeviceModel MEMBER fAppPlatformDeviceModel)
    Q_PROPERTY(QString AppPlatformDeviceVersion MEMBER fAppPlatformDeviceVersion)
    Q_PROPERTY(QString AppPlatformDeviceID MEMBER fAppPlatformDeviceID)
    Q_PROPERTY(QString AppProjectName MEMBER fAppProjectName)
    Q_PROPERTY(QString AppUserDisplayName MEMBER fAppUserDisplayName)
    Q_PROPERTY(QString AppUserGUID MEMBER fAppUserGUID)
    Q_PROPERTY(int AppUserProfile MEMBER fAppUserProfile)
    Q_PROPERTY(host::TOpenFormParams *OpenFormParams READ OpenFormParams)
    Q_PROPERTY(QString GlobalResult MEMBER fGlobalResult)
    Q_PROPERTY(QString LastResultGUID MEMBER fLastResultGUID)
    Q_PROPERTY(int GlobalResultInteger MEMBER fGlobalResultInteger)
    Q_PROPERTY(QString GlobalVariableString MEMBER fGlobalVariableString)
    Q_PROPERTY(int GlobalVariableInteger MEMBER fGlobalVariableInteger)
    Q_PROPERTY(QDateTime GlobalVariableDateTime MEMBER fGlobalVariableDateTime)
    Q_PROPERTY(toolkit::TBitmap *GlobalBitmap READ GlobalBitmap WRITE SetGlobalBitmap)
    Q_PROPERTY(bool ResumeLocalEvent MEMBER fResumeLocalEvent)
    Q_PROPERTY(services::TMvJSONQuery *DBCloudQuery READ DBCloudQuery WRITE SetDBCloudQuery)
    Q_PROPERTY(bool LocationIsActive MEMBER fLocationIsActive)
    Q_PROPERTY(QString LocationValue MEMBER fLocationValue)
    Q_PROPERTY(int RefreshTimePerMS MEMBER fRefreshTimePerMS)
    Q_PROPERTY(QString AppBasePath MEMBER fAppBasePath)
    Q_PROPERTY(QString AppFilesPath MEMBER fAppFilesPath)
    Q_PROPERTY(bool PlatformIsMobile MEMBER fPlatformIsMobile)
    Q_PROPERTY(bool PlatformIsTurkish MEMBER fPlatformIsTurkish)
    Q_PROPERTY(toolkit::TTimer *ProjectTimer READ ProjectTimer)
    Q_PROPERTY(bool TimerProgressIn MEMBER fTimerProgressIn)
    Q_PROPERTY(bool TimerProgressBreak MEMBER fTimerProgressBreak)
    Q_PROPERTY(bool EventLog MEMBER fEventLog)
    Q_PROPERTY(bool ShowExceptions MEMBER fShowExceptions)
    Q_PROPERTY(host::TAppMainForm *FormMain READ AppMainForm)
    Q_PROPERTY(services::TMvJSONQuery *DBPostQueryBefore READ DBPostQueryBefore WRITE SetDBPostQueryBefore)
    Q_PROPERTY(services::TMvJSONQuery *DBPostQueryAfter READ DBPostQueryAfter WRITE SetDBPostQueryAfter)
    Q_PROPERTY(services::TMvJSONQuery *DBSelectedQItemForThread READ DBSelectedQItemForThread WRITE
                   SetDBSelectedQItemForThread)
    Q_PROPERTY(services::TMvJSONQuery *DBSelectedQItemForGuide READ DBSelectedQItemForGuide WRITE
                   SetDBSelectedQItemForGuide)
    Q_PROPERTY(QString LastUnitName MEMBER fLastUnitName)
    Q_PROPERTY(bool HoldScreen READ HoldScreen WRITE SetHoldScreen)
    // Databases and free lists of the script API (host/app/api/).
    Q_MOC_INCLUDE("host/app/api/sql/odbc_connection.h")
    Q_MOC_INCLUDE("host/app/api/sqlite_connection.h")
    Q_MOC_INCLUDE("host/controls/wrappers/plain_wrappers.h")
    Q_MOC_INCLUDE("toolkit/data/memory_stream.h")
    Q_MOC_INCLUDE("toolkit/data/string_list.h")
    Q_PROPERTY(host::sql::TUniConnection *DBSQLServerConnection READ DBSQLServerConnection)
    Q_PROPERTY(host::sql::TUniQuery *DBSQLServerQuery READ DBSQLServerQuery)
    Q_PROPERTY(host::TFDConnection *DBSQLiteConnection READ DBSQLiteConnection)
    Q_PROPERTY(host::TMvSQLiteQuery *DBSQLiteQuery READ DBSQLiteQuery)
    Q_PROPERTY(toolkit::TStringList *GlobalVariableStringList READ GlobalVariableStringList)
    Q_PROPERTY(toolkit::TStringList *CommonResultJSON READ CommonResultJSON)
    // The scripters and the project's identity (public fields the shell and
    // the forms fill; scripts read them too).
    Q_PROPERTY(toolkit::TComponent *ActiveScripter READ ActiveScripterObject WRITE SetActiveScripterObject)
    Q_PROPERTY(toolkit::TComponent *MainScripter READ MainScripterObject)
    Q_PROPERTY(toolkit::TStringList *ScripterList READ ScripterListObject)
    Q_PROPERTY(QString Project_GUID MEMBER Project_GUID)
    Q_PROPERTY(QString Firm_GUID MEMBER Firm_GUID)
    Q_PROPERTY(QString LocalScripterLog MEMBER LocalScripterLog)
    Q_PROPERTY(QString Global_ProjectParamJSON MEMBER Global_ProjectParamJSON)
    Q_PROPERTY(toolkit::TComponent *ScripterActiveForm READ ScripterActiveFormObject WRITE SetScripterActiveFormObject)
    // The runtime makes no location manager: scripts read nil.
    Q_PROPERTY(QObject *LocationManager READ LocationManager)

public:
    // The handlers the shell assigns to open template screens.
    using TOpenFormEvent = std::function<void(int OpenFormTemplate, int OpenDisplayType, int RecordOption,
                                              int FilterOption)>;
    using TRunFormEvent = std::function<void(TOpenFormParams *OpenFormParams)>;

    struct ScripterEntry {
        QString Name;
        KSTScripter *Scripter;
    };

    explicit TMrvApp(toolkit::TComponent *AOwner = nullptr);
    // Made ahead of its use (the script host makes the next one while the
    // user is still choosing a project): as the constructor above, except
    // that its main form is not shown and hidden yet and the selected-record
    // global still names the one in use; StartUse does both.
    struct MadeAhead {};
    TMrvApp(toolkit::TComponent *AOwner, MadeAhead);
    void StartUse();
    ~TMrvApp() override;

    void Load();
    void LoadByProject();
    // Fills a scripter with the script-visible library (prepare_scripter.cpp).
    void PrepareScripter(KSTScripter &ScripterObj, toolkit::TComponent *FormObj, const QString &FormName);

    Q_INVOKABLE bool ExecScriptInActiveScripter(const QString &xScript, toolkit::TComponent *FormObj = nullptr,
                                                const QString &FormName = QString());
    Q_INVOKABLE bool ExecScriptInNewScripter(const QString &xScript, toolkit::TComponent *FormObj = nullptr,
                                             const QString &FormName = QString());
    Q_INVOKABLE bool ExecProjectProcedure(const QString &xProcedureName, toolkit::TComponent *FormObj = nullptr,
                                          const QString &FormName = QString());
    Q_INVOKABLE void RunUnit(const QString &AUnitName);
    Q_INVOKABLE QString GetUnitText(const QString &AUnitName);
    Q_INVOKABLE int OpenForm(int FormName, int OpenStyle, int Recording, int FilterOption);
    Q_INVOKABLE int RunOpenForm(host::TOpenFormParams *OpenFormParams);
    Q_INVOKABLE bool Ask(const QString &AskStr);
    Q_INVOKABLE void AskAndCall(const QString &xAskStr, const QString &CallYesProc, const QString &CallNoProc);
    Q_INVOKABLE QString InputAndCall(const QString &ATitle, const QString &AInstruction, const QString &AContent,
                                     const QString &ADefaultValue, const QString &AProcYes, const QString &AProcNo);
    Q_INVOKABLE void SleepAndCall(int TimeOut, const QString &CallProcBefore, const QString &CallProcAfter);
    Q_INVOKABLE void mvWriteLog(const QString &LogStr);
    Q_INVOKABLE void ProcessMessages();

    // ---- script API: data and cloud (host/app/api/) -----------------------
    Q_INVOKABLE bool DBSQLServerConnect(const QString &ProviderName, const QString &Server, const QString &UserName,
                                        const QString &UserPassword, const QString &Database, int Port);
    Q_INVOKABLE host::sql::TUniQuery *DBSQLServerQueryWith(const QString &SQLStr);
    Q_INVOKABLE bool DBSQLiteConnect(const QString &ASQLiteDatabase, const QString &ASQLiteUPassword);
    Q_INVOKABLE host::TMvSQLiteQuery *DBSQLiteQueryWith(const QString &SQLStr);
    Q_INVOKABLE services::TMvJSONQuery *DBCloudSQLSelectWith(const QString &SQLStr);
    Q_INVOKABLE services::TMvJSONQuery *DBCloudQueryWith(int CloudDataSource, const QString &Filter_GUID,
                                                         const QString &FilterStr);
    Q_INVOKABLE services::TMvJSONQuery *MvDataSetFromJSON(const QString &payload);
    Q_INVOKABLE bool DBCloudPostQuery(int CloudDataSource, services::TMvJSONQuery *DataObject);
    Q_INVOKABLE bool DBCloudPostJSON(int CloudDataSource, const QString &DataJSON);
    Q_INVOKABLE void DBXCopyRecord(platform::DataSet *SourceQ, platform::DataSet *DestQ);
    Q_INVOKABLE QString DBDatasetGetAsJSON(platform::DataSet *SourceQ);
    Q_INVOKABLE void BtAssignToBeforeDataSet(services::TMvJSONQuery *xdsSource);
    Q_INVOKABLE void BtAssignToAfterDataSet(services::TMvJSONQuery *xdsSource);
    Q_INVOKABLE void BtAssignToSelectedItemDataSet(services::TMvJSONQuery *xdsSource, const QString &xSourceFilter);
    Q_INVOKABLE void BtAssignToSelectedItemDataSetGuide(services::TMvJSONQuery *xdsSource,
                                                        const QString &xSourceFilter);
    Q_INVOKABLE services::TMvJSONQuery *GetProjectUserDefParam(const QString &xParamName);
    Q_INVOKABLE services::TMvJSONQuery *GetProjectUserData(const QString &xDataID);
    Q_INVOKABLE services::TMvJSONQuery *MemberIncludeToProject(const QString &sAppMemberGUID);
    // ---- script API: messages to members --------------------------------
    Q_INVOKABLE bool SendNotification(const QString &TitleStr, const QString &BodyStr, const QString &UserGUID);
    Q_INVOKABLE bool SendNotifyAllUsers(const QString &TitleStr, const QString &BodyStr, const QString &WithoutUsers);
    Q_INVOKABLE bool SendMailNoReplay(const QString &TitleStr, const QString &BodyStr, const QString &UserGUID);
    // ---- script API: forms and pictures -----------------------------------
    Q_INVOKABLE QString GetFormVariable(int SourceForm, const QString &VarName);
    Q_INVOKABLE QString CallPollexAnswers(toolkit::TForm *OwnerForm, const QString &OnCompletedScript,
                                          const QString &OnCompleteErrorScript, const QString &OnHideScript);
    Q_INVOKABLE void ReloadFormData();
    Q_INVOKABLE void CallUserProfile(toolkit::TForm *OnForm);
    Q_INVOKABLE void ImageChooser(toolkit::TForm *Sender, host::controls::TMvImage *ImageViewer);
    Q_INVOKABLE void UrlImageDownLoad(const QString &LocalPath, const QString &AUrl, toolkit::TBitmap *OnImage,
                                      const QString &OnDownloadedEvent);
    Q_INVOKABLE void GlobalBitmapSaveToFile(const QString &aFileName);
    // ---- script API: utilities ------------------------------------------
    Q_INVOKABLE int DateDiff(const QString &DatePart, const QDateTime &StartDate, const QDateTime &EndDate);
    Q_INVOKABLE qint64 HexToColor(const QString &HexStr);
    Q_INVOKABLE int MorvaneID();
    Q_INVOKABLE void SaveAsProject(const QString &AFileName);
    Q_INVOKABLE QString ProjectEncryptAES(const QString &ValueStr);
    Q_INVOKABLE QString ProjectDecryptAES(const QString &ValueStr);
    Q_INVOKABLE void SetClipBoard(const QVariant &AValue);
    Q_INVOKABLE QVariant GetClipBoard();
    Q_INVOKABLE QString StreamToBase64(toolkit::TMemoryStream *AStream);
    Q_INVOKABLE toolkit::TStringList *StringListNew();
    Q_INVOKABLE QString StringListItemString(toolkit::TStringList *AStringList, int AIndex);
    Q_INVOKABLE QObject *StringListItemObject(toolkit::TStringList *AStringList, int AIndex);
    Q_INVOKABLE QString GetGlobalVarStringListItemString(int AIndex);

    sql::TUniConnection *DBSQLServerConnection() const { return sqlServerConnection_.get(); }
    sql::TUniQuery *DBSQLServerQuery() const { return sqlServerQuery_.get(); }
    TFDConnection *DBSQLiteConnection() const { return sqliteConnection_.get(); }
    TMvSQLiteQuery *DBSQLiteQuery() const { return sqliteQuery_.get(); }
    toolkit::TStringList *GlobalVariableStringList() const { return globalVariableStringList_; }
    toolkit::TStringList *CommonResultJSON() const { return commonResultJSON_; }

    // Object slots scripts read and write. Each is guarded: an object freed
    // elsewhere reads as nil. A dataset this object made for a slot is
    // released when the slot gets another one.
    toolkit::TBitmap *GlobalBitmap() const;
    void SetGlobalBitmap(toolkit::TBitmap *value);
    services::TMvJSONQuery *DBCloudQuery() const;
    void SetDBCloudQuery(services::TMvJSONQuery *value);
    services::TMvJSONQuery *DBPostQueryBefore() const;
    void SetDBPostQueryBefore(services::TMvJSONQuery *value);
    services::TMvJSONQuery *DBPostQueryAfter() const;
    void SetDBPostQueryAfter(services::TMvJSONQuery *value);
    services::TMvJSONQuery *DBSelectedQItemForThread() const;
    void SetDBSelectedQItemForThread(services::TMvJSONQuery *value);
    services::TMvJSONQuery *DBSelectedQItemForGuide() const;
    void SetDBSelectedQItemForGuide(services::TMvJSONQuery *value);

    // The call rule: the active scripter's routine of that name, else the
    // text as a whole script in a new scripter. An empty text runs nothing.
    void RunByCallRule(const QString &text);
    // Whether the active scripter's compiled script has a routine so named.
    bool ActiveScripterHasRoutine(const QString &name) const;

    // ---- scripters ------------------------------------------------------
    KSTScripter *ActiveScripter() const { return activeScripter_; }
    void SetActiveScripter(KSTScripter *scripter) { activeScripter_ = scripter; }
    KSTScripter *MainScripter() const { return mainScripter_.get(); }
    const std::vector<ScripterEntry> &ScripterList() const { return scripterList_; }
    // The shell adds the project's main scripter (owned by its form) before
    // running it.
    void AddToScripterList(const QString &name, KSTScripter *scripter);
    // A scripter whose owner frees it: forgotten everywhere here.
    void ForgetScripter(KSTScripter *scripter);
    // While held, a scripter this object made is not freed.
    void HoldScripter(KSTScripter *scripter);
    void ReleaseScripter(KSTScripter *scripter);
    // How many scripters this object made are alive now.
    int OwnedScripterCount() const { return int(ownedScripters_.size()); }
    // How many results made for scripts this object still owns.
    int OwnedResultCount() const { return int(ownedResults_.size()); }
    // Whether a form of this object's project still needs it: a form it
    // prepared a scripter for that is still there, a form its main form
    // owns that is shown, or one of its scripters running.
    bool InUse() const;
    // Application objects alive in the process.
    static int LiveCount();

    // The scripters as scripts see them (scripter_objects.h). Setting the
    // active scripter takes one of them or nil; any other object raises
    // EInvalidCast.
    toolkit::TComponent *ActiveScripterObject();
    void SetActiveScripterObject(toolkit::TComponent *value);
    toolkit::TComponent *MainScripterObject();
    // Names and objects of the live scripters, in order of addition; read
    // anew on every read.
    toolkit::TStringList *ScripterListObject();
    toolkit::TComponent *ScripterActiveFormObject() const { return ScripterActiveForm.data(); }
    void SetScripterActiveFormObject(toolkit::TComponent *value) { ScripterActiveForm = value; }
    QObject *LocationManager() const { return nullptr; }

    // ---- handlers and the shell's hooks ---------------------------------
    TOpenFormEvent OpenFormEvent;
    TRunFormEvent RunOpenFormEvent;
    // The screens of the shell that the script API opens or refreshes.
    std::function<void(toolkit::TForm *OwnerForm, const QString &OnCompletedScript,
                       const QString &OnCompleteErrorScript, const QString &OnHideScript)>
        OpenPollexAnswersEvent;
    std::function<void(toolkit::TComponent *ActiveForm)> ReloadFormDataEvent;
    std::function<void(toolkit::TForm *OnForm)> CallUserProfileEvent;
    // Stops the project list's script timer when a timer script fails.
    std::function<void()> StopProjectListTimer;

    TOpenFormParams *OpenFormParams() const { return openFormParams_; }
    toolkit::TTimer *ProjectTimer() const { return projectTimer_; }
    toolkit::TForm *FormMain() const;
    TAppMainForm *AppMainForm() const { return formMain_; }
    bool HoldScreen() const { return fHoldScreen; }
    void SetHoldScreen(bool value) { fHoldScreen = value; }

    // ---- services::IProjectHost, IExceptionReportHost, IActiveRoutines ----
    QString GlobalProjectParamJSON() const override { return Global_ProjectParamJSON; }
    void SetGlobalProjectParamJSON(const QString &text) override
    {
        Global_ProjectParamJSON = text;
        projectParamsAsLoaded_ = text;
    }
    QString ProjectParamsAsLoaded() const override { return projectParamsAsLoaded_; }
    void AddLibraryUnitScript(const QString &sourceText, const QString &unitName, bool nativeCalls) override;
    void SetLastResultGUID(const QString &guid) override { fLastResultGUID = guid; }
    QString AppFilesPath() const override { return fAppFilesPath; }
    QString LastUnitName() const override { return fLastUnitName; }
    bool ShowExceptions() const override { return fShowExceptions; }
    bool EventLog() const override { return fEventLog; }
    void WriteLog(const QString &line) override { mvWriteLog(line); }
    // The log keeps its newest lines, at most kLocalScripterLogLimit
    // characters: a script failing on every timer tick cannot fill memory.
    void AppendLocalScripterLog(const QString &text) override;
    static constexpr qsizetype kLocalScripterLogLimit = 64 * 1024;
    bool HasActiveRoutine(const QString &name) override { return ActiveScripterHasRoutine(name); }
    void RunActiveRoutine(const QString &name, const QStringList &arguments) override;

    // Puts this object in the hooks of the cloud client and the service
    // objects (the newest application object answers them).
    void InstallHooks();
    void UninstallHooks();

    // ---- properties (fields of the same name with "f") -------------------
    quint8 fAppID = 0;
    int fAppPlatform = 5;
    QString fAppPlatformDeviceModel;
    QString fAppPlatformDeviceVersion;
    QString fAppPlatformDeviceID;
    QString fAppProjectName;
    QString fAppUserDisplayName;
    QString fAppUserGUID;
    int fAppUserProfile = 0;
    QString fGlobalResult;
    QString fLastResultGUID;
    int fGlobalResultInteger = 0;
    QString fGlobalVariableString;
    int fGlobalVariableInteger = 0;
    QDateTime fGlobalVariableDateTime;
    QPointer<toolkit::TBitmap> fGlobalBitmap;
    bool fResumeLocalEvent = false;
    QPointer<services::TMvJSONQuery> fDBCloudQuery;
    bool fLocationIsActive = false;
    QString fLocationValue;
    int fRefreshTimePerMS = 0;
    QString fAppBasePath;
    QString fAppFilesPath;
    bool fPlatformIsMobile = false;
    bool fPlatformIsTurkish = false;
    bool fTimerProgressIn = false;
    bool fTimerProgressBreak = false;
    bool fEventLog = false;
    bool fShowExceptions = true;
    QPointer<services::TMvJSONQuery> fDBPostQueryBefore;
    QPointer<services::TMvJSONQuery> fDBPostQueryAfter;
    QPointer<services::TMvJSONQuery> fDBSelectedQItemForThread;
    QPointer<services::TMvJSONQuery> fDBSelectedQItemForGuide;
    QString fLastUnitName;
    bool fHoldScreen = false;

    // ---- public fields ----------------------------------------------------
    QString LocalScripterLog;
    QString Firm_GUID;
    QString Project_GUID;
    QString ProjectOnTimerScriptText;
    QString Global_ProjectParamJSON;
    QPointer<toolkit::TComponent> ScripterActiveForm;

private:
    // The parameters as the project gave them, out of scripts' reach: what
    // decides which library units may call native code.
    QString projectParamsAsLoaded_;

protected:
    // Scripts see this object as "Morvane" and "Self" and never free it.
    void freeObject() override;

private:
    KSTScripter *newScripter(const QString &script);
    // The object that stands for the scripter in scripts, named as listed.
    toolkit::TComponent *scripterObject(KSTScripter *scripter);
    void addToScripterList(KSTScripter *scripter);
    void stopTimers();
    // Frees the scripters this object made that nothing can reach any more.
    void freeUnreachableScripters();
    // DBCloudPostQuery and DBCloudPostJSON (host/app/api/cloud_data_api.cpp).
    bool postRecords(int kind, const QString &json, const QString &caller);
    // Results this object owns for the scripts that asked (the connections'
    // queries, empty answers): each lives until a script frees it or this
    // object goes with its project, however many a script holds.
    QObject *keepOwnedResult(QObject *result);
    // An empty dataset owned by this object (a part: scripts cannot free it).
    services::TMvJSONQuery *emptyAnswer();
    // Puts `value` in a dataset slot, releasing the one there when this
    // object made it.
    void replaceDataSet(QPointer<services::TMvJSONQuery> &slot, services::TMvJSONQuery *value);
    // Puts a dataset made here for the slot in it, owned by this object.
    void assignMadeDataSet(QPointer<services::TMvJSONQuery> &slot, std::unique_ptr<services::TMvJSONQuery> made);

    // The connections and their default queries have no owner in scripts'
    // eyes; they live as long as this object (queries first).
    std::unique_ptr<sql::TUniConnection> sqlServerConnection_;
    std::unique_ptr<TFDConnection> sqliteConnection_;
    std::unique_ptr<sql::TUniQuery> sqlServerQuery_;
    std::unique_ptr<TMvSQLiteQuery> sqliteQuery_;
    toolkit::TStringList *globalVariableStringList_ = nullptr;
    toolkit::TStringList *commonResultJSON_ = nullptr;
    std::set<QObject *> ownedResults_;

    std::unique_ptr<services::TPSelectedInfo> selectedInfo_;
    toolkit::TTimer *projectTimer_ = nullptr;
    TAppMainForm *formMain_ = nullptr;
    TOpenFormParams *openFormParams_ = nullptr;
    std::unique_ptr<KSTScripter> mainScripter_;
    std::vector<std::unique_ptr<KSTScripter>> ownedScripters_;
    std::vector<ScripterEntry> scripterList_;
    std::vector<KSTScripter *> held_;
    std::unique_ptr<TScripterObjects> scripterObjects_;
    // The forms PrepareScripter was given (InUse).
    std::vector<QPointer<toolkit::TComponent>> preparedForms_;
    toolkit::TStringList *scripterListObject_ = nullptr;
    int scriptersAdded_ = 0;
    KSTScripter *activeScripter_ = nullptr;
};

} // namespace host
