// The real time and input of the game: SDL's clock, event queue, keyboard and mouse.
#include "game/core/core.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr uint32_t WAIT_STEP_MS = 10;

// The stop point of every read of input (see the end of the file).
void stop_point_of_reads();

// sdl12-compat shows the game's screen in a window that may be larger (a window scale, full
// screen), scaled by SDL 2's renderer, and hands every pointer position back in the game's pixels;
// its SDL_WarpMouse, though, takes the window's pixels, and in full screen it keeps them within
// the game's 640x480, the top-left part of the screen. So the pointer is put in place through SDL 2
// itself, the library sdl12-compat runs on (already loaded; nothing is loaded here): the game's
// point turned into the window's by the renderer that scales it. Without SDL 2 or without a
// renderer, SDL_WarpMouse takes the point as it is, as on a window of the game's size.
class PointerWarp {
public:
    // True when the pointer was put in place here.
    bool to(int x, int y) {
        if (!looked_) look_up();
        if (!warp_in_window_ || !logical_to_window_ || !renderer_of_) return false;
        void* window = nullptr;
        if (mouse_focus_) window = mouse_focus_();
        if (!window && keyboard_focus_) window = keyboard_focus_();
        for (uint32_t id = 1; !window && window_from_id_ && id <= MAX_WINDOW_ID; ++id) window = window_from_id_(id);
        void* renderer = window ? renderer_of_(window) : nullptr;
        if (!renderer) return false;
        // The middle of the game's pixel, so that the window's pixel reads back as this one at any
        // scale.
        int window_x = x, window_y = y;
        logical_to_window_(renderer, float(x) + 0.5f, float(y) + 0.5f, &window_x, &window_y);
        warp_in_window_(window, window_x, window_y);
        return true;
    }

private:
    static constexpr uint32_t MAX_WINDOW_ID = 16;
    template <typename Function>
    static void find(void* library, const char* name, Function& function) {
        function = reinterpret_cast<Function>(dlsym(library, name));
    }
    void look_up() {
        looked_ = true;
        void* library = dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
        if (!library) return;
        find(library, "SDL_GetMouseFocus", mouse_focus_);
        find(library, "SDL_GetKeyboardFocus", keyboard_focus_);
        find(library, "SDL_GetWindowFromID", window_from_id_);
        find(library, "SDL_GetRenderer", renderer_of_);
        find(library, "SDL_RenderLogicalToWindow", logical_to_window_);
        find(library, "SDL_WarpMouseInWindow", warp_in_window_);
        // The library stays loaded: sdl12-compat holds it until the program ends.
        dlclose(library);
    }
    bool looked_ = false;
    void* (*mouse_focus_)() = nullptr;
    void* (*keyboard_focus_)() = nullptr;
    void* (*window_from_id_)(uint32_t) = nullptr;
    void* (*renderer_of_)(void*) = nullptr;
    void (*logical_to_window_)(void*, float, float, int*, int*) = nullptr;
    void (*warp_in_window_)(void*, int, int) = nullptr;
};

class SdlPlatform : public Platform {
public:
    uint32_t ticks() override { return SDL_GetTicks(); }
    // A long wait (an intro picture's display time) is slept in short steps with a look for a
    // stop request between them, so a termination signal never waits for it to end.
    void delay(uint32_t milliseconds) override {
        while (milliseconds > WAIT_STEP_MS) {
            SDL_Delay(WAIT_STEP_MS);
            milliseconds -= WAIT_STEP_MS;
            stop_point_of_reads();
        }
        SDL_Delay(milliseconds);
    }
    bool poll_event(SDL_Event& event) override { return SDL_PollEvent(&event) != 0; }
    // SDL's own wait looks for an event every 10 ms; this one does the same and also looks for a
    // stop request, so a termination signal ends even a screen that nobody presses a key on.
    bool wait_event(SDL_Event& event) override {
        for (;;) {
            stop_point_of_reads();
            if (SDL_PollEvent(&event)) return true;
            SDL_Delay(WAIT_STEP_MS);
        }
    }
    const uint8_t* key_state() override { return SDL_GetKeyState(nullptr); }
    uint8_t mouse_state(int* x, int* y) override { return SDL_GetMouseState(x, y); }
    const PadState& pad_state() override;
    int open_pads() override;
    void warp_mouse(int x, int y) override {
        if (!pointer_warp_.to(x, y)) SDL_WarpMouse(Uint16(std::clamp(x, 0, UINT16_MAX)), Uint16(std::clamp(y, 0, UINT16_MAX)));
    }

private:
    static constexpr int MAX_PADS = 8;
    SDL_Joystick* pads_[MAX_PADS] = {};
    int pad_count_ = 0;
    bool joystick_started_ = false;  // the joystick part runs from a start made here
    PadState pad_;
    PointerWarp pointer_warp_;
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

// Before a stop unwinds the game, the platform that answers its reads is told: a recorder puts
// every answer it gave in its file, before anything is saved on the way out.
void stop_point_of_reads() {
    if (stop_requested()) current->stopping();
    stop_point();
}

}  // namespace

const PadState& Platform::pad_state() {
    static const PadState no_pad;
    return no_pad;
}

void Platform::flip(SDL_Surface* surface) { SDL_Flip(surface); }

Platform& platform() {
    stop_point_of_reads();
    return *current;
}

void wait_for_any_press() {
    SDL_Event event;
    while (platform().wait_event(event)) {
        note_pointer(event);
        if (event.type == SDL_KEYDOWN || event.type == SDL_JOYBUTTONDOWN) return;
        if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT) return;
    }
}

void note_pointer(const SDL_Event& event) {
    if (event.type == SDL_MOUSEMOTION) {
        mouse_x = event.motion.x;
        mouse_y = event.motion.y;
    }
    if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
        mouse_x = event.button.x;
        mouse_y = event.button.y;
    }
}

void set_platform(Platform* replacement) { current = replacement ? replacement : &sdl_platform; }
