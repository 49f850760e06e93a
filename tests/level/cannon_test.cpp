// The cannon between frames: the overheat warning and the cooling.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <string>

#include "game/core/core.h"
#include "game/level/level.h"
#include "game/menu/menu.h"
#include "support/play_state.h"

namespace {

using test::operator<<;  // failures name the case

using Cannon = test::ShotsTest;

struct CoolCase {
    const char* name;
    int heat;
    int cooling;
    int after;
    bool warns;
};

class Cooling : public Cannon, public testing::WithParamInterface<CoolCase> {};

TEST_P(Cooling, WarnsAboveFourFifthsThenCools) {
    const CoolCase& c = GetParam();
    ASSERT_EQ(Mix_OpenAudio(11025, AUDIO_U8, 2, 1024), 0);
    static uint8_t samples[4096] = {};
    menu.over_heat = Mix_QuickLoad_RAW(samples, sizeof samples);
    settings.sound_enabled = 1;
    settings.max_heat = 100;
    settings.cooling = c.cooling;
    heat = c.heat;
    cool_cannon();
    EXPECT_EQ(heat, c.after);
    EXPECT_EQ(Mix_Playing(4) != 0, c.warns);
    Mix_HaltChannel(-1);
    Mix_FreeChunk(menu.over_heat);
    menu.over_heat = nullptr;
    Mix_CloseAudio();
}

INSTANTIATE_TEST_SUITE_P(Cases, Cooling,
                         testing::Values(CoolCase{"AboveFourFifthsWarns", 81, 1, 80, true},
                                         CoolCase{"AtFourFifthsQuiet", 80, 1, 79, false},
                                         CoolCase{"NeverBelowZero", 1, 5, 0, false}),
                         [](const testing::TestParamInfo<CoolCase>& info) { return std::string(info.param.name); });

}  // namespace
