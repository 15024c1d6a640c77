#pragma once
// A Kestrel class unit as the library scripter registers it: the type header
// becomes a comment, and a leading class directive names the unit's class in
// upper case.
//
// Library units are compiled with the base language's grammar, which reads
// no plain braces as a comment (a brace there opens a block of Kestrel text
// taken for this language), so each header line becomes a line comment:
// "//" reads the same in both languages, and whatever the header holds
// (a block comment, a brace) cannot end it early.

#include <QString>

namespace services {

// The text unchanged when no header is found (no line with "TYPE", no line
// with "=" and "CLASS", or the class line before the type line) or the class
// name is empty.
QString ConvertClassUnitText(const QString &unitText);

} // namespace services
