/*
 * Converts between text and bytes for six encoding kinds, each served by one lazily made instance.
 * GetBytes and GetString switch on the kind. GetPreamble gives the mark that encodeFile writes
 * first and decodeFile strips or uses to pick an encoding.
 */
#include "toolkit/data/encoding.h"

#include "rtl/text_encoding.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <array>
#include <memory>

namespace toolkit {

namespace {

const QByteArray utf8Mark("\xEF\xBB\xBF", 3);
const QByteArray utf16LeMark("\xFF\xFE", 2);
const QByteArray utf16BeMark("\xFE\xFF", 2);

QString decodeWith(QStringDecoder::Encoding encoding, const QByteArray &bytes)
{
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    return decoder(bytes);
}

} // namespace

TEncoding *TEncoding::instance(Kind kind)
{
    // One slot per Kind, indexed by the enum's order. Each instance is made on first request and
    // kept until the program ends.
    static std::array<std::unique_ptr<TEncoding>, 6> instances;
    auto &slot = instances[std::size_t(kind)];
    if (!slot)
        slot.reset(new TEncoding(kind));
    return slot.get();
}

TEncoding *TEncoding::Default() { return instance(Kind::Default); }
TEncoding *TEncoding::ANSI() { return instance(Kind::ANSI); }
TEncoding *TEncoding::ASCII() { return instance(Kind::ASCII); }
TEncoding *TEncoding::UTF8() { return instance(Kind::UTF8); }
TEncoding *TEncoding::Unicode() { return instance(Kind::Unicode); }
TEncoding *TEncoding::BigEndianUnicode() { return instance(Kind::BigEndianUnicode); }

QString TEncoding::EncodingName() const
{
    switch (kind_) {
    case Kind::Default:
    case Kind::ANSI:
    // Default and ANSI report UTF-8 because they write UTF-8, as GetBytes shows.
    case Kind::UTF8: return QStringLiteral("Unicode (UTF-8)");
    case Kind::ASCII: return QStringLiteral("US-ASCII");
    case Kind::Unicode: return QStringLiteral("Unicode (UTF-16LE)");
    case Kind::BigEndianUnicode: return QStringLiteral("Unicode (UTF-16BE)");
    }
    return QString();
}

QByteArray TEncoding::GetPreamble() const
{
    switch (kind_) {
    case Kind::UTF8: return utf8Mark;
    case Kind::Unicode: return utf16LeMark;
    case Kind::BigEndianUnicode: return utf16BeMark;
    // Default, ANSI and ASCII have no mark, so encodeFile writes their bytes bare.
    default: return QByteArray();
    }
}

QByteArray TEncoding::GetBytes(const QString &S) const
{
    switch (kind_) {
    case Kind::ASCII: {
        QByteArray bytes(S.size(), '?');
        for (qsizetype i = 0; i < S.size(); ++i)
            if (S[i].unicode() < 0x80)
                bytes[i] = char(S[i].unicode());
        return bytes;
    }
    case Kind::Unicode: return QStringEncoder(QStringEncoder::Utf16LE)(S);
    case Kind::BigEndianUnicode: return QStringEncoder(QStringEncoder::Utf16BE)(S);
    // Default, ANSI and UTF8 all produce UTF-8 bytes here, without a mark.
    default: return S.toUtf8();
    }
}

QString TEncoding::GetString(const QByteArray &Bytes) const
{
    switch (kind_) {
    case Kind::Default:
    case Kind::ANSI: return rtl::DecodeText(Bytes);
    case Kind::ASCII: {
        // Each byte becomes one character, and bytes from 0x80 up become '?'.
        QString text(Bytes.size(), u'?');
        for (qsizetype i = 0; i < Bytes.size(); ++i)
            if (uchar(Bytes[i]) < 0x80)
                text[i] = QChar(uchar(Bytes[i]));
        return text;
    }
    case Kind::UTF8: return decodeWith(QStringDecoder::Utf8, Bytes);
    case Kind::Unicode: return decodeWith(QStringDecoder::Utf16LE, Bytes);
    case Kind::BigEndianUnicode: return decodeWith(QStringDecoder::Utf16BE, Bytes);
    }
    return QString();
}

QString TEncoding::decodeFile(const QByteArray &bytes, const TEncoding *encoding)
{
    if (!encoding) {
        // When no encoding is given, a mark found at the start picks the decoder and is stripped.
        // Otherwise Default reads all the bytes, since it has no mark to strip.
        for (TEncoding *marked : {UTF8(), Unicode(), BigEndianUnicode()})
            if (bytes.startsWith(marked->GetPreamble()))
                return marked->GetString(bytes.mid(marked->GetPreamble().size()));
        encoding = Default();
    }
    const QByteArray mark = encoding->GetPreamble();
    // With an explicit encoding, its own mark is skipped when present. A kind without a mark
    // decodes every byte, including any other encoding's mark.
    if (!mark.isEmpty() && bytes.startsWith(mark))
        return encoding->GetString(bytes.mid(mark.size()));
    return encoding->GetString(bytes);
}

QByteArray TEncoding::encodeFile(const QString &text, const TEncoding *encoding)
{
    if (!encoding)
        encoding = Default();
    return encoding->GetPreamble() + encoding->GetBytes(text);
}

} // namespace toolkit
