/*
 * Wraps a QFile in a stream that keeps its own position_. Seek only moves that number, and every
 * read and write seeks the file to it first. The constructor turns the mode numbers into Qt open
 * modes.
 */
#include "toolkit/data/file_stream.h"

#include "toolkit/data/file_access.h"
#include "toolkit/errors.h"

namespace toolkit {

TFileStream::TFileStream(const QString &AFileName, int Mode)
    : fileName_(AFileName), file_(LocalFilePath(AFileName))
{
    const QString path = file_.fileName();
    // fmCreate is recognized only when all of the high byte is set. Example: fmCreate |
    // fmShareExclusive masks to fmCreate, while fmOpenRead | fmShareDenyNone masks here to zero
    // and goes on to open for reading.
    if ((Mode & 0xFF00) == fmCreate) {
        if (!file_.open(QIODevice::ReadWrite | QIODevice::Truncate))
            throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, file_.errorString()));
        return;
    }
    // Qt truncates a file opened write-only; the platform's write mode keeps
    // what the file holds, so writing opens it for both.
    const QIODevice::OpenMode mode = (Mode & 0x0003) == fmOpenRead
                                       ? QIODevice::OpenMode(QIODevice::ReadOnly)
                                       : QIODevice::ReadWrite | QIODevice::ExistingOnly;
    if (!file_.open(mode))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file_.errorString()));
}

qint64 TFileStream::read(char *buffer, qint64 count)
{
    // A position moved below zero by Seek reads nothing. A failed seek reads nothing too.
    if (count <= 0 || position_ < 0 || !file_.seek(position_))
        return 0;
    const qint64 n = file_.read(buffer, count);
    if (n > 0)
        position_ += n;
    // QFile returns -1 on error, which becomes 0, so callers only ever see a count of bytes.
    return std::max<qint64>(0, n);
}

qint64 TFileStream::write(const char *buffer, qint64 count)
{
    if (count <= 0 || position_ < 0 || !file_.seek(position_))
        return 0;
    const qint64 n = file_.write(buffer, count);
    if (n > 0)
        position_ += n;
    return std::max<qint64>(0, n);
}

qint64 TFileStream::Seek(qint64 Offset, int Origin)
{
    switch (Origin) {
    case soBeginning: position_ = Offset; break;
    case soCurrent: position_ += Offset; break;
    // Seek does not check its result: it can go below zero, which read and write treat as nothing
    // to do, or beyond the end.
    case soEnd: position_ = file_.size() + Offset; break;
    default: throw EInvalidOperation(QStringLiteral("Invalid stream operation"));
    }
    return position_;
}

void TFileStream::SetSize(qint64 value)
{
    if (!file_.resize(std::max<qint64>(0, value)))
        throw EWriteError(QStringLiteral("Stream write error"));
    // After shrinking the file, the position is pulled back to the new end.
    position_ = std::min(position_, file_.size());
}

} // namespace toolkit
