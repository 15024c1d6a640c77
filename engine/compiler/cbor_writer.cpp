/*
 * Builds CBOR items in a std::string. head writes each major type with its argument in the
 * shortest form, text bytes follow their head, and Take hands everything over as a QByteArray and
 * empties the buffer.
 */
#include "engine/compiler/cbor_writer.h"

#include <QtEndian>

#include <cstring>

QByteArray TCborWriter::Take()
{
    QByteArray items(out_.data(), qsizetype(out_.size()));
    out_.clear();
    return items;
}

void TCborWriter::head(std::uint8_t major, std::uint64_t argument)
{
    char bytes[9];
    qsizetype size;
    // Arguments below 24 sit in the first byte. Larger ones follow it in 1, 2, 4 or 8 big-endian
    // bytes marked by 24 to 27, so 256 gives major|25, 0x01, 0x00.
    if (argument < 24) {
        bytes[0] = char(major | argument);
        size = 1;
    } else if (argument <= 0xff) {
        bytes[0] = char(major | 24);
        bytes[1] = char(argument);
        size = 2;
    } else if (argument <= 0xffff) {
        bytes[0] = char(major | 25);
        qToBigEndian(std::uint16_t(argument), bytes + 1);
        size = 3;
    } else if (argument <= 0xffffffffu) {
        bytes[0] = char(major | 26);
        qToBigEndian(std::uint32_t(argument), bytes + 1);
        size = 5;
    } else {
        bytes[0] = char(major | 27);
        qToBigEndian(argument, bytes + 1);
        size = 9;
    }
    out_.append(bytes, std::size_t(size));
}

void TCborWriter::AppendAscii(const char *text)
{
    const auto length = qsizetype(std::strlen(text));
    head(kText, std::uint64_t(length));
    out_.append(text, std::size_t(length));
}

void TCborWriter::Append(QStringView text)
{
    // Names are mostly ASCII, whose UTF-8 is the characters themselves.
    bool ascii = true;
    // The head needs the byte count before the text, so the text is scanned first.
    for (const QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii) {
        head(kText, std::uint64_t(text.size()));
        for (const QChar c : text)
            out_.push_back(char(c.unicode()));
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    head(kText, std::uint64_t(utf8.size()));
    out_.append(utf8.constData(), std::size_t(utf8.size()));
}

// For example, -25 is written as negative with argument 24, that is 0x38 0x18.
void TCborWriter::Append(std::int64_t value)
{
    // A negative n is stored as -1 - n.
    if (value < 0)
        head(kNegative, ~std::uint64_t(value));
    else
        head(kUnsigned, std::uint64_t(value));
}
