#pragma once
// Offline projects in a test's folder: the project file (a JSON array of
// parameters), its configuration line, and the program run on them as a
// child process, offscreen.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

namespace shell_test {

inline const QString kFirmGuid = QStringLiteral("{0B6A5C1E-3F0D-4E63-9A57-1C2B3D4E5F60}");
inline const QString kProjectGuid = QStringLiteral("{7D21A8F4-96B3-4C0E-8E1F-2A3B4C5D6E7F}");

struct TParameter {
    QString module;
    QString name;
    QString text;
    QString str;
};

// The project file's text: one object per parameter with every value member.
QString ProjectFileText(const std::vector<TParameter> &parameters);
// "PROJECT=<firm>\<project>;FILE=<file>;" and a line break.
QString ConfigLine(const QString &firm, const QString &project, const QString &projectFile);

struct TProgramRun {
    int exitCode = -1;
    QString output;
    QString errors;
};

// A folder under the build tree with a project folder and a working folder.
class TProjectFolder {
public:
    TProjectFolder();
    QString projectPath(const QString &name) const;
    QString workPath(const QString &name = QString()) const;
    void write(const QString &path, const QString &text) const;
    // Runs `program` from the working folder with the arguments and the
    // extra environment ("NAME=value").
    TProgramRun run(const QString &program, const QStringList &arguments,
                    const QStringList &environment = {}) const;
    // Every file below the project folder, relative to it, sorted.
    QStringList projectFiles() const;

private:
    QTemporaryDir dir_;
};

QString MorvaneProgram();

} // namespace shell_test
