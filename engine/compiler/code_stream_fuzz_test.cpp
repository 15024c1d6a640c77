// A deterministic mutation campaign against the compiled-code reader, run
// under the sanitizers with every test build: every truncation of the seed
// images and a fixed number of seeded damages each. Longer runs with other
// seeds: bench/code_stream_fuzz.

#include "engine/compiler/testsupport/code_stream_campaign.h"
#include "engine/compiler/testsupport/qt_print.h"

#include <gtest/gtest.h>

#include <iostream>

using namespace testsupport;

namespace {

constexpr std::uint32_t kSeed = 20240611u;
constexpr int kDamagedCopiesPerImage = 1500;

TEST(CodeStreamFuzz, DamagedImagesLoadOrAreRefusedWithAnInternalError)
{
    TCodeStreamCampaign campaign;
    TCampaignStats stats;
    campaign.RunTruncations(stats);
    campaign.RunMutations(kSeed, kDamagedCopiesPerImage, stats);

    std::cout << "[ campaign ] " << stats.Summary().toStdString() << std::endl;
    EXPECT_TRUE(stats.failures.isEmpty()) << stats.failures.mid(0, 20).join(QLatin1Char('\n')).toStdString();
    // The campaign reached both outcomes and the solving of loaded references.
    EXPECT_GT(stats.refused, 0);
    EXPECT_GT(stats.accepted, 0);
    EXPECT_GT(stats.solvedReferences, 0);
}

} // namespace
