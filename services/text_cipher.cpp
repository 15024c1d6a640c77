/*
 * Encrypts and decrypts text with AES-256-CBC through OpenSSL's EVP interface, working on the
 * text's UTF-16LE bytes and carrying the result as Base64. Both directions turn the key text into
 * 32 bytes, check the 16-character IV and run runCipher. Decryption also strips line breaks and
 * spaces, checks the block length and rebuilds UTF-16 units from byte pairs. The settings supply
 * the default IV and the two constants of the separate ScrambleText mapping.
 */
#include "services/text_cipher.h"

#include "services/errors.h"
#include "services/service_settings.h"

#include <QByteArray>

#include <openssl/evp.h>

#include <memory>

namespace services {

namespace {

constexpr int kKeyBytes = 32;
constexpr int kBlockBytes = 16;

struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX *context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

// Example: "abc" gives its 3 UTF-8 bytes followed by 29 zero bytes, and a 40-byte key text keeps
// only its first 32 bytes.
QByteArray keyBytes(const QString &keyText)
{
    if (keyText.isEmpty())
        throw ECipherError(QStringLiteral("The encryption key is empty"));
    QByteArray key = keyText.toUtf8().left(kKeyBytes);
    key.append(kKeyBytes - key.size(), '\0');
    return key;
}

QByteArray ivBytes(const QString &iv)
{
    const QByteArray bytes = iv.toLatin1();
    // toLatin1 replaces characters outside Latin-1, so the round trip back to the same text
    // rejects them. "short" fails on its length of 5.
    if (bytes.size() != kBlockBytes || QString::fromLatin1(bytes) != iv)
        throw ECipherError(QStringLiteral("The cipher IV setting must be 16 Latin-1 characters"));
    return bytes;
}

QByteArray runCipher(const QByteArray &input, const QByteArray &key, const QString &ivText, bool encrypt)
{
    CipherContext context(EVP_CIPHER_CTX_new());
    if (!context)
        throw ECipherError(QStringLiteral("The cipher could not be created"));
    const QByteArray iv = ivBytes(ivText);
    if (EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr,
                          reinterpret_cast<const unsigned char *>(key.constData()),
                          reinterpret_cast<const unsigned char *>(iv.constData()), encrypt ? 1 : 0)
        != 1)
        throw ECipherError(QStringLiteral("The cipher could not be initialised"));
    // There is room for one extra block because encryption adds up to 16 bytes of padding; the
    // output is cut to its real length afterwards.
    QByteArray output(input.size() + kBlockBytes, '\0');
    int written = 0;
    int finalWritten = 0;
    auto *out = reinterpret_cast<unsigned char *>(output.data());
    // On decryption the final step checks and removes the padding, and it fails when the padding
    // is not valid.
    if (EVP_CipherUpdate(context.get(), out, &written,
                         reinterpret_cast<const unsigned char *>(input.constData()),
                         static_cast<int>(input.size()))
            != 1
        || EVP_CipherFinal_ex(context.get(), out + written, &finalWritten) != 1)
        throw ECipherError(encrypt ? QStringLiteral("Encryption failed")
                                   : QStringLiteral("The cipher text is damaged or the key is wrong"));
    output.truncate(written + finalWritten);
    return output;
}

} // namespace

QString AESEncryptTextWithIV(const QString &plainText, const QString &keyText, const QString &ivText)
{
    const QByteArray sealed = runCipher(Utf16LEBytes(plainText), keyBytes(keyText), ivText, true);
    return QString::fromLatin1(sealed.toBase64());
}

QString AESDecryptTextWithIV(const QString &cipherText, const QString &keyText, const QString &ivText)
{
    const QByteArray key = keyBytes(keyText);
    QByteArray base64 = cipherText.toLatin1();
    base64.replace('\r', "").replace('\n', "").replace(' ', "");
    const auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    // Example: "Merhaba dünya" is 13 units, 26 bytes and 32 cipher bytes. Dropping its last four
    // Base64 characters leaves 30 bytes, which is not a whole number of blocks.
    if (!decoded || decoded.decoded.isEmpty() || decoded.decoded.size() % kBlockBytes != 0)
        throw ECipherError(QStringLiteral("The cipher text is not valid"));
    const QByteArray plain = runCipher(decoded.decoded, key, ivText, false);
    // UTF-16 needs two bytes per unit, so a plain text of odd length cannot be a text.
    if (plain.size() % 2 != 0)
        throw ECipherError(QStringLiteral("The cipher text is damaged or the key is wrong"));
    QString text(plain.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(static_cast<char16_t>(static_cast<unsigned char>(plain[2 * i])
                                              | (static_cast<unsigned char>(plain[2 * i + 1]) << 8)));
    return text;
}

QString AESEncryptText(const QString &plainText, const QString &keyText)
{
    return AESEncryptTextWithIV(plainText, keyText, platform::settings().text(kCipherIV));
}

QString AESDecryptText(const QString &cipherText, const QString &keyText)
{
    return AESDecryptTextWithIV(cipherText, keyText, platform::settings().text(kCipherIV));
}

QString AESKeyFromText(const QString &text)
{
    QString cleaned = text;
    cleaned.remove(u';').remove(u':');
    // Example: "{AB-CD}" triples to 21 characters, fewer than 32, so keyBytes pads it with zero
    // bytes. An empty text gives the empty key, which the cipher refuses.
    return (cleaned + cleaned + cleaned).left(kKeyBytes);
}

QString ScrambleText(const QString &text)
{
    const int multiplier = platform::settings().integer(kScrambleMultiplier);
    const int addend = platform::settings().integer(kScrambleAddend);
    // Only an odd multiplier is invertible modulo 65536, so only then does each unit map to a
    // distinct unit.
    if (multiplier % 2 == 0)
        throw ECipherError(QStringLiteral("The scramble multiplier setting must be odd"));
    QString result(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const quint32 unit = text[i].unicode();
        // Unsigned 32-bit arithmetic wraps without overflow faults, and the mask keeps the low 16
        // bits. With multiplier 3 and addend 1, 'A' (65) becomes 196.
        result[i] = QChar(static_cast<char16_t>((unit * static_cast<quint32>(multiplier)
                                                 + static_cast<quint32>(addend))
                                                & 0xFFFF));
    }
    return result;
}

QByteArray Utf16LEBytes(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (const QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

} // namespace services
