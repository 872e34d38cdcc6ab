#include <gtest/gtest.h>

#include <cstddef>

#include "platform/audio/offline_audio.h"
#include "platform/platform.h"

namespace {

// The game's reading of actions, on a platform of its own.
struct BoundInput : ::testing::Test {
    void tap(Key k) {
        input.setKey(k, true);
        input.setKey(k, false);
    }
    OffscreenVideo video;
    LatchedInput input;
    SimulatedClock clock;
    OfflineAudio audio;
    TraceSink trace;
    Platform platform{video, input, clock, audio, trace};
    PlatformScope scope{platform};
};

TEST_F(BoundInput, RebindingMovesAnActionToOtherKeys) {
    platform.keys[Action::Up] = {Key::W, Key::Keypad8};
    platform.keys[Action::FireBackward] = {};
    input.setKey(Key::Up, true);
    input.setKey(Key::Z, true);
    EXPECT_FALSE(actionPressed(Action::Up));
    EXPECT_FALSE(actionPressed(Action::FireBackward));
    input.setKey(Key::Keypad8, true);
    EXPECT_TRUE(actionPressed(Action::Up));
}

TEST_F(BoundInput, StartAsksItsKeysInOrderAndLeavesTheRestLatched) {
    // The start keys are asked in their order: Z first, and a pressed Z ends
    // the asking, so Return's tap still counts for whoever asks for it next.
    tap(Key::Z);
    tap(Key::Return);
    EXPECT_TRUE(actionPressed(Action::Start));
    EXPECT_FALSE(keyPressed(Key::Z));
    EXPECT_TRUE(keyPressed(Key::Return));
    EXPECT_FALSE(actionPressed(Action::Start));
}

TEST(KeyNames, EveryKeyHasANameThatReadsBackInAnyCase) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(Key::Count); ++i) {
        const Key k = static_cast<Key>(i);
        std::string lower(keyName(k));
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        ASSERT_FALSE(lower.empty());
        EXPECT_EQ(keyFromName(lower), k) << lower;
    }
    EXPECT_FALSE(keyFromName("Jump"));
    EXPECT_FALSE(keyFromName(""));
}

}  // namespace
