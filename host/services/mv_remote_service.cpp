/*
 * Implements a script's client of its project's remote service. readServiceEntry loads the named
 * parameter entry into the public fields, logIn trades the fixed token for a session token, and
 * RemoteExec sends commands under that session token. Connect must run first; until then
 * RemoteExec returns the empty text without any call. Encode and Decode pass the zip flag from the
 * settings to the text codec, so that flag governs the login as well as commands.
 */
#include "host/services/mv_remote_service.h"

#include "host/services/remote_service_settings.h"
#include "host/services/remote_text_codec.h"
#include "host/soap/mv_remote_service_intf.h"
#include "services/cloud/exception_report.h"
#include "services/cloud/project_params.h"
#include "services/cloud/query_result.h"

namespace host {

namespace {

// Header of every error that Connect reports to the script console.
const QString kConnectHeader = QStringLiteral("RemoteService.Connect");

// A member the settings object lacks reads as empty.
QString settingOf(const services::TMvJSONQuery &settings, const QString &name)
{
    const platform::Field *field = settings.findField(name);
    return field ? field->asString() : QString();
}

} // namespace

TmvRemoteService::TmvRemoteService(QObject *owner) : QObject(owner) {}

QString TmvRemoteService::Encode(const QString &value, const QString &token) const
{
    return RemoteEncode(value, token, RemoteServiceUseZipCompress);
}

QString TmvRemoteService::Decode(const QString &value, const QString &token) const
{
    return RemoteDecode(value, token, RemoteServiceUseZipCompress);
}

void TmvRemoteService::readServiceEntry()
{
    const services::TParamValue entry =
        services::GetProjectParam(QStringLiteral("PROJECT.DATA.REMOTESERVICE"), RemoteServiceName);
    // Wrapping the entry's text in [{ }] turns the settings members it holds into a one-object
    // JSON array. A missing entry gives [{}], and settingOf then reads every setting as empty.
    RemoteServiceParams = QStringLiteral("[{") + entry.Value_Text + QStringLiteral("}]");
    RemoteServiceAddr = entry.Value_Str;
    RemoteServiceIsRegistered = entry.Value_Integer == 1;
    RemoteServiceRegisterDate = entry.Value_Date;
    RemoteServiceSingleToken.clear();

    const std::unique_ptr<services::TMvJSONQuery> settings = services::JSONToQuery(RemoteServiceParams);
    RemoteServiceSingleToken = settingOf(*settings, QStringLiteral("SingleToken"));
    RemoteServiceUseCryption = settingOf(*settings, QStringLiteral("UseCryption")) == QStringLiteral("1");
    RemoteServiceUseZipCompress = settingOf(*settings, QStringLiteral("UseZipCompress")) == QStringLiteral("1");
    // This replaces the Value_Str read above. With no ServiceAddress setting, the address is only
    // the SOAP path.
    RemoteServiceAddr = settingOf(*settings, QStringLiteral("ServiceAddress")) + QStringLiteral("/soap/IMvRemoteService");
}

// The login always encodes, whatever RemoteServiceUseCryption says.
void TmvRemoteService::logIn()
{
    const std::shared_ptr<soap::IMvRemoteService> service = soap::GetIMvRemoteService(false, RemoteServiceAddr);
    // The login is encoded with the project's fixed token; later commands use the session token it
    // answers with.
    const QString &token = RemoteServiceSingleToken;
    const QString answer =
        service->MvRemoteLogin(token, Encode(platform::settings().text(kRemoteLoginCommand), token),
                               Encode(platform::settings().text(kRemoteLoginData), token));
    RemoteServiceActiveToken = Decode(answer, token);
    // A blank or whitespace-only decoded answer counts as not connected.
    RemoteConnected = !RemoteServiceActiveToken.trimmed().isEmpty();
}

bool TmvRemoteService::Connect()
{
    try {
        readServiceEntry();
    } catch (const std::exception &error) {
        services::ReportScriptException(error, nullptr, kConnectHeader);
        return false;
    }
    // Both steps report under the same header, but only a login failure also stores its message in
    // RemoteResult. Neither step clears RemoteConnected when it throws.
    try {
        logIn();
        return RemoteConnected;
    } catch (const std::exception &error) {
        services::ReportScriptException(error, nullptr, kConnectHeader);
        RemoteResult = services::ExceptionMessage(error);
        return false;
    }
}

QString TmvRemoteService::RemoteExec(const QString &mvCommand, const QString &mvData)
{
    if (!RemoteConnected)
        return QString();
    const std::shared_ptr<soap::IMvRemoteService> service = soap::GetIMvRemoteService(false, RemoteServiceAddr);
    const QString &token = RemoteServiceActiveToken;
    // The flag is read once, so the request and its answer are handled alike.
    const bool encrypted = RemoteServiceUseCryption;
    QString answer = service->MvRemoteExec(token, encrypted ? Encode(mvCommand, token) : mvCommand,
                                           encrypted ? Encode(mvData, token) : mvData);
    if (encrypted)
        answer = Decode(answer, token);
    RemoteResult = answer;
    return answer;
}

} // namespace host
