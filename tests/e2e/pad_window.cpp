// The pad's crosshair in a real window of any size: the virtual pad of the pad tests pushes the
// right stick while a bare level runs in an X server, and the crosshair and the system pointer go
// where the stick sends them and agree, in a window larger than the game's screen (a window
// scale). Started by pad_window_test.sh, which sets the scale; "fullscreen" as the argument asks
// for the full screen.
#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/core/core.h"
#include "game/level/level.h"
#include "game/submarine/submarine.h"
#include "game/weapons/weapons.h"
#include "virtual_pad.h"

namespace {

test::VirtualPads pads;
int player_pad = -1;
bool full_screen = false;

// The size of the game's window as SDL 2 made it, to show that the window is not the game's size.
bool window_size(int& width, int& height) {
    void* library = dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (!library) return false;
    using FromId = void* (*)(uint32_t);
    using Size = void (*)(void*, int*, int*);
    const auto from_id = reinterpret_cast<FromId>(dlsym(library, "SDL_GetWindowFromID"));
    const auto size = reinterpret_cast<Size>(dlsym(library, "SDL_GetWindowSize"));
    void* window = nullptr;
    for (uint32_t id = 1; from_id && !window && id <= 16; ++id) window = from_id(id);
    if (window && size) size(window, &width, &height);
    dlclose(library);
    return window && size;
}

class PadWindow : public ::testing::Test {
protected:
    void SetUp() override {
        init_submarine(vessel, 100, 320, 240, 0, 3, 1, 0, 0, 10, 0);
        weapon_count = 1;
        settings.max_heat = 1000;
        loop_ = LevelLoop{};
        loop_.frame_event.type = SDL_NOEVENT;
        // The crosshair and the pointer start together in the middle.
        mouse_x = 320;
        mouse_y = 240;
        platform().warp_mouse(mouse_x, mouse_y);
        frames(10);
    }
    void TearDown() override {
        pads.set_axis(player_pad, PAD_RIGHT_X, 0);
        pads.set_axis(player_pad, PAD_RIGHT_Y, 0);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            loop_.end_state = LEVEL_PLAYING;
            run_level_frame(loop_, true);
        }
    }
    // Where SDL puts the system pointer, in the game's pixels.
    static void pointer(int& x, int& y) {
        SDL_PumpEvents();
        SDL_GetMouseState(&x, &y);
    }
    LevelLoop loop_{};
};

TEST_F(PadWindow, TheWindowIsLargerThanTheGamesScreen) {
    int width = 0, height = 0;
    ASSERT_TRUE(window_size(width, height));
    std::printf("the game's 640x480 shown in a window of %dx%d\n", width, height);
    EXPECT_GT(width, SCREEN_WIDTH);
    EXPECT_GT(height, SCREEN_HEIGHT);
}

TEST_F(PadWindow, StartsWithTheCrosshairAndThePointerTogether) {
    int x = 0, y = 0;
    pointer(x, y);
    EXPECT_EQ(mouse_x, 320);
    EXPECT_EQ(mouse_y, 240);
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, 240);
}

// A full push moves the crosshair PAD_AIM_MAX_STEP pixels a frame, right, down, left and up in
// turn; the pointer follows, and its echo pulls the crosshair nowhere once the stick is let go.
TEST_F(PadWindow, TheRightStickAimsWhereItIsPushedAndThePointerFollows) {
    struct Push {
        PadAxis axis;
        int16_t value;
        int step_x, step_y;
    };
    constexpr int STEP = PAD_AIM_MAX_STEP;
    const Push pushes[] = {{PAD_RIGHT_X, 32767, STEP, 0},
                           {PAD_RIGHT_Y, 32767, 0, STEP},
                           {PAD_RIGHT_X, -32768, -STEP, 0},
                           {PAD_RIGHT_Y, -32768, 0, -STEP}};
    for (const Push& push : pushes) {
        SCOPED_TRACE("axis " + std::to_string(push.axis) + " pushed to " + std::to_string(push.value));
        ASSERT_TRUE(pads.set_axis(player_pad, push.axis, push.value));
        frames(1);  // the pad's new position reaches the game at this frame's pump
        const int from_x = mouse_x, from_y = mouse_y;
        frames(8);
        EXPECT_EQ(mouse_x, from_x + 8 * push.step_x);
        EXPECT_EQ(mouse_y, from_y + 8 * push.step_y);
        ASSERT_TRUE(pads.set_axis(player_pad, push.axis, 0));
        frames(1);
        const int stopped_x = mouse_x, stopped_y = mouse_y;
        frames(8);  // the last moves of the pointer come back as motions meanwhile
        EXPECT_EQ(mouse_x, stopped_x) << "the crosshair stays where the stick left it";
        EXPECT_EQ(mouse_y, stopped_y) << "the crosshair stays where the stick left it";
        int x = 0, y = 0;
        pointer(x, y);
        std::printf("crosshair at %d,%d, system pointer at %d,%d\n", mouse_x, mouse_y, x, y);
        EXPECT_EQ(x, mouse_x) << "the system pointer is where the crosshair is";
        EXPECT_EQ(y, mouse_y) << "the system pointer is where the crosshair is";
    }
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    full_screen = argc > 1 && std::strcmp(argv[1], "fullscreen") == 0;
    std::string error;
    player_pad = pads.start_with_a_pad(error);
    if (player_pad < 0) {
        std::printf("FAIL: %s\n", error.c_str());
        return 1;
    }
    unsetenv("SDL_VIDEODRIVER");  // the X server's window, not the dummy one of the other pad tests
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE) < 0) {
        std::printf("FAIL: SDL 1.2 does not start: %s\n", SDL_GetError());
        return 1;
    }
    SDL_WM_SetCaption("Kelpwar pad window", nullptr);
    screen = SDL_SetVideoMode(SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_BPP, SDL_SWSURFACE | (full_screen ? SDL_FULLSCREEN : 0));
    if (!screen) {
        std::printf("FAIL: no window: %s\n", SDL_GetError());
        return 1;
    }
    if (platform().open_pads() < 1) {
        std::printf("FAIL: the virtual pad is not found\n");
        return 1;
    }
    const int result = RUN_ALL_TESTS();
    pads.stop();
    SDL_Quit();
    return result;
}
