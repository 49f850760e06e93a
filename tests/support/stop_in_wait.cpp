// A scripted platform that raises a termination signal in the wait of a chosen frame.
#include "support/stop_in_wait.h"

#include <csignal>
#include <utility>

namespace test {

StopInWait::StopInWait(std::vector<InputFrame> frames, size_t at_frame)
    : ScriptedPlatform(std::move(frames)), at_frame_(at_frame) {
    install_stop_signals();
}

StopInWait::~StopInWait() {
    install_stop_signals();  // clears the request
    restore_stop_signals();
}

bool StopInWait::wait_event(SDL_Event& event) {
    if (!raised && frame() == at_frame_) {
        raised = true;
        raise(SIGTERM);
    }
    return ScriptedPlatform::wait_event(event);
}

}  // namespace test
