/*
 * Tests IsInternetAvailable on the CloudUnitTest fixture by setting the probe settings and the
 * fake's online state. Each test checks the answer and the URLs that the fake transport recorded.
 */
#include "services/internet_check.h"

#include "services/cloud/testsupport/fake_cloud.h"
#include "services/service_settings.h"

#include <gtest/gtest.h>

using namespace services;
using cloudtest::CloudUnitTest;

namespace {
class InternetCheckTest : public CloudUnitTest {
protected:
    void probe(const QString &host, int port)
    {
        setSetting(kProbeHost, host);
        setSetting(kProbePort, port);
    }
};
} // namespace

TEST_F(InternetCheckTest, ProbesTheTargetWithTheCallsClient)
{
    probe(QStringLiteral("probe.example"), 8443);
    setSetting(kProbeTimeoutMs, 1500);
    EXPECT_TRUE(IsInternetAvailable());
    // Going offline still sends a probe, which is why the transport records the URL twice.
    setOnline(false);
    EXPECT_FALSE(IsInternetAvailable());
    // The same HTTPS client as the calls: a proxy or CA that the calls use is
    // used by the check too.
    EXPECT_EQ(transport.probes(), (QStringList{QStringLiteral("https://probe.example:8443/"),
                                               QStringLiteral("https://probe.example:8443/")}));
}

TEST_F(InternetCheckTest, CloudHostIsTheDefaultTarget)
{
    setSetting(kCloudHost, QStringLiteral("::1"));
    // An empty probe host falls back to the cloud host. An IPv6 literal is bracketed in the URL.
    probe(QString(), 443);
    EXPECT_TRUE(IsInternetAvailable());
    EXPECT_EQ(transport.probes(), QStringList{QStringLiteral("https://[::1]:443/")});
}

TEST_F(InternetCheckTest, NoTargetMeansOfflineWithoutAsking)
{
    setSetting(kCloudHost, QString());
    probe(QString(), 443);
    EXPECT_FALSE(IsInternetAvailable());
    // Port 0 is rejected before any request, so neither call adds a probe.
    probe(QStringLiteral("probe.example"), 0);
    EXPECT_FALSE(IsInternetAvailable());
    EXPECT_TRUE(transport.probes().isEmpty());
}
