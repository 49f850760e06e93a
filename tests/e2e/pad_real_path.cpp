// The pad on the real path: a virtual pad inside SDL 2, found and read by the game's platform
// through sdl12-compat, its events and its state, as a player's pad would be. SDL 1.2 starts once,
// as in the game: the layout switch set, SDL_Init, then the pads opened; the player's pad is
// plugged in before that and stays, and the tests plug in and pull out others.
//
// Where the machine's SDL 2 has no virtual joysticks the program fails with one line saying so.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/core/core.h"
#include "virtual_pad.h"

namespace {

test::VirtualPads pads;
int player_pad = -1;      // attached before SDL 1.2 starts
int opened_at_start = 0;  // what open_pads found then

// How close a read axis must come to the position set: none of SDL's steps rounds by more.
constexpr int AXIS_SLACK = 2;

// SDL's events of this moment, the pads' only: SDL 2 takes the virtual pad's new position while
// sdl12-compat pumps, and hands it on as SDL 1.2's joystick events.
std::vector<SDL_Event> pad_events() {
    SDL_PumpEvents();
    std::vector<SDL_Event> events;
    SDL_Event event;
    while (platform().poll_event(event)) {
        if (event.type == SDL_JOYAXISMOTION || event.type == SDL_JOYBUTTONDOWN || event.type == SDL_JOYBUTTONUP)
            events.push_back(event);
    }
    return events;
}

const SDL_Event* find_axis(const std::vector<SDL_Event>& events, int axis) {
    for (const SDL_Event& e : events)
        if (e.type == SDL_JOYAXISMOTION && e.jaxis.axis == axis) return &e;
    return nullptr;
}

const SDL_Event* find_button(const std::vector<SDL_Event>& events, Uint8 type, int button) {
    for (const SDL_Event& e : events)
        if (e.type == type && e.jbutton.button == button) return &e;
    return nullptr;
}

// Nothing held: sticks centred, triggers let go, no button down.
::testing::AssertionResult at_rest(const PadState& pad) {
    for (int axis = 0; axis < PAD_AXIS_COUNT; ++axis)
        if (std::abs(pad.axes[axis]) > AXIS_SLACK) return ::testing::AssertionFailure() << "axis " << axis << " reads " << pad.axes[axis];
    for (int button = 0; button < PAD_BUTTON_COUNT; ++button)
        if (pad.buttons[button]) return ::testing::AssertionFailure() << "button " << button << " is down";
    return ::testing::AssertionSuccess();
}

int16_t rest_of(int axis) { return axis == PAD_LEFT_TRIGGER || axis == PAD_RIGHT_TRIGGER ? test::VirtualPads::TRIGGER_AT_REST : 0; }

// Every test starts and ends with the player's pad alone, at rest, and open.
class PadRealPath : public ::testing::Test {
protected:
    void TearDown() override {
        for (int axis = 0; axis < PAD_AXIS_COUNT; ++axis) pads.set_axis(player_pad, PadAxis(axis), rest_of(axis));
        for (int button = 0; button < PAD_BUTTON_COUNT; ++button) pads.set_button(player_pad, PadButton(button), false);
        std::string error;
        for (int pad : others_)
            if (pad >= 0) pads.detach(pad, error);
        platform().open_pads();
        pad_events();
    }
    // Another pad, plugged in while the game runs.
    int plug_in() {
        std::string error;
        const int pad = pads.attach(error);
        EXPECT_GE(pad, 0) << error;
        others_.push_back(pad);
        return pad;
    }
    void pull_out(int pad) {
        std::string error;
        EXPECT_TRUE(pads.detach(pad, error)) << error;
        for (int& other : others_)
            if (other == pad) other = -1;
    }

private:
    std::vector<int> others_;
};

TEST_F(PadRealPath, FoundAtStartInTheStandardLayoutAndAtRest) {
    EXPECT_GE(opened_at_start, 1);
    ASSERT_GE(SDL_NumJoysticks(), 1);
    SDL_Joystick* pad = SDL_JoystickOpen(0);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    std::printf("sdl12-compat shows pad 0 \"%s\": %d axes, %d buttons, %d hats, %d balls\n", SDL_JoystickName(0),
                SDL_JoystickNumAxes(pad), SDL_JoystickNumButtons(pad), SDL_JoystickNumHats(pad), SDL_JoystickNumBalls(pad));
    // The layout's places come first; sdl12-compat adds places of its own after them.
    EXPECT_GE(SDL_JoystickNumAxes(pad), int(PAD_AXIS_COUNT));
    EXPECT_GE(SDL_JoystickNumButtons(pad), int(PAD_BUTTON_COUNT));
    const PadState& state = platform().pad_state();
    EXPECT_EQ(state.connected, 1);
    EXPECT_TRUE(at_rest(state)) << "a pad nobody touches";
}

// ---- Each control of the pad reaches its own place of the layout ----

struct AxisCase {
    const char* name;
    PadAxis axis;
    int16_t value;
};

class PadAxes : public PadRealPath, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(PadAxes, MovesItsOwnAxisWithAnEventAndComesBack) {
    const AxisCase& c = GetParam();
    ASSERT_TRUE(pads.set_axis(player_pad, c.axis, c.value));
    const std::vector<SDL_Event> moved = pad_events();
    const SDL_Event* event = find_axis(moved, c.axis);
    ASSERT_NE(event, nullptr) << "no SDL_JOYAXISMOTION for axis " << c.axis;
    EXPECT_EQ(event->jaxis.which, 0);
    EXPECT_NEAR(event->jaxis.value, c.value, AXIS_SLACK);
    const PadState& state = platform().pad_state();
    for (int axis = 0; axis < PAD_AXIS_COUNT; ++axis)
        EXPECT_NEAR(state.axes[axis], axis == c.axis ? c.value : 0, AXIS_SLACK) << "axis " << axis;

    ASSERT_TRUE(pads.set_axis(player_pad, c.axis, rest_of(c.axis)));
    const std::vector<SDL_Event> returned = pad_events();
    const SDL_Event* back = find_axis(returned, c.axis);
    ASSERT_NE(back, nullptr) << "no SDL_JOYAXISMOTION back to rest";
    EXPECT_NEAR(back->jaxis.value, 0, AXIS_SLACK);
    EXPECT_TRUE(at_rest(platform().pad_state()));
}

INSTANTIATE_TEST_SUITE_P(Layout, PadAxes,
                         ::testing::Values(AxisCase{"LeftStickLeft", PAD_LEFT_X, -32768}, AxisCase{"LeftStickDown", PAD_LEFT_Y, 32767},
                                           AxisCase{"RightStickRight", PAD_RIGHT_X, 32767},
                                           AxisCase{"RightStickUp", PAD_RIGHT_Y, -32768},
                                           AxisCase{"LeftTriggerPressed", PAD_LEFT_TRIGGER, 32767},
                                           AxisCase{"RightTriggerPressed", PAD_RIGHT_TRIGGER, 32767}),
                         [](const ::testing::TestParamInfo<AxisCase>& info) { return std::string(info.param.name); });

struct ButtonCase {
    const char* name;
    PadButton button;
};

class PadButtons : public PadRealPath, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(PadButtons, PressesItsOwnButtonWithAnEventAndLetsGo) {
    const ButtonCase& c = GetParam();
    ASSERT_TRUE(pads.set_button(player_pad, c.button, true));
    const std::vector<SDL_Event> pressed = pad_events();
    const SDL_Event* down = find_button(pressed, SDL_JOYBUTTONDOWN, c.button);
    ASSERT_NE(down, nullptr) << "no SDL_JOYBUTTONDOWN for button " << c.button;
    EXPECT_EQ(down->jbutton.which, 0);
    for (const SDL_Event& e : pressed)
        EXPECT_FALSE(e.type == SDL_JOYBUTTONDOWN && e.jbutton.button != c.button) << "button " << int(e.jbutton.button) << " pressed too";
    const PadState& state = platform().pad_state();
    for (int button = 0; button < PAD_BUTTON_COUNT; ++button)
        EXPECT_EQ(state.buttons[button], button == c.button ? 1 : 0) << "button " << button;

    ASSERT_TRUE(pads.set_button(player_pad, c.button, false));
    const std::vector<SDL_Event> let_go = pad_events();
    // SDL 2 holds back the release of a Guide press shorter than a quarter of a second (a system
    // button, which the game does not use): its state is let go at once, its event comes later.
    if (c.button != PAD_GUIDE) {
        EXPECT_NE(find_button(let_go, SDL_JOYBUTTONUP, c.button), nullptr) << "no SDL_JOYBUTTONUP";
    }
    EXPECT_TRUE(at_rest(platform().pad_state()));
}

INSTANTIATE_TEST_SUITE_P(
    Layout, PadButtons,
    ::testing::Values(ButtonCase{"A", PAD_A}, ButtonCase{"B", PAD_B}, ButtonCase{"X", PAD_X}, ButtonCase{"Y", PAD_Y},
                      ButtonCase{"Back", PAD_BACK}, ButtonCase{"Guide", PAD_GUIDE}, ButtonCase{"Start", PAD_START},
                      ButtonCase{"LeftStick", PAD_LEFT_STICK}, ButtonCase{"RightStick", PAD_RIGHT_STICK},
                      ButtonCase{"LeftShoulder", PAD_LEFT_SHOULDER}, ButtonCase{"RightShoulder", PAD_RIGHT_SHOULDER},
                      ButtonCase{"DpadUp", PAD_DPAD_UP}, ButtonCase{"DpadDown", PAD_DPAD_DOWN},
                      ButtonCase{"DpadLeft", PAD_DPAD_LEFT}, ButtonCase{"DpadRight", PAD_DPAD_RIGHT}),
    [](const ::testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.name); });

// ---- Pads that come and go while the game runs ----

TEST_F(PadRealPath, PadPluggedInLaterIsFoundAtTheNextOpen) {
    const int second = plug_in();
    ASSERT_GE(second, 0);
    pad_events();
    EXPECT_EQ(SDL_NumJoysticks(), 1) << "SDL 1.2 knows no pad until its joystick part starts again";
    EXPECT_EQ(platform().open_pads(), 2);
    EXPECT_EQ(platform().pad_state().connected, 2);

    ASSERT_TRUE(pads.set_button(second, PAD_B, true));
    const std::vector<SDL_Event> pressed = pad_events();
    const SDL_Event* down = find_button(pressed, SDL_JOYBUTTONDOWN, PAD_B);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->jbutton.which, 1);
    EXPECT_EQ(platform().pad_state().buttons[PAD_B], 1) << "a button down on any pad is down";
    // The player's own pad still answers too.
    ASSERT_TRUE(pads.set_axis(player_pad, PAD_RIGHT_X, 32767));
    pad_events();
    EXPECT_NEAR(platform().pad_state().axes[PAD_RIGHT_X], 32767, AXIS_SLACK);
}

TEST_F(PadRealPath, PadPulledOutWhileHeldLeavesNothingHeld) {
    const int second = plug_in();
    ASSERT_GE(second, 0);
    ASSERT_EQ(platform().open_pads(), 2);
    pad_events();
    pads.set_button(second, PAD_A, true);
    pads.set_axis(second, PAD_RIGHT_X, 32767);
    pads.set_axis(second, PAD_RIGHT_TRIGGER, 32767);
    pad_events();
    {
        const PadState& held = platform().pad_state();
        ASSERT_EQ(held.buttons[PAD_A], 1);
        ASSERT_NEAR(held.axes[PAD_RIGHT_X], 32767, AXIS_SLACK);
        ASSERT_NEAR(held.axes[PAD_RIGHT_TRIGGER], 32767, AXIS_SLACK);
    }

    pull_out(second);
    const std::vector<SDL_Event> after = pad_events();
    EXPECT_NE(find_button(after, SDL_JOYBUTTONUP, PAD_A), nullptr) << "the held button is let go";
    const SDL_Event* stick = find_axis(after, PAD_RIGHT_X);
    ASSERT_NE(stick, nullptr) << "the pushed stick comes back";
    EXPECT_NEAR(stick->jaxis.value, 0, AXIS_SLACK);
    const PadState& state = platform().pad_state();
    EXPECT_TRUE(at_rest(state)) << "a pad pulled out counts as let go";
    std::printf("right after the pull: pad_state().connected = %d (the pad stays open until the next open_pads)\n", state.connected);

    EXPECT_EQ(platform().open_pads(), 1);
    EXPECT_EQ(platform().pad_state().connected, 1);
    EXPECT_TRUE(at_rest(platform().pad_state()));
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::string error;
    player_pad = pads.start_with_a_pad(error);
    if (player_pad < 0) {
        std::printf("FAIL: %s\n", error.c_str());
        return 1;
    }
    // As the game's initialise() does.
    if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE) < 0) {
        std::printf("FAIL: SDL 1.2 does not start: %s\n", SDL_GetError());
        return 1;
    }
    opened_at_start = platform().open_pads();
    const int result = RUN_ALL_TESTS();
    // SDL 1.2's SDL_Quit stops all of SDL 2: the virtual pads go first.
    pads.stop();
    SDL_Quit();
    return result;
}
