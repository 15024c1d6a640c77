/*
 * Turns a combo's item parameter into item texts: a JSON form read through nlohmann-backed
 * parsing, a one-character separator split, or one item per line, chosen by Value_Str.
 */
#include "shell/templates/detail/combo_items.h"

#include "rtl/exception.h"
#include "services/base_text.h"
#include "services/json_text.h"

#include <nlohmann/json.hpp>

namespace shell::templates::detail {

namespace {

QStringList itemsOfJSON(const QString &objects, const QString &comboName)
{
    // The text holds comma-separated objects without brackets, so wrapping them makes one array;
    // for example {"ItemString":"Open"},{"ItemString":"Done"} becomes a two-element array.
    const services::ParsedJson parsed = services::ParseJsonText(u'[' + objects + u']');
    if (!parsed.ok())
        throw rtl::Exception(QStringLiteral("The items of %1 are not JSON").arg(comboName));
    const services::Json &rows = parsed.value;
    QStringList items;
    for (const auto &row : rows) {
        // Array elements that are not objects add no item, so the list can be shorter than the
        // array.
        if (!row.is_object())
            continue;
        const auto item = row.find("ItemString");
        // A row without ItemString still adds an empty item, and a non-string value is kept as its
        // JSON text, so 5 becomes "5".
        if (item == row.end())
            items.append(QString());
        else if (item->is_string())
            items.append(QString::fromStdString(item->get<std::string>()));
        else
            items.append(QString::fromStdString(item->dump()));
    }
    return items;
}

} // namespace

QStringList ComboItemsFromParam(const services::TParamValue &param, const QString &comboName)
{
    if (param.Value_Str.toUpper() == QLatin1String("JSON")) {
        // A blank JSON text gives no items without being parsed.
        if (param.Value_Text.trimmed().isEmpty())
            return {};
        return itemsOfJSON(param.Value_Text, comboName);
    }
    // Empty parts are kept, as the test shows: "a b,,c" gives three items.
    if (param.Value_Str.size() == 1)
        return services::SplitToList(param.Value_Text, param.Value_Str.at(0), false);
    return services::SplitTextLines(param.Value_Text);
}

} // namespace shell::templates::detail
