// The script MQTT channel against a real mosquitto broker on loopback: the
// topics and payloads on the wire, receiving from others and from oneself,
// streams byte for byte, two connections of one user, the misuse messages and
// a broker that refuses or is not there.
#include "host/messaging/mqtt_payload.h"
#include "host/messaging/mqtt_settings.h"
#include "host/messaging/mv_mqtt.h"
#include "host/messaging/testsupport/mosquitto_broker.h"
#include "host/testsupport/host_fakes.h"
#include "platform/scripted_dialogs.h"
#include "platform/settings.h"
#include "toolkit/data/memory_stream.h"
#include "toolkit/forms/form.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

namespace host {
namespace {

// The project scopes every topic, so channel "chat" becomes "P1/chat". The two user GUIDs tell
// sender from receiver.
const QString kMqttProject = QStringLiteral("P1");
const QString kUser1 = QStringLiteral("U1");
const QString kUser2 = QStringLiteral("U2");

// What the client's events report, as "<component>.<event> ran".
struct MqttRecordingDispatch {
    QStringList texts;
    // The client's owner is the TmvMQTT component, so an event of the client of MQTT1 records
    // "MQTT1.OnMQTTStatusChanged ran".
    void record(QObject *client, const char *event)
    {
        const auto *owner = qobject_cast<toolkit::TComponent *>(client)->Owner();
        texts << owner->Name() + QLatin1String(event) + QStringLiteral(" ran");
    }
};

// readMessage splits at the first "!", so "U1!a!b" gives sender U1 and text "a!b". With no "!" the
// sender is empty and the whole payload is the text. On a topic ending "Stream!U9" the sender
// comes from the topic, and the text is "Stream Received" whatever bytes the payload holds.
TEST(MqttPayload, ReadingTable)
{
    struct Case {
        const char *topic;
        QByteArray payload;
        const char *sender;
        const char *text;
    };
    const Case cases[] = {
        {"P1/chat", "U1!hello", "U1", "hello"},
        {"P1/chat", "U1!a!b", "U1", "a!b"},          // everything after the first "!"
        {"P1/chat", "no bang here", "", "no bang here"},
        {"P1/chat", "!", "", ""},
        {"P1/chat", "U1!çay", "U1", "çay"},  // UTF-8 text
        {"P1/chat/Stream!U9", "\x00\x01!", "U9", "Stream Received"},
    };
    for (const Case &c : cases) {
        const mqtt::ReceivedMessage message = mqtt::readMessage(QString::fromUtf8(c.topic), c.payload);
        EXPECT_EQ(message.sender, QString::fromUtf8(c.sender)) << c.topic << " " << c.payload.toStdString();
        EXPECT_EQ(message.text, QString::fromUtf8(c.text)) << c.topic << " " << c.payload.toStdString();
    }
}

// One broker runs for the whole suite. Each test gets its own settings file, scripted dialogs that
// record messages instead of showing them, and a form that the recorded handlers are bound to.
class MqttBrokerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { broker = new testing::MosquittoBroker(); }
    static void TearDownTestSuite()
    {
        delete broker;
        broker = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(broker->startError().isEmpty()) << broker->startError().toStdString();
        useBroker(broker->port(), testing::MosquittoBroker::kPassword);
    }

    // Rewrites the broker settings; tests call it again to aim at another port or use another
    // password before a component connects.
    void useBroker(int port, const QString &password)
    {
        settings.setValue(QString::fromLatin1(kMqttHost.name), QStringLiteral("127.0.0.1"));
        settings.setValue(QString::fromLatin1(kMqttPort.name), port);
        settings.setValue(QString::fromLatin1(kMqttUser.name), testing::MosquittoBroker::kUser);
        settings.setValue(QString::fromLatin1(kMqttPassword.name), password);
    }

    // A component whose client's events are recorded.
    std::unique_ptr<TmvMQTT> component(const QString &name, const QString &user, const QString &channel)
    {
        // Created without an owner and held by the returned pointer. Both client events are set to
        // record into dispatch, bound to the fixture's form.
        auto mqtt = std::make_unique<TmvMQTT>(nullptr, kMqttProject, user);
        mqtt->SetName(name);
        mqtt->Channel = channel;
        mqtt->mvMQTTClient()->OnStatusChanged = toolkit::TNotifyEvent(
            [this](QObject *client) { dispatch.record(client, ".OnMQTTStatusChanged"); }, &form,
            QStringLiteral("StatusChanged"));
        mqtt->mvMQTTClient()->OnPublishReceived = toolkit::TNotifyEvent(
            [this](QObject *client) { dispatch.record(client, ".OnMQTTPublishReceived"); }, &form,
            QStringLiteral("PublishReceived"));
        return mqtt;
    }

    void connectAndWait(TmvMQTT &mqtt)
    {
        mqtt.Connect();
        // Allows ten seconds to connect. On timeout the failure shows every dialog message, such
        // as a refused connection.
        ASSERT_TRUE(QTest::qWaitFor([&] { return mqtt.Connected(); }, 10000)) << dialogs.messages().join(u'\n').toStdString();
    }

    // Messages are not kept for later and the subscription goes out after
    // the connection is acknowledged: probe the channel until it arrives.
    void waitForSubscription(TmvMQTT &mqtt, const QString &channelTopic)
    {
        // Each poll publishes a probe from sender PROBE, and once the component reports it the
        // subscription is live. Later probes may still arrive after this returns.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                broker->publish(channelTopic, "PROBE!probe");
                return mqtt.ReceivedFrom == QLatin1String("PROBE");
            },
            10000))
            << "the channel subscription never became live";
    }

    static void waitForPeer(const testing::PeerSubscriber &peer)
    {
        // A peer that has not yet subscribed would miss messages, since the broker keeps none for
        // later.
        ASSERT_TRUE(QTest::qWaitFor([&] { return peer.ready(); }, 10000)) << "the peer never subscribed";
    }

    static inline testing::MosquittoBroker *broker = nullptr;
    QTemporaryDir dir;
    platform::Settings settings{dir.filePath(QStringLiteral("morvane.ini"))};
    // Each Scoped member is declared after what it installs, so it is built after that and
    // destroyed before it.
    platform::ScopedSettings installedSettings{settings};
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogs installedDialogs{dialogs};
    MqttRecordingDispatch dispatch;
    toolkit::TForm form;
};

// A peer on "P1/#" sees both publishes. Send goes to the component's Channel and Publish to the
// given topic, both prefixed with the project. Each payload is prefixed with "U1!", even when the
// text already holds a "!".
TEST_F(MqttBrokerTest, SendAndPublishPutTheSenderBeforeTheTextUnderTheProject)
{
    testing::PeerSubscriber peer(broker->port(), QStringLiteral("P1/#"));
    waitForPeer(peer);
    auto mqtt = component(QStringLiteral("MQTT1"), kUser1, QStringLiteral("chat"));
    connectAndWait(*mqtt);
    // Connecting runs the status event exactly once.
    EXPECT_EQ(dispatch.texts, QStringList{QStringLiteral("MQTT1.OnMQTTStatusChanged ran")});

    mqtt->Send(QStringLiteral("hello"));
    EXPECT_GT(mqtt->Publish(QStringLiteral("other/topic"), QStringLiteral("x!y")), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.messages().size() >= 2; }, 10000));
    const auto messages = peer.messages();
    EXPECT_EQ(messages[0].first, QStringLiteral("P1/chat"));
    EXPECT_EQ(messages[0].second, QByteArray("U1!hello"));
    EXPECT_EQ(messages[1].first, QStringLiteral("P1/other/topic"));
    EXPECT_EQ(messages[1].second, QByteArray("U1!x!y"));
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(u'\n').toStdString();
}

// Both components receive the channel text. The one whose user sent it reads its own copy with
// ReceivedAlright false, and the other reads it with true.
TEST_F(MqttBrokerTest, AnotherClientReceivesAndTheSenderSeesItsOwnCopyAsNotAlright)
{
    auto sender = component(QStringLiteral("MQTT1"), kUser1, QStringLiteral("chat"));
    auto receiver = component(QStringLiteral("MQTT2"), kUser2, QStringLiteral("chat"));
    connectAndWait(*sender);
    connectAndWait(*receiver);
    waitForSubscription(*sender, QStringLiteral("P1/chat"));
    waitForSubscription(*receiver, QStringLiteral("P1/chat"));
    // The probes ran publish events; clearing leaves only those of the send below.
    dispatch.texts.clear();

    sender->Send(QStringLiteral("hello!again"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return receiver->ReceivedMessage == QLatin1String("hello!again")
                                             && sender->ReceivedMessage == QLatin1String("hello!again"); },
                                10000));
    EXPECT_EQ(receiver->ReceivedFrom, kUser1);
    EXPECT_EQ(receiver->ReceivedTopic, QStringLiteral("P1/chat"));
    EXPECT_TRUE(receiver->ReceivedAlright);
    EXPECT_EQ(sender->ReceivedFrom, kUser1);
    // The sender's own copy still carries its GUID as ReceivedFrom; only ReceivedAlright marks it
    // as its own.
    EXPECT_FALSE(sender->ReceivedAlright);
    EXPECT_TRUE(dispatch.texts.contains(QStringLiteral("MQTT1.OnMQTTPublishReceived ran")));
    EXPECT_TRUE(dispatch.texts.contains(QStringLiteral("MQTT2.OnMQTTPublishReceived ran")));
}

// A payload without "!" arrives with an empty sender and ReceivedAlright false, while
// "DEVICE7!a!b" splits at the first "!" only.
TEST_F(MqttBrokerTest, PayloadsFromOtherPeersAreSplitAtTheFirstBang)
{
    auto receiver = component(QStringLiteral("MQTT2"), kUser2, QStringLiteral("chat"));
    connectAndWait(*receiver);
    waitForSubscription(*receiver, QStringLiteral("P1/chat"));
    ASSERT_TRUE(broker->publish(QStringLiteral("P1/chat"), "no sender"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return receiver->ReceivedMessage == QLatin1String("no sender"); }, 10000));
    EXPECT_EQ(receiver->ReceivedFrom, QString());
    EXPECT_FALSE(receiver->ReceivedAlright);

    ASSERT_TRUE(broker->publish(QStringLiteral("P1/chat"), "DEVICE7!a!b"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return receiver->ReceivedMessage == QLatin1String("a!b"); }, 10000));
    EXPECT_EQ(receiver->ReceivedFrom, QStringLiteral("DEVICE7"));
    EXPECT_TRUE(receiver->ReceivedAlright);

    // Below the channel only streams were asked for.
    ASSERT_TRUE(broker->publish(QStringLiteral("P1/chat/side"), "X!ignored"));
    // A later message on the channel itself: the wait ends on it, after the side message would
    // have arrived if it were taken.
    ASSERT_TRUE(broker->publish(QStringLiteral("P1/chat"), "X!last"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return receiver->ReceivedMessage == QLatin1String("last"); }, 10000));
    EXPECT_EQ(receiver->ReceivedTopic, QStringLiteral("P1/chat"));
}

TEST_F(MqttBrokerTest, StreamsCarryEveryByteValueUnchanged)
{
    auto sender = component(QStringLiteral("MQTT1"), kUser1, QStringLiteral("files"));
    auto receiver = component(QStringLiteral("MQTT2"), kUser2, QStringLiteral("files"));
    connectAndWait(*sender);
    connectAndWait(*receiver);
    // Messages are not kept for later, and the stream subscription goes out
    // after the connection is acknowledged: probe until the broker has it.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // A stream topic names its sender after "Stream!", so a probe there sets ReceivedFrom
            // to PROBE.
            broker->publish(QStringLiteral("P1/files/Stream!PROBE"), "probe");
            return receiver->ReceivedFrom == QLatin1String("PROBE");
        },
        10000));
    // The peer subscribes only after probing, though late probes can still reach it.
    testing::PeerSubscriber peer(broker->port(), QStringLiteral("P1/#"));
    waitForPeer(peer);

    // Every byte value from 0 to 255 appears once, including 0 and the "!" byte.
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    // The seven bytes of "skipped" precede the data, so position 7 leaves exactly the 256 bytes to
    // send.
    toolkit::TBytesStream stream(QByteArray("skipped") + bytes);
    stream.SetPosition(7);  // sent from the stream's position on
    sender->SendStream(&stream);

    // ReceivedFrom leaves PROBE only when U1's stream arrives on "P1/files/Stream!U1".
    ASSERT_TRUE(QTest::qWaitFor([&] { return receiver->ReceivedFrom == kUser1; }, 10000));
    ASSERT_NE(receiver->ReceivedStream(), nullptr);
    // The received stream holds the bytes as sent, with none of the skipped prefix.
    EXPECT_EQ(receiver->ReceivedStream()->Bytes(), bytes);
    EXPECT_EQ(receiver->ReceivedMessage, QStringLiteral("Stream Received"));
    EXPECT_EQ(receiver->ReceivedFrom, kUser1);
    EXPECT_EQ(receiver->ReceivedTopic, QStringLiteral("P1/files/Stream!U1"));
    EXPECT_TRUE(receiver->ReceivedAlright);
    // Late probes may reach the peer too; the stream is the one from U1.
    const auto fromSender = [&] {
        // Returns the payload of the first message on U1's stream topic, or an empty array while
        // none has come.
        for (const auto &message : peer.messages())
            if (message.first == QLatin1String("P1/files/Stream!U1"))
                return message.second;
        return QByteArray();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fromSender().isEmpty(); }, 10000));
    EXPECT_EQ(fromSender(), bytes);
}

// Each connection gets its own client id starting with the user's GUID. With equal ids the broker
// would let the second connection take over the first, and the first would drop.
TEST_F(MqttBrokerTest, TwoComponentsOfOneUserStayConnectedTogether)
{
    auto first = component(QStringLiteral("MQTT1"), kUser1, QStringLiteral("chat"));
    auto second = component(QStringLiteral("MQTT2"), kUser1, QStringLiteral("chat"));
    connectAndWait(*first);
    connectAndWait(*second);
    EXPECT_NE(first->connectionClientId(), second->connectionClientId());
    EXPECT_TRUE(first->connectionClientId().startsWith(kUser1));

    testing::PeerSubscriber peer(broker->port(), QStringLiteral("P1/chat"));
    waitForPeer(peer);
    first->Send(QStringLiteral("one"));
    second->Send(QStringLiteral("two"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.messages().size() >= 2; }, 10000));
    // Checked after both sends went out, so neither connection was dropped by the other.
    EXPECT_TRUE(first->Connected());
    EXPECT_TRUE(second->Connected());
    // Both payloads name the user, whichever connection sent them.
    EXPECT_EQ(peer.messages()[0].second, QByteArray("U1!one"));
    EXPECT_EQ(peer.messages()[1].second, QByteArray("U1!two"));
}

// Without a connection, Publish returns 0, and each of Publish, Send and SendStream shows "Not
// Connected". An empty or blank project makes Connect show "Owner Project Must Be!".
TEST_F(MqttBrokerTest, MisuseIsToldAndNothingIsPublished)
{
    // A peer on "#" would see anything the misuse put on the broker.
    testing::PeerSubscriber peer(broker->port(), QStringLiteral("#"));
    waitForPeer(peer);
    auto mqtt = component(QStringLiteral("MQTT1"), kUser1, QStringLiteral("chat"));
    EXPECT_EQ(mqtt->Publish(QStringLiteral("t"), QStringLiteral("x")), 0);
    mqtt->Send(QStringLiteral("x"));
    toolkit::TBytesStream stream(QByteArray("abc"));
    mqtt->SendStream(&stream);
    // Three misuses give three messages, since the component is never connected here.
    EXPECT_EQ(dialogs.messages(), QStringList(3, QStringLiteral("Not Connected")));

    for (const QString &project : {QString(), QStringLiteral("   ")}) {
        TmvMQTT unscoped(nullptr, project, kUser1);
        unscoped.Connect();
        EXPECT_EQ(dialogs.messages().last(), QStringLiteral("Owner Project Must Be!"));
    }
    // A marker after the misuse: the broker saw nothing before it.
    ASSERT_TRUE(broker->publish(QStringLiteral("marker"), "m"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !peer.messages().empty(); }, 10000));
    // Had the misuse published anything, the peer's first message would be on another topic.
    EXPECT_EQ(peer.messages()[0].first, QStringLiteral("marker"));
}

// A wrong password and a port with no listener both end the same way: one status event, one dialog
// message starting "MQTT connection failed: ", Connected false, and "Not Connected" on the next
// Send.
TEST_F(MqttBrokerTest, RefusedOrMissingBrokerRunsTheStatusEventWithAMessage)
{
    struct Case {
        const char *what;
        int port;
        QString password;
        const char *expected;
    };
    const Case cases[] = {
        {"wrong password", broker->port(), QStringLiteral("wrong"), "MQTT connection failed: Connection Refused: not"},
        {"nobody listening", 1, testing::MosquittoBroker::kPassword, "MQTT connection failed: "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        useBroker(c.port, c.password);
        dispatch.texts.clear();
        // Counted before connecting, so exactly one new message is expected from this case.
        const qsizetype shown = dialogs.messages().size();
        auto mqtt = component(QStringLiteral("MQTT1"), kUser1, QStringLiteral("chat"));
        mqtt->Connect();
        // The status event marks the end of the attempt, since a failed attempt never sets
        // Connected.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dispatch.texts.isEmpty(); }, 10000)) << "no status event";
        EXPECT_FALSE(mqtt->Connected());
        EXPECT_EQ(dispatch.texts, QStringList{QStringLiteral("MQTT1.OnMQTTStatusChanged ran")});
        ASSERT_EQ(dialogs.messages().size(), shown + 1);
        EXPECT_TRUE(dialogs.messages().last().startsWith(QString::fromUtf8(c.expected)))
            << dialogs.messages().last().toStdString();
        mqtt->Send(QStringLiteral("x"));
        EXPECT_EQ(dialogs.messages().last(), QStringLiteral("Not Connected"));
    }
}

// With TLS set and the broker's CA file, messages make the round trip. With a CA file that is not
// the broker's, the connection fails through the status event.
TEST_F(MqttBrokerTest, TlsWhenTheSettingsAskForItWithTheBrokerCertificateChecked)
{
    useBroker(broker->tlsPort(), testing::MosquittoBroker::kPassword);
    settings.setValue(QString::fromLatin1(kMqttTls.name), QStringLiteral("1"));
    settings.setValue(QString::fromLatin1(kMqttCAFile.name), broker->caFile());
    auto sender = component(QStringLiteral("MQTT1"), kUser1, QStringLiteral("chat"));
    connectAndWait(*sender);
    // A burst arrives in few TLS records: each message must come out of them
    // without waiting for more bytes on the socket.
    for (int i = 0; i < 40; ++i)
        sender->Send(QStringLiteral("over tls %1").arg(i));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sender->ReceivedMessage == QLatin1String("over tls 39"); }, 10000));
    // Each of the 40 sends came back to the sender as its own publish event.
    EXPECT_EQ(dispatch.texts.count(QStringLiteral("MQTT1.OnMQTTPublishReceived ran")), 40);

    // A second component with a CA file other than the broker's must fail the certificate check.
    settings.setValue(QString::fromLatin1(kMqttCAFile.name), broker->strangerCaFile());
    dispatch.texts.clear();
    auto untrusting = component(QStringLiteral("MQTT2"), kUser2, QStringLiteral("chat"));
    untrusting->Connect();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dispatch.texts.isEmpty(); }, 10000)) << "no status event";
    EXPECT_FALSE(untrusting->Connected());
    EXPECT_TRUE(dialogs.messages().last().startsWith(QStringLiteral("MQTT connection failed: ")));
}

// A broker the user names may be anybody's: the program sends it no account
// that the settings do not hold.
TEST(MqttAccount, OnlyWhatTheSettingsHoldIsSentToConnect)
{
    // This broker takes any client, so a connection without an account still succeeds, and its log
    // shows what the client sent.
    testing::MosquittoBroker anyone(testing::MosquittoBroker::Access::Anyone);
    ASSERT_TRUE(anyone.startError().isEmpty()) << anyone.startError().toStdString();
    QTemporaryDir dir;
    platform::Settings settings{dir.filePath(QStringLiteral("morvane.ini"))};
    platform::ScopedSettings installedSettings{settings};
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogs installedDialogs{dialogs};
    settings.setValue(QString::fromLatin1(kMqttHost.name), QStringLiteral("127.0.0.1"));
    settings.setValue(QString::fromLatin1(kMqttPort.name), anyone.port());

    struct Case {
        const char *what;
        const char *user;
        const char *sent;  // what the broker logs of the account, after the keep-alive
    };
    // The same settings carry over between cases. The first case has no account and the second
    // only the user "reader", so the expected line tails differ just by the user.
    for (const Case &c : {Case{"nothing set", nullptr, "k60)."}, Case{"a user set", "reader", "k60, u'reader')."}}) {
        SCOPED_TRACE(c.what);
        if (c.user)
            settings.setValue(QString::fromLatin1(kMqttUser.name), QString::fromUtf8(c.user));
        TmvMQTT mqtt(nullptr, kMqttProject, kUser1);
        mqtt.Connect();
        ASSERT_TRUE(QTest::qWaitFor([&] { return mqtt.Connected(); }, 10000)) << dialogs.messages().join(u'\n').toStdString();
        const QString id = mqtt.connectionClientId();
        QString line;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // The broker's connection line for this client contains " as <client id> ("; the
                // last such line is kept.
                for (const QString &logged : anyone.log().split(u'\n'))
                    if (logged.contains(QStringLiteral(" as %1 (").arg(id)))
                        line = logged;
                return !line.isEmpty();
            },
            10000))
            << anyone.log().toStdString();
        EXPECT_TRUE(line.endsWith(QLatin1String(c.sent))) << line.toStdString();
    }
}

// The size setting counts the whole payload. "X!" plus 4096 bytes is 4098 and is dropped with one
// console line; "X!" plus 1022 bytes is exactly 1024 and arrives, its text 1022 long.
TEST_F(MqttBrokerTest, AMessageLargerThanTheSettingAllowsIsDroppedWithAConsoleLine)
{
    hosttest::RecordingConsole console;
    services::ScriptConsoleHook::Scoped installedConsole{console};
    settings.setValue(QString::fromLatin1(kMqttMaxMessageBytes.name), 1024);
    auto receiver = component(QStringLiteral("MQTT2"), kUser2, QStringLiteral("chat"));
    connectAndWait(*receiver);
    waitForSubscription(*receiver, QStringLiteral("P1/chat"));
    // What the script's event sees arrive (late probes among it).
    QStringList arrived;
    // Replaces the recording handler. Each arrival records its first letter and text length, so
    // "b1022" is the in-limit message.
    receiver->mvMQTTClient()->OnPublishReceived = toolkit::TNotifyEvent(
        [&](QObject *) { arrived << receiver->ReceivedMessage.left(1) + QString::number(receiver->ReceivedMessage.size()); },
        &form, QStringLiteral("Arrived"));

    ASSERT_TRUE(broker->publish(QStringLiteral("P1/chat"), "X!" + QByteArray(4096, 'a')));
    ASSERT_TRUE(broker->publish(QStringLiteral("P1/chat"), "X!" + QByteArray(1022, 'b')));
    ASSERT_TRUE(QTest::qWaitFor([&] { return arrived.contains(QStringLiteral("b1022")); }, 10000));
    // Only the message within the setting reached the script.
    EXPECT_FALSE(arrived.contains(QStringLiteral("a4096"))) << arrived.join(u' ').toStdString();
    EXPECT_EQ(console.lines, QStringList{QStringLiteral(
                                 "MQTT message on P1/chat dropped: 4098 bytes, more than the 1024 bytes that "
                                 "mqtt/max_message_bytes allows")});
}

// The publish handler resets the only pointer to the component, freeing it inside its own event
// while a second message follows.
TEST_F(MqttBrokerTest, AComponentFreedInItsOwnEventStopsCleanly)
{
    auto receiver = component(QStringLiteral("MQTT2"), kUser2, QStringLiteral("chat"));
    connectAndWait(*receiver);
    receiver->mvMQTTClient()->OnPublishReceived =
        toolkit::TNotifyEvent([&receiver](QObject *) { receiver.reset(); }, &form, QStringLiteral("Free"));
    ASSERT_TRUE(broker->publish(QStringLiteral("P1/chat"), "X!one"));
    ASSERT_TRUE(broker->publish(QStringLiteral("P1/chat"), "X!two"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return receiver == nullptr; }, 10000));
}

} // namespace
} // namespace host
