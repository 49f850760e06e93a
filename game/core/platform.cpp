// The real time and input of the game: SDL's clock, event queue, keyboard and mouse.
#include "game/core/core.h"

namespace {

class SdlPlatform : public Platform {
public:
    uint32_t ticks() override { return SDL_GetTicks(); }
    void delay(uint32_t milliseconds) override { SDL_Delay(milliseconds); }
    bool poll_event(SDL_Event& event) override { return SDL_PollEvent(&event) != 0; }
    bool wait_event(SDL_Event& event) override { return SDL_WaitEvent(&event) != 0; }
    const uint8_t* key_state() override { return SDL_GetKeyState(nullptr); }
    uint8_t mouse_state(int* x, int* y) override { return SDL_GetMouseState(x, y); }
};

SdlPlatform sdl_platform;
Platform* current = &sdl_platform;

}  // namespace

Platform& platform() { return *current; }

void set_platform(Platform* replacement) { current = replacement ? replacement : &sdl_platform; }
