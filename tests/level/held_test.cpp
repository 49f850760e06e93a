// Controls held across a screen, from the keys and from a pad alike: the press that ends the pause
// or answers the prepare screen is that answer only, however long a person holds it (P and Start,
// Escape and Back), while the steering held from the prepare screen steers at once.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "game/autoplay/autoplay.h"
#include "game/core/core.h"
#include "game/level/level.h"
#include "game/monsters/monsters.h"
#include "game/submarine/submarine.h"
#include "support/play_state.h"

namespace {

enum class Hand {
    KEYS,
    PAD,
};
enum class Control {
    PAUSE,
    LEAVE,
    STEER_RIGHT,
};

SDLKey key_of(Control control) {
    switch (control) {
        case Control::PAUSE: return SDLK_p;
        case Control::LEAVE: return SDLK_ESCAPE;
        case Control::STEER_RIGHT: return SDLK_RIGHT;
    }
    return SDLK_UNKNOWN;
}

PadButton button_of(Control control) {
    switch (control) {
        case Control::PAUSE: return PAD_START;
        case Control::LEAVE: return PAD_BACK;
        case Control::STEER_RIGHT: return PAD_DPAD_RIGHT;
    }
    return PAD_BUTTON_COUNT;
}

// One frame with `control` held, pressed in it when `pressed`.
InputFrame holding(Hand hand, Control control, bool pressed) {
    InputFrame f;
    if (hand == Hand::KEYS) {
        if (pressed) f.events.push_back(key_down_event(key_of(control)));
        f.held.push_back(key_of(control));
    } else {
        if (pressed) f.events.push_back(pad_button_down_event(button_of(control)));
        f.pad = pad_holding({button_of(control)});
    }
    return f;
}

// A press of `control` held for `frames` frames, then its release in a frame of its own.
void press(std::vector<InputFrame>& input, Hand hand, Control control, int frames) {
    for (int i = 0; i < frames; ++i) input.push_back(holding(hand, control, i == 0));
    InputFrame release;
    release.events.push_back(hand == Hand::KEYS ? key_up_event(key_of(control))
                                                : pad_button_up_event(button_of(control)));
    input.push_back(release);
}

void idle(std::vector<InputFrame>& input, int frames) {
    for (int i = 0; i < frames; ++i) input.emplace_back();
}

// Escape or Back pressed to leave; then a last press for the game-over screen that also ends a
// pause opened by mistake instead of waiting for ever (a space bar press with P held, or Start).
// Returns the index of the frame in which Escape or Back is pressed.
size_t leave(std::vector<InputFrame>& input, Hand hand) {
    idle(input, 3);
    const size_t leave_frame = input.size();
    press(input, hand, Control::LEAVE, 1);
    InputFrame last;
    if (hand == Hand::KEYS) {
        last.events.push_back(key_down_event(SDLK_SPACE));
        last.held.push_back(SDLK_p);
    } else {
        last.events.push_back(pad_button_down_event(PAD_START));
    }
    input.push_back(last);
    return leave_frame;
}

// Every level frame moves on by one recorded frame but the first frame ever, which is not held
// back; so a level left in recorded frame E has played E + 2 frames, less the frames spent in
// pauses.
int32_t frames_until(size_t leave_frame) { return int32_t(leave_frame) + 2; }

const char* name_of(Control control, Hand hand) {
    switch (control) {
        case Control::PAUSE: return hand == Hand::KEYS ? "P" : "Start";
        case Control::LEAVE: return hand == Hand::KEYS ? "Escape" : "Back";
        case Control::STEER_RIGHT: return hand == Hand::KEYS ? "the right arrow" : "the d-pad's right";
    }
    return "?";
}

class Held : public testing::TestWithParam<std::tuple<Hand, int>> {
protected:
    void SetUp() override {
        test::reset_level_play();
        // A vessel and one monster type that never comes: the level goes on until it is left.
        init_submarine(vessel, 100, 320, 240, 0, 3, 1, 0, 0, 10, 0);
        weapon_count = 1;
        settings.max_heat = 1000;
        test::monster_that_never_comes();
        monster_fire_ready = 0;
    }
    void TearDown() override {
        test::reset_play_state();
        reset_monster_quotas();
        last_monster_type = -1;
    }
    Hand hand() const { return std::get<0>(GetParam()); }
    int hold() const { return std::get<1>(GetParam()); }

    test::DummyScreen display;
    test::TempFolder folder;
    test::MenuFont font;
};

TEST_P(Held, EveryPressOfPauseEndsOrOpensThePauseOnce) {
    std::vector<InputFrame> input;
    input.push_back({{key_down_event(SDLK_SPACE)}, {}});  // answers the prepare screen
    idle(input, 2);
    for (int pressing = 0; pressing < 4; ++pressing) {  // open, resume, open, resume
        press(input, hand(), Control::PAUSE, hold());
        idle(input, 3);
    }
    const size_t leave_frame = leave(input, hand());
    ScriptedPlatform recorded(input);
    EXPECT_EQ(play_level(), LEVEL_LOST);
    EXPECT_FALSE(recorded.ran_out()) << "a held " << name_of(Control::PAUSE, hand()) << " opened the pause again";
    // Each of the two pauses took the frames after its opening press up to its resuming press.
    const int paused_frames = 2 * (hold() + 1 + 3);
    EXPECT_EQ(frame_count, frames_until(leave_frame) - paused_frames);
}

TEST_P(Held, LeaveThatAnswersThePrepareScreenStartsTheLevel) {
    std::vector<InputFrame> input;
    press(input, hand(), Control::LEAVE, hold());
    const size_t leave_frame = leave(input, hand());
    ScriptedPlatform recorded(input);
    EXPECT_EQ(play_level(), LEVEL_LOST);
    EXPECT_FALSE(recorded.ran_out());
    EXPECT_EQ(frame_count, frames_until(leave_frame))
        << "left by the second " << name_of(Control::LEAVE, hand()) << ", not the first";
}

TEST_P(Held, PauseThatAnswersThePrepareScreenDoesNotPause) {
    std::vector<InputFrame> input;
    press(input, hand(), Control::PAUSE, hold());
    const size_t leave_frame = leave(input, hand());
    ScriptedPlatform recorded(input);
    EXPECT_EQ(play_level(), LEVEL_LOST);
    EXPECT_FALSE(recorded.ran_out()) << "the pause opened";
    EXPECT_EQ(frame_count, frames_until(leave_frame));
}

TEST_P(Held, SteeringHeldFromThePrepareScreenSteersAtOnce) {
    std::vector<InputFrame> input;
    for (int i = 0; i < hold(); ++i) input.push_back(holding(hand(), Control::STEER_RIGHT, i == 0));
    leave(input, hand());
    ScriptedPlatform recorded(input);
    EXPECT_EQ(play_level(), LEVEL_LOST);
    EXPECT_GT(turn_speed, 0.0f) << name_of(Control::STEER_RIGHT, hand())
                                << " held from the answer sped the vessel up";
}

INSTANTIATE_TEST_SUITE_P(Frames, Held, testing::Combine(testing::Values(Hand::KEYS, Hand::PAD), testing::Values(1, 2, 4, 8, 16)),
                         [](const testing::TestParamInfo<std::tuple<Hand, int>>& info) {
                             return std::string(std::get<0>(info.param) == Hand::KEYS ? "Keys" : "Pad") + "Held" +
                                    std::to_string(std::get<1>(info.param)) + "Frames";
                         });

}  // namespace
