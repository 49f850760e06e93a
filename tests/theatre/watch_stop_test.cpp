// Watching ends within half a second of the watcher's Escape or of a stop signal, to the end of
// the process, and writes nothing. Like the session's StopInTime, the game is forked and the time
// is taken on the real clock, from the press or the signal to the end of the child.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/core/core.h"
#include "record/game_folder.h"
#include "game/autoplay/autoplay.h"
#include "support/support.h"

namespace {

using namespace record_test;  // NOLINT: the folder's helpers

// The watcher's real clock and waits; nothing pressed until the parent writes a byte into
// `order`, which is then one press of Escape. The first wait of the watch tells the parent.
class RealHand : public Platform {
public:
    RealHand(int ready, int order) : ready_(ready), order_(order) { fcntl(order_, F_SETFL, O_NONBLOCK); }
    uint32_t ticks() override { return SDL_GetTicks(); }
    void delay(uint32_t milliseconds) override {
        if (!told_) {
            told_ = true;
            const char byte = 1;
            if (write(ready_, &byte, 1) != 1) _exit(3);
        }
        SDL_Delay(milliseconds);
    }
    bool poll_event(SDL_Event& event) override {
        char byte = 0;
        if (read(order_, &byte, 1) != 1) return false;
        event = key_down_event(SDLK_ESCAPE);
        return true;
    }
    bool wait_event(SDL_Event& event) override {
        while (!poll_event(event)) SDL_Delay(5);
        return true;
    }
    const uint8_t* key_state() override { return keys_; }
    uint8_t mouse_state(int* x, int* y) override {
        if (x) *x = 0;
        if (y) *y = 0;
        return 0;
    }

private:
    int ready_, order_;
    bool told_ = false;
    uint8_t keys_[SDLK_LAST] = {};
};

double seconds_since(const timespec& start) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec - start.tv_sec) + double(now.tv_nsec - start.tv_nsec) / 1e9;
}

struct Ending {
    const char* name;
    int signal;  // 0: the watcher's Escape
};

class WatchEndsInTime : public testing::TestWithParam<Ending> {
protected:
    void TearDown() override { fresh_globals(); }
    test::TempFolder folder_;
};

TEST_P(WatchEndsInTime, WithinHalfASecondAndWritesNothing) {
    const Ending& c = GetParam();
    write_game_folder(true);
    {
        ScriptedPlatform input(session_leaving_level_one(400, 500, SDLK_F12, "Kelp"));
        test::CapturedOutput quiet;
        ASSERT_EQ(run_game(), 0);
    }
    std::remove("fps.txt");
    const std::vector<std::string> runs = runs_folder();
    ASSERT_EQ(runs.size(), 1u);
    const std::string path = std::string(RUNS_FOLDER) + "/" + runs[0];
    const std::string top_ten = test::read_file("SCRIPT/topten.scr");

    int ready[2], order[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(order), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        close(order[1]);
        if (!std::freopen("watch.out", "w", stdout) || !std::freopen("watch.err", "w", stderr)) _exit(4);
        RealHand hand(ready[1], order[0]);
        set_platform(&hand);
        _exit(run_game({"--watch", path}));
    }
    close(ready[1]);
    close(order[0]);
    pollfd reached{ready[0], POLLIN, 0};
    char byte = 0;
    const bool told = poll(&reached, 1, 60000) == 1 && read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    // Well into the run: the level is played on the real clock.
    usleep(2500000);
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    if (!told)
        kill(child, SIGKILL);
    else if (c.signal)
        kill(child, c.signal);
    else if (write(order[1], &byte, 1) != 1)
        kill(child, SIGKILL);
    int status = 0;
    for (;;) {
        if (waitpid(child, &status, WNOHANG) == child) break;
        if (seconds_since(start) > 20) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            break;
        }
        usleep(1000);
    }
    const double elapsed = seconds_since(start);
    close(order[1]);
    ASSERT_TRUE(told) << "the watch never began:\n"
                      << test::read_file("watch.err");
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << test::read_file("watch.err");
    EXPECT_LT(elapsed, 0.5) << "seconds from the " << c.name << " to the end of the program";
    std::printf("%s: %.3f s to the end of the program\n", c.name, elapsed);
    if (!c.signal) {
        EXPECT_NE(test::read_file("watch.out").find("\nStopped watching at frame "), std::string::npos)
            << test::read_file("watch.out");
    }
    EXPECT_EQ(test::read_file("SCRIPT/topten.scr"), top_ten);
    EXPECT_EQ(runs_folder(), runs);
    EXPECT_NE(std::system("test -e fps.txt"), 0) << "watching wrote fps.txt";
}

INSTANTIATE_TEST_SUITE_P(Endings, WatchEndsInTime,
                         testing::Values(Ending{"Escape", 0}, Ending{"Interrupt", SIGINT}, Ending{"Terminate", SIGTERM}),
                         [](const testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

}  // namespace
