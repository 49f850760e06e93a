// A termination signal ends the shipped game cleanly from the menu and from inside a level,
// driven through the input seam: exit status 0, the top ten saved, the statistics written, no
// credits. The window's close request is not a way out.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "game/core/core.h"
#include "game/intro/intro.h"
#include "game/level/level.h"
#include "game/menu/menu.h"
#include "game/script/script.h"
#include "game/sound/sound.h"
#include "launch_words.h"
#include "support/play_state.h"
#include "support/scripted_platform.h"
#include "support/support.h"

namespace {

namespace fs = std::filesystem;
using test::InputFrame;

// Raises a signal once, when the recording reaches a given frame: inside a wait (the menu and
// the screens) or at the end of a frame (the level's pacing).
class SignalledPlatform : public test::ScriptedPlatform {
public:
    SignalledPlatform(std::vector<InputFrame> frames, size_t at_frame, int number)
        : ScriptedPlatform(std::move(frames)), at_frame_(at_frame), number_(number) {}
    bool wait_event(SDL_Event& event) override {
        signal_if_due();
        return ScriptedPlatform::wait_event(event);
    }
    void delay(uint32_t milliseconds) override {
        ScriptedPlatform::delay(milliseconds);
        signal_if_due();
    }
    // The frame the signal was raised in, or -1.
    long raised_at = -1;

private:
    void signal_if_due() {
        if (raised_at >= 0 || number_ == 0 || frame() != at_frame_) return;
        raised_at = long(frame());
        raise(number_);
    }
    size_t at_frame_;
    int number_;
};

InputFrame press(SDLKey key) { return {{test::key_down(key)}, {key}, 0, 0}; }

const char* const UNSORTED_TOP_TEN = "Ola 300 2\nPetr 900 3\nJana 500 1\n";
// The table is saved with all ten places, the empty ones included.
const char* const SORTED_TOP_TEN =
    "Petr 900 3\nJana 500 1\nOla 300 2\n% 0 0\n% 0 0\n% 0 0\n% 0 0\n% 0 0\n% 0 0\n% 0 0\n";
const char* const NO_OUTRO_FONT = "Outro : font neni nahrany, titulky se nezobrazi\n";
constexpr size_t INTRO_FRAMES = 3;  // the intro's three pictures end three frames
constexpr size_t LEVEL_FRAMES = 40;

class Stop : public testing::Test {
protected:
    void SetUp() override {
        fs::copy(KELPWAR_DIST_DIR, folder_.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        fs::remove("fps.txt");
        test::write_file("SCRIPT/topten.scr", UNSORTED_TOP_TEN);
        // Credits without their font say so when they run, which shows whether they ran.
        std::string in = test::read_file("SCRIPT/in.scr");
        test::write_file("SCRIPT/in.scr", in.substr(in.find('\n') + 1));
        test::reset_play_state();
        // The game starts as a new program: its frame pacing too, not where an earlier test left it.
        reset_frame_pacing();
        menu = Menu{};
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override { screen = nullptr; }

    int run_game() {
        std::string token = KELPWAR_LAUNCH_TOKEN;
        std::vector<char*> argv = {const_cast<char*>("kelpwar"), token.data()};
        return kelpwar_main(int(argv.size()), argv.data());
    }

    // The intro, "new game", past the prepare screen, then frames of play with nothing pressed.
    static std::vector<InputFrame> into_a_level(std::vector<InputFrame> play) {
        std::vector<InputFrame> frames(INTRO_FRAMES);
        frames.push_back(press(SDLK_RETURN));
        frames.push_back(press(SDLK_SPACE));
        for (InputFrame& f : play) frames.push_back(f);
        return frames;
    }

    test::TempFolder folder_;
};

struct StopCase {
    const char* name;
    int number;
};

void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }

class StopBySignal : public Stop, public testing::WithParamInterface<StopCase> {};

TEST_P(StopBySignal, FromTheMenuEndsAtOnceWithTheTopTenSavedAndNoCredits) {
    // The menu waits in frame 3, where the pointer moves: the signal arrives as the menu looks
    // for input, and nothing recorded after it would ever leave the menu.
    std::vector<InputFrame> frames(INTRO_FRAMES + 1);
    frames[INTRO_FRAMES].events.push_back(test::motion(10, 10));
    for (int i = 0; i < 20; ++i) frames.push_back({});
    SignalledPlatform input(frames, INTRO_FRAMES, GetParam().number);
    test::CapturedOutput output;
    EXPECT_EQ(run_game(), 0);
    output.stop();
    ASSERT_EQ(input.raised_at, long(INTRO_FRAMES));
    EXPECT_LE(input.frame(), INTRO_FRAMES + 1) << "the game went on after the signal";
    EXPECT_FALSE(input.ran_out());
    EXPECT_EQ(test::read_file("SCRIPT/topten.scr"), SORTED_TOP_TEN);
    EXPECT_EQ(test::read_file("fps.txt"),
              "KELPWAR v0.2 -= Murkel software =-\n--------------------------\nfps : 0.000000\n\nTIME : 1\nFRAMES : 0\n");
    EXPECT_EQ(output.err().find(NO_OUTRO_FONT), std::string::npos) << "the credits ran";
}

TEST_P(StopBySignal, InsideALevelEndsWithinAFrameAndCountsTheFramesPlayed) {
    const size_t first_play_frame = INTRO_FRAMES + 2;
    const size_t signal_frame = first_play_frame + 25;
    SignalledPlatform input(into_a_level(std::vector<InputFrame>(LEVEL_FRAMES)), signal_frame, GetParam().number);
    const int pictures = held_pictures(), sounds = held_sounds();
    test::CapturedOutput output;
    EXPECT_EQ(run_game(), 0);
    output.stop();
    ASSERT_EQ(input.raised_at, long(signal_frame));
    EXPECT_LE(input.frame(), signal_frame + 1) << "the level went on after the signal";
    EXPECT_FALSE(input.ran_out());
    EXPECT_EQ(test::read_file("SCRIPT/topten.scr"), SORTED_TOP_TEN);
    // Every frame of play up to the one whose end the signal came in, and the time until the stop.
    // The first frame of a program's first level is never held back, so it does not move the
    // recording on: one frame more than the recorded frames from the first of play to the signal's.
    const std::string fps = test::read_file("fps.txt");
    EXPECT_NE(fps.find("\nFRAMES : " + std::to_string(signal_frame - first_play_frame + 2) + "\n"), std::string::npos)
        << fps;
    EXPECT_NE(fps.find("\nTIME : " + std::to_string(input.now() - level_start_ticks) + "\n"), std::string::npos) << fps;
    EXPECT_EQ(level_end_ticks, input.now());
    EXPECT_EQ(output.err().find(NO_OUTRO_FONT), std::string::npos) << "the credits ran";
    // The level cut short and the menu are given back all the same: only the intro's pictures
    // and the credits' font stay, for the next session's intro script to release.
    int intro_held = outro_font ? 1 : 0;
    for (const Animation& picture : intro_pictures) intro_held += picture.image ? 1 : 0;
    EXPECT_EQ(held_pictures() - pictures, intro_held);
    EXPECT_EQ(held_sounds() - sounds, 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, StopBySignal,
                         testing::Values(StopCase{"Interrupt", SIGINT}, StopCase{"Terminate", SIGTERM},
                                         StopCase{"HangUp", SIGHUP}),
                         [](const testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

TEST_F(Stop, LeavingTheMenuStillShowsTheCredits) {
    std::vector<InputFrame> frames(INTRO_FRAMES);
    frames.push_back(press(SDLK_UP));  // the highlight wraps to the exit button
    frames.push_back(press(SDLK_RETURN));
    SignalledPlatform input(frames, 0, 0);
    test::CapturedOutput output;
    EXPECT_EQ(run_game(), 0);
    output.stop();
    EXPECT_NE(output.err().find(NO_OUTRO_FONT), std::string::npos) << "the credits did not run";
    EXPECT_EQ(test::read_file("SCRIPT/topten.scr"), SORTED_TOP_TEN);
}

TEST_F(Stop, TheWindowsCloseRequestDoesNotEndALevelNorTheGame) {
    SDL_Event close_request{};
    close_request.type = SDL_QUIT;
    std::vector<InputFrame> play(10);
    play[2].events.push_back(close_request);
    play.push_back({{}, {SDLK_ESCAPE}, 0, 0});  // leave the level
    std::vector<InputFrame> frames = into_a_level(play);
    frames.push_back({{close_request}, {}, 0, 0});  // on the game-over screen
    frames.push_back(press(SDLK_SPACE));
    frames.push_back({{close_request}, {}, 0, 0});  // in the menu
    frames.push_back(press(SDLK_UP));
    frames.push_back(press(SDLK_RETURN));
    SignalledPlatform input(frames, 0, 0);
    test::CapturedOutput output;
    EXPECT_EQ(run_game(), 0);
    output.stop();
    EXPECT_FALSE(input.ran_out());
    EXPECT_EQ(input.frame(), frames.size() - 1) << "every recorded frame was used";
    // The level ran on past the close request until Escape: all its thirteen frames (the prepare
    // key's frame is its first).
    EXPECT_NE(test::read_file("fps.txt").find("\nFRAMES : 13\n"), std::string::npos) << test::read_file("fps.txt");
}

}  // namespace
