// Keys held across a screen: the press that ends the pause or answers the prepare screen is that
// answer only, however long a person holds it.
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

using test::InputFrame;

class HeldKeys : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        test::reset_play_state();
        reset_frame_pacing();
        clear_live_monsters();
        reset_monster_quotas();
        // A vessel and one monster type that never comes: the level goes on until it is left.
        init_submarine(vessel, 100, 320, 240, 0, 3, 1, 0, 0, 10, 0);
        weapon_count = 1;
        settings.max_heat = 1000;
        last_monster_type = 0;
        monsters[0].pocet = 1;
        monsters[0].dolni_interval = 100000;
        monsters[0].horni_interval = 100001;
        monsters[0].pocet_snimku = 1;
        monsters[0].dolez = 1;
        monsters[0].hloubka_max = 1;
        monster_fire_ready = 0;
    }
    void TearDown() override {
        test::reset_play_state();
        reset_monster_quotas();
        last_monster_type = -1;
    }
    test::DummyScreen display;
    test::TempFolder folder;
    test::MenuFont font;
};

// A press of `key` held for `frames` frames, then its release in a frame of its own.
void press(std::vector<InputFrame>& input, SDLKey key, int frames) {
    for (int i = 0; i < frames; ++i) {
        InputFrame f;
        if (i == 0) f.events.push_back(test::key_down(key));
        f.held.push_back(key);
        input.push_back(f);
    }
    InputFrame release;
    release.events.push_back(test::key_up(key));
    input.push_back(release);
}

void idle(std::vector<InputFrame>& input, int frames) {
    for (int i = 0; i < frames; ++i) input.emplace_back();
}

// Escape pressed to leave; then a last key press for the game-over screen, with "p" held so that
// a pause opened by mistake ends there too instead of waiting for ever. Returns the index of
// the frame in which Escape is held.
size_t leave(std::vector<InputFrame>& input) {
    idle(input, 3);
    const size_t escape_frame = input.size();
    press(input, SDLK_ESCAPE, 1);
    InputFrame last;
    last.events.push_back(test::key_down(SDLK_SPACE));
    last.held.push_back(SDLK_p);
    input.push_back(last);
    return escape_frame;
}

// Every level frame moves on by one recorded frame but the first frame ever, which is not held
// back; so a level left in recorded frame E has played E + 2 frames, less the frames spent in
// pauses.
int32_t frames_until(size_t escape_frame) { return int32_t(escape_frame) + 2; }

TEST_P(HeldKeys, EveryPressOfPEndsOrOpensThePauseOnce) {
    const int hold = GetParam();
    std::vector<InputFrame> input;
    input.push_back({{test::key_down(SDLK_SPACE)}, {}});  // answers the prepare screen
    idle(input, 2);
    for (int pressing = 0; pressing < 4; ++pressing) {  // open, resume, open, resume
        press(input, SDLK_p, hold);
        idle(input, 3);
    }
    const size_t escape_frame = leave(input);
    test::ScriptedPlatform recorded(input);
    EXPECT_EQ(play_level(), LEVEL_LOST);
    EXPECT_FALSE(recorded.ran_out()) << "a held P opened the pause again";
    // Each of the two pauses took the frames after its opening press up to its resuming press.
    const int paused_frames = 2 * (hold + 1 + 3);
    EXPECT_EQ(frame_count, frames_until(escape_frame) - paused_frames);
}

TEST_P(HeldKeys, EscapeThatAnswersThePrepareScreenStartsTheLevel) {
    std::vector<InputFrame> input;
    press(input, SDLK_ESCAPE, GetParam());
    const size_t escape_frame = leave(input);
    test::ScriptedPlatform recorded(input);
    EXPECT_EQ(play_level(), LEVEL_LOST);
    EXPECT_FALSE(recorded.ran_out());
    EXPECT_EQ(frame_count, frames_until(escape_frame)) << "left by the second Escape, not the first";
}

TEST_P(HeldKeys, PThatAnswersThePrepareScreenDoesNotPause) {
    std::vector<InputFrame> input;
    press(input, SDLK_p, GetParam());
    const size_t escape_frame = leave(input);
    test::ScriptedPlatform recorded(input);
    EXPECT_EQ(play_level(), LEVEL_LOST);
    EXPECT_FALSE(recorded.ran_out()) << "the pause opened";
    EXPECT_EQ(frame_count, frames_until(escape_frame));
}

TEST_P(HeldKeys, ArrowsHeldFromThePrepareScreenSteerAtOnce) {
    std::vector<InputFrame> input;
    InputFrame answer;
    answer.events.push_back(test::key_down(SDLK_RIGHT));
    for (int i = 0; i < GetParam(); ++i) {
        answer.held = {SDLK_RIGHT};
        input.push_back(answer);
        answer.events.clear();
    }
    leave(input);
    test::ScriptedPlatform recorded(input);
    EXPECT_EQ(play_level(), LEVEL_LOST);
    EXPECT_GT(turn_speed, 0.0f) << "the right arrow held from the answer sped the vessel up";
}

INSTANTIATE_TEST_SUITE_P(Frames, HeldKeys, testing::Values(2, 4, 8, 16),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Held" + std::to_string(info.param) + "Frames";
                         });

}  // namespace
