#pragma once
// The size that every card of the project grid shares: the column width
// left after the spaces, and the tallest wrapped project name.

#include <QFont>
#include <QString>

namespace shell {

// (list width − (columns + 1) × space) / columns.
double ProjectItemWidth(double listWidth, int columns, double itemSpace);

// The height of the name wrapped (centred, no trimming) to `width`, plus one
// line of "m"; each is rounded to the nearest whole number, ties to even,
// before they are added.
int MeasuredNameHeight(const QFont &font, const QString &name, double width);

// Card height: the tallest name, the icon (as high as the card is wide) and 20.
double ProjectItemHeight(int maxNameHeight, double itemWidth);

} // namespace shell
