// Pads that exist only inside SDL 2, the library sdl12-compat runs the game on: a test attaches
// them, moves their sticks and presses their buttons, and the game finds and reads them through
// SDL 1.2 exactly as it would a pad plugged into the machine.
//
// SDL 2 is loaded by name at run time (the same library file sdl12-compat loads, so both share
// one SDL 2), and nothing of SDL 2's headers is needed. Use: prepare_pad_environment(), then
// VirtualPads::start(), then SDL_Init of SDL 1.2 as the game does; attach pads before or after.
#pragma once

#include <cstdint>
#include <string>

#include "game/core/core.h"

namespace test {

// The environment a pad test runs in, set before SDL 1.2 or SDL 2 starts: the dummy video and
// audio drivers, pad input without a focused window, and the game's standard pad layout.
void prepare_pad_environment();

class VirtualPads {
public:
    VirtualPads() = default;
    VirtualPads(const VirtualPads&) = delete;
    VirtualPads& operator=(const VirtualPads&) = delete;
    ~VirtualPads() { stop(); }

    // Loads SDL 2 and starts its joystick and game-controller parts, which keeps the attached pads
    // alive while the game stops and starts SDL 1.2's joystick part. On failure error is one line
    // saying what is missing on this machine.
    bool start(std::string& error);
    // What a pad test does first: the environment prepared, SDL 2 started and the player's pad
    // attached, before SDL 1.2 starts. Returns the pad's number, or -1 with error set.
    int start_with_a_pad(std::string& error);
    // Attaches a pad with the standard layout's 6 axes and 15 buttons, at rest (sticks centred,
    // triggers let go). Returns its number among the pads attached here, or -1 with error set.
    int attach(std::string& error);
    // Pulls the pad out, as a player pulls out its cable.
    bool detach(int pad, std::string& error);
    // The pad's new position; the game sees it at the next pump of SDL's events.
    bool set_axis(int pad, PadAxis axis, int16_t value);
    bool set_button(int pad, PadButton button, bool down);
    // Pulls out every pad still attached and stops SDL 2's parts started here. Before SDL 1.2's
    // SDL_Quit, which stops all of SDL 2 and frees the pads under the handles kept here.
    void stop();
    // SDL 1.2's SDL_Quit has stopped all of SDL 2 (a whole game played in the process ends so):
    // the pads went with it, and nothing of them is touched again.
    void forget();

    // SDL 2's own count of attached joysticks, virtual or not.
    int sdl2_joysticks() const;

    static constexpr int MAX_PADS = 4;
    // Where a trigger rests in SDL 2's raw joystick range: a game controller maps -32768..32767
    // onto its trigger's 0..32767, so a raw 0 would read as a trigger pressed halfway.
    static constexpr int16_t TRIGGER_AT_REST = -32768;

private:
    struct Api;
    Api* api_ = nullptr;
    void* library_ = nullptr;
    bool started_ = false;
    void* pads_[MAX_PADS] = {};  // SDL 2's SDL_Joystick of each attached pad, or nullptr
};

}  // namespace test
