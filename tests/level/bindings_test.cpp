// The player's bindings in a level: each action follows exactly the inputs kelpwar.cfg names for
// it, keys, mouse buttons and pad controls alike, and the controls it no longer names do nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/core.h"
#include "game/level/level.h"
#include "game/monsters/monsters.h"
#include "game/planes/planes.h"
#include "game/submarine/submarine.h"
#include "game/weapons/weapons.h"
#include "support/play_state.h"
#include "game/autoplay/autoplay.h"

namespace {

Input key(SDLKey code) { return {InputKind::KEY, uint16_t(code)}; }
Input mouse(int button) { return {InputKind::MOUSE, uint16_t(button)}; }
Input pad(int code) { return {InputKind::PAD, uint16_t(code)}; }

// Two frames: the input pressed and held, then let go.
void touch(std::vector<InputFrame>& frames, const Input& input) {
    InputFrame down, up;
    switch (input.kind) {
        case InputKind::KEY:
            down.events.push_back(key_down_event(SDLKey(input.code)));
            down.held.push_back(SDLKey(input.code));
            up.events.push_back(key_up_event(SDLKey(input.code)));
            break;
        case InputKind::MOUSE:
            down.events.push_back(button_down_event(input.code, 320, 240));
            up.events.push_back(button_up_event(input.code, 320, 240));
            break;
        case InputKind::PAD:
            if (input.code < PAD_BUTTON_COUNT) {
                down.events.push_back(pad_button_down_event(PadButton(input.code)));
                down.pad = pad_holding({PadButton(input.code)});
                up.events.push_back(pad_button_up_event(PadButton(input.code)));
            } else if (input.code == PAD_INPUT_LEFT_TRIGGER || input.code == PAD_INPUT_RIGHT_TRIGGER) {
                down.pad = pad_holding(
                    {}, {{input.code == PAD_INPUT_LEFT_TRIGGER ? PAD_LEFT_TRIGGER : PAD_RIGHT_TRIGGER, 32767}});
            } else {
                down.pad = pad_holding(
                    {}, {{PadAxis(stick_input_axis(input.code)), int16_t(stick_input_way(input.code) > 0 ? 32767 : -32768)}});
            }
            break;
        case InputKind::NONE: break;
    }
    frames.push_back(down);
    frames.push_back(up);
}

// What a case does: the lines of kelpwar.cfg, the inputs touched one after another, and what came
// of them before the level was left by `leave` (an input of the leave action under these lines).
struct BindCase {
    const char* name;
    std::vector<std::string> lines;
    std::vector<Input> touched;
    Input leave;
    int shots;
    int plane_calls;
    int weapon;
    bool faster;  // the vessel sped up
};

std::ostream& operator<<(std::ostream& out, const BindCase& c) { return out << c.name; }

class BindingPlay : public testing::Test {
protected:
    void SetUp() override {
        test::reset_level_play();
        test::set_up_endless_level();
    }
    void TearDown() override {
        test::reset_play_state();
        reset_monster_quotas();
        last_monster_type = -1;
        laser_energy = 0;
    }

    test::DummyScreen display;
    test::TempFolder folder;
    test::MenuFont font;
};

class BoundAction : public BindingPlay, public testing::WithParamInterface<BindCase> {};

TEST_P(BoundAction, EachActionFollowsExactlyItsInputs) {
    const BindCase& c = GetParam();
    for (const std::string& line : c.lines) ASSERT_EQ(apply_config_line(player_config, line), "") << line;
    std::vector<InputFrame> frames;
    frames.push_back({{key_down_event(SDLK_SPACE)}});  // answers the prepare screen
    frames.emplace_back();
    for (const Input& input : c.touched) touch(frames, input);
    touch(frames, c.leave);
    frames.push_back({{key_down_event(SDLK_SPACE)}});  // ends the game-over screen
    ScriptedPlatform input(frames);
    const int before = launched_projectile_count();
    EXPECT_EQ(play_level(), LEVEL_LOST);
    EXPECT_FALSE(input.ran_out()) << "the level was not left by " << input_word(c.leave);
    EXPECT_EQ(launched_projectile_count() - before, c.shots);
    EXPECT_EQ(10 - laser_energy, c.plane_calls);
    EXPECT_EQ(vessel.current_weapon, c.weapon);
    EXPECT_EQ(turn_speed > 0.0f, c.faster);
}

const Input ESCAPE = key(SDLK_ESCAPE);

INSTANTIATE_TEST_SUITE_P(
    Cases, BoundAction,
    testing::Values(
        // Today's controls, the defaults.
        BindCase{"DefaultsMouseFiresAndCalls", {}, {mouse(SDL_BUTTON_LEFT), mouse(SDL_BUTTON_RIGHT)}, ESCAPE, 1, 1, 0, false},
        BindCase{"DefaultsTabAndRightArrow", {}, {key(SDLK_TAB), key(SDLK_RIGHT)}, ESCAPE, 0, 0, 1, true},
        BindCase{"DefaultsPadBack", {}, {pad(PAD_A)}, pad(PAD_BACK), 1, 0, 0, false},
        // Keys for the mouse's actions.
        BindCase{"SpaceFires", {"bind fire key:space"}, {key(SDLK_SPACE), mouse(SDL_BUTTON_LEFT)}, ESCAPE, 1, 0, 0, false},
        BindCase{"KeyCallsThePlaneOncePerPress", {"bind plane key:c"}, {key(SDLK_c), key(SDLK_c), mouse(SDL_BUTTON_RIGHT)}, ESCAPE, 0, 2, 0, false},
        // A mouse's side button, and the pad's buttons and sticks, for anything.
        BindCase{"SideButtonSwitchesWeapons", {"bind weapon mouse:6"}, {key(SDLK_TAB), mouse(6)}, ESCAPE, 0, 0, 1, false},
        BindCase{"ShoulderFires", {"bind fire pad:leftshoulder"}, {pad(PAD_A), pad(PAD_LEFT_SHOULDER)}, ESCAPE, 1, 0, 0, false},
        BindCase{"RightStickSpeedsUp", {"bind faster pad:rightx+"}, {key(SDLK_RIGHT), pad(PAD_INPUT_FIRST_STICK + 5)}, ESCAPE, 0, 0, 0, true},
        BindCase{"ArrowNoLongerSpeedsUp", {"bind faster key:d"}, {key(SDLK_RIGHT)}, ESCAPE, 0, 0, 0, false},
        BindCase{"TriggerCallsThePlane", {"bind plane pad:righttrigger", "bind fire pad:a"}, {pad(PAD_INPUT_RIGHT_TRIGGER), pad(PAD_X)}, ESCAPE, 0, 1, 0, false},
        // Leaving by another key, and by the mouse.
        BindCase{"QLeaves", {"bind leave key:q"}, {ESCAPE, ESCAPE}, key(SDLK_q), 0, 0, 0, false},
        BindCase{"MiddleButtonLeaves", {"bind leave mouse:middle", "bind plane mouse:right"}, {ESCAPE}, mouse(SDL_BUTTON_MIDDLE), 0, 0, 0, false},
        // Fire that toggles: on from a press until the next one (the frame of that press is off).
        BindCase{"FireToggleFiresUntilLeft", {"fire_toggle yes"}, {pad(PAD_A)}, ESCAPE, 3, 0, 0, false},
        BindCase{"FireToggleStopsAtTheNextPress", {"fire_toggle yes"}, {pad(PAD_A), pad(PAD_A)}, ESCAPE, 2, 0, 0, false},
        BindCase{"FireToggleByAClick", {"fire_toggle yes"}, {mouse(SDL_BUTTON_LEFT), mouse(SDL_BUTTON_LEFT)}, ESCAPE, 2, 0, 0, false},
        // The sticks swapped: the right one steers, the left one does not.
        BindCase{"SwappedRightStickSteers", {"pad_swap_sticks yes"}, {pad(PAD_INPUT_FIRST_STICK + 5)}, ESCAPE, 0, 0, 0, true},
        BindCase{"SwappedLeftStickDoesNotSteer", {"pad_swap_sticks yes"}, {pad(PAD_INPUT_FIRST_STICK + 1)}, ESCAPE, 0, 0, 0, false},
        BindCase{"StartLeavesAndNothingPauses", {"bind leave pad:start", "bind pause"}, {key(SDLK_p)}, pad(PAD_START), 0, 0, 0, false}),
    [](const testing::TestParamInfo<BindCase>& info) { return std::string(info.param.name); });

// The aiming stick under the player's settings: one frame of a stick pushed fully up.
TEST_F(BindingPlay, TheAimingStickFollowsTheSettings) {
    struct Case {
        const char* line;
        PadAxis pushed;
        int32_t y;
    };
    for (const Case& c : {Case{"", PAD_RIGHT_Y, 224}, Case{"pad_aim_invert yes", PAD_RIGHT_Y, 256},
                          Case{"pad_aim_speed 50", PAD_RIGHT_Y, 232}, Case{"pad_aim_speed 200", PAD_RIGHT_Y, 208},
                          Case{"pad_swap_sticks yes", PAD_RIGHT_Y, 240}, Case{"pad_swap_sticks yes", PAD_LEFT_Y, 224},
                          Case{"", PAD_LEFT_Y, 240}}) {
        player_config = PlayerConfig();
        ASSERT_EQ(apply_config_line(player_config, c.line), "");
        mouse_x = 320;
        mouse_y = 240;
        std::vector<InputFrame> frames;
        frames.push_back({{key_down_event(SDLK_SPACE)}});
        InputFrame pushed;
        pushed.pad = pad_holding({}, {{c.pushed, int16_t(-32768)}});
        frames.push_back(pushed);
        frames.push_back({{key_down_event(SDLK_ESCAPE)}, {SDLK_ESCAPE}});
        frames.push_back({{key_down_event(SDLK_SPACE)}});
        ScriptedPlatform input(frames);
        EXPECT_EQ(play_level(), LEVEL_LOST);
        EXPECT_EQ(mouse_x, 320) << c.line;
        EXPECT_EQ(mouse_y, c.y) << c.line;
    }
}

// The issue's own case: with "bind leave key:q" in kelpwar.cfg, Q leaves a level and Escape does
// not, however long it is held.
TEST_F(BindingPlay, QLeavesTheLevelAndEscapeDoesNot) {
    test::write_file("kelpwar.cfg", "# mine\nbind leave key:q\n");
    std::vector<std::string> problems;
    player_config = read_config_file(CONFIG_FILE, problems);
    ASSERT_TRUE(problems.empty());
    std::vector<InputFrame> frames;
    frames.push_back({{key_down_event(SDLK_SPACE)}});
    for (int i = 0; i < 10; ++i) frames.push_back({i == 0 ? std::vector<SDL_Event>{key_down_event(SDLK_ESCAPE)}
                                                          : std::vector<SDL_Event>{},
                                                   {SDLK_ESCAPE}});
    frames.push_back({{key_up_event(SDLK_ESCAPE)}});
    const size_t q_frame = frames.size();
    frames.push_back({{key_down_event(SDLK_q)}, {SDLK_q}});
    frames.push_back({{key_down_event(SDLK_SPACE)}});  // ends the game-over screen
    ScriptedPlatform input(frames);
    EXPECT_EQ(play_level(), LEVEL_LOST);
    EXPECT_FALSE(input.ran_out());
    // The first recorded frame is seen by the level's first two frames: left in Q's frame.
    EXPECT_EQ(frame_count, int32_t(q_frame) + 2);
}

}  // namespace
