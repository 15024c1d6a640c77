/*
 * Converts the grid's default-draw-cell settings to and from the text of one JSON object, and
 * moves that text through the script console, files and streams. Every save path starts from
 * JSON(), which is ToJSON with nothing ignored, and every load path ends in SetJSON. SetJSON
 * parses the whole text first, so text that is not an object throws before any property changes.
 * After that it assigns only members whose name and JSON type both match a property.
 */
#include "host/forms/basis/grid_default_draw_cell.h"

#include "host/app/script_console.h"
#include "host/app/script_host.h"
#include "rtl/bounded_file.h"
#include "rtl/exception.h"
#include "rtl/in_out_error.h"
#include "services/json_text.h"
#include "toolkit/data/stream.h"

#include <QFileInfo>
#include <QSaveFile>

#include <nlohmann/json.hpp>

namespace host {

namespace {

using Json = nlohmann::ordered_json;

// Accepts only a JSON object. The error message quotes at most the first 80 characters of the
// text.
Json parsed(const QString &text)
{
    services::ParsedJson json = services::ParseJsonText(text);
    if (!json.ok() || !json.value.is_object())
        throw rtl::EConvertError(QStringLiteral("Invalid JSON: '%1'").arg(text.left(80)));
    return std::move(json.value);
}

} // namespace

QString TMVGridDefaultDrawCell::ToJSON(const QStringList &AIgnoreProperties) const
{
    Json json = Json::object();
    // Names to ignore match regardless of case, so "usedefaultdrawcell" drops UseDefaultDrawCell.
    // Because ordered_json keeps insertion order, the output lists properties in the order they
    // are added below.
    const auto add = [&](const char *name, auto value) {
        if (!AIgnoreProperties.contains(QLatin1String(name), Qt::CaseInsensitive))
            json[name] = value;
    };
    add("UseDefaultDrawCell", UseDefaultDrawCell);
    add("ColorControlColID", ColorControlColID);
    add("ColorControlCellValue", ColorControlCellValue.toStdString());
    return QString::fromStdString(json.dump());
}

void TMVGridDefaultDrawCell::SetJSON(const QString &value)
{
    const Json json = parsed(value);
    for (const auto &[key, member] : json.items()) {
        const QString name = QString::fromStdString(key);
        // Names match regardless of case. A value of the wrong type, such as "ColorControlColID":
        // "3", leaves that property unchanged.
        if (name.compare(QLatin1String("UseDefaultDrawCell"), Qt::CaseInsensitive) == 0 && member.is_boolean())
            UseDefaultDrawCell = member.get<bool>();
        else if (name.compare(QLatin1String("ColorControlColID"), Qt::CaseInsensitive) == 0 && member.is_number_integer())
            ColorControlColID = member.get<int>();
        else if (name.compare(QLatin1String("ColorControlCellValue"), Qt::CaseInsensitive) == 0 && member.is_string())
            ColorControlCellValue = QString::fromStdString(member.get<std::string>());
    }
}

void TMVGridDefaultDrawCell::Log() const
{
    if (TmvConsole *console = ScriptConsole())
        console->Text(JSON());
}

void TMVGridDefaultDrawCell::SaveToJSONFile(const QString &AFileName) const
{
    QSaveFile file(AFileName);
    // QSaveFile replaces the target only on commit, so a failed open, write or commit leaves any
    // earlier file untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(JSON().toUtf8()) < 0 || !file.commit())
        throw rtl::EInOutError(5);
}

void TMVGridDefaultDrawCell::LoadFromJSONFile(const QString &AFileName)
{
    // A missing file raises before any read is tried.
    if (!QFileInfo::exists(AFileName))
        throw rtl::EInOutError(2);
    // Regular files only, of a size a setting can have.
    const rtl::BoundedRead file = rtl::ReadBoundedFile(AFileName, 16 * 1024 * 1024);
    if (!file.ok())
        throw rtl::EInOutError(5);
    SetJSON(QString::fromUtf8(file.bytes));
}

void TMVGridDefaultDrawCell::SaveToJSONStream(toolkit::TStream *AStream) const
{
    // A null stream does nothing and raises nothing.
    if (!AStream)
        return;
    AStream->writeAll(JSON().toUtf8());
}

void TMVGridDefaultDrawCell::LoadFromJSONStream(toolkit::TStream *AStream)
{
    if (!AStream)
        return;
    SetJSON(QString::fromUtf8(AStream->readToEnd()));
}

} // namespace host
