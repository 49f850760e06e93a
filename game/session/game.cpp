// The spine of the program: initialisation, the outer cycle of menu and runs, and shutdown.
#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <SDL_mixer.h>

#include "game/core/core.h"
#include "game/intro/intro.h"
#include "game/level/level.h"
#include "game/menu/menu.h"
#include "game/record/record.h"
#include "game/script/script.h"
#include "game/session/session.h"
#include "game/sound/sound.h"
#include "game/theatre/theatre.h"
#include "launch_words.h"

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

// The command line's own words for playing a recording: the argument after them names the file
// and is never read as a switch, so a file called my-FS-run does not turn full screen on.
const char* const WATCH_WORD = KELPWAR_SWITCH_WATCH;
const char* const TIME_WORD = KELPWAR_SWITCH_TIME;
// With --watch: the time into the run where watching starts (M:SS or seconds).
const char* const AT_WORD = "--at";

// Between load_level and free_level: a stop in the middle of a level still frees it.
bool level_loaded = false;

// The digests of the content every run depends on: the settings and the level list, read once,
// and the menu, read again for every pass of the outer cycle.
uint64_t settings_content = 0;
uint64_t list_content = 0;
uint64_t menu_content = 0;

// How the top ten's file read as the session began: only a table read whole releases kept runs.
TopTenLoad top_ten_load = TopTenLoad::MISSING;
bool told_runs_kept = false;

void note_session_content() { session_content = session_digest(settings_content, list_content, menu_content); }

void load_menu_noting_content() {
    begin_content_digest();
    load_menu(menu, MENU_SCRIPT);
    menu_content = end_content_digest();
    note_session_content();
}

// The player's kelpwar.cfg: every line that cannot be read is named, and its setting keeps its
// default.
void read_player_config() {
    std::vector<std::string> problems;
    player_config = read_config_file(CONFIG_FILE, problems);
    for (const std::string& problem : problems) std::fprintf(stderr, "%s\n", problem.c_str());
}

// The player's controls for as long as this lives, then those before it again.
class ControlsSwap {
public:
    explicit ControlsSwap(const PlayerConfig& controls) : previous_(player_config) {
        take_play_settings(player_config, controls);
    }
    ~ControlsSwap() { player_config = previous_; }
    ControlsSwap(const ControlsSwap&) = delete;
    ControlsSwap& operator=(const ControlsSwap&) = delete;

private:
    PlayerConfig previous_;
};

bool initialise() {
    // Pads in the standard layout, whatever their maker; a player's own setting is kept.
    setenv(PAD_LAYOUT_VARIABLE, "1", 0);
    if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE) < 0) {
        std::fprintf(stderr, "Couldn't initialize SDL: %s\n", SDL_GetError());
    }
    platform().open_pads();
    begin_content_digest();
    load_settings(MISC_SCRIPT);
    settings_content = end_content_digest();
    read_player_config();
    if (settings.sound_enabled == 1 && Mix_OpenAudio(11025, AUDIO_U8, 2, 1024) < 0) {
        std::fprintf(stderr, "Warning: Couldn't set 11025 Hz 8-bit audio\n- Reason: %s\n", SDL_GetError());
        settings.sound_enabled = 0;
    }
    set_effects_volume(player_config.value(SETTING_SOUND_VOLUME));
    screen = SDL_SetVideoMode(SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_BPP, launch_options.video_flags);
    if (screen) SDL_WM_SetCaption("Kelpwar", "Kelpwar");
    begin_content_digest();
    load_level_list(LEVELS_SCRIPT);
    list_content = end_content_digest();
    top_ten_load = load_top_ten(TOPTEN_SCRIPT);
    told_runs_kept = false;
    sort_top_ten();
    load_menu_noting_content();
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

bool level_in_list() { return current_level >= 0 && current_level < level_count && current_level < MAX_LEVELS; }

// Plays levels from current_level until one is lost or left, or the list runs out; the tape (the
// recorder or a recording's player) hears of every level loaded and of the end. A played-back run
// leaves the top ten's file as it is (file UNTOUCHED).
void play_run(RunTape* tape, TopTenFile file = TopTenFile::SAVED) {
    // With an empty level list there is nothing to play: the run ends at once, without a loading
    // screen or a high-score entry, and the menu comes back.
    if (!level_in_list()) {
        std::fprintf(stderr, "Pokus o nahrani neexistujiciho levelu\n");
        return;
    }
    int result = LEVEL_PLAYING;
    int last_result = LEVEL_LOST;
    bool entered_top_ten = false;
    while (result == LEVEL_PLAYING) {
        load_level_on_tape(tape);
        level_loaded = true;
        result = play_level();
        last_result = result;
        if (result == LEVEL_WON) {
            current_level += 1;
            result = LEVEL_PLAYING;
            if (current_level >= level_count) result = LEVEL_LOST;
        }
        if (result == LEVEL_LOST) {
            entered_top_ten = top_ten_qualifies(score);
            if (entered_top_ten && tape) tape->entering_top_ten(score, current_level);
            if (entered_top_ten) enter_high_score(menu, screen, file);
            result = LEVEL_LOST;
        }
        free_level();
        level_loaded = false;
    }
    if (tape) tape->run_ended(last_result, frame_count, entered_top_ten);
}

// What the run about to start depends on besides its input.
RunHeader run_header() {
    RunHeader h;
    h.game_version = KELPWAR_VERSION;
    h.content = session_content;
    h.effect1 = settings.effect1 ? 1 : 0;
    h.effect2 = settings.effect2 ? 1 : 0;
    h.sound = settings.sound_enabled == 1 ? 1 : 0;
    h.start = menu.selected == BUTTON_CODE ? RunStart::CODE : RunStart::NEW_GAME;
    h.level = current_level;
    h.directory = level_table[current_level].directory;
    h.score = score;
    h.planes = laser_energy;
    h.random = game_rand_state();
    h.pointer_x = mouse_x;
    h.pointer_y = mouse_y;
    h.top_ten = top_ten_table;
    h.controls = player_config;
    return h;
}

// Every run is recorded into the runs folder as it is played.
void play_recorded_run() {
    if (!level_in_list()) {
        play_run(nullptr);
        return;
    }
    // A table that did not read whole does not know which entries left it: the kept runs stay.
    const bool table_whole = top_ten_load == TopTenLoad::WHOLE;
    if (!table_whole && !told_runs_kept) {
        std::fprintf(stderr, "Kept the recordings of the top ten in %s/ as they were: %s %s\n", RUNS_FOLDER, TOPTEN_SCRIPT,
                     top_ten_load == TopTenLoad::DAMAGED ? "is damaged" : "cannot be read");
        told_runs_kept = true;
    }
    std::string why;
    const std::string path = new_run_path(why, table_whole ? &top_ten_table : nullptr);
    const RunHeader header = run_header();
    begin_run(header.pointer_x, header.pointer_y);
    if (path.empty()) {
        std::fprintf(stderr, "Cannot record the run in %s/ (%s): it goes on unrecorded\n", RUNS_FOLDER, why.c_str());
        play_run(nullptr);
        return;
    }
    RunRecorder recorder(platform(), header, path);
    PlatformSwap swap(recorder);
    play_run(&recorder);
}

int outer_cycle_once() {
    if (menu_loaded == 1) {
        menu_loaded = 0;
    } else {
        load_menu_noting_content();
    }
    int state = START_RUNNING;
    if (run_menu(menu, screen) == MENU_START_RUN) {
        play_recorded_run();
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
    finish_stop_in_time();
    halt_all_sounds();
    Mix_CloseAudio();
}

bool read_whole_file(const std::string& path, std::string& bytes, std::string& error) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    char chunk[1 << 16];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0 && bytes.size() <= MAX_RECORDING_BYTES)
        bytes.append(chunk, got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) error = "it cannot be read";
    return !failed;
}

// Plays the recording at path from the start of its run: the game's own screens, levels and name
// entry, answered by the recording. Nothing is written: not the top ten (the run sees the table it
// was played against), not the statistics. Watching is the theatre's (from run time at_ms).
// Returns the exit status.
int play_recording(const std::string& path, PlayMode mode, uint32_t at_ms) {
    std::string bytes, error;
    Recording recording;
    if (!read_whole_file(path, bytes, error) || !read_recording(bytes, recording, error)) {
        std::fprintf(stderr, "Cannot play the recording %s: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    const std::string refused = refusal(recording.header, session_content);
    if (!refused.empty()) {
        std::fprintf(stderr, "Refused to play the recording %s: %s\n", path.c_str(), refused.c_str());
        return 1;
    }
    // The run is played with the controls it was recorded with, not the watcher's, whether it is
    // watched or timed.
    ControlsSwap controls(recording.header.controls);
    if (mode == PlayMode::WATCH) return watch_recording(recording, path, at_ms);
    set_up_recorded_run(recording.header);

    RunPlayer player(recording, mode, &platform());
    {
        PlatformSwap swap(player);
        try {
            play_run(&player, TopTenFile::UNTOUCHED);
        } catch (const GameStopped&) {
            if (player.stopped().empty()) throw;  // a termination signal
        }
    }
    int status = 0;
    switch (player.end()) {
        case PlayEnd::FINISHED:
            std::printf("Played the whole run: it ended at frame %d of the last level\n", frame_count);
            break;
        case PlayEnd::WATCHER:
        case PlayEnd::CUT:
            std::printf("%s\n", player.stopped().c_str());
            break;
        case PlayEnd::PLAYING:
        case PlayEnd::MISFIT:
            std::fprintf(stderr, "%s\n", player.stopped().c_str());
            status = 1;
            break;
    }
    if (mode == PlayMode::TIME) std::fputs(timing_report(player.frame_times(), player.flip_microseconds()).c_str(), stdout);
    return status;
}

}  // namespace

void load_level_on_tape(RunTape* tape) {
    const uint64_t digest = load_level_with_digest();
    if (!tape) return;
    const bool listed = current_level >= 0 && current_level < level_count && current_level < MAX_LEVELS;
    tape->level_loaded(current_level, listed ? level_table[current_level].directory : "", digest);
}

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
    // A recording to play, named after its word; every other argument is searched for switches.
    std::vector<char*> switches;
    std::string recording;
    bool usage_wrong = false;
    PlayMode mode = PlayMode::WATCH;
    uint32_t at_ms = 0;
    bool at_given = false;
    for (int i = 0; i < count; ++i) {
        const char* argument = arguments[i];
        const bool watch = argument && std::strcmp(argument, WATCH_WORD) == 0;
        const bool time = argument && std::strcmp(argument, TIME_WORD) == 0;
        if (argument && std::strcmp(argument, AT_WORD) == 0) {
            if (i + 1 >= count || arguments[i + 1] == nullptr || at_given ||
                !parse_run_time(arguments[i + 1], at_ms)) {
                std::fprintf(stderr, "%s needs one time into the run after it: M:SS or seconds\n", argument);
                state = START_FAILED;
                usage_wrong = true;
            }
            at_given = true;
            if (i + 1 < count) ++i;
            continue;
        }
        if (!watch && !time) {
            switches.push_back(arguments[i]);
            continue;
        }
        if (i + 1 >= count || arguments[i + 1] == nullptr || !recording.empty()) {
            std::fprintf(stderr, "%s needs the file of one recording after it\n", argument);
            state = START_FAILED;
            usage_wrong = true;
            continue;
        }
        recording = arguments[++i];
        mode = time ? PlayMode::TIME : PlayMode::WATCH;
    }
    if (at_given && !usage_wrong && (recording.empty() || mode != PlayMode::WATCH)) {
        std::fprintf(stderr, "%s goes with %s FILE only\n", AT_WORD, WATCH_WORD);
        state = START_FAILED;
        usage_wrong = true;
    }
    parse_options(int(switches.size()), switches.data());
    install_stop_signals();
    bool initialised = false;
    int status = 0;
    const bool playing_back = !recording.empty();
    try {
        if (state == START_RUNNING && !initialise()) state = START_FAILED;
        initialised = state == START_RUNNING;
        if (state == START_RUNNING && playing_back) {
            status = play_recording(recording, mode, at_ms);
            state = START_LEFT_MENU;
        }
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
    if (playing_back) {
        finish_stop_in_time();
        halt_all_sounds();
        Mix_CloseAudio();
    } else if (state == START_LEFT_MENU || state == START_STOPPED) {
        shut_down(state == START_LEFT_MENU);
    }
    SDL_Quit();
    stop_finished();
    restore_stop_signals();
    return usage_wrong ? 2 : status;
}
