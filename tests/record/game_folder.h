// A tiny game folder for whole sessions that record their runs and play them again in-process:
// the scripts, a font, a top ten, and a first level with a vessel on a sea.
#pragma once

#include <dirent.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/font_fixture.h"
#include "game/autoplay/autoplay.h"
#include "game/core/core.h"
#include "game/level/level.h"
#include "game/menu/menu.h"
#include "game/record/record.h"
#include "game/script/script.h"
#include "game/session/session.h"
#include "launch_words.h"
#include "support/support.h"

namespace record_test {

// Every score is above the run's 0 but one: the run enters the table.
inline const char* const LOW_TOP_TEN =
    "Ola 300 2\nPetr 900 3\nJana 500 1\nEva 700 2\nIvo 100 1\n"
    "Zed -50 1\nAda 800 3\nBob 200 1\nCyril 600 2\nDan 400 2\n";
// Every score above the run's: it does not.
inline const char* const HIGH_TOP_TEN =
    "Ola 3000 2\nPetr 9000 3\nJana 5000 1\nEva 7000 2\nIvo 1000 1\n"
    "Zed 1500 1\nAda 8000 3\nBob 2000 1\nCyril 6000 2\nDan 4000 2\n";

inline void keyed_bmp(const std::string& path, int width, int height, uint8_t index) {
    std::vector<uint8_t> pixels(size_t(width) * height, index);
    pixels[0] = 0;
    test::write_bmp8(path, width, height, pixels, {});
}

// L1: a vessel on a sea. With monsters it lasts until the player leaves (they surface every 30
// frames and harm nobody); without, it is won in its first frame. L2 has no scripts: no vessel,
// lost in its first frame.
inline void write_game_folder(bool level_one_has_monsters, const char* top_ten = LOW_TOP_TEN) {
    test::write_file("SCRIPT/misc.scr", "laser 3\n");
    test::write_file("SCRIPT/levels.scr", "L1 PRVNI 100\nL2 DRUHY 200\n");
    test::write_file("SCRIPT/topten.scr", top_ten);
    test::write_file("SCRIPT/menu.scr",
                     "font DATA/font.bmp\nhigh_souradnice 100,200\nb_new_game 10,10,100,20\n"
                     "b_exit 10,110,100,20\n");
    test::write_file("SCRIPT/in.scr", "");
    font_fixture::write_complete_font("DATA/font.bmp", 3);
    test::write_solid_bmp8("sea.bmp", 640, 480, 20);
    keyed_bmp("sub.bmp", 128, 16, 120);
    keyed_bmp("monster.bmp", 16, 16, 90);
    test::write_file("SCRIPT/L1/images.scr", "[*DNO] -1\nsea.bmp\n[END]\n");
    test::write_file("SCRIPT/L1/delo.scr",
                     "[*PONORKA]\nimage sub.bmp\nradius 150\nstred_x 320\nstred_y 240\nrychlost_otaceni 3\n"
                     "pocet_snimku 8\nuhel 0\nvybuch 0\nzivoty 10\nalpha 0\nstit 0\n[END]\n");
    test::write_file("SCRIPT/L1/potvory.scr",
                     level_one_has_monsters
                         ? "[*A]\nbitmap monster.bmp\ndolez 1\npocet_snimku 1\npocet 2\nrychlost 0\n"
                           "dolni_interval 30\nhorni_interval 31\nzivoty 1\nzbran -1\nalfa 0\nvystrel_prodleva 0\n"
                           "hloubka_max 1\nhloubka_min 0\nvynorovani 1\nsila 0\nskore 50\n[END]\n"
                         : "");
    test::write_file("SCRIPT/L1/panel.scr", "");
    test::write_file("SCRIPT/L1/plane.scr", "enemy_plane 0\n");
    test::write_file("SCRIPT/L1/bonusy.scr", "");
}

// What the game holds between sessions, as at program start.
inline void fresh_globals() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    test::reset_globals();
    reset_frame_pacing();
    menu = Menu{};
    screen = nullptr;
}

// The whole program with the launch token and these arguments after it.
inline int run_game(const std::vector<std::string>& extra = {}) {
    fresh_globals();
    std::vector<std::string> words = {"kelpwar", std::string("x") + KELPWAR_LAUNCH_TOKEN + "y"};
    words.insert(words.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    const int status = kelpwar_main(int(argv.size()), argv.data());
    screen = nullptr;  // the session quit SDL
    return status;
}

inline InputFrame press(SDLKey key, uint16_t unicode = 0) { return {{key_down_event(key, unicode)}, {key}}; }
inline InputFrame release(SDLKey key) { return {{key_up_event(key)}, {}}; }

// The name typed into the top ten, then Return; the menu left with up (to EXIT) and Return.
inline void type_name_and_leave(std::vector<InputFrame>& frames, const std::string& name) {
    frames.push_back(release(SDLK_RETURN));  // the name entry's first event
    for (char c : name) frames.push_back({{key_down_event(SDLKey(c), uint16_t(c)), key_up_event(SDLKey(c))}, {}});
    frames.push_back(press(SDLK_RETURN, 13));
    frames.push_back(release(SDLK_RETURN));
}
inline void leave_menu(std::vector<InputFrame>& frames) {
    frames.push_back(press(SDLK_UP));
    frames.push_back(press(SDLK_RETURN));
}

// NEW GAME; L1 (with monsters) played for play_frames frames, hold_from on with `key` held, then
// left with Escape; the game over screen; a name when the run enters the top ten; EXIT.
inline std::vector<InputFrame> session_leaving_level_one(int play_frames, int hold_from, SDLKey key,
                                                         const std::string& name) {
    std::vector<InputFrame> frames = {press(SDLK_RETURN), InputFrame{}, InputFrame{{key_down_event(SDLK_SPACE)}, {}}};
    for (int f = 0; f < play_frames; ++f) {
        InputFrame frame;
        if (f >= hold_from) frame.held.push_back(key);
        frames.push_back(frame);
    }
    frames.push_back(InputFrame{{}, {SDLK_ESCAPE}});
    frames.push_back(InputFrame{{key_down_event(SDLK_SPACE)}, {}});  // the game over screen
    if (!name.empty()) type_name_and_leave(frames, name);
    leave_menu(frames);
    return frames;
}

// The names in runs/, sorted.
inline std::vector<std::string> runs_folder() {
    std::vector<std::string> names;
    if (DIR* folder = opendir(RUNS_FOLDER)) {
        while (const dirent* entry = readdir(folder)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(folder);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Whether text holds line as a whole line.
inline bool has_line(const std::string& text, const std::string& line) {
    return text.rfind(line + "\n", 0) == 0 || text.find("\n" + line + "\n") != std::string::npos;
}

// The answers of a recording written again by the encoder.
inline std::string encode_again(const std::vector<RunItem>& items) {
    RunEncoder e;
    for (const RunItem& it : items) {
        switch (it.type) {
            case RunItem::DEFAULTS:
                for (uint32_t i = 0; i < it.count; ++i) e.poll(nullptr);
                // A run followed by another, or by nothing, was written out on its own.
                if (&it == &items.back() || (&it)[1].type == RunItem::DEFAULTS) e.settle();
                break;
            case RunItem::EVENT:
                if (it.waited)
                    e.wait(it.event, it.count);
                else
                    e.poll(&it.event);
                break;
            case RunItem::KEYS: {
                uint8_t state[SDLK_LAST] = {};
                for (uint16_t k : it.keys.list()) state[k] = 1;
                e.keys(state);
                break;
            }
            case RunItem::MOUSE: e.mouse(it.x, it.y, it.buttons); break;
            case RunItem::PADS: e.pads(it.pads); break;
            case RunItem::OPEN_PADS: e.open_pads(int(it.count)); break;
            case RunItem::LEVEL: e.level(int(it.count), it.directory, it.digest); break;
            case RunItem::FRAME_CHECK: e.frame_check(it.frame, it.words); break;
            case RunItem::END: e.end(int(it.count), it.frame); break;
            case RunItem::ENTRY: e.entry(it.x, it.y); break;
        }
    }
    e.settle();
    return e.bytes();
}

}  // namespace record_test
