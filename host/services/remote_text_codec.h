#pragma once
// How the remote service protects its texts with a token K:
//   encode: [zip: the UTF-8 bytes compressed with zlib at the maximum level,
//           written as Base64 in lines of 76 characters joined by CR LF], then
//           AESEncryptText with AESKeyFromText(K);
//   decode: AESDecryptText with that key, then [zip: Base64 (line breaks
//           allowed), zlib, UTF-8].
// The empty text stays empty both ways. The service on the other side does
// the same, so the order of the steps and the line form are its contract.

#include <QByteArray>
#include <QString>

namespace host {

// Raise services::ECipherError (an empty key, damaged cipher text) or
// ERemoteDataError (damaged compressed data).
QString RemoteEncode(const QString &value, const QString &token, bool zip);
QString RemoteDecode(const QString &value, const QString &token, bool zip);

// The platform's standard Base64 form: lines of 76 characters joined by
// CR LF.
QString Base64Lines(const QByteArray &bytes);
// The zip step alone.
QString ZipToBase64Lines(const QString &text);
QString UnzipFromBase64(const QString &base64);

} // namespace host
