// Deterministic replays of a shipped level: the autoplayer plays six hundred frames of the last
// level (firing monsters, the enemy plane, a weapon change) and records its input;
// that recording played twice from the same start gives the same state in every frame, and the
// same as the game the autoplayer played. The state of a frame is a hash over the vessel, the
// monsters, the shots, the planes, the bonuses, the particles, the run's numbers, the random
// generator and the pixels of the screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/autoplay/autoplay.h"
#include "autoplay/campaign.h"
#include "support/support.h"

namespace {

// The autoplayer, noting the state at the end of every frame before it plans the next.
class HashedAutoplayer : public AutoPlayer {
public:
    using AutoPlayer::AutoPlayer;
    void delay(uint32_t milliseconds) override {
        states.push_back(frame_state_hash());
        AutoPlayer::delay(milliseconds);
    }
    std::vector<uint64_t> states;
};

// A recording played back, noting the state at the end of every frame.
class HashedPlayback : public ScriptedPlatform {
public:
    using ScriptedPlatform::ScriptedPlatform;
    void delay(uint32_t milliseconds) override {
        states.push_back(frame_state_hash());
        ScriptedPlatform::delay(milliseconds);
    }
    std::vector<uint64_t> states;
};

// The first frame at which two runs differ, or -1.
int first_difference(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b) {
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i]) return static_cast<int>(i);
    return a.size() == b.size() ? -1 : static_cast<int>(std::min(a.size(), b.size()));
}

constexpr int REPLAY_FRAMES = 600;  // then the autoplayer leaves with Escape

class ShippedReplay : public testing::Test {
protected:
    void SetUp() override { autoplay::reset_for_run(); }
    void TearDown() override { autoplay::reset_for_run(); }

    // Plays the last shipped level from a fresh start with input.
    autoplay::LevelResult play(ScriptedPlatform& input) {
        autoplay::reset_for_run();
        autoplay::InFolder folder(KELPWAR_DIST_DIR);
        EXPECT_TRUE(folder.entered());
        std::vector<autoplay::LevelResult> results = autoplay::play_levels(input, last_level(), last_level());
        return results.empty() ? autoplay::LevelResult{} : results.front();
    }
    int last_level() {
        autoplay::InFolder folder(KELPWAR_DIST_DIR);
        test::CapturedOutput quiet;
        load_level_list("SCRIPT/levels.scr");
        return level_count - 1;
    }
    test::DummyScreen display;
};

TEST_F(ShippedReplay, TheSameInputGivesTheSameStateInEveryFrame) {
    HashedAutoplayer live(REPLAY_FRAMES);
    const autoplay::LevelResult played = play(live);
    const std::vector<InputFrame> recording = live.recording();

    ASSERT_GE(played.frames, REPLAY_FRAMES);
    EXPECT_GT(played.tally.shells, 10) << "the recording should hold some fighting";
    EXPECT_GT(played.tally.weapon_switches, 0);
    std::printf("recorded %d frames: %d clicks, %d shells, %d weapon changes, %d steered frames, %d plane calls\n",
                played.frames, played.tally.clicks, played.tally.shells, played.tally.weapon_switches,
                played.tally.steered, played.tally.plane_calls);
    ASSERT_GE(live.states.size(), size_t(REPLAY_FRAMES));

    HashedPlayback first(recording);
    const autoplay::LevelResult once = play(first);
    EXPECT_FALSE(first.ran_out());
    HashedPlayback second(recording);
    const autoplay::LevelResult twice = play(second);
    EXPECT_FALSE(second.ran_out());

    EXPECT_EQ(first_difference(first.states, second.states), -1) << "two playbacks part at this frame";
    EXPECT_EQ(first_difference(live.states, first.states), -1) << "the playback parts from the live game here";
    EXPECT_EQ(once.score, twice.score);
    EXPECT_EQ(once.frames, played.frames);
    EXPECT_EQ(once.killed, played.killed);
    // The hash follows the game: it changes from frame to frame.
    int changes = 0;
    for (size_t i = 1; i < first.states.size(); ++i) changes += first.states[i] != first.states[i - 1];
    EXPECT_GT(changes, REPLAY_FRAMES - 10);
}

// A replay holds only while nothing reseeds the generator: the same input from another state of
// it plays another game.
TEST_F(ShippedReplay, AnotherRandomStartPlaysAnotherGame) {
    HashedAutoplayer live(REPLAY_FRAMES);
    play(live);
    const std::vector<InputFrame> recording = live.recording();

    HashedPlayback other(recording);
    autoplay::reset_for_run();
    {
        autoplay::InFolder folder(KELPWAR_DIST_DIR);
        reset_game_rand(12345);
        autoplay::play_levels(other, last_level(), last_level());
    }
    EXPECT_NE(first_difference(live.states, other.states), -1);
}

}  // namespace
