// `make run` without a display: scripts/run-sample runs the program on the
// first sample under a virtual X server and leaves a picture of the
// sample's form, as large as the form.

#include "shell/testsupport/offline_project.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The client size the contacts sample gives its form.
QSize sampleFormSize()
{
    QFile file(QStringLiteral(MORVANE_EXAMPLES "/contacts/main.pas"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    auto number = [&text](const char *property) {
        const QRegularExpression pattern(QStringLiteral(R"(Form\.%1 := (\d+);)").arg(QLatin1String(property)));
        return pattern.match(text).captured(1).toInt();
    };
    return QSize(number("ClientWidth"), number("ClientHeight"));
}

TEST(RunSample, WithoutADisplayLeavesAPictureOfTheSampleForm)
{
    QTemporaryDir dir(QStringLiteral(MORVANE_TEST_WORK "/run-sample-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    const QString picture = dir.filePath(QStringLiteral("sample.png"));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // The X libraries keep memory until the process ends.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    env.insert(QStringLiteral("MORVANE_PROGRAM"), shell_test::MorvaneProgram());
    env.insert(QStringLiteral("MORVANE_SAMPLE_WORK"), dir.filePath(QStringLiteral("work")));
    env.insert(QStringLiteral("MORVANE_SAMPLE_PNG"), picture);
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral("sh"), {QStringLiteral(MORVANE_SOURCE_DIR "/scripts/run-sample")});
    ASSERT_TRUE(process.waitForFinished(120000));
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    EXPECT_EQ(process.exitCode(), 0) << errors.toStdString();
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()).trimmed(), picture) << errors.toStdString();
    const QSize expected = sampleFormSize();
    ASSERT_TRUE(expected.isValid());
    EXPECT_EQ(QImage(picture).size(), expected);
}

} // namespace
