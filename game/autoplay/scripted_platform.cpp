// Recorded input for driving the game frame by frame.
#include "game/autoplay/autoplay.h"

#include <cstring>

// Builds SDL events and plays a list of input frames back to the game through the platform
// interface. Each delay() moves the clock and steps one frame on; polling, key, mouse and pad
// reads then all answer from that frame. When the list runs out, Escape is fed in so that waiting
// loops and play can end.
SDL_Event key_down_event(SDLKey key, uint16_t unicode) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    e.key.keysym.unicode = unicode;
    return e;
}

SDL_Event key_up_event(SDLKey key) {
    // Built from the press so that the two agree on the key; only type and state differ.
    SDL_Event e = key_down_event(key);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    return e;
}

SDL_Event button_down_event(int button, int x, int y) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = Uint8(button);
    e.button.state = SDL_PRESSED;
    // Coordinates must not be negative: -1 would wrap to 65535.
    e.button.x = Uint16(x);
    e.button.y = Uint16(y);
    return e;
}

SDL_Event button_up_event(int button, int x, int y) {
    SDL_Event e = button_down_event(button, x, y);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    return e;
}

SDL_Event motion_event(int x, int y) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_MOUSEMOTION;
    e.motion.x = Uint16(x);
    e.motion.y = Uint16(y);
    return e;
}

SDL_Event pad_button_down_event(PadButton button) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_JOYBUTTONDOWN;
    e.jbutton.which = 0;
    e.jbutton.button = Uint8(button);
    e.jbutton.state = SDL_PRESSED;
    return e;
}

SDL_Event pad_button_up_event(PadButton button) {
    SDL_Event e = pad_button_down_event(button);
    e.type = SDL_JOYBUTTONUP;
    e.jbutton.state = SDL_RELEASED;
    return e;
}

SDL_Event pad_axis_event(PadAxis axis, int16_t value) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_JOYAXISMOTION;
    e.jaxis.which = 0;
    e.jaxis.axis = Uint8(axis);
    e.jaxis.value = value;
    return e;
}

// Gives the held state only, without button events. If an axis is listed twice, the last value
// stands.
PadState pad_holding(std::initializer_list<PadButton> buttons, std::initializer_list<std::pair<PadAxis, int16_t>> axes) {
    PadState pad;
    pad.connected = 1;
    for (PadButton b : buttons) pad.buttons[b] = 1;
    for (const auto& [axis, value] : axes) pad.axes[axis] = value;
    return pad;
}

ScriptedPlatform::ScriptedPlatform(std::vector<InputFrame> frames) : frames_(std::move(frames)) {
    // Registers this very object, so it has to stay in place and alive while the game runs.
    set_platform(this);
}

ScriptedPlatform::~ScriptedPlatform() { set_platform(nullptr); }

void ScriptedPlatform::next_frame() {
    // With 3 frames, the third step brings frame_ to 3 and sets ran_out_; later steps only count
    // in frames_past_end_. Events not yet read from the old frame are dropped.
    if (frame_ < frames_.size())
        ++frame_;
    else
        ++frames_past_end_;
    event_ = 0;
    if (frame_ >= frames_.size()) ran_out_ = true;
}

void ScriptedPlatform::delay(uint32_t milliseconds) {
    now_ += milliseconds;
    next_frame();
}

bool ScriptedPlatform::poll_event(SDL_Event& event) {
    // False ends the caller's loop for this frame; more events come only after the next step.
    if (frame_ >= frames_.size() || event_ >= frames_[frame_].events.size()) return false;
    event = frames_[frame_].events[event_++];
    return true;
}

bool ScriptedPlatform::wait_event(SDL_Event& event) {
    while (frame_ < frames_.size() && event_ >= frames_[frame_].events.size()) next_frame();
    // Never blocks: past the end each call returns another Escape press. Frames skipped above do
    // not move the clock.
    if (frame_ >= frames_.size()) {
        ran_out_ = true;
        event = key_down_event(SDLK_ESCAPE);
        return true;
    }
    event = frames_[frame_].events[event_++];
    return true;
}

const uint8_t* ScriptedPlatform::key_state() {
    std::memset(keys_, 0, sizeof keys_);
    if (frame_ >= frames_.size()) {
        // Held and let go on alternate frames: the level reads a held Escape only after it was
        // let go once when it was already held as play began.
        keys_[SDLK_ESCAPE] = frames_past_end_ % 2 == 0 ? 1 : 0;
    } else {
        for (SDLKey k : frames_[frame_].held) keys_[k] = 1;
    }
    return keys_;
}

uint8_t ScriptedPlatform::mouse_state(int* x, int* y) {
    int mx = 0, my = 0;
    // Past the end the pointer rests where the last frame left it. The button mask stays 0, as
    // clicks arrive only as events.
    if (!frames_.empty()) {
        const InputFrame& f = frames_[frame_ < frames_.size() ? frame_ : frames_.size() - 1];
        mx = f.mouse_x;
        my = f.mouse_y;
    }
    if (x) *x = mx;
    if (y) *y = my;
    return 0;
}

const PadState& ScriptedPlatform::pad_state() {
    // Past the end the answer is no_pad_. Otherwise the reference points into frames_, so do not
    // keep it while that list changes.
    if (frame_ >= frames_.size()) return no_pad_;
    return frames_[frame_].pad;
}

void ScriptedPlatform::warp_mouse(int x, int y) {
    // Only records the request; mouse_state() goes on reporting the scripted position.
    warped_x_ = x;
    warped_y_ = y;
    warped_frame_ = frame_;
}
