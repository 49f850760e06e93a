// The launcher on a player's desktop: the game window's scale and the player's own game folder
// of an installed game.
#include "launcher/launcher.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

// ---- The window's scale ----

namespace {

constexpr const char* SCALING_VARIABLE = "SDL12COMPAT_WINDOW_SCALING";
constexpr const char* METHOD_VARIABLE = "SDL12COMPAT_SCALE_METHOD";
constexpr const char* SHARP_PIXELS = "nearest";
// The window may take this share of the screen, in tenths.
constexpr long SCREEN_SHARE_TENTHS = 9;

// A whole number from 1 to MAX_WINDOW_SCALE, digits only; 0 for anything else.
int forced_scale(const char* text) {
    if (!text || !*text) return 0;
    long value = 0;
    for (const char* c = text; *c; ++c) {
        // Anything but a digit ends it at once, so "+2" and "2 " are no choice; leading zeros
        // pass, and "02" is 2.
        if (*c < '0' || *c > '9') return 0;
        value = value * 10 + (*c - '0');
        // Checked after every digit, so value is at most 16 before the next one is added and 169
        // after it; a very long number cannot overflow.
        if (value > MAX_WINDOW_SCALE) return 0;
    }
    return int(value);
}

bool has_variable(const std::vector<std::string>& environment, const char* name) {
    const size_t length = std::strlen(name);
    for (const std::string& e : environment) {
        // The character after the name must be '=', so a longer name that starts the same does not
        // match. A variable set to nothing counts as present.
        if (e.size() > length && e.compare(0, length, name) == 0 && e[length] == '=') return true;
    }
    return false;
}

}  // namespace

int window_scale(int screen_width, int screen_height, const char* forced) {
    if (int scale = forced_scale(forced)) return scale;
    int scale = 1;
    // Each round tests the next scale up, in whole numbers with both sides times ten. On a
    // 1920x1080 screen scale 2 fits: 12800 <= 17280 across and 9600 <= 9720 down. Scale 3 needs
    // 19200 across, so the result is 2. A size of 0 fails the first test and leaves 1.
    while (scale < MAX_WINDOW_SCALE &&
           long(GAME_WIDTH) * (scale + 1) * 10 <= long(screen_width) * SCREEN_SHARE_TENTHS &&
           long(GAME_HEIGHT) * (scale + 1) * 10 <= long(screen_height) * SCREEN_SHARE_TENTHS)
        ++scale;
    return scale;
}

std::string scale_choice(const char* variable, const PlayerConfig& config) {
    // A variable set to an empty string still wins over the setting: window_scale then finds no
    // number in it and the screen decides.
    if (variable) return variable;
    const int scale = config.value(SETTING_WINDOW_SCALE);
    return scale == WINDOW_SCALE_FIT ? std::string() : std::to_string(scale);
}

std::vector<std::string> game_environment(const std::vector<std::string>& environment, int scale, bool fullscreen) {
    std::vector<std::string> result = environment;
    if (fullscreen) return result;
    if (!has_variable(environment, SCALING_VARIABLE))
        result.push_back(std::string(SCALING_VARIABLE) + "=" + std::to_string(scale < 1 ? 1 : scale));
    if (!has_variable(environment, METHOD_VARIABLE)) result.push_back(std::string(METHOD_VARIABLE) + "=" + SHARP_PIXELS);
    return result;
}

LauncherOptions first_options() {
    LauncherOptions options;
    options.sound = true;
    options.effect1 = true;
    options.effect2 = true;
    return options;
}

// ---- The player's game folder ----

// The game and the launcher; a further installed program gets its line here.
const char* const INSTALLED_PROGRAMS[] = {"kelpwar", "launcher", "kelpwar-check", "kelpwar-text"};
const int INSTALLED_PROGRAM_COUNT = int(sizeof(INSTALLED_PROGRAMS) / sizeof(INSTALLED_PROGRAMS[0]));
const char* const PLAYER_FILES[] = {"SCRIPT/topten.scr"};
const int PLAYER_FILE_COUNT = int(sizeof(PLAYER_FILES) / sizeof(PLAYER_FILES[0]));

std::string player_folder(const char* xdg_data_home, const char* home, std::string& error) {
    // Testing the first character for '/' also rejects an empty value, so an empty XDG_DATA_HOME
    // falls through to HOME.
    if (xdg_data_home && xdg_data_home[0] == '/') return std::string(xdg_data_home) + "/kelpwar";
    if (home && home[0] == '/') return std::string(home) + "/.local/share/kelpwar";
    error = "Cannot find a folder for the game's files: neither XDG_DATA_HOME nor HOME names one.";
    return "";
}

namespace {

std::string failure(const char* what, const fs::path& path, const std::error_code& code) {
    return std::string("Cannot ") + what + " " + path.string() + ": " + code.message() + ".";
}

bool is_player_file(const fs::path& relative) {
    for (int i = 0; i < PLAYER_FILE_COUNT; ++i)
        if (relative == fs::path(PLAYER_FILES[i])) return true;
    return false;
}

// A real folder at path (a link in its place is replaced; the player's own folder is kept).
bool make_folder(const fs::path& path, std::string& error) {
    std::error_code code;
    // symlink_status looks at the entry itself. With status, a link to a folder would pass for a
    // folder, and what is made beneath it would land in the link's target.
    fs::file_status status = fs::symlink_status(path, code);
    if (fs::is_symlink(status)) fs::remove(path, code);
    status = fs::symlink_status(path, code);
    if (fs::is_directory(status)) return true;
    if (fs::exists(status)) {
        error = failure("make the folder", path, std::make_error_code(std::errc::file_exists));
        return false;
    }
    // create_directories makes missing parents too. It also returns false when there was nothing
    // left to create, so a folder that is there by now is a success.
    if (!fs::create_directories(path, code) && !fs::is_directory(path)) {
        if (!code) code = std::make_error_code(std::errc::not_a_directory);
        error = failure("make the folder", path, code);
        return false;
    }
    return true;
}

// A link at path to target; an existing link is pointed at target, anything else is kept.
bool make_link(const fs::path& target, const fs::path& path, std::string& error) {
    std::error_code code;
    fs::file_status status = fs::symlink_status(path, code);
    if (fs::exists(status) && !fs::is_symlink(status)) return true;
    if (fs::is_symlink(status)) {
        if (fs::read_symlink(path, code) == target) return true;
        // create_symlink does not replace an entry, so the old link has to go first; if it stays,
        // create_symlink fails and its error is the one reported.
        fs::remove(path, code);
    }
    fs::create_symlink(target, path, code);
    if (code) {
        error = failure("make the link", path, code);
        return false;
    }
    return true;
}

// Copies the shipped file when the player has none; the copy is the player's to write.
bool copy_once(const fs::path& shipped, const fs::path& path, std::string& error) {
    std::error_code code;
    fs::file_status status = fs::symlink_status(path, code);
    if (fs::is_symlink(status)) fs::remove(path, code);  // a link here would let the game write into the data
    else if (fs::exists(status)) return true;
    fs::copy_file(shipped, path, code);
    // The copy can take over the shipped file's mode, which may be read-only; adding the owner's
    // read and write bits leaves the others alone.
    if (!code) fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, code);
    if (code) {
        error = failure("copy the file", path, code);
        return false;
    }
    return true;
}

// Compares names element by element without looking at the disk: /data/kelpwar2 is not inside
// /data/kelpwar, though the text starts the same. The folder itself counts as inside.
bool inside(const fs::path& path, const fs::path& folder) {
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (p == path.end() || *p != *f) return false;
    }
    return true;
}

}  // namespace

// The root comes first because everything else goes into it. A failure returns at once and keeps
// what was made so far; the steps accept what is already in place, so the next start can carry on
// from there.
bool prepare_player_folder(const Installation& installation, const std::string& folder, std::string& error) {
    const fs::path root(folder), data(installation.data), programs(installation.programs);
    if (!make_folder(root, error)) return false;
    for (int i = 0; i < INSTALLED_PROGRAM_COUNT; ++i) {
        if (!make_link(programs / INSTALLED_PROGRAMS[i], root / INSTALLED_PROGRAMS[i], error)) return false;
    }
    std::error_code code;
    fs::recursive_directory_iterator walk(data, code), end;
    if (code) {
        error = failure("read the game's data in", data, code);
        return false;
    }
    // A folder is visited before its contents, so make_folder has made the parent by the time a
    // file in it is linked or copied.
    for (; walk != end; walk.increment(code)) {
        if (code) {
            error = failure("read the game's data in", data, code);
            return false;
        }
        // With /data as the data folder, /data/SCRIPT/topten.scr gives SCRIPT/topten.scr, which
        // is_player_file matches, so it is copied to the same place below root.
        const fs::path relative = walk->path().lexically_relative(data);
        const fs::path path = root / relative;
        if (walk->is_directory(code)) {
            if (!make_folder(path, error)) return false;
        } else if (is_player_file(relative)) {
            if (!copy_once(walk->path(), path, error)) return false;
        } else if (!make_link(walk->path(), path, error)) {
            return false;
        }
    }
    // Links left from files that are no longer shipped.
    std::vector<fs::path> stale;
    // Stale links are only gathered here and removed after the walk, so the folder does not change
    // under the iterator.
    for (fs::recursive_directory_iterator old(root, code); !code && old != end; old.increment(code)) {
        if (!old->is_symlink(code)) continue;
        const fs::path target = fs::read_symlink(old->path(), code);
        // A link must lead into the data folder and its target must be gone; a player's own link
        // to somewhere else stays, even a broken one.
        if (!code && inside(target, data) && !fs::exists(fs::symlink_status(target, code))) stale.push_back(old->path());
        code.clear();
    }
    for (const fs::path& link : stale) fs::remove(link, code);
    const fs::path options = root / OPTIONS_FILE;
    if (!fs::exists(fs::symlink_status(options, code))) {
        std::string reason;
        if (!write_options_file(options.string(), first_options(), reason)) {
            error = reason;
            return false;
        }
    }
    return true;
}

std::string folder_to_watch_in(const Installation& installation, const std::string& player_folder) {
    std::error_code code;
    // SCRIPT is tested rather than the folder itself, so a player folder without it falls back to
    // the shipped data; an error while looking counts as not there.
    if (!player_folder.empty() && fs::is_directory(fs::path(player_folder) / "SCRIPT", code)) return player_folder;
    return installation.data;
}
