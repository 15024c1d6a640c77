#pragma once
// An offline project run in this process: its project file and
// configuration line in a folder of their own, the program's working folder
// elsewhere (the current folder during the test), the offline road run on
// them with the dialogs answered by the test. What the project's script
// leaves behind (its named forms, the main scripter, the script host) is
// freed after each test.

#include "platform/scripted_dialogs.h"
#include "shell/offline_road.h"
#include "shell/testsupport/offline_project.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class KSTScripter;

namespace shell_test {

class InProcessOfflineRun : public ::testing::Test {
protected:
    // scriptFormNames: the forms a project's script may leave in the
    // application when a test fails half-way.
    explicit InProcessOfflineRun(QStringList scriptFormNames = {});
    ~InProcessOfflineRun() override;

    void SetUp() override;
    void TearDown() override;

    // A file beside the project file.
    void writeProjectFile(const QString &name, const QString &text);
    // Writes the project file and its configuration, prepares the start-up
    // as the program does for an offline run, and runs the road.
    shell::TOfflineRunResult runProject(const std::vector<TParameter> &parameters);
    shell::TOfflineRunResult runMain(const QString &mainScript);
    // A file the run wrote into the project's files folder; empty when none.
    QString projectFilesText(const QString &name) const;

    QTemporaryDir projectDir;
    QTemporaryDir workDir;
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<KSTScripter> mainScripter;

private:
    QStringList scriptFormNames_;
    QString previousDirectory_;
    QObject reportObject_;
    platform::ScopedDialogs dialogsInPlace_{dialogs};
};

TParameter MainScriptParameter(const QString &text);

// The text of a script form holding one button "Go" (Button1), its click
// bound to `onClick` when one is named.
QString OneButtonFormText(const QString &formName, const QString &caption, const QString &onClick = QString());

} // namespace shell_test
