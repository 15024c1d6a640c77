/*
 * Parses a style text once into a JSON object held in members_, then answers lookups by key
 * ignoring case. The constructor picks the object: the text itself, or the first element of an
 * array. find walks its members in document order. text and integer turn the found value into a
 * string or an int, and integer falls back to converting what text returns.
 */
#include "host/controls/style/style_text.h"

#include "rtl/conversions.h"
#include "rtl/string_routines.h"
#include "services/json_text.h"

#include <cmath>

namespace host::controls {

using Json = nlohmann::ordered_json;

TStyleText::TStyleText(const QString &text)
{
    // Through the one reader that refuses hostile nesting; text it does not
    // take styles nothing.
    services::ParsedJson parsed = services::ParseJsonText(text);
    // A parse failure leaves a null document, which fails the object test below, so members_ stays
    // the empty object.
    Json document = parsed.ok() ? std::move(parsed.value) : Json();
    if (document.is_array() && !document.empty())
        document = document.front();
    if (document.is_object())
        members_ = std::move(document);
}

const Json *TStyleText::find(const QString &key) const
{
    // A linear scan, so of keys differing only in case the first in the text wins.
    for (auto it = members_.begin(); it != members_.end(); ++it)
        if (rtl::CompareText(QString::fromStdString(it.key()), key) == 0)
            return &it.value();
    return nullptr;
}

QString TStyleText::text(const QString &key) const
{
    const Json *value = find(key);
    if (!value || value->is_null())
        return QString();
    if (value->is_string())
        return QString::fromStdString(value->get<std::string>());
    if (value->is_boolean())
        return value->get<bool>() ? QStringLiteral("True") : QStringLiteral("False");
    if (value->is_number_float())
        return rtl::FloatToStr(value->get<double>());
    // Integers and nested objects or arrays come out as compact JSON, e.g. 42 gives "42".
    return QString::fromStdString(value->dump());
}

int TStyleText::integer(const QString &key) const
{
    const Json *value = find(key);
    if (!value || value->is_null())
        return 0;
    if (value->is_number_integer() || value->is_number_unsigned()) {
        const auto number = value->get<qint64>();
        if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
            return int(number);
    }
    if (value->is_number_float()) {
        // Rounds to nearest under the default rounding mode, ties to even: 2.5 gives 2, 3.5 gives
        // 4.
        const double number = std::nearbyint(value->get<double>());
        if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
            return int(number);
    }
    // Strings, booleans and numbers outside int range go through their text: "12" gives 12, and
    // true becomes "True" before conversion.
    return rtl::StrToInt(text(key));
}

} // namespace host::controls
