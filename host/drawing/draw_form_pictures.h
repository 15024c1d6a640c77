#pragma once
// The pictures of the drawing form: its stamps ("Heart", "Flame", "Dragon",
// "Castle", "Unicorn", "Sword", "Face", "Diamond", "Text") and its tools
// ("None", "Draw", "Line", "Filled Rectangle", "Rectangle", "Filled
// Ellipse", "Ellipse", "Erase Rectangle", "Clear"), drawn in code so that no
// picture file has to travel with the program.

#include <QImage>
#include <QString>

namespace host {

// A 48 by 48 picture; transparent for a name it does not know.
QImage DrawFormStampPicture(const QString &name);
// A 32 by 32 picture in grey strokes (for the dark menu and either bar).
QImage DrawFormToolPicture(const QString &tool);

} // namespace host
