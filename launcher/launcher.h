// The launcher's toolkit-free side: the options and opt.dat, the game's parameter string, the
// click zones of the main window, starting and reaping the game, and the pixels of the picture.
// The window code (main.cpp) only mirrors this state in its controls.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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

enum class ZoneAction { NONE, PLAY, OPTIONS, CLOSE };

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
    pid_t start(const std::string& program, const std::vector<std::string>& arguments);
    // Collects the games that have ended; with wait, waits for every one. Returns how many run.
    int reap(bool wait);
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
