#include "services/internet_check.h"

#include "services/service_settings.h"

#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace services;

namespace {
class InternetCheckTest : public ::testing::Test {
protected:
    void probe(const QString &host, int port)
    {
        settings.setValue(QString::fromLatin1(kProbeHost.name), host);
        settings.setValue(QString::fromLatin1(kProbePort.name), port);
    }
    QTemporaryDir dir;
    platform::Settings settings{dir.filePath(QStringLiteral("morvane.ini"))};
    platform::ScopedSettings installed{settings};
};
} // namespace

TEST_F(InternetCheckTest, ReachableProbeTargetMeansOnline)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    probe(QStringLiteral("127.0.0.1"), server.serverPort());
    EXPECT_TRUE(IsInternetAvailable());
}

TEST_F(InternetCheckTest, RefusedOrMissingTargetMeansOffline)
{
    quint16 closedPort = 0;
    {
        QTcpServer server;
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
        closedPort = server.serverPort();
    }
    probe(QStringLiteral("127.0.0.1"), closedPort);
    EXPECT_FALSE(IsInternetAvailable());

    // Neither a probe host nor a cloud host configured.
    probe(QString(), 443);
    EXPECT_FALSE(IsInternetAvailable());
}

TEST_F(InternetCheckTest, CloudHostIsTheDefaultTarget)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    probe(QString(), server.serverPort());
    settings.setValue(QString::fromLatin1(kCloudHost.name), QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(IsInternetAvailable());
}
