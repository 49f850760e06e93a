// The shipped game loaded headless with the engine's own loaders: every script, picture and sound
// of the menu, the intro and every listed level loads without a single error line.
#include <gtest/gtest.h>

#include <SDL_mixer.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "game/autoplay/autoplay.h"
#include "game/core/core.h"
#include "game/intro/intro.h"
#include "game/level/level.h"
#include "game/menu/menu.h"
#include "game/script/script.h"
#include "game/sound/sound.h"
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
    ScriptedPlatform platform;  // the loading pause passes on a virtual clock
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

// Every picture and sound a level loads is given back when it is freed, after play has used them:
// the counts of what the game holds come back to where they were before the level, level after
// level, with sound on.
TEST(ShippedGame, EveryLevelGivesBackWhatItLoaded) {
    test::reset_globals();
    test::DummyScreen display;
    InGameFolder folder;
    ASSERT_TRUE(folder.entered()) << KELPWAR_DIST_DIR;
    ASSERT_EQ(Mix_OpenAudio(11025, AUDIO_U8, 2, 1024), 0) << Mix_GetError();
    // What each level held while loaded and left held once freed, beyond what was held before it.
    struct Held {
        int pictures_loaded, sounds_loaded, pictures_left, sounds_left;
    };
    std::vector<Held> held;
    {
        test::CapturedOutput quiet;
        settings.sound_enabled = 1;
        load_settings("SCRIPT/misc.scr");
        load_level_list("SCRIPT/levels.scr");
        load_menu(menu, "SCRIPT/menu.scr");
        for (int level = 0; level < level_count; ++level) {
            current_level = level;
            // The prepare screen's key, then a second of clicks and steering; the recording's end
            // holds Escape, which leaves the level, and answers the game-over screen.
            std::vector<InputFrame> frames(40);
            frames[0].events.push_back(key_down_event(SDLK_SPACE));
            for (size_t i = 1; i < frames.size(); ++i) {
                frames[i].mouse_x = 320 + int(i) * 3;
                frames[i].mouse_y = 300;
                frames[i].events.push_back(button_down_event(i % 7 == 0 ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT,
                                                             frames[i].mouse_x, frames[i].mouse_y));
                frames[i].held.push_back(SDLK_RIGHT);
            }
            ScriptedPlatform input(frames);
            const int pictures = held_pictures(), sounds = held_sounds();
            load_level();
            Held h{held_pictures() - pictures, held_sounds() - sounds, 0, 0};
            play_level();
            free_level();
            h.pictures_left = held_pictures() - pictures;
            h.sounds_left = held_sounds() - sounds;
            held.push_back(h);
        }
        free_menu(menu);
    }
    Mix_CloseAudio();
    test::reset_globals();
    ASSERT_EQ(held.size(), 12u);
    for (size_t level = 0; level < held.size(); ++level) {
        EXPECT_GT(held[level].pictures_loaded, 0) << "level " << level + 1 << " loaded no picture";
        EXPECT_GT(held[level].sounds_loaded, 0) << "level " << level + 1 << " loaded no sound";
        EXPECT_EQ(held[level].pictures_left, 0) << "pictures kept after level " << level + 1 << " was freed";
        EXPECT_EQ(held[level].sounds_left, 0) << "sounds kept after level " << level + 1 << " was freed";
    }
}

}  // namespace
