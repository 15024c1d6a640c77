#include "toolkit/data/file_access.h"

#include "toolkit/errors.h"

#include <QFile>
#include <QSaveFile>

namespace toolkit {

QString LocalFilePath(const QString &scriptPath)
{
    QString path = scriptPath;
    path.replace(u'\\', u'/');
    return path;
}

QByteArray ReadFileBytes(const QString &scriptPath)
{
    const QString path = LocalFilePath(scriptPath);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    return bytes;
}

void WriteFileBytes(const QString &scriptPath, const QByteArray &bytes)
{
    const QString path = LocalFilePath(scriptPath);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()));
}

} // namespace toolkit
