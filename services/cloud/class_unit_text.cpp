/*
 * Turns a unit's type header into line comments behind a class directive. The code finds the first
 * line containing "TYPE" and the first line holding both "=" and "CLASS", in any letter case. It
 * takes the upper-cased text before "=" as the class name, comments out every line from the type
 * line through the class line, and joins all lines with CRLF after "{$CLASS name}".
 */
#include "services/cloud/class_unit_text.h"

#include "services/base_text.h"

#include <QStringList>

namespace services {

namespace {

// The lines from `first` to `last` turned into line comments.
void commentOut(QStringList &lines, qsizetype first, qsizetype last)
{
    for (qsizetype i = first; i <= last; ++i)
        lines[i].prepend(QStringLiteral("//"));
}

QString joinedWithDirective(const QString &className, const QStringList &lines)
{
    QString result = QStringLiteral("{$CLASS ") + className + u'}';
    for (const QString &line : lines)
        result += line + QStringLiteral("\r\n");
    return result;
}

} // namespace

QString ConvertClassUnitText(const QString &unitText)
{
    QStringList lines = SplitTextLines(unitText.trimmed());
    qsizetype typeLine = -1;
    qsizetype classLine = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString upper = lines[i].trimmed().toUpper();
        if (typeLine < 0 && upper.contains(QStringLiteral("TYPE")))
            typeLine = i;
        if (classLine < 0 && lines[i].contains(u'=') && upper.contains(QStringLiteral("CLASS")))
            classLine = i;
    }
    if (typeLine < 0 || classLine < 0 || typeLine > classLine)
        return unitText;

    QString className;
    const QString upperClassLine = lines[classLine].toUpper();
    const QString beforeEquals = upperClassLine.left(upperClassLine.indexOf(u'='));
    // For a one-line header, "TYPE TONE = CLASS END;" leaves "TYPE TONE " before "="; the text
    // after "TYPE" is trimmed to "TONE".
    if (typeLine == classLine) {
        const qsizetype type = beforeEquals.indexOf(QStringLiteral("TYPE"));
        className = (type >= 0 ? beforeEquals.mid(type + 4) : beforeEquals).trimmed();
    } else {
        className = beforeEquals.trimmed();
    }
    commentOut(lines, typeLine, classLine);
    // The lines were already commented out, but an empty name discards that work and returns the
    // original text.
    if (className.isEmpty())
        return unitText;
    return joinedWithDirective(className, lines);
}

} // namespace services
