// The QR code library's functions that the QR code control calls, as calls
// into the library opened on first use (platform/lazy_library.h): only
// forms that show a QR code need it.

#include "platform/lazy_library.h"

#include <qrencode.h>

#define MORVANE_QRENCODE(function) platform::lazyFunction<&(function)>(MORVANE_QRENCODE_LIBRARY, #function)

extern "C" {

QRcode *QRcode_encodeData(int size, const unsigned char *data, int version, QRecLevel level)
{
    return MORVANE_QRENCODE(QRcode_encodeData)(size, data, version, level);
}

void QRcode_free(QRcode *qrcode) { MORVANE_QRENCODE(QRcode_free)(qrcode); }

} // extern "C"
