// The runs folder: which recordings are kept, how a kept one is named, and a folder or a disk that
// will not take a recording costing one line and nothing of the session.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "game/autoplay/autoplay.h"
#include "game/record/record.h"
#include "record/game_folder.h"
#include "support/stop_in_wait.h"
#include "support/support.h"

namespace {

using namespace record_test;  // NOLINT: the folder's helpers

std::string ordinary(int n) {
    char name[64];
    std::snprintf(name, sizeof name, "run-20260101-%06d.kwr", n);
    return name;
}

std::string utc_stamp(std::time_t when) {
    std::tm utc{};
    gmtime_r(&when, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

// The local time of the tests that name runs: five hours west of UTC, so a name in local time
// shows. The zone the tests started with is put back after.
class WestOfUtc {
public:
    WestOfUtc() {
        const char* zone = std::getenv("TZ");
        had_ = zone != nullptr;
        if (had_) zone_ = zone;
        setenv("TZ", "WEST+5", 1);
        tzset();
    }
    ~WestOfUtc() {
        if (had_)
            setenv("TZ", zone_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool had_ = false;
    std::string zone_;
};

size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

RunHeader a_header() {
    RunHeader h;
    h.game_version = "1.0";
    h.directory = "L1";
    return h;
}

class RunsFolder : public testing::Test {
protected:
    test::TempFolder folder_;
};

TEST_F(RunsFolder, KeepsTheNineteenNewestOrdinaryRunsAndEverythingElse) {
    std::vector<std::string> others = {"top-20250101-000000.kwr", "top-20990101-000000.kwr", "notes.txt",
                                       "run-20260101-000000.txt", "my-run.kwr", "RUN-20000101-000000.kwr"};
    for (const std::string& name : others) test::write_file(std::string("runs/") + name, "kept");
    for (int n = 0; n < 25; ++n) test::write_file("runs/" + ordinary(n), "old");
    std::string why = "not yet";
    const std::string path = new_run_path(why, &top_ten_table);
    EXPECT_EQ(why, "");
    std::vector<std::string> want = others;
    for (int n = 6; n < 25; ++n) want.push_back(ordinary(n));
    std::sort(want.begin(), want.end());
    EXPECT_EQ(runs_folder(), want);
    // The new one makes twenty; it is named after now and not there yet.
    ASSERT_EQ(path.substr(0, 9), "runs/run-");
    EXPECT_EQ(path.size(), std::string("runs/run-YYYYMMDD-HHMMSS-NN.kwr").size()) << path;
    struct stat seen;
    EXPECT_NE(stat(path.c_str(), &seen), 0);
}

TEST_F(RunsFolder, NineteenOrFewerAreAllKept) {
    for (int n = 0; n < 19; ++n) test::write_file("runs/" + ordinary(n), "old");
    std::string why;
    new_run_path(why, &top_ten_table);
    EXPECT_EQ(runs_folder().size(), 19u);
    test::write_file("runs/" + ordinary(19), "old");
    new_run_path(why, &top_ten_table);
    EXPECT_EQ(runs_folder().size(), 19u);
    EXPECT_EQ(runs_folder().front(), ordinary(1));
}

TEST_F(RunsFolder, ANewRunIsMadeWhereNoneIs) {
    WestOfUtc zone;
    std::string why;
    const std::time_t before = std::time(nullptr);
    const std::string first = new_run_path(why, &top_ten_table);
    ASSERT_FALSE(first.empty()) << why;
    EXPECT_TRUE(runs_folder().empty()) << "the folder is made, empty";
    // Named in UTC, whatever the local time.
    const std::time_t after = std::time(nullptr);
    EXPECT_TRUE(first == "runs/run-" + utc_stamp(before) + "-01.kwr" || first == "runs/run-" + utc_stamp(after) + "-01.kwr")
        << first << " at " << utc_stamp(before);
}

// Runs that start within the same second get names of their own, numbered in two digits, so
// that the tenth sorts after the ninth as it came after it.
TEST_F(RunsFolder, RunsOfOneSecondSortAsTheyCame) {
    const std::time_t now = std::time(nullptr);
    for (std::time_t t = now; t < now + 2; ++t)
        for (int n = 1; n <= 9; ++n) {
            char suffix[8];
            std::snprintf(suffix, sizeof suffix, "-%02d", n);
            test::write_file("runs/run-" + utc_stamp(t) + suffix + ".kwr", "taken");
        }
    std::string why;
    const std::string next = new_run_path(why, &top_ten_table);
    EXPECT_EQ(next.substr(next.size() - 7), "-10.kwr") << next;
    struct stat seen;
    EXPECT_NE(stat(next.c_str(), &seen), 0);
    test::write_file(next, "taken");
    const std::string stem = next.substr(std::strlen("runs/"), next.size() - std::strlen("runs/-10.kwr"));
    std::vector<std::string> of_that_second;
    for (const std::string& name : runs_folder())
        if (name.rfind(stem, 0) == 0) of_that_second.push_back(name);
    ASSERT_EQ(of_that_second.size(), 10u);
    EXPECT_EQ(of_that_second.back(), stem + "-10.kwr") << "the newest sorts last";
}

TEST_F(RunsFolder, AKeptRunIsRenamedForGood) {
    test::write_file("runs/run-20260101-120000.kwr", "run");
    EXPECT_TRUE(keep_for_good("runs/run-20260101-120000.kwr"));
    EXPECT_EQ(runs_folder(), std::vector<std::string>{"top-20260101-120000.kwr"});
    EXPECT_EQ(test::read_file("runs/top-20260101-120000.kwr"), "run");
    EXPECT_FALSE(keep_for_good("runs/top-20260101-120000.kwr")) << "kept already";
    EXPECT_FALSE(keep_for_good("runs/run-20260101-130000.kwr")) << "no such file";
    EXPECT_EQ(runs_folder(), std::vector<std::string>{"top-20260101-120000.kwr"});
}

// A recording of a run whose score entered the top ten with this score and level index.
std::string kept_run(int32_t score, int32_t level) {
    RunEncoder e;
    e.level(level, "L1", 1);
    e.entry(score, level);
    return header_text(a_header()) + e.bytes();
}

// A kept run stays kept while its entry is in the top ten; when later scores have pushed the
// entry out, the run joins the ordinary runs (and is rotated as they are). A kept run that says
// nothing of its entry (one of an older format) stays kept.
TEST_F(RunsFolder, AKeptRunIsKeptWhileItsEntryIsInTheTable) {
    test::write_file("runs/top-20260101-100000-01.kwr", kept_run(500, 1));  // its entry has left
    test::write_file("runs/top-20260102-100000-01.kwr", kept_run(900, 2));  // in the table
    test::write_file("runs/top-20260103-100000-01.kwr", kept_run(900, 2));  // the same again: newer
    test::write_file("runs/top-20260104-100000-01.kwr", "kept");            // says nothing of its entry
    TopTen table;
    for (int i = 0; i < 8; ++i) table.entries[i] = TopTenEntry{"Top", 1, 2000 - 100 * i};
    table.entries[8] = TopTenEntry{"Bob", 4, 900};  // another level: another entry
    table.entries[9] = TopTenEntry{"Ada", 3, 900};
    std::string why;
    new_run_path(why, &table);
    EXPECT_EQ(runs_folder(), (std::vector<std::string>{"run-20260101-100000-01.kwr", "run-20260102-100000-01.kwr",
                                                       "top-20260103-100000-01.kwr", "top-20260104-100000-01.kwr"}));
}

// Only later scores push an entry out, and they leave ten scores at least as high: a run whose
// score would still enter the table stays kept though its entry is not there (a table made anew
// after its file was lost). A recording cut before its entry stands for none and joins the
// ordinary runs. With no table that loaded, nothing moves.
TEST_F(RunsFolder, OnlyATableThatLoadedReleasesAndOnlyWhatWasPushedOut) {
    RunEncoder cut;
    cut.level(0, "L1", 1);
    const std::string unmarked = header_text(a_header()) + cut.bytes();
    const std::vector<std::pair<std::string, std::string>> files = {
        {"top-20260101-100000-01.kwr", kept_run(700, 0)},                       // above the table's lowest
        {"top-20260102-100000-01.kwr", kept_run(300, 0)},                       // not above it: pushed out
        {"top-20260103-100000-01.kwr", unmarked},                               // cut before its entry
        {"top-20260104-100000-01.kwr", header_text(a_header()).substr(0, 40)},  // cut in its header
    };
    for (const auto& [name, bytes] : files) test::write_file("runs/" + name, bytes);
    std::vector<std::string> all;
    for (const auto& file : files) all.push_back(file.first);
    std::string why;
    new_run_path(why, nullptr);
    EXPECT_EQ(runs_folder(), all) << "no table: nothing released";

    TopTen table;
    for (int i = 0; i < TOP_TEN_SIZE; ++i) table.entries[i] = TopTenEntry{"Top", 1, 1000 - 70 * i};  // down to 370
    new_run_path(why, &table);
    EXPECT_EQ(runs_folder(), (std::vector<std::string>{"run-20260102-100000-01.kwr", "run-20260103-100000-01.kwr",
                                                       "top-20260101-100000-01.kwr", "top-20260104-100000-01.kwr"}));
}

// A session whose top ten does not load: the kept runs are left as they were, however many
// ordinary runs stand ahead of them, with one line. The kept run's entry is in no table the game
// could read, so only the failed load keeps it.
struct UnreadTable {
    const char* name;
    const char* table;  // nullptr: no file
    const char* line;
};

class UnreadTopTen : public testing::TestWithParam<UnreadTable> {
protected:
    void TearDown() override { fresh_globals(); }
    test::TempFolder folder_;
};

TEST_P(UnreadTopTen, KeepsTheRecordingsOfTheTopTen) {
    const UnreadTable& c = GetParam();
    write_game_folder(true);
    if (c.table)
        test::write_file("SCRIPT/topten.scr", c.table);
    else
        std::remove("SCRIPT/topten.scr");
    const std::string kept = "top-20260101-100000-01.kwr";
    test::write_file("runs/" + kept, kept_run(500, 0));
    for (int n = 1; n <= 19; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, "run-20260102-1000%02d-01.kwr", n);
        test::write_file(std::string("runs/") + name, "an ordinary run");
    }
    // A run that does not enter the top ten (the table holds no score below its 0), then twice
    // more in the same session: the line comes once.
    auto session = [] {
        std::vector<InputFrame> frames = session_leaving_level_one(5, 5, SDLK_F12, "");
        frames.resize(frames.size() - 2);
        for (int run = 0; run < 2; ++run) {
            std::vector<InputFrame> more = session_leaving_level_one(5, 5, SDLK_F12, "");
            frames.insert(frames.end(), more.begin(), more.end() - 2);
        }
        leave_menu(frames);
        ScriptedPlatform input(frames);
        test::CapturedOutput output;
        EXPECT_EQ(run_game(), 0);
        output.stop();
        EXPECT_FALSE(input.ran_out());
        return output.err();
    };
    const std::string err = session();
    std::vector<std::string> runs = runs_folder();
    EXPECT_EQ(std::count(runs.begin(), runs.end(), kept), 1) << "the kept run is gone";
    EXPECT_EQ(test::read_file("runs/" + kept), kept_run(500, 0));
    EXPECT_EQ(runs.size(), 21u) << "twenty ordinary runs and the kept one";
    EXPECT_EQ(count(err, c.line), 1u) << err;
    EXPECT_TRUE(has_line(err, c.line)) << err;

    // The next session reads the table the last one saved: whole, but without the kept run's
    // entry, whose score would still enter it. The run stays kept.
    const std::string again = session();
    runs = runs_folder();
    EXPECT_EQ(std::count(runs.begin(), runs.end(), kept), 1) << "the kept run is gone in the next session";
    EXPECT_EQ(runs.size(), 21u);
    EXPECT_EQ(count(again, "Kept the recordings"), 0u) << again;
}

INSTANTIATE_TEST_SUITE_P(
    Tables, UnreadTopTen,
    testing::Values(
        UnreadTable{"Missing", nullptr, "Kept the recordings of the top ten in runs/ as they were: SCRIPT/topten.scr cannot be read"},
        UnreadTable{"CutShort", "Ola 300 2\nPetr 900 3\nJana 5",
                    "Kept the recordings of the top ten in runs/ as they were: SCRIPT/topten.scr is damaged"},
        UnreadTable{"NotANumber", "Ola 300 2\nPetr 900 3\nJana 5OO 1\nEva 700 2\nIvo 100 1\nZed 50 1\nAda 800 3\n"
                                  "Bob 200 1\nCyril 600 2\nDan 400 2\n",
                    "Kept the recordings of the top ten in runs/ as they were: SCRIPT/topten.scr is damaged"}),
    [](const testing::TestParamInfo<UnreadTable>& info) { return std::string(info.param.name); });

// A session whose run cannot be recorded: one line, then the run as if nothing were wrong.
class Unrecorded : public testing::Test {
protected:
    void TearDown() override { fresh_globals(); }

    struct Session {
        int status = -1;
        std::string err;
        bool ran_out = true;
    };
    Session play_session() {
        write_game_folder(true);
        ScriptedPlatform input(session_leaving_level_one(20, 30, SDLK_F12, "Kelp"));
        test::CapturedOutput output;
        Session s;
        s.status = run_game();
        output.stop();
        s.err = output.err();
        s.ran_out = input.ran_out();
        return s;
    }
    void expect_played_to_its_end(const Session& s, const std::string& line) {
        EXPECT_EQ(s.status, 0);
        EXPECT_FALSE(s.ran_out);
        EXPECT_EQ(count(s.err, "Cannot record"), 1u) << s.err;
        EXPECT_TRUE(has_line(s.err, line)) << s.err;
        EXPECT_TRUE(has_line(test::read_file("SCRIPT/topten.scr"), "Kelp 0 1")) << "the name was saved";
    }
    test::TempFolder folder_;
};

TEST_F(Unrecorded, RunsIsAFile) {
    test::write_file("runs", "not a folder");
    const Session s = play_session();
    ASSERT_EQ(s.err.find("Cannot record the run in runs/run-"), 0u) << s.err;
    const std::string path = s.err.substr(std::strlen("Cannot record the run in "), std::strlen("runs/run-YYYYMMDD-HHMMSS-NN.kwr"));
    expect_played_to_its_end(s, "Cannot record the run in " + path + " (Not a directory): it goes on unrecorded");
    EXPECT_EQ(test::read_file("runs"), "not a folder");
}

// Root writes anywhere: the folder is handed to an ordinary user for these (see
// test::as_unprivileged_user).
TEST_F(Unrecorded, RunsIsReadOnly) {
    ASSERT_EQ(mkdir("runs", 0555), 0);
    const std::string result = test::as_unprivileged_user(folder_.path(), [&] {
        const Session s = play_session();
        return std::to_string(s.status) + "|" + std::to_string(s.ran_out) + "|" + s.err + "|" + test::read_file("SCRIPT/topten.scr");
    });
    ASSERT_EQ(result.rfind("child", 0), std::string::npos) << result;
    Session s;
    const size_t a = result.find('|'), b = result.find('|', a + 1), c = result.rfind('|');
    s.status = std::stoi(result.substr(0, a));
    s.ran_out = result.substr(a + 1, b - a - 1) == "1";
    s.err = result.substr(b + 1, c - b - 1);
    const std::string top_ten = result.substr(c + 1);
    EXPECT_EQ(s.status, 0);
    EXPECT_FALSE(s.ran_out);
    EXPECT_EQ(count(s.err, "Cannot record"), 1u) << s.err;
    ASSERT_EQ(s.err.find("Cannot record the run in runs/run-"), 0u) << s.err;
    const std::string path = s.err.substr(std::strlen("Cannot record the run in "), std::strlen("runs/run-YYYYMMDD-HHMMSS-NN.kwr"));
    EXPECT_TRUE(has_line(s.err, "Cannot record the run in " + path + " (Permission denied): it goes on unrecorded")) << s.err;
    EXPECT_TRUE(has_line(top_ten, "Kelp 0 1")) << top_ten;
    EXPECT_TRUE(runs_folder().empty());
}

TEST_F(Unrecorded, TheGameFolderIsReadOnly) {
    write_game_folder(true);
    const std::string result = test::as_unprivileged_user(folder_.path(), [&] {
        chmod(".", 0555);
        const Session s = play_session();
        chmod(".", 0755);
        return std::to_string(s.status) + "|" + s.err;
    });
    ASSERT_EQ(result.rfind("child", 0), std::string::npos) << result;
    EXPECT_EQ(result.substr(0, 2), "0|");
    const std::string err = result.substr(2);
    EXPECT_EQ(count(err, "Cannot record"), 1u) << err;
    EXPECT_TRUE(has_line(err, "Cannot record the run in runs/ (Permission denied): it goes on unrecorded")) << err;
    EXPECT_TRUE(has_line(test::read_file("SCRIPT/topten.scr"), "Kelp 0 1"));
}

// The disk fills in the middle of the run: in a child whose files may not grow past a limit
// (writes past it fail with EFBIG, the signal ignored). One line, play goes on, and the file left
// reads up to where it was cut.
TEST_F(Unrecorded, TheDiskFillsMidRun) {
    write_game_folder(true);
    constexpr rlim_t LIMIT = 2000;  // the header, then about a thousand bytes of input
    // Keys change every third frame: the input grows past the limit well before the end.
    std::vector<InputFrame> frames = session_leaving_level_one(900, 900, SDLK_F12, "Kelp");
    for (size_t f = 10; f < 800; f += 3) frames[f].held.push_back(SDLK_F11);
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("game.err", "w", stderr)) _exit(90);
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{LIMIT, LIMIT};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(91);
        ScriptedPlatform input(frames);
        const int status = run_game();
        _exit(input.ran_out() ? 92 : status);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string err = test::read_file("game.err");
    EXPECT_EQ(count(err, "Cannot record"), 1u) << err;
    const std::vector<std::string> runs = runs_folder();
    ASSERT_EQ(runs.size(), 1u);
    // The run entered the top ten, but its recording was cut before the entry: it stands for no
    // entry of the table, so it stays an ordinary run and is rotated as one.
    ASSERT_EQ(runs[0].rfind("run-", 0), 0u) << runs[0];
    const std::string path = std::string("runs/") + runs[0];
    EXPECT_TRUE(has_line(err, "Cannot record the run in " + path + " (File too large): it goes on unrecorded")) << err;
    EXPECT_TRUE(has_line(test::read_file("SCRIPT/topten.scr"), "Kelp 0 1"));
    const std::string bytes = test::read_file(path);
    EXPECT_EQ(bytes.size(), size_t(LIMIT));
    Recording r;
    std::string error;
    ASSERT_TRUE(read_recording(bytes, r, error)) << error;
    EXPECT_FALSE(r.ended);
    EXPECT_NE(r.cut, "");
    ASSERT_FALSE(r.items.empty());
    EXPECT_EQ(r.items[0].type, RunItem::LEVEL);
    for (const RunItem& it : r.items) EXPECT_NE(it.type, RunItem::ENTRY);
}

// A stop (a termination signal) while the name is typed: the run's score is in the top ten, and
// its recording is kept as a top ten run.
TEST(StoppedRun, InItsNameEntryIsKeptAsATopTenRun) {
    test::TempFolder folder;
    write_game_folder(true);
    std::vector<InputFrame> frames = session_leaving_level_one(20, 30, SDLK_F12, "Orca");
    // The wait after the first letter of the name: three frames from its end (two of Return,
    // two of the menu) plus the three letters left.
    test::StopInWait input(frames, frames.size() - 7);
    test::CapturedOutput output;
    run_game();
    output.stop();
    EXPECT_TRUE(input.raised);
    EXPECT_TRUE(has_line(test::read_file("SCRIPT/topten.scr"), "Or 0 1")) << test::read_file("SCRIPT/topten.scr");
    const std::vector<std::string> runs = runs_folder();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].rfind("top-", 0), 0u) << runs[0];
    fresh_globals();
}

// Raises SIGTERM as the look at the queue of a given frame hands out an event: the stop arrives
// while the game acts on it, before it reads again. The game's stop handling is installed for its
// lifetime and put back afterwards.
class StopAtPoll : public ScriptedPlatform {
public:
    StopAtPoll(std::vector<InputFrame> frames, size_t at_frame) : ScriptedPlatform(std::move(frames)), at_frame_(at_frame) {
        install_stop_signals();
    }
    ~StopAtPoll() override {
        install_stop_signals();  // clears the request
        restore_stop_signals();
    }
    bool poll_event(SDL_Event& event) override {
        const bool got = ScriptedPlatform::poll_event(event);
        if (got && !raised && frame() == at_frame_) {
            raised = true;
            raise(SIGTERM);
        }
        return got;
    }
    bool raised = false;

private:
    size_t at_frame_;
};

// The letters of a name read one a frame, as the name entry reads them, and a stop as the last is
// read: when the stop takes effect (the game saves the top ten with the name typed so far, and
// then the run's recorder is gone), the file already holds every answer read before it.
TEST(StoppedRecorder, HasWrittenEveryAnswerWhenTheStopTakesEffect) {
    test::TempFolder folder;
    std::vector<InputFrame> frames;
    for (char c : std::string("SIG")) frames.push_back({{key_down_event(SDLKey(std::tolower(c)), uint16_t(c))}, {}});
    StopAtPoll input(frames, frames.size() - 1);
    const RunHeader header = a_header();
    std::string typed;
    {
        RunRecorder recorder(input, header, "run.kwr");
        set_platform(&recorder);
        SDL_Event event;
        EXPECT_THROW(
            for (;;) {
                if (platform().poll_event(event) && event.type == SDL_KEYDOWN) typed += char(event.key.keysym.unicode);
                platform().delay(1);
            },
            GameStopped);
        EXPECT_TRUE(input.raised);
        EXPECT_EQ(typed, "SIG");
        const std::string bytes = test::read_file("run.kwr");
        Recording r;
        std::string error;
        ASSERT_TRUE(read_recording(bytes, r, error)) << error;
        std::string recorded;
        for (const RunItem& it : r.items)
            if (it.type == RunItem::EVENT && it.event.type == SDL_KEYDOWN) recorded += char(it.event.key.keysym.unicode);
        EXPECT_EQ(recorded, typed) << "the file holds fewer letters than the game read";
        set_platform(&input);
    }
}

// Keys that change at every look: a half of them (the first `changing`) held at one look and let
// go at the next.
class ChangingKeys : public ScriptedPlatform {
public:
    explicit ChangingKeys(int changing) : changing_(changing) {}
    const uint8_t* key_state() override {
        held_ = !held_;
        for (int k = 0; k < changing_; ++k) keys_[k] = held_ ? 1 : 0;
        return keys_;
    }

private:
    int changing_;
    bool held_ = false;
    uint8_t keys_[SDLK_LAST] = {};
};

// A recorder that cannot write holds nothing of the run from then on.
TEST(Recorder, ThatCannotWriteHoldsNothingMore) {
    test::TempFolder folder;
    ChangingKeys input(4);
    const RunHeader header = a_header();
    test::CapturedOutput output;
    RunRecorder recorder(input, header, "no-folder/run.kwr");
    for (int i = 0; i < 10000; ++i) recorder.key_state();
    output.stop();
    EXPECT_EQ(recorder.text(), header_text(header)) << "the answers were kept in memory";
    EXPECT_EQ(count(output.err(), "\n"), 1u) << output.err();
}

// A run longer than any recording: recording stops before the reader's cap, with one line, and
// the file reads back whole up to there. A run that then enters the top ten has no entry in its
// recording: it stays an ordinary run.
struct Longest {
    const char* name;
    int changing;  // keys changed at every look: one makes small parts, all make large ones
};

class LongestRecording : public testing::TestWithParam<Longest> {};

TEST_P(LongestRecording, StopsWithOneLineAndReadsBack) {
    constexpr const char* PATH = "runs/run-20260101-000000-01.kwr";
    test::TempFolder folder;
    ASSERT_EQ(mkdir(RUNS_FOLDER, 0777), 0);
    ChangingKeys input(GetParam().changing);
    const RunHeader header = a_header();
    test::CapturedOutput output;
    {
        RunRecorder recorder(input, header, PATH);
        for (size_t i = 0; i <= MAX_RECORDING_ITEMS && recorder.recording(); ++i) recorder.key_state();
        EXPECT_FALSE(recorder.recording());
        for (int i = 0; i < 1000; ++i) recorder.key_state();
        recorder.entering_top_ten(100, 0);
        recorder.run_ended(LEVEL_LOST, 5, true);
    }
    output.stop();
    EXPECT_EQ(runs_folder(), std::vector<std::string>{"run-20260101-000000-01.kwr"});
    EXPECT_EQ(output.err(), "The run's recording in runs/run-20260101-000000-01.kwr has reached the longest a recording may be (" +
                                std::to_string(MAX_RECORDING_ITEMS) + " parts, " + std::to_string(MAX_RECORDING_BYTES) +
                                " bytes): the rest of the run goes unrecorded\n");
    const std::string bytes = test::read_file(PATH);
    EXPECT_LE(bytes.size(), MAX_RECORDING_BYTES);
    Recording r;
    std::string error;
    ASSERT_TRUE(read_recording(bytes, r, error)) << error;
    EXPECT_FALSE(r.ended);
    EXPECT_EQ(r.cut, "");
    EXPECT_LE(r.items.size(), MAX_RECORDING_ITEMS);
    EXPECT_GT(r.items.size() + 4096, GetParam().changing == 1 ? MAX_RECORDING_ITEMS : MAX_RECORDING_BYTES / 512)
        << "stopped near its cap";
}

INSTANTIATE_TEST_SUITE_P(Parts, LongestRecording,
                         testing::Values(Longest{"ManySmallParts", 1}, Longest{"FewLargeParts", SDLK_LAST}),
                         [](const testing::TestParamInfo<Longest>& info) { return std::string(info.param.name); });

}  // namespace
