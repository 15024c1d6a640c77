#include "host/app/api/testsupport/api_cloud_fixture.h"

#include "host/app/script_host.h"
#include "host/testsupport/host_standin.h"
#include "engine/compiler/script.h"
#include "engine/registry/conversions.h"
#include "languages/app_scripter.h"
#include "services/cloud/cloud_settings.h"
#include "services/session_globals.h"

#include <QDir>

namespace apitest {

// The working directory and offline flag are captured before the body changes them, so the
// destructor can put both back.
ApiCloudTest::ApiCloudTest()
    : cloud(hosttest::sharedStandIn(QStringLiteral(MORVANE_TEST_DATA "/app/api/testdata/api_seed.json"))),
      previousDir(QDir::currentPath()),
      previousOffline(services::AppInfo.AutoRunOffline)
{
    cloud.reset();
    cloud.configure(settings);
    settings.setValue(QString::fromLatin1(services::kPushKeyEdition1.name), QStringLiteral("push-key-1"));
    // Relative paths that scripts write resolve inside the temporary directory from here on.
    QDir::setCurrent(dir.path());
    services::SetWindowsDeviceInfo();
    services::AppEdition = 1;
    services::AppInfo.AutoRunOffline = false;
    services::ActiveFirmGUID = QStringLiteral("F1000000-0000-4000-8000-00000000000F");
    services::ActiveProjectGUID = kProject;
    // The host starts only after the edition, device, firm and project globals are in place.
    host::InitScriptHost();
    // A refused sign-in is recorded as a failure, but construction goes on, so the test still runs
    // and reports its own failures.
    if (!auth.UserLogin(QStringLiteral("alice@example.com"), QStringLiteral("Secret1"), services::cltNormal))
        ADD_FAILURE() << "the stand-in refused the sign-in";
    app().Project_GUID = kProject;
    app().fAppProjectName = QStringLiteral("Main project");
    // Project_GUID and the name are set first because LoadByProject loads by them.
    app().LoadByProject();
    scripter = std::make_unique<KSTScripter>(slPascal);
    app().PrepareScripter(*scripter, nullptr, QString());
    // Drops the sign-in and loading traffic, so procedures() lists only what the test's scripts
    // cause.
    clearRequests();
}

ApiCloudTest::~ApiCloudTest()
{
    // The scripter is freed before the host it was prepared by is released.
    scripter.reset();
    host::ReleaseScriptHost();
    services::ActiveFirmGUID.clear();
    services::ActiveProjectGUID.clear();
    services::AppInfo.AutoRunOffline = previousOffline;
    QDir::setCurrent(previousDir);
}

host::TMrvApp &ApiCloudTest::app() const { return *host::MrvApp(); }

QString ApiCloudTest::run(const QString &body)
{
    return script(QStringLiteral("begin\r\n") + body + QStringLiteral("\r\nend;"));
}

QString ApiCloudTest::script(const QString &source)
{
    scripter->CurrentScript->SetSourceText(source);
    scripter->CurrentScript->Compile();
    // Execute's value is the script's Result, turned to text by VariantToStr.
    return engine::VariantToStr(scripter->Execute());
}

QStringList ApiCloudTest::procedures() const
{
    QStringList names;
    // Requests without a string "procedure" field are skipped, not listed as empty names.
    for (const auto &request : cloud.requests())
        if (request.contains("procedure") && request["procedure"].is_string())
            names.append(QString::fromStdString(request["procedure"].get<std::string>()));
    return names;
}

void ApiCloudTest::clearRequests() const { cloud.control("DELETE", QStringLiteral("requests")); }

} // namespace apitest
