// A whole headless session of the shipped game, driven through the input seam: the intro, the
// menu, a level with the panel and both planes, the menu again, and the credits at the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/autoplay/autoplay.h"
#include "game/core/core.h"
#include "game/menu/menu.h"
#include "game/planes/planes.h"
#include "game/session/session.h"
#include "launch_words.h"
#include "support/play_state.h"
#include "support/support.h"

namespace {

namespace fs = std::filesystem;

// Notes, at the end of every frame, whether each plane is in the air.
class WatchedPlatform : public ScriptedPlatform {
public:
    using ScriptedPlatform::ScriptedPlatform;
    void delay(uint32_t milliseconds) override {
        enemy_flew = enemy_flew || plane_active(ENEMY_PLANE_SLOT);
        player_flew = player_flew || plane_active(PLAYER_PLANE_SLOT);
        ScriptedPlatform::delay(milliseconds);
    }
    bool enemy_flew = false;
    bool player_flew = false;
};

InputFrame press(SDLKey key) { return {{key_down_event(key)}, {key}, 0, 0}; }

TEST(HeadlessSession, IntroMenuLevelWithBothPlanesAndOutro) {
    test::TempFolder folder;
    fs::copy(KELPWAR_DIST_DIR, folder.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // The first level sends no enemy plane of its own; this copy sends one from the first frame.
    test::write_file("SCRIPT/LEVEL1/plane.scr",
                     "enemy_plane 400\n" + test::read_file("SCRIPT/LEVEL1/plane.scr").substr(sizeof "enemy_plane 0"));
    test::reset_play_state();
    menu = Menu{};  // the highlight starts on "new game", as at program start
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    std::vector<InputFrame> frames(3);     // the intro's three waits end three frames
    frames.push_back(press(SDLK_RETURN));  // new game
    frames.push_back(press(SDLK_SPACE));   // past the prepare screen
    frames.push_back({{motion_event(300, 320)}, {}, 300, 320});
    frames.push_back({{button_down_event(SDL_BUTTON_RIGHT, 300, 320)}, {}, 300, 320});  // call the plane
    frames.push_back({{button_up_event(SDL_BUTTON_RIGHT, 300, 320)}, {}, 300, 320});
    for (int i = 0; i < 30; ++i) frames.push_back({});
    frames.push_back({{}, {SDLK_ESCAPE}, 300, 320});  // leave the level
    frames.push_back(press(SDLK_SPACE));              // past the game-over screen
    frames.push_back(press(SDLK_UP));                 // the highlight wraps to the exit button
    frames.push_back(press(SDLK_RETURN));
    WatchedPlatform input(frames);

    std::string token = KELPWAR_LAUNCH_TOKEN;
    std::vector<char*> argv = {const_cast<char*>("kelpwar"), token.data()};
    test::CapturedOutput output;
    EXPECT_EQ(kelpwar_main(int(argv.size()), argv.data()), 0);
    output.stop();

    EXPECT_FALSE(input.ran_out()) << "the session asked for more input than was recorded";
    EXPECT_GE(input.now(), 1000u + 3500 + 6500 + 5500);  // the intro's display times
    EXPECT_NE(output.out().find("skript : SCRIPT/LEVEL1/plane.scr NALEZENO NOVE LETADLO\n"), std::string::npos);
    EXPECT_NE(output.out().find("UVOLNEN SKRIPT PANEL Z PAMETI\n"), std::string::npos);
    EXPECT_TRUE(input.enemy_flew);
    EXPECT_TRUE(input.player_flew);
    EXPECT_EQ(laser_energy, settings.laser_energy_start - 1);
    // The statistics are written after the credits, so the session reached its normal end.
    EXPECT_NE(test::read_file("fps.txt").find("FRAMES : "), std::string::npos);
    EXPECT_EQ(output.err().find("The font has not been loaded"), std::string::npos);
}

}  // namespace
