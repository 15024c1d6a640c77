/*
 * Builds TStream's whole-buffer and script operations on the subclass's read, write, Seek and
 * Size. Negative counts and results are clamped to zero, and only writeAll, readExactly and
 * CopyFrom raise when the whole amount does not move.
 */
#include "toolkit/data/stream.h"

#include "toolkit/errors.h"

#include <algorithm>

namespace toolkit {

QByteArray TStream::readToEnd()
{
    // A position past the end gives 0, not a negative size.
    const qint64 remaining = std::max<qint64>(0, Size() - Position());
    QByteArray bytes(remaining, Qt::Uninitialized);
    const qint64 got = read(bytes.data(), remaining);
    // Keeps only what read delivered, so a short or negative result never leaves uninitialized
    // bytes.
    bytes.truncate(std::max<qint64>(0, got));
    return bytes;
}

void TStream::writeAll(const QByteArray &bytes)
{
    if (write(bytes.constData(), bytes.size()) != bytes.size())
        throw EWriteError(QStringLiteral("Stream write error"));
}

QByteArray TStream::readWhole()
{
    SetPosition(0);
    return readToEnd();
}

QByteArray TStream::readExactly(qint64 count)
{
    QByteArray bytes(std::max<qint64>(0, count), Qt::Uninitialized);
    if (read(bytes.data(), bytes.size()) != bytes.size())
        throw EReadError(QStringLiteral("Stream read error"));
    return bytes;
}

qint64 TStream::Read(QByteArray &Buffer, qint64 Count)
{
    Buffer.resize(std::max<qint64>(0, Count));
    // A negative result counts as 0, and Buffer shrinks to what arrived.
    const qint64 got = std::max<qint64>(0, read(Buffer.data(), Buffer.size()));
    Buffer.truncate(got);
    return got;
}

qint64 TStream::Write(const QByteArray &Buffer, qint64 Count)
{
    // Writes at most the buffer: Count 10 with "ab" writes 2.
    const qint64 count = std::clamp<qint64>(Count, 0, Buffer.size());
    return std::max<qint64>(0, write(Buffer.constData(), count));
}

qint64 TStream::CopyFrom(TStream *Source, qint64 Count)
{
    if (!Source)
        throw EInvalidOperation(QStringLiteral("Invalid stream operation"));
    if (Count <= 0) {
        Source->SetPosition(0);
        Count = Source->Size();
    }
    // In pieces, so a copy of a large file does not hold it all at once.
    constexpr qint64 piece = 1 << 20;
    for (qint64 left = Count; left > 0;) {
        // Each piece is at most 1 MiB. When the source runs short, readExactly raises, and the
        // pieces written before that stay in this stream.
        const QByteArray bytes = Source->readExactly(std::min(left, piece));
        writeAll(bytes);
        left -= bytes.size();
    }
    // Equals the bytes copied, as every piece arrives whole or raises.
    return Count;
}

} // namespace toolkit
