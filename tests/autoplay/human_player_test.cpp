// The human-like player on the first shipped level: a newcomer's level must be won in most tries
// by a player that sees late, aims roughly, clicks slowly and never leads. It also keeps to its
// limits: its clicks are a quarter of a second apart, and its input alone replays its game (it
// takes nothing from the game's random numbers, so playing its recording back gives the same
// level).
#include <gtest/gtest.h>

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "autoplay/campaign.h"
#include "autoplay/difficulty.h"
#include "game/autoplay/autoplay.h"
#include "game/menu/menu.h"
#include "support/support.h"

namespace {

// Levels that a person can hardly lose: the first one, in most of ten fixed tries.
constexpr int SEEDS = 10;
constexpr int LEAST_WINS = 8;

class HumanLikePlayer : public testing::Test {
protected:
    void SetUp() override {
        test::reset_globals();
        display.emplace();  // after the reset, which forgets the screen: planes need one to fly
        autoplay::reset_for_run();
        ASSERT_TRUE(folder.entered()) << KELPWAR_DIST_DIR;
        test::CapturedOutput quiet;
        load_menu(menu, "SCRIPT/menu.scr");
    }
    void TearDown() override {
        autoplay::reset_for_run();
        test::CapturedOutput quiet;
        free_menu(menu);
    }
    std::optional<test::DummyScreen> display;
    autoplay::InFolder folder{KELPWAR_DIST_DIR};
};

// The first level, one try per seed with the hand given: the number won, and a line per try for
// the failure message.
int first_level_wins(HumanPlayer::Hand hand, std::string& tries) {
    int wins = 0;
    for (uint32_t seed = 1; seed <= SEEDS; ++seed) {
        const autoplay::Try t = autoplay::human_try(0, seed, hand);
        wins += t.won ? 1 : 0;
        tries += "\n  seed " + std::to_string(seed) + ": " + (t.won ? "won" : "lost") + " after " +
                 std::to_string(t.frames) + " frames, lives " + std::to_string(t.lives) + "/" +
                 std::to_string(t.max_lives) + ", clicks " + std::to_string(t.tally.clicks);
        EXPECT_GT(t.tally.clicks, 0) << "seed " << seed;
    }
    std::cout << tries << std::endl;
    return wins;
}

TEST_F(HumanLikePlayer, WinsTheFirstLevelInMostTries) {
    std::string tries;
    const int wins = first_level_wins(HumanPlayer::Hand::mouse, tries);
    EXPECT_GE(wins, LEAST_WINS) << "the human-like player won the first level " << wins << " times of " << SEEDS
                                << tries;
}

// The same player with a pad: the right stick moves the crosshair no faster than the game lets a
// stick move it, so it aims more slowly; it must still win the first level as a person with a
// pad would.
TEST_F(HumanLikePlayer, WinsTheFirstLevelInMostTriesWithAPad) {
    std::string tries;
    const int wins = first_level_wins(HumanPlayer::Hand::pad, tries);
    EXPECT_GE(wins, LEAST_WINS) << "the human-like player with a pad won the first level " << wins << " times of "
                                << SEEDS << tries;
}

TEST_F(HumanLikePlayer, ClicksAtMostFourTimesASecondAndItsInputAloneReplaysTheGame) {
    const uint32_t seed = 3;
    const uint32_t random = autoplay::game_random_for(seed);
    std::vector<InputFrame> recording;
    autoplay::Try played;
    {
        HumanPlayer player(seed, autoplay::DIFFICULTY_FRAME_LIMIT);
        played = autoplay::play_from_start(0, random, player);
        recording = player.recording();
    }
    ASSERT_GT(played.tally.clicks, 0);

    int last_press = -HumanPlayer::CLICK_GAP, presses = 0;
    for (size_t step = 0; step < recording.size(); ++step)
        for (const SDL_Event& e : recording[step].events)
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                EXPECT_GE(static_cast<int>(step) - last_press, HumanPlayer::CLICK_GAP) << "step " << step;
                last_press = static_cast<int>(step);
                ++presses;
            }
    EXPECT_EQ(presses, played.tally.clicks + played.tally.plane_calls);

    // The same input, without the player, from the same random state: the same game.
    struct Replay : ScriptedPlatform {
        using ScriptedPlatform::ScriptedPlatform;
        void begin_level() {}
        PlayTally tally() const { return {}; }
    } replay(recording);
    const autoplay::Try again = autoplay::play_from_start(0, random, replay);
    EXPECT_FALSE(replay.ran_out());
    EXPECT_EQ(again.won, played.won);
    EXPECT_EQ(again.frames, played.frames);
    EXPECT_EQ(again.lives, played.lives);
    EXPECT_EQ(again.gained, played.gained);
}

}  // namespace
