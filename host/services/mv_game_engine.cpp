/*
 * Asks the cloud's game-engine procedure for a command and its data, and rewrites the answer's
 * Word and MeanText fields as a compact, ordered JSON object for scripts.
 */
#include "host/services/mv_game_engine.h"

#include "services/cloud/cloud_procedures.h"

#include <nlohmann/json.hpp>

namespace host {

TmvGameEngine::TmvGameEngine(QObject *owner) : QObject(owner) {}

QString TmvGameEngine::WordService(const QString &mvCommand, const QString &mvData)
{
    const std::unique_ptr<services::TMvJSONQuery> answer = services::CloudServiceGameEngineGetData(mvCommand, mvData);
    if (!answer || !answer->findField(QStringLiteral("Word")))
        return QString();
    nlohmann::ordered_json word;
    word["Word"] = answer->fieldByName(QStringLiteral("Word")).asString().toStdString();
    word["MeanText"] = answer->fieldByName(QStringLiteral("MeanText")).asString().toStdString();
    // An indent of -1 writes no blanks, and the replace handler puts a replacement character in
    // place of invalid UTF-8 instead of throwing.
    return QString::fromStdString(word.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

} // namespace host
