/*
 * Splits text into lines at CR LF, LF or a lone CR, joins them back with CR LF, and maps a 0-based
 * offset in the joined text to a 1-based row and column by walking the lines.
 */
#include "engine/parser/text_lines.h"

QStringList SplitTextLines(const QString &text)
{
    QStringList lines;
    const QChar *data = text.constData();
    const qsizetype size = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = data[i].unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(QString(data + start, i - start));
        // A CR followed directly by LF counts as one break, so the LF is skipped rather than
        // ending an empty line.
        if (c == u'\r' && i + 1 < size && data[i + 1].unicode() == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines.append(QString(data + start, size - start));
    return lines;
}

QString JoinTextLines(const QStringList &lines)
{
    return lines.join(QStringLiteral("\r\n"));
}

void StringsPosToRowCol(const QStringList &lines, int offset, int &row, int &col)
{
    if (offset < 0)
        offset = 0;
    qsizetype lineStart = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const qsizetype length = lines[i].size();
        // The line's characters and its CR LF belong to this row.
        const qsizetype next = lineStart + length + 2;
        const bool lastLine = i == lines.size() - 1;
        // The last line has no CR LF after it. With lines {"ab"}, offset 2 matches no line and
        // gives row 2, column 1.
        if (offset < next && (!lastLine || offset < lineStart + length)) {
            row = i + 1;
            const qsizetype column = offset - lineStart + 1;
            col = int(qMax<qsizetype>(1, qMin(column, length)));
            return;
        }
        lineStart = next;
    }
    row = int(lines.size()) + 1;
    col = 1;
}
