/*
 * Implements the scripts' string routines over QString. These cover 1-based index clamping for
 * Copy, Delete, Insert and Pos, trimming of code units up to space, ASCII-only case folding and
 * ordinal comparison, and locale-aware case mapping and collation driven by collationLocale. The
 * Ansi routines build their QLocale or QCollator anew from the settings on every call, so nothing
 * carries over between calls with different settings.
 */
#include "rtl/string_routines.h"

#include <QCollator>
#include <QLocale>

namespace rtl {

QString Copy(const QString &s, qint64 index, qint64 count)
{
    const qint64 length = s.size();
    // Example: Copy("hello", 2, 10) takes min(10, 5-2+1) = 4 units, giving "ello". An index of 0
    // or below starts at the first unit, and an index past the length gives an empty result.
    if (index < 1)
        index = 1;
    if (index > length || count <= 0)
        return {};
    return s.mid(qsizetype(index - 1), qsizetype(std::min(count, length - index + 1)));
}

void Delete(QString &s, qint64 index, qint64 count)
{
    const qint64 length = s.size();
    // Unlike in Copy, an index below 1 is not clamped here, and nothing is removed.
    if (index < 1 || index > length || count <= 0)
        return;
    s.remove(qsizetype(index - 1), qsizetype(std::min(count, length - index + 1)));
}

void Insert(const QString &substr, QString &dest, qint64 index)
{
    const qint64 length = dest.size();
    if (index < 1)
        index = 1;
    if (index > length + 1)
        index = length + 1;
    dest.insert(qsizetype(index - 1), substr);
}

int Pos(const QString &substr, const QString &s)
{
    if (substr.isEmpty())
        return 0;
    // indexOf returns -1 when the substring is absent, so adding 1 gives 0.
    return int(s.indexOf(substr, 0, Qt::CaseSensitive) + 1);
}

namespace {

bool isTrimmed(QChar c) { return c.unicode() <= u' '; }

char16_t asciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }
char16_t asciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

// Only the sign is meaningful: "ab" against "abc" gives -1, and "b" against "a" gives 1.
int compareWith(const QString &s1, const QString &s2, char16_t (*fold)(char16_t))
{
    const qsizetype n = std::min(s1.size(), s2.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int a = fold(s1[i].unicode());
        const int b = fold(s2[i].unicode());
        if (a != b)
            return a - b;
    }
    return int(s1.size() - s2.size());
}

char16_t identity(char16_t c) { return c; }

int collate(const QString &s1, const QString &s2, const FormatSettings &fs, Qt::CaseSensitivity cs)
{
    QCollator collator{QLocale(fs.collationLocale)};
    collator.setCaseSensitivity(cs);
    const int r = collator.compare(s1, s2);
    // The collator's result is folded to -1, 0 or 1.
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

} // namespace

QString Trim(const QString &s)
{
    qsizetype first = 0, last = s.size();
    while (first < last && isTrimmed(s[first]))
        ++first;
    while (last > first && isTrimmed(s[last - 1]))
        --last;
    return s.mid(first, last - first);
}

QString TrimLeft(const QString &s)
{
    qsizetype first = 0;
    while (first < s.size() && isTrimmed(s[first]))
        ++first;
    return s.mid(first);
}

QString TrimRight(const QString &s)
{
    qsizetype last = s.size();
    while (last > 0 && isTrimmed(s[last - 1]))
        --last;
    return s.left(last);
}

QString UpperCase(const QString &s)
{
    QString out = s;
    for (QChar &c : out)
        c = QChar(asciiUpper(c.unicode()));
    return out;
}

QString LowerCase(const QString &s)
{
    QString out = s;
    for (QChar &c : out)
        c = QChar(asciiLower(c.unicode()));
    return out;
}

namespace {

// Turkish and Azerbaijani pair dotted i with dotted capital I and dotless ı
// with dotless capital I; every other language takes Unicode's simple case
// mapping.
bool hasDottedIPairs(const FormatSettings &fs)
{
    if (fs.collationLocale.isEmpty())
        return false;
    const QLocale::Language language = QLocale(fs.collationLocale).language();
    return language == QLocale::Turkish || language == QLocale::Azerbaijani;
}

} // namespace

QString AnsiUpperCase(const QString &s, const FormatSettings &fs)
{
    const bool dotted = hasDottedIPairs(fs);
    QString out = s;
    for (QChar &c : out)
        c = dotted && c.unicode() == u'i' ? QChar(0x0130) : c.toUpper();
    return out;
}

QString AnsiLowerCase(const QString &s, const FormatSettings &fs)
{
    const bool dotted = hasDottedIPairs(fs);
    QString out = s;
    for (QChar &c : out) {
        // Plain "I" becomes dotless only under dotted settings, while "İ" becomes "i" under any
        // settings.
        if (dotted && c.unicode() == u'I')
            c = QChar(0x0131);
        else
            // Unicode's simple mapping takes capital dotted I to "i"; Qt leaves
            // it alone because the full mapping needs two code units.
            c = c.unicode() == 0x0130 ? QChar(u'i') : c.toLower();
    }
    return out;
}

int CompareStr(const QString &s1, const QString &s2) { return compareWith(s1, s2, identity); }
// CompareText folds only ASCII letters, so "ç" and "Ç" still differ.
int CompareText(const QString &s1, const QString &s2) { return compareWith(s1, s2, asciiUpper); }

int AnsiCompareStr(const QString &s1, const QString &s2, const FormatSettings &fs)
{
    return collate(s1, s2, fs, Qt::CaseSensitive);
}

int AnsiCompareText(const QString &s1, const QString &s2, const FormatSettings &fs)
{
    return collate(s1, s2, fs, Qt::CaseInsensitive);
}

bool IsValidIdent(const QString &s)
{
    if (s.isEmpty())
        return false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
        const bool digit = c >= u'0' && c <= u'9';
        // A digit is allowed only after the first unit, and any non-ASCII letter fails.
        if (!(letter || (i > 0 && digit)))
            return false;
    }
    return true;
}

} // namespace rtl
