// Pending-operator entries keep opcode and number apart however many
// operators came before: past 2^20 of them a comparison once came back as an
// addition.

#include "languages/base/pending_operator.h"

#include <gtest/gtest.h>

using namespace baselang;

TEST(PendingOperator, OpcodeAndNumberSurviveLargeNumbers)
{
    const std::int64_t numbers[] = {0, 1, (1 << 20) - 1, 1 << 20, (1 << 20) + 7, 4'500'000, std::int64_t(1) << 31,
                                    (std::int64_t(1) << kOperatorNumberBits) - 1};
    for (int op = inOperNE; op <= inOperNot; ++op) {
        for (const std::int64_t number : numbers) {
            const std::int64_t entry = PendingOperatorEntry(TInstruction(op), number);
            EXPECT_EQ(PendingOperatorOpCode(entry), TInstruction(op)) << op << " " << number;
            EXPECT_EQ(PendingOperatorNumber(entry), number) << op << " " << number;
        }
    }
}
