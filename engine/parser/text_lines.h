#pragma once
// Source and grammar texts as lists of lines. Scripts arrive with CR LF, LF or
// lone CR line ends (they are edited on several systems); all three split a
// line, and the lines are joined back with CR LF, which is what comment pairs
// such as "//" to CR and the row/column arithmetic expect.

#include <QString>
#include <QStringList>

// Splits at CR LF, LF and a lone CR. A line break at the very end does not
// start another (empty) line.
QStringList SplitTextLines(const QString &text);

// The lines joined by CR LF, without a break after the last one.
QString JoinTextLines(const QStringList &lines);

// Converts a 0-based character offset into the text of `lines` (joined by
// CR LF) into a 1-based row and column. The column is clipped to the line's
// length (but never below 1); an offset at or past the end of the text gives
// the row after the last line, column 1.
void StringsPosToRowCol(const QStringList &lines, int offset, int &row, int &col);
