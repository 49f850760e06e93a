// The theatre: its controls as one table, the run's times, the seek against straight playback
// (the golden replay's frame checks, and a run of two levels across its kept states), and
// watching from the command line: --at, a time past the end, the watcher's controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "autoplay/golden_replay.h"
#include "game/autoplay/autoplay.h"
#include "game/theatre/theatre.h"
#include "record/game_folder.h"
#include "support/support.h"

namespace {

using namespace record_test;  // NOLINT: the folder's helpers

// ---- The controls ----

struct Binding {
    const char* name;
    SDLKey key;      // SDLK_UNKNOWN: none
    int pad_button;  // PAD_BUTTON_COUNT: none
    WatchControl control;
};

const Binding CONTROLS[] = {
    {"Pause", SDLK_SPACE, PAD_START, WatchControl::PAUSE},
    {"StepForward", SDLK_PERIOD, PAD_BUTTON_COUNT, WatchControl::STEP_FORWARD},
    {"StepBack", SDLK_COMMA, PAD_BUTTON_COUNT, WatchControl::STEP_BACK},
    {"SkipForward", SDLK_RIGHT, PAD_RIGHT_SHOULDER, WatchControl::SKIP_FORWARD},
    {"SkipBack", SDLK_LEFT, PAD_LEFT_SHOULDER, WatchControl::SKIP_BACK},
    {"ToStart", SDLK_HOME, PAD_BUTTON_COUNT, WatchControl::TO_START},
    {"Faster", SDLK_UP, PAD_DPAD_UP, WatchControl::FASTER},
    {"Slower", SDLK_DOWN, PAD_DPAD_DOWN, WatchControl::SLOWER},
    {"LeaveByEscape", SDLK_ESCAPE, PAD_BACK, WatchControl::LEAVE},
    {"LeaveByB", SDLK_UNKNOWN, PAD_B, WatchControl::LEAVE},
};

SDL_Event pad_press(int button) {
    SDL_Event e{};
    e.type = SDL_JOYBUTTONDOWN;
    e.jbutton.button = uint8_t(button);
    e.jbutton.state = SDL_PRESSED;
    return e;
}

TEST(WatchControls, EachKeyAndPadButtonAsksForItsControlAndNothingElseDoes) {
    int keys = 0, buttons = 0;
    for (const Binding& b : CONTROLS) {
        WatchControl got = WatchControl::LEAVE;
        if (b.key != SDLK_UNKNOWN) {
            ++keys;
            EXPECT_TRUE(watch_control_of(key_down_event(b.key), got)) << b.name;
            EXPECT_EQ(got, b.control) << b.name;
            EXPECT_FALSE(watch_control_of(key_up_event(b.key), got)) << b.name << ": a release asks for nothing";
        }
        if (b.pad_button != PAD_BUTTON_COUNT) {
            ++buttons;
            got = WatchControl::PAUSE;
            EXPECT_TRUE(watch_control_of(pad_press(b.pad_button), got)) << b.name;
            EXPECT_EQ(got, b.control) << b.name;
            SDL_Event up = pad_press(b.pad_button);
            up.type = SDL_JOYBUTTONUP;
            EXPECT_FALSE(watch_control_of(up, got)) << b.name;
        }
    }
    // The table here is the game's, entry for entry: no binding more, none less.
    EXPECT_EQ(watch_bindings().size(), sizeof CONTROLS / sizeof CONTROLS[0]);
    EXPECT_EQ(keys, 9);
    EXPECT_EQ(buttons, 7);
    WatchControl got;
    for (SDLKey other : {SDLK_a, SDLK_RETURN, SDLK_p, SDLK_TAB})
        EXPECT_FALSE(watch_control_of(key_down_event(other), got)) << other;
    for (int other : {int(PAD_A), int(PAD_X), int(PAD_Y), int(PAD_DPAD_LEFT)})
        EXPECT_FALSE(watch_control_of(pad_press(other), got)) << other;
}

TEST(WatchSpeeds, RunFromAQuarterToEightTimesWithOneAtTheMiddle) {
    const char* names[] = {"x0.25", "x0.5", "x1", "x2", "x4", "x8"};
    for (int s = 0; s < WATCH_SPEED_COUNT; ++s) {
        EXPECT_STREQ(watch_speed_name(s), names[s]);
        EXPECT_EQ(watch_speed_quarters(s), 1 << s);
    }
    EXPECT_STREQ(watch_speed_name(WATCH_NORMAL_SPEED), "x1");
}

// ---- Times ----

struct Time {
    const char* text;
    bool valid;
    uint32_t ms;
};

TEST(RunTimes, AreReadAsMinutesAndSecondsOrSeconds) {
    for (const Time& t : {Time{"0:00", true, 0}, Time{"1:05", true, 65000}, Time{"12:59", true, 779000},
                          Time{"90", true, 90000}, Time{"0", true, 0}, Time{"1:5", false, 0}, Time{"1:60", false, 0},
                          Time{":30", false, 0}, Time{"1:30:00", false, 0}, Time{"-5", false, 0}, Time{"", false, 0},
                          Time{"5s", false, 0}, Time{"9999999999", false, 0}, Time{"1.5", false, 0}}) {
        uint32_t ms = 12345;
        EXPECT_EQ(parse_run_time(t.text, ms), t.valid) << t.text;
        if (t.valid) {
            EXPECT_EQ(ms, t.ms) << t.text;
        }
    }
    EXPECT_EQ(run_time_text(0), "0:00");
    EXPECT_EQ(run_time_text(83999), "1:23");
    EXPECT_EQ(run_time_text(3600000), "60:00");
    EXPECT_EQ(past_the_end_line(59 * 60000, 83500), "Cannot start watching at 59:00: the run is 1:23 long");
}

TEST(RunTimes, TheDateComesFromTheRecordingsName) {
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(run_date_text("runs/top-20261217-211530-01.kwr"), "2026-12-17 21:15");
    EXPECT_EQ(run_date_text("run-20260101-000000-02.kwr"), "2026-01-01 00:00");
    EXPECT_EQ(run_date_text("/no/such/folder/mine.kwr"), "");
    unsetenv("TZ");
    tzset();
}

// ---- The seek against straight playback ----

class TheatreSeek : public testing::Test {
protected:
    void SetUp() override { autoplay::reset_for_run(); }
    void TearDown() override {
        set_platform(nullptr);
        test::CapturedOutput quiet;
        free_menu(menu);
        autoplay::reset_for_run();
    }
    // The shipped content, as a session loads it before a run.
    void load_content() {
        test::CapturedOutput quiet;
        load_settings("SCRIPT/misc.scr");
        load_level_list("SCRIPT/levels.scr");
        load_menu(menu, "SCRIPT/menu.scr");
    }
    test::DummyScreen display;
};

// A golden replay played by the theatre: every frame of its first pass agrees with the frame
// checks in the recording, and a seek to any frame, forward or back, before or after the states
// it keeps, lands on that frame's state and screen.
TEST_F(TheatreSeek, LandsOnTheFrameTheGoldenReplayChecked) {
    autoplay::InFolder game(KELPWAR_DIST_DIR);
    ASSERT_TRUE(game.entered());
    autoplay::GoldenReplay g;
    std::string error;
    ASSERT_TRUE(autoplay::read_golden(test::read_file(std::string(KELPWAR_SOURCE_DIR) + "/tests/replays/LEVEL1.kwr"), g, error))
        << error;
    ASSERT_GT(g.checks.size(), 400u);
    std::map<int64_t, autoplay::PartWords> checked;
    for (const autoplay::FrameSample& s : g.checks) checked[s.frame] = s.parts;
    load_content();

    Theatre theatre(g.recording, nullptr);
    int64_t agreed = 0, frames = 0;
    theatre.on_frame = [&](int64_t frame) {
        ++frames;
        if (checked.count(frame) && checked[frame] == autoplay::part_words(frame_state_parts())) ++agreed;
    };
    {
        test::CapturedOutput quiet;
        ASSERT_TRUE(theatre.index(error, 2000)) << error;
    }
    const RunIndex& index = theatre.run_index();
    EXPECT_EQ(frames, int64_t(g.checks.size()));
    EXPECT_EQ(agreed, frames) << "the theatre's own run loop plays the run as the game does";
    EXPECT_TRUE(index.cut) << "a golden replay ends after its level";
    EXPECT_EQ(index.frame_ends.size(), g.checks.size());
    EXPECT_GT(index.kept_states, 2u);
    ASSERT_EQ(index.level_starts.size(), 1u);

    theatre.on_frame = nullptr;
    const int64_t last = int64_t(g.checks.size());
    for (int64_t frame : {last / 2, int64_t(3), last - 1, int64_t(81), int64_t(82), last / 2 + 1, last, int64_t(1)}) {
        {
            test::CapturedOutput quiet;
            theatre.seek_frame(frame);
        }
        EXPECT_EQ(frame_count, frame);
        EXPECT_EQ(autoplay::part_words(frame_state_parts()), checked[frame]) << "frame " << frame;
    }
    // A time lands at the end of the first frame that reaches it.
    const size_t middle = index.frame_ends.size() / 3;
    {
        test::CapturedOutput quiet;
        theatre.seek_time(index.frame_ends[middle]);
    }
    EXPECT_EQ(frame_count, int32_t(middle + 1));
    EXPECT_EQ(autoplay::part_words(frame_state_parts()), checked[int64_t(middle + 1)]);
}

// A golden replay ends after its level, before its run did: watched, its last screen says so
// for a while, and the line says where the recording ends.
TEST_F(TheatreSeek, ARecordingThatEndsEarlySaysSoOnTheScreen) {
    autoplay::InFolder game(KELPWAR_DIST_DIR);
    ASSERT_TRUE(game.entered());
    autoplay::GoldenReplay g;
    std::string error;
    ASSERT_TRUE(autoplay::read_golden(test::read_file(std::string(KELPWAR_SOURCE_DIR) + "/tests/replays/LEVEL3.kwr"), g, error))
        << error;
    load_content();
    struct Nobody : ScriptedPlatform {
        uint32_t ticks() override { return clock; }
        void delay(uint32_t milliseconds) override { clock += milliseconds; }
        uint32_t clock = 1000;
    } nobody;
    Theatre theatre(g.recording, &nobody);
    test::CapturedOutput output;
    ASSERT_TRUE(theatre.index(error)) << error;
    const RunIndex& index = theatre.run_index();
    ASSERT_TRUE(index.cut);
    const uint32_t from = index.length_ms - 2000;
    EXPECT_EQ(theatre.watch(from, "2026-12-17 21:15"), 0);
    output.stop();
    EXPECT_TRUE(has_line(output.out(), "The recording ends at frame " + std::to_string(g.last_frame) + " of LEVEL3: the run was cut short there"))
        << output.out();
    // Two seconds of the run, then the notice's four.
    EXPECT_GE(nobody.clock - 1000, 2000 + WATCH_CUT_NOTICE_MS - 100);
    EXPECT_LE(nobody.clock - 1000, 2000 + WATCH_CUT_NOTICE_MS + 300);
}

// Watched from the command line of a tiny game: Escape leaves with its line; a start past the end
// is refused with the run's length; --at needs a time; nothing is written.
class WatchFromTheCommandLine : public testing::Test {
protected:
    void TearDown() override { fresh_globals(); }

    std::string recording() {
        write_game_folder(true);
        ScriptedPlatform input(session_leaving_level_one(120, 200, SDLK_F12, "Kelp"));
        test::CapturedOutput quiet;
        EXPECT_EQ(run_game(), 0);
        const std::vector<std::string> names = runs_folder();
        EXPECT_EQ(names.size(), 1u);
        std::remove("fps.txt");
        return names.empty() ? std::string() : std::string(RUNS_FOLDER) + "/" + names[0];
    }

    // The length of the run, as the theatre learns it.
    uint32_t length_of(const std::string& path) {
        Recording r;
        std::string error;
        EXPECT_TRUE(read_recording(test::read_file(path), r, error)) << error;
        fresh_globals();
        test::DummyScreen display;
        test::CapturedOutput quiet;
        load_settings("SCRIPT/misc.scr");
        load_level_list("SCRIPT/levels.scr");
        load_menu(menu, "SCRIPT/menu.scr");
        Theatre theatre(r, nullptr);
        EXPECT_TRUE(theatre.index(error)) << error;
        const uint32_t length = theatre.run_index().length_ms;
        free_menu(menu);
        return length;
    }

    test::TempFolder folder_;
};

// The watcher's hand: key presses at given times of its own clock, which moves only as the
// watch waits on it.
class Hand : public ScriptedPlatform {
public:
    explicit Hand(std::vector<std::pair<uint32_t, SDL_Event>> presses) : presses_(std::move(presses)) {}
    uint32_t ticks() override { return clock; }
    void delay(uint32_t milliseconds) override { clock += milliseconds; }
    bool poll_event(SDL_Event& event) override {
        if (next_ >= presses_.size() || presses_[next_].first > clock) return false;
        event = presses_[next_++].second;
        return true;
    }
    uint32_t clock = 1000;

private:
    std::vector<std::pair<uint32_t, SDL_Event>> presses_;
    size_t next_ = 0;
};

TEST_F(WatchFromTheCommandLine, APlaceAfterTheEndIsRefusedWithTheRunsLength) {
    const std::string path = recording();
    const uint32_t length = length_of(path);
    ASSERT_GT(length, 3000u);
    const std::string before = test::read_file("SCRIPT/topten.scr");
    Hand nobody({});
    test::CapturedOutput output;
    const int status = run_game({"--watch", path, "--at", "59:00"});
    output.stop();
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(has_line(output.err(), past_the_end_line(59 * 60000, length))) << output.err();
    EXPECT_EQ(test::read_file("SCRIPT/topten.scr"), before);
    EXPECT_EQ(runs_folder().size(), 1u);
}

TEST_F(WatchFromTheCommandLine, AtAPlaceItPlaysOnFromThereToTheEnd) {
    const std::string path = recording();
    const uint32_t length = length_of(path);
    Hand nobody({});
    test::CapturedOutput output;
    Recording r;
    std::string error;
    ASSERT_TRUE(read_recording(test::read_file(path), r, error)) << error;
    ASSERT_EQ(r.items.back().type, RunItem::END);
    const int status = run_game({"--watch", path, "--at", std::to_string(length / 2000)});
    output.stop();
    EXPECT_EQ(status, 0) << output.err();
    EXPECT_TRUE(has_line(output.out(), "Played the whole run: it ended at frame " + std::to_string(r.items.back().frame) +
                                           " of the last level"))
        << output.out();
    // Half the run was skipped: the watch waited about the other half.
    EXPECT_LT(nobody.clock - 1000, length * 3 / 4);
    EXPECT_GT(nobody.clock - 1000, length / 4);
    EXPECT_NE(std::system("test -e fps.txt"), 0) << "watching wrote fps.txt";
}

TEST_F(WatchFromTheCommandLine, EscapeLeavesAtOnceWithItsLine) {
    const std::string path = recording();
    SDL_Event escape = key_down_event(SDLK_ESCAPE);
    Hand hand({{1000 + 2500, escape}});
    test::CapturedOutput output;
    const int status = run_game({"--watch", path});
    output.stop();
    EXPECT_EQ(status, 0) << output.err();
    EXPECT_TRUE(has_line(output.out(), "Stopped watching at frame " + std::to_string(frame_count) + " of L1"))
        << output.out();
    EXPECT_LT(hand.clock, 1000u + 2500 + 50) << "the watch ended within a few looks at the hand";
}

// Watched in-process with a hand at the controls: a pause holds the run, "." plays one frame,
// "," goes back one frame each, and the frame shown at the end is the one straight playback had
// there; Escape leaves with the frame's line. The same with the pad's buttons.
struct HandCase {
    const char* name;
    SDL_Event pause, step, back, leave;
};

TEST_F(WatchFromTheCommandLine, PauseStepAndStepBackLandOnStraightPlaybacksFrames) {
    const std::string path = recording();
    Recording r;
    std::string error;
    ASSERT_TRUE(read_recording(test::read_file(path), r, error)) << error;
    const HandCase cases[] = {
        {"Keys", key_down_event(SDLK_SPACE), key_down_event(SDLK_PERIOD), key_down_event(SDLK_COMMA),
         key_down_event(SDLK_ESCAPE)},
        {"PadAndKeys", pad_press(PAD_START), key_down_event(SDLK_PERIOD), key_down_event(SDLK_COMMA), pad_press(PAD_B)},
    };
    for (const HandCase& c : cases) {
        fresh_globals();
        test::DummyScreen display;
        test::CapturedOutput output;
        load_settings("SCRIPT/misc.scr");
        load_level_list("SCRIPT/levels.scr");
        load_menu(menu, "SCRIPT/menu.scr");
        // The run is learnt with no hand at all: the states straight playback has at each frame.
        std::map<int64_t, uint64_t> straight;
        {
            Theatre first(r, nullptr);
            first.on_frame = [&](int64_t frame) { straight[frame] = frame_state_hash(); };
            ASSERT_TRUE(first.index(error, 1000)) << error;
        }
        ASSERT_GT(straight.size(), 100u);
        // Paused two and a half seconds into the watch, then a step on and two back.
        Hand hand({{3500, c.pause}, {3600, c.step}, {3700, c.back}, {3800, c.back}, {3900, c.leave}});
        Theatre theatre(r, &hand);
        std::vector<int64_t> frames;
        uint64_t last_state = 0;
        ASSERT_TRUE(theatre.index(error, 1000)) << error;
        theatre.on_frame = [&](int64_t frame) {
            frames.push_back(frame);
            last_state = frame_state_hash();
        };
        EXPECT_EQ(theatre.watch(0, "2026-12-17 21:15"), 0);
        output.stop();
        free_menu(menu);
        ASSERT_FALSE(frames.empty()) << c.name;
        const int64_t paused_at = *std::max_element(frames.begin(), frames.end()) - 1;
        EXPECT_EQ(frames.back(), paused_at - 1) << c.name;
        EXPECT_EQ(frame_count, paused_at - 1) << c.name;
        EXPECT_EQ(last_state, straight[paused_at - 1]) << c.name;
        EXPECT_TRUE(has_line(output.out(), "Stopped watching at frame " + std::to_string(paused_at - 1) + " of L1"))
            << c.name << output.out();
        EXPECT_LT(hand.clock, 3900u + 50) << c.name;
    }
}

struct BadAt {
    const char* name;
    std::vector<std::string> words;  // after --watch FILE
};

TEST_F(WatchFromTheCommandLine, AtNeedsATimeAndAWatch) {
    write_game_folder(true);
    ScriptedPlatform nobody;
    for (const BadAt& c : {BadAt{"NoTime", {"--at"}}, BadAt{"NotATime", {"--at", "soon"}},
                           BadAt{"Twice", {"--at", "1", "--at", "2"}}}) {
        std::vector<std::string> words = {"--watch", "runs/none.kwr"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        test::CapturedOutput output;
        const int status = run_game(words);
        output.stop();
        EXPECT_EQ(status, 2) << c.name;
        EXPECT_TRUE(has_line(output.err(), "--at needs one time into the run after it: M:SS or seconds")) << c.name << output.err();
    }
    test::CapturedOutput output;
    EXPECT_EQ(run_game({"--at", "0:10"}), 2);
    output.stop();
    EXPECT_TRUE(has_line(output.err(), "--at goes with --watch FILE only")) << output.err();
}

}  // namespace
