#include "host/ai/mv_openai_engine.h"

#include "host/ai/chat_settings.h"
#include "host/ai/script_event_dispatch.h"
#include "platform/http_client.h"
#include "platform/tasks.h"
#include "toolkit/data/strings.h"

#include <QUuid>

namespace host {
namespace {

const QString kSystemPrefix = QStringLiteral("/system ");

QString newTag() { return QUuid::createUuid().toString(QUuid::WithBraces).toUpper(); }

} // namespace

TmvOpenAIEngine::TmvOpenAIEngine(toolkit::TComponent *AOwner)
    : toolkit::TComponent(AOwner)
{
    SetName(QString());
}

// Freeing the exchange abandons a request still under way: no answer may
// reach a component that is going away.
TmvOpenAIEngine::~TmvOpenAIEngine() = default;

void TmvOpenAIEngine::SetToken(const QString &sToken)
{
    token_ = sToken;
    tokenSet_ = true;
}

QString TmvOpenAIEngine::SendAIMessage(const QString &mvText)
{
    if (busy_ || mvText.isEmpty())
        return QString();
    if (memoQuery_)
        memoQuery_->Lines()->Clear();
    addMessage(mvText, true);
    if (!mvText.startsWith(kSystemPrefix))
        startRequest();
    return QString();
}

void TmvOpenAIEngine::LastRequest()
{
    if (canRepeat_)
        startRequest();
}

void TmvOpenAIEngine::addMessage(const QString &text, bool fromUser)
{
    newMessageContent_ = text;
    runEvent(onNewMessageEvent_);
    const QString tag = newTag();
    if (!fromUser) {
        history_.push_back({ChatRole::Assistant, text, tag});
        return;
    }
    if (text.startsWith(kSystemPrefix)) {
        const QString instruction = text.mid(kSystemPrefix.size());
        if (!instruction.isEmpty())
            history_.push_back({ChatRole::System, instruction, tag});
    }
    history_.push_back({ChatRole::User, text, tag});
}

void TmvOpenAIEngine::startRequest()
{
    if (busy_)
        return;
    canRepeat_ = false;
    busy_ = true;

    platform::Settings &settings = platform::settings();
    const QString base = settings.text(kChatBaseURL).trimmed();
    if (base.isEmpty()) {
        busy_ = false;
        failRequest(QStringLiteral("The chat service address is not set (setting %1)")
                        .arg(QString::fromLatin1(kChatBaseURL.name)),
                    false);
        return;
    }
    ChatPost post;
    post.url = base.endsWith(u'/') ? base + QStringLiteral("chat/completions") : base + QStringLiteral("/chat/completions");
    const QString key = tokenSet_ ? token_ : settings.text(kChatApiKey);
    post.authorization = "Bearer " + key.toUtf8();
    post.transferTimeoutMs = settings.integer(kChatTimeoutMs);
    post.caFile = settings.text(platform::kCAFile);
    post.maxReplyBytes = settings.integer(platform::kMaxReplyBytes);

    ChatRequestParams params;
    params.model = settings.text(kChatModel);
    params.temperature = temperature_;
    params.user = chatId_;
    // The body is the history as it stands now; later messages wait for the
    // next request.
    post.body = chatRequestBody(history_, params);
    try {
        // Made on the first request: the network library is loaded only
        // for a chat that is used.
        if (!client_)
            client_ = ChatTransport().newClient();
        exchange_ = client_->post(post, [this](const ChatReply &reply) {
            platform::guard([this, &reply] { requestFinished(reply); });
        });
    } catch (...) {
        busy_ = false;
        throw;
    }
    if (!exchange_) {
        busy_ = false;
        failRequest(QStringLiteral("The CA file of the network settings could not be read"), false);
    }
}

void TmvOpenAIEngine::requestFinished(const ChatReply &reply)
{
    // The exchange is over; it goes once its answer has been read.
    const std::unique_ptr<IChatExchange> finished = std::move(exchange_);
    // The request is over whatever the event scripts below do, even when
    // one of them fails.
    const std::unique_ptr<bool, void (*)(bool *)> endOfRequest(&busy_, [](bool *busy) { *busy = false; });
    switch (reply.outcome) {
    case ChatReply::Outcome::TooLarge:
        return failRequest(QStringLiteral("The chat service's answer is too large"), false);
    case ChatReply::Outcome::TimedOut:
        return failRequest(QStringLiteral("The chat service did not answer in time"), false);
    case ChatReply::Outcome::NotReached:
        return failRequest(QStringLiteral("The chat service could not be reached: %1").arg(reply.error), false);
    case ChatReply::Outcome::Answered:
        break;
    }
    const ChatAnswer answer = readChatAnswer(reply.status, reply.body);
    if (answer.failed())
        return failRequest(answer.error, answer.serviceError);
    for (const QString &content : answer.choices)
        addMessage(content, false);
}

void TmvOpenAIEngine::failRequest(const QString &message, bool serviceError)
{
    // Set first: a failing event script must not lose the way to repeat.
    canRepeat_ = true;
    runEvent(serviceError ? onOpenAIExceptionEvent_ : onExceptionEvent_);
    addMessage(message, false);
}

void TmvOpenAIEngine::runEvent(const QString &scriptText) { runScriptEvent(parentForm_.data(), scriptText); }

} // namespace host
