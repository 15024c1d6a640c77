/*
 * Builds record texts with nlohmann ordered_json, so members keep insertion order and the library
 * escapes each value; the delete helpers only fill member lists for RecordArrayJSON.
 */
#include "shell/templates/detail/record_json.h"

#include <nlohmann/json.hpp>

namespace shell::templates::detail {

QString RecordArrayJSON(const TRecordMembers &members)
{
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    // A repeated name overwrites the earlier value in its first position rather than adding a
    // member.
    for (const auto &[name, value] : members)
        object[name.toStdString()] = value.toStdString();
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    array.push_back(std::move(object));
    return QString::fromStdString(array.dump());
}

QString DeleteRecordJSON(const QString &guidColumn, const QString &guid, const QString &nameColumn,
                         const QString &name)
{
    return RecordArrayJSON({{guidColumn, guid}, {nameColumn, name}, {QStringLiteral("Rec_Deleted"), QStringLiteral("1")}});
}

QString DeleteThreadJSON(const QString &threadGUID)
{
    return RecordArrayJSON({{QStringLiteral("Thread_GUID"), threadGUID}, {QStringLiteral("Rec_Deleted"), QStringLiteral("1")}});
}

} // namespace shell::templates::detail
