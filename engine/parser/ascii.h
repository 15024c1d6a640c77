#pragma once
// Case folding for grammar text, keywords and names. Deliberately ASCII only:
// a locale-aware fold would turn "i" into a dotted capital under a Turkish
// locale and stop "if" or "begin" from matching.

#include <QStringView>

namespace syntax_parser {

inline constexpr char16_t asciiUpper(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
}

inline constexpr char16_t asciiLower(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}

inline constexpr bool isAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

inline constexpr bool isAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

inline constexpr bool isAsciiIdentifierChar(char16_t c)
{
    return isAsciiLetter(c) || isAsciiDigit(c) || c == u'_';
}

inline bool equalsIgnoreAsciiCase(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (asciiUpper(a[i].unicode()) != asciiUpper(b[i].unicode()))
            return false;
    return true;
}

QString asciiLowered(QStringView text);

} // namespace syntax_parser
