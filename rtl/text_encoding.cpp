/*
 * Tries strict UTF-8, then Windows-1254, then Latin-1, which maps every byte.
 */
#include "rtl/text_encoding.h"

#include <QStringDecoder>

namespace rtl {

QString DecodeText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    // isValid is false when Qt lacks this codec, and Latin-1 then takes over.
    QStringDecoder turkish("windows-1254");
    if (turkish.isValid()) {
        text = turkish(bytes);
        if (!turkish.hasError())
            return text;
    }
    return QString::fromLatin1(bytes);
}

} // namespace rtl
