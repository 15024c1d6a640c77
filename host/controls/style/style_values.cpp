/*
 * Turns style words and colour texts into the toolkit's colour, layout, skin alignment and
 * list-view values. Each word reader compares without regard to case and falls back to a default
 * for unknown words, while the colour readers raise through StrToInt instead.
 */
#include "host/controls/style/style_values.h"

#include "rtl/conversions.h"
#include "rtl/string_routines.h"

#include <array>

namespace host::controls {

namespace {

bool sameText(const QString &a, const char16_t *b) { return rtl::CompareText(a, QString::fromUtf16(b)) == 0; }

} // namespace

toolkit::TAlphaColor MvHexToColor(const QString &text)
{
    QString digits = text;
    const qsizetype hash = digits.indexOf(u'#');
    if (hash >= 0)
        digits.remove(hash, 1);
    // Alpha starts fully opaque, and each pair is read as hexadecimal through the '$' prefix and
    // shifted into red, green, then blue: "#1A2B3C" gives 0xFF1A2B3C.
    quint32 color = 0xFF000000u;
    for (int pair = 0; pair < 3; ++pair) {
        const int byte = rtl::StrToInt(u'$' + digits.mid(pair * 2, 2));
        color |= quint32(byte & 0xFF) << (16 - 8 * pair);
    }
    return color;
}

toolkit::TAlphaColor StyleColor(const QString &text)
{
    if (sameText(text, u"null"))
        return toolkit::claNull;
    return MvHexToColor(text);
}

toolkit::TAlignLayout StyleAlignWord(const QString &word)
{
    static constexpr std::array<const char16_t *, 19> words = {
        u"Top",    u"Left",       u"Right",      u"Bottom",     u"MostTop",    u"MostBottom", u"MostLeft",
        u"MostRight", u"Client",  u"Contents",   u"Center",     u"VertCenter", u"HorzCenter", u"Horizontal",
        u"Vertical", u"Scale",    u"Fit",        u"FitLeft",    u"FitRight"};
    const QString trimmed = word.trimmed();
    for (size_t i = 0; i < words.size(); ++i)
        if (sameText(trimmed, words[i]))
            return toolkit::TAlignLayout(i + 1);
    return toolkit::TAlignLayout::None;
}

TSkinAlign StyleTextAlignWord(const QString &word)
{
    // Unlike StyleAlignWord the word is not trimmed, so " left" centres.
    if (sameText(word, u"left") || sameText(word, u"top"))
        return TSkinAlign::skaLeading;
    if (sameText(word, u"right") || sameText(word, u"bottom"))
        return TSkinAlign::skaTrailing;
    return TSkinAlign::skaCenter;
}

TMVListViewType StyleListTypeWord(const QString &word)
{
    if (sameText(word, u"Cart"))
        return lvtIcon;
    if (sameText(word, u"Fluid"))
        return lvtWaterfall;
    return lvtList;
}

} // namespace host::controls
