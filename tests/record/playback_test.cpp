// Recordings played by the game itself (kelpwar_main --time FILE), in-process, from a tiny game
// folder: whole runs played to their end, and every kind of recording the game must refuse or
// cut short, each with its one line, its exit status, and nothing written.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/autoplay/autoplay.h"
#include "game/core/core.h"
#include "game/record/record.h"
#include "game/session/session.h"
#include "game/sound/sound.h"
#include "record/game_folder.h"
#include "support/stop_in_wait.h"
#include "support/support.h"

namespace {

using namespace record_test;  // NOLINT: the folder's helpers
using test::operator<<;       // failures name the case

bool exists(const std::string& path) {
    struct stat seen;
    return stat(path.c_str(), &seen) == 0;
}

// Notes the level's frame when a key is first seen held.
class Watching : public ScriptedPlatform {
public:
    Watching(std::vector<InputFrame> frames, SDLKey key) : ScriptedPlatform(std::move(frames)), key_(key) {}
    const uint8_t* key_state() override {
        const uint8_t* keys = ScriptedPlatform::key_state();
        if (keys[key_] && first_held < 0) first_held = frame_count;
        return keys;
    }
    int32_t first_held = -1;

private:
    SDLKey key_;
};

// The real input while a recording plays: nothing pressed, and a stand-in for the real clock
// that watching keeps to.
class Watcher : public ScriptedPlatform {
public:
    uint32_t ticks() override { return clock; }
    void delay(uint32_t milliseconds) override { clock += milliseconds; }
    uint32_t clock = 1000;
};

// Every file of the game folder a session may write, with its bytes ("" for a missing one).
std::map<std::string, std::string> written_files() {
    std::map<std::string, std::string> files;
    for (const char* path : {"SCRIPT/topten.scr", "fps.txt", "opt.dat"}) files[path] = exists(path) ? test::read_file(path) : "";
    for (const std::string& name : runs_folder()) files[std::string(RUNS_FOLDER) + "/" + name] = test::read_file(std::string(RUNS_FOLDER) + "/" + name);
    return files;
}

struct Played {
    int status = -1;
    std::string out, err;
};

class Playback : public testing::Test {
protected:
    void TearDown() override { fresh_globals(); }

    // Plays a session with this input; returns the one recording it left in runs/.
    std::string record(std::vector<InputFrame> frames, SDLKey watched = SDLK_F12) {
        Watching input(std::move(frames), watched);
        test::CapturedOutput output;
        const int status = run_game();
        output.stop();
        EXPECT_EQ(status, 0) << output.err();
        EXPECT_FALSE(input.ran_out()) << "the session asked for more input than it was given";
        first_held = input.first_held;
        const std::vector<std::string> names = runs_folder();
        EXPECT_EQ(names.size(), 1u);
        std::remove("fps.txt");
        return names.empty() ? std::string() : std::string(RUNS_FOLDER) + "/" + names[0];
    }

    // Plays the recording with --time (and the given words), with nothing at the real input.
    // Plays the recording with --time or --watch (and the given words), with nothing at the real
    // input; nothing of the game folder may change.
    Played play(const std::vector<std::string>& words) {
        const std::map<std::string, std::string> before = written_files();
        Watcher nobody;
        test::CapturedOutput output;
        Played p;
        p.status = run_game(words);
        output.stop();
        p.out = output.out();
        p.err = output.err();
        const std::map<std::string, std::string> after = written_files();
        for (const auto& [path, bytes] : before) EXPECT_EQ(after.at(path), bytes) << "the playback wrote " << path;
        EXPECT_EQ(after.size(), before.size()) << "the playback made a recording";
        EXPECT_FALSE(nobody.ran_out());
        watched_ms = nobody.clock - 1000;
        return p;
    }

    std::string recording_of_a_left_level() {
        write_game_folder(true);
        return record(session_leaving_level_one(20, 10, SDLK_F12, "Kelp"));
    }

    int32_t first_held = -1;
    uint32_t watched_ms = 0;  // how long the last playback kept the watcher waiting
    test::TempFolder folder_;
};

TEST_F(Playback, TheRecordedRunEncodesAgainToTheSameBytes) {
    const std::string path = recording_of_a_left_level();
    const std::string bytes = test::read_file(path);
    Recording r;
    std::string error;
    ASSERT_TRUE(read_recording(bytes, r, error)) << error;
    EXPECT_TRUE(r.ended);
    EXPECT_EQ(header_text(r.header) + encode_again(r.items), bytes);
}

TEST_F(Playback, ARunLeftInItsFirstLevelPlaysToItsEnd) {
    const std::string path = recording_of_a_left_level();
    ASSERT_EQ(path.substr(0, 9), "runs/top-");
    Recording r;
    std::string error;
    ASSERT_TRUE(read_recording(test::read_file(path), r, error)) << error;
    ASSERT_TRUE(r.ended);
    const Played p = play({"--time", path});
    EXPECT_EQ(p.status, 0) << p.err;
    EXPECT_TRUE(has_line(p.out, "Played the whole run: it ended at frame " + std::to_string(r.items.back().frame) +
                                    " of the last level"))
        << p.out;
    EXPECT_GT(r.items.back().frame, 20);
    EXPECT_EQ(p.err.find("recording"), std::string::npos) << p.err;
}

// A recording changed on its way, or a game changed since: each refused with its line.
struct Bad {
    const char* name;
    std::function<void(std::string& path)> change;  // may change the file, the folder, the path
    bool on_stdout;
    const char* line;  // PATH stands for the path played
    int status;
};

class BadRecording : public Playback, public testing::WithParamInterface<Bad> {};

void edit(const std::string& path, const std::string& from, const std::string& to) {
    std::string bytes = test::read_file(path);
    const size_t at = bytes.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    bytes.replace(at, from.size(), to);
    test::write_file(path, bytes);
}

TEST_P(BadRecording, IsRefusedWithItsLineAndWritesNothing) {
    const Bad& c = GetParam();
    std::string path = recording_of_a_left_level();
    ASSERT_FALSE(path.empty());
    c.change(path);
    const Played p = play({"--time", path});
    std::string line = c.line;
    if (line.find("PATH") != std::string::npos) line.replace(line.find("PATH"), 4, path);
    EXPECT_EQ(p.status, c.status) << p.err;
    EXPECT_TRUE(has_line(c.on_stdout ? p.out : p.err, line)) << "out:\n"
                                                             << p.out << "err:\n"
                                                             << p.err;
    EXPECT_FALSE(has_line(c.on_stdout ? p.err : p.out, line));
    if (c.status != 0) {
        EXPECT_EQ(p.out.find("Frames timed"), std::string::npos) << "a refused playback timed nothing";
    }
}

const std::string VERSION_LINE = std::string("Refused to play the recording PATH: it was recorded by Kelpwar 0.0.1, and this is Kelpwar ") + KELPWAR_VERSION;

INSTANTIATE_TEST_SUITE_P(
    Changes, BadRecording,
    testing::Values(
        // A recording of the layout before this one: refused by its first line, not in mid-run.
        Bad{"OlderFormat", [](std::string& p) { edit(p, "kelpwar-run 2\n", "kelpwar-run 1\n"); }, false,
            "Cannot play the recording PATH: the recording is of format 1; this game reads format 2", 1},
        Bad{"OtherGameVersion", [](std::string& p) { edit(p, std::string("game ") + KELPWAR_VERSION + "\n", "game 0.0.1\n"); },
            false, VERSION_LINE.c_str(), 1},
        Bad{"SettingsChanged", [](std::string&) { test::write_file("SCRIPT/misc.scr", "laser 4\n"); }, false,
            "Refused to play the recording PATH: it was played on other content: the settings, the level list or the "
            "menu's pictures, sounds and font differ (SCRIPT/misc.scr, SCRIPT/levels.scr, SCRIPT/menu.scr and the files "
            "they name)",
            1},
        Bad{"MenuFontChanged", [](std::string&) { font_fixture::write_complete_font("DATA/font.bmp", 4); }, false,
            "Refused to play the recording PATH: it was played on other content: the settings, the level list or the "
            "menu's pictures, sounds and font differ (SCRIPT/misc.scr, SCRIPT/levels.scr, SCRIPT/menu.scr and the files "
            "they name)",
            1},
        Bad{"StartLevelPastTheList", [](std::string& p) { edit(p, "start new-game 0 L1 ", "start new-game 5 L1 "); }, false,
            "Refused to play the recording PATH: it starts at level 6 (L1), which this game's level list does not have", 1},
        Bad{"StartFolderNotInTheList", [](std::string& p) { edit(p, "start new-game 0 L1 ", "start new-game 0 L7 "); },
            false, "Refused to play the recording PATH: it starts at level 1 (L7), which this game's level list does not have",
            1},
        Bad{"LevelScriptChanged", [](std::string&) { test::write_file("SCRIPT/L1/panel.scr", "\n"); }, false,
            "Refused to play L1: its scripts, pictures or sounds differ from those the run was played on", 1},
        Bad{"LevelPictureChanged", [](std::string&) { test::write_solid_bmp8("sea.bmp", 640, 480, 21); }, false,
            "Refused to play L1: its scripts, pictures or sounds differ from those the run was played on", 1},
        Bad{"Missing", [](std::string& p) { p = "runs/none.kwr"; }, false,
            "Cannot play the recording PATH: No such file or directory", 1},
        Bad{"AFolder", [](std::string& p) { p = "runs"; }, false, "Cannot play the recording PATH: it cannot be read", 1},
        Bad{"Empty", [](std::string& p) { test::write_file(p, ""); }, false,
            "Cannot play the recording PATH: not a Kelpwar recording", 1},
        Bad{"CutInItsHeader", [](std::string& p) { test::write_file(p, test::read_file(p).substr(0, 60)); }, false,
            "Cannot play the recording PATH: the recording's header is cut short", 1},
        Bad{"CutAfterItsHeader",
            [](std::string& p) {
                const std::string bytes = test::read_file(p);
                test::write_file(p, bytes.substr(0, bytes.find("input\n") + 6));
            },
            true, "The recording ends at frame 0 of L1: the run was cut short there", 0}));

// A recording cut in the middle of a level plays up to its cut: the line names the frame.
TEST_F(Playback, ARecordingCutMidLevelPlaysUpToItsCut) {
    const std::string path = recording_of_a_left_level();
    ASSERT_GT(first_held, 0);
    const std::string bytes = test::read_file(path);
    // The shortest part of the file that holds the key's press.
    size_t length = bytes.find("input\n") + 6;
    for (;; ++length) {
        ASSERT_LT(length, bytes.size());
        Recording r;
        std::string error;
        ASSERT_TRUE(read_recording(bytes.substr(0, length), r, error)) << error;
        if (!r.items.empty() && r.items.back().type == RunItem::KEYS) break;
    }
    test::write_file(path, bytes.substr(0, length));
    const Played p = play({"--time", path});
    EXPECT_EQ(p.status, 0) << p.err;
    // The keys are the last thing a frame reads: the cut file holds all of the frame that first
    // saw the key and nothing of the next, where the playback stops.
    EXPECT_TRUE(has_line(p.out, "The recording ends at frame " + std::to_string(first_held + 1) +
                                    " of L1: the run was cut short there"))
        << first_held << "\n"
        << p.out << p.err;
}

// The game reads its input in an order of its own: a recording that answers the first look at
// the queue of the first frame with the keys held does not fit.
TEST_F(Playback, AnAnswerOfAnotherKindDoesNotFit) {
    const std::string path = recording_of_a_left_level();
    Recording r;
    std::string error;
    ASSERT_TRUE(read_recording(test::read_file(path), r, error)) << error;
    // The level's loading, then its prepare screen's wait.
    std::vector<RunItem> items;
    for (const RunItem& it : r.items) {
        items.push_back(it);
        if (it.type == RunItem::EVENT && it.waited) break;
    }
    ASSERT_EQ(items.front().type, RunItem::LEVEL);
    RunItem keys;
    keys.type = RunItem::KEYS;
    keys.keys = {SDLK_SPACE};
    items.push_back(keys);
    test::write_file(path, header_text(r.header) + encode_again(items));
    const Played p = play({"--time", path});
    EXPECT_EQ(p.status, 1);
    EXPECT_TRUE(has_line(p.err,
                         "The recording does not fit this game: at frame 0 of L1 it answers a look at the queue with "
                         "the keys held"))
        << p.err;
}

// The file after --watch or --time is the recording's, never a switch: a file named like one
// turns nothing on. The switches themselves still do.
struct Words {
    const char* name;
    std::vector<std::string> words;
    int status;
    const char* line;  // on standard error
    bool full_screen, sound;
};

class CommandLine : public testing::TestWithParam<Words> {
protected:
    void TearDown() override { fresh_globals(); }
    test::TempFolder folder_;
};

TEST_P(CommandLine, SaysWhatIsWrongAndWritesNothing) {
    const Words& c = GetParam();
    write_game_folder(true);
    ScriptedPlatform nobody;
    test::CapturedOutput output;
    const int status = run_game(c.words);
    output.stop();
    EXPECT_EQ(status, c.status);
    EXPECT_TRUE(has_line(output.err(), c.line)) << output.err();
    EXPECT_EQ((launch_options.video_flags & SDL_FULLSCREEN) != 0, c.full_screen);
    EXPECT_EQ(settings.sound_enabled == 1, c.sound);
    EXPECT_EQ(test::read_file("SCRIPT/topten.scr"), LOW_TOP_TEN);
    EXPECT_FALSE(exists("fps.txt"));
    EXPECT_FALSE(exists(RUNS_FOLDER));
}

INSTANTIATE_TEST_SUITE_P(
    Words, CommandLine,
    testing::Values(
        Words{"WatchWithoutAFile", {"--watch"}, 2, "--watch needs the file of one recording after it", false, false},
        Words{"TimeWithoutAFile", {"--time"}, 2, "--time needs the file of one recording after it", false, false},
        Words{"TwoRecordings", {"--time", "a.kwr", "--watch", "b.kwr"}, 2, "--watch needs the file of one recording after it", false, false},
        Words{"SwitchesBesideAMissingWord", {"-FS", "-SND", "--watch"}, 2, "--watch needs the file of one recording after it", true, true},
        Words{"FileNamedLikeFullScreen", {"--time", "my-FS-run"}, 1, "Cannot play the recording my-FS-run: No such file or directory", false, false},
        Words{"FileNamedLikeSound", {"--watch", "x-SND-y"}, 1, "Cannot play the recording x-SND-y: No such file or directory", false, false},
        Words{"FileNamedLikeEverySwitch", {"--time", "-SW-HW-DB-FS-SND-EF1-EF2"}, 1, "Cannot play the recording -SW-HW-DB-FS-SND-EF1-EF2: No such file or directory", false, false}));

// A whole session, recorded as it was played: two levels, the second lost, a name typed into the
// top ten, then played again by the game from its file.
class WholeSession : public Playback {};

std::vector<InputFrame> two_levels_and_a_name(const std::string& name) {
    // NEW GAME; L1 won in its first frame (its prepare screen, its completed screen); L2 lost in
    // its first (prepare, game over); the name; EXIT.
    std::vector<InputFrame> frames = {press(SDLK_RETURN), InputFrame{}};
    frames.push_back(InputFrame{{key_down_event(SDLK_SPACE)}, {}});
    frames.push_back(InputFrame{{key_down_event(SDLK_SPACE)}, {}});
    frames.push_back(InputFrame{});
    frames.push_back(InputFrame{{key_down_event(SDLK_SPACE)}, {}});
    frames.push_back(InputFrame{{key_down_event(SDLK_SPACE)}, {}});
    if (!name.empty()) type_name_and_leave(frames, name);
    leave_menu(frames);
    return frames;
}

bool stamped_name(const std::string& name, const std::string& prefix) {
    // prefix YYYYMMDD-HHMMSS-NN .kwr
    if (name.size() != prefix.size() + 18 + 4 || name.rfind(prefix, 0) != 0) return false;
    for (size_t i = 0; i < 18; ++i) {
        const char c = name[prefix.size() + i];
        if (i == 8 || i == 15 ? c != '-' : (c < '0' || c > '9')) return false;
    }
    return name.compare(name.size() - 4, 4, ".kwr") == 0;
}

TEST_F(WholeSession, EnteringTheTopTenIsKeptAndPlaysAgainWhole) {
    write_game_folder(false);
    const std::string path = record(two_levels_and_a_name("Orca"));
    const std::string top_ten = test::read_file("SCRIPT/topten.scr");
    EXPECT_NE(top_ten.find("Orca 0 2\n"), std::string::npos) << top_ten;
    ASSERT_EQ(runs_folder().size(), 1u);
    EXPECT_TRUE(stamped_name(runs_folder()[0], "top-")) << runs_folder()[0];

    Recording r;
    std::string error;
    ASSERT_TRUE(read_recording(test::read_file(path), r, error)) << error;
    EXPECT_TRUE(r.ended);
    EXPECT_EQ(r.cut, "");
    std::vector<std::string> levels;
    for (const RunItem& it : r.items)
        if (it.type == RunItem::LEVEL) levels.push_back(it.directory);
    EXPECT_EQ(levels, (std::vector<std::string>{"L1", "L2"}));
    EXPECT_EQ(r.header.start, RunStart::NEW_GAME);
    EXPECT_EQ(r.header.planes, 3);
    EXPECT_EQ(r.header.top_ten.entries[9].score, -50) << "the table as the run started, sorted";

    const Played p = play({"--time", path});
    EXPECT_EQ(p.status, 0) << p.err;
    EXPECT_TRUE(has_line(p.out, "Played the whole run: it ended at frame " + std::to_string(r.items.back().frame) +
                                    " of the last level"))
        << p.out;
    EXPECT_EQ(test::read_file("SCRIPT/topten.scr"), top_ten);
}

TEST_F(WholeSession, ARunOutOfTheTopTenIsAnOrdinaryRun) {
    write_game_folder(false, HIGH_TOP_TEN);
    const std::string path = record(two_levels_and_a_name(""));
    ASSERT_EQ(runs_folder().size(), 1u);
    EXPECT_TRUE(stamped_name(runs_folder()[0], "run-")) << runs_folder()[0];
    const Played p = play({"--time", path});
    EXPECT_EQ(p.status, 0) << p.err;
    EXPECT_NE(p.out.find("Played the whole run: it ended at frame "), std::string::npos) << p.out;
}

// A run stopped by a termination signal while its name is typed: the recording holds every key
// read before the stop, so the run played again types the name as far as the player had.
TEST_F(WholeSession, StoppedInItsNameEntryPlaysBackWithTheLettersTyped) {
    write_game_folder(false);
    {
        std::vector<InputFrame> frames = two_levels_and_a_name("SIG");
        // The signal comes in the wait after the last letter (Return, its release and the menu's
        // two frames follow it).
        test::StopInWait input(frames, frames.size() - 5);
        test::CapturedOutput output;
        run_game();
        output.stop();
        ASSERT_TRUE(input.raised);
    }
    ASSERT_TRUE(has_line(test::read_file("SCRIPT/topten.scr"), "SIG 0 2")) << test::read_file("SCRIPT/topten.scr");
    const std::vector<std::string> runs = runs_folder();
    ASSERT_EQ(runs.size(), 1u);
    ASSERT_TRUE(stamped_name(runs[0], "top-")) << runs[0];
    std::remove("fps.txt");

    for (const char* word : {"--time", "--watch"}) {
        top_ten_table = TopTen{};
        const Played p = play({word, std::string(RUNS_FOLDER) + "/" + runs[0]});
        EXPECT_EQ(p.status, 0) << word << p.err;
        EXPECT_NE(p.out.find("The recording ends at frame "), std::string::npos) << word << p.out << p.err;
        // The entry the run played again made, in the table it was played against.
        int entries = 0;
        for (const TopTenEntry& e : top_ten_table.entries)
            if (e.score == 0 && e.level == 2) {
                ++entries;
                EXPECT_STREQ(e.name, "SIG") << word;
            }
        EXPECT_EQ(entries, 1) << word;
    }
}

}  // namespace

namespace {

// Watching or timing a run writes nothing, even of a run that entered the top ten: the table as
// the player has it now (a new first entry since) stays byte for byte, as do the statistics, the
// launcher's options and the recordings, whether the run plays to its end or stops while its
// name is typed.
struct Later {
    const char* name;
    const char* word;
    bool stops_in_name_entry;
};

class LaterTopTen : public Playback, public testing::WithParamInterface<Later> {};

TEST_P(LaterTopTen, StaysByteForByte) {
    const Later& c = GetParam();
    write_game_folder(false);
    const std::string path = record(two_levels_and_a_name("Orca"));
    ASSERT_EQ(path.substr(0, 9), "runs/top-");
    Recording r;
    std::string error;
    ASSERT_TRUE(read_recording(test::read_file(path), r, error)) << error;
    if (c.stops_in_name_entry) {
        // Without the run's end and the last three keys of the name: it stops in the entry.
        std::vector<RunItem> items = r.items;
        for (int events = 0; events < 3 && !items.empty(); items.pop_back())
            if (items.back().type == RunItem::EVENT) ++events;
        test::write_file(path, header_text(r.header) + encode_again(items));
    }
    const std::string table = test::read_file("SCRIPT/topten.scr");
    test::write_file("SCRIPT/topten.scr", "Nova 5000 3\n" + table.substr(0, table.rfind('\n', table.size() - 2) + 1));
    test::write_file("fps.txt", "the statistics of the last session\n");
    test::write_file("opt.dat", "SND\n");

    const Played p = play({c.word, path});
    EXPECT_EQ(p.status, 0) << p.err;
    const std::string line = c.stops_in_name_entry ? "The recording ends at frame " : "Played the whole run: it ended at frame ";
    EXPECT_NE(p.out.find(line), std::string::npos) << p.out << p.err;
    if (std::string(c.word) == "--watch") {
        EXPECT_GT(watched_ms, 0u) << "watching waits as the run waited";
    }
}

INSTANTIATE_TEST_SUITE_P(Playbacks, LaterTopTen,
                         testing::Values(Later{"Timed", "--time", false}, Later{"Watched", "--watch", false},
                                         Later{"TimedStoppingInTheEntry", "--time", true},
                                         Later{"WatchedStoppingInTheEntry", "--watch", true}),
                         [](const testing::TestParamInfo<Later>& info) { return std::string(info.param.name); });

// A run recorded without sound, played by a game with sound on: the menu's sounds, loaded before
// the recording turned sound off, are freed as every other.
TEST_F(Playback, ASoundlessRunPlayedWithSoundFreesEverySound) {
    write_game_folder(false);
    std::string samples(200, char(100));
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    test::write_file("beep.wav", "RIFF" + u32(36 + samples.size()) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(11025) +
                                     u32(11025) + u16(1) + u16(8) + "data" + u32(samples.size()) + samples);
    test::write_file("SCRIPT/menu.scr", test::read_file("SCRIPT/menu.scr") + "menu_sound beep.wav\n");
    const std::string path = record(two_levels_and_a_name("Orca"));
    const int held = held_sounds();
    const Played p = play({"-SND", "--time", path});
    EXPECT_EQ(p.status, 0) << p.err;
    ASSERT_NE(p.out.find("Nahran zvuk beep.wav"), std::string::npos) << "the menu's sound was loaded\n"
                                                                     << p.out << p.err;
    EXPECT_EQ(held_sounds(), held) << "a sound was left loaded";
}

}  // namespace
