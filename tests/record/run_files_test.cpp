// The runs folder: which recordings are kept, how a kept one is named, and a folder or a disk that
// will not take a recording costing one line and nothing of the session.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "game/record/record.h"
#include "record/game_folder.h"
#include "support/scripted_platform.h"
#include "support/support.h"

namespace {

using namespace record_test;  // NOLINT: the folder's helpers

std::string ordinary(int n) {
    char name[64];
    std::snprintf(name, sizeof name, "run-20260101-%06d.kwr", n);
    return name;
}

std::string stamp(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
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
    const std::string path = new_run_path(why);
    EXPECT_EQ(why, "");
    std::vector<std::string> want = others;
    for (int n = 6; n < 25; ++n) want.push_back(ordinary(n));
    std::sort(want.begin(), want.end());
    EXPECT_EQ(runs_folder(), want);
    // The new one makes twenty; it is named after now and not there yet.
    ASSERT_EQ(path.substr(0, 9), "runs/run-");
    EXPECT_EQ(path.size(), std::string("runs/run-YYYYMMDD-HHMMSS.kwr").size()) << path;
    struct stat seen;
    EXPECT_NE(stat(path.c_str(), &seen), 0);
}

TEST_F(RunsFolder, NineteenOrFewerAreAllKept) {
    for (int n = 0; n < 19; ++n) test::write_file("runs/" + ordinary(n), "old");
    std::string why;
    new_run_path(why);
    EXPECT_EQ(runs_folder().size(), 19u);
    test::write_file("runs/" + ordinary(19), "old");
    new_run_path(why);
    EXPECT_EQ(runs_folder().size(), 19u);
    EXPECT_EQ(runs_folder().front(), ordinary(1));
}

TEST_F(RunsFolder, ANewRunIsMadeWhereNoneIs) {
    std::string why;
    const std::string first = new_run_path(why);
    ASSERT_FALSE(first.empty()) << why;
    EXPECT_TRUE(runs_folder().empty()) << "the folder is made, empty";
    // Runs that start within the same second get names of their own.
    const std::time_t now = std::time(nullptr);
    for (std::time_t t = now; t < now + 3; ++t) test::write_file("runs/run-" + stamp(t) + ".kwr", "taken");
    const std::string next = new_run_path(why);
    EXPECT_EQ(next.substr(next.size() - 6), "-2.kwr") << next;
    struct stat seen;
    EXPECT_NE(stat(next.c_str(), &seen), 0);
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
        test::ScriptedPlatform input(session_leaving_level_one(20, 30, SDLK_F12, "Kelp"));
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
    const std::string path = s.err.substr(std::strlen("Cannot record the run in "), std::strlen("runs/run-YYYYMMDD-HHMMSS.kwr"));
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
    const std::string path = s.err.substr(std::strlen("Cannot record the run in "), std::strlen("runs/run-YYYYMMDD-HHMMSS.kwr"));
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
    constexpr rlim_t LIMIT = 1200;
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
        test::ScriptedPlatform input(frames);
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
}

}  // namespace
