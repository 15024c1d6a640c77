/*
 * Checks the wire form of every contract proxy. Each call from NewLoginService or NewApiService
 * must reach the fake transport as exactly one request. Its path is the service path, the contract
 * name without its "I" and the method, and its JSON body holds the named parameters in declared
 * order. The fixture answers every request with the bytes in `answer`, which a test may replace
 * before a call. Integer results are then checked for range, and stream results for exact text.
 */
#include "services/cloud/cloud_errors.h"
#include "services/cloud/service_contract.h"
#include "services/cloud/testsupport/fake_cloud.h"

#include <QUrl>

#include <functional>

using namespace services;
using namespace cloudtest;
using platform::HttpRequest;
using platform::HttpResponse;

namespace {

class ServiceContractTest : public CloudUnitTest {
protected:
    ServiceContractTest()
    {
        // The handler reads `answer` through `this` at each request, so a test that assigns a new
        // answer later changes the reply of every following call.
        transport.setHandler([this](const HttpRequest &) { return HttpResponse{200, answer}; });
    }
    // Path below the host, and the body's parameters, of the only request.
    std::pair<QString, Json> onlyRequest() const
    {
        const auto requests = transport.requests();
        EXPECT_EQ(requests.size(), 1u);
        // With no request the empty pair is returned, so the caller's comparisons fail instead of
        // reading past the end of the list.
        if (requests.empty())
            return {};
        // QUrl drops scheme, host and port, leaving for example
        // "/vadivudazeruzu/api/ApiService/btQuery".
        return {QUrl(requests.front().url).path(), Json::parse(requests.front().body.toStdString())};
    }

    QByteArray answer = R"({"value":"ok"})";
};

} // namespace

// The expected bodies are not in alphabetical key order, so comparing dump() text also checks that
// parameters go out in declaration order. Integers travel as JSON numbers (7, -1), and a method
// without parameters sends "{}".
TEST_F(ServiceContractTest, EveryMethodOfBothContractsTravelsByName)
{
    const QString a = QStringLiteral("a");
    const struct {
        const char *path;
        std::function<void()> call;
        const char *parameters;
    } rows[] = {
        {"/vadivudazeruzu/auth/LoginService/cLogin", [&] { NewLoginService()->cLogin(a, a, a, a, a); },
         R"({"User":"a","Password":"a","ABrowser":"a","ALong":"a","ALat":"a"})"},
        {"/vadivudazeruzu/auth/LoginService/cLoginMobile", [&] { NewLoginService()->cLoginMobile(a, a); },
         R"({"User":"a","Password":"a"})"},
        {"/vadivudazeruzu/auth/LoginService/cDoRegister", [&] { NewLoginService()->cDoRegister(a, a, a, a, a, a); },
         R"({"DisplayName":"a","Email":"a","Password":"a","ABirthDate":"a","AGender":"a","AInviter_GUID":"a"})"},
        {"/vadivudazeruzu/auth/LoginService/cValMemActCode", [&] { NewLoginService()->cValMemActCode(a, a); },
         R"({"AEmail":"a","AActivationCode":"a"})"},
        {"/vadivudazeruzu/auth/LoginService/cValMemResendActCode", [&] { NewLoginService()->cValMemResendActCode(a); },
         R"({"AEmail":"a"})"},
        {"/vadivudazeruzu/auth/LoginService/cKontrol", [&] { NewLoginService()->cKontrol(a); }, R"({"TK":"a"})"},
        {"/vadivudazeruzu/auth/LoginService/cRecoverPassword", [&] { NewLoginService()->cRecoverPassword(a); },
         R"({"AEmail":"a"})"},
        {"/vadivudazeruzu/auth/LoginService/cChangePassword",
         [&] { NewLoginService()->cChangePassword(a, a, a, a); },
         R"({"AEmail":"a","AConfirmCode":"a","ANewPassword":"a","AReNewPassword":"a"})"},
        {"/vadivudazeruzu/api/ApiService/btQuery", [&] { NewApiService(QString())->btQuery(a); },
         R"({"pmQuery":"a"})"},
        {"/vadivudazeruzu/api/ApiService/ovmhzffm", [&] { NewApiService(QString())->ovmhzffm(a); },
         R"({"ovmhfmz":"a"})"},
        {"/vadivudazeruzu/api/ApiService/ExecSQLApi", [&] { NewApiService(QString())->ExecSQLApi(a); },
         R"({"StrSQL":"a"})"},
        {"/vadivudazeruzu/api/ApiService/GetMetaFile", [&] { NewApiService(QString())->GetMetaFile(7, -1); },
         R"({"MetaFile_ID":7,"RecordType":-1})"},
        {"/vadivudazeruzu/api/ApiService/GetMetaFileType", [&] { NewApiService(QString())->GetMetaFileType(); },
         "{}"},
        {"/vadivudazeruzu/api/ApiService/cgpi", [&] { NewApiService(QString())->cgpi(); }, "{}"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.path);
        // Each row builds a fresh proxy, and the log is emptied first so onlyRequest sees just
        // that row's request.
        transport.clearRequests();
        row.call();
        const auto [path, parameters] = onlyRequest();
        EXPECT_EQ(path, QString::fromLatin1(row.path));
        EXPECT_EQ(parameters.dump(), row.parameters);
    }
}

TEST_F(ServiceContractTest, IntegerResultsAreCheckedAndStreamsKeptAsSent)
{
    const QString a = QStringLiteral("a");
    answer = R"({"value":42})";
    EXPECT_EQ(NewApiService(QString())->AddNewMetaFile(a, a, a, 2048, a), 42);
    const auto [path, parameters] = onlyRequest();
    EXPECT_EQ(path, QStringLiteral("/vadivudazeruzu/api/ApiService/AddNewMetaFile"));
    EXPECT_EQ(parameters.dump(),
              R"({"MetaFile_GUID":"a","MetaFileName":"a","MemberGUID":"a","MetaFileSize":2048,"ThreadGUID":"a"})");
    // 2147483648 is one past the largest qint32, 1e300 is no integer, and "42" is a string, so
    // each must raise ECloudReplyError instead of being converted.
    for (const char *bad : {R"({"value":2147483648})", R"({"value":1e300})", R"({"value":"42"})"}) {
        answer = bad;
        EXPECT_THROW(NewApiService(QString())->AddNewMetaFile(a, a, a, 1, a), ECloudReplyError) << bad;
    }

    answer = R"({"value":"x[{\"a\":1.50}]"})";
    // The string value comes back with its escapes undone and "1.50" untouched, since it is text
    // inside the string and is never parsed as a number.
    EXPECT_EQ(NewApiService(QString())->btQuery(a), R"(x[{"a":1.50}])");
}
