#include "host/overlays/source_font.h"

#include <QFontDatabase>

namespace host {

QString ChooseSourceFontFamily(const QStringList &installed, const QString &systemFixed,
                               const std::function<bool(const QString &)> &isFixedPitch)
{
    const QString preferred = QStringLiteral("Consolas");
    for (const QString &family : installed)
        if (family.compare(preferred, Qt::CaseInsensitive) == 0 && isFixedPitch(family))
            return family;
    if (installed.contains(systemFixed, Qt::CaseInsensitive) && isFixedPitch(systemFixed))
        return systemFixed;
    for (const QString &family : installed)
        if (isFixedPitch(family))
            return family;
    return systemFixed;
}

QString SourceFontFamily()
{
    static const QString chosen = ChooseSourceFontFamily(
        QFontDatabase::families(), QFontDatabase::systemFont(QFontDatabase::FixedFont).family(),
        [](const QString &family) { return QFontDatabase::isFixedPitch(family); });
    return chosen;
}

} // namespace host
