// The main menu: its script, the highlight and its wrap-around, new game, level codes, loading bar.
#include "game/menu/menu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "font/font_fixture.h"
#include "game/core/core.h"
#include "game/font/font.h"
#include "game/script/script.h"
#include "support/play_state.h"
#include "support/scripted_platform.h"
#include "support/support.h"

namespace {

using test::operator<<;  // failures name the case

using test::InputFrame;

InputFrame press(SDLKey key, uint16_t unicode = 0) { return {{test::key_down(key, unicode)}, {key}}; }
InputFrame release(SDLKey key) { return {{test::key_up(key)}, {}}; }
InputFrame held_motion(SDLKey key) { return {{test::motion(5, 5)}, {key}}; }

class MenuTest : public testing::Test {
protected:
    void SetUp() override {
        test::reset_play_state();
        screen_ = std::make_unique<test::DummyScreen>();
        menu = Menu{};
    }
    void TearDown() override {
        for (SDL_Surface* s : made_) SDL_FreeSurface(s);
        menu = Menu{};
        current_font = BitmapFont{};
        screen_.reset();
    }
    SDL_Surface* solid(int w, int h, Uint8 r, Uint8 g, Uint8 b) {
        SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, screen->format->Rmask, screen->format->Gmask,
                                              screen->format->Bmask, 0);
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, r, g, b));
        made_.push_back(s);
        return s;
    }
    SDL_Surface* fixture_font() {
        font_fixture::write_complete_font("font.bmp", 3);
        SDL_Surface* s = SDL_LoadBMP("font.bmp");
        made_.push_back(s);
        return s;
    }

    test::TempFolder folder_;
    std::unique_ptr<test::DummyScreen> screen_;
    std::vector<SDL_Surface*> made_;
};

TEST_F(MenuTest, ScriptNumbersInKeyOrder) {
    test::write_file("SCRIPT/menu.scr",
                     "b_new_game 1,2,3,4\nb_kod 5,6,7,8\nload_souradnice 9,10\nhigh_souradnice 11,12\n"
                     "ten_souradnice 13,14,15\nb_top-ten 16,17,18,19\nb_pomoc 20,21,22,23\n"
                     "the exit: xb_exitx 24,25,26,27\nc_pos 28,29,30\nc_pos 31,x\n");
    test::CapturedOutput output;
    load_menu(menu, "SCRIPT/menu.scr");
    output.stop();
    EXPECT_EQ(output.out(), "");
    EXPECT_EQ(output.err(), "");
    std::vector<int> buttons(&menu.buttons[0][0], &menu.buttons[0][0] + 20);
    EXPECT_EQ(buttons, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27}));
    EXPECT_EQ(menu.load_souradnice[0], 9);
    EXPECT_EQ(menu.load_souradnice[1], 10);
    EXPECT_EQ(menu.high_souradnice[1], 12);
    EXPECT_EQ(menu.ten_souradnice[2], 15);
    // A second c_pos that breaks off after its first number keeps the rest.
    EXPECT_EQ(menu.c_pos[0], 31);
    EXPECT_EQ(menu.c_pos[1], 29);
    EXPECT_EQ(menu.c_pos[2], 30);
}

TEST_F(MenuTest, MissingScriptLeavesEverythingEmpty) {
    test::CapturedOutput output;
    load_menu(menu, "SCRIPT/menu.scr");
    output.stop();
    EXPECT_EQ(output.err(), "Nemohu nahrat soubor : SCRIPT/menu.scr\n");
    EXPECT_EQ(menu.main1, nullptr);
    EXPECT_EQ(menu.c_pos[2], 0);
}

TEST_F(MenuTest, PicturesAreLoggedAndFreed) {
    test::write_solid_bmp8("DATA/a.bmp", 4, 4, 7);
    SDL_Surface* probe = load_bitmap("DATA/a.bmp", 0);
    ASSERT_NE(probe, nullptr) << "the bitmap loader cannot read the fixture";
    free_bitmap(probe);
    test::write_file("SCRIPT/menu.scr",
                     "main1 DATA/a.bmp\nmain2 DATA/a.bmp\nloading DATA/a.bmp\nfont DATA/a.bmp\n"
                     "help DATA/missing.bmp\nmenu_sound NULL\n");
    test::CapturedOutput output;
    load_menu(menu, "SCRIPT/menu.scr");
    output.stop();
    EXPECT_EQ(output.out(),
              "SKRIPT : SCRIPT/menu.scr : Nahrana bitmapa DATA/a.bmp\n"
              "SKRIPT : SCRIPT/menu.scr : Nahrana bitmapa DATA/a.bmp\n"
              "SKRIPT : SCRIPT/menu.scr : Nahrana bitmapa DATA/a.bmp\n"
              "SKRIPT : SCRIPT/menu.scr : Nahrana bitmapa DATA/a.bmp\n");
    EXPECT_NE(menu.main1, nullptr);
    EXPECT_NE(menu.font, nullptr);
    EXPECT_EQ(menu.help, nullptr);
    menu.selected = 3;
    free_menu(menu);
    EXPECT_EQ(menu.main1, nullptr);
    EXPECT_EQ(menu.font, nullptr);
    EXPECT_EQ(menu.loading, nullptr);
    EXPECT_EQ(menu.selected, 3) << "the highlight survives reloading";
}

struct HighlightCase {
    const char* name;
    int start;
    std::vector<InputFrame> frames;  // ends on a Return that confirms the last highlight
    int selected;
    int result;
};

// Looks at the screen when the menu first waits for an event.
class ScreenAtFirstWait : public test::ScriptedPlatform {
public:
    using ScriptedPlatform::ScriptedPlatform;
    bool wait_event(SDL_Event& event) override {
        if (!looked_) {
            looked_ = true;
            highlight_ = GetPixel(screen, 15, 15);
            other_ = GetPixel(screen, 15, 45);
        }
        return ScriptedPlatform::wait_event(event);
    }
    uint32_t highlight_ = 0, other_ = 0;

private:
    bool looked_ = false;
};

TEST_F(MenuTest, IsOnTheScreenBeforeTheFirstEvent) {
    menu.main1 = solid(640, 480, 0, 0, 255);
    menu.main2 = solid(640, 480, 255, 0, 0);
    for (int b = 0; b < MENU_BUTTONS; ++b) {
        int32_t* r = menu.buttons[b];
        r[0] = 10, r[1] = 10 + 30 * b, r[2] = 100, r[3] = 20;
    }
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 255, 0));  // a stale frame
    menu.selected = BUTTON_NEW_GAME;
    ScreenAtFirstWait input({{{test::key_down(SDLK_RETURN)}, {SDLK_RETURN}}});
    EXPECT_EQ(run_menu(menu, screen), MENU_START_RUN);
    EXPECT_EQ(input.highlight_, SDL_MapRGB(screen->format, 255, 0, 0));
    EXPECT_EQ(input.other_, SDL_MapRGB(screen->format, 0, 0, 255));
}

class Highlight : public MenuTest, public testing::WithParamInterface<HighlightCase> {};

TEST_P(Highlight, MovesWithHeldKeysAndWraps) {
    const HighlightCase& c = GetParam();
    settings.laser_energy_start = 3;
    current_level = 5;
    score = 77;
    menu.selected = c.start;
    menu.main1 = solid(640, 480, 0, 0, 255);
    menu.main2 = solid(640, 480, 255, 0, 0);
    for (int b = 0; b < MENU_BUTTONS; ++b) {
        int32_t* r = menu.buttons[b];
        r[0] = 10, r[1] = 10 + 30 * b, r[2] = 100, r[3] = 20;
    }
    test::ScriptedPlatform input(c.frames);
    EXPECT_EQ(run_menu(menu, screen), c.result);
    EXPECT_FALSE(input.ran_out());
    EXPECT_EQ(menu.selected, c.selected);
    // The highlighted button is copied from the highlighted picture.
    EXPECT_EQ(GetPixel(screen, 15, 15 + 30 * c.selected), SDL_MapRGB(screen->format, 255, 0, 0));
    EXPECT_EQ(GetPixel(screen, 15, 15 + 30 * ((c.selected + 1) % 5)), SDL_MapRGB(screen->format, 0, 0, 255));
    if (c.result == MENU_START_RUN) {
        EXPECT_EQ(current_level, 0);
        EXPECT_EQ(score, 0);
        EXPECT_EQ(laser_energy, 3);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Highlight,
    testing::Values(
        HighlightCase{"UpFromNewGameWrapsToExit", 0, {press(SDLK_UP), press(SDLK_RETURN)}, 4, MENU_LEAVE},
        HighlightCase{"DownFromExitWrapsToNewGame", 4, {press(SDLK_DOWN), press(SDLK_RETURN)}, 0, MENU_START_RUN},
        HighlightCase{"HeldKeyMovesOnEveryEvent",
                      0,
                      {press(SDLK_DOWN), held_motion(SDLK_DOWN), held_motion(SDLK_DOWN), held_motion(SDLK_DOWN),
                       release(SDLK_DOWN), press(SDLK_RETURN)},
                      4,
                      MENU_LEAVE},
        HighlightCase{"EventsWithoutKeysLeaveItAlone",
                      1,
                      {release(SDLK_UP), {{test::motion(1, 1)}, {}}, press(SDLK_UP), press(SDLK_RETURN)},
                      0,
                      MENU_START_RUN}),
    [](const testing::TestParamInfo<HighlightCase>& info) { return std::string(info.param.name); });

// ---- Level codes ----

struct CodeCase {
    const char* name;
    std::vector<int> pars;
    std::string typed;
    std::string log;
    int result;
    int level;
    int score;
};

class LevelCode : public MenuTest, public testing::WithParamInterface<CodeCase> {};

TEST_P(LevelCode, StartsAtTheLevelWithTheEarlierParScores) {
    const CodeCase& c = GetParam();
    const char* codes[] = {"ALPHA", "BETA", "GAMMA"};
    for (int i = 0; i < 3; ++i) {
        copy_bounded(level_table[i].code, codes[i]);
        level_table[i].par_score = c.pars[i];
    }
    level_count = 3;
    current_level = 9;
    score = 9;
    laser_energy = 1;
    settings.laser_energy_start = 3;
    menu.selected = BUTTON_CODE;
    menu.font = fixture_font();
    menu.c_pos[0] = 100, menu.c_pos[1] = 100, menu.c_pos[2] = 200;

    // Return on the code button; its release is the code screen's first event; the code, Return.
    std::vector<InputFrame> frames = {{{test::key_down(SDLK_RETURN), test::key_up(SDLK_RETURN)}, {SDLK_RETURN}}};
    for (char ch : c.typed) frames.push_back({{test::key_down(SDLKey(ch), uint16_t(ch)), test::key_up(SDLKey(ch))}, {}});
    frames.push_back(press(SDLK_RETURN, 13));
    frames.push_back(release(SDLK_RETURN));
    // When the code fails the menu goes on: up twice from the code button reaches exit.
    if (c.result == MENU_LEAVE) {
        frames.push_back(press(SDLK_UP));
        frames.push_back(press(SDLK_UP));
        frames.push_back(press(SDLK_RETURN));
    }
    test::ScriptedPlatform input(frames);
    test::CapturedOutput output;
    int result = run_menu(menu, screen);
    output.stop();
    EXPECT_EQ(result, c.result);
    EXPECT_FALSE(input.ran_out());
    EXPECT_EQ(output.out(), c.log);
    EXPECT_EQ(current_level, c.level);
    EXPECT_EQ(score, c.score);
    EXPECT_EQ(laser_energy, 1) << "a run started by code keeps its plane calls";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelCode,
    testing::Values(CodeCase{"ThirdLevel", {100, 250, 400}, "GAMMA", "...NO\n...NO\n...OK\n", MENU_START_RUN, 2, 350},
                    CodeCase{"FirstLevelStartsAtZero", {100, 250, 400}, "ALPHA", "...OK\n", MENU_START_RUN, 0, 0},
                    CodeCase{"WrongCodeOneNoPerLevel", {100, 250, 400}, "gamma", "...NO\n...NO\n...NO\n", MENU_LEAVE, 9, 9},
                    CodeCase{"ParScoresAddingUpToMinusOne", {-1, 5, 0}, "BETA", "...NO\n...OK\n", MENU_START_RUN, 1, -1}),
    [](const testing::TestParamInfo<CodeCase>& info) { return std::string(info.param.name); });

// ---- Loading screen ----

struct LoadingCase {
    const char* name;
    int percent;
    int bar_width;
    int drawn;
};

class LoadingBar : public MenuTest, public testing::WithParamInterface<LoadingCase> {};

TEST_P(LoadingBar, DrawsThePercentOfTheBar) {
    const LoadingCase& c = GetParam();
    menu.loading = solid(400, 100, 0, 255, 0);
    menu.load_bar = solid(c.bar_width, 10, 255, 255, 0);
    menu.load_souradnice[0] = 50, menu.load_souradnice[1] = 40;
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 9, 9, 9));
    show_loading(menu, c.percent, screen);
    const uint32_t green = SDL_MapRGB(screen->format, 0, 255, 0), bar = SDL_MapRGB(screen->format, 255, 255, 0);
    EXPECT_EQ(GetPixel(screen, 0, 0), 0u) << "the screen is cleared to black";
    EXPECT_EQ(GetPixel(screen, 120, 190), green) << "the picture is centred";
    EXPECT_EQ(GetPixel(screen, 519, 289), green);
    int bar_x = 120 + 50, bar_y = 190 + 40;
    int drawn = 0;
    while (drawn < c.bar_width && GetPixel(screen, bar_x + drawn, bar_y) == bar) ++drawn;
    EXPECT_EQ(drawn, c.drawn);
    EXPECT_EQ(GetPixel(screen, bar_x + c.drawn, bar_y + 9), green);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoadingBar,
                         testing::Values(LoadingCase{"Percent50Of300", 50, 300, 150}, LoadingCase{"Percent0Of300", 0, 300, 0},
                                         LoadingCase{"Percent100Of300", 100, 300, 300},
                                         LoadingCase{"Percent1Of99", 1, 99, 0}),
                         [](const testing::TestParamInfo<LoadingCase>& info) { return std::string(info.param.name); });

}  // namespace
