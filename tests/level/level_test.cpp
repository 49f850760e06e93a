// The level loop: end tests, the frame's event rule, the crosshair and the pacing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/core.h"
#include "game/level/level.h"
#include "game/monsters/monsters.h"
#include "game/submarine/submarine.h"
#include "support/play_state.h"
#include "support/scripted_platform.h"

namespace {

using test::operator<<;  // failures name the case

using test::InputFrame;

class LevelLoop : public testing::Test {
protected:
    void SetUp() override {
        test::reset_play_state();
        reset_frame_pacing();
        clear_live_monsters();
        reset_monster_quotas();
        last_monster_type = -1;
        monster_fire_ready = 0;
    }
    void TearDown() override {
        test::reset_play_state();
        reset_monster_quotas();
        last_monster_type = -1;
    }
    // A vessel on a track of radius 100 about (320, 240), with a gun that fires every frame.
    void ready_vessel() {
        init_submarine(vessel, 100, 320, 240, 0, 3, 1, 0, 0, 10, 0);
        weapons[0].dostrel = 1000;
        weapons[0].rychlost_vystreleni = 1;
        weapons[0].maximalni_rychlost = 1;
        weapon_count = 1;
        settings.max_heat = 1000;
    }
    // One monster type still to be met that never comes: the level goes on until it is left.
    void pending_monster() {
        last_monster_type = 0;
        monsters[0].pocet = 1;
        monsters[0].dolni_interval = 100000;
        monsters[0].horni_interval = 100001;
        monsters[0].pocet_snimku = 1;
        monsters[0].dolez = 1;
        monsters[0].hloubka_max = 1;
    }
    test::DummyScreen display;
    test::TempFolder folder;
    test::MenuFont font;
};

InputFrame frame(std::vector<SDL_Event> events = {}, std::vector<SDLKey> held = {}, int x = 0, int y = 0) {
    InputFrame f;
    f.events = std::move(events);
    f.held = std::move(held);
    f.mouse_x = x;
    f.mouse_y = y;
    return f;
}

// A level's recording: the prepare screen takes a key press first, then the frames follow.
std::vector<InputFrame> level_input(std::vector<InputFrame> frames) {
    if (frames.empty()) frames.emplace_back();
    frames[0].events.insert(frames[0].events.begin(), test::key_down(SDLK_SPACE));
    return frames;
}

TEST_F(LevelLoop, LevelWithoutMonsterTypesIsWonAfterItsFirstFrame) {
    ready_vessel();
    test::ScriptedPlatform input(level_input({frame(), frame(), frame()}));
    EXPECT_EQ(play_level(), LEVEL_WON);
    EXPECT_EQ(frame_count, 1);
    EXPECT_EQ(level_start_ticks, 1000u);
    EXPECT_EQ(level_end_ticks, 1000u);  // the first frame ever is not held back
}

TEST_F(LevelLoop, LevelWithoutVesselIsLostAfterItsFirstFrame) {
    test::ScriptedPlatform input(level_input({frame()}));
    EXPECT_EQ(play_level(), LEVEL_LOST);
    EXPECT_EQ(frame_count, 1);
}

TEST_F(LevelLoop, EscapeLeavesAtTheEndOfTheFrameInWhichItIsHeld) {
    ready_vessel();
    pending_monster();
    test::ScriptedPlatform input(level_input({frame(), frame(), frame(), frame({}, {SDLK_ESCAPE})}));
    EXPECT_EQ(play_level(), LEVEL_LOST);
    // The first frame runs on the first recorded frame without a wait; each later one moves on.
    EXPECT_EQ(frame_count, 5);
}

TEST_F(LevelLoop, ClearedLevelIsWonEvenWhenEscapeIsHeld) {
    ready_vessel();
    test::ScriptedPlatform input(level_input({frame({}, {SDLK_ESCAPE})}));
    EXPECT_EQ(play_level(), LEVEL_WON);
}

TEST_F(LevelLoop, DestroyedVesselLosesEvenWhenTheLevelIsCleared) {
    ready_vessel();
    vessel.lives = 0;  // explodes with an undefined explosion: gone on the second frame
    test::ScriptedPlatform input(level_input({frame(), frame(), frame()}));
    EXPECT_EQ(play_level(), LEVEL_WON);  // cleared before the explosion ended
    ready_vessel();
    vessel.lives = 0;
    vessel.alive = 1;
    pending_monster();
    test::ScriptedPlatform again(level_input({frame(), frame(), frame()}));
    EXPECT_EQ(play_level(), LEVEL_LOST);
    EXPECT_EQ(frame_count, 2);
}

// The monsters' fire timer holds a frame number of the level that set it; each level starts it
// again, so a long previous level cannot silence the monsters of the next one. Here monsters come
// to the track's centre every frame, facing 0 or 180 degrees; those facing 180 fire at once.
TEST_F(LevelLoop, MonstersFireFromTheStartOfEachLevel) {
    ready_vessel();
    vessel.angle = 10.0f;
    last_monster_type = 0;
    Monster& type = monsters[0];
    type.pocet = 1000;
    type.dolni_interval = 0;
    type.horni_interval = 1;
    type.pocet_snimku = 2;
    type.dolez = 1;
    type.hloubka_min = 0;
    type.hloubka_max = 1;
    type.zivoty = 10;
    type.zbran = 0;
    type.alfa = 360;
    type.vystrel_prodleva = 1000;
    monster_fire_ready = 5000;  // left by a long level
    std::vector<InputFrame> frames(10);
    frames.push_back(frame({}, {SDLK_ESCAPE}));
    test::ScriptedPlatform input(level_input(frames));
    const int before = launched_projectile_count();
    EXPECT_EQ(play_level(), LEVEL_LOST);
    EXPECT_EQ(launched_projectile_count() - before, 1);  // one shot, then the shared wait
    EXPECT_GE(monster_fire_ready, 1000);
    EXPECT_LE(monster_fire_ready, 1010);
    type = Monster{};
    type.zbran = NO_WEAPON;
}

struct EventCase {
    const char* name;
    std::vector<InputFrame> frames;
    int launched;
};

class EventRule : public LevelLoop, public testing::WithParamInterface<EventCase> {};

// A frame's last event stays the frame's event until another one arrives, so a held button fires
// until then; a press anywhere among a frame's events fires in that frame.
TEST_P(EventRule, PressesFireAndAHeldButtonFiresUntilAnotherEvent) {
    ready_vessel();
    pending_monster();
    std::vector<InputFrame> frames = GetParam().frames;
    frames.push_back(frame({}, {SDLK_ESCAPE}));
    test::ScriptedPlatform input(level_input(frames));
    const int before = launched_projectile_count();
    EXPECT_EQ(play_level(), LEVEL_LOST);
    EXPECT_EQ(launched_projectile_count() - before, GetParam().launched);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EventRule,
    testing::Values(
        // Level frames 0 and 1 both see recorded frame 0; frames 2..5 see recorded frames 1..4.
        EventCase{"PressFiresEveryFrameUntilReleased",
                  {frame({test::button_down(1, 10, 10)}), frame(), frame(), frame({test::button_up(1, 10, 10)}), frame()},
                  4},
        EventCase{"MotionStopsTheFiring",
                  {frame({test::button_down(1, 10, 10)}), frame({test::motion(20, 20)}, {}, 20, 20), frame()},
                  2},
        EventCase{"QuickClickInOneFrameFiresOnce",
                  {frame({test::button_down(1, 10, 10), test::button_up(1, 10, 10)}), frame(), frame()},
                  1},
        EventCase{"PressThenMotionInOneFrameFiresOnce",
                  {frame({test::button_down(1, 10, 10), test::motion(12, 12)}, {}, 12, 12), frame(), frame()},
                  1},
        EventCase{"MotionPressMotionInOneFrameFiresOnce",
                  {frame({test::motion(8, 8), test::button_down(1, 8, 8), test::motion(9, 9)}, {}, 9, 9), frame()},
                  1},
        EventCase{"PressesInSuccessiveFramesEachFire",
                  {frame({test::button_down(1, 10, 10), test::button_up(1, 10, 10)}),
                   frame({test::motion(11, 11), test::button_down(1, 11, 11), test::motion(12, 12)}, {}, 12, 12),
                   frame({test::button_down(1, 12, 12), test::button_up(1, 12, 12), test::motion(13, 13)}, {}, 13, 13),
                   frame()},
                  3},
        EventCase{"RightButtonDoesNotFire", {frame({test::button_down(3, 10, 10)}), frame()}, 0}),
    [](const testing::TestParamInfo<EventCase>& info) { return std::string(info.param.name); });

TEST_F(LevelLoop, MotionMovesTheMouseAndItStaysForTheNextLevel) {
    ready_vessel();
    test::ScriptedPlatform input(level_input({frame({test::motion(77, 88)}, {}, 77, 88)}));
    play_level();
    EXPECT_EQ(mouse_x, 77);
    EXPECT_EQ(mouse_y, 88);
    ready_vessel();
    test::ScriptedPlatform next(level_input({frame({}, {}, 5, 5)}));
    play_level();
    EXPECT_EQ(mouse_x, 77);
}

TEST_F(LevelLoop, PacingHoldsEveryFrameToTwentyFiveMilliseconds) {
    test::ScriptedPlatform input({frame(), frame(), frame()});
    pace_frame();
    EXPECT_EQ(input.now(), 1000u);
    pace_frame();
    EXPECT_EQ(input.now(), 1025u);
    pace_frame();
    EXPECT_EQ(input.now(), 1050u);
}

TEST_F(LevelLoop, CrosshairIsCentredOnTheMouse) {
    const uint32_t red = test::rgb565(255, 0, 0), blue = test::rgb565(0, 0, 255);
    image_set.crosshairs[0].image = test::make_strip(5, 5, {red});
    image_set.crosshairs[1].image = test::make_strip(5, 5, {blue});
    mouse_x = 10;
    mouse_y = 20;
    test::clear(screen);
    draw_crosshair(CROSSHAIR_IN_RANGE);
    EXPECT_EQ(test::pixel_at(screen, 8, 18), red);
    EXPECT_EQ(test::pixel_at(screen, 12, 22), red);
    EXPECT_EQ(test::pixel_at(screen, 7, 18), 0u);
    draw_crosshair(CROSSHAIR_OUT_OF_RANGE);
    EXPECT_EQ(test::pixel_at(screen, 10, 20), blue);
    draw_crosshair(57);  // no such picture: nothing
}

}  // namespace
