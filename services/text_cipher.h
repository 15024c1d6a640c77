#pragma once
// The text cipher of cloud commands and project values: AES-256-CBC with
// PKCS7 padding over the text's UTF-16LE code units, a fixed IV (setting
// cipher/iv), Base64 output without line breaks.
//
// Key bytes: the key text's UTF-8 bytes, cut to 32 or filled up to 32 with
// zero bytes (keys from AESKeyFromText are 32 ASCII characters). An empty key
// is refused: encrypting with it would protect nothing.

#include <QByteArray>
#include <QString>

namespace services {

// Raise ECipherError for an empty key, a bad IV setting, and cipher text that
// is not Base64, not whole blocks, wrongly padded or not UTF-16.
QString AESEncryptText(const QString &plainText, const QString &keyText);
QString AESDecryptText(const QString &cipherText, const QString &keyText);
// The same cipher with another IV (16 Latin-1 characters), for files that
// have an IV of their own.
QString AESEncryptTextWithIV(const QString &plainText, const QString &keyText, const QString &ivText);
QString AESDecryptTextWithIV(const QString &cipherText, const QString &keyText, const QString &ivText);

// Removes every ";" and ":", then repeats the rest three times and keeps the
// first 32 characters.
QString AESKeyFromText(const QString &text);

// Each UTF-16 unit c becomes (c * multiplier + addend) mod 65536 with the
// constants of the settings (cipher/scramble_multiplier, .../addend).
QString ScrambleText(const QString &text);

// The text's UTF-16 code units, low byte first, lone surrogates included:
// the bytes the cipher and the cloud's password hash read.
QByteArray Utf16LEBytes(const QString &text);

} // namespace services
