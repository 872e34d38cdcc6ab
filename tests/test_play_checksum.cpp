#include <gtest/gtest.h>

#include <array>
#include <string>

#include "game/play_checksum.h"

namespace {

// What play depends on, and only that: the rules and how big each kind is.
TEST(PlayChecksum, CoversTheRulesAndTheKindsSizesOnly) {
    std::array<KindInfo, kKindCount> kinds = kKinds;
    const std::string base = playChecksum(kRulesVersion, kinds);
    EXPECT_EQ(base, playChecksum());
    EXPECT_EQ(base.size(), 16u);

    EXPECT_NE(playChecksum(kRulesVersion + 1, kinds), base);
    kinds[kindIndex(Kind::Zako9)].imageFile = "another_name.bmp";
    kinds[kindIndex(Kind::Zako9)].imageKey = "Another";
    EXPECT_EQ(playChecksum(kRulesVersion, kinds), base) << "a picture's name plays no part";
    kinds[kindIndex(Kind::Zako9)].height += 1;
    EXPECT_NE(playChecksum(kRulesVersion, kinds), base);
}

}  // namespace
