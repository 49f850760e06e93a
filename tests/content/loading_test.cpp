// The shipped game loaded headless with the engine's own loaders: every script, picture and sound
// of the menu, the intro and the six levels loads without a single error line.
#include <gtest/gtest.h>

#include <SDL_mixer.h>
#include <unistd.h>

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
    settings.sound_enabled = Mix_OpenAudio(11025, AUDIO_U8, 2, 1024) == 0 ? 1 : 0;

    std::string out, err;
    {
        test::CapturedOutput captured;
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
    if (settings.sound_enabled) Mix_CloseAudio();

    EXPECT_EQ(level_count, 6);
    EXPECT_EQ(settings.max_heat, 200);
    for (const char* bad : {"Nemohu", "Nenahrana", "Prilis mnoho", "prilis mnoho", "neexistujiciho"})
        EXPECT_EQ(err.find(bad), std::string::npos) << bad << " in:\n" << err;
}

}  // namespace
