#pragma once
// The start-up initialisation of the session: folders, device texts, the
// local login database, the client text with the public address, the
// offline configuration file and, unless that starts an offline run, the
// automatic sign-in from the saved login. Main thread only.
//
// No step ends the program: a step that fails is logged and the start goes
// on (signed out, when the sign-in is what failed).

#include <QString>

namespace services {

// What the shell knows about the running program.
struct TStartupEnvironment {
    // The current working directory at start.
    QString workingDirectory;
    // The running program's file (its size goes into the client text, its
    // name with ".cfg" is the offline configuration file).
    QString programFilePath;
    // When set, the offline configuration file to read instead (a user who
    // cannot write beside the program names another one).
    QString offlineConfigPath;
};

// The offline configuration file of a start: the one named, else the
// program's file name with ".cfg".
QString OfflineConfigFile(const TStartupEnvironment &environment);

// The process's own working directory and program file.
TStartupEnvironment CurrentStartupEnvironment();

void InitCloudMobileLib();
void InitCloudMobileLib(const TStartupEnvironment &environment);

// Signs in from the saved login when it asks for it (autoLogin 1).
void AutoLogin();
// kind 1: by user GUID; any other: by e-mail. Shows "Please check your
// internet connection" and answers false without internet.
bool CloudUserLogin(const QString &userName, const QString &password, int kind);

} // namespace services
