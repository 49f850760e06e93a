// The cannon between frames: the overheat warning and the cooling.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <string>

#include "game/core/core.h"
#include "game/font/font.h"
#include "game/level/level.h"
#include "game/menu/menu.h"
#include "game/panel/panel.h"
#include "game/weapons/weapons.h"
#include "support/font_fixture.h"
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

// While the next shot would be refused for the heat (the fire lamp is off), the level writes
// "TOO HOT" under the heat gauge; a shot that still fits draws nothing there.
struct TooHotCase {
    const char* name;
    int heat;
    bool too_hot;
};

class TooHot : public font_fixture::FontTest, public testing::WithParamInterface<TooHotCase> {};

TEST_P(TooHot, CaptionUnderTheHeatGaugeWhileTheNextShotWouldBeRefused) {
    const TooHotCase& c = GetParam();
    font_fixture::write_complete_font("font.bmp", 3);
    SetCurrentFont(load("font.bmp"));
    weapons[0].zahrivani = 14;
    settings.max_heat = 200;
    heat = c.heat;
    panel.heat_frame_pos = {40, 3};  // no frame picture: the caption stands 16 pixels lower
    EXPECT_EQ(gun_too_hot(0), c.too_hot);
    draw_too_hot(screen, 0);
    int inked = 0;
    for (int y = 0; y < screen->h; ++y)
        for (int x = 0; x < screen->w; ++x) inked += pixel(x, y) == colour(font_fixture::INK) ? 1 : 0;
    EXPECT_EQ(inked > 0, c.too_hot);
    // "T" is the caption's first letter, inked from the gauge's left and on the font's rows 1 to 4.
    EXPECT_EQ(pixel(40, 3 + 16 + 1) == colour(font_fixture::INK), c.too_hot);
    weapons[0] = Weapon{};
    panel.heat_frame_pos = {};
    heat = 0;
}

INSTANTIATE_TEST_SUITE_P(Heat, TooHot,
                         testing::Values(TooHotCase{"CoolEnoughForTheNextShot", 185, false},
                                         TooHotCase{"NextShotWouldReachTheCeiling", 186, true},
                                         TooHotCase{"AtTheCeiling", 200, true}),
                         [](const testing::TestParamInfo<TooHotCase>& info) { return std::string(info.param.name); });

}  // namespace
