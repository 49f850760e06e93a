// A bare level in a real window for the click test: the vessel circles with a gun that reloads in
// six frames, nothing else is on the sea, and the frames run at the game's own pace until Escape
// is held. At the end it prints how many presses of the left button reached the game and how many
// shots they fired, and how many of the presses were the last event of their frame (all that a
// frame would have seen if only its last event counted).
#include <SDL.h>

#include <cstdio>

#include "game/core/core.h"
#include "game/level/level.h"
#include "game/submarine/submarine.h"
#include "game/weapons/weapons.h"

namespace {

// The real input, counted on its way to the level loop.
class CountingPlatform : public Platform {
public:
    explicit CountingPlatform(Platform& real) : real_(real) {}
    uint32_t ticks() override { return real_.ticks(); }
    void delay(uint32_t milliseconds) override { real_.delay(milliseconds); }
    bool poll_event(SDL_Event& event) override {
        const bool got = real_.poll_event(event);
        if (got) {
            last_was_press_ = event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT;
            if (last_was_press_) presses += 1;
        } else {
            // The frame's events are used up: was its last one a press?
            if (last_was_press_) last_of_frame += 1;
            last_was_press_ = false;
        }
        return got;
    }
    bool wait_event(SDL_Event& event) override { return real_.wait_event(event); }
    const uint8_t* key_state() override { return real_.key_state(); }
    uint8_t mouse_state(int* x, int* y) override { return real_.mouse_state(x, y); }

    int presses = 0;
    int last_of_frame = 0;

private:
    Platform& real_;
    bool last_was_press_ = false;
};

constexpr int MOST_FRAMES = 4000;  // 100 s: the driving script has long finished by then

}  // namespace

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "click probe: SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_WM_SetCaption("Kelpwar click probe", nullptr);
    screen = SDL_SetVideoMode(640, 480, 16, SDL_SWSURFACE);
    if (!screen) {
        std::fprintf(stderr, "click probe: no window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    init_submarine(vessel, 100, 320, 240, 0, 3, 1, 0, 0, 10, 0);
    weapons[0].dostrel = 1000;
    weapons[0].rychlost_vystreleni = 1;
    weapons[0].maximalni_rychlost = 1;
    weapons[0].prodleva = 6;
    weapon_count = 1;
    settings.max_heat = 1000;

    CountingPlatform counting(platform());
    set_platform(&counting);
    LevelLoop loop{};
    loop.frame_event.type = SDL_NOEVENT;
    std::printf("ready\n");
    std::fflush(stdout);
    for (int frame = 0; frame < MOST_FRAMES; ++frame) {
        loop.end_state = LEVEL_PLAYING;
        run_level_frame(loop, true);
        const uint8_t* keys = SDL_GetKeyState(nullptr);
        if (keys && keys[SDLK_ESCAPE]) break;
    }
    set_platform(nullptr);
    std::printf("presses %d shots %d last-of-frame %d\n", counting.presses, launched_projectile_count(),
                counting.last_of_frame);
    SDL_Quit();
    return 0;
}
