// The real time and input of the game: SDL's clock, event queue, keyboard and mouse.
#include "game/core/core.h"

#include <algorithm>
#include <cstdlib>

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
    const PadState& pad_state() override;
    int open_pads() override;
    void warp_mouse(int x, int y) override { SDL_WarpMouse(Uint16(x), Uint16(y)); }

private:
    static constexpr int MAX_PADS = 8;
    SDL_Joystick* pads_[MAX_PADS] = {};
    int pad_count_ = 0;
    bool joystick_started_ = false;  // the joystick part runs from a start made here
    PadState pad_;
};

const PadState& SdlPlatform::pad_state() {
    pad_ = PadState{};
    pad_.connected = pad_count_;
    for (int i = 0; i < pad_count_; ++i) {
        SDL_Joystick* pad = pads_[i];
        const int axes = std::min(SDL_JoystickNumAxes(pad), int(PAD_AXIS_COUNT));
        for (int axis = 0; axis < axes; ++axis) {
            const int16_t value = SDL_JoystickGetAxis(pad, axis);
            if (std::abs(int(value)) > std::abs(int(pad_.axes[axis]))) pad_.axes[axis] = value;
        }
        const int buttons = std::min(SDL_JoystickNumButtons(pad), int(PAD_BUTTON_COUNT));
        for (int button = 0; button < buttons; ++button)
            if (SDL_JoystickGetButton(pad, button)) pad_.buttons[button] = 1;
    }
    return pad_;
}

int SdlPlatform::open_pads() {
    for (int i = 0; i < pad_count_; ++i)
        if (pads_[i]) SDL_JoystickClose(pads_[i]);
    pad_count_ = 0;
    // Starting the joystick part of SDL again looks for pads anew: one plugged in since is found.
    // Only the start made here is undone: SDL_WasInit also counts a start by anyone else on the
    // SDL 2 underneath sdl12-compat, and quitting that one as well would take their pads away.
    if (joystick_started_ && SDL_WasInit(SDL_INIT_JOYSTICK)) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    joystick_started_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
    if (!joystick_started_) return 0;
    SDL_JoystickEventState(SDL_ENABLE);
    const int attached = std::min(SDL_NumJoysticks(), MAX_PADS);
    for (int i = 0; i < attached; ++i) {
        pads_[pad_count_] = SDL_JoystickOpen(i);
        if (pads_[pad_count_]) pad_count_ += 1;
    }
    return pad_count_;
}

SdlPlatform sdl_platform;
Platform* current = &sdl_platform;

}  // namespace

const PadState& Platform::pad_state() {
    static const PadState no_pad;
    return no_pad;
}

void Platform::flip(SDL_Surface* surface) { SDL_Flip(surface); }

Platform& platform() {
    stop_point();
    return *current;
}

void wait_for_any_press() {
    SDL_Event event;
    while (platform().wait_event(event)) {
        if (event.type == SDL_KEYDOWN || event.type == SDL_JOYBUTTONDOWN) return;
    }
}

void set_platform(Platform* replacement) { current = replacement ? replacement : &sdl_platform; }
