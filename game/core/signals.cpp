// Termination signals: the handler notes the request, the game's stop point acts on it.
#include "game/core/core.h"

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

constexpr int STOP_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int STOP_SIGNAL_COUNT = int(sizeof(STOP_SIGNALS) / sizeof(STOP_SIGNALS[0]));

volatile sig_atomic_t stop_request = 0;
// When the game caught the stop: the way out is timed from there.
std::chrono::steady_clock::time_point caught_at;

// Ends the process when the way out after a stop overruns, unless told first that it is over.
struct WayOutWatch {
    std::mutex mutex;
    std::condition_variable over_signal;
    bool over = false;
    std::thread thread;
};
WayOutWatch way_out;
volatile sig_atomic_t stop_caught = 0;
std::atomic<StopOverrun> overrun_action{nullptr};
std::atomic<unsigned> overrun_bound_ms{STOP_EXIT_MS};
struct sigaction previous[STOP_SIGNAL_COUNT];
bool installed = false;

void on_stop_signal(int number) {
    if (stop_request) {
        // Asked twice: whatever the game is doing, the signal now has its usual effect.
        signal(number, SIG_DFL);
        raise(number);
        return;
    }
    stop_request = 1;
}

}  // namespace

void install_stop_signals() {
    stop_request = 0;
    stop_caught = 0;
    struct sigaction action {};
    action.sa_handler = on_stop_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < STOP_SIGNAL_COUNT; ++i) sigaction(STOP_SIGNALS[i], &action, installed ? nullptr : &previous[i]);
    installed = true;
}

void restore_stop_signals() {
    if (!installed) return;
    for (int i = 0; i < STOP_SIGNAL_COUNT; ++i) sigaction(STOP_SIGNALS[i], &previous[i], nullptr);
    installed = false;
}

bool stop_requested() { return stop_request != 0; }

void stop_point() {
    if (stop_request && !stop_caught) throw GameStopped{};
}

void stop_handled() {
    if (!stop_caught) caught_at = std::chrono::steady_clock::now();
    stop_caught = 1;
}

void set_stop_overrun(StopOverrun action, unsigned bound_ms) {
    overrun_action = action;
    overrun_bound_ms = bound_ms;
}

void exit_after_stop() { std::_Exit(0); }

void finish_stop_in_time() {
    const StopOverrun action = overrun_action;
    const unsigned bound_ms = overrun_bound_ms;
    if (!stop_caught || !action || way_out.thread.joinable()) return;
    using namespace std::chrono;
    const steady_clock::time_point deadline =
        std::max(caught_at + milliseconds(bound_ms), steady_clock::now() + milliseconds(STOP_EXIT_GRACE_MS));
    way_out.over = false;
    // Everything the stop keeps is saved by now: what is left only gives back what the system
    // takes back anyway when the process ends (the audio device, whose closing waits for its
    // buffers to play out, SDL's threads, the window).
    way_out.thread = std::thread([deadline, action] {
        std::unique_lock<std::mutex> lock(way_out.mutex);
        if (!way_out.over_signal.wait_until(lock, deadline, [] { return way_out.over; })) action();
    });
}

void stop_finished() {
    if (!way_out.thread.joinable()) return;
    {
        const std::lock_guard<std::mutex> lock(way_out.mutex);
        way_out.over = true;
    }
    way_out.over_signal.notify_all();
    way_out.thread.join();
}
