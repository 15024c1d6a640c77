#pragma once
// How the chat client reaches its service: one asynchronous POST at a time
// through Qt's network access, on the main thread. Qt Network and what it
// brings along (proxy and Kerberos libraries) live in the chat network
// plugin (qt_chat_transport.cpp), loaded on the first chat request: no
// other part of the program calls into them.

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace host {

struct ChatPost {
    QString url;
    QByteArray authorization;   // the Authorization header's value
    int transferTimeoutMs = 0;  // given up when nothing moves for this long
    QString caFile;             // added to the trusted authorities; empty: none
    qint64 maxReplyBytes = 0;   // 0: no limit
    QByteArray body;            // JSON
};

struct ChatReply {
    enum class Outcome {
        Answered,    // status and body hold the service's answer
        TooLarge,    // more than maxReplyBytes arrived
        TimedOut,    // nothing moved for the transfer time-out
        NotReached,  // no answer at all; error says why
    };
    Outcome outcome = Outcome::NotReached;
    int status = 0;
    QByteArray body;
    QString error;
};

// A request under way. Freeing it abandons the request: its answer is
// never delivered.
class IChatExchange {
public:
    virtual ~IChatExchange();
};

// One requester's way to the service: it keeps its connections to itself,
// so a connection checked against one set of trusted authorities never
// carries the request of a requester that trusts others.
class IChatClient {
public:
    using Done = std::function<void(const ChatReply &)>;
    virtual ~IChatClient();
    // Starts the POST and returns at once; `done` runs on the main thread
    // when it ends, unless the exchange was freed first. Answers nothing
    // when the CA file cannot be read. The exchange must go before the
    // client.
    virtual std::unique_ptr<IChatExchange> post(const ChatPost &post, Done done) = 0;
};

class IChatTransport {
public:
    virtual ~IChatTransport();
    virtual std::unique_ptr<IChatClient> newClient() = 0;
};

// The chat network plugin's transport; rtl::Exception "Cannot load library
// ..." when the plugin cannot be loaded.
IChatTransport &ChatTransport();

// The plugin's entry: answers its one transport.
using ChatTransportEntry = IChatTransport *();
inline constexpr const char *kChatNetworkPluginFile = "morvane_chat_network.so";
inline constexpr const char *kChatTransportEntry = "morvane_chat_transport";

} // namespace host
