/*
 * Calls the cloud's JSON web services. CloudServiceURL builds an https base from the host and port
 * settings. ServiceContractClient posts the named arguments as one JSON object to base + contract
 * + "/" + method, adding the bearer token and timeout if set. It accepts only a success status and
 * unwraps the "value" member of the reply object. The two proxies map each interface method onto
 * one such call, with argument names spelled like the parameters. The factories at the end return
 * a new proxy per call, owned by the caller.
 */
#include "services/cloud/service_contract.h"

#include "platform/tasks.h"
#include "services/cloud/cloud_errors.h"
#include "services/cloud/cloud_http.h"
#include "services/cloud/cloud_settings.h"
#include "services/service_settings.h"

#include <limits>
#include <optional>

namespace services {

ILoginService::~ILoginService() = default;
IApiService::~IApiService() = default;

QString CloudServiceURL(const QString &servicePath)
{
    const platform::Settings &settings = platform::settings();
    // The host setting is trimmed before hostForUrl sees it. The port comes from its own setting.
    const QString host = platform::hostForUrl(settings.text(kCloudHost).trimmed());
    return QStringLiteral("https://%1:%2/%3").arg(host).arg(settings.integer(kCloudPort)).arg(servicePath);
}

// One leading "I" is dropped, so "ILoginService" becomes "LoginService". Nothing is inserted
// between baseURL_ and this path, so the base must supply any "/".
ServiceContractClient::ServiceContractClient(QString baseURL, QString contract)
    : baseURL_(std::move(baseURL)),
      contractPath_(contract.startsWith(u'I') ? contract.mid(1) : std::move(contract))
{
}

Json ServiceContractClient::callForValue(const QString &method, const ContractArguments &arguments) const
{
    Json parameters = Json::object();
    // Names become UTF-8 keys. If a name repeats, the later value overwrites the earlier one.
    for (const auto &[name, value] : arguments)
        parameters[toUtf8(name)] = value;

    // A timeoutMs_ above zero wins. Otherwise the main thread uses kMainCloudTimeoutMs and other
    // threads use kCloudTimeoutMs.
    const int timeoutMs = timeoutMs_ > 0 ? timeoutMs_
        : platform::settings().integer(platform::isMainThread() ? kMainCloudTimeoutMs : kCloudTimeoutMs);
    platform::HttpRequest request = CloudRequest("POST", baseURL_ + contractPath_ + u'/' + method, timeoutMs);
    request.headers = {{"Content-Type", "application/json; charset=utf-8"},
                       {"Accept", "application/json"}};
    // The Authorization header is sent only when a token was set.
    if (!bearerToken_.isEmpty())
        request.headers.emplace_back("Authorization", "Bearer " + bearerToken_.toUtf8());
    // Compact JSON, with non-ASCII left unescaped and invalid UTF-8 replaced instead of raising.
    request.body = QByteArray::fromStdString(parameters.dump(-1, ' ', false, Json::error_handler_t::replace));

    const platform::HttpResponse response = SendCloudRequest(request);
    // Any non-success status raises ECloudHTTPError carrying the status, before the body is looked
    // at.
    if (!platform::isSuccessStatus(response.status))
        throw ECloudHTTPError(QStringLiteral("The cloud service answered %1 with HTTP status %2")
                                  .arg(method)
                                  .arg(response.status),
                              response.status);
    ParsedJson envelope = ParseJsonText(std::string_view(response.body.constData(), response.body.size()));
    // Over-deep nesting gets its own message naming kMaxJsonDepth. Every other parse failure falls
    // to the format check below.
    if (envelope.status == ParsedJson::Status::TooDeep)
        throw ECloudReplyError(QStringLiteral("The cloud service's answer to %1 is JSON nested deeper than %2 levels")
                                   .arg(method)
                                   .arg(kMaxJsonDepth));
    // The reply must be an object with a "value" member. The member may hold any JSON type, and
    // callers decide how to read it.
    if (!envelope.ok() || !envelope.value.is_object() || !envelope.value.contains("value"))
        throw ECloudReplyError(
            QStringLiteral("The cloud service's answer to %1 is not in the service format").arg(method));
    return std::move(envelope.value["value"]);
}

QString ServiceContractClient::call(const QString &method, const ContractArguments &arguments) const
{
    // Text form of the unwrapped value, through jsonValueText.
    return jsonValueText(callForValue(method, arguments));
}

namespace {

const QString kLoginContract = QStringLiteral("ILoginService");
const QString kApiContract = QStringLiteral("IApiService");

Json text(const QString &value) { return toUtf8(value); }

std::optional<qint32> int32Of(const Json &value)
{
    constexpr std::int64_t lowest = std::numeric_limits<qint32>::min();
    constexpr std::int64_t highest = std::numeric_limits<qint32>::max();
    // Unsigned numbers pass only up to the qint32 maximum, so 3000000000 gives nullopt. Signed
    // integers must lie in the qint32 range, so -5 gives -5. Floats, strings and other types
    // always give nullopt, even 2.0.
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>() <= std::uint64_t(highest)
            ? std::optional<qint32>(static_cast<qint32>(value.get<std::uint64_t>()))
            : std::nullopt;
    if (value.is_number_integer() && value.get<std::int64_t>() >= lowest && value.get<std::int64_t>() <= highest)
        return static_cast<qint32>(value.get<std::int64_t>());
    return std::nullopt;
}

class LoginServiceProxy final : public ILoginService {
public:
    // Sets neither a token nor a timeout, so calls use the client's defaults.
    LoginServiceProxy() : client_(CloudServiceURL(kAuthServicePath), kLoginContract) {}

    QString cLogin(const QString &User, const QString &Password, const QString &ABrowser, const QString &ALong,
                   const QString &ALat) override
    {
        return client_.call(QStringLiteral("cLogin"), {{QStringLiteral("User"), text(User)},
                                                        {QStringLiteral("Password"), text(Password)},
                                                        {QStringLiteral("ABrowser"), text(ABrowser)},
                                                        {QStringLiteral("ALong"), text(ALong)},
                                                        {QStringLiteral("ALat"), text(ALat)}});
    }
    QString cLoginMobile(const QString &User, const QString &Password) override
    {
        return client_.call(QStringLiteral("cLoginMobile"),
                            {{QStringLiteral("User"), text(User)}, {QStringLiteral("Password"), text(Password)}});
    }
    QString cDoRegister(const QString &DisplayName, const QString &Email, const QString &Password,
                        const QString &ABirthDate, const QString &AGender, const QString &AInviter_GUID) override
    {
        return client_.call(QStringLiteral("cDoRegister"), {{QStringLiteral("DisplayName"), text(DisplayName)},
                                                             {QStringLiteral("Email"), text(Email)},
                                                             {QStringLiteral("Password"), text(Password)},
                                                             {QStringLiteral("ABirthDate"), text(ABirthDate)},
                                                             {QStringLiteral("AGender"), text(AGender)},
                                                             {QStringLiteral("AInviter_GUID"), text(AInviter_GUID)}});
    }
    QString cValMemActCode(const QString &AEmail, const QString &AActivationCode) override
    {
        return client_.call(QStringLiteral("cValMemActCode"),
                            {{QStringLiteral("AEmail"), text(AEmail)},
                             {QStringLiteral("AActivationCode"), text(AActivationCode)}});
    }
    QString cValMemResendActCode(const QString &AEmail) override
    {
        return client_.call(QStringLiteral("cValMemResendActCode"), {{QStringLiteral("AEmail"), text(AEmail)}});
    }
    QString cKontrol(const QString &TK) override
    {
        return client_.call(QStringLiteral("cKontrol"), {{QStringLiteral("TK"), text(TK)}});
    }
    QString cRecoverPassword(const QString &AEmail) override
    {
        return client_.call(QStringLiteral("cRecoverPassword"), {{QStringLiteral("AEmail"), text(AEmail)}});
    }
    QString cChangePassword(const QString &AEmail, const QString &AConfirmCode, const QString &ANewPassword,
                            const QString &AReNewPassword) override
    {
        return client_.call(QStringLiteral("cChangePassword"),
                            {{QStringLiteral("AEmail"), text(AEmail)},
                             {QStringLiteral("AConfirmCode"), text(AConfirmCode)},
                             {QStringLiteral("ANewPassword"), text(ANewPassword)},
                             {QStringLiteral("AReNewPassword"), text(AReNewPassword)}});
    }

private:
    ServiceContractClient client_;
};

class ApiServiceProxy final : public IApiService {
public:
    // The token and timeout are fixed for this proxy's life. A new session needs a new proxy from
    // NewApiService.
    ApiServiceProxy(const QString &bearerToken, int timeoutMs)
        : client_(CloudServiceURL(kApiServicePath), kApiContract)
    {
        client_.setBearerToken(bearerToken);
        client_.setTimeoutMs(timeoutMs);
    }

    std::string btQuery(const QString &pmQuery) override
    {
        // Returns the raw bytes of the value through stream rather than decoded text.
        return stream(client_.callForValue(QStringLiteral("btQuery"), {{QStringLiteral("pmQuery"), text(pmQuery)}}));
    }
    // Same shape as btQuery, with its own method and argument name.
    std::string ovmhzffm(const QString &ovmhfmz) override
    {
        return stream(client_.callForValue(QStringLiteral("ovmhzffm"), {{QStringLiteral("ovmhfmz"), text(ovmhfmz)}}));
    }
    QString ExecSQLApi(const QString &StrSQL) override
    {
        return client_.call(QStringLiteral("ExecSQLApi"), {{QStringLiteral("StrSQL"), text(StrSQL)}});
    }
    qint32 AddNewMetaFile(const QString &MetaFile_GUID, const QString &MetaFileName, const QString &MemberGUID,
                          qint32 MetaFileSize, const QString &ThreadGUID) override
    {
        // MetaFileSize is sent as a JSON number, not as text.
        const Json value = client_.callForValue(QStringLiteral("AddNewMetaFile"),
                                                {{QStringLiteral("MetaFile_GUID"), text(MetaFile_GUID)},
                                                 {QStringLiteral("MetaFileName"), text(MetaFileName)},
                                                 {QStringLiteral("MemberGUID"), text(MemberGUID)},
                                                 {QStringLiteral("MetaFileSize"), MetaFileSize},
                                                 {QStringLiteral("ThreadGUID"), text(ThreadGUID)}});
        const auto number = int32Of(value);
        // A reply that is not an integer within the qint32 range raises ECloudReplyError rather
        // than being truncated.
        if (!number)
            throw ECloudReplyError(
                QStringLiteral("The cloud service's answer to AddNewMetaFile is not a 32-bit integer"));
        return *number;
    }
    QString GetMetaFile(qint32 MetaFile_ID, qint32 RecordType) override
    {
        return client_.call(QStringLiteral("GetMetaFile"),
                            {{QStringLiteral("MetaFile_ID"), MetaFile_ID}, {QStringLiteral("RecordType"), RecordType}});
    }
    // No arguments, so the body is "{}".
    QString GetMetaFileType() override { return client_.call(QStringLiteral("GetMetaFileType"), {}); }
    QString cgpi() override { return client_.call(QStringLiteral("cgpi"), {}); }

private:
    // A stream result is the value's text; a string is taken as it stands.
    static std::string stream(Json value)
    {
        // A JSON string's bytes are moved out unchanged. Any other type is converted through
        // jsonText and then UTF-8.
        if (value.is_string())
            return std::move(value.get_ref<std::string &>());
        return toUtf8(jsonText(value));
    }

    ServiceContractClient client_;
};

} // namespace

std::unique_ptr<ILoginService> NewLoginService() { return std::make_unique<LoginServiceProxy>(); }

std::unique_ptr<IApiService> NewApiService(const QString &bearerToken, int timeoutMs)
{
    return std::make_unique<ApiServiceProxy>(bearerToken, timeoutMs);
}

} // namespace services
