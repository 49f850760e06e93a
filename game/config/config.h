// The player's settings and controls: one table that the game and the launcher both read, and
// kelpwar.cfg, the plain-text file that keeps them. Nothing here needs SDL or a window, so the
// launcher links it as it is.
//
// The file has one setting a line, "NAME VALUE", or "bind ACTION INPUT..." for the controls;
// a '#' starts a comment, blank lines are nothing. A line that cannot be read is named on standard
// error with its file and line, and its setting keeps its default.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The settings file, in the player's game folder beside opt.dat.
constexpr const char* CONFIG_FILE = "kelpwar.cfg";
// A longer file is no settings file of ours: only this much of it is read.
constexpr size_t MAX_CONFIG_BYTES = size_t(64) * 1024;
// A longer line is named and skipped; only this much of it is kept while reading.
constexpr size_t MAX_CONFIG_LINE = 400;

// ---- The settings ----

enum Setting {
    SETTING_SOUND_VOLUME,     // the sound effects, 0 to 100 percent
    SETTING_WINDOW_SCALE,     // 0 fits the screen; 1, 2 or 3 times the game's size
    SETTING_INTRO,            // INTRO_EVERY, INTRO_FIRST or INTRO_SKIPPABLE
    SETTING_PAD_AIM_SPEED,    // the crosshair's speed under the stick, percent of the usual
    SETTING_PAD_AIM_INVERT,   // the aiming stick pushed up moves the crosshair down
    SETTING_PAD_SWAP_STICKS,  // the right stick steers and the left one aims
    SETTING_FIRE_TOGGLE,      // a press of fire starts firing, the next one stops it
    SETTING_CONFIRM_LEAVE,    // leaving a level by a key asks first, as the pad's Back does
    SETTING_COUNT
};
enum IntroMode { INTRO_EVERY,
                 INTRO_FIRST,
                 INTRO_SKIPPABLE };
constexpr int WINDOW_SCALE_FIT = 0;

enum class SettingType { YES_NO,
                         NUMBER,
                         CHOICE };

// One entry of the table: the name in the file, the kind of value, its default and range, and the
// help the file and the launcher show. A CHOICE stores the index of its word; a YES_NO 0 or 1.
struct SettingInfo {
    const char* name;
    SettingType type;
    int32_t default_value;
    int32_t low, high;         // NUMBER: the range; CHOICE: 0 and the last word's index
    const char* const* words;  // CHOICE: the words, low to high
    const char* help;          // one line, for the file's comment and the launcher
    bool in_recordings;        // changes what a run does, so every recording carries it
};
extern const SettingInfo SETTING_TABLE[SETTING_COUNT];

// ---- The controls ----

// What the player does; the first seven during play, the last four in menus and screens.
enum PlayerAction {
    ACTION_SLOWER,
    ACTION_FASTER,
    ACTION_FIRE,
    ACTION_PLANE,
    ACTION_WEAPON,
    ACTION_PAUSE,
    ACTION_LEAVE,
    ACTION_UP,
    ACTION_DOWN,
    ACTION_CHOOSE,
    ACTION_BACK,
    ACTION_COUNT
};
struct ActionInfo {
    const char* name;  // the word after "bind"
    const char* help;
};
extern const ActionInfo ACTION_TABLE[ACTION_COUNT];

// An input: a key by its SDL 1.2 key code, a mouse button by its SDL number, or a pad control
// in the standard layout (the pad's buttons in SDL's order, then the triggers, then the sticks'
// eight directions).
enum class InputKind : uint8_t { NONE,
                                 KEY,
                                 MOUSE,
                                 PAD };
struct Input {
    InputKind kind = InputKind::NONE;
    uint16_t code = 0;
    bool operator==(const Input& o) const { return kind == o.kind && code == o.code; }
    bool operator!=(const Input& o) const { return !(*this == o); }
};
constexpr int KEY_CODE_COUNT = 323;     // SDLK_LAST
constexpr int MOUSE_BUTTON_COUNT = 16;  // mouse:1 to mouse:16
// The pad's controls as inputs. Buttons 0 to 14 are the standard layout's, in its order.
constexpr int PAD_INPUT_BUTTONS = 15;
constexpr int PAD_INPUT_LEFT_TRIGGER = 15;
constexpr int PAD_INPUT_RIGHT_TRIGGER = 16;
constexpr int PAD_INPUT_FIRST_STICK = 17;  // leftx-, leftx+, lefty-, lefty+, rightx-, ... righty+
constexpr int PAD_INPUT_COUNT = 25;
// A stick's direction as an input: which axis (0 left x, 1 left y, 2 right x, 3 right y) and
// which way (-1 left or up, 1 right or down).
inline int stick_input_axis(int code) { return (code - PAD_INPUT_FIRST_STICK) / 2; }
inline int stick_input_way(int code) { return (code - PAD_INPUT_FIRST_STICK) % 2 == 0 ? -1 : 1; }

// Reads "key:NAME", "mouse:NAME" or "pad:NAME" (letters in any case; a blank inside a key's name
// is written as '_', "key:page_up"). False for anything else.
bool parse_input(std::string_view word, Input& input);
// The input as the file writes it: "key:escape", "mouse:left", "pad:start".
std::string input_word(const Input& input);
// What a prompt calls the input: "Escape", "P", "left button", "Start".
std::string input_label(const Input& input);
// SDL 1.2's name of a key code, as SDL_GetKeyName gives it ("unknown key" when it has none).
const char* key_name(int code);
// The key code of an SDL 1.2 key name, or -1.
int key_code(std::string_view name);

constexpr int MAX_ACTION_INPUTS = 8;
struct Binding {
    int count = 0;
    Input inputs[MAX_ACTION_INPUTS];
    bool has(const Input& input) const {
        for (int i = 0; i < count && i < MAX_ACTION_INPUTS; ++i)
            if (inputs[i] == input) return true;
        return false;
    }
    bool operator==(const Binding& o) const;
    bool operator!=(const Binding& o) const { return !(*this == o); }
};
// Today's controls: the arrows, the mouse, Tab, P, Escape and the pad as it always was.
Binding default_binding(int action);

// ---- Everything the file holds ----

struct PlayerConfig {
    PlayerConfig();  // every default
    int32_t values[SETTING_COUNT];
    Binding bindings[ACTION_COUNT];

    int32_t value(Setting s) const { return values[s]; }
    bool yes(Setting s) const { return values[s] != 0; }
    bool operator==(const PlayerConfig& o) const;
    bool operator!=(const PlayerConfig& o) const { return !(*this == o); }
};
// What a recording carries: every setting and binding that changes play, taken from from, over
// the rest of to.
void take_play_settings(PlayerConfig& to, const PlayerConfig& from);

// One line of the file (without its line end) into config. Empty when it was read (a comment or a
// blank line too), otherwise what is wrong with it; then config is as it was.
std::string apply_config_line(PlayerConfig& config, std::string_view line);
// A whole file's text, read over the defaults. Each line that cannot be read adds a problem
// "NAME:LINE: what is wrong" (NAME is the file's name as given).
PlayerConfig config_from_text(std::string_view text, const std::string& name, std::vector<std::string>& problems);
// Reads the file at path: a missing file is every default and no problem; one that cannot be read
// (not a file, a read error) is every default and one problem.
PlayerConfig read_config_file(const std::string& path, std::vector<std::string>& problems);

// The line the file keeps for a setting or an action ("sound_volume 100", "bind fire mouse:left").
std::string setting_line(const PlayerConfig& config, int setting);
std::string bind_line(const PlayerConfig& config, int action);
// The lines of every setting and binding that changes play, as a recording carries them.
std::vector<std::string> play_setting_lines(const PlayerConfig& config);
// The whole file: a head, then each setting and each action with its help as a comment above it.
std::string config_file_text(const PlayerConfig& config);
// Replaces the file at path whole: written beside it, flushed, then renamed over it. On failure the
// old file stays as it was, no temporary file is left, and error says why.
bool write_config_file(const std::string& path, const PlayerConfig& config, std::string& error);
// The same for any text (the launcher's opt.dat too): the temporary file is ".NAME.PID.tmp" in the
// file's folder. On failure error_number holds the errno that stopped it.
bool replace_file(const std::string& path, const std::string& text, int& error_number);
