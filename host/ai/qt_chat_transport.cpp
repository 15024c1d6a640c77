// The chat client's requests through Qt's network access: the chat network
// plugin (morvane_chat_network.so), which brings Qt Network and its proxy
// and Kerberos libraries into the process on the first chat request.

#include "host/ai/chat_transport.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslConfiguration>
#include <QUrl>

namespace host {

namespace {

class QtChatExchange final : public IChatExchange {
public:
    QtChatExchange(QNetworkReply *reply, qint64 maxReplyBytes, IChatClient::Done done)
        : reply_(reply), done_(std::move(done))
    {
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [this, maxReplyBytes](qint64 received, qint64) {
            if (maxReplyBytes > 0 && received > maxReplyBytes && reply_) {
                tooLarge_ = true;
                reply_->abort();
            }
        });
        QObject::connect(reply, &QNetworkReply::finished, reply, [this] { finished(); });
    }

    ~QtChatExchange() override
    {
        if (!reply_)
            return;
        // No answer may reach a requester that is going away.
        reply_->disconnect();
        reply_->abort();
        reply_->deleteLater();
    }

private:
    void finished()
    {
        QNetworkReply *reply = reply_;
        reply_ = nullptr;
        if (!reply)
            return;
        reply->disconnect();
        reply->deleteLater();
        ChatReply answer;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (tooLarge_) {
            answer.outcome = ChatReply::Outcome::TooLarge;
        } else if (reply->error() == QNetworkReply::OperationCanceledError) {
            answer.outcome = ChatReply::Outcome::TimedOut;
        } else if (!status.isValid()) {
            answer.outcome = ChatReply::Outcome::NotReached;
            answer.error = reply->errorString();
        } else {
            answer.outcome = ChatReply::Outcome::Answered;
            answer.status = status.toInt();
            answer.body = reply->readAll();
        }
        // The requester may free this exchange while it reads the answer.
        const IChatClient::Done done = std::move(done_);
        done(answer);
    }

    QPointer<QNetworkReply> reply_;
    IChatClient::Done done_;
    bool tooLarge_ = false;
};

// A network access of its own: Qt reuses an open connection to the same
// host whatever the request's trusted authorities, so one shared between
// requesters would let a request skip the check its requester asked for.
class QtChatClient final : public IChatClient {
public:
    std::unique_ptr<IChatExchange> post(const ChatPost &post, Done done) override
    {
        QNetworkRequest request{QUrl(post.url)};
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        request.setRawHeader("Authorization", post.authorization);
        request.setTransferTimeout(post.transferTimeoutMs);
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        if (!post.caFile.isEmpty() && !tls.addCaCertificates(post.caFile))
            return nullptr;
        request.setSslConfiguration(tls);
        return std::make_unique<QtChatExchange>(network_.post(request, post.body), post.maxReplyBytes,
                                                std::move(done));
    }

private:
    QNetworkAccessManager network_;
};

class QtChatTransport final : public IChatTransport {
public:
    std::unique_ptr<IChatClient> newClient() override { return std::make_unique<QtChatClient>(); }
};

} // namespace

} // namespace host

// The plugin's entry (chat_transport.h).
extern "C" __attribute__((visibility("default"))) host::IChatTransport *morvane_chat_transport()
{
    static host::QtChatTransport transport;
    return &transport;
}
