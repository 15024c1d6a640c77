/*
 * Turns rows of texts into semicolon-separated CSV lines, reduces a name to one file-name
 * component, and writes the lines to disk. CsvLine quotes each field through CsvField and joins
 * the results with ";". CsvFilePath puts the folder, SafeFileNameComponent's result and ".csv"
 * together. WriteCsvFile stores the lines through QSaveFile, so the target is replaced only when
 * the write is committed. The functions share no state.
 */
#include "shell/templates/csv_export.h"

#include <QDir>
#include <QSaveFile>

namespace shell::templates {

// Quotes only when a field holds ";", CR, LF or a double quote. A comma stays bare because ";" is
// the separator.
QString CsvField(const QString &text)
{
    static const QString needsQuotes = QStringLiteral(";\r\n\"");
    bool quote = false;
    for (const QChar c : text)
        quote = quote || needsQuotes.contains(c);
    if (!quote)
        return text;
    QString doubled = text;
    // Inner quotes are doubled before the outer pair is added, so the outer quotes are not doubled
    // too: say "hi" becomes "say ""hi""" inside quotes.
    doubled.replace(u'"', QStringLiteral("\"\""));
    return u'"' + doubled + u'"';
}

QString CsvLine(const QStringList &fields)
{
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString &field : fields)
        quoted.append(CsvField(field));
    // Empty fields leave bare separators: "", "" and "G;1" give ;;"G;1".
    return quoted.join(u';');
}

namespace {

// Trace of "../../etc/passwd": the slashes become "_", giving ".._.._etc_passwd". Trimming drops
// the two leading dots, leaving "_.._etc_passwd". The ".." replacement then gives "___etc_passwd".
QString sanitised(const QString &name)
{
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    QString result;
    result.reserve(name.size());
    for (const QChar c : name)
        result += (c.unicode() < 0x20 || c.unicode() == 0x7F || refused.contains(c)) ? QChar(u'_') : c;
    // Leading and trailing blanks and dots: no hidden file, no "..".
    qsizetype first = 0;
    qsizetype last = result.size();
    while (first < last && (result[first].isSpace() || result[first] == u'.'))
        ++first;
    while (last > first && (result[last - 1].isSpace() || result[last - 1] == u'.'))
        --last;
    result = result.mid(first, last - first);
    result.replace(QStringLiteral(".."), QStringLiteral("_"));
    return result;
}

} // namespace

// A name that reduces to nothing, such as ".." or blanks, gives the sanitised fallback, and "List"
// when that is empty too.
QString SafeFileNameComponent(const QString &name, const QString &fallback)
{
    const QString safe = sanitised(name);
    if (!safe.isEmpty())
        return safe;
    const QString safeFallback = sanitised(fallback);
    return safeFallback.isEmpty() ? QStringLiteral("List") : safeFallback;
}

QString CsvFilePath(const QString &folder, const QString &name, const QString &fallback)
{
    QString base = folder;
    // A "/" is added only between a non-empty folder and the name, so "/files" and "a/b" give
    // "/files/a_b.csv", and an empty folder gives a bare file name.
    if (!base.isEmpty() && !base.endsWith(u'/') && !base.endsWith(QDir::separator()))
        base += u'/';
    return base + SafeFileNameComponent(name, fallback) + QStringLiteral(".csv");
}

bool WriteCsvFile(const QString &path, const QStringList &lines)
{
    // Blank-only lines count as empty, and the return comes before QSaveFile is made, so an
    // existing file at path stays untouched.
    if (lines.join(QString()).trimmed().isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const QString &line : lines)
        file.write((line + QStringLiteral("\r\n")).toUtf8());
    return file.commit();
}

} // namespace shell::templates
