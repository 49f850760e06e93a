// The prepare, pause, level-completed and game-over screens: what they draw and what ends them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/font_fixture.h"
#include "game/autoplay/autoplay.h"
#include "game/core/core.h"
#include "game/font/font.h"
#include "game/level/level.h"
#include "game/menu/menu.h"
#include "game/script/script.h"
#include "support/play_state.h"
#include "support/support.h"

namespace {

using test::operator<<;  // failures name the case

// A key that no screen reacts to specially: tells where the screen stopped reading.
const SDLKey SENTINEL = SDLK_z;

class ScreensTest : public testing::Test {
protected:
    void SetUp() override {
        test::reset_play_state();
        screen_ = std::make_unique<test::DummyScreen>();
        menu = Menu{};
        for (int i = 0; i < 4; ++i) {
            image_set.misc_images[i].picture.image = solid(100, 50, uint8_t(40 * (i + 1)), 0, 0);
        }
        SDL_FillRect(screen, nullptr, frame_colour());
    }
    void TearDown() override {
        for (MiscImage& m : image_set.misc_images) m.picture.image = nullptr;
        for (SDL_Surface* s : made_) SDL_FreeSurface(s);
        menu = Menu{};
        current_font = BitmapFont{};
        screen_.reset();
    }
    SDL_Surface* solid(int w, int h, Uint8 r, Uint8 g, Uint8 b) {
        SDL_Surface* s = test::solid(w, h, test::rgb(r, g, b));
        made_.push_back(s);
        return s;
    }
    uint32_t frame_colour() { return SDL_MapRGB(screen->format, 0, 80, 0); }
    uint32_t picture_colour(int i) { return SDL_MapRGB(screen->format, uint8_t(40 * (i + 1)), 0, 0); }
    // The picture is centred: top-left at (320 - 50, 240 - 25).
    void expect_centred_picture(int i) {
        EXPECT_EQ(GetPixel(screen, 270, 215), picture_colour(i));
        EXPECT_EQ(GetPixel(screen, 369, 264), picture_colour(i));
        EXPECT_NE(GetPixel(screen, 269, 215), picture_colour(i));
        EXPECT_NE(GetPixel(screen, 370, 264), picture_colour(i));
    }
    // The next event after the screen returned.
    SDL_Event next_event() {
        SDL_Event e;
        platform().wait_event(e);
        return e;
    }

    test::TempFolder folder_;
    std::unique_ptr<test::DummyScreen> screen_;
    std::vector<SDL_Surface*> made_;
};

// Clicks of the right and middle buttons, a release of the left one, a motion: none is an answer.
std::vector<InputFrame> clicks_then_key() {
    return {{{button_down_event(3, 5, 5), button_up_event(3, 5, 5), button_down_event(2, 6, 6), button_up_event(1, 6, 6),
              motion_event(7, 7)},
             {}},
            {{key_up_event(SDLK_a)}, {}},
            {{key_down_event(SDLK_SPACE), key_down_event(SENTINEL)}, {}}};
}

TEST_F(ScreensTest, PrepareClearsShowsPictureAndCodeAndWaitsForAKey) {
    font_fixture::write_complete_font("font.bmp", 3);
    menu.font = SDL_LoadBMP("font.bmp");
    made_.push_back(menu.font);
    copy_bounded(level_table[0].code, "ZERO");
    copy_bounded(level_table[1].code, "!!");
    level_count = 2;
    current_level = 1;
    image_set.misc_images[MISC_PREPARE].x = 30;
    image_set.misc_images[MISC_PREPARE].y = 40;
    ScriptedPlatform input(clicks_then_key());
    show_prepare();
    EXPECT_EQ(next_event().key.keysym.sym, SENTINEL) << "other clicks do not end the screen, the key press does";
    EXPECT_EQ(GetPixel(screen, 0, 0), 0u) << "cleared to black";
    expect_centred_picture(MISC_PREPARE);
    uint32_t ink = SDL_MapRGB(screen->format, 255, 255, 255);
    EXPECT_EQ(GetPixel(screen, 30, 40), ink) << "the code at the picture's x, y";
    EXPECT_EQ(GetPixel(screen, 35, 40), ink);
    EXPECT_EQ(GetPixel(screen, 36, 40), 0u) << "two glyphs of 3 pixels";
}

struct EndScreenCase {
    const char* name;
    void (*show)();
    int picture;
};

class EndScreen : public ScreensTest, public testing::WithParamInterface<EndScreenCase> {};

TEST_P(EndScreen, PictureOverTheLastFrameUntilAKey) {
    ScriptedPlatform input(clicks_then_key());
    GetParam().show();
    EXPECT_EQ(next_event().key.keysym.sym, SENTINEL);
    expect_centred_picture(GetParam().picture);
    EXPECT_EQ(GetPixel(screen, 0, 0), frame_colour()) << "the game frame stays around the picture";
}

INSTANTIATE_TEST_SUITE_P(Cases, EndScreen,
                         testing::Values(EndScreenCase{"LevelCompleted", show_level_completed, MISC_LEVEL_COMPLETED},
                                         EndScreenCase{"GameOver", show_game_over, MISC_GAME_OVER}),
                         [](const testing::TestParamInfo<EndScreenCase>& info) { return std::string(info.param.name); });

// A pad's button press ends them as a key press does; its sticks, triggers and releases do not.
TEST_F(ScreensTest, PadButtonPressEndsEveryAnyKeyScreen) {
    font_fixture::write_complete_font("font.bmp", 3);
    menu.font = SDL_LoadBMP("font.bmp");
    made_.push_back(menu.font);
    for (void (*show)() : {show_prepare, show_level_completed, show_game_over}) {
        ScriptedPlatform input(
            {{{pad_axis_event(PAD_RIGHT_TRIGGER, 32767), pad_axis_event(PAD_LEFT_X, -32768), pad_button_up_event(PAD_A)},
              {}},
             {{pad_button_down_event(PAD_B), key_down_event(SENTINEL)}, {}}});
        show();
        EXPECT_EQ(next_event().key.keysym.sym, SENTINEL);
    }
}

// A left click ends every "press any key" screen as a key press does: a player holding only
// the mouse passes them all.
TEST_F(ScreensTest, LeftClickEndsEveryAnyKeyScreen) {
    font_fixture::write_complete_font("font.bmp", 3);
    menu.font = SDL_LoadBMP("font.bmp");
    made_.push_back(menu.font);
    const std::vector<std::pair<const char*, void (*)()>> screens = {
        {"prepare", show_prepare},
        {"level completed", show_level_completed},
        {"game over", show_game_over},
        {"help", [] { show_help(menu, screen); }},
        {"top ten", [] { show_top_ten(menu, screen); }},
    };
    for (const auto& [name, show] : screens) {
        SCOPED_TRACE(name);
        std::vector<InputFrame> frames = clicks_then_key();
        frames.insert(frames.begin() + 1, InputFrame{{button_down_event(1, 8, 9), key_down_event(SENTINEL)}, {}});
        ScriptedPlatform input(frames);
        show();
        EXPECT_EQ(next_event().key.keysym.sym, SENTINEL) << "the left click ended the screen";
        EXPECT_EQ(mouse_x, 8) << "and told where the pointer is";
        EXPECT_EQ(mouse_y, 9);
    }
}

TEST_F(ScreensTest, MissingPictureStillWaitsForItsKey) {
    image_set.misc_images[MISC_GAME_OVER].picture.image = nullptr;
    ScriptedPlatform input(clicks_then_key());
    show_game_over();
    EXPECT_EQ(next_event().key.keysym.sym, SENTINEL);
    EXPECT_EQ(GetPixel(screen, 320, 240), frame_colour());
}

struct PauseCase {
    const char* name;
    std::vector<InputFrame> frames;  // the pause ends in the last one; then the sentinel
};

class Pause : public ScreensTest, public testing::WithParamInterface<PauseCase> {};

TEST_P(Pause, EndsAfterTheFirstEventThatFindsPHeld) {
    std::vector<InputFrame> frames = GetParam().frames;
    frames.push_back({{key_down_event(SENTINEL)}, {}});
    ScriptedPlatform input(frames);
    uint32_t before = input.now();
    show_pause();
    EXPECT_EQ(input.now() - before, 100u) << "a tenth of a second before play goes on";
    EXPECT_EQ(next_event().key.keysym.sym, SENTINEL);
    expect_centred_picture(MISC_PAUSE);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Pause,
    testing::Values(
        // The release of the "p" that opened the pause finds it up; the next press ends it.
        PauseCase{"ReleaseThenSecondPress",
                  {{{key_up_event(SDLK_p)}, {}}, {{motion_event(3, 3)}, {}}, {{key_down_event(SDLK_p)}, {SDLK_p}}}},
        // Still holding the "p" that opened it, any event ends it at once.
        PauseCase{"MotionWhileStillHeld", {{{motion_event(3, 3)}, {SDLK_p}}}},
        // On a pad only a press of Start ends it: not the stick's motion while the Start that
        // opened it is still held, nor another button.
        PauseCase{"StartPress",
                  {{{pad_axis_event(PAD_RIGHT_X, 300)}, {}, 0, 0, pad_holding({PAD_START})},
                   {{pad_button_up_event(PAD_START), pad_button_down_event(PAD_A)}, {}},
                   {{pad_button_down_event(PAD_START)}, {}, 0, 0, pad_holding({PAD_START})}}}),
    [](const testing::TestParamInfo<PauseCase>& info) { return std::string(info.param.name); });

}  // namespace
