#pragma once
// The chat-completions wire format: the request body built from a snapshot
// of the history, and the reading of the service's answer.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace host {

enum class ChatRole { System, User, Assistant };

struct ChatEntry {
    ChatRole role;
    QString content;
    QString tag;  // GUID text; a "/system " message's two entries share it
};

struct ChatRequestParams {
    QString model;        // empty: not sent
    int maxTokens = 1024;
    float temperature = 0.2f;
    QString user;         // empty: not sent
};

QByteArray chatRequestBody(const std::vector<ChatEntry> &messages, const ChatRequestParams &params);

// What came back: the contents of the choices in order, or an error text;
// `serviceError` marks errors that the service itself reported in its error
// object (a refused key, a bad request), as opposed to transport failures
// and unreadable answers.
struct ChatAnswer {
    QStringList choices;
    QString error;
    bool serviceError = false;
    bool failed() const { return !error.isEmpty(); }
};

// Reads an answer that arrived with an HTTP status.
ChatAnswer readChatAnswer(int httpStatus, const QByteArray &body);

} // namespace host
