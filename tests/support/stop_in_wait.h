// A scripted platform that raises a termination signal in the wait of a chosen frame.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <vector>

#include "game/autoplay/autoplay.h"

namespace test {

// Raises SIGTERM in the wait of a given frame, once, as a termination signal would arrive there;
// the game's stop handling is installed for its lifetime and put back afterwards.
class StopInWait : public ScriptedPlatform {
public:
    StopInWait(std::vector<InputFrame> frames, size_t at_frame);
    ~StopInWait() override;
    bool wait_event(SDL_Event& event) override;
    bool raised = false;

private:
    size_t at_frame_;
};

}  // namespace test
