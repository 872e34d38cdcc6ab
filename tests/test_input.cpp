#include <gtest/gtest.h>

#include <cstddef>

#include "platform/input.h"

namespace {

// The game's reading of actions, on a fresh input with the given keys.
struct BoundInput : ::testing::Test {
    void SetUp() override { setInputSource(&input); }
    void TearDown() override {
        setInputSource(nullptr);
        setKeyBindings(KeyBindings{});
    }
    void tap(Key k) {
        input.setKey(k, true);
        input.setKey(k, false);
    }
    LatchedInput input;
};

TEST_F(BoundInput, RebindingMovesAnActionToOtherKeys) {
    KeyBindings b;
    b[Action::Up] = {Key::W, Key::Keypad8};
    b[Action::FireBackward] = {};
    setKeyBindings(b);
    input.setKey(Key::Up, true);
    input.setKey(Key::Z, true);
    EXPECT_FALSE(actionPressed(Action::Up));
    EXPECT_FALSE(actionPressed(Action::FireBackward));
    input.setKey(Key::Keypad8, true);
    EXPECT_TRUE(actionPressed(Action::Up));
}

TEST_F(BoundInput, StartAsksItsKeysInOrderAndLeavesTheRestLatched) {
    // As the original start test: Z first, and a pressed Z ends the asking,
    // so Return's tap still counts for whoever asks for it next.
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
