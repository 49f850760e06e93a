// A whole headless session of the shipped game for measuring its peak memory: the intro, the
// menu, a run played by the automatic player (for as many levels as it wins within the frames
// given), the game-over screen, the top ten, the menu again and the credits.
// Usage: kelpwar_session [frames of play]   (run inside a copy of the game folder)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_support.h"
#include "game/autoplay/autoplay.h"
#include "game/session/session.h"
#include "launch_words.h"

namespace {

constexpr int INTRO_FRAMES = 3;  // the intro's three waits end three frames
constexpr long DEFAULT_PLAY_FRAMES = 4000;
constexpr unsigned MAX_WAITS_IN_A_FRAME = 1000;

InputFrame press(SDLKey key) { return {{key_down_event(key)}, {key}, 0, 0}; }

// The recording drives the screens; during the frames of play the automatic player gives the
// level loop its events, and any screen that waits then (level completed, the next level's
// prepare screen) is passed with Space or Return.
class SessionPlatform : public ScriptedPlatform {
public:
    int highest_level = 0;  // the furthest level played (1 = the first)
    SessionPlatform(std::vector<InputFrame> frames, size_t first, size_t last)
        : ScriptedPlatform(std::move(frames)), first_(first), last_(last) {}

    bool poll_event(SDL_Event& event) override {
        if (!playing()) return ScriptedPlatform::poll_event(event);
        if (served_ == frame()) return false;
        served_ = frame();
        if (current_level + 1 > highest_level) highest_level = current_level + 1;
        event = player_.next_event();
        return true;
    }
    bool wait_event(SDL_Event& event) override {
        if (!playing()) return ScriptedPlatform::wait_event(event);
        // Space passes a screen; Return ends a name entry for the top ten, and in the menu (after
        // a run the automatic player lost or finished) starts a new game.
        waits_ += 1;
        if (frame() != wait_frame_) {
            wait_frame_ = frame();
            waits_in_frame_ = 0;
        }
        if (++waits_in_frame_ > MAX_WAITS_IN_A_FRAME) {
            // A screen that Space and Return do not pass: the recording takes over from here.
            std::fprintf(stderr, "session: a screen kept waiting at frame %zu; play ends there\n", frame());
            last_ = frame();
            return ScriptedPlatform::wait_event(event);
        }
        event = waits_ % 2 ? key_down_event(SDLK_SPACE, ' ') : key_down_event(SDLK_RETURN, '\r');
        held_ = event.key.keysym.sym;
        return true;
    }
    const uint8_t* key_state() override {
        const uint8_t* keys = ScriptedPlatform::key_state();
        if (!playing() || held_ == SDLK_UNKNOWN) return keys;
        // The menu reads the held keys after each event.
        std::memcpy(keys_, keys, sizeof keys_);
        keys_[held_] = 1;
        held_ = SDLK_UNKNOWN;
        return keys_;
    }
    uint8_t mouse_state(int* x, int* y) override {
        if (!playing()) return ScriptedPlatform::mouse_state(x, y);
        if (x) *x = player_.pointer_x();
        if (y) *y = player_.pointer_y();
        return 0;
    }

private:
    bool playing() const { return frame() >= first_ && frame() < last_; }
    size_t first_, last_;
    size_t served_ = static_cast<size_t>(-1);
    unsigned waits_ = 0;
    size_t wait_frame_ = static_cast<size_t>(-1);
    unsigned waits_in_frame_ = 0;
    SDLKey held_ = SDLK_UNKNOWN;
    uint8_t keys_[SDLK_LAST] = {};
    bench::AutoPlayer player_;
};

}  // namespace

int main(int argc, char** argv) {
    long play_frames = argc > 1 ? std::strtol(argv[1], nullptr, 10) : DEFAULT_PLAY_FRAMES;
    if (play_frames < 1 || play_frames > 1000000) play_frames = DEFAULT_PLAY_FRAMES;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    std::vector<InputFrame> frames(INTRO_FRAMES);
    frames.push_back(press(SDLK_RETURN));  // new game
    frames.push_back(press(SDLK_SPACE));   // past the prepare screen
    const size_t first = frames.size();
    frames.resize(first + static_cast<size_t>(play_frames));
    const size_t last = frames.size();
    frames.push_back({{}, {SDLK_ESCAPE}, 320, 240});  // leave the level
    frames.push_back(press(SDLK_SPACE));              // past the game-over screen
    // A score for the top ten is entered with no name; then the highlight wraps to the exit button.
    for (int i = 0; i < 2; ++i) {
        frames.push_back(press(SDLK_UP));
        frames.push_back(press(SDLK_RETURN));
    }
    SessionPlatform input(frames, first, last);

    std::string token = KELPWAR_LAUNCH_TOKEN;
    std::vector<char*> arguments = {const_cast<char*>("kelpwar"), token.data(), const_cast<char*>("-SND"),
                                    const_cast<char*>("-EF1"), const_cast<char*>("-EF2")};
    const int status = kelpwar_main(static_cast<int>(arguments.size()), arguments.data());
    std::fprintf(stderr, "session: %zu frames of input used, status %d, furthest level played %d\n", input.frame(),
                 status, input.highest_level);
    return status;
}
