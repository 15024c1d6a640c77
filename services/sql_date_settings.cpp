/*
 * Builds, on the first call only, English-based format settings with dash dates, colon times and a
 * dot decimal, and returns that same object on every later call.
 */
#include "services/sql_date_settings.h"

namespace services {

const rtl::FormatSettings &SQLDateSettings()
{
    static const rtl::FormatSettings settings = [] {
        rtl::FormatSettings s = rtl::englishFormatSettings();
        s.dateSeparator = u'-';
        s.timeSeparator = u':';
        s.decimalSeparator = u'.';
        s.shortDateFormat = QStringLiteral("yyyy/mm/dd");
        s.longTimeFormat = QStringLiteral("hh:nn:ss");
        s.shortTimeFormat = QStringLiteral("hh:nn");
        return s;
    }();
    return settings;
}

} // namespace services
