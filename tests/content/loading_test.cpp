// The shipped game loaded headless with the engine's own loaders: every script, picture and sound
// of the menu, the intro and every listed level loads without a single error line.
#include <gtest/gtest.h>

#include <SDL_mixer.h>
#include <unistd.h>

#include <sstream>
#include <string>

#include "game/core/core.h"
#include "game/intro/intro.h"
#include "game/menu/menu.h"
#include "game/script/script.h"
#include "tests/support/scripted_platform.h"
#include "tests/support/support.h"

namespace {

// Works inside the game folder for the test's lifetime.
class InGameFolder {
public:
    InGameFolder() {
        char here[4096];
        if (getcwd(here, sizeof here)) previous_ = here;
        entered_ = chdir(KELPWAR_DIST_DIR) == 0;
    }
    ~InGameFolder() {
        if (!previous_.empty() && chdir(previous_.c_str()) != 0) ADD_FAILURE() << "cannot return to " << previous_;
    }
    bool entered() const { return entered_; }

private:
    std::string previous_;
    bool entered_ = false;
};

TEST(ShippedGame, EveryScriptLoadsWithoutAnErrorLine) {
    test::reset_globals();
    test::DummyScreen display;
    test::ScriptedPlatform platform;  // the loading pause passes on a virtual clock
    InGameFolder folder;
    ASSERT_TRUE(folder.entered()) << KELPWAR_DIST_DIR;
    // Sound on, as the game opens it (the dummy driver plays to nowhere): every sound is loaded.
    ASSERT_EQ(Mix_OpenAudio(11025, AUDIO_U8, 2, 1024), 0) << Mix_GetError();

    std::string out, err;
    {
        test::CapturedOutput captured;
        settings.sound_enabled = 1;  // the launcher's -SND, read before the scripts
        load_settings("SCRIPT/misc.scr");
        load_level_list("SCRIPT/levels.scr");
        load_top_ten("SCRIPT/topten.scr");
        load_menu(menu, "SCRIPT/menu.scr");
        load_in_script("SCRIPT/in.scr");
        for (int level = 0; level < level_count; ++level) {
            current_level = level;
            load_level();
            free_level();
        }
        free_menu(menu);
        captured.stop();
        out = captured.out();
        err = captured.err();
    }
    Mix_CloseAudio();

    EXPECT_EQ(level_count, 12);  // two acts of six
    EXPECT_EQ(settings.max_heat, 200);
    // Standard error carries the failures; the weapon loader also reports there each sound it did
    // load, and that is the only line allowed.
    std::istringstream lines(err);
    std::string line, unexpected;
    int sounds_reported = 0;
    while (std::getline(lines, line)) {
        if (line.rfind("Podarilo se nahrat zvuk : ", 0) == 0) ++sounds_reported;
        else unexpected += line + "\n";
    }
    EXPECT_EQ(unexpected, "") << "error lines while loading the shipped game";
    EXPECT_GT(sounds_reported, 0) << "no weapon sound was loaded: sound was not on";
    EXPECT_NE(out.find("Nahran zvuk SFX/menu_open.wav\n"), std::string::npos) << "the menu's sounds were not loaded";
}

}  // namespace
