// The level loop: end tests, the frame's event rule, the crosshair and the pacing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/autoplay/autoplay.h"
#include "game/core/core.h"
#include "game/level/level.h"
#include "game/monsters/monsters.h"
#include "game/planes/planes.h"
#include "game/submarine/submarine.h"
#include "game/weapons/weapons.h"
#include "support/play_state.h"

using LoopState = LevelLoop;  // the fixture below takes the name

namespace {

using test::operator<<;  // failures name the case

class LevelLoop : public testing::Test {
protected:
    void SetUp() override {
        test::reset_level_play();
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
    frames[0].events.insert(frames[0].events.begin(), key_down_event(SDLK_SPACE));
    return frames;
}

TEST_F(LevelLoop, LevelWithoutMonsterTypesIsWonAfterItsFirstFrame) {
    ready_vessel();
    ScriptedPlatform input(level_input({frame(), frame(), frame()}));
    EXPECT_EQ(play_level(), LEVEL_WON);
    EXPECT_EQ(frame_count, 1);
    EXPECT_EQ(level_start_ticks, 1000u);
    EXPECT_EQ(level_end_ticks, 1000u);  // the first frame ever is not held back
}

TEST_F(LevelLoop, LevelWithoutVesselIsLostAfterItsFirstFrame) {
    ScriptedPlatform input(level_input({frame()}));
    EXPECT_EQ(play_level(), LEVEL_LOST);
    EXPECT_EQ(frame_count, 1);
}

TEST_F(LevelLoop, EscapeLeavesAtTheEndOfTheFrameInWhichItIsHeld) {
    ready_vessel();
    test::monster_that_never_comes();
    ScriptedPlatform input(level_input({frame(), frame(), frame(), frame({}, {SDLK_ESCAPE})}));
    EXPECT_EQ(play_level(), LEVEL_LOST);
    // The first frame runs on the first recorded frame without a wait; each later one moves on.
    EXPECT_EQ(frame_count, 5);
}

TEST_F(LevelLoop, ClearedLevelIsWonEvenWhenEscapeIsHeld) {
    ready_vessel();
    ScriptedPlatform input(level_input({frame({}, {SDLK_ESCAPE})}));
    EXPECT_EQ(play_level(), LEVEL_WON);
}

TEST_F(LevelLoop, DestroyedVesselLosesEvenWhenTheLevelIsCleared) {
    ready_vessel();
    vessel.lives = 0;  // explodes with an undefined explosion: gone on the second frame
    ScriptedPlatform input(level_input({frame(), frame(), frame()}));
    EXPECT_EQ(play_level(), LEVEL_WON);  // cleared before the explosion ended
    ready_vessel();
    vessel.lives = 0;
    vessel.alive = 1;
    test::monster_that_never_comes();
    ScriptedPlatform again(level_input({frame(), frame(), frame()}));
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
    ScriptedPlatform input(level_input(frames));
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

// A press anywhere among a frame's events fires in that frame, and the left button fires every
// frame it is held, whatever else comes meanwhile, until its release.
TEST_P(EventRule, PressesFireAndAHeldButtonFiresUntilItsRelease) {
    ready_vessel();
    test::monster_that_never_comes();
    std::vector<InputFrame> frames = GetParam().frames;
    frames.push_back(frame({}, {SDLK_ESCAPE}));
    ScriptedPlatform input(level_input(frames));
    const int before = launched_projectile_count();
    EXPECT_EQ(play_level(), LEVEL_LOST);
    EXPECT_EQ(launched_projectile_count() - before, GetParam().launched);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EventRule,
    testing::Values(
        // Level frames 0 and 1 both see recorded frame 0; frames 2..5 see recorded frames 1..4;
        // the frame with Escape held comes last and fires too while the button is down.
        EventCase{"PressFiresEveryFrameUntilReleased",
                  {frame({button_down_event(1, 10, 10)}), frame(), frame(), frame({button_up_event(1, 10, 10)}), frame()},
                  4},
        EventCase{"MotionDoesNotStopTheFiring",
                  {frame({button_down_event(1, 10, 10)}), frame({motion_event(20, 20)}, {}, 20, 20), frame()},
                  5},
        EventCase{"MotionEveryFrameDoesNotStopTheFiring",
                  {frame({button_down_event(1, 10, 10)}),
                   frame({motion_event(20, 20)}, {}, 20, 20),
                   frame({motion_event(21, 20), motion_event(22, 21)}, {}, 22, 21),
                   frame({motion_event(23, 22)}, {}, 23, 22),
                   frame({motion_event(24, 22), button_up_event(1, 24, 22)}, {}, 24, 22)},
                  5},
        EventCase{"ArrowKeyPressedDoesNotStopTheFiring",
                  {frame({button_down_event(1, 10, 10)}),
                   frame({key_down_event(SDLK_LEFT)}, {SDLK_LEFT}),
                   frame({}, {SDLK_LEFT}),
                   frame({key_up_event(SDLK_LEFT)}),
                   frame({button_up_event(1, 10, 10)})},
                  5},
        EventCase{"RightClickWhileHeldDoesNotStopTheFiring",
                  {frame({button_down_event(1, 10, 10)}),
                   frame({button_down_event(3, 10, 10), button_up_event(3, 10, 10)}),
                   frame({button_up_event(1, 10, 10)})},
                  3},
        EventCase{"QuickClickInOneFrameFiresOnce",
                  {frame({button_down_event(1, 10, 10), button_up_event(1, 10, 10)}), frame(), frame()},
                  1},
        EventCase{"PressThenMotionInOneFrameFiresWhileHeld",
                  {frame({button_down_event(1, 10, 10), motion_event(12, 12)}, {}, 12, 12), frame(), frame()},
                  5},
        EventCase{"MotionPressMotionInOneFrameFiresWhileHeld",
                  {frame({motion_event(8, 8), button_down_event(1, 8, 8), motion_event(9, 9)}, {}, 9, 9), frame()},
                  4},
        EventCase{"PressesInSuccessiveFramesEachFire",
                  {frame({button_down_event(1, 10, 10), button_up_event(1, 10, 10)}),
                   frame({motion_event(11, 11), button_down_event(1, 11, 11), motion_event(12, 12)}, {}, 12, 12),
                   frame({button_down_event(1, 12, 12), button_up_event(1, 12, 12), motion_event(13, 13)}, {}, 13, 13),
                   frame()},
                  3},
        EventCase{"ReleaseThenPressInOneFrameFiresOn",
                  {frame({button_down_event(1, 10, 10)}),
                   frame({button_up_event(1, 10, 10), button_down_event(1, 10, 10)}),
                   frame({button_up_event(1, 10, 10)})},
                  3},
        EventCase{"RightButtonDoesNotFire", {frame({button_down_event(3, 10, 10)}), frame()}, 0}),
    [](const testing::TestParamInfo<EventCase>& info) { return std::string(info.param.name); });

// A click that answered the prepare screen is that answer only: held on, it does not fire.
TEST_F(LevelLoop, ClickThatAnswersThePrepareScreenDoesNotFire) {
    ready_vessel();
    test::monster_that_never_comes();
    std::vector<InputFrame> frames = {frame({button_down_event(1, 10, 10)}), frame(), frame(),
                                      frame({button_up_event(1, 10, 10)}), frame({}, {SDLK_ESCAPE}),
                                      frame({key_down_event(SDLK_SPACE)})};
    ScriptedPlatform input(frames);
    const int before = launched_projectile_count();
    EXPECT_EQ(play_level(), LEVEL_LOST);
    EXPECT_FALSE(input.ran_out());
    EXPECT_EQ(launched_projectile_count() - before, 0);
}

// Held on a point in range, the left button fires as often as the gun can for as long as it is
// held: the gun of the first level (heat 14 a shell, a shell every 8 frames, 1 of cooling a frame,
// a ceiling of 200) heats more than it cools and reaches the ceiling in about six seconds. A shell
// the heat refuses adds no heat, so shells keep leaving whenever the cannon has cooled enough.
TEST_F(LevelLoop, HeldFireKeepsFiringPastTheHeatCeiling) {
    ready_vessel();
    test::monster_that_never_comes();
    weapons[0].zahrivani = 14;
    weapons[0].prodleva = 8;
    settings.max_heat = 200;
    settings.cooling = 1;
    heat = 0;
    constexpr int SECOND = 40;  // frames
    std::vector<InputFrame> frames = {frame({}, {}, 320, 240), frame({button_down_event(1, 320, 240)}, {}, 320, 240)};
    frames.resize(size_t(20 * SECOND + 2), frame({}, {}, 320, 240));
    ScriptedPlatform input(level_input(frames));
    LoopState loop{};
    start_level_loop(loop);
    std::vector<int> shots_in_second;
    int32_t hottest = 0;
    for (int second = 0; second < 20; ++second) {
        const int before = launched_projectile_count();
        for (int f = 0; f < SECOND; ++f) {
            run_level_frame(loop, true);
            hottest = std::max(hottest, heat);
        }
        shots_in_second.push_back(launched_projectile_count() - before);
    }
    EXPECT_EQ(loop.end_state, LEVEL_PLAYING);
    EXPECT_LT(hottest, settings.max_heat) << "a refused shell heated the cannon";
    // Every second after the ceiling still sends shells: about one every two reloads.
    for (int second = 8; second < 20; ++second)
        EXPECT_GE(shots_in_second[size_t(second)], 2) << "second " << second << " of the hold";
}

// Where the pointer was, frame by frame: a press aims at its own place, the crosshair goes where
// the pointer was at the frame's last mouse event, and a level starts with the crosshair where
// the pointer was last seen.
class PointerPlace : public LevelLoop {
protected:
    void SetUp() override {
        LevelLoop::SetUp();
        ready_vessel();
        test::monster_that_never_comes();
        last_plane_type = PLAYER_PLANE_TYPE;
        plane_types[PLAYER_PLANE_TYPE].bitmap.image = test::make_strip(4, 4, {test::rgb565(255, 0, 0)});
        laser_energy = 10;
    }
    void TearDown() override {
        laser_energy = 0;
        LevelLoop::TearDown();
    }
    // Starts the level on `frames` (the first answers the prepare screen) and plays its first two
    // frames, which both see the first recorded frame; each step() then plays the next one.
    void begin(std::vector<InputFrame> frames) {
        input_ = std::make_unique<ScriptedPlatform>(std::move(frames));
        start_level_loop(loop_);
        step();
        step();
    }
    void step() { run_level_frame(loop_, true); }
    // The player's shot in flight.
    static const Projectile* the_shot() {
        for (const Projectile& shot : projectiles)
            if (shot.active && shot.owner == OWNER_PLAYER) return &shot;
        return nullptr;
    }
    // How many degrees the shot's heading is off the way to (x, y) from its launch point, on the
    // sea plane. The vessel aims from where it stood before it moved on in the frame, a step from
    // the launch point: a degree or two.
    static double degrees_off(const Projectile& shot, int32_t x, int32_t y) {
        const double way = std::atan2((y - shot.start_y) / 0.623, x - shot.start_x) * 180.0 / M_PI;
        const double off = std::fmod(std::fabs(way - shot.angle), 360.0);
        return std::min(off, 360.0 - off);
    }
    std::unique_ptr<ScriptedPlatform> input_;
    LoopState loop_{};
};

TEST_F(PointerPlace, LevelStartsWithTheCrosshairWhereThePointerWasLastSeen) {
    mouse_x = 5;
    mouse_y = 6;
    begin({frame({motion_event(123, 45), key_down_event(SDLK_SPACE)}), frame()});
    EXPECT_EQ(mouse_x, 123);
    EXPECT_EQ(mouse_y, 45);
}

TEST_F(PointerPlace, ClickPassesThePrepareScreenAndTellsWhereThePointerIs) {
    begin({frame({button_down_event(1, 200, 100)}), frame({}, {SDLK_ESCAPE})});
    EXPECT_FALSE(input_->ran_out());
    EXPECT_EQ(mouse_x, 200);
    EXPECT_EQ(mouse_y, 100);
}

TEST_F(PointerPlace, CrosshairFollowsEveryKindOfMouseEvent) {
    struct Step {
        InputFrame input;
        int32_t x, y;
    };
    const std::vector<Step> steps = {
        {frame({motion_event(100, 100)}, {}, 100, 100), 100, 100},
        {frame({motion_event(110, 100), key_down_event(SDLK_TAB)}, {SDLK_TAB}, 110, 100), 110, 100},
        {frame({button_down_event(1, 120, 130)}, {}, 120, 130), 120, 130},
        {frame({button_up_event(1, 140, 150)}, {}, 140, 150), 140, 150},
        {frame({}, {}, 140, 150), 140, 150},
        {frame({motion_event(150, 150), button_down_event(3, 160, 170)}, {}, 160, 170), 160, 170},
        {frame({button_up_event(3, 180, 190), key_up_event(SDLK_TAB)}, {}, 180, 190), 180, 190},
    };
    std::vector<InputFrame> frames = {frame({key_down_event(SDLK_SPACE)})};
    for (const Step& s : steps) frames.push_back(s.input);
    begin(frames);
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        step();
        EXPECT_EQ(mouse_x, steps[i].x);
        EXPECT_EQ(mouse_y, steps[i].y);
    }
}

TEST_F(PointerPlace, ShotAimsWhereTheClickWasMade) {
    begin({frame({key_down_event(SDLK_SPACE)}),
           frame({motion_event(50, 60), button_down_event(1, 400, 300), motion_event(600, 50)}, {}, 600, 50)});
    const int before = launched_projectile_count();
    step();
    EXPECT_EQ(launched_projectile_count() - before, 1);
    const Projectile* shot = the_shot();
    ASSERT_NE(shot, nullptr);
    EXPECT_LT(degrees_off(*shot, 400, 300), 4.0) << "aimed at the click";
    EXPECT_GT(degrees_off(*shot, 600, 50), 20.0) << "not at where the pointer went on to";
    EXPECT_EQ(mouse_x, 600) << "the crosshair is where the pointer went after the click";
    EXPECT_EQ(mouse_y, 50);
}

TEST_F(PointerPlace, PlaneIsCalledWhereTheClickWasMade) {
    begin({frame({key_down_event(SDLK_SPACE)}),
           frame({motion_event(50, 60), button_down_event(3, 400, 300), motion_event(600, 50)}, {}, 600, 50)});
    step();
    ASSERT_TRUE(plane_active(PLAYER_PLANE_SLOT));
    EXPECT_EQ(laser_energy, 9);
    EXPECT_EQ(planes[PLAYER_PLANE_SLOT].target_x, 400);
    EXPECT_EQ(planes[PLAYER_PLANE_SLOT].target_y, 300);
}

TEST_F(LevelLoop, MotionMovesTheMouseAndItStaysForTheNextLevel) {
    ready_vessel();
    ScriptedPlatform input(level_input({frame({motion_event(77, 88)}, {}, 77, 88)}));
    play_level();
    EXPECT_EQ(mouse_x, 77);
    EXPECT_EQ(mouse_y, 88);
    ready_vessel();
    ScriptedPlatform next(level_input({frame({}, {}, 5, 5)}));
    play_level();
    EXPECT_EQ(mouse_x, 77);
}

TEST_F(LevelLoop, PacingHoldsEveryFrameToTwentyFiveMilliseconds) {
    ScriptedPlatform input({frame(), frame(), frame()});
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
