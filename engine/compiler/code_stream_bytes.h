#pragma once
// Little-endian reading and writing of the fixed records of a compiled image.
//
// The reader trusts nothing: every read checks that the bytes are there, and
// a string length is checked against what is left before anything is
// allocated for it. A failed check raises ECodeStreamError naming what was
// being read.

#include "rtl/exception.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>

// A compiled image that cannot be what it claims to be. Loading turns it
// into the internal error "Unable to read stream (%s)".
RTL_DECLARE_EXCEPTION(ECodeStreamError, rtl::Exception)

[[noreturn]] void CodeStreamError(const QString &message);
// The internal error "Unable to write stream (%s)" with the reason.
[[noreturn]] void CodeStreamWriteError(const QString &reason);

class TCodeStreamReader {
public:
    explicit TCodeStreamReader(QByteArrayView data) : data_(data) {}

    qsizetype Position() const { return position_; }
    qsizetype Remaining() const { return data_.size() - position_; }

    std::uint8_t ReadByte(const char *what);
    std::uint16_t ReadUInt16(const char *what);
    std::int32_t ReadInt32(const char *what);
    std::uint32_t ReadUInt32(const char *what);
    std::uint64_t ReadUInt64(const char *what);
    QByteArrayView ReadBytes(qsizetype count, const char *what);
    void Skip(qsizetype count, const char *what) { ReadBytes(count, what); }
    // `length` UTF-16 code units; a negative length or one longer than what
    // is left is an error.
    QString ReadString(std::int32_t length, const char *what);

private:
    const char *take(qsizetype count, const char *what);

    QByteArrayView data_;
    qsizetype position_ = 0;
};

class TCodeStreamWriter {
public:
    explicit TCodeStreamWriter(QByteArray &out) : out_(&out) {}

    void WriteByte(std::uint8_t value) { *grow(1) = char(value); }
    void WriteUInt16(std::uint16_t value);
    void WriteInt32(std::int32_t value) { WriteUInt32(std::uint32_t(value)); }
    void WriteUInt32(std::uint32_t value);
    void WriteUInt64(std::uint64_t value);
    void WriteZeros(qsizetype count) { out_->append(count, '\0'); }
    void WriteBytes(QByteArrayView bytes);
    // The code units of the text, without length or terminator.
    void WriteString(const QString &text);
    // The length of a string as the fixed records store it.
    static std::int32_t StringLength(const QString &text);

private:
    char *grow(qsizetype count);

    QByteArray *out_;
};
