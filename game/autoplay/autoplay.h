// Recorded input for driving the game frame by frame: no real clock, no real events.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "game/core/core.h"

namespace test {

// One frame of recorded input: the events that arrive during it, the keys held, the mouse.
struct InputFrame {
    InputFrame() = default;
    InputFrame(std::vector<SDL_Event> frame_events, std::vector<SDLKey> held_keys = {}, int x = 0, int y = 0,
               PadState pads = {})
        : events(std::move(frame_events)), held(std::move(held_keys)), mouse_x(x), mouse_y(y), pad(pads) {}

    std::vector<SDL_Event> events;
    std::vector<SDLKey> held;
    int mouse_x = 0, mouse_y = 0;
    PadState pad;  // what the pads hold during the frame (connected 0: no pad)
};

SDL_Event key_down(SDLKey key, uint16_t unicode = 0);
SDL_Event key_up(SDLKey key);
SDL_Event button_down(int button, int x, int y);
SDL_Event button_up(int button, int x, int y);
SDL_Event motion(int x, int y);
// Pad events, of the first pad.
SDL_Event pad_button_down(PadButton button);
SDL_Event pad_button_up(PadButton button);
SDL_Event pad_axis(PadAxis axis, int16_t value);
// A frame's pad state with one pad connected, these buttons down and these axes set.
PadState pad_holding(std::initializer_list<PadButton> buttons, std::initializer_list<std::pair<PadAxis, int16_t>> axes = {});

// Installs itself as the platform for its lifetime. poll_event hands out the current frame's
// events and then reports none; every delay ends the frame and advances the virtual clock.
// wait_event (the modal screens) hands out the current frame's events, moving on to later frames
// as they run dry. When the recording is used up, Escape is held (on every other frame, so a
// level that began with Escape held sees it let go once) and every wait gets an Escape press, so
// no loop can wait for ever; ran_out() tells a test that this happened.
class ScriptedPlatform : public Platform {
public:
    explicit ScriptedPlatform(std::vector<InputFrame> frames = {});
    ~ScriptedPlatform() override;

    void add(InputFrame frame) { frames_.push_back(std::move(frame)); }
    size_t frame() const { return frame_; }
    bool ran_out() const { return ran_out_; }
    uint32_t now() const { return now_; }
    // Everything recorded so far: a recording built while playing can be played back as it is.
    const std::vector<InputFrame>& recording() const { return frames_; }
    // True while the current frame still has events to hand out.
    bool events_left() const { return frame_ < frames_.size() && event_ < frames_[frame_].events.size(); }

    uint32_t ticks() override { return now_; }
    void delay(uint32_t milliseconds) override;
    bool poll_event(SDL_Event& event) override;
    bool wait_event(SDL_Event& event) override;
    const uint8_t* key_state() override;
    uint8_t mouse_state(int* x, int* y) override;
    // The current frame's pads; none once the recording is used up.
    const PadState& pad_state() override;
    int open_pads() override { return pad_state().connected; }
    // Where the game last put the system pointer, and in which frame (SIZE_MAX: never).
    void warp_mouse(int x, int y) override;
    int warped_x() const { return warped_x_; }
    int warped_y() const { return warped_y_; }
    size_t warped_frame() const { return warped_frame_; }

private:
    void next_frame();

    std::vector<InputFrame> frames_;
    size_t frame_ = 0;
    size_t event_ = 0;
    uint32_t now_ = 1000;
    bool ran_out_ = false;
    size_t frames_past_end_ = 0;  // frames ended after the recording was used up
    uint8_t keys_[SDLK_LAST] = {};
    PadState no_pad_;
    int warped_x_ = 0, warped_y_ = 0;
    size_t warped_frame_ = SIZE_MAX;
};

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
