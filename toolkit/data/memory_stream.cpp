/*
 * Keeps a stream's bytes in one QByteArray with a separate position that Seek may set below zero
 * or past the end. Reads stop at the end, and writes grow the array through SetSize, which
 * zero-fills new bytes and pulls the position back when the array shrinks. The loaders replace the
 * bytes and rewind to 0.
 */
#include "toolkit/data/memory_stream.h"

#include "toolkit/data/file_access.h"
#include "toolkit/errors.h"

#include <algorithm>
#include <cstring>

namespace toolkit {

qint64 TCustomMemoryStream::read(char *buffer, qint64 count)
{
    // A negative position, or one at or past the end, reads nothing and answers 0 rather than
    // raising.
    if (position_ < 0 || count <= 0 || position_ >= bytes_.size())
        return 0;
    const qint64 n = std::min<qint64>(count, bytes_.size() - position_);
    std::memcpy(buffer, bytes_.constData() + position_, std::size_t(n));
    position_ += n;
    return n;
}

qint64 TCustomMemoryStream::write(const char *buffer, qint64 count)
{
    if (position_ < 0 || count <= 0)
        return 0;
    // A write past the end grows the array first: size 5, position 7, one byte gives SetSize(8),
    // and bytes 5 and 6 become zeros.
    const qint64 end = position_ + count;
    if (end > bytes_.size())
        SetSize(end);
    std::memcpy(bytes_.data() + position_, buffer, std::size_t(count));
    position_ = end;
    return count;
}

qint64 TCustomMemoryStream::Seek(qint64 Offset, int Origin)
{
    switch (Origin) {
    case soBeginning: position_ = Offset; break;
    case soCurrent: position_ += Offset; break;
    case soEnd: position_ = bytes_.size() + Offset; break;
    default: throw EInvalidOperation(QStringLiteral("Invalid stream operation"));
    }
    return position_;
}

void TCustomMemoryStream::SetSize(qint64 value)
{
    const qint64 old = bytes_.size();
    // A negative size empties the array.
    value = std::max<qint64>(0, value);
    bytes_.resize(value);
    if (value > old)
        std::memset(bytes_.data() + old, 0, std::size_t(value - old));
    // Shrinking keeps the position inside: position 8 and size 3 leave it at 3.
    position_ = std::min(position_, value);
}

void TCustomMemoryStream::SaveToStream(TStream *Stream)
{
    if (!Stream)
        throw EInvalidOperation(QStringLiteral("Invalid stream operation"));
    Stream->writeAll(bytes_);
}

void TCustomMemoryStream::SaveToFile(const QString &FileName) { WriteFileBytes(FileName, bytes_); }

void TMemoryStream::LoadFromStream(TStream *Stream)
{
    if (!Stream)
        throw EInvalidOperation(QStringLiteral("Invalid stream operation"));
    Stream->SetPosition(0);
    // Takes exactly Size bytes from the rewound source, so a source that delivers fewer raises
    // EReadError.
    bytes_ = Stream->readExactly(Stream->Size());
    position_ = 0;
}

void TMemoryStream::LoadFromFile(const QString &FileName)
{
    bytes_ = ReadFileBytes(FileName);
    position_ = 0;
}

void TMemoryStream::Clear()
{
    bytes_.clear();
    position_ = 0;
}

TBytesStream::TBytesStream(const QByteArray &ABytes) { bytes_ = ABytes; }

} // namespace toolkit
