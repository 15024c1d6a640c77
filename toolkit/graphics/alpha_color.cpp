/*
 * Converts colours between their 32-bit ARGB values and the text identifiers form texts use. A
 * name table is built once, on first use, from Qt's web colour names. Name lookups use lower-cased
 * keys, so case is ignored, while the reverse map keeps the first name met for each value. Any
 * colour without a name is read or written as hexadecimal digits.
 */
#include "toolkit/graphics/alpha_color.h"

#include <QHash>

#include <vector>

namespace toolkit {

namespace {

struct ColorNames {
    QHash<QString, TAlphaColor> byLowerName;
    QHash<TAlphaColor, QString> byColor;
};

const ColorNames &colorNames()
{
    // A function-local static, so the table is built on the first call only; C++ makes that
    // initialisation thread-safe.
    static const ColorNames names = [] {
        ColorNames built;
        auto add = [&built](const QString &name, TAlphaColor color) {
            built.byLowerName.insert(name.toLower(), color);
            // The first name of a colour is the one written (gray, not grey).
            if (!built.byColor.contains(color))
                built.byColor.insert(color, name);
        };
        // Added first, so value 0 is written back as claNull.
        add(QStringLiteral("claNull"), claNull);
        for (const QString &web : QColor::colorNames()) {
            // "transparent" is skipped, so no claTransparent name exists.
            if (web == QLatin1String("transparent"))
                continue;
            // Only the first letter is upper-cased; for example, "aliceblue" becomes
            // "claAliceblue".
            add(QStringLiteral("cla") + web.front().toUpper() + web.mid(1), FromQColor(QColor(web)));
        }
        return built;
    }();
    return names;
}

// Parses base 16, then requires exactly 8 digits with alpha or 6 without; six digits get an opaque
// alpha ORed in, so "102030" gives 0xFF102030.
std::optional<TAlphaColor> hexColor(const QString &digits, bool withAlpha)
{
    bool ok = false;
    const quint32 value = digits.toUInt(&ok, 16);
    // Both checks must pass: "x12" fails on length and "xGG000000" fails on parsing.
    if (!ok || digits.size() != (withAlpha ? 8 : 6))
        return std::nullopt;
    return withAlpha ? value : (0xFF000000u | value);
}

} // namespace

QString AlphaColorToIdent(TAlphaColor color)
{
    const auto &names = colorNames();
    auto it = names.byColor.constFind(color);
    if (it != names.byColor.constEnd())
        return it.value();
    // Fallback form with eight zero-padded, upper-cased hex digits; for example, 0x0000000A gives
    // "x0000000A".
    return QStringLiteral("x") + QStringLiteral("%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<TAlphaColor> IdentToAlphaColor(const QString &ident)
{
    if (ident.isEmpty())
        return std::nullopt;
    const QChar first = ident.front();
    // The "x" and "$" forms always need all eight digits.
    if (first == u'x' || first == u'$')
        return hexColor(ident.mid(1), true);
    // A "#" identifier of length 9 carries alpha; any other length must have six digits. So
    // "#80102030" gives 0x80102030, "#102030" gives 0xFF102030, and seven digits fail.
    if (first == u'#')
        return hexColor(ident.mid(1), ident.size() == 9);
    const auto &names = colorNames();
    // The key is lower-cased to match the table, so "CLAred" finds claRed.
    auto it = names.byLowerName.constFind(ident.toLower());
    if (it == names.byLowerName.constEnd())
        return std::nullopt;
    return it.value();
}

} // namespace toolkit
