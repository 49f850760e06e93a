// Playing a level with a pad: the crosshair's stick, the sticks, triggers and buttons in terms of
// the keys and the mouse, and a pad that comes and goes (buttons held across a screen are in
// held_test.cpp, with the keys).
#include <gtest/gtest.h>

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

namespace {

using test::operator<<;  // failures name the case

const PadState NO_PAD{};
constexpr int16_t FULL = 32767;

PadState axis(PadAxis which, int16_t value) { return pad_holding({}, {{which, value}}); }

// ---- The crosshair's stick on its own ----

struct AimCase {
    const char* name;
    int32_t from_x, from_y;
    int16_t stick_x, stick_y;
    int32_t to_x, to_y;
};

class AimStep : public testing::TestWithParam<AimCase> {};

TEST_P(AimStep, MovesTheCrosshairByTheStick) {
    const AimCase& c = GetParam();
    int32_t x = c.from_x, y = c.from_y;
    pad_crosshair_step(x, y, c.stick_x, c.stick_y);
    EXPECT_EQ(x, c.to_x);
    EXPECT_EQ(y, c.to_y);
}

// The dead zone is round: 5656 both ways is 7999 from rest, inside it; 5658 both ways is 8001.
INSTANTIATE_TEST_SUITE_P(
    Cases, AimStep,
    testing::Values(AimCase{"AtRest", 320, 240, 0, 0, 320, 240},
                    AimCase{"JustInsideTheDeadZone", 320, 240, PAD_AIM_DEAD_ZONE, 0, 320, 240},
                    AimCase{"JustInsideTheDeadZoneAslant", 320, 240, 5656, -5656, 320, 240},
                    AimCase{"JustOutsideTheDeadZoneMovesOnePixel", 320, 240, PAD_AIM_DEAD_ZONE + 1, 0, 321, 240},
                    AimCase{"JustOutsideTheDeadZoneUp", 320, 240, 0, -PAD_AIM_DEAD_ZONE - 1, 320, 239},
                    AimCase{"JustOutsideTheDeadZoneAslant", 320, 240, 5658, 5658, 321, 241},
                    // Quadratic: a quarter of the way from the dead zone to full tilt moves 2
                    // pixels and half way 5 (1 + 15 / 16 and 1 + 15 / 4), not 4 and 9.
                    AimCase{"QuarterTilt", 320, 240, 13500, 0, 322, 240},
                    AimCase{"HalfTilt", 320, 240, 0, 19000, 320, 245},
                    AimCase{"FullTiltRight", 320, 240, FULL, 0, 336, 240},
                    AimCase{"FullTiltLeft", 320, 240, -32768, 0, 304, 240},
                    AimCase{"FullTiltFromWhereStickStopsShort", 320, 240, 0, -PAD_AIM_FULL_TILT, 320, 224},
                    AimCase{"FullTiltAslantIsNoFaster", 320, 240, FULL, FULL, 331, 251},
                    AimCase{"KeptOnTheRightEdge", 635, 240, FULL, 0, 639, 240},
                    AimCase{"KeptInTheTopLeftCorner", 3, 2, -32768, -32768, 0, 0},
                    AimCase{"KeptOnTheBottomEdge", 100, 470, 0, FULL, 100, 479}),
    [](const testing::TestParamInfo<AimCase>& info) { return std::string(info.param.name); });

TEST(AimFullTilt, CrossesTheScreenInAboutASecond) {
    int32_t x = 0, y = 240;
    int frames = 0;
    while (x < SCREEN_WIDTH - 1 && frames < 1000) {
        pad_crosshair_step(x, y, FULL, 0);
        ++frames;
    }
    EXPECT_EQ(frames * int(FRAME_MILLISECONDS), 1000);
    EXPECT_EQ(y, 240);
}

// ---- A level played with a pad ----

// A run of `frames` recorded frames with the pad in one state; the first carries `events`.
struct PadRun {
    int frames;
    PadState pad;
    std::vector<SDL_Event> events = {};
};

std::vector<InputFrame> recording(const std::vector<PadRun>& runs) {
    std::vector<InputFrame> frames;
    for (const PadRun& run : runs)
        for (int i = 0; i < run.frames; ++i) frames.emplace_back(i == 0 ? run.events : std::vector<SDL_Event>{},
                                                                 std::vector<SDLKey>{}, 0, 0, run.pad);
    return frames;
}

// A level's recording: the first frame answers the prepare screen (with a space bar press when it
// brings no press of its own) and is seen by the level's first two frames; each later recorded
// frame is one level frame.
std::vector<InputFrame> level_input(std::vector<InputFrame> frames) {
    if (frames.empty()) frames.emplace_back();
    if (frames[0].events.empty()) frames[0].events.push_back(key_down_event(SDLK_SPACE));
    return frames;
}

class PadPlay : public testing::Test {
protected:
    void SetUp() override {
        test::reset_level_play();
        test::set_up_endless_level();
    }
    void TearDown() override {
        input_.reset();
        test::reset_play_state();
        reset_monster_quotas();
        last_monster_type = -1;
        laser_energy = 0;
    }
    // Starts the level on `frames` and plays its first two frames (on the first recorded frame),
    // for a test to go on one frame at a time with step().
    void begin(std::vector<InputFrame> frames) {
        input_ = std::make_unique<ScriptedPlatform>(level_input(std::move(frames)));
        start_level_loop(loop_);
        step();
        step();
    }
    void step() { run_level_frame(loop_, true); }
    // Whether the last step put the system pointer where the crosshair went.
    bool warped_in(size_t frame) const { return input_->warped_frame() == frame; }

    test::DummyScreen display;
    test::TempFolder folder;
    test::MenuFont font;
    std::unique_ptr<ScriptedPlatform> input_;
    LevelLoop loop_{};
};

struct ActionCase {
    const char* name;
    std::vector<PadRun> runs;
    int shots;
    int plane_calls;
    int weapon;
};

class PadAction : public PadPlay, public testing::WithParamInterface<ActionCase> {};

TEST_P(PadAction, FiresCallsThePlaneAndSwitchesWeapons) {
    std::vector<InputFrame> frames = recording(GetParam().runs);
    frames.emplace_back(std::vector<SDL_Event>{}, std::vector<SDLKey>{SDLK_ESCAPE});
    frames.emplace_back(std::vector<SDL_Event>{key_down_event(SDLK_SPACE)});  // ends the game-over screen
    ScriptedPlatform input(level_input(frames));
    const int before = launched_projectile_count();
    EXPECT_EQ(play_level(), LEVEL_LOST);
    EXPECT_FALSE(input.ran_out());
    EXPECT_EQ(launched_projectile_count() - before, GetParam().shots);
    EXPECT_EQ(10 - laser_energy, GetParam().plane_calls);
    EXPECT_EQ(vessel.current_weapon, GetParam().weapon);
}

const PadState RT = axis(PAD_RIGHT_TRIGGER, FULL);
const PadState LT = axis(PAD_LEFT_TRIGGER, FULL);

INSTANTIATE_TEST_SUITE_P(
    Cases, PadAction,
    testing::Values(
        ActionCase{"RightTriggerHeldFiresEveryFrame", {{1, NO_PAD}, {3, RT}, {2, NO_PAD}}, 3, 0, 0},
        ActionCase{"RightTriggerAtItsMarkDoesNotFire",
                   {{1, NO_PAD}, {3, axis(PAD_RIGHT_TRIGGER, PAD_TRIGGER_PRESS)}},
                   0,
                   0,
                   0},
        // Down past a quarter, still down at an eighth, up below it, and not down again until
        // past a quarter.
        ActionCase{"RightTriggerEasedBackFiresUntilBelowAnEighth",
                   {{1, NO_PAD},
                    {1, axis(PAD_RIGHT_TRIGGER, PAD_TRIGGER_PRESS + 1)},
                    {1, axis(PAD_RIGHT_TRIGGER, PAD_TRIGGER_RELEASE)},
                    {1, axis(PAD_RIGHT_TRIGGER, PAD_TRIGGER_RELEASE - 1)},
                    {1, axis(PAD_RIGHT_TRIGGER, PAD_TRIGGER_RELEASE)}},
                   2,
                   0,
                   0},
        ActionCase{"AHeldFiresEveryFrame", {{1, NO_PAD}, {3, pad_holding({PAD_A}), {pad_button_down_event(PAD_A)}}}, 3, 0, 0},
        ActionCase{"ATappedWithinAFrameFiresOnce",
                   {{1, NO_PAD}, {1, NO_PAD, {pad_button_down_event(PAD_A), pad_button_up_event(PAD_A)}}, {2, NO_PAD}},
                   1,
                   0,
                   0},
        ActionCase{"TriggerHeldAcrossThePrepareScreenFiresOnlyOnceLetGo", {{3, RT}, {1, NO_PAD}, {2, RT}}, 2, 0, 0},
        ActionCase{"AThatAnswersThePrepareScreenFiresOnlyOnceLetGo",
                   {{3, pad_holding({PAD_A}), {pad_button_down_event(PAD_A)}},
                    {1, NO_PAD, {pad_button_up_event(PAD_A)}},
                    {2, pad_holding({PAD_A}), {pad_button_down_event(PAD_A)}}},
                   2,
                   0,
                   0},
        ActionCase{"XCallsThePlaneOncePerPress",
                   {{1, NO_PAD},
                    {4, pad_holding({PAD_X}), {pad_button_down_event(PAD_X)}},
                    {1, NO_PAD, {pad_button_up_event(PAD_X)}},
                    {2, pad_holding({PAD_X}), {pad_button_down_event(PAD_X)}}},
                   0,
                   2,
                   0},
        ActionCase{"LeftTriggerCallsThePlaneOncePerPress", {{1, NO_PAD}, {4, LT}, {1, NO_PAD}, {2, LT}}, 0, 2, 0},
        ActionCase{"PressOfXAheadOfItsStateCallsOnce",
                   {{1, NO_PAD}, {1, NO_PAD, {pad_button_down_event(PAD_X)}}, {3, pad_holding({PAD_X})}},
                   0,
                   1,
                   0},
        ActionCase{"XTappedWithinAFrameCallsOnce",
                   {{1, NO_PAD}, {1, NO_PAD, {pad_button_down_event(PAD_X), pad_button_up_event(PAD_X)}}, {2, NO_PAD}},
                   0,
                   1,
                   0},
        ActionCase{"XThatAnswersThePrepareScreenCallsNothing",
                   {{3, pad_holding({PAD_X}), {pad_button_down_event(PAD_X)}}, {1, NO_PAD}},
                   0,
                   0,
                   0},
        // A resting stick's small motions are no event of the frame's: the held button goes on.
        ActionCase{"StickMotionsDoNotStopAHeldMouseButton",
                   {{1, NO_PAD},
                    {1, NO_PAD, {button_down_event(SDL_BUTTON_LEFT, 320, 240)}},
                    {1, NO_PAD, {pad_axis_event(PAD_RIGHT_X, 300)}},
                    {1, NO_PAD, {pad_axis_event(PAD_RIGHT_X, -200)}},
                    {1, NO_PAD, {pad_axis_event(PAD_LEFT_Y, 100)}},
                    {1, NO_PAD, {button_up_event(SDL_BUTTON_LEFT, 320, 240)}}},
                   4,
                   0,
                   0},
        ActionCase{"YSwitchesToTheNextWeapon", {{1, NO_PAD}, {1, pad_holding({PAD_Y})}}, 0, 0, 1},
        ActionCase{"RightShoulderSwitchesToTheNextWeapon", {{1, NO_PAD}, {1, pad_holding({PAD_RIGHT_SHOULDER})}}, 0, 0, 1},
        ActionCase{"YThatAnswersThePrepareScreenDoesNotSwitch",
                   {{2, pad_holding({PAD_Y}), {pad_button_down_event(PAD_Y)}}, {1, NO_PAD}},
                   0,
                   0,
                   0}),
    [](const testing::TestParamInfo<ActionCase>& info) { return std::string(info.param.name); });

struct SteerCase {
    const char* name;
    PadState pad;
    float turn_speed;  // from 1 after one frame: 1.3 sped up, 0.7 slowed down, 0.98 left alone
    int32_t crosshair_x, crosshair_y;
};

class PadSteer : public PadPlay, public testing::WithParamInterface<SteerCase> {};

TEST_P(PadSteer, SticksSteerAndAimInTheSameFrame) {
    begin(recording({{1, NO_PAD}, {1, GetParam().pad}}));
    turn_speed = 1.0f;
    const size_t frame = input_->frame();
    step();
    EXPECT_NEAR(turn_speed, GetParam().turn_speed, 1e-6);
    EXPECT_EQ(mouse_x, GetParam().crosshair_x);
    EXPECT_EQ(mouse_y, GetParam().crosshair_y);
    const bool aimed = mouse_x != 320 || mouse_y != 240;
    EXPECT_EQ(warped_in(frame), aimed) << "the system pointer follows the stick, and only the stick";
    if (aimed) {
        EXPECT_EQ(input_->warped_x(), mouse_x);
        EXPECT_EQ(input_->warped_y(), mouse_y);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PadSteer,
    testing::Values(
        SteerCase{"LeftStickRightSpeedsUp", axis(PAD_LEFT_X, FULL), 1.3f, 320, 240},
        SteerCase{"LeftStickLeftSlowsDown", axis(PAD_LEFT_X, -32768), 0.7f, 320, 240},
        SteerCase{"LeftStickJustPastItsMark", axis(PAD_LEFT_X, PAD_STEER_THRESHOLD + 1), 1.3f, 320, 240},
        SteerCase{"LeftStickAtItsMarkDoesNothing", axis(PAD_LEFT_X, -PAD_STEER_THRESHOLD), 0.98f, 320, 240},
        SteerCase{"LeftStickUpDoesNothing", axis(PAD_LEFT_Y, -32768), 0.98f, 320, 240},
        SteerCase{"DpadRightSpeedsUp", pad_holding({PAD_DPAD_RIGHT}), 1.3f, 320, 240},
        SteerCase{"DpadLeftSlowsDown", pad_holding({PAD_DPAD_LEFT}), 0.7f, 320, 240},
        SteerCase{"RightStickOnlyAims", axis(PAD_RIGHT_X, -32768), 0.98f, 304, 240},
        SteerCase{"BothSticks",
                  pad_holding({}, {{PAD_LEFT_X, FULL}, {PAD_RIGHT_X, FULL}, {PAD_RIGHT_Y, -32768}}),
                  1.3f, 331, 229}),
    [](const testing::TestParamInfo<SteerCase>& info) { return std::string(info.param.name); });

// Whichever moved last owns the crosshair: the stick moves it on from where the mouse left it and
// takes the system pointer along; the mouse's last motion does not pull it back until the mouse
// moves again.
TEST_F(PadPlay, MouseAndStickTakeTurnsWithTheCrosshair) {
    struct Step {
        InputFrame input;
        int32_t x, y;
        bool warped;
    };
    const PadState right = axis(PAD_RIGHT_X, FULL), left = axis(PAD_RIGHT_X, -32768);
    const std::vector<Step> steps = {
        {{{motion_event(100, 100)}, {}, 100, 100}, 100, 100, false},
        {{{}, {}, 100, 100, right}, 116, 100, true},
        {{{}, {}, 100, 100, right}, 132, 100, true},
        {{{}, {}, 100, 100}, 132, 100, false},
        {{{motion_event(50, 60)}, {}, 50, 60}, 50, 60, false},
        {{{}, {}, 50, 60}, 50, 60, false},
        {{{motion_event(55, 60)}, {}, 55, 60, left}, 39, 60, true},
    };
    std::vector<InputFrame> frames{InputFrame{}};
    for (const Step& s : steps) frames.push_back(s.input);
    begin(frames);
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        const size_t frame = input_->frame();
        step();
        EXPECT_EQ(mouse_x, steps[i].x);
        EXPECT_EQ(mouse_y, steps[i].y);
        EXPECT_EQ(warped_in(frame), steps[i].warped);
    }
    EXPECT_EQ(input_->warped_x(), 39);
    EXPECT_EQ(input_->warped_y(), 60);
}

// The system pointer put where the stick took the crosshair comes back as a motion to that point,
// a frame or two later: that echo neither pulls the crosshair back nor stops the stick's aim, and
// the pointer goes wherever the crosshair goes.
TEST_F(PadPlay, TheEchoOfThePointerMovedByTheStickPullsNothingBack) {
    struct Step {
        InputFrame input;
        int32_t x;
    };
    const PadState right = axis(PAD_RIGHT_X, FULL);
    const std::vector<Step> steps = {
        {{{}, {}, 320, 240, right}, 336},
        {{{motion_event(336, 240)}, {}, 336, 240, right}, 352},
        {{{motion_event(352, 240)}, {}, 352, 240, right}, 368},
        {{{motion_event(368, 240)}, {}, 368, 240}, 368},
        {{{}, {}, 368, 240}, 368},
    };
    std::vector<InputFrame> frames{InputFrame{}};
    for (const Step& s : steps) frames.push_back(s.input);
    begin(frames);
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        step();
        EXPECT_EQ(mouse_x, steps[i].x);
        EXPECT_EQ(mouse_y, 240);
    }
    EXPECT_EQ(input_->warped_x(), 368);
    EXPECT_EQ(input_->warped_y(), 240);
}

// A pad pulled out reads as no pad at all: nothing it held goes on, and the mouse and the keys
// play as before.
TEST_F(PadPlay, PadPulledOutLeavesNothingHeld) {
    const PadState everything = pad_holding({PAD_A, PAD_Y, PAD_DPAD_RIGHT},
                                            {{PAD_LEFT_X, FULL}, {PAD_RIGHT_X, FULL}, {PAD_RIGHT_TRIGGER, FULL}});
    std::vector<InputFrame> frames = recording({{1, NO_PAD}, {2, everything}, {3, NO_PAD}});
    frames.emplace_back(std::vector<SDL_Event>{motion_event(200, 300)}, std::vector<SDLKey>{SDLK_LEFT}, 200, 300);
    frames.emplace_back(std::vector<SDL_Event>{button_down_event(SDL_BUTTON_LEFT, 200, 300)}, std::vector<SDLKey>{},
                        200, 300);
    begin(frames);
    const int before = launched_projectile_count();
    step();
    step();
    EXPECT_EQ(launched_projectile_count() - before, 2);
    EXPECT_EQ(mouse_x, 352);
    const float sped_up = turn_speed;
    const int32_t switch_frame = vessel.last_switch_frame;
    for (int i = 0; i < 3; ++i) step();
    EXPECT_EQ(launched_projectile_count() - before, 2) << "no trigger or A stuck down";
    EXPECT_EQ(mouse_x, 352) << "no stick stuck aside";
    EXPECT_LT(turn_speed, sped_up) << "no steering stuck on";
    EXPECT_EQ(vessel.last_switch_frame, switch_frame);
    step();
    EXPECT_EQ(mouse_x, 200) << "the mouse aims";
    EXPECT_LT(turn_speed, sped_up * 0.98f * 0.98f * 0.98f - 0.2f) << "the left arrow steers";
    step();
    EXPECT_EQ(launched_projectile_count() - before, 3) << "the mouse fires";
}

}  // namespace
