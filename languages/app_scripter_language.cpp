#include "languages/app_scripter_language.h"

#include <QLatin1String>

namespace {

// Whether source[begin, end) is `word` once blanks and tabs are dropped and
// ASCII letters upper-cased. Upper-casing is ASCII only: a Turkish fold would
// turn "begin" into "BEGİN".
bool lineIs(const QString &source, qsizetype begin, qsizetype end, QLatin1String word)
{
    qsizetype matched = 0;
    for (qsizetype i = begin; i < end; ++i) {
        const char16_t u = source[i].unicode();
        if (u == u' ' || u == u'\t')
            continue;
        const char16_t upper = (u >= u'a' && u <= u'z') ? char16_t(u - 32) : u;
        if (matched == word.size() || upper != char16_t(uchar(word[matched].toLatin1())))
            return false;
        ++matched;
    }
    return matched == word.size();
}

// Both words stand alone on a line (lines split at CR, LF or CR LF), and the
// first such line of each is not the first line. Read in place: the whole
// script goes through here before every compile.
bool hasPairBelowFirstLine(const QString &source, QLatin1String open, QLatin1String close)
{
    qsizetype firstOpen = -1;
    qsizetype firstClose = -1;
    qsizetype begin = 0;
    for (qsizetype line = 0; begin <= source.size() && (firstOpen < 0 || firstClose < 0); ++line) {
        qsizetype end = begin;
        while (end < source.size() && source[end] != u'\r' && source[end] != u'\n')
            ++end;
        if (firstOpen < 0 && lineIs(source, begin, end, open))
            firstOpen = line;
        if (firstClose < 0 && lineIs(source, begin, end, close))
            firstClose = line;
        if (end < source.size() && source[end] == u'\r' && end + 1 < source.size() && source[end + 1] == u'\n')
            ++end;
        begin = end + 1;
    }
    return firstOpen >= 1 && firstClose >= 1;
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
