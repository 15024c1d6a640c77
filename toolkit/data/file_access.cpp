#include "toolkit/data/file_access.h"

#include "toolkit/errors.h"

#include "rtl/bounded_file.h"

#include <QSaveFile>

namespace toolkit {

namespace {
constexpr qint64 kMaxFileBytes = qint64(1) << 30;
}

QString LocalFilePath(const QString &scriptPath)
{
    QString path = scriptPath;
    path.replace(u'\\', u'/');
    return path;
}

QByteArray ReadFileBytes(const QString &scriptPath)
{
    const QString path = LocalFilePath(scriptPath);
    // A device that never ends or a FIFO that never answers would hold the
    // program; a list or stream holds at most what one byte array can.
    rtl::BoundedRead read = rtl::ReadBoundedFile(path, kMaxFileBytes);
    if (!read.ok())
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, read.problem));
    return std::move(read.bytes);
}

void WriteFileBytes(const QString &scriptPath, const QByteArray &bytes)
{
    const QString path = LocalFilePath(scriptPath);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()));
}

} // namespace toolkit
