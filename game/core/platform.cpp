// The real time and input of the game: SDL's clock, event queue, keyboard and mouse.
#include "game/core/core.h"

namespace {

constexpr uint32_t WAIT_STEP_MS = 10;

class SdlPlatform : public Platform {
public:
    uint32_t ticks() override { return SDL_GetTicks(); }
    // A long wait (an intro picture's display time) is slept in short steps with a look for a
    // stop request between them, so a termination signal never waits for it to end.
    void delay(uint32_t milliseconds) override {
        while (milliseconds > WAIT_STEP_MS) {
            SDL_Delay(WAIT_STEP_MS);
            milliseconds -= WAIT_STEP_MS;
            stop_point();
        }
        SDL_Delay(milliseconds);
    }
    bool poll_event(SDL_Event& event) override { return SDL_PollEvent(&event) != 0; }
    // SDL's own wait looks for an event every 10 ms; this one does the same and also looks for a
    // stop request, so a termination signal ends even a screen that nobody presses a key on.
    bool wait_event(SDL_Event& event) override {
        for (;;) {
            stop_point();
            if (SDL_PollEvent(&event)) return true;
            SDL_Delay(WAIT_STEP_MS);
        }
    }
    const uint8_t* key_state() override { return SDL_GetKeyState(nullptr); }
    uint8_t mouse_state(int* x, int* y) override { return SDL_GetMouseState(x, y); }
};

SdlPlatform sdl_platform;
Platform* current = &sdl_platform;

}  // namespace

Platform& platform() {
    stop_point();
    return *current;
}

void set_platform(Platform* replacement) { current = replacement ? replacement : &sdl_platform; }
