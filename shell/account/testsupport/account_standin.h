#pragma once
// The account screens' tests: the shell's stand-in cloud with the accepted
// mails of the test data file (reserved test domains), and the paths and
// member rows of the authentication service.

#include "shell/account/accepted_mails.h"
#include "shell/testsupport/shell_standin.h"

#include <QJsonDocument>

namespace accounttest {

inline const QString kAcceptedMailsData = QStringLiteral(MORVANE_TEST_DATA "/account/testdata/accepted_mails.json");

inline std::string authPath(const char *method)
{
    return std::string("/vadivudazeruzu/auth/LoginService/") + method;
}

class AccountStandInTest : public shelltest::ShellStandInTest {
protected:
    AccountStandInTest() { setSetting(shell::kAcceptedMailsFile, kAcceptedMailsData); }

    // Makes the authentication service answer `value` once to `method`.
    void answerOnce(const char *method, const QString &value)
    {
        cloud.queueCanned({{"path", authPath(method)}, {"value", value.toStdString()}});
    }
    void failOnce(const char *method) { cloud.queueCanned({{"path", authPath(method)}, {"status", 500}}); }
    int callsTo(const char *method) const { return int(cloud.requests(QString::fromStdString(authPath(method))).size()); }
    // The values of the last call to `method`, unscrambled by the stand-in.
    nlohmann::ordered_json lastCall(const char *method) const
    {
        const auto calls = cloud.requests(QString::fromStdString(authPath(method)));
        return calls.empty() ? nlohmann::ordered_json() : calls.back().value("decoded", nlohmann::ordered_json());
    }
    // The stand-in's row of a member (status, activation_code, confirm_code).
    nlohmann::ordered_json member(const QString &mail) const
    {
        const auto rows = cloud.control("GET", QStringLiteral("members?email=") + mail);
        return rows.is_array() && !rows.empty() ? rows[0] : nlohmann::ordered_json();
    }
};

} // namespace accounttest
