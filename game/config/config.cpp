// The table of settings and controls, and kelpwar.cfg: reading it line by line, writing it whole.
#include "game/config/config.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

// Turns lines of text into a PlayerConfig and a PlayerConfig back into text, with SETTING_TABLE
// and ACTION_TABLE driving both directions. Reading starts from the defaults: read_config_file
// loads the bytes, config_from_text cuts them into lines, and apply_config_line changes one
// setting or binding. A line that can't be used leaves the config as it was and adds a message to
// the caller's list. Writing builds the whole text from setting_line and bind_line, and
// replace_file puts it in place by a rename.
const char* const SCALE_WORDS[] = {"fit", "1", "2", "3"};
// The position of a word is the number stored for it, so "first" is 1. Reordering a list changes
// what stored numbers mean, and low and high in SETTING_TABLE must stay inside the list.
const char* const INTRO_WORDS[] = {"every", "first", "skippable"};

constexpr int PAD_A_INPUT = 0, PAD_B_INPUT = 1, PAD_X_INPUT = 2, PAD_Y_INPUT = 3, PAD_BACK_INPUT = 4,
              PAD_START_INPUT = 6, PAD_RIGHT_SHOULDER_INPUT = 10, PAD_DPAD_UP_INPUT = 11, PAD_DPAD_DOWN_INPUT = 12,
              PAD_DPAD_LEFT_INPUT = 13, PAD_DPAD_RIGHT_INPUT = 14;
// Stick directions are numbered on from PAD_INPUT_FIRST_STICK, which lets pad() take them in the
// same way as buttons.
constexpr int LEFT_X_BACK = PAD_INPUT_FIRST_STICK, LEFT_X_ON = PAD_INPUT_FIRST_STICK + 1,
              LEFT_Y_UP = PAD_INPUT_FIRST_STICK + 2, LEFT_Y_DOWN = PAD_INPUT_FIRST_STICK + 3;
constexpr int KEY_TAB = 9, KEY_RETURN = 13, KEY_ESCAPE = 27, KEY_P = 112, KEY_UP = 273, KEY_DOWN = 274,
              KEY_RIGHT = 275, KEY_LEFT = 276;
constexpr int MOUSE_LEFT = 1, MOUSE_MIDDLE = 2, MOUSE_RIGHT = 3;

// The code is cut to 16 bits, so a value above 65535 would turn into a different input.
constexpr Input key(int code) { return {InputKind::KEY, uint16_t(code)}; }
constexpr Input mouse(int button) { return {InputKind::MOUSE, uint16_t(button)}; }
constexpr Input pad(int code) { return {InputKind::PAD, uint16_t(code)}; }

// Only the first count inputs mean anything; default_binding copies no more than those.
struct DefaultBinding {
    int count;
    Input inputs[MAX_ACTION_INPUTS];
};
// Today's controls, in the order of the actions.
const DefaultBinding DEFAULT_BINDINGS[ACTION_COUNT] = {
    {3, {key(KEY_LEFT), pad(PAD_DPAD_LEFT_INPUT), pad(LEFT_X_BACK)}},
    {3, {key(KEY_RIGHT), pad(PAD_DPAD_RIGHT_INPUT), pad(LEFT_X_ON)}},
    {3, {mouse(MOUSE_LEFT), pad(PAD_A_INPUT), pad(PAD_INPUT_RIGHT_TRIGGER)}},
    {4, {mouse(MOUSE_RIGHT), mouse(MOUSE_MIDDLE), pad(PAD_X_INPUT), pad(PAD_INPUT_LEFT_TRIGGER)}},
    {3, {key(KEY_TAB), pad(PAD_Y_INPUT), pad(PAD_RIGHT_SHOULDER_INPUT)}},
    {2, {key(KEY_P), pad(PAD_START_INPUT)}},
    {2, {key(KEY_ESCAPE), pad(PAD_BACK_INPUT)}},
    {3, {key(KEY_UP), pad(PAD_DPAD_UP_INPUT), pad(LEFT_Y_UP)}},
    {3, {key(KEY_DOWN), pad(PAD_DPAD_DOWN_INPUT), pad(LEFT_Y_DOWN)}},
    {3, {key(KEY_RETURN), pad(PAD_A_INPUT), pad(PAD_START_INPUT)}},
    {2, {key(KEY_ESCAPE), pad(PAD_B_INPUT)}},
};

// A word as a line of the log shows it: printable characters as they are, the rest as \xNN, and
// no more than a screen line of it.
std::string shown(std::string_view word) {
    constexpr size_t MOST_SHOWN = 40;
    std::string out = "'";
    for (size_t i = 0; i < word.size() && i < MOST_SHOWN; ++i) {
        // Unsigned, so that a byte above 127 prints as two hex digits and not as a sign-extended
        // number that would not fit in escaped.
        const unsigned char c = static_cast<unsigned char>(word[i]);
        // The backslash is escaped as well, so a typed \x41 can't be mistaken for an escaped byte.
        if (c >= 32 && c < 127 && c != '\\') {
            out += char(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        }
    }
    // The limit counts bytes of the word, not characters put out: 40 unprintable bytes take 160
    // characters.
    if (word.size() > MOST_SHOWN) out += "...";
    return out + "'";
}

// The words of a line up to a word that starts a comment; blanks and tabs part them.
std::vector<std::string_view> words_of(std::string_view line) {
    // The words are views into the line and stay valid only as long as its text does.
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        // Only a '#' at the start of a word opens a comment: "bind fire key:a # note" has three
        // words, while the '#' in "key:#" stays part of its word.
        if (i == line.size() || line[i] == '#') break;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Only word is folded to lower case. expected must already be lower case, so a table name with a
// capital would not match any line.
bool lower_equal(std::string_view word, const char* expected) {
    const size_t n = std::strlen(expected);
    if (word.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        char c = word[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != expected[i]) return false;
    }
    return true;
}

// A whole number in range; any number of digits is read without overflow.
bool number_in_range(std::string_view word, int32_t low, int32_t high, int32_t& value) {
    size_t i = 0;
    const bool negative = !word.empty() && word[0] == '-';
    if (!word.empty() && (word[0] == '-' || word[0] == '+')) i = 1;
    // An empty word or a lone sign has no digits and is refused.
    if (i == word.size()) return false;
    int64_t v = 0;
    for (; i < word.size(); ++i) {
        if (word[i] < '0' || word[i] > '9') return false;
        // Past 2^40 further digits are still checked but no longer added. The value then stays
        // below about 1.1e13, which fits 64 bits and lies outside every 32-bit range, so the test
        // against low and high refuses it.
        if (v < INT64_C(1) << 40) v = v * 10 + (word[i] - '0');
    }
    if (negative) v = -v;
    if (v < low || v > high) return false;
    // Written only on success; after a false return the caller's variable is as it was.
    value = int32_t(v);
    return true;
}

// What a setting takes, for the line that says a value is wrong.
std::string takes(const SettingInfo& s) {
    switch (s.type) {
        case SettingType::YES_NO: return "yes or no";
        case SettingType::NUMBER: return "a whole number from " + std::to_string(s.low) + " to " + std::to_string(s.high);
        case SettingType::CHOICE: {
            std::string out;
            for (int i = s.low; i <= s.high; ++i) {
                // The last word is joined with " or " and those between with commas, so
                // window_scale gives "fit, 1, 2 or 3".
                if (i > s.low) out += i == s.high ? " or " : ", ";
                out += s.words[i];
            }
            return out;
        }
    }
    return "";
}

std::string value_word(const SettingInfo& s, int32_t value) {
    switch (s.type) {
        case SettingType::YES_NO: return value ? "yes" : "no";
        case SettingType::NUMBER: return std::to_string(value);
        // A number outside the range is shown as the default's word, which keeps the index inside
        // words and the written line readable by apply_config_line. A NUMBER is written as it
        // stands, without a range test.
        case SettingType::CHOICE: return value >= s.low && value <= s.high ? s.words[value] : s.words[s.default_value];
    }
    return "";
}

// Returns an empty string when the binding was taken and otherwise the message for the player.
// words[0] is the word "bind" itself, so the action is words[1] and the inputs follow.
std::string read_bind(PlayerConfig& config, const std::vector<std::string_view>& words) {
    std::string actions;
    for (int a = 0; a < ACTION_COUNT; ++a) actions += std::string(a ? ", " : "") + ACTION_TABLE[a].name;
    if (words.size() < 2) return "bind needs an action (" + actions + ") and its inputs";
    int action = -1;
    for (int a = 0; a < ACTION_COUNT; ++a)
        if (lower_equal(words[1], ACTION_TABLE[a].name)) action = a;
    if (action < 0) return "bind: no action is called " + shown(words[1]) + " (" + actions + ")";
    // Collected in a local first, so an input refused halfway leaves the action's old binding
    // whole. A line with no inputs is valid and leaves the action without any.
    Binding binding;
    for (size_t i = 2; i < words.size(); ++i) {
        Input input;
        if (!parse_input(words[i], input))
            return std::string("bind ") + ACTION_TABLE[action].name + ": " + shown(words[i]) +
                   " is no input (key:NAME, mouse:NAME or pad:NAME)";
        // Tested before the limit, so a repeated input is skipped and can't cause the "more than"
        // message.
        if (binding.has(input)) continue;
        if (binding.count == MAX_ACTION_INPUTS)
            return std::string("bind ") + ACTION_TABLE[action].name + ": more than " +
                   std::to_string(MAX_ACTION_INPUTS) + " inputs";
        binding.inputs[binding.count++] = input;
    }
    // Replaces the whole binding: of two lines for one action the later one wins, and their inputs
    // are not joined.
    config.bindings[action] = binding;
    return "";
}

// Takes the error number as an argument because errno may have been changed by a later call, such
// as close.
std::string reason(const char* what, const std::string& path, int error_number) {
    return std::string(what) + " " + path + ": " + std::strerror(error_number);
}

// A write may take only part of the text, so the loop goes on from where the last one stopped. On
// false, errno still holds the cause for replace_file.
bool write_all(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            // A signal broke in before anything was written; the same piece is tried again.
            if (errno == EINTR) continue;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

}  // namespace

// A row's position is its index in PlayerConfig::values. CHOICE rows need words, which the other
// types don't use. Names must be lower case for lower_equal, and a help text must stay on one
// line, since config_file_text puts a single '#' before it and a second line would be read as a
// setting. The last column says whether take_play_settings and play_setting_lines include the row.
const SettingInfo SETTING_TABLE[SETTING_COUNT] = {
    {"sound_volume", SettingType::NUMBER, 100, 0, 100, nullptr,
     "The sound effects' volume, 0 to 100 (sound itself is switched on in the launcher's options)", false},
    {"window_scale", SettingType::CHOICE, WINDOW_SCALE_FIT, 0, 3, SCALE_WORDS,
     "The window's size: fit (the largest that fits the screen), 1, 2 or 3 times 640 x 480", false},
    {"intro", SettingType::CHOICE, INTRO_EVERY, 0, 2, INTRO_WORDS,
     "The intro: every start, the first start only, or every start and skippable by any key, button or click "
     "(kept for the launcher; the game plays the intro every start as yet)",
     false},
    {"pad_aim_speed", SettingType::NUMBER, 100, 50, 200, nullptr,
     "The crosshair's speed under the pad's stick, in percent of the usual: 50 to 200", true},
    {"pad_aim_invert", SettingType::YES_NO, 0, 0, 1, nullptr,
     "The aiming stick pushed up moves the crosshair down: yes or no", true},
    {"pad_swap_sticks", SettingType::YES_NO, 0, 0, 1, nullptr,
     "The sticks swapped for a left hand: the right one steers and the left one aims", true},
    {"fire_toggle", SettingType::YES_NO, 0, 0, 1, nullptr,
     "Fire toggles: one press starts firing, the next stops it", true},
    {"confirm_leave", SettingType::YES_NO, 0, 0, 1, nullptr,
     "Leaving a level by a key asks first: yes or no (kept for the launcher; the game does not ask as yet)", true},
};

// The order is shared with DEFAULT_BINDINGS and PlayerConfig::bindings, so an action added or
// moved here has to be added or moved there too.
const ActionInfo ACTION_TABLE[ACTION_COUNT] = {
    {"slower", "The vessel slows down"},
    {"faster", "The vessel speeds up"},
    {"fire", "Fires the weapon at the crosshair"},
    {"plane", "Calls the plane over the crosshair"},
    {"weapon", "The next weapon"},
    {"pause", "Pauses the level"},
    {"leave", "Leaves the level"},
    {"up", "Menus: the button above"},
    {"down", "Menus: the button below"},
    {"choose", "Menus: chooses the button"},
    {"back", "Menus and questions: back, or no"},
};

// The order of the inputs counts: the same two inputs the other way round are a different binding.
// Entries past count are ignored.
bool Binding::operator==(const Binding& o) const {
    if (count != o.count) return false;
    for (int i = 0; i < count && i < MAX_ACTION_INPUTS; ++i)
        if (inputs[i] != o.inputs[i]) return false;
    return true;
}

// An action outside the table gets a Binding with nothing filled in.
Binding default_binding(int action) {
    Binding binding;
    if (action < 0 || action >= ACTION_COUNT) return binding;
    binding.count = DEFAULT_BINDINGS[action].count;
    for (int i = 0; i < binding.count; ++i) binding.inputs[i] = DEFAULT_BINDINGS[action].inputs[i];
    return binding;
}

PlayerConfig::PlayerConfig() {
    for (int s = 0; s < SETTING_COUNT; ++s) values[s] = SETTING_TABLE[s].default_value;
    for (int a = 0; a < ACTION_COUNT; ++a) bindings[a] = default_binding(a);
}

bool PlayerConfig::operator==(const PlayerConfig& o) const {
    for (int s = 0; s < SETTING_COUNT; ++s)
        if (values[s] != o.values[s]) return false;
    for (int a = 0; a < ACTION_COUNT; ++a)
        if (bindings[a] != o.bindings[a]) return false;
    return true;
}

// Settings not marked in_recordings, such as sound_volume and window_scale, keep the value they
// have in to; the bindings are all replaced.
void take_play_settings(PlayerConfig& to, const PlayerConfig& from) {
    for (int s = 0; s < SETTING_COUNT; ++s)
        if (SETTING_TABLE[s].in_recordings) to.values[s] = from.values[s];
    for (int a = 0; a < ACTION_COUNT; ++a) to.bindings[a] = from.bindings[a];
}

// An empty result means the line was applied or held nothing but blanks or a comment. With a
// message returned, config is unchanged. Setting names, actions and value words match in either
// case: "INTRO First" stores 1 for intro.
std::string apply_config_line(PlayerConfig& config, std::string_view line) {
    if (line.size() > MAX_CONFIG_LINE)
        return "the line is longer than " + std::to_string(MAX_CONFIG_LINE) + " characters";
    const std::vector<std::string_view> words = words_of(line);
    if (words.empty()) return "";
    // Looked at before the table, so a setting named "bind" could not be reached.
    if (lower_equal(words[0], "bind")) return read_bind(config, words);
    for (int index = 0; index < SETTING_COUNT; ++index) {
        const SettingInfo& s = SETTING_TABLE[index];
        if (!lower_equal(words[0], s.name)) continue;
        if (words.size() < 2) return std::string(s.name) + " needs a value: " + takes(s);
        if (words.size() > 2) return std::string(s.name) + " takes one value, not " + std::to_string(words.size() - 1);
        int32_t value = 0;
        // Kept apart from value because 0 is a valid value: "no" and an unknown word both leave
        // value at 0, and only read tells them apart.
        bool read = false;
        switch (s.type) {
            case SettingType::YES_NO:
                read = lower_equal(words[1], "yes") || lower_equal(words[1], "no");
                value = lower_equal(words[1], "yes") ? 1 : 0;
                break;
            case SettingType::NUMBER: read = number_in_range(words[1], s.low, s.high, value); break;
            case SettingType::CHOICE:
                for (int i = s.low; i <= s.high; ++i) {
                    if (!lower_equal(words[1], s.words[i])) continue;
                    read = true;
                    value = i;
                }
                break;
        }
        if (!read) return std::string(s.name) + " takes " + takes(s) + ", not " + shown(words[1]);
        config.values[index] = value;
        return "";
    }
    return "no setting is called " + shown(words[0]);
}

PlayerConfig config_from_text(std::string_view text, const std::string& name, std::vector<std::string>& problems) {
    PlayerConfig config;
    if (text.size() > MAX_CONFIG_BYTES) {
        problems.push_back(name + ": the file is longer than " + std::to_string(MAX_CONFIG_BYTES) +
                           " bytes; only that much of it is read");
        // Cut only after the message is added, as the size test needs the full length.
        // read_config_file passes at most one byte too many for this reason.
        text = text.substr(0, MAX_CONFIG_BYTES);
    }
    size_t at = 0;
    int number = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        // The last line may lack its newline. For "a\nb" the lines end at 1 and 3, at becomes 2
        // and then 4, and the loop stops.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        // Blank and comment lines are counted too, so the number in a message is the one an editor
        // shows.
        ++number;
        // Drops the carriage return of a file with Windows line ends, which would otherwise stick
        // to the last word and spoil its match.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string problem = apply_config_line(config, line);
        if (problem.empty()) continue;
        std::string named = name;
        named += ":" + std::to_string(number) + ": ";
        named += problem;
        problems.push_back(std::move(named));
    }
    return config;
}

PlayerConfig read_config_file(const std::string& path, std::vector<std::string>& problems) {
    // Non-blocking, so that a pipe put in the file's place cannot hold the start up.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A file that does not exist is an ordinary case and gives the defaults without a message;
        // other errors are reported.
        if (errno != ENOENT) problems.push_back(reason("Cannot read", path, errno) + "; the defaults are used");
        return PlayerConfig();
    }
    struct stat info;
    // Asks about the open descriptor, not the path, so the file tested is the one that is read.
    // Folders, pipes and devices are turned away.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        problems.push_back("Cannot read " + path + ": it is not a file; the defaults are used");
        return PlayerConfig();
    }
    std::string text;
    char buffer[4096];
    // One byte more than is ever read, so that a longer file is told apart.
    while (text.size() <= MAX_CONFIG_BYTES) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            // Saved before close, which may set errno itself.
            const int e = errno;
            ::close(fd);
            problems.push_back(reason("Cannot read", path, e) + "; the defaults are used");
            return PlayerConfig();
        }
        text.append(buffer, size_t(n));
    }
    ::close(fd);
    // Reads come in blocks of up to 4096 bytes and can run past the limit. One byte over is kept
    // so that config_from_text still notices and reports the long file.
    if (text.size() > MAX_CONFIG_BYTES + 1) text.resize(MAX_CONFIG_BYTES + 1);
    return config_from_text(text, path, problems);
}

std::string setting_line(const PlayerConfig& config, int setting) {
    if (setting < 0 || setting >= SETTING_COUNT) return "";
    const SettingInfo& s = SETTING_TABLE[setting];
    return std::string(s.name) + " " + value_word(s, config.values[setting]);
}

// An action without inputs gives just "bind fire", which read_bind takes back as an empty binding.
std::string bind_line(const PlayerConfig& config, int action) {
    if (action < 0 || action >= ACTION_COUNT) return "";
    std::string line = std::string("bind ") + ACTION_TABLE[action].name;
    const Binding& b = config.bindings[action];
    for (int i = 0; i < b.count && i < MAX_ACTION_INPUTS; ++i) line += " " + input_word(b.inputs[i]);
    return line;
}

// Each line is in the form apply_config_line reads, so applying them in turn to another config
// carries over the marked settings and all the controls.
std::vector<std::string> play_setting_lines(const PlayerConfig& config) {
    std::vector<std::string> lines;
    for (int s = 0; s < SETTING_COUNT; ++s)
        if (SETTING_TABLE[s].in_recordings) lines.push_back(setting_line(config, s));
    for (int a = 0; a < ACTION_COUNT; ++a) lines.push_back(bind_line(config, a));
    return lines;
}

// Built from the config alone: comments or unknown lines that a player put into the old file are
// not carried over. Values equal to the defaults are written as well.
std::string config_file_text(const PlayerConfig& config) {
    std::string text =
        "# Kelpwar's settings and controls, kept by the launcher. One setting a line; '#' starts a comment.\n"
        "# A control is bound to any number of inputs: key:NAME (the key's name, a blank written as _),\n"
        "# mouse:left, mouse:middle, mouse:right or mouse:N, pad:NAME (a, b, x, y, back, start,\n"
        "# leftshoulder, rightshoulder, lefttrigger, righttrigger, dpup, dpdown, dpleft, dpright,\n"
        "# leftstick, rightstick, leftx-, leftx+, lefty-, lefty+, rightx-, rightx+, righty-, righty+).\n";
    for (int s = 0; s < SETTING_COUNT; ++s)
        text += "\n# " + std::string(SETTING_TABLE[s].help) + "\n" + setting_line(config, s) + "\n";
    text += "\n# The controls.\n";
    for (int a = 0; a < ACTION_COUNT; ++a)
        text += "# " + std::string(ACTION_TABLE[a].help) + "\n" + bind_line(config, a) + "\n";
    return text;
}

// Writes a temporary file and renames it over path, so a reader finds either the old text or the
// whole new one. On failure path keeps its old content and error_number holds the first error met.
bool replace_file(const std::string& path, const std::string& text, int& error_number) {
    // The temporary file sits beside the real one, so the rename never crosses file systems.
    const size_t slash = path.rfind('/');
    // Keeps the slash, and is empty for a bare name. "a/kelpwar.cfg" written by process 42 gives
    // the temporary name "a/.kelpwar.cfg.42.tmp".
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = path.substr(folder.size());
    const std::string temporary = folder + "." + name + "." + std::to_string(::getpid()) + ".tmp";
    // O_TRUNC clears a leftover of the same name, and O_NOFOLLOW makes the open fail if that name
    // is a symbolic link.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        error_number = errno;
        return false;
    }
    // Flushed before the rename; otherwise a crash could leave the new name on a file whose data
    // had not reached the disk.
    bool written = write_all(fd, text) && ::fsync(fd) == 0;
    // Taken before close can change errno. It means something only when written is false.
    int e = errno;
    // close can be the first to report a failed write. If an earlier step has already failed, its
    // error is kept.
    if (::close(fd) != 0 && written) {
        written = false;
        e = errno;
    }
    if (written && ::rename(temporary.c_str(), path.c_str()) != 0) {
        written = false;
        e = errno;
    }
    if (!written) {
        ::unlink(temporary.c_str());
        error_number = e;
        return false;
    }
    return true;
}

// error is set only on failure; on success it keeps whatever the caller had in it.
bool write_config_file(const std::string& path, const PlayerConfig& config, std::string& error) {
    int e = 0;
    if (replace_file(path, config_file_text(config), e)) return true;
    error = reason("Cannot write", path, e);
    return false;
}
