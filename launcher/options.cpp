// The launcher's options: opt.dat, the game's parameter string, the click zones and the forms' state.
#include "launcher/launcher.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "launch_words.h"

namespace {

// The option words are the game's switch words without their dash, so the file and the command
// line cannot drift apart.
struct OptionWord {
    const char* game_switch;
    bool LauncherOptions::*field;
};

// Skips the first character of the switch and points into the same string, so nothing is allocated
// and every switch in the tables must begin with its dash.
const char* option_word(const OptionWord& w) { return w.game_switch + 1; }

constexpr int OPTION_COUNT = 7;

// The order opt.dat is written in.
const OptionWord FILE_ORDER[OPTION_COUNT] = {
    {KELPWAR_SWITCH_SW, &LauncherOptions::software},
    {KELPWAR_SWITCH_HW, &LauncherOptions::hardware},
    {KELPWAR_SWITCH_SND, &LauncherOptions::sound},
    {KELPWAR_SWITCH_EF1, &LauncherOptions::effect1},
    {KELPWAR_SWITCH_EF2, &LauncherOptions::effect2},
    {KELPWAR_SWITCH_DB, &LauncherOptions::double_buffer},
    {KELPWAR_SWITCH_FS, &LauncherOptions::fullscreen},
};

// The order the switches follow the token in.
const OptionWord SWITCH_ORDER[OPTION_COUNT] = {
    {KELPWAR_SWITCH_SND, &LauncherOptions::sound},
    {KELPWAR_SWITCH_EF1, &LauncherOptions::effect1},
    {KELPWAR_SWITCH_EF2, &LauncherOptions::effect2},
    {KELPWAR_SWITCH_DB, &LauncherOptions::double_buffer},
    {KELPWAR_SWITCH_FS, &LauncherOptions::fullscreen},
    {KELPWAR_SWITCH_SW, &LauncherOptions::software},
    {KELPWAR_SWITCH_HW, &LauncherOptions::hardware},
};

static_assert(sizeof(FILE_ORDER) / sizeof(FILE_ORDER[0]) == OPTION_COUNT, "one entry per option word");
static_assert(sizeof(SWITCH_ORDER) / sizeof(SWITCH_ORDER[0]) == OPTION_COUNT, "one switch per option word");

// Cuts a text into lines as it arrives, keeping at most OPTION_LINE_MAX characters of each:
// a longer line is marked and can match nothing.
class LineFeeder {
public:
    // Keeps a reference, so the options must outlive the feeder; each matching line changes them
    // at once.
    explicit LineFeeder(LauncherOptions& options) : options_(options) {}

    // A chunk may end in the middle of a word: the unfinished line stays in line_ and the next
    // call carries on from there.
    void feed(const char* data, size_t size) {
        for (size_t i = 0; i < size; ++i) {
            char c = data[i];
            if (c == '\n') {
                end_line();
            } else if (line_.size() < size_t(OPTION_LINE_MAX) + 1) {
                line_.push_back(c);  // one over the limit marks a line too long to be a word
            }
        }
    }

    // The last line needs no line end.
    void finish() {
        if (!line_.empty()) end_line();
    }

private:
    void end_line() {
        // The carriage return goes before the length is checked, so a word of exactly
        // OPTION_LINE_MAX characters still counts when its line ends in CR LF.
        if (!line_.empty() && line_.back() == '\r') line_.pop_back();
        if (line_.size() <= size_t(OPTION_LINE_MAX)) apply_option_line(options_, line_);
        line_.clear();
    }

    LauncherOptions& options_;
    std::string line_;
};

// Takes the error number as an argument, so a caller can save errno before a close that might
// change it.
std::string reason(const char* what, const std::string& path, int error_number) {
    return std::string(what) + " " + path + ": " + std::strerror(error_number) + ".";
}

}  // namespace

// The whole line must equal a word, case and blanks included; an unknown or empty line changes
// nothing. A repeated word is harmless, and if both surfaces are named the later line wins.
void apply_option_line(LauncherOptions& options, const std::string& line) {
    for (const OptionWord& w : FILE_ORDER) {
        if (line != option_word(w)) continue;
        options.*w.field = true;
        // The two surfaces are radio buttons: checking one clears the other.
        if (w.field == &LauncherOptions::software) options.hardware = false;
        if (w.field == &LauncherOptions::hardware) options.software = false;
    }
}

LauncherOptions options_from_text(const std::string& text) {
    LauncherOptions options;
    LineFeeder feeder(options);
    feeder.feed(text.data(), text.size());
    feeder.finish();
    return options;
}

// Only checked options are written, so a missing word means unchecked, and with nothing checked
// the text is empty.
std::string options_file_text(const LauncherOptions& options) {
    std::string text;
    for (const OptionWord& w : FILE_ORDER) {
        if (options.*w.field) text += std::string(option_word(w)) + "\r\n";
    }
    return text;
}

// A missing file is a failure like any other. Whenever this returns false, error holds the reason
// and options holds the default values, not what the caller passed in.
bool read_options_file(const std::string& path, LauncherOptions& options, std::string& error) {
    options = LauncherOptions();
    // Non-blocking, so a pipe or device put in the file's place cannot hang the start.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = reason("Cannot read", path, errno);
        return false;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        int e = errno;
        ::close(fd);
        error = reason("Cannot read", path, e);
        return false;
    }
    // The check is made on the open descriptor, so it concerns the very file that is read below. A
    // folder can be opened for reading and is turned away here.
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        error = "Cannot read " + path + ": it is not a file.";
        return false;
    }
    // Lines are gathered in a local copy, so a read error halfway through leaves no half-read
    // options with the caller.
    LauncherOptions read;
    LineFeeder feeder(read);
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            // A signal that arrives before any data is no failure; the read is tried again.
            if (errno == EINTR) continue;
            int e = errno;
            ::close(fd);
            error = reason("Cannot read", path, e);
            return false;
        }
        feeder.feed(buffer, size_t(n));
    }
    ::close(fd);
    // Must come before the copy below, or a last word without a line end would be lost.
    feeder.finish();
    options = read;
    return true;
}

bool write_options_file(const std::string& path, const LauncherOptions& options, std::string& error) {
    int e = 0;
    if (replace_file(path, options_file_text(options), e)) return true;
    error = reason("Cannot write", path, e);
    return false;
}

// Each word is followed by a blank, the last one too. With sound and fullscreen checked the text
// is the token, the sound switch and the fullscreen switch, in that order.
std::string parameter_string(const LauncherOptions& options) {
    std::string text = std::string(KELPWAR_LAUNCH_TOKEN) + " ";
    for (const OptionWord& w : SWITCH_ORDER) {
        if (options.*w.field) text += std::string(w.game_switch) + " ";
    }
    return text;
}

// Runs of blanks and blanks at either end give no empty words: "a  b " becomes "a" and "b". Only
// the space character separates; a tab stays part of its word.
std::vector<std::string> split_at_blanks(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (c == ' ') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word.push_back(c);
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

// The program's name comes first, as argv[0] by convention, then the token and the switches.
std::vector<std::string> game_arguments(const LauncherOptions& options) {
    std::vector<std::string> arguments{KELPWAR_GAME_PROGRAM};
    for (std::string& word : split_at_blanks(parameter_string(options))) arguments.push_back(word);
    return arguments;
}

const ClickZone click_zones[CLICK_ZONE_COUNT] = {
    {"Image6", "Play", 152, 72, 113, 65, ZoneAction::PLAY},
    {"Image4", "Options", 24, 128, 137, 57, ZoneAction::OPTIONS},
    {"Image5", "Options", 160, 136, 65, 49, ZoneAction::OPTIONS},
    {"Image7", "Intro", 40, 200, 145, 49, ZoneAction::NONE},
    {"Image2", "Exit", 192, 248, 97, 57, ZoneAction::CLOSE},
    {"Image3", "", 304, 0, 17, 17, ZoneAction::CLOSE},
};

// The right and bottom edges lie outside a zone. Where zones overlap, the earlier entry wins:
// (155, 130) is inside both Image6 and Image4 and gives Image6. The result points into the table,
// so the main window can compare the zones of press and release by address.
const ClickZone* zone_at(int x, int y) {
    for (const ClickZone& z : click_zones) {
        if (x >= z.left && x < z.left + z.width && y >= z.top && y < z.top + z.height) return &z;
    }
    return nullptr;
}

// While the options dialog is open main_enabled is false and no key acts. No key leads to the
// options.
ZoneAction key_action(const LauncherState& state, int key) {
    if (!state.main_enabled) return ZoneAction::NONE;
    switch (key) {
        case KEY_RETURN:
        case KEY_KEYPAD_ENTER: return ZoneAction::PLAY;
        case KEY_ESCAPE: return ZoneAction::CLOSE;
        default: return ZoneAction::NONE;
    }
}

// Resets the whole state, not just the options, so it belongs at start, before any dialog is open.
bool create_options(LauncherState& state, const std::string& path, std::string& error) {
    state = LauncherState();
    return read_options_file(path, state.options, error);
}

// Changes the state alone; the caller shows the dialog. The main window ignores clicks and keys
// until press_ok succeeds.
void open_options(LauncherState& state) {
    state.main_enabled = false;
    state.options_visible = true;
}

// The file is written first. If that fails the state is untouched: the old options stay in force,
// the dialog remains open and the main window stays disabled, so OK can be pressed again.
bool press_ok(LauncherState& state, const LauncherOptions& controls, const std::string& path, std::string& error) {
    if (!write_options_file(path, controls, error)) return false;
    state.options = controls;
    state.options_visible = false;
    state.main_enabled = true;
    return true;
}
