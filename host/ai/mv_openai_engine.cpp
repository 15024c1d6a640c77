#include "host/ai/mv_openai_engine.h"

#include "host/ai/chat_settings.h"
#include "host/ai/script_event_dispatch.h"
#include "platform/http_client.h"
#include "platform/tasks.h"
#include "toolkit/data/strings.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QUuid>

namespace host {
namespace {

const QString kSystemPrefix = QStringLiteral("/system ");

QString newTag() { return QUuid::createUuid().toString(QUuid::WithBraces).toUpper(); }

} // namespace

TmvOpenAIEngine::TmvOpenAIEngine(toolkit::TComponent *AOwner)
    : toolkit::TComponent(AOwner), network_(std::make_unique<QNetworkAccessManager>())
{
    SetName(QString());
}

TmvOpenAIEngine::~TmvOpenAIEngine()
{
    if (reply_) {
        // No answer may reach a component that is going away.
        reply_->disconnect(this);
        reply_->abort();
    }
}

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
    QNetworkRequest request(QUrl(base.endsWith(u'/') ? base + QStringLiteral("chat/completions")
                                                     : base + QStringLiteral("/chat/completions")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    const QString key = tokenSet_ ? token_ : settings.text(kChatApiKey);
    request.setRawHeader("Authorization", "Bearer " + key.toUtf8());
    request.setTransferTimeout(settings.integer(kChatTimeoutMs));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    const QString caFile = settings.text(platform::kCAFile);
    if (!caFile.isEmpty() && !tls.addCaCertificates(caFile)) {
        busy_ = false;
        failRequest(QStringLiteral("The CA file of the network settings could not be read"), false);
        return;
    }
    request.setSslConfiguration(tls);

    ChatRequestParams params;
    params.model = settings.text(kChatModel);
    params.temperature = temperature_;
    params.user = chatId_;
    // The body is the history as it stands now; later messages wait for the
    // next request.
    replyTooLarge_ = false;
    reply_ = network_->post(request, chatRequestBody(history_, params));
    const qint64 maxBytes = settings.integer(platform::kMaxReplyBytes);
    connect(reply_, &QNetworkReply::downloadProgress, this, [this, maxBytes](qint64 received, qint64) {
        if (maxBytes > 0 && received > maxBytes && reply_) {
            replyTooLarge_ = true;
            reply_->abort();
        }
    });
    connect(reply_, &QNetworkReply::finished, this, [this] { platform::guard([this] { requestFinished(); }); });
}

void TmvOpenAIEngine::requestFinished()
{
    QNetworkReply *reply = reply_;
    reply_ = nullptr;
    if (!reply)
        return;
    reply->deleteLater();
    // The request is over whatever the event scripts below do, even when
    // one of them fails.
    const std::unique_ptr<bool, void (*)(bool *)> endOfRequest(&busy_, [](bool *busy) { *busy = false; });
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (replyTooLarge_)
        return failRequest(QStringLiteral("The chat service's answer is too large"), false);
    if (reply->error() == QNetworkReply::OperationCanceledError)
        return failRequest(QStringLiteral("The chat service did not answer in time"), false);
    if (!status.isValid())
        return failRequest(QStringLiteral("The chat service could not be reached: %1").arg(reply->errorString()),
                           false);
    const ChatAnswer answer = readChatAnswer(status.toInt(), reply->readAll());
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
