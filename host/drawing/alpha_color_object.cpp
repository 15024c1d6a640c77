/*
 * Fills a script-visible colour object whose fields are named colours. Each field is set once in
 * the constructor, either from a short table or by Qt parsing the colour name, and
 * AlphaColorHelper shares one instance.
 */
#include "host/drawing/alpha_color_object.h"

#include "host/controls/style/style_values.h"

#include <QColor>
#include <QMetaProperty>

namespace host {

namespace {

// The colours that are not the web's.
const std::pair<const char *, quint32> ownValues[] = {
    {"clAlpha", 0xFF000000},
    {"clLtGray", 0xFFC0C0C0},
    {"clMedGray", 0xFFA0A0A0},
    {"clDkGray", 0xFF808080},
    {"clMoneyGreen", 0xFFC0DCC0},
    {"clLegacySkyBlue", 0xFFF0CAA6},
    {"clCream", 0xFFF0FBFF},
    {"clNull", 0x00000000},
};

} // namespace

TmvAlphaColor::TmvAlphaColor()
{
    const QMetaObject *meta = metaObject();
    // Starts at propertyOffset so that only this class's own fields are set, not QObject's.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty field = meta->property(i);
        const QLatin1String name(field.name());
        quint32 value = 0;
        bool own = false;
        for (const auto &[ownName, ownValue] : ownValues)
            if (name == QLatin1String(ownName)) {
                value = ownValue;
                own = true;
            }
        if (!own)
            value = QColor::fromString(name.mid(2)).rgba();
        field.write(this, value);
    }
}

quint32 TmvAlphaColor::mvHexToColor(const QString &sHexValue) const { return controls::MvHexToColor(sHexValue); }

TmvAlphaColor *AlphaColorHelper()
{
    // Built on the first call and kept for the rest of the program.
    static TmvAlphaColor helper;
    return &helper;
}

} // namespace host
