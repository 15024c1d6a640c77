/*
 * Checks ChooseStartRoad against a table of all four combinations of the offline flag and the
 * signed-in flag. Each row runs as its own test, named by the row's name field.
 */
#include "shell/start_road.h"

#include <gtest/gtest.h>

namespace {

using shell::TStartRoad;

// One row holds the two flags fed in and the road expected back.
struct RoadCase {
    const char *name;
    bool autoRunOffline;
    bool isLoggedIn;
    TStartRoad expected;
};

class StartRoadTable : public ::testing::TestWithParam<RoadCase> {};

TEST_P(StartRoadTable, TheRoadsAreTestedInTheirOrder)
{
    const RoadCase &row = GetParam();
    // Only the two flags that ChooseStartRoad reads are set; every other member keeps its default.
    services::TAppInfo app;
    app.AutoRunOffline = row.autoRunOffline;
    services::TUserInfo user;
    user.isLoggedIn = row.isLoggedIn;
    EXPECT_EQ(shell::ChooseStartRoad(app, user), row.expected);
}

// An offline run wins even over a saved sign-in (which start-up does not
// attempt then anyway).
INSTANTIATE_TEST_SUITE_P(Roads, StartRoadTable,
                         ::testing::Values(RoadCase{"offline", true, false, TStartRoad::OfflineAutoRun},
                                           RoadCase{"offline_and_signed_in", true, true, TStartRoad::OfflineAutoRun},
                                           RoadCase{"signed_in", false, true, TStartRoad::SignedIn},
                                           RoadCase{"nobody", false, false, TStartRoad::SignIn}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
