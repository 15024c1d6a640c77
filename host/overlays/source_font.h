#pragma once
// The font family the console and the syntax form show source in: Consolas
// where it is installed, else the system's fixed-width font.

#include <QString>

namespace host {

QString SourceFontFamily();

} // namespace host
