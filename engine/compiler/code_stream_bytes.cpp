/*
 * Implements the bounded little-endian reader and the appending writer declared in
 * code_stream_bytes.h. Every reader method goes through take, which checks the request against the
 * bytes left, advances the one shared position and returns a pointer into the viewed data, so the
 * view must outlive anything read from it; ReadBytes returns a view into that same data. The
 * writer appends through grow, which resizes the target array and fills the new tail in place.
 * Read failures and over-long strings raise ECodeStreamError, while CodeStreamWriteError raises an
 * internal error instead.
 */
#include "engine/compiler/code_stream_bytes.h"

#include "engine/registry/errors.h"

#include <QtEndian>

#include <cstring>
#include <limits>

void CodeStreamError(const QString &message) { throw ECodeStreamError(message); }

void CodeStreamWriteError(const QString &reason)
{
    // Goes through seInternalError, not ECodeStreamError, so a failed write reaches the caller as
    // an internal error with the reason wrapped in the message.
    seInternalError(QStringLiteral("Unable to write stream (%1)").arg(reason));
}

// ---- reading ---------------------------------------------------------------

const char *TCodeStreamReader::take(qsizetype count, const char *what)
{
    // A negative count fails here too, so a signed length taken from the image can never move the
    // position backwards; the message names the byte where the missing item began.
    if (count < 0 || count > Remaining())
        CodeStreamError(QStringLiteral("the stream ends inside %1 at byte %2").arg(QLatin1String(what)).arg(position_));
    const char *bytes = data_.data() + position_;
    position_ += count;
    return bytes;
}

std::uint8_t TCodeStreamReader::ReadByte(const char *what) { return std::uint8_t(*take(1, what)); }

std::uint16_t TCodeStreamReader::ReadUInt16(const char *what) { return qFromLittleEndian<std::uint16_t>(take(2, what)); }

std::int32_t TCodeStreamReader::ReadInt32(const char *what) { return std::int32_t(ReadUInt32(what)); }

std::uint32_t TCodeStreamReader::ReadUInt32(const char *what) { return qFromLittleEndian<std::uint32_t>(take(4, what)); }

std::uint64_t TCodeStreamReader::ReadUInt64(const char *what) { return qFromLittleEndian<std::uint64_t>(take(8, what)); }

QByteArrayView TCodeStreamReader::ReadBytes(qsizetype count, const char *what)
{
    const char *bytes = take(count, what);
    return QByteArrayView(bytes, count);
}

QString TCodeStreamReader::ReadString(std::int32_t length, const char *what)
{
    // Dividing the bytes left by two compares in code units without multiplying, so no overflow is
    // possible and nothing is allocated for a length the stream cannot hold; with 5 bytes left, at
    // most 2 units pass.
    if (length < 0 || qsizetype(length) > Remaining() / 2)
        CodeStreamError(QStringLiteral("the length %1 of %2 does not fit the stream").arg(length).arg(QLatin1String(what)));
    const char *bytes = take(qsizetype(length) * 2, what);
    QString text(length, Qt::Uninitialized);
    // Converts each little-endian code unit straight into the string's buffer.
    qFromLittleEndian<char16_t>(bytes, length, text.data());
    return text;
}

// ---- writing ---------------------------------------------------------------

// Room for `count` more bytes at the end; an image is written in some
// hundred thousand small pieces, and growing the array in place costs far
// less than appending a view each time.
char *TCodeStreamWriter::grow(qsizetype count)
{
    const qsizetype start = out_->size();
    out_->resize(start + count);
    // The pointer is good only until the next write, since a later resize may move the array.
    return out_->data() + start;
}

void TCodeStreamWriter::WriteUInt16(std::uint16_t value) { qToLittleEndian(value, grow(2)); }

void TCodeStreamWriter::WriteUInt32(std::uint32_t value) { qToLittleEndian(value, grow(4)); }

void TCodeStreamWriter::WriteUInt64(std::uint64_t value) { qToLittleEndian(value, grow(8)); }

void TCodeStreamWriter::WriteBytes(QByteArrayView bytes)
{
    // An empty view may carry a null pointer, so the copy is skipped rather than handed it.
    if (!bytes.isEmpty())
        std::memcpy(grow(bytes.size()), bytes.data(), std::size_t(bytes.size()));
}

void TCodeStreamWriter::WriteString(const QString &text)
{
    if (!text.isEmpty())
        qToLittleEndian<char16_t>(text.utf16(), text.size(), grow(text.size() * 2));
}

std::int32_t TCodeStreamWriter::StringLength(const QString &text)
{
    // Length fields are signed 32-bit, so a longer text is refused instead of being cut when
    // stored.
    if (text.size() > std::numeric_limits<std::int32_t>::max())
        CodeStreamError(QStringLiteral("a text of %1 characters is too long for a compiled image").arg(text.size()));
    return std::int32_t(text.size());
}
