/*
 * Gives gtest printers for QString and QStringList, so failed expectations show quoted text
 * instead of raw object bytes.
 */
#pragma once
// Readable Qt values in failed expectations.

#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }

inline void PrintTo(const QStringList &lines, std::ostream *out)
{
    *out << '{';
    for (const QString &line : lines)
        *out << " \"" << line.toStdString() << '"';
    *out << " }";
}
