/*
 * Lowers only ASCII A to Z in a copy; every other character passes unchanged.
 */
#include "engine/parser/ascii.h"

#include <QString>

namespace syntax_parser {

QString asciiLowered(QStringView text)
{
    QString result(text.size(), Qt::Uninitialized);
    QChar *out = result.data();
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = QChar(asciiLower(text[i].unicode()));
    return result;
}

} // namespace syntax_parser
