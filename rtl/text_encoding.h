#pragma once
// Reading text that the old 8-bit code page may have written: UTF-8 when the
// bytes are valid UTF-8, else Windows-1254 (Turkish), else Latin-1, so no
// byte is ever lost.

#include <QByteArray>
#include <QString>

namespace rtl {

QString DecodeText(const QByteArray &bytes);

} // namespace rtl
