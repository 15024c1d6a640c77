#include "shell/projects/project_grid_sizing.h"

#include <QFontMetricsF>
#include <QRectF>

#include <cmath>

namespace shell {

namespace {

// std::nearbyint rounds in the current mode, which is to nearest with ties
// to even unless somebody changed it; this does not depend on that.
int roundTiesToEven(double value)
{
    const double down = std::floor(value);
    const double fraction = value - down;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(down, 2.0) != 0.0))
        return int(down) + 1;
    return int(down);
}

} // namespace

double ProjectItemWidth(double listWidth, int columns, double itemSpace)
{
    if (columns < 1)
        return 0;
    return (listWidth - (columns + 1) * itemSpace) / columns;
}

int MeasuredNameHeight(const QFont &font, const QString &name, double width)
{
    const QFontMetricsF metrics(font);
    const QRectF laidOut = metrics.boundingRect(QRectF(0, 0, std::max(width, 1.0), 65535),
                                                Qt::AlignTop | Qt::AlignHCenter | Qt::TextWordWrap, name);
    const QRectF oneLine = metrics.boundingRect(QStringLiteral("m"));
    return roundTiesToEven(laidOut.height()) + roundTiesToEven(oneLine.height());
}

double ProjectItemHeight(int maxNameHeight, double itemWidth) { return maxNameHeight + itemWidth + 20; }

} // namespace shell
