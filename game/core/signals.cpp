// Termination signals: the handler notes the request, the game's stop point acts on it.
#include "game/core/core.h"

#include <signal.h>

namespace {

constexpr int STOP_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int STOP_SIGNAL_COUNT = int(sizeof(STOP_SIGNALS) / sizeof(STOP_SIGNALS[0]));

volatile sig_atomic_t stop_request = 0;
volatile sig_atomic_t stop_caught = 0;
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

void stop_handled() { stop_caught = 1; }
