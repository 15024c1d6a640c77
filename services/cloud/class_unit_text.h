#pragma once
// A Kestrel class unit as the library scripter registers it: the type header
// becomes a comment of the base language, and a leading class directive
// names the unit's class in upper case.

#include <QString>

namespace services {

// The text unchanged when no header is found (no line with "TYPE", no line
// with "=" and "CLASS", or the class line before the type line) or the class
// name is empty.
QString ConvertClassUnitText(const QString &unitText);

} // namespace services
