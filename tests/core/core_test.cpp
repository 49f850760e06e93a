// The random generator, the safe arithmetic and a pad's stick read as buttons.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "game/core/core.h"

namespace {

TEST(GameRand, FirstDrawsFromStateOne) {
    reset_game_rand(1);
    std::vector<int> draws;
    for (int i = 0; i < 5; ++i) draws.push_back(game_rand());
    EXPECT_EQ(draws, (std::vector<int>{41, 18467, 6334, 26500, 19169}));
}

TEST(SafeArithmetic, DataValuesNeverMisbehave) {
    EXPECT_EQ(trunc_to_int(2.9), 2);
    EXPECT_EQ(trunc_to_int(-2.9), -2);
    EXPECT_EQ(trunc_to_int(1e30), INT32_MAX);
    EXPECT_EQ(trunc_to_int(-1e30), INT32_MIN);
    EXPECT_EQ(trunc_to_int(0.0 / 0.0), 0);
    EXPECT_EQ(safe_mod(7, 0), 0);
    EXPECT_EQ(safe_mod(INT32_MIN, -1), 0);
    EXPECT_EQ(safe_mod(7, 5), 2);
    EXPECT_EQ(safe_div(7, 0), 0);
    EXPECT_EQ(safe_div(INT32_MIN, -1), INT32_MAX);
    EXPECT_EQ(saturating_add(INT32_MAX, 5), INT32_MAX);
    EXPECT_EQ(saturating_add(INT32_MIN, -5), INT32_MIN);
    EXPECT_EQ(clamp_to_int(int64_t(INT32_MAX) + 1), INT32_MAX);
    EXPECT_EQ(clamp_to_int(int64_t(INT32_MIN) - 1), INT32_MIN);
    EXPECT_EQ(clamp_to_int(-7), -7);
}

TEST(StickStep, OnePushOneStepWithAGapBetweenPushedAndCentred) {
    struct Case {
        std::vector<int> values;
        std::vector<int> steps;
    };
    const Case cases[] = {
        {{0, 16383, 16384, 32767, 16384}, {0, 0, 1, 0, 0}},         // half way counts, once
        {{-20000, 10000, -20000, 8193, -20000}, {-1, 0, 0, 0, 0}},  // not back near the centre yet
        {{-20000, -8192, -20000}, {-1, 0, -1}},                     // a quarter is near enough
        {{-32768, 32767, -32768}, {-1, 1, -1}},                     // over to the other side at once
    };
    for (const Case& c : cases) {
        StickAxis axis;
        std::vector<int> steps;
        for (int v : c.values) steps.push_back(stick_step(axis, v));
        EXPECT_EQ(steps, c.steps) << testing::PrintToString(c.values);
    }
}

}  // namespace
