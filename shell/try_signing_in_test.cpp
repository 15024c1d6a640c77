// scripts/try-signing-in: the stand-in cloud with the sample seed and a
// settings file pointing at it, through which the user and password that
// the README gives sign in and find the seed's projects.

#include "platform/scripted_dialogs.h"
#include "platform/settings.h"
#include "services/cloud/auth_service.h"
#include "services/cloud/cloud_procedures.h"
#include "services/session_globals.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

TEST(TrySigningIn, TheReadmesUserSignsInToTheStandInTheScriptStarts)
{
    const QString readme = readmeSigningIn();
    ASSERT_TRUE(readme.contains(QStringLiteral("scripts/try-signing-in")));
    const QRegularExpressionMatch typed =
        QRegularExpression(QStringLiteral("`([^`@\\s]+@[^`\\s]+)` with the\\s+password `([^`]+)`")).match(readme);
    ASSERT_TRUE(typed.hasMatch()) << "the README names no user and password to type";

    QTemporaryDir work(QStringLiteral(MORVANE_TEST_WORK "/try-signing-in-XXXXXX"));
    ASSERT_TRUE(work.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MORVANE_TRY_WORK"), work.path());
    QProcess script;
    script.setProcessEnvironment(env);
    script.start(QStringLiteral("sh"),
                 {QStringLiteral(MORVANE_SOURCE_DIR "/scripts/try-signing-in"), QStringLiteral("--cloud-only")});
    ASSERT_TRUE(script.waitForStarted());
    // The settings file's path, once the stand-in serves.
    while (!script.canReadLine() && script.state() == QProcess::Running)
        script.waitForReadyRead(60000);
    const QString settingsPath = QString::fromUtf8(script.readLine()).trimmed();
    ASSERT_FALSE(settingsPath.isEmpty()) << script.readAllStandardError().toStdString();

    {
        platform::Settings settings(settingsPath);
        platform::ScopedSettings installedSettings(settings);
        platform::ScriptedDialogs dialogs;
        platform::ScopedDialogs installedDialogs(dialogs);
        services::TAuthService auth;
        services::ScopedAuthService installedAuth(auth);
        EXPECT_TRUE(auth.UserLogin(typed.captured(1), typed.captured(2), services::cltNormal));
        QStringList names;
        for (const services::TProjectInfo &project : services::ListOfMemberProjects())
            names << project.Project_Name;
        names.sort();
        EXPECT_EQ(names, (QStringList{QStringLiteral("Blank"), QStringLiteral("Stock"), QStringLiteral("Surveys")}));
        EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(u'\n').toStdString();
    }

    // The end of its input stops the script and the stand-in with it.
    script.closeWriteChannel();
    ASSERT_TRUE(script.waitForFinished(30000));
    EXPECT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();
}

} // namespace
