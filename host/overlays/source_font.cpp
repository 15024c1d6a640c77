#include "host/overlays/source_font.h"

#include <QFontDatabase>
#include <QFontInfo>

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
        // The font database calls an alias such as "monospace" fixed-pitch even
        // when it resolves to a proportional face; what matters is the face
        // a font of that family is drawn with.
        [](const QString &family) { return QFontInfo(QFont(family)).fixedPitch(); });
    return chosen;
}

} // namespace host
