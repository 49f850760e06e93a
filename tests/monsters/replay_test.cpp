// Headless replay: a level with two monster types, a bonus kind and a monster weapon that runs on
// the surface, loaded from its scripts and played frame by frame with recorded mouse input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/autoplay/autoplay.h"
#include "game/bonuses/bonuses.h"
#include "game/core/core.h"
#include "game/level/level.h"
#include "game/monsters/monsters.h"
#include "game/script/script.h"
#include "game/submarine/submarine.h"
#include "game/weapons/weapons.h"
#include "support/play_state.h"
#include "support/support.h"

namespace {

// What the level looked like at the end of each frame.
struct FrameSummary {
    int32_t range_bonus;   // bonus_effects.dostrel
    int32_t reload_until;  // of the player's weapon: moves on whenever the player fires
    int32_t score;
    int32_t lives;
};

// The recorded input, with a summary taken at every frame's pacing wait.
class RecordingPlatform : public ScriptedPlatform {
public:
    using ScriptedPlatform::ScriptedPlatform;
    void delay(uint32_t milliseconds) override {
        summaries.push_back({bonus_effects.dostrel, vessel.reload_until[0], score, vessel.lives});
        ScriptedPlatform::delay(milliseconds);
    }
    std::vector<FrameSummary> summaries;
};

// The track's centre, where every monster rises (dolez 1), and a point 145 pixels from the vessel
// on the sea plane: beyond the gun's own range of 120, within it with the bonus of 50.
constexpr int CENTRE_X = 320, CENTRE_Y = 240;
constexpr int FAR_X = 320, FAR_Y = 168;

// Hold the left button on (x, y) for the given number of frames: the last hold let go and a
// motion, then a press held on, so the gun fires whenever it has reloaded.
void hold_fire(std::vector<InputFrame>& frames, int x, int y, int count) {
    for (int i = 0; i < count; ++i) {
        InputFrame f;
        f.mouse_x = x;
        f.mouse_y = y;
        if (i == 0) {
            // The hand lets go of the button held for the last point, moves, and presses again.
            f.events.push_back(button_up_event(SDL_BUTTON_LEFT, x, y));
            f.events.push_back(motion_event(x, y));
        }
        if (i == 1) f.events.push_back(button_down_event(SDL_BUTTON_LEFT, x, y));
        frames.push_back(f);
    }
}

void write_level() {
    test::write_solid_bmp8("gfx/vessel.bmp", 32, 32, 1);
    test::write_solid_bmp8("gfx/shell.bmp", 8, 8, 1);
    test::write_solid_bmp8("gfx/runner.bmp", 8, 8, 1);
    test::write_solid_bmp8("gfx/monster.bmp", 64, 16, 1);  // four directions of 16 x 16
    test::write_solid_bmp8("gfx/tally.bmp", 8, 8, 1);
    test::write_solid_bmp8("gfx/bonus.bmp", 16, 16, 1);
    test::write_file("SCRIPT/R/weapons.scr",
                     "* gun strela gfx/shell.bmp typ 0 poskozeni 10 rychlost_vystreleni 2 maximalni_rychlost 2\n"
                     "  zrychleni 0 prodleva 5 pocet_strel_na_vystrel 1 pocet_snimku 1 dostrel 120 tolerance 10\n"
                     "* runner strela gfx/runner.bmp typ 2 poskozeni 3 rychlost_vystreleni 3 maximalni_rychlost 3\n"
                     "  zrychleni 0 pocet_snimku 1 tolerance 0\n");
    // A slow vessel on a small track, starting at 80 degrees: just before the line of a monster
    // heading down the screen.
    test::write_file("SCRIPT/R/delo.scr",
                     "[* image gfx/vessel.bmp radius 30 stred_x 320 stred_y 240 rychlost_otaceni 0\n"
                     "   pocet_snimku 1 uhel 80 vybuch 0 zivoty 100 alpha 0 stit 0 [END]\n");
    // Type 0: twelve to destroy, one every 10 frames, harmless. Type 1: three to destroy, one every
    // 25 frames, fires surface runners whenever the vessel's angle lies below its heading; it
    // takes every value it does not give from type 0. Neither swims.
    test::write_file("SCRIPT/R/potvory.scr",
                     "[*0] bitmap gfx/monster.bmp skore_b gfx/tally.bmp pocet 12 pocet_snimku 4 rychlost 0\n"
                     "  dolez 1 dolni_interval 10 horni_interval 11 zivoty 10 zbran -1 alfa 360\n"
                     "  vystrel_prodleva 40 hloubka_max 21 hloubka_min 20 vynorovani 10 sila 5 skore 100 [END]\n"
                     "[*1] bitmap gfx/monster.bmp skore_b gfx/tally.bmp pocet 3 dolni_interval 25\n"
                     "  horni_interval 26 zbran 1 skore 300 [END]\n");
    test::write_file("SCRIPT/R/bonusy.scr", "*range* bitmap gfx/bonus.bmp dostrel 50 pouzivani 10000 sance 0 [END]\n");
}

TEST(MonsterReplay, TwoMonsterTypesABonusAndSurfaceRunners) {
    test::TempFolder folder;
    test::DummyScreen display;
    test::MenuFont font;  // the level screens write with it
    test::reset_play_state();
    settings.max_heat = 1000;
    settings.bonus_lifetime = 1000;
    settings.effect1 = 1;
    write_level();
    level_count = 1;
    copy_bounded(level_table[0].directory, std::string("R"));

    test::CapturedOutput quiet;
    {
        ScriptedPlatform loading;
        load_level();
        // The pacing keeps its next tick from earlier levels; this puts it ahead of the replay's
        // clock, so that every frame of the replay waits once and takes one recorded frame.
        pace_frame();
    }
    monster_fire_ready = 0;
    ASSERT_EQ(last_monster_type, 1);
    ASSERT_EQ(bonus_kind_count, 1);

    std::vector<InputFrame> frames;
    frames.push_back({{key_down_event(SDLK_SPACE)}, {}, 0, 0});  // for the prepare screen
    hold_fire(frames, FAR_X, FAR_Y, 20);                         // out of range: the gun stays silent
    hold_fire(frames, CENTRE_X, CENTRE_Y, 40);                   // monsters destroyed, a bonus released and caught
    hold_fire(frames, FAR_X, FAR_Y, 10);                         // in range now
    hold_fire(frames, CENTRE_X, CENTRE_Y, 400);                  // the rest of the level
    RecordingPlatform input(frames);
    int result = play_level();
    quiet.stop();

    // Every frame of play waits once; the level-completed screen then waits for a key through the
    // rest of the recording.
    ASSERT_LT(input.summaries.size() + 1, frames.size()) << "the level was not over when the recording ended";
    EXPECT_EQ(result, LEVEL_WON);
    const std::vector<FrameSummary>& s = input.summaries;
    ASSERT_GT(s.size(), 100u);

    // Frames 1 to 20: the far point is out of range, nothing is fired.
    EXPECT_EQ(s[20].reload_until, 0);
    EXPECT_EQ(s[20].range_bonus, 0);
    // By frame 60 bonuses are in force, and the same far point is now within range.
    EXPECT_GE(s[60].range_bonus, 50);
    EXPECT_EQ(s[60].range_bonus % 50, 0);
    EXPECT_NE(s[70].reload_until, s[61].reload_until);

    // Every kill was a shot's kill (nothing rams, nothing swims away): the score is the sum of
    // the types' worth.
    EXPECT_EQ(score, monsters[0].killed * 100 + monsters[1].killed * 300);
    EXPECT_GE(monsters[0].killed, monsters[0].pocet);
    EXPECT_GE(monsters[1].killed, monsters[1].pocet);
    EXPECT_LT(vessel.lives, 100);  // struck by the runners
    EXPECT_EQ((vessel.max_lives - vessel.lives) % 3, 0);

    // The exact outcome of this recording.
    EXPECT_EQ(monsters[0].killed, 12);
    EXPECT_EQ(monsters[1].killed, 4);  // one more came while the quota was not yet met
    EXPECT_EQ(score, 2400);
    EXPECT_EQ(vessel.lives, 94);
    EXPECT_EQ(s.size(), 124u);  // won in frame 123

    test::CapturedOutput release;
    free_level();
}

}  // namespace
