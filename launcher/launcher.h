// The launcher's toolkit-free side: the options and opt.dat, the game's parameter string, the
// click zones of the main window, starting and reaping the game, and the pixels of the picture.
// The window code (main.cpp) only mirrors this state in its controls.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/config/config.h"

// The options file, in the folder the launcher was started from.
constexpr const char* OPTIONS_FILE = "opt.dat";
// A line longer than this can never be an option word; only this much of it is kept while reading.
constexpr int OPTION_LINE_MAX = 200;

// What the options dialog shows. Software and hardware surface are two radio buttons: at most
// one of them is set, and neither when the file names neither.
struct LauncherOptions {
    bool sound = false;          // "&Play sound", word SND
    bool effect1 = false;        // "Efekt sploucnuti pri vybuchu" (ring when something blows up), word EF1
    bool effect2 = false;        // "Efekt splouchnuti pri dopadu strely" (ring where a shot lands), word EF2
    bool software = false;       // "Software surface", word SW
    bool hardware = false;       // "Hardware surface", word HW
    bool double_buffer = false;  // "Double buffer", word DB
    bool fullscreen = false;     // "Fullscreen", word FS

    bool operator==(const LauncherOptions& o) const {
        return sound == o.sound && effect1 == o.effect1 && effect2 == o.effect2 && software == o.software &&
               hardware == o.hardware && double_buffer == o.double_buffer && fullscreen == o.fullscreen;
    }
    bool operator!=(const LauncherOptions& o) const { return !(*this == o); }
};

// One line of opt.dat: an exact, case-sensitive option word sets its option (SW clears HW and the
// other way round, so the later of the two wins); anything else is ignored.
void apply_option_line(LauncherOptions& options, const std::string& line);
// The options a whole opt.dat text sets, starting from nothing checked. Lines end at LF; one CR
// before it belongs to the line ending.
LauncherOptions options_from_text(const std::string& text);
// The file text for these options: SW, HW, SND, EF1, EF2, DB, FS as set, each ending in CR LF.
std::string options_file_text(const LauncherOptions& options);

// Reads the options file at path. On failure (missing, not a regular file, a read error) returns
// false with a message for the player in error, and options are all unchecked.
bool read_options_file(const std::string& path, LauncherOptions& options, std::string& error);
// Replaces the options file at path: written to a temporary file in the same folder, flushed to
// disk, then renamed over the old one, so a crash leaves either the old file or the new one.
// On failure the old file is untouched, no temporary file is left, and error says why.
bool write_options_file(const std::string& path, const LauncherOptions& options, std::string& error);

// The game's parameter string: the launch token, one blank, then -SND -EF1 -EF2 -DB -FS -SW -HW
// as set, each followed by one blank.
std::string parameter_string(const LauncherOptions& options);
// The words of a parameter string, split at blanks (runs of blanks give no empty words).
std::vector<std::string> split_at_blanks(const std::string& text);
// The argument vector the game is started with: the program, then the parameter string's words.
std::vector<std::string> game_arguments(const LauncherOptions& options);

// The main window's picture and its invisible click zones, in client pixels.
constexpr int PICTURE_SIZE = 320;

enum class ZoneAction { NONE,
                        PLAY,
                        OPTIONS,
                        CLOSE };

struct ClickZone {
    const char* control;  // the zone's name in the window code (Image6 ...)
    const char* label;    // what the picture shows under it ("Play"; "" for the close mark)
    int left, top, width, height;
    ZoneAction action;
};

constexpr int CLICK_ZONE_COUNT = 6;
// Searched from the first: Play, Options (left and right part), Intro, Exit, the close mark.
// Play and Options share a few pixel rows at their edges; there Play wins.
extern const ClickZone click_zones[CLICK_ZONE_COUNT];
// The zone under a client point, or nullptr.
const ClickZone* zone_at(int x, int y);

// The launcher's forms as state: the window code shows and enables what this says.
struct LauncherState {
    LauncherOptions options;       // what the dialog's controls show (= what was read or saved)
    bool main_enabled = true;      // the main window's zones react
    bool options_visible = false;  // the options dialog is open
};

// The keys the main window answers, as X key symbols (FLTK's key codes are the same numbers).
constexpr int KEY_RETURN = 0xff0d, KEY_KEYPAD_ENTER = 0xff8d, KEY_ESCAPE = 0xff1b;
// What a key pressed on the main window does, so that the launcher needs no mouse: Return (or the
// keypad's Enter) is Play and Escape is Exit, whatever modifier is held. Nothing while the options
// dialog is open (the main window does not react then, as to a click; there Return is the
// dialog's OK) and nothing for any other key.
ZoneAction key_action(const LauncherState& state, int key);

// Start: reads the options file into state; on failure returns false with the message to show
// once, and every option stays unchecked.
bool create_options(LauncherState& state, const std::string& path, std::string& error);
// The Options zones: the main window stops reacting and the dialog opens.
void open_options(LauncherState& state);
// "OK" with the dialog's controls: saves them; on success the dialog closes and the main window
// reacts again; on failure error says why and both stay as they were (the controls keep their ticks).
bool press_ok(LauncherState& state, const LauncherOptions& controls, const std::string& path, std::string& error);

// Starts the game as a separate process and reaps it when it has ended.
class GameStarter {
public:
    // Starts program (a path, searched nowhere) with arguments, argument 0 included, directly
    // with posix_spawn: no shell, no file descriptors beyond 0, 1 and 2 inherited. Returns the
    // process id, or -1 when it could not start (a missing program: nothing else happens).
    // The game gets environment ("NAME=value" strings), or the launcher's own when it is empty.
    pid_t start(const std::string& program, const std::vector<std::string>& arguments,
                const std::vector<std::string>& environment = {});
    // Collects the games that have ended; with wait, waits for every one. Returns how many run.
    int reap(bool wait);
    // Waits for the game started as pid to end and gives its exit status, as a shell would:
    // 128 + the signal's number when a signal ended it; -1 when pid is not a game of ours.
    int wait_for(pid_t pid);
    int running() const { return int(running_.size()); }

private:
    std::vector<pid_t> running_;
};

// Where the picture frames a zone's label (inside the zone) and where the product name goes.
struct PictureRect {
    int left, top, width, height;
};
PictureRect label_frame(const ClickZone& zone);
PictureRect title_area();
// The main window's picture: the sea, the submarine, the framed label boxes, the close mark and
// the words. The window code sets the words in its font and hands them over as coverage masks
// (PICTURE_SIZE square, one byte per pixel, 255 = inside a letter; an empty mask: no words):
// the product name over title_area() and the labels inside their frames. Returns PICTURE_SIZE
// square, 3 bytes (R, G, B) per pixel, rows from the top.
std::vector<uint8_t> paint_picture(const std::vector<uint8_t>& title_mask, const std::vector<uint8_t>& label_mask);
// The program icon, size x size, 4 bytes (R, G, B, A) per pixel.
std::vector<uint8_t> paint_icon(int size);

// ---- On a player's desktop ----

// The game's window: the largest whole scale whose window fits in 90 % of the screen's width and
// height (1 at least, and 1 when the screen's size is unknown). forced is the player's
// KELPWAR_SCALE: a whole number from 1 to MAX_WINDOW_SCALE chooses the scale by hand; anything
// else (nullptr, empty, text, 0, too large) is not a choice and the screen decides.
constexpr int GAME_WIDTH = 640, GAME_HEIGHT = 480;
constexpr int MAX_WINDOW_SCALE = 16;
int window_scale(int screen_width, int screen_height, const char* forced);
// The player's choice of scale, as window_scale takes it: KELPWAR_SCALE (variable) whenever it is
// set, otherwise window_scale in kelpwar.cfg ("1", "2" or "3"); empty when neither chooses and the
// screen decides ("fit").
std::string scale_choice(const char* variable, const PlayerConfig& config);
// The game's environment: the launcher's own, plus sdl12-compat's window scale and sharp square
// pixels (SDL12COMPAT_WINDOW_SCALING=scale, SDL12COMPAT_SCALE_METHOD=nearest) unless the player
// has set those variables already. Full screen keeps the environment as it is.
std::vector<std::string> game_environment(const std::vector<std::string>& environment, int scale, bool fullscreen);

// The options a new game folder starts with: sound and both particle rings.
LauncherOptions first_options();

// The player's own game folder of an installed game: ${XDG_DATA_HOME:-$HOME/.local/share}/kelpwar
// (an XDG_DATA_HOME that is not an absolute path counts as unset). Empty, with error set, when
// neither variable gives a folder.
std::string player_folder(const char* xdg_data_home, const char* home, std::string& error);

// What the installed game is made of: the programs' folder and the shipped data's folder (with
// SCRIPT, GFX and SFX), both absolute.
struct Installation {
    std::string programs;
    std::string data;
};
// The installed programs a game folder links to; the game is started as ./kelpwar from there.
extern const char* const INSTALLED_PROGRAMS[];
extern const int INSTALLED_PROGRAM_COUNT;
// The shipped files the player writes to: copied the first time, never overwritten.
extern const char* const PLAYER_FILES[];
extern const int PLAYER_FILE_COUNT;

// Makes or brings up to date the player's game folder, on every start: the folder and every
// folder of the shipped data as real folders; a link to every installed program and to every
// shipped file (a link that points elsewhere is pointed at the installed file again, so an
// upgrade reaches the player); the player's files (SCRIPT/topten.scr) copied only when missing;
// opt.dat with first_options() only when missing. Anything in the folder that is not a link
// (the player's files, a level author's own script in place of a shipped one) is never touched,
// and nothing is written outside the folder. Links into the data folder whose file is no longer
// shipped are removed. On failure returns false and error says what could not be made and why.
bool prepare_player_folder(const Installation& installation, const std::string& folder, std::string& error);
// Where an installed game watches or times a recording, writing nothing: the player's game folder
// when it is there (a level author's own scripts play as they were recorded), as it is, else the
// shipped data where it is installed. Only playing prepares the player's folder.
std::string folder_to_watch_in(const Installation& installation, const std::string& player_folder);

// ---- A recorded run, watched or timed from the command line ----

// The launcher's command line: [--installed PROGRAMS DATA] [--watch FILE | --time FILE]. The
// installed command passes its own arguments on after the first three. Any other word is ignored,
// as it always was.
constexpr const char* INSTALLED_SWITCH = "--installed";
// The launcher's exit status when a playback word has no file after it (the game's own, too).
constexpr int USAGE_STATUS = 2;

struct LauncherCommand {
    bool installed = false;
    Installation installation;  // when installed
    std::string playback;       // KELPWAR_SWITCH_WATCH or KELPWAR_SWITCH_TIME; empty: the window
    std::string recording;      // the recording to play back, absolute
    std::string at;             // with --watch, "--at TIME" right after the file: the time, as given
    std::string error;          // a playback word without its file: the line for the player
};

// path made absolute against folder (the folder the launcher was started in); an absolute path
// stays as it is. Nothing is looked up on disk: the path is resolved before the launcher enters
// the game folder, and the file is looked for where the player meant it.
std::string absolute_path(const std::string& path, const std::string& folder);
// Reads the launcher's arguments, argument 0 included; folder as for absolute_path.
LauncherCommand read_command_line(const std::vector<std::string>& arguments, const std::string& folder);
// The game's arguments for a playback: exactly those Play gives it (game_arguments), then the
// playback word and the recording, each an argument of its own, so the file's name is never
// split at a blank nor read as a switch; then "--at" and its time when one was given (the game
// reads the time).
std::vector<std::string> playback_arguments(const LauncherOptions& options, const LauncherCommand& command);
// Whether the recording at path is a file that can be opened for reading; on false, error is the
// line for the player.
bool recording_readable(const std::string& path, std::string& error);
