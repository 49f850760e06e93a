// A game killed outright in the middle of a level leaves its recording readable, and the game
// plays it up to its last written frame. The game runs in a child process that records as it
// plays; the test waits, polling, until the file holds some of the level, then kills it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "game/autoplay/autoplay.h"
#include "game/record/record.h"
#include "record/game_folder.h"
#include "support/support.h"

namespace {

using namespace record_test;  // NOLINT: the folder's helpers

constexpr int PLAYED_FRAMES = 50000;  // far more than the test waits for
constexpr size_t INPUT_WANTED = 200;  // bytes of input past the header before the kill
constexpr double MOST_SECONDS = 120;  // a busy machine's slowest start and level

class KilledGame : public testing::Test {
protected:
    void TearDown() override { fresh_globals(); }
    test::TempFolder folder_;
};

TEST_F(KilledGame, ItsRecordingPlaysUpToItsLastFrame) {
    write_game_folder(true);
    // The player changes the keys held every few frames, as a player does, so the input grows.
    std::vector<InputFrame> frames = session_leaving_level_one(PLAYED_FRAMES, PLAYED_FRAMES, SDLK_F12, "Kelp");
    for (size_t f = 10; f < frames.size(); f += 4) frames[f].held.push_back(SDLK_LEFT);
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("game.err", "w", stderr)) _exit(90);
        ScriptedPlatform input(frames);
        _exit(run_game());
    }
    // Polled until the file holds the header and some input; no fixed wait.
    const auto started = std::chrono::steady_clock::now();
    std::string path;
    size_t header_size = 0;
    bool grown = false;
    while (!grown) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        int status = 0;
        if (seconds > MOST_SECONDS || waitpid(child, &status, WNOHANG) == child) break;
        const std::vector<std::string> runs = runs_folder();
        if (runs.size() == 1) {
            path = std::string("runs/") + runs[0];
            const std::string bytes = test::read_file(path);
            const size_t input = bytes.find("input\n");
            if (input != std::string::npos) header_size = input + 6;
            grown = header_size > 0 && bytes.size() > header_size + INPUT_WANTED;
        }
        if (!grown) usleep(2000);
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(grown) << "the recording never grew:\n"
                       << test::read_file("game.err");
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the game ended before it was killed";

    Recording r;
    std::string error;
    ASSERT_TRUE(read_recording(test::read_file(path), r, error)) << error;
    EXPECT_FALSE(r.ended);

    ScriptedPlatform nobody;
    test::CapturedOutput output;
    const int played = run_game({"--time", path});
    output.stop();
    EXPECT_EQ(played, 0) << output.err();
    const std::string out = output.out();
    const std::string start = "The recording ends at frame ";
    const size_t at = out.find("\n" + start);
    ASSERT_NE(at, std::string::npos) << out << output.err();
    const size_t number_at = at + 1 + start.size();
    const size_t number_end = out.find(' ', number_at);
    const int frame = std::stoi(out.substr(number_at, number_end - number_at));
    EXPECT_GT(frame, 0);
    EXPECT_EQ(out.substr(at + 1, out.find('\n', at + 1) - at - 1),
              start + std::to_string(frame) + " of L1: the run was cut short there");
    std::printf("killed after %zu bytes of input; played up to frame %d\n", test::read_file(path).size() - header_size,
                frame);
}

}  // namespace
