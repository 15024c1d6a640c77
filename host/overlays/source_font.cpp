#include "host/overlays/source_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace host {

QString SourceFontFamily()
{
    static const QString preferred = QStringLiteral("Consolas");
    if (QFontDatabase::families().contains(preferred, Qt::CaseInsensitive))
        return preferred;
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}

} // namespace host
