// A termination signal ends the shipped game cleanly from the menu and from inside a level,
// driven through the input seam: exit status 0, the top ten saved, the statistics written, no
// credits. The window's close request is not a way out.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "game/autoplay/autoplay.h"
#include "game/core/core.h"
#include "game/intro/intro.h"
#include "game/level/level.h"
#include "game/menu/menu.h"
#include "game/script/script.h"
#include "game/session/session.h"
#include "game/sound/sound.h"
#include "launch_words.h"
#include "support/play_state.h"
#include "support/support.h"

namespace {

namespace fs = std::filesystem;

// Raises a signal once, when the recording reaches a given frame: inside a wait (the menu and
// the screens) or at the end of a frame (the level's pacing); or, with at_shown, when the screens
// that read no input (the intro's pushes, the credits) have shown that many frames.
class SignalledPlatform : public ScriptedPlatform {
public:
    SignalledPlatform(std::vector<InputFrame> frames, size_t at_frame, int number, long at_shown = -1)
        : ScriptedPlatform(std::move(frames)), at_frame_(at_frame), number_(number), at_shown_(at_shown) {}
    bool wait_event(SDL_Event& event) override {
        signal_if_due();
        return ScriptedPlatform::wait_event(event);
    }
    void delay(uint32_t milliseconds) override {
        ScriptedPlatform::delay(milliseconds);
        signal_if_due();
    }
    void frame_shown() override {
        ++shown;
        if (at_shown_ >= 0 && shown == at_shown_ && raised_at < 0) {
            raised_at = long(frame());
            raise(number_);
        }
    }
    // The frame the signal was raised in, or -1.
    long raised_at = -1;
    // Frames shown by the screens that read no input.
    long shown = 0;

private:
    void signal_if_due() {
        if (at_shown_ >= 0 || raised_at >= 0 || number_ == 0 || frame() != at_frame_) return;
        raised_at = long(frame());
        raise(number_);
    }
    size_t at_frame_;
    int number_;
    long at_shown_;
};

InputFrame press(SDLKey key) { return {{key_down_event(key)}, {key}, 0, 0}; }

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
        credits_script_ = in;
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
    std::string credits_script_;  // the shipped in.scr, with the credits' font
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
    frames[INTRO_FRAMES].events.push_back(motion_event(10, 10));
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

// The intro's three pushes of 40 steps (640 columns, 16 a step) into the menu.
constexpr long INTRO_PUSH_FRAMES = 3 * 40;

TEST_P(StopBySignal, DuringTheIntroEndsWithinAFrameWithoutTheMenu) {
    // In the middle of the second push: nothing after it is shown, the menu never opens.
    std::vector<InputFrame> frames(INTRO_FRAMES);
    frames.push_back(press(SDLK_UP));  // would leave through the exit button, with the credits
    frames.push_back(press(SDLK_RETURN));
    SignalledPlatform input(frames, 0, GetParam().number, 60);
    test::CapturedOutput output;
    EXPECT_EQ(run_game(), 0);
    output.stop();
    ASSERT_GE(input.raised_at, 0);
    EXPECT_EQ(input.shown, 60) << "the intro went on after the signal";
    EXPECT_EQ(input.frame(), 2u) << "the third picture's wait came after the signal";
    EXPECT_EQ(test::read_file("SCRIPT/topten.scr"), SORTED_TOP_TEN);
    EXPECT_NE(test::read_file("fps.txt").find("\nFRAMES : 0\n"), std::string::npos);
}

TEST_P(StopBySignal, DuringTheCreditsEndsWithinAFrameWithTheTopTenAlreadySaved) {
    test::write_file("SCRIPT/in.scr", credits_script_);
    std::vector<InputFrame> frames(INTRO_FRAMES);
    frames.push_back(press(SDLK_UP));  // the highlight wraps to the exit button
    frames.push_back(press(SDLK_RETURN));
    const long signal_shown = INTRO_PUSH_FRAMES + 50;
    SignalledPlatform input(frames, 0, GetParam().number, signal_shown);
    test::CapturedOutput output;
    EXPECT_EQ(run_game(), 0);
    output.stop();
    ASSERT_GE(input.raised_at, 0) << "the credits did not run";
    EXPECT_EQ(input.shown, signal_shown) << "the credits went on after the signal";
    EXPECT_EQ(test::read_file("SCRIPT/topten.scr"), SORTED_TOP_TEN);
    EXPECT_EQ(test::read_file("fps.txt"),
              "KELPWAR v0.2 -= Murkel software =-\n--------------------------\nfps : 0.000000\n\nTIME : 1\nFRAMES : 0\n");
}

TEST_P(StopBySignal, DuringTheNameEntryKeepsTheScoreWithTheNameTypedSoFar) {
    // Every place below any score a short level can end with, so the run enters the table.
    std::string low_table;
    for (int i = 0; i < 10; ++i) low_table += "Low -100 1\n";
    test::write_file("SCRIPT/topten.scr", low_table);
    std::vector<InputFrame> play(5);
    play.push_back({{}, {SDLK_ESCAPE}, 0, 0});  // leave the level
    std::vector<InputFrame> frames = into_a_level(play);
    frames.push_back(press(SDLK_SPACE));                       // past the game-over screen
    frames.push_back({{key_up_event(SDLK_SPACE)}, {}, 0, 0});  // the entry's first event
    for (char c : std::string("Sea")) {
        const SDLKey key = SDLKey(std::tolower(c));
        frames.push_back({{key_down_event(key, uint16_t(c)), key_up_event(key)}, {}, 0, 0});
    }
    frames.emplace_back();  // the signal comes at the end of the frame after the last letter
    SignalledPlatform input(frames, frames.size() - 1, GetParam().number);
    test::CapturedOutput output;
    EXPECT_EQ(run_game(), 0);
    output.stop();
    ASSERT_EQ(input.raised_at, long(frames.size() - 1)) << "the name entry did not take the three letters";
    std::string expected = "Sea " + std::to_string(score) + " 1\n";
    for (int i = 0; i < 9; ++i) expected += "Low -100 1\n";
    EXPECT_GT(score, -100);
    EXPECT_EQ(test::read_file("SCRIPT/topten.scr"), expected);
}

INSTANTIATE_TEST_SUITE_P(Signals, StopBySignal,
                         testing::Values(StopCase{"Interrupt", SIGINT}, StopCase{"Terminate", SIGTERM},
                                         StopCase{"HangUp", SIGHUP}),
                         [](const testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

// ---- The time from a signal to the end of the program, in a process of its own.

double seconds_since(const timespec& start) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec - start.tv_sec) + double(now.tv_nsec - start.tv_nsec) / 1e9;
}

// The recording leads the game to the screen under test at once; from the moment no recorded
// event is left, time, waits and input are the real ones, and one byte on `ready` says that the
// screen has been reached (at its first frame shown, or at its first wait).
class LiveAfterRecording : public ScriptedPlatform {
public:
    LiveAfterRecording(Platform& real, std::vector<InputFrame> frames, int ready, bool on_shown)
        : ScriptedPlatform(std::move(frames)), real_(real), ready_(ready), on_shown_(on_shown) {}
    uint32_t ticks() override {
        if (!live_) return ScriptedPlatform::ticks();
        return clock_at_switch_ + (real_.ticks() - real_at_switch_);
    }
    void delay(uint32_t milliseconds) override {
        if (!live()) return ScriptedPlatform::delay(milliseconds);
        note(false);
        real_.delay(milliseconds);
    }
    bool poll_event(SDL_Event& event) override {
        if (!live()) return ScriptedPlatform::poll_event(event);
        note(false);
        return real_.poll_event(event);
    }
    bool wait_event(SDL_Event& event) override {
        if (!live()) return ScriptedPlatform::wait_event(event);
        note(false);
        return real_.wait_event(event);
    }
    // The held keys of the last recorded frame still count after its events were handed out
    // (the menu reads them after the event), until the game waits or shows a frame.
    const uint8_t* key_state() override { return live_ ? real_.key_state() : ScriptedPlatform::key_state(); }
    uint8_t mouse_state(int* x, int* y) override {
        return live_ ? real_.mouse_state(x, y) : ScriptedPlatform::mouse_state(x, y);
    }
    // The dummy display shows a frame at once; a real one takes a few milliseconds, so the
    // credits here last seconds, as they do for a player.
    void frame_shown() override {
        if (!live()) return;
        note(true);
        real_.delay(1);
    }

private:
    bool live() {
        if (live_) return true;
        if (events_left()) return false;
        const std::vector<InputFrame>& frames = recording();
        for (size_t f = frame() + 1; f < frames.size(); ++f)
            if (!frames[f].events.empty()) return false;
        live_ = true;
        clock_at_switch_ = ScriptedPlatform::ticks();
        real_at_switch_ = real_.ticks();
        return true;
    }
    void note(bool shown) {
        if (told_ || (on_shown_ && !shown)) return;
        told_ = true;
        const char byte = 1;
        if (write(ready_, &byte, 1) != 1) _exit(3);
    }
    Platform& real_;
    int ready_;
    bool on_shown_;
    bool live_ = false;
    bool told_ = false;
    uint32_t clock_at_switch_ = 0, real_at_switch_ = 0;
};

enum class Screen { Intro,
                    Credits,
                    NameEntry,
                    Menu,
                    Level };

struct TimedCase {
    const char* name;
    Screen screen;
    int number;
};

void PrintTo(const TimedCase& c, std::ostream* out) { *out << c.name; }

class StopInTime : public Stop, public testing::WithParamInterface<TimedCase> {
protected:
    // What leads to the screen; the name entry also needs a table that the run enters.
    std::vector<InputFrame> way_to(Screen where) {
        std::vector<InputFrame> frames;
        if (where == Screen::Credits) {
            test::write_file("SCRIPT/in.scr", credits_script_);
            frames.resize(INTRO_FRAMES);
            frames.push_back(press(SDLK_UP));  // the highlight wraps to the exit button
            frames.push_back(press(SDLK_RETURN));
        } else if (where == Screen::Menu) {
            // Past the intro by a release that the menu reads as nothing; it then waits live.
            frames.resize(INTRO_FRAMES);
            frames.push_back({{key_up_event(SDLK_SPACE)}, {}, 0, 0});
        } else if (where == Screen::Level) {
            // Into the first level, whose frames then run on the real clock.
            frames = into_a_level({{{key_up_event(SDLK_SPACE)}, {}, 0, 0}});
        } else if (where == Screen::NameEntry) {
            std::string low_table;
            for (int i = 0; i < 10; ++i) low_table += "Low -100 1\n";
            test::write_file("SCRIPT/topten.scr", low_table);
            std::vector<InputFrame> play(5);
            play.push_back({{}, {SDLK_ESCAPE}, 0, 0});
            frames = into_a_level(play);
            frames.push_back(press(SDLK_SPACE));
            frames.push_back({{key_up_event(SDLK_SPACE)}, {}, 0, 0});
            for (char c : std::string("Orca")) {
                const SDLKey key = SDLKey(std::tolower(c));
                frames.push_back({{key_down_event(key, uint16_t(c)), key_up_event(key)}, {}, 0, 0});
            }
        }
        return frames;
    }
};

// A signal on a screen that is waiting on real time (an intro picture's 3.5 seconds, the rising
// credits, the name field's blinking cursor, the menu, a level's paced frames) ends the program
// within half a second. The time is
// taken from the signal to the end of the process, so a busy machine's slow start does not count.
TEST_P(StopInTime, EndsWithinHalfASecondOfTheSignal) {
    const TimedCase& c = GetParam();
    std::vector<InputFrame> frames = way_to(c.screen);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        if (!std::freopen("game.out", "w", stdout) || !std::freopen("game.err", "w", stderr)) _exit(4);
        Platform& real = platform();
        LiveAfterRecording input(real, frames, ready[1], c.screen == Screen::Credits);
        set_stop_overrun(exit_after_stop);  // the game's own way out, measured
        _exit(run_game());
    }
    close(ready[1]);
    pollfd reached{ready[0], POLLIN, 0};
    const bool there = poll(&reached, 1, 60000) == 1;
    char byte = 0;
    const bool told = there && read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    kill(child, told ? c.number : SIGKILL);
    int status = 0;
    double elapsed = 0;
    for (;;) {
        if (waitpid(child, &status, WNOHANG) == child) break;
        elapsed = seconds_since(start);
        if (elapsed > 20) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            break;
        }
        usleep(1000);
    }
    elapsed = seconds_since(start);
    ASSERT_TRUE(told) << "the game never reached the screen:\n"
                      << test::read_file("game.err");
    if (c.number == SIGKILL) {
        // Killed outright during the credits: the top ten was saved before they began.
        EXPECT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(test::read_file("SCRIPT/topten.scr"), SORTED_TOP_TEN);
        return;
    }
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_LT(elapsed, 0.5) << "seconds from the signal to the end of the program";
    RecordProperty("seconds_to_exit", std::to_string(elapsed));
    std::printf("%s: %.3f s from the signal to the end of the program\n", c.name, elapsed);
    if (c.screen == Screen::NameEntry) {
        EXPECT_EQ(test::read_file("SCRIPT/topten.scr").substr(0, 5), "Orca ");
    } else {
        EXPECT_EQ(test::read_file("SCRIPT/topten.scr"), SORTED_TOP_TEN);
    }
    EXPECT_EQ(test::read_file("game.err").find(NO_OUTRO_FONT), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Screens, StopInTime,
                         testing::Values(TimedCase{"IntroByInterrupt", Screen::Intro, SIGINT},
                                         TimedCase{"IntroByTerminate", Screen::Intro, SIGTERM},
                                         TimedCase{"CreditsByTerminate", Screen::Credits, SIGTERM},
                                         TimedCase{"CreditsByHangUp", Screen::Credits, SIGHUP},
                                         TimedCase{"CreditsKilled", Screen::Credits, SIGKILL},
                                         TimedCase{"NameEntryByHangUp", Screen::NameEntry, SIGHUP},
                                         TimedCase{"NameEntryByInterrupt", Screen::NameEntry, SIGINT},
                                         TimedCase{"MenuByInterrupt", Screen::Menu, SIGINT},
                                         TimedCase{"MenuByTerminate", Screen::Menu, SIGTERM},
                                         TimedCase{"LevelByInterrupt", Screen::Level, SIGINT},
                                         TimedCase{"LevelByTerminate", Screen::Level, SIGTERM}),
                         [](const testing::TestParamInfo<TimedCase>& info) { return std::string(info.param.name); });

// The wait status of a child stopped by SIGTERM at a stop point: once its saving is done it takes
// stall_us on its way out before it is finished, and after_us after that, then exits with 7.
int stopped_child_status(int64_t stall_us, int64_t after_us) {
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        set_stop_overrun(exit_after_stop);  // the game's own way out, measured
        install_stop_signals();
        raise(SIGTERM);
        try {
            stop_point();
        } catch (const GameStopped&) {
            stop_handled();
        }
        finish_stop_in_time();
        std::this_thread::sleep_for(std::chrono::microseconds(stall_us));
        stop_finished();
        std::this_thread::sleep_for(std::chrono::microseconds(after_us));
        _exit(7);
    }
    int status = 0;
    return waitpid(child, &status, 0) == child ? status : -1;
}

// Once the stop's saving is done, a way out that stalls (an audio device waiting for its buffers
// to play out, a thread slow to end) still ends the process within half a second of the catch,
// with the status of a clean stop.
TEST(StopInTimeWayOut, AStalledWayOutStillEndsWithinHalfASecond) {
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const int status = stopped_child_status(3000000, 0);  // the stalled way out
    const double elapsed = seconds_since(start);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_LT(elapsed, 0.5);
    std::printf("a stalled way out ended %.3f s after the stop\n", elapsed);
}

// A way out in time is not cut short: the game returns from its main as it always did.
TEST(StopInTimeWayOut, AWayOutInTimeEndsNormally) {
    const int status = stopped_child_status(0, 600000);  // past the deadline: the watch has gone
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);
}

// In a test, a way out that overruns fails the test where the game would end the process (with
// the status of a clean stop, before the test's assertions ran), and the test goes on to its end.
TEST(StopInATest, AWayOutThatOverrunsFailsTheTestAndLetsItRunOn) {
    test::fail_when_the_way_out_overruns(STOP_EXIT_MS);
    install_stop_signals();
    raise(SIGTERM);
    try {
        stop_point();
    } catch (const GameStopped&) {
        stop_handled();
    }
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(
        {
            finish_stop_in_time();
            std::this_thread::sleep_for(std::chrono::milliseconds(STOP_EXIT_MS + 200));
            stop_finished();
        },
        "The way out after a stop overran its time");
    restore_stop_signals();
    test::fail_when_the_way_out_overruns(test::IN_TEST_STOP_EXIT_MS);
}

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
