/*
 * Implements the remote text codec. RemoteEncode can zip the text into CR LF-separated Base64
 * lines before encrypting it with a key derived from the token, and RemoteDecode undoes these
 * steps in reverse order. The zip helpers wrap zlib's one-shot compress2 and a streaming inflate
 * loop that rejects truncated data or trailing data. Both directions return the empty text without
 * deriving a key.
 */
#include "host/services/remote_text_codec.h"

#include "host/services/service_errors.h"
#include "services/text_cipher.h"

#include <zlib.h>

#include <limits>

namespace host {

namespace {

constexpr qsizetype kBase64LineLength = 76;

QByteArray compress(const QByteArray &bytes)
{
    // compressBound gives the worst-case output size, and compress2 writes the actual size back
    // into size for the truncate below.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    QByteArray packed(static_cast<qsizetype>(size), Qt::Uninitialized);
    if (::compress2(reinterpret_cast<Bytef *>(packed.data()), &size,
                    reinterpret_cast<const Bytef *>(bytes.constData()), static_cast<uLong>(bytes.size()),
                    Z_BEST_COMPRESSION)
        != Z_OK)
        throw ERemoteDataError(QStringLiteral("The text could not be compressed"));
    packed.truncate(static_cast<qsizetype>(size));
    return packed;
}

QByteArray inflate(const QByteArray &packed)
{
    const auto damaged = [] { return ERemoteDataError(QStringLiteral("The compressed data is damaged")); };
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        throw damaged();
    QByteArray bytes;
    // Output passes through a fixed 16 KiB buffer that is appended after each inflate call, so any
    // expansion ratio fits.
    char buffer[16384];
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.constData()));
    stream.avail_in = static_cast<uInt>(packed.size());
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(buffer);
        stream.avail_out = sizeof buffer;
        status = ::inflate(&stream, Z_NO_FLUSH);
        if (status == Z_OK || status == Z_STREAM_END)
            bytes.append(buffer, static_cast<qsizetype>(sizeof buffer - stream.avail_out));
        // No progress with input left over: the stream ends too early.
        if (status == Z_BUF_ERROR || (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0))
            break;
    }
    // Success needs the end-of-stream marker with no input left over. Bytes after the stream, such
    // as appended Base64, count as damage too.
    const bool complete = status == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    if (!complete)
        throw damaged();
    return bytes;
}

} // namespace

QString Base64Lines(const QByteArray &bytes)
{
    const QByteArray base64 = bytes.toBase64();
    QByteArray lines;
    // Reserves two extra bytes for each full line. For example, 200 Base64 characters make lines
    // of 76, 76 and 48 joined by two CR LF pairs, and 204 bytes are reserved.
    lines.reserve(base64.size() + base64.size() / kBase64LineLength * 2);
    for (qsizetype at = 0; at < base64.size(); at += kBase64LineLength) {
        if (at > 0)
            lines += "\r\n";
        lines += base64.mid(at, kBase64LineLength);
    }
    return QString::fromLatin1(lines);
}

QString ZipToBase64Lines(const QString &text) { return Base64Lines(compress(text.toUtf8())); }

QString UnzipFromBase64(const QString &base64)
{
    // Line breaks and spaces are removed because the sender's form contains them, and the aborting
    // decoder rejects anything outside the Base64 alphabet.
    QByteArray compact = base64.toLatin1();
    compact.replace('\r', "").replace('\n', "").replace(' ', "");
    const auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    // The size check keeps the length within zlib's uInt avail_in.
    if (!decoded || decoded.decoded.size() > std::numeric_limits<uInt>::max())
        throw ERemoteDataError(QStringLiteral("The compressed data is not Base64"));
    return QString::fromUtf8(inflate(decoded.decoded));
}

QString RemoteEncode(const QString &value, const QString &token, bool zip)
{
    if (value.isEmpty())
        return QString();
    return services::AESEncryptText(zip ? ZipToBase64Lines(value) : value, services::AESKeyFromText(token));
}

QString RemoteDecode(const QString &value, const QString &token, bool zip)
{
    if (value.isEmpty())
        return QString();
    const QString plain = services::AESDecryptText(value, services::AESKeyFromText(token));
    return zip ? UnzipFromBase64(plain) : plain;
}

} // namespace host
