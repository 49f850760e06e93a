// The spine of the program: initialisation, the outer cycle of menu and runs, and shutdown.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <SDL_mixer.h>

#include "game/core/core.h"
#include "game/intro/intro.h"
#include "game/level/level.h"
#include "game/menu/menu.h"
#include "game/script/script.h"
#include "game/sound/sound.h"

namespace {

constexpr int START_RUNNING = 0;
constexpr int START_LEFT_MENU = 1;  // normal end
constexpr int START_FAILED = 2;     // refused start or failed initialisation
constexpr int START_STOPPED = 3;    // a termination signal ended the session

const char* const MISC_SCRIPT = "SCRIPT/misc.scr";
const char* const LEVELS_SCRIPT = "SCRIPT/levels.scr";
const char* const TOPTEN_SCRIPT = "SCRIPT/topten.scr";
const char* const MENU_SCRIPT = "SCRIPT/menu.scr";
const char* const INTRO_SCRIPT = "SCRIPT/in.scr";
const char* const FPS_FILE = "fps.txt";

// Between load_level and free_level: a stop in the middle of a level still frees it.
bool level_loaded = false;

bool initialise() {
    // Pads in the standard layout, whatever their maker; a player's own setting is kept.
    setenv(PAD_LAYOUT_VARIABLE, "1", 0);
    if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE) < 0) {
        std::fprintf(stderr, "Couldn't initialize SDL: %s\n", SDL_GetError());
    }
    platform().open_pads();
    load_settings(MISC_SCRIPT);
    if (settings.sound_enabled == 1 && Mix_OpenAudio(11025, AUDIO_U8, 2, 1024) < 0) {
        std::fprintf(stderr, "Warning: Couldn't set 11025 Hz 8-bit audio\n- Reason: %s\n", SDL_GetError());
        settings.sound_enabled = 0;
    }
    screen = SDL_SetVideoMode(SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_BPP, launch_options.video_flags);
    if (screen) SDL_WM_SetCaption("Kelpwar", "Kelpwar");
    load_level_list(LEVELS_SCRIPT);
    load_top_ten(TOPTEN_SCRIPT);
    sort_top_ten();
    load_menu(menu, MENU_SCRIPT);
    load_in_script(INTRO_SCRIPT);
    if (!screen) {
        std::fprintf(stderr, "Chyba pri vytvareni video surfacu\n");
        return false;
    }
    menu_loaded = 1;
    settings.effect1 = launch_options.effect1;
    settings.effect2 = launch_options.effect2;
    return true;
}

// Plays levels from current_level until one is lost or left, or the list runs out.
void play_run() {
    // With an empty level list there is nothing to play: the run ends at once, without a loading
    // screen or a high-score entry, and the menu comes back.
    if (current_level < 0 || current_level >= level_count) {
        std::fprintf(stderr, "Pokus o nahrani neexistujiciho levelu\n");
        return;
    }
    int result = LEVEL_PLAYING;
    while (result == LEVEL_PLAYING) {
        load_level();
        level_loaded = true;
        result = play_level();
        if (result == LEVEL_WON) {
            current_level += 1;
            result = LEVEL_PLAYING;
            if (current_level >= level_count) result = LEVEL_LOST;
        }
        if (result == LEVEL_LOST) {
            if (top_ten_qualifies(score)) enter_high_score(menu, screen);
            result = LEVEL_LOST;
        }
        free_level();
        level_loaded = false;
    }
}

int outer_cycle_once() {
    if (menu_loaded == 1) {
        menu_loaded = 0;
    } else {
        load_menu(menu, MENU_SCRIPT);
    }
    int state = START_RUNNING;
    if (run_menu(menu, screen) == MENU_START_RUN) {
        play_run();
    } else {
        state = START_LEFT_MENU;
    }
    free_menu(menu);
    return state;
}

// The end of every session that started: the credits only when the player left the menu. The
// top ten is saved before they roll, so a game killed during them loses nothing.
void shut_down(bool with_outro) {
    save_top_ten(TOPTEN_SCRIPT);
    if (with_outro) {
        try {
            play_outro(screen);
        } catch (const GameStopped&) {
            stop_handled();  // a signal during the credits cuts them short
        }
    }
    if (!write_fps_file(FPS_FILE)) std::fprintf(stderr, "Nemohu zapsat do souboru %s !!!\n", FPS_FILE);
    halt_all_sounds();
    Mix_CloseAudio();
}

}  // namespace

bool write_fps_file(const char* path) {
    // Written beside the old file and renamed over it only when whole, so a full disk or a kill
    // leaves the last statistics as they were.
    const std::string temporary = std::string(path) + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "w");
    if (!file) return false;
    if (level_end_ticks == level_start_ticks) level_end_ticks = level_start_ticks + 1;
    uint32_t elapsed = level_end_ticks - level_start_ticks;
    double fps = frame_count / (elapsed / 1000.0);
    bool ok = std::fprintf(file, "KELPWAR v0.2 -= Murkel software =-\n") >= 0;
    ok = std::fprintf(file, "--------------------------\n") >= 0 && ok;
    ok = std::fprintf(file, "fps : %f\n\n", fps) >= 0 && ok;
    ok = std::fprintf(file, "TIME : %d\n", static_cast<int>(elapsed)) >= 0 && ok;
    ok = std::fprintf(file, "FRAMES : %d\n", frame_count) >= 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    ok = ok && std::rename(temporary.c_str(), path) == 0;
    if (!ok) std::remove(temporary.c_str());
    return ok;
}

int kelpwar_main(int count, char** arguments) {
    // Every log line reaches its file as it is written, so a killed game leaves its whole log.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::setvbuf(stderr, nullptr, _IONBF, 0);

    int state = START_RUNNING;
    if (!launch_token_accepted(count, arguments)) {
        std::fprintf(stderr, "Spustte program pomoci LAUNCHER.EXE\n");
        state = START_FAILED;
    }
    parse_options(count, arguments);
    install_stop_signals();
    bool initialised = false;
    try {
        if (state == START_RUNNING && !initialise()) state = START_FAILED;
        initialised = state == START_RUNNING;
        if (state == START_RUNNING) play_intro(screen);
        while (state == START_RUNNING) state = outer_cycle_once();
    } catch (const GameStopped&) {
        stop_handled();
        // Stopped before the top ten was read: there is nothing of the session to keep.
        if (state == START_RUNNING) state = initialised ? START_STOPPED : START_FAILED;
        // Stopped during a level: the statistics cover it up to now.
        if (level_start_ticks > level_end_ticks) level_end_ticks = platform().ticks();
    }
    // A stop in a level or the menu, or a failed start, leaves them loaded: they are given back
    // here, before the mixer closes (on the normal way out both are already freed).
    if (level_loaded) free_level();
    level_loaded = false;
    free_menu(menu);
    if (state == START_LEFT_MENU || state == START_STOPPED) shut_down(state == START_LEFT_MENU);
    SDL_Quit();
    restore_stop_signals();
    return 0;
}
