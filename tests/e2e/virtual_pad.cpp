// Pads inside SDL 2 for the tests: SDL 2's virtual joysticks, reached through dlopen and dlsym.
#include "virtual_pad.h"

#include <dlfcn.h>

#include <cstdlib>

namespace test {

namespace {

// The library sdl12-compat loads; loading it again by the same name shares it.
constexpr const char* SDL2_LIBRARY = "libSDL2-2.0.so.0";
// SDL 2's numbers, from its public headers.
constexpr uint32_t SDL2_INIT_JOYSTICK = 0x00000200u;
constexpr uint32_t SDL2_INIT_GAMECONTROLLER = 0x00002000u;
constexpr int SDL2_JOYSTICK_TYPE_GAMECONTROLLER = 1;

}  // namespace

// The last argument 1 makes setenv replace a value the caller's shell already set. SDL reads the
// driver variables when it starts, so a program that wants a real window must remove
// SDL_VIDEODRIVER after this call and before SDL_Init, as the window test does.
void prepare_pad_environment() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Without a focused window SDL 2 would hold pad input back.
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    setenv(PAD_LAYOUT_VARIABLE, "1", 1);
}

// The signatures are written by hand, with void* for SDL 2's joystick type. Nothing checks them
// against the library, so each must match SDL 2's C declaration exactly.
struct VirtualPads::Api {
    int (*InitSubSystem)(uint32_t);
    void (*QuitSubSystem)(uint32_t);
    const char* (*GetError)();
    int (*NumJoysticks)();
    int (*JoystickAttachVirtual)(int type, int axes, int buttons, int hats);
    int (*JoystickDetachVirtual)(int device_index);
    void* (*JoystickOpen)(int device_index);
    void (*JoystickClose)(void* joystick);
    int32_t (*JoystickInstanceID)(void* joystick);
    int32_t (*JoystickGetDeviceInstanceID)(int device_index);
    int (*JoystickSetVirtualAxis)(void* joystick, int axis, int16_t value);
    int (*JoystickSetVirtualButton)(void* joystick, int button, uint8_t value);
};

namespace {

// Fills one pointer of the table; false (and the missing name in error) when the library lacks it.
template <typename Function>
bool find(void* library, const char* name, Function& function, std::string& missing) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    // Names add up, separated by commas, so one failed start reports all the functions the library
    // lacks.
    if (!function) missing += missing.empty() ? name : std::string(", ") + name;
    return function != nullptr;
}

}  // namespace

bool VirtualPads::start(std::string& error) {
    if (started_) return true;
    // RTLD_LOCAL keeps SDL 2's symbols out of the global lookup: SDL 1.2 has functions of the same
    // names, such as SDL_GetError.
    library_ = dlopen(SDL2_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library_) {
        const char* why = dlerror();
        error = std::string("SDL 2 (") + SDL2_LIBRARY + ") cannot be loaded: " + (why ? why : "no reason given");
        return false;
    }
    Api api{};
    std::string missing;
    find(library_, "SDL_InitSubSystem", api.InitSubSystem, missing);
    find(library_, "SDL_QuitSubSystem", api.QuitSubSystem, missing);
    find(library_, "SDL_GetError", api.GetError, missing);
    find(library_, "SDL_NumJoysticks", api.NumJoysticks, missing);
    find(library_, "SDL_JoystickAttachVirtual", api.JoystickAttachVirtual, missing);
    find(library_, "SDL_JoystickDetachVirtual", api.JoystickDetachVirtual, missing);
    find(library_, "SDL_JoystickOpen", api.JoystickOpen, missing);
    find(library_, "SDL_JoystickClose", api.JoystickClose, missing);
    find(library_, "SDL_JoystickInstanceID", api.JoystickInstanceID, missing);
    find(library_, "SDL_JoystickGetDeviceInstanceID", api.JoystickGetDeviceInstanceID, missing);
    find(library_, "SDL_JoystickSetVirtualAxis", api.JoystickSetVirtualAxis, missing);
    find(library_, "SDL_JoystickSetVirtualButton", api.JoystickSetVirtualButton, missing);
    if (!missing.empty()) {
        error = std::string("SDL 2 (") + SDL2_LIBRARY + ") has no virtual joysticks (2.0.14 or later has): it lacks " + missing;
        dlclose(library_);
        library_ = nullptr;
        return false;
    }
    if (api.InitSubSystem(SDL2_INIT_JOYSTICK | SDL2_INIT_GAMECONTROLLER) != 0) {
        // The message is copied into error before dlclose, while GetError and its text are still
        // there.
        error = std::string("SDL 2's joystick and game-controller parts do not start: ") + api.GetError();
        dlclose(library_);
        library_ = nullptr;
        return false;
    }
    // The table moves to the heap only once everything has succeeded, so api_ is set exactly while
    // started_ is true.
    api_ = new Api(api);
    started_ = true;
    return true;
}

int VirtualPads::attach(std::string& error) {
    if (!started_) {
        error = "SDL 2 is not started";
        return -1;
    }
    // The lowest free slot becomes the pad's number: with 0 and 2 taken the new pad is 1. A number
    // is used again after its pad is detached.
    int pad = 0;
    while (pad < MAX_PADS && pads_[pad]) ++pad;
    if (pad == MAX_PADS) {
        error = "no room for another virtual pad";
        return -1;
    }
    // No hats, because the d-pad is among the buttons. The result is a place in SDL 2's list, good
    // only until the list changes, so the opened handle is what is kept.
    const int device = api_->JoystickAttachVirtual(SDL2_JOYSTICK_TYPE_GAMECONTROLLER, PAD_AXIS_COUNT, PAD_BUTTON_COUNT, 0);
    if (device < 0) {
        error = std::string("SDL 2 cannot attach a virtual game controller: ") + api_->GetError();
        return -1;
    }
    pads_[pad] = api_->JoystickOpen(device);
    if (!pads_[pad]) {
        error = std::string("SDL 2 cannot open its virtual game controller: ") + api_->GetError();
        // Without a handle in pads_, stop() could not find this device later, so it is removed
        // here.
        api_->JoystickDetachVirtual(device);
        return -1;
    }
    // set_axis refuses an empty slot, so this has to follow the storing of the handle.
    set_axis(pad, PAD_LEFT_TRIGGER, TRIGGER_AT_REST);
    set_axis(pad, PAD_RIGHT_TRIGGER, TRIGGER_AT_REST);
    return pad;
}

bool VirtualPads::detach(int pad, std::string& error) {
    if (pad < 0 || pad >= MAX_PADS || !pads_[pad]) {
        error = "no such virtual pad";
        return false;
    }
    // SDL 2 detaches by the pad's place in its joystick list, which moves as others come and go.
    const int32_t id = api_->JoystickInstanceID(pads_[pad]);
    // The instance id had to be read first, since the handle is invalid once closed. Clearing the
    // slot frees the number even if the search below fails.
    api_->JoystickClose(pads_[pad]);
    pads_[pad] = nullptr;
    // The list also counts joysticks not attached here. With virtual pads at places 1 and 2,
    // detaching the first moves the second to place 1, but its id stays the same.
    for (int device = 0; device < api_->NumJoysticks(); ++device)
        if (api_->JoystickGetDeviceInstanceID(device) == id) {
            if (api_->JoystickDetachVirtual(device) == 0) return true;
            error = std::string("SDL 2 cannot detach the virtual pad: ") + api_->GetError();
            return false;
        }
    error = "the virtual pad is no longer in SDL 2's list";
    return false;
}

// A filled slot implies that api_ is set, so this check also covers calls after stop() or
// forget(): they return false without reaching SDL 2.
bool VirtualPads::set_axis(int pad, PadAxis axis, int16_t value) {
    if (pad < 0 || pad >= MAX_PADS || !pads_[pad]) return false;
    return api_->JoystickSetVirtualAxis(pads_[pad], axis, value) == 0;
}

bool VirtualPads::set_button(int pad, PadButton button, bool down) {
    if (pad < 0 || pad >= MAX_PADS || !pads_[pad]) return false;
    return api_->JoystickSetVirtualButton(pads_[pad], button, down ? 1 : 0) == 0;
}

int VirtualPads::sdl2_joysticks() const { return started_ ? api_->NumJoysticks() : 0; }

void VirtualPads::stop() {
    if (!started_) return;
    std::string ignored;
    // A pad that fails to detach does not keep the others from being pulled out. This runs before
    // the table is deleted, because detach calls through it.
    for (int pad = 0; pad < MAX_PADS; ++pad)
        if (pads_[pad]) detach(pad, ignored);
    api_->QuitSubSystem(SDL2_INIT_JOYSTICK | SDL2_INIT_GAMECONTROLLER);
    delete api_;
    api_ = nullptr;
    // The library stays loaded: sdl12-compat holds it too, and unloading it is never needed.
    started_ = false;
}

// When attach fails SDL 2 stays started, until stop() or the destructor ends it.
int VirtualPads::start_with_a_pad(std::string& error) {
    prepare_pad_environment();
    if (!start(error)) return -1;
    return attach(error);
}

// Calls nothing in SDL 2, since the handles now point to freed joysticks. With started_ false the
// destructor's stop() returns at once, and start() can be called again.
void VirtualPads::forget() {
    for (void*& pad : pads_) pad = nullptr;
    delete api_;
    api_ = nullptr;
    started_ = false;
}

}  // namespace test
