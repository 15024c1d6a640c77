#pragma once
// TmvGameEngine: the word-game data service of the cloud, for scripts.

#include <QObject>
#include <QString>

namespace host {

class TmvGameEngine : public QObject {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TmvGameEngine(QObject *owner = nullptr);

    // The cloud's game data for the pair as the JSON object
    // {"Word":...,"MeanText":...}; empty when the answer has no field "Word"
    // (or no answer came, offline). Errors of the call reach the script.
    Q_INVOKABLE QString WordService(const QString &mvCommand, const QString &mvData);
};

} // namespace host
