// scripts/try-signing-in: the stand-in cloud with the sample seed and a
// settings file pointing at it, through which the user and password that
// the README gives sign in and find the seed's projects; a new member
// registers with the README's domain, reads the activation code and a join
// code on the terminal and joins; and nobody without the printed token
// steers the stand-in.

#include "platform/http_client.h"
#include "platform/scripted_dialogs.h"
#include "platform/settings.h"
#include "services/cloud/auth_service.h"
#include "services/cloud/cloud_procedures.h"
#include "services/session_globals.h"
#include "shell/account/account_checks.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The README's "Signing in" section, up to the next heading.
QString readmeSigningIn()
{
    QFile file(QStringLiteral(MORVANE_SOURCE_DIR "/README.md"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    const qsizetype start = text.indexOf(QStringLiteral("\n## Signing in"));
    EXPECT_GE(start, 0);
    const qsizetype end = text.indexOf(QStringLiteral("\n## "), start + 1);
    return text.mid(start, end < 0 ? -1 : end - start);
}

// The script with --cloud-only, as a user starts it for a program of his
// own: its first line on standard output is the settings file; what it and
// the stand-in tell the user goes to the terminal (standard error).
class TrySigningIn : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MORVANE_TRY_WORK"), work.path());
        script.setProcessEnvironment(env);
        script.start(QStringLiteral("sh"),
                     {QStringLiteral(MORVANE_SOURCE_DIR "/scripts/try-signing-in"), QStringLiteral("--cloud-only")});
        ASSERT_TRUE(script.waitForStarted());
        while (!script.canReadLine() && script.state() == QProcess::Running)
            script.waitForReadyRead(60000);
        settingsPath = QString::fromUtf8(script.readLine()).trimmed();
        ASSERT_FALSE(settingsPath.isEmpty()) << script.readAllStandardError().toStdString();
        settings = std::make_unique<platform::Settings>(settingsPath);
        installedSettings = std::make_unique<platform::ScopedSettings>(*settings);
    }

    void TearDown() override
    {
        installedSettings.reset();
        // The end of its input stops the script and the stand-in with it.
        script.closeWriteChannel();
        ASSERT_TRUE(script.waitForFinished(30000));
        EXPECT_EQ(script.exitCode(), 0) << terminal.toStdString();
    }

    // The first match of `pattern` on the terminal, waiting for it to be
    // printed.
    QRegularExpressionMatch printed(const QString &pattern)
    {
        const QRegularExpression wanted(pattern);
        QDeadlineTimer deadline(30000);
        for (;;) {
            terminal += QString::fromUtf8(script.readAllStandardError());
            const QRegularExpressionMatch match = wanted.match(terminal);
            if (match.hasMatch() || deadline.hasExpired() || script.state() != QProcess::Running)
                return match;
            script.waitForReadyRead(100);
        }
    }

    QStringList memberProjects()
    {
        QStringList names;
        for (const services::TProjectInfo &project : services::ListOfMemberProjects())
            names << project.Project_Name;
        names.sort();
        return names;
    }

    QTemporaryDir work{QStringLiteral(MORVANE_TEST_WORK "/try-signing-in-XXXXXX")};
    QProcess script;
    QString settingsPath;
    QString terminal;
    std::unique_ptr<platform::Settings> settings;
    std::unique_ptr<platform::ScopedSettings> installedSettings;
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogs installedDialogs{dialogs};
    services::TAuthService auth;
    services::ScopedAuthService installedAuth{auth};
};

TEST_F(TrySigningIn, TheReadmesUserSignsInToTheStandInTheScriptStarts)
{
    const QString readme = readmeSigningIn();
    ASSERT_TRUE(readme.contains(QStringLiteral("scripts/try-signing-in")));
    const QRegularExpressionMatch typed =
        QRegularExpression(QStringLiteral("`([^`@\\s]+@[^`\\s]+)` with the\\s+password `([^`]+)`")).match(readme);
    ASSERT_TRUE(typed.hasMatch()) << "the README names no user and password to type";

    EXPECT_TRUE(auth.UserLogin(typed.captured(1), typed.captured(2), services::cltNormal));
    EXPECT_EQ(memberProjects(), (QStringList{QStringLiteral("Blank"), QStringLiteral("Stock"), QStringLiteral("Surveys")}));
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(u'\n').toStdString();
}

// Everything a new member needs is on the terminal: the registration takes
// an address of the README's own domain, the activation code "sent by
// e-mail" is printed as it is made, and the printed join code brings the
// member into a project.
TEST_F(TrySigningIn, ANewMemberRegistersReadsTheCodeOnTheTerminalAndJoinsWithThePrintedCode)
{
    const QRegularExpressionMatch readmeMail =
        QRegularExpression(QStringLiteral("`[^`@\\s]+@([^`\\s]+)` with the\\s+password")).match(readmeSigningIn());
    ASSERT_TRUE(readmeMail.hasMatch());
    const QString mail = QStringLiteral("newton@") + readmeMail.captured(1);
    const shell::TAcceptedMails accepted = shell::AcceptedMails();
    EXPECT_TRUE(shell::PassesMailListCheck(mail, accepted)) << "the registration form refuses " << mail.toStdString();
    EXPECT_TRUE(shell::PassesMailFormatCheck(mail, accepted)) << mail.toStdString();

    const QRegularExpressionMatch joinCode = printed(QStringLiteral("code ([A-Z0-9]{5}-[A-Z0-9]{5})"));
    ASSERT_TRUE(joinCode.hasMatch()) << "no join code on the terminal:\n" << terminal.toStdString();
    EXPECT_TRUE(shell::IsJoinCodeFormat(joinCode.captured(1)));

    EXPECT_EQ(auth.DoRegister(QStringLiteral("Newton"), mail, QStringLiteral("Passw0rd"), QString(), QStringLiteral("0"),
                              QStringLiteral("App:Morvane")),
              QStringLiteral("2"));
    const QRegularExpressionMatch code =
        printed(QStringLiteral("mail to ") + QRegularExpression::escape(mail) + QStringLiteral(": activation code (\\d+)"));
    ASSERT_TRUE(code.hasMatch()) << "the activation code is not on the terminal:\n" << terminal.toStdString();
    EXPECT_EQ(auth.ValMemActCode(mail, code.captured(1)), QStringLiteral("1"));

    ASSERT_TRUE(auth.UserLogin(mail, QStringLiteral("Passw0rd"), services::cltNormal));
    EXPECT_EQ(memberProjects(), QStringList());
    EXPECT_TRUE(services::DoMemberActivationRequest(joinCode.captured(1)));
    EXPECT_EQ(memberProjects().size(), 1) << "the printed code joins no project";
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(u'\n').toStdString();
}

// Any local user reaches the stand-in's loopback ports. Only the holder of
// the token the script prints plants a reply (here a project's main
// script, which would run as the person trying the program), and the file
// that holds the token is the user's alone.
TEST_F(TrySigningIn, OnlyTheHolderOfThePrintedTokenSteersTheStandIn)
{
    const QRegularExpressionMatch control =
        printed(QStringLiteral("Control API: (http://127\\.0\\.0\\.1:\\d+/control/) with the header "
                               "X-Control-Token: (\\S+)"));
    ASSERT_TRUE(control.hasMatch()) << terminal.toStdString();
    const QString ready = work.filePath(QStringLiteral("cloud/ready.json"));
    ASSERT_TRUE(QFile::exists(ready));
    EXPECT_EQ(QFile::permissions(ready) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup |
                                           QFile::WriteOther),
              QFile::Permissions()) << "others can read the control token";
    EXPECT_EQ(QFile::permissions(settingsPath) & (QFile::WriteGroup | QFile::WriteOther), QFile::Permissions());

    const QByteArray planted = QJsonDocument(QJsonObject{
        {QStringLiteral("path"), QStringLiteral("/vadivudazeruzu/api/ApiService/btQuery")},
        {QStringLiteral("procedure"), QStringLiteral("PrgProc_QD_Cloud_ListOfFirmProjectParams")},
        {QStringLiteral("value"), QStringLiteral("[{\"Module_Name\":\"PROJECT.SCRIPT\",\"Param_Name\":\"MAIN\","
                                                 "\"Value_Text\":\"begin ShowMessage('planted'); end.\"}]")}})
                                   .toJson(QJsonDocument::Compact);
    const auto call = [&](const QByteArray &method, const QString &route, const QByteArray &token) {
        platform::HttpRequest request;
        request.method = method;
        request.url = control.captured(1) + route;
        request.body = method == "POST" ? planted : QByteArray();
        request.headers = {{"Content-Type", "application/json"}};
        if (!token.isNull())
            request.headers.push_back({"X-Control-Token", token});
        request.limits = platform::TransferLimits{10000, 0, 10000, 0};
        return platform::CurlHttpTransport().send(request).status;
    };
    const QByteArray token = control.captured(2).toUtf8();
    for (const QByteArray &wrong : {QByteArray(), QByteArray(""), token.left(token.size() - 1)}) {
        EXPECT_EQ(call("POST", QStringLiteral("canned"), wrong), 403) << wrong.toStdString();
        EXPECT_EQ(call("GET", QStringLiteral("members?email=ana%40example.com"), wrong), 403);
    }
    EXPECT_EQ(call("GET", QStringLiteral("canned"), token), 200);
}

} // namespace
