// The theatre's controls and the times of a run as the watcher reads and types them.
#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "game/theatre/theatre.h"

namespace {

// Stands for "no pad button" in the table below; watch_control_of skips the pad test for such a
// row.
constexpr int NO_PAD_BUTTON = PAD_BUTTON_COUNT;

const char* const SPEED_NAMES[WATCH_SPEED_COUNT] = {"x0.25", "x0.5", "x1", "x2", "x4", "x8"};
// Quarters keep x0.25 a whole number: 4 is normal speed, 32 is x8. The order must match
// SPEED_NAMES, since one index serves both.
constexpr int SPEED_QUARTERS[WATCH_SPEED_COUNT] = {1, 2, 4, 8, 16, 32};

// Reads digits only, at most nine of them; false for none or for anything else.
bool read_whole(const std::string& text, uint32_t& value) {
    // Nine digits reach at most 999999999, so the sum below cannot overflow 32 bits. On a bad
    // character value is left half read, so callers use it only after true.
    if (text.empty() || text.size() > 9) return false;
    value = 0;
    for (char c : text) {
        // isdigit is undefined for a negative char, hence the cast.
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        value = value * 10 + uint32_t(c - '0');
    }
    return true;
}

}  // namespace

const std::vector<WatchBinding>& watch_bindings() {
    // Built on the first call and kept, so the reference stays valid. A control with a second
    // button takes a row of its own, with SDLK_UNKNOWN as its key.
    static const std::vector<WatchBinding> table = {
        {SDLK_SPACE, PAD_START, WatchControl::PAUSE},
        {SDLK_PERIOD, NO_PAD_BUTTON, WatchControl::STEP_FORWARD},
        {SDLK_COMMA, NO_PAD_BUTTON, WatchControl::STEP_BACK},
        {SDLK_RIGHT, PAD_RIGHT_SHOULDER, WatchControl::SKIP_FORWARD},
        {SDLK_LEFT, PAD_LEFT_SHOULDER, WatchControl::SKIP_BACK},
        {SDLK_HOME, NO_PAD_BUTTON, WatchControl::TO_START},
        {SDLK_UP, PAD_DPAD_UP, WatchControl::FASTER},
        {SDLK_DOWN, PAD_DPAD_DOWN, WatchControl::SLOWER},
        {SDLK_ESCAPE, PAD_BACK, WatchControl::LEAVE},
        {SDLK_UNKNOWN, PAD_B, WatchControl::LEAVE},
    };
    return table;
}

bool watch_control_of(const SDL_Event& event, WatchControl& control) {
    for (const WatchBinding& b : watch_bindings()) {
        // SDL reports keys it cannot name as SDLK_UNKNOWN; without the guard such a key would
        // match the last row and leave.
        const bool key = event.type == SDL_KEYDOWN && b.key != SDLK_UNKNOWN && event.key.keysym.sym == b.key;
        const bool pad = event.type == SDL_JOYBUTTONDOWN && b.pad_button != NO_PAD_BUTTON && event.jbutton.button == b.pad_button;
        if (key || pad) {
            control = b.control;
            return true;
        }
    }
    return false;
}

int watch_speed_quarters(int speed) {
    // An index outside the table falls back to normal speed.
    return speed >= 0 && speed < WATCH_SPEED_COUNT ? SPEED_QUARTERS[speed] : SPEED_QUARTERS[WATCH_NORMAL_SPEED];
}

const char* watch_speed_name(int speed) {
    return speed >= 0 && speed < WATCH_SPEED_COUNT ? SPEED_NAMES[speed] : SPEED_NAMES[WATCH_NORMAL_SPEED];
}

bool parse_run_time(const std::string& text, uint32_t& milliseconds) {
    const size_t colon = text.find(':');
    uint32_t minutes = 0, seconds = 0;
    if (colon == std::string::npos) {
        // Without a colon the text is plain seconds and may pass 59: "90" gives 90000. The limit
        // keeps the product by 1000 within 32 bits.
        if (!read_whole(text, seconds) || seconds > UINT32_MAX / 1000) return false;
    } else {
        const std::string after = text.substr(colon + 1);
        // "1:30" gives 90000; "1:5" and ":30" are refused. Minutes stop at 71581, so that even
        // with 59 seconds the milliseconds fit.
        if (after.size() != 2 || !read_whole(text.substr(0, colon), minutes) || !read_whole(after, seconds) ||
            seconds >= 60 || minutes > (UINT32_MAX / 1000 - 59) / 60)
            return false;
    }
    milliseconds = (minutes * 60 + seconds) * 1000;
    return true;
}

std::string run_time_text(uint32_t milliseconds) {
    const uint32_t seconds = milliseconds / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%u:%02u", seconds / 60, seconds % 60);
    return text;
}

std::string run_date_text(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    std::time_t when = 0;
    std::tm utc{};
    // run-YYYYMMDD-HHMMSS-NN.kwr or top-...: the name was made in UTC.
    const auto number = [&name](size_t at, size_t count, int& value) {
        uint32_t read = 0;
        // Checked before substr, which throws when the start lies past the end.
        if (at + count > name.size() || !read_whole(name.substr(at, count), read)) return false;
        value = int(read);
        return true;
    };
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The length test comes first so that name[12] exists; the date fills positions 4 to 11 and
    // the time 13 to 18.
    const bool named = (name.compare(0, 4, "run-") == 0 || name.compare(0, 4, "top-") == 0) && name.size() > 19 &&
                       name[12] == '-' && number(4, 4, year) && number(8, 2, month) && number(10, 2, day) &&
                       number(13, 2, hour) && number(15, 2, minute) && number(17, 2, second);
    if (named && month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour < 24 && minute < 60 && second < 61) {
        utc.tm_year = year - 1900;
        utc.tm_mon = month - 1;
        utc.tm_mday = day;
        utc.tm_hour = hour;
        utc.tm_min = minute;
        utc.tm_sec = second;
        // timegm reads the fields as UTC, where mktime would take them as local time.
        when = timegm(&utc);
    } else {
        struct stat seen;
        // Any other name is dated by the file's last modification; a file that cannot be examined
        // gives an empty text.
        if (stat(path.c_str(), &seen) != 0) return {};
        when = seen.st_mtime;
    }
    std::tm local{};
    // Shown in the watcher's own time zone, so the day can differ from the one in the name.
    if (!localtime_r(&when, &local)) return {};
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

std::string past_the_end_line(uint32_t at_ms, uint32_t length_ms) {
    // Both times drop their fraction: a run of 89999 ms reads 1:29.
    return "Cannot start watching at " + run_time_text(at_ms) + ": the run is " + run_time_text(length_ms) + " long";
}
