#pragma once
// Whole-file reads and writes for the lists and streams that scripts load and
// save. Paths come from scripts, where "\" separates folders as on the
// platform the scripts were written for; here it stands for "/".

#include <QByteArray>
#include <QString>

namespace toolkit {

QString LocalFilePath(const QString &scriptPath);
// Reads regular files only, of at most 1 GB; raises EFOpenError "Cannot
// open file "<path>". <reason>" otherwise and when the file cannot be read.
QByteArray ReadFileBytes(const QString &scriptPath);
// Replaces the file in one step (a failed write leaves the old one); raises
// EFCreateError "Cannot create file "<path>". <reason>".
void WriteFileBytes(const QString &scriptPath, const QByteArray &bytes);

} // namespace toolkit
