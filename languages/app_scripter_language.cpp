#include "languages/app_scripter_language.h"

#include <QStringList>

namespace {

// The source upper-cased, split into lines at CR, LF or CR LF, with every
// blank and tab removed. Upper-casing is ASCII only: a Turkish fold would
// turn "begin" into "BEGİN".
QStringList normalisedLines(const QString &source)
{
    QString text;
    text.reserve(source.size());
    for (const QChar c : source) {
        const char16_t u = c.unicode();
        if (u == u' ' || u == u'\t')
            continue;
        text.append(QChar((u >= u'a' && u <= u'z') ? char16_t(u - 32) : u));
    }
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A last line break closes the last line; it does not open an empty one.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

// Both lines occur, and the first occurrence of each is not the first line.
bool hasPairBelowFirstLine(const QString &source, QLatin1String open, QLatin1String close)
{
    const QStringList lines = normalisedLines(source);
    return lines.indexOf(open) >= 1 && lines.indexOf(close) >= 1;
}

} // namespace

bool SourceHasBeginEnd(const QString &source)
{
    return hasPairBelowFirstLine(source, QLatin1String("BEGIN"), QLatin1String("END;"));
}

bool SourceHasBeginEnd2(const QString &source) { return SourceHasBeginEnd(source); }

bool SourceHasBraces(const QString &source)
{
    return hasPairBelowFirstLine(source, QLatin1String("{"), QLatin1String("}"));
}

TScriptLanguage DetectScriptLanguage(const QString &source)
{
    return !SourceHasBeginEnd(source) && SourceHasBraces(source) ? slKestrel : slPascal;
}

QString ScriptLanguageName(TScriptLanguage language)
{
    return language == slKestrel ? QStringLiteral("Kestrel Language") : QStringLiteral("Base Language");
}
