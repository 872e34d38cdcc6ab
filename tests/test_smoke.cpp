/*
 * Checks that full green packs to the colour key in RGB565.
 */
#include <gtest/gtest.h>

#include "platform/surface.h"

TEST(Smoke, PureGreenIsTheKey) { EXPECT_EQ(rgb565(0, 255, 0), kColorKey); }
