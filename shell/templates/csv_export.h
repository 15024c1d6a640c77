#pragma once
// The CSV file of a template list: one line per row, fields separated by
// ";", lines ended by CR LF, no header line, UTF-8 without a byte-order
// mark. A field holding ";", CR, LF or a double quote is put in double
// quotes with its inner quotes doubled, so that such texts keep their
// columns. The file lies in the project's files folder; its name comes from
// the screen's browse caption (cloud record names) and is reduced to one
// safe file-name component so that it cannot leave that folder.

#include <QString>
#include <QStringList>

namespace shell::templates {

QString CsvField(const QString &text);
QString CsvLine(const QStringList &fields);
// One file-name component: path separators, "..", control characters and
// the characters no file system takes become "_", surrounding blanks and
// dots go; an empty result is `fallback` (sanitised the same way).
QString SafeFileNameComponent(const QString &name, const QString &fallback);
// folder + the safe name + ".csv".
QString CsvFilePath(const QString &folder, const QString &name, const QString &fallback);
// Writes the lines (each ended by CR LF), replacing an existing file, and
// answers whether it was written. Nothing is written when the lines, joined
// and trimmed, are empty.
bool WriteCsvFile(const QString &path, const QStringList &lines);

} // namespace shell::templates
