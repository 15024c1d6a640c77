/*
 * Builds the JSON request body for a chat completion call and reads the service's reply into
 * either answer choices or an error text. Ordered JSON keeps the body's keys in insertion order.
 * Replies are parsed so that an unreadable body still produces an error answer.
 */
#include "host/ai/chat_protocol.h"

#include "services/json_text.h"

#include <nlohmann/json.hpp>

namespace host {
namespace {

using Json = nlohmann::ordered_json;

const char *roleName(ChatRole role)
{
    switch (role) {
    case ChatRole::System: return "system";
    case ChatRole::User: return "user";
    case ChatRole::Assistant: return "assistant";
    }
    // Reached only for a value outside the three named roles, which falls back to user.
    return "user";
}

// A single's own digits (0.2, not 0.200000003).
double shortestDouble(float value) { return QString::number(value, 'g', 7).toDouble(); }

std::string utf8(const QString &text) { return text.toStdString(); }

} // namespace

QByteArray chatRequestBody(const std::vector<ChatEntry> &messages, const ChatRequestParams &params)
{
    Json body = Json::object();
    // An empty model or user is left out of the body instead of being sent as an empty string.
    if (!params.model.isEmpty())
        body["model"] = utf8(params.model);
    Json list = Json::array();
    for (const ChatEntry &entry : messages)
        list.push_back(Json{{"role", roleName(entry.role)}, {"content", utf8(entry.content)}});
    body["messages"] = std::move(list);
    body["max_tokens"] = params.maxTokens;
    body["temperature"] = shortestDouble(params.temperature);
    if (!params.user.isEmpty())
        body["user"] = utf8(params.user);
    // Compact output with no indentation; non-ASCII text stays as UTF-8, and invalid UTF-8 is
    // replaced instead of throwing.
    return QByteArray::fromStdString(body.dump(-1, ' ', false, Json::error_handler_t::replace));
}

ChatAnswer readChatAnswer(int httpStatus, const QByteArray &body)
{
    ChatAnswer answer;
    const services::ParsedJson parsed = services::ParseJsonText(std::string_view(body.constData(), std::size_t(body.size())));
    // A body that fails to parse becomes a null value, which fails every shape check below.
    const Json reply = parsed.ok() ? parsed.value : Json();
    // Outside 2xx, the service's own error.message is used and serviceError is set; otherwise, for
    // example, a 503 with an HTML body gives "…HTTP status 503".
    if (httpStatus < 200 || httpStatus > 299) {
        if (reply.is_object() && reply.contains("error") && reply["error"].is_object()
            && reply["error"].contains("message") && reply["error"]["message"].is_string()) {
            answer.error = QString::fromStdString(reply["error"]["message"].get<std::string>());
            answer.serviceError = true;
        } else {
            answer.error = QStringLiteral("The chat service answered with HTTP status %1").arg(httpStatus);
        }
        return answer;
    }
    // A 2xx reply with an empty choices array passes this check and returns no choices and no
    // error.
    if (!reply.is_object() || !reply.contains("choices") || !reply["choices"].is_array()) {
        answer.error = QStringLiteral("The chat service sent an answer that could not be read");
        return answer;
    }
    for (const Json &choice : reply["choices"]) {
        const Json *content = nullptr;
        if (choice.is_object() && choice.contains("message") && choice["message"].is_object()
            && choice["message"].contains("content"))
            content = &choice["message"]["content"];
        // A choice without text (a tool call, a filtered answer) adds an
        // empty message, as the service left it empty.
        answer.choices << (content && content->is_string() ? QString::fromStdString(content->get<std::string>())
                                                            : QString());
    }
    return answer;
}

} // namespace host
