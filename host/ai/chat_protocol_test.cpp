// Reading the chat service's answers: choices, its error object, and what
// is neither.
#include "host/ai/chat_protocol.h"

#include <gtest/gtest.h>

namespace host {
namespace {

// Each case pairs a status and body with the choices, error text and service flag expected: a null
// content and a choice without a message both read as empty text, and an error field that is not
// an object falls back to the status text without the service flag.
TEST(ChatProtocol, AnswersErrorsAndUnreadableReplies)
{
    struct Case {
        int status;
        const char *body;
        QStringList choices;
        QString error;
        bool serviceError;
    };
    const Case cases[] = {
        {200, R"({"choices":[{"message":{"content":"A"}},{"message":{"content":"B"}}]})", {"A", "B"}, {}, false},
        {200, R"({"choices":[{"message":{"content":null}},{"finish_reason":"length"}]})", {"", ""}, {}, false},
        {200, R"({"choices":[]})", {}, {}, false},
        {200, R"({"id":"x"})", {}, "The chat service sent an answer that could not be read", false},
        {200, "<html>captive portal</html>", {}, "The chat service sent an answer that could not be read", false},
        {429, R"({"error":{"message":"Rate limit reached","type":"requests"}})", {}, "Rate limit reached", true},
        {401, R"({"error":"plain text"})", {}, "The chat service answered with HTTP status 401", false},
        {503, "", {}, "The chat service answered with HTTP status 503", false},
    };
    for (const Case &c : cases) {
        const ChatAnswer answer = readChatAnswer(c.status, QByteArray(c.body));
        EXPECT_EQ(answer.choices, c.choices) << c.body;
        EXPECT_EQ(answer.error, c.error) << c.body;
        EXPECT_EQ(answer.serviceError, c.serviceError) << c.body;
    }
}

TEST(ChatProtocol, RequestKeepsOrderAndLeavesOutWhatIsNotSet)
{
    // The tags never reach the body, only role and content; the non-ASCII and quoted texts check
    // UTF-8 kept as is and the escaping of quote and newline.
    const std::vector<ChatEntry> messages = {{ChatRole::System, "Kısa yaz", "{T}"},
                                             {ChatRole::User, "\"quoted\"\n", "{T}"},
                                             {ChatRole::Assistant, "ok", "{U}"}};
    ChatRequestParams params;
    params.temperature = 0.7f;
    EXPECT_EQ(chatRequestBody(messages, params),
              QByteArray(R"({"messages":[{"role":"system","content":"Kısa yaz"},)"
                         R"({"role":"user","content":"\"quoted\"\n"},{"role":"assistant","content":"ok"}],)"
                         R"("max_tokens":1024,"temperature":0.7})"));
    params.model = "m1";
    params.user = "u1";
    // Model and user appear only once set: model leads the body, user ends it, and an empty
    // history still sends an empty messages array.
    EXPECT_EQ(chatRequestBody({}, params),
              QByteArray(R"({"model":"m1","messages":[],"max_tokens":1024,"temperature":0.7,"user":"u1"})"));
}

} // namespace
} // namespace host
