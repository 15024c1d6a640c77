// A longer run of the compiled-code reader's mutation campaign (the one the
// unit tests run briefly): every truncation of the seed images, then rounds
// of seeded damage with new seeds until the time is up. Build it with the
// sanitizers (MORVANE_SANITIZE) for it to mean much. Not a benchmark, so not
// in bench/run.
//
//   code_stream_fuzz [seconds=60] [first seed=1]

#include "engine/compiler/testsupport/code_stream_campaign.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 60.0;
    std::uint32_t seed = argc > 2 ? std::uint32_t(std::strtoul(argv[2], nullptr, 10)) : 1u;
    constexpr int kPerImageAndRound = 500;

    testsupport::TCodeStreamCampaign campaign;
    testsupport::TCampaignStats stats;
    const auto start = std::chrono::steady_clock::now();
    campaign.RunTruncations(stats);
    int rounds = 0;
    while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < seconds) {
        campaign.RunMutations(seed++, kPerImageAndRound, stats);
        ++rounds;
    }
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s\n", qPrintable(stats.Summary()));
    std::printf("%d rounds of %d damaged copies per image, seeds up to %u, %.1f s, %.0f loads per second\n", rounds,
                kPerImageAndRound, seed - 1, elapsed, double(stats.truncations + stats.mutations) / elapsed);
    for (const QString &failure : stats.failures.mid(0, 50))
        std::printf("FAILURE %s\n", qPrintable(failure));
    return stats.failures.isEmpty() ? 0 : 1;
}
