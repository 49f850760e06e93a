// Whole sessions of the game in-process, from a fixture SCRIPT tree, driven through the input seam.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/font_fixture.h"
#include "game/autoplay/autoplay.h"
#include "game/core/core.h"
#include "game/level/level.h"
#include "game/menu/menu.h"
#include "game/script/script.h"
#include "game/session/session.h"
#include "launch_words.h"
#include "support/support.h"

namespace {

const char* const TOP_TEN_FILE =
    "Ola 300 2\nPetr 900 3\nJana 500 1\nEva 700 2\nIvo 100 1\n"
    "Zed -50 1\nAda 800 3\nBob 200 1\nCyril 600 2\nDan 400 2\n";
const char* const SORTED_TOP_TEN =
    "Petr 900 3\nAda 800 3\nEva 700 2\nCyril 600 2\nJana 500 1\n"
    "Dan 400 2\nOla 300 2\nBob 200 1\nIvo 100 1\n";
const char* const NO_LEVEL_PLAYED_FPS =
    "KELPWAR v0.2 -= Murkel software =-\n--------------------------\nfps : 0.000000\n\nTIME : 1\nFRAMES : 0\n";

class Session : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        test::reset_globals();
        reset_frame_pacing();
        menu = Menu{};
        test::write_file("SCRIPT/misc.scr", "laser 3\n");
        test::write_file("SCRIPT/levels.scr", "L1 PRVNI 100\nL2 DRUHY 200\n");
        test::write_file("SCRIPT/topten.scr", TOP_TEN_FILE);
        test::write_file("SCRIPT/menu.scr",
                         "font DATA/font.bmp\nhigh_souradnice 100,200\nb_new_game 10,10,100,20\n"
                         "b_exit 10,110,100,20\n");
        test::write_file("SCRIPT/in.scr", "");
        font_fixture::write_complete_font("DATA/font.bmp", 3);
    }
    void TearDown() override { screen = nullptr; }  // the session quit SDL

    int run_game() {
        std::string program = "kelpwar", token = std::string("x") + KELPWAR_LAUNCH_TOKEN + "y";
        std::vector<char*> argv = {program.data(), token.data()};
        return kelpwar_main(int(argv.size()), argv.data());
    }

    test::TempFolder folder_;
};

InputFrame press(SDLKey key, uint16_t unicode = 0) { return {{key_down_event(key, unicode)}, {key}}; }
InputFrame release(SDLKey key) { return {{key_up_event(key)}, {}}; }

TEST_F(Session, LeavingTheMenuAtOnceSavesTheSortedTableAndStatistics) {
    ScriptedPlatform input({press(SDLK_UP), press(SDLK_RETURN)});  // up from new game wraps to exit
    test::CapturedOutput output;
    EXPECT_EQ(run_game(), 0);
    output.stop();
    EXPECT_FALSE(input.ran_out());
    EXPECT_EQ(test::read_file("fps.txt"), NO_LEVEL_PLAYED_FPS);
    EXPECT_EQ(test::read_file("SCRIPT/topten.scr"), std::string(SORTED_TOP_TEN) + "Zed -50 1\n");
    EXPECT_NE(output.out().find("Skript : SCRIPT/misc.scr : laser_energie = 3\n"), std::string::npos) << output.out();
    EXPECT_EQ(menu.selected, BUTTON_EXIT);
}

// The frames of one level of the fixture, which has no scripts: a key for the prepare screen,
// one frame of play (no vessel, so the level is lost; the first frame ever is not held back, so
// it reads the same recorded frame), and a key for the game-over screen.
std::vector<InputFrame> level_frames() {
    return {InputFrame{{key_down_event(SDLK_SPACE)}, {}}, InputFrame{{key_down_event(SDLK_SPACE)}, {}}};
}
const char* const ONE_FRAME_LEVEL_FPS =
    "KELPWAR v0.2 -= Murkel software =-\n--------------------------\nfps : 1000.000000\n\nTIME : 1\nFRAMES : 1\n";

TEST_F(Session, NewGameLevelGameOverHighScoreMenuExit) {
    SDL_Surface* probe = load_bitmap("DATA/font.bmp", 0);
    ASSERT_NE(probe, nullptr) << "the bitmap loader cannot read the fixture font";
    free_bitmap(probe);

    std::vector<InputFrame> frames = {press(SDLK_RETURN)};  // new game
    // Loading the level ends with a one-second pause, which ends a frame.
    frames.push_back(InputFrame{});
    for (InputFrame& f : level_frames()) frames.push_back(f);
    // High-score entry: its first event, then the name, one key at a time, and Return.
    frames.push_back(release(SDLK_RETURN));
    for (char c : std::string("Kelp Jr")) {
        frames.push_back({{key_down_event(SDLKey(c), uint16_t(c)), key_up_event(SDLKey(c))}, {}});
    }
    frames.push_back(press(SDLK_RETURN, 13));
    frames.push_back(release(SDLK_RETURN));
    // Back in the menu: up from new game to exit.
    frames.push_back(press(SDLK_UP));
    frames.push_back(press(SDLK_RETURN));
    ScriptedPlatform input(frames);

    test::CapturedOutput output;
    EXPECT_EQ(run_game(), 0);
    output.stop();
    EXPECT_FALSE(input.ran_out());
    EXPECT_EQ(input.frame(), frames.size() - 1) << "every recorded frame was used";
    EXPECT_EQ(test::read_file("SCRIPT/topten.scr"), std::string(SORTED_TOP_TEN) + "Kelp%20Jr 0 1\n");
    EXPECT_EQ(test::read_file("fps.txt"), ONE_FRAME_LEVEL_FPS);
    EXPECT_EQ(laser_energy, 3);
    EXPECT_NE(output.out().find("SKRIPT : SCRIPT/menu.scr : Nahrana bitmapa DATA/font.bmp\n"), std::string::npos);
    EXPECT_FALSE(std::ifstream("SCRIPT/topten.scr.tmp").good());
}

}  // namespace
