/*
 * Keeps one StandInCloud per seed file in a map that the test environment clears at teardown. Each
 * StandInTest resets the shared cloud and configures it with that fixture's own settings file.
 */
#include "host/testsupport/host_standin.h"

#include <map>
#include <memory>

namespace hosttest {

namespace {

std::map<QString, std::unique_ptr<cloudtest::StandInCloud>> standIns;

class StandInEnvironment : public ::testing::Environment {
public:
    void TearDown() override { standIns.clear(); }
};

[[maybe_unused]] ::testing::Environment *const environment =
    ::testing::AddGlobalTestEnvironment(new StandInEnvironment);

} // namespace

cloudtest::StandInCloud &sharedStandIn()
{
    return sharedStandIn(QStringLiteral(MORVANE_TEST_DATA "/testdata/host_seed.json"));
}

cloudtest::StandInCloud &sharedStandIn(const QString &seedFile)
{
    // operator[] inserts an empty pointer for a new seed file, so the first call builds the cloud
    // and later calls get that same one.
    std::unique_ptr<cloudtest::StandInCloud> &standIn = standIns[seedFile];
    if (!standIn)
        standIn = std::make_unique<cloudtest::StandInCloud>(seedFile);
    return *standIn;
}

// All members, including dir and settings, are built before this body runs, so configure sees this
// test's settings file.
StandInTest::StandInTest() : cloud(sharedStandIn())
{
    cloud.reset();
    cloud.configure(settings);
}

QString StandInTest::httpsBase() const { return QStringLiteral("https://localhost:%1").arg(cloud.httpsPort()); }

void StandInTest::setSetting(const platform::SettingKey &key, const QVariant &value)
{
    settings.setValue(QString::fromLatin1(key.name), value);
}

} // namespace hosttest
