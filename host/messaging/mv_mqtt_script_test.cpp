// A script's MQTT connection on a form, against a real mosquitto broker on
// loopback: its client is reachable as mvMQTTClient, and the channel's events
// run the form's event texts through the form's own handlers, which name the
// client as the sender and keep the text run.

#include "host/app/testsupport/script_host_fixture.h"
#include "host/forms/basis/basis_form.h"
#include "host/messaging/mqtt_settings.h"
#include "host/messaging/mv_mqtt.h"
#include "host/messaging/testsupport/mosquitto_broker.h"
#include "platform/settings.h"
#include "toolkit/forms/application.h"

#include <QPointer>
#include <QTest>

namespace {

// The publish-received event text writes "<sender's name>/<sender's owner's name>:<received text>"
// to the global string. So "Client1/MQTT1:hello" shows that the sender is the client named
// Client1, owned by the component MQTT1.
const QString kPublishedText = QStringLiteral(
    "begin Morvane.GlobalVariableString := BasisForm.mvSender.Name + '/' + BasisForm.mvSender.Owner.Name + ':' + "
    "MQTT1.ReceivedMessage; end;");

// One broker serves the whole suite, and each test points fresh settings at it and sets the
// project and user that the component reads.
class MqttScript : public hosttest::ScriptHostTest {
protected:
    static void SetUpTestSuite() { broker = new host::testing::MosquittoBroker(); }
    static void TearDownTestSuite()
    {
        delete broker;
        broker = nullptr;
    }

    void SetUp() override
    {
        // A broker that failed to start stops each test here with its start error, instead of with
        // a timeout later.
        ASSERT_TRUE(broker->startError().isEmpty()) << broker->startError().toStdString();
        settings.setValue(QString::fromLatin1(host::kMqttHost.name), QStringLiteral("127.0.0.1"));
        settings.setValue(QString::fromLatin1(host::kMqttPort.name), broker->port());
        settings.setValue(QString::fromLatin1(host::kMqttUser.name), host::testing::MosquittoBroker::kUser);
        settings.setValue(QString::fromLatin1(host::kMqttPassword.name), host::testing::MosquittoBroker::kPassword);
        // Project P1 puts the channel "chat" on "P1/chat". User U2 differs from the sender U1 in
        // the published payload, which is why ReceivedAlright is expected true.
        app().Project_GUID = QStringLiteral("P1");
        app().fAppUserGUID = QStringLiteral("U2");
    }

    static inline host::testing::MosquittoBroker *broker = nullptr;
    platform::Settings settings{dir.filePath(QStringLiteral("mqtt.ini"))};
    // Declared after settings, so it is built after the file it installs and destroyed before it.
    platform::ScopedSettings installedSettings{settings};
};

TEST_F(MqttScript, ChannelEventsRunTheFormTextsWithTheClientAsSender)
{
    // The script builds the form and the component, hooks both events and connects. It hands the
    // form's name back through GlobalResult so the test can find the form. The event text sits
    // inside a quoted script string, so each single quote in it is doubled.
    const QString script = QStringLiteral(
                               "var F: TFrmMorvaneBasisForm; M: TmvMQTT;\r\n"
                               "begin\r\n"
                               "  F := TFrmMorvaneBasisForm.Create(Application);\r\n"
                               "  M := F.AddNewMQTTConnection(F, 'MQTT1');\r\n"
                               "  M.Channel := 'chat';\r\n"
                               "  M.mvMQTTClient.Name := 'Client1';\r\n"
                               "  F.AddNewEvent(M, tbeOnMQTTStatusChanged,\r\n"
                               "    'begin Morvane.GlobalVariableInteger := Morvane.GlobalVariableInteger + 1; end;');\r\n"
                               "  F.AddNewEvent(M, tbeOnMQTTPublishReceived, '%1');\r\n"
                               "  M.Connect;\r\n"
                               "  Morvane.GlobalResult := F.Name;\r\n"
                               "end.\r\n")
                               .arg(QString(kPublishedText).replace(QLatin1String("'"), QLatin1String("''")));
    ASSERT_TRUE(app().ExecScriptInNewScripter(script)) << qPrintable(consoleText());
    QPointer<host::TFrmMorvaneBasisForm> form =
        qobject_cast<host::TFrmMorvaneBasisForm *>(toolkit::Application()->FindComponent(app().fGlobalResult));
    ASSERT_FALSE(form.isNull());
    auto *mqtt = qobject_cast<host::TmvMQTT *>(form->FindComponent(QStringLiteral("MQTT1")));
    ASSERT_TRUE(mqtt && mqtt->mvMQTTClient());

    // The status text adds one to the global integer, so 1 means it ran exactly once for the
    // connection.
    ASSERT_TRUE(QTest::qWaitFor([&] { return mqtt->Connected(); }, 10000)) << qPrintable(consoleText());
    EXPECT_EQ(app().fGlobalVariableInteger, 1) << "the status text ran once";

    // The subscription goes out after the connection is acknowledged:
    // publish until it is live.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Published again on every poll, because a message sent before the subscription is
            // live reaches nobody.
            broker->publish(QStringLiteral("P1/chat"), "U1!hello");
            return !app().fGlobalVariableString.isEmpty();
        },
        10000))
        << qPrintable(consoleText());
    EXPECT_EQ(app().fGlobalVariableString, QStringLiteral("Client1/MQTT1:hello"));
    EXPECT_EQ(form->mvSender.data(), mqtt->mvMQTTClient());
    EXPECT_EQ(form->FormScriptText(), kPublishedText);
    EXPECT_TRUE(mqtt->ReceivedAlright);
    delete form.data();
}

} // namespace
