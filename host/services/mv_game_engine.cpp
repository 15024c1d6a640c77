#include "host/services/mv_game_engine.h"

#include "services/cloud/cloud_procedures.h"

#include <nlohmann/json.hpp>

namespace host {

namespace {

// Text fields of cloud answers keep their JSON escapes (\" \\ \n ...). The
// value itself is what the writer gets, so the answer is escaped once; text
// that is not JSON string content goes as it stands.
std::string fieldValue(const services::TMvJSONQuery &answer, const QString &name)
{
    const std::string kept = answer.fieldByName(name).asString().toStdString();
    const nlohmann::ordered_json value = nlohmann::ordered_json::parse('"' + kept + '"', nullptr, false);
    return value.is_string() ? value.get<std::string>() : kept;
}

} // namespace

TmvGameEngine::TmvGameEngine(QObject *owner) : QObject(owner) {}

QString TmvGameEngine::WordService(const QString &mvCommand, const QString &mvData)
{
    const std::unique_ptr<services::TMvJSONQuery> answer = services::CloudServiceGameEngineGetData(mvCommand, mvData);
    if (!answer || !answer->findField(QStringLiteral("Word")))
        return QString();
    nlohmann::ordered_json word;
    word["Word"] = fieldValue(*answer, QStringLiteral("Word"));
    word["MeanText"] = fieldValue(*answer, QStringLiteral("MeanText"));
    return QString::fromStdString(word.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

} // namespace host
