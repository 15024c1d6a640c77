#pragma once
// TPath: the platform's record of file-path routines (all class methods:
// scripts call them on the record, TPath.Combine(A, B)). "\" in paths from
// scripts is the separator, as "/" is.

#include <QObject>
#include <QString>

namespace toolkit {

struct TPath {
    Q_GADGET

public:
    static QString GetTempPath();
    static QString GetHomePath();
    static QString GetDocumentsPath();
    // A new empty file in the temporary folder; its name.
    static QString GetTempFileName();
    static QString Combine(const QString &Path1, const QString &Path2);
    static QString GetFileName(const QString &FileName);
    static QString GetFileNameWithoutExtension(const QString &FileName);
    // With the dot (".png"); empty without an extension.
    static QString GetExtension(const QString &FileName);
    static QString GetDirectoryName(const QString &FileName);
    static QString ChangeExtension(const QString &Path, const QString &Extension);
    static bool HasExtension(const QString &Path);
    static QString GetFullPath(const QString &Path);
    static QString DirectorySeparatorChar() { return QStringLiteral("/"); }
};

} // namespace toolkit
