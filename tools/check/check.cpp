// kelpwar-check's reading of a game folder: every script read the way its loader reads it, every
// picture and sound loaded with the game's own loaders, and the numbers that tie them together.
#include "tools/check/check.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <sstream>

#include "game/bonuses/bonuses.h"
#include "game/core/core.h"
#include "game/font/font.h"
#include "game/intro/intro.h"
#include "game/menu/menu.h"
#include "game/monsters/monsters.h"
#include "game/panel/panel.h"
#include "game/planes/planes.h"
#include "game/script/script.h"
#include "game/sound/sound.h"
#include "game/submarine/submarine.h"
#include "game/weapons/weapons.h"

namespace kelpcheck {

// Looks up by bare file name, without a folder, and returns null for a name that is not listed.
// The pointer leads into a static table, so it stays valid for the whole run. Checker::keyed and
// Checker::named_files dereference it untested, so they must be given listed names.
const Script* keyed_script(const std::string& file_name) {
    // The loaders' own key tables: a key added to a loader is checked with no change here.
    static const std::map<std::string, Script> table = {
        {"misc.scr", {settings_script_keys(), {}}},
        {"menu.scr", {menu_script_keys(), {}}},
        {"in.scr", {in_script_keys(), {}}},
        {"weapons.scr", {weapon_script_keys(), {}}},
        {"delo.scr", {submarine_script_keys(), {}}},
        {"potvory.scr", {monster_script_keys(), {}}},
        {"plane.scr", {plane_script_keys(), {}}},
        {"bonusy.scr", {bonus_script_keys(), {"rychlost_lodi/rychlost"}}},
    };
    auto found = table.find(file_name);
    return found == table.end() ? nullptr : &found->second;
}

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Accepts a decimal number that fills the whole word and fits 32 bits: "-4" and "+5" pass, while
// "12,3" fails because strtol stops at the comma. The test of the first character refuses the
// leading white space that strtol would skip.
bool is_int(const std::string& s) {
    if (s.empty()) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so a stale value would refuse a good
    // number.
    errno = 0;
    long v = std::strtol(s.c_str(), &end, 10);
    return *end == '\0' && (s[0] == '-' || s[0] == '+' || (s[0] >= '0' && s[0] <= '9')) && errno == 0 &&
           v >= INT32_MIN && v <= INT32_MAX;
}

// strtof also reads "inf" and "nan" and turns 1e99 into infinity; the isfinite test refuses all
// three.
bool is_float(const std::string& s) {
    if (s.empty()) return false;
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    return *end == '\0' && std::isfinite(v);
}

// Tests for count whole numbers joined by commas. With count 2, "10,20" passes, "10" fails for
// want of a second part, and "10,20,30" fails because a third part is left in the stream.
bool is_group(const std::string& s, int count) {
    std::stringstream in(s);
    for (int i = 0; i < count; ++i) {
        std::string part;
        if (!std::getline(in, part, ',') || !is_int(part)) return false;
    }
    std::string rest;
    return !std::getline(in, rest);
}

// These two keys open a new entry. Other keys without a value, such as [END], leave the entry
// number as it is.
bool is_marker(const char* key) { return std::strcmp(key, "*") == 0 || std::strcmp(key, "[*") == 0; }

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// Words the kind letters of a key table for error messages. A digit is the size of a group, so '2'
// gives "2 whole numbers joined by commas".
std::string expectation(char kind) {
    switch (kind) {
        case 'P': return "a picture's file name";
        case 'S': return "a sound's file name";
        case 'W': return "a word";
        case 'I': return "a whole number";
        case 'F': return "a number";
        default: return std::string(1, kind) + " whole numbers joined by commas";
    }
}

// Uses the same containment test as read_keyed, which asks here whether a bad value could itself
// be taken for a key.
bool holds_any_key(const std::string& word, const Script& script) {
    for (const Key& k : script.keys)
        if (word.find(k.key) != std::string::npos) return true;
    return false;
}

}  // namespace

// Splits a file at white space and keeps the line of each word, counted from 1. On failure the
// list is empty, *opened is false and errno holds the reason that Checker::words prints. opened
// may be null.
std::vector<Word> words_of(const std::string& path, bool* opened) {
    std::vector<Word> words;
    // Opened as the game opens it: by the name up to a zero byte, and only a plain file.
    const std::string name = path.c_str();
    struct stat kind;
    // Asking for a regular file before opening keeps a named pipe from blocking the check and a
    // directory from passing as an empty script.
    const bool plain = stat(name.c_str(), &kind) == 0 && S_ISREG(kind.st_mode);
    std::ifstream in;
    if (plain) in.open(name, std::ios::binary);
    if (opened) *opened = plain && static_cast<bool>(in);
    // Sets a reason for strerror when the path is not a plain file. If a plain file fails to open,
    // errno is left alone here.
    if (!plain) errno = stat(name.c_str(), &kind) != 0 ? ENOENT : S_ISDIR(kind.st_mode) ? EISDIR
                                                                                        : EINVAL;
    if (!plain || !in) return words;
    std::string text;
    // The last read usually comes up short and sets the stream's fail bit, so the loop goes by
    // gcount and keeps that partial chunk. The size is tested before each chunk, which stops the
    // reading at 16 MiB.
    char chunk[4096];
    while (text.size() < (16u << 20) && in.read(chunk, sizeof chunk).gcount() > 0) text.append(chunk, size_t(in.gcount()));
    int line = 1;
    size_t i = 0;
    while (i < text.size()) {
        if (is_space(text[i])) {
            if (text[i] == '\n') ++line;
            ++i;
            continue;
        }
        size_t start = i;
        while (i < text.size() && !is_space(text[i])) ++i;
        // A word cannot contain a newline, so the line counted up to its start is right for all of
        // it.
        words.push_back({text.substr(start, i - start), line});
    }
    return words;
}

std::string format(const Problem& p) {
    std::string where = p.file + (p.line > 0 ? ":" + std::to_string(p.line) : "");
    return where + (p.severity == Severity::ERROR ? ": error: " : ": warning: ") + p.message;
}

// Walks the words with one cursor, i, and tests each word against all keys of the table by
// containment, so one word can trigger several keys, each taking its values from the words that
// follow. Returns the values that passed; faults go to problems. markers may be null. Values read
// before the first opening marker have entry -1.
std::vector<Value> read_keyed(const std::vector<Word>& w, const Script& script, const std::string& shown,
                              std::vector<Problem>& problems, std::vector<Marker>* markers) {
    auto problem = [&](int line, Severity s, const std::string& message) {
        problems.push_back({shown, line, s, message});
    };
    std::vector<Value> values;
    int entry = -1;
    size_t i = 0;
    while (i < w.size()) {
        const Word& word = w[i++];
        bool any = false;
        int keys_in_word = 0;  // keys that read a value
        // Counted before a value is taken, so that an error on the first key can already say the
        // word holds two.
        for (const Key& other : script.keys)
            if (*other.values && word.text.find(other.key) != std::string::npos) ++keys_in_word;
        for (const Key& key : script.keys) {
            if (word.text.find(key.key) == std::string::npos) continue;
            any = true;
            // A key with no value kinds is a marker. It is stored with the number of values read
            // so far, which lets check_monsters replay values and markers in file order.
            if (!*key.values) {
                if (is_marker(key.key)) ++entry;
                if (markers) markers->push_back({key.key, entry, values.size(), word.line});
                continue;
            }
            const bool doubled = keys_in_word > 1;
            // True when the word merely contains the key, as "rychlost_lodi" contains "rychlost".
            // A pair listed in intended_double, as that one is for bonusy.scr, counts as meant and
            // its value is read and checked normally.
            const bool incidental = word.text != key.key && script.intended_double.count(word.text + "/" + key.key) == 0;
            // One character of key.values stands for one value, read from one following word.
            for (const char* v = key.values; *v; ++v) {
                const bool present = i < w.size();
                const std::string next = present ? w[i].text : "";
                const int line = word.line;
                bool ok = false;
                switch (*v) {
                    case 'P':
                    case 'S':
                    case 'W': ok = present; break;
                    case 'I': ok = is_int(next); break;
                    case 'F': ok = is_float(next); break;
                    // The kind is a digit character, so '2' - '0' asks is_group for two numbers.
                    default: ok = is_group(next, *v - '0'); break;
                }
                if (incidental) {
                    // The loader reads this key's value as well: harmless only when it finds none.
                    if (ok) {
                        problem(line, Severity::WARNING,
                                quoted(word.text) + " holds the key " + key.key + ", which reads " + quoted(next) +
                                    " too");
                        // The loader takes this word too, so the cursor has to pass it or every
                        // later value would be matched to the wrong key. If the word does not fit,
                        // it stays for the next round.
                        ++i;
                    }
                    break;
                }
                // A bad value ends this key, so its remaining kinds are not read. How the cursor
                // moves on depends on the word found.
                if (!ok) {
                    std::string message = std::string(key.key) + (v == key.values ? "" : "'s second value") +
                                          " expects " + expectation(*v) + ", found " +
                                          (present ? quoted(next) : "the end of the file");
                    if (doubled)
                        message += " (" + quoted(word.text) + " holds two keys and reads a value for each)";
                    problem(line, Severity::ERROR, message);
                    // A word that holds no key is then skipped by the loader: not a second problem.
                    if (present && !holds_any_key(next, script)) ++i;
                    break;
                }
                // A second value is stored under the key's name with "#2" added; check_planes
                // finds the frame count of a plane's picture that way. The text is kept as written
                // and converted later by number().
                values.push_back({std::string(key.key) + (v == key.values ? "" : "#2"), entry, next, line});
                ++i;
            }
        }
        if (!any) problem(word.line, Severity::WARNING, quoted(word.text) + " holds no key: the loader skips it");
    }
    return values;
}

namespace {

// What is remembered of a picture once its surface has been freed. error holds SDL's message and
// is filled when the file exists but did not load.
struct Picture {
    bool exists = false;
    bool loaded = false;
    int w = 0, h = 0, bpp = 0;
    bool palette = false;
    std::string error;
};

// Follows symbolic links, as stat does, and says no to a folder of that name.
bool file_exists(const std::string& path) {
    struct stat s;
    return stat(path.c_str(), &s) == 0 && S_ISREG(s.st_mode);
}

bool folder_exists(const std::string& path) {
    struct stat s;
    return stat(path.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
}

// Tests containment, so a longer name with NULL somewhere in it counts as well.
bool has_null(const std::string& name) { return name.find("NULL") != std::string::npos; }

// Gives the fallback for any text is_int refuses, such as "2.5", "abc" or a number beyond 32 bits.
int number(const std::string& s, int fallback = 0) {
    return is_int(s) ? int(std::strtol(s.c_str(), nullptr, 10)) : fallback;
}

// A level's counts that other scripts index into.
struct LevelTables {
    // Set by check_images and check_weapons, and held at the tables' limits, so a number is valid
    // in another script when it lies from 0 to the count minus 1.
    int splashes = 0, explosions = 0, weapons = 0;
    // Grows in step with explosions, so index k belongs to explosion k. A record without a
    // readable frame count is entered as 0.
    std::vector<int> explosion_frames;
};

// Collects the problems of a run. Paths are relative to the game folder, which must be the current
// directory while the methods work. Pictures and sounds are cached by name across scripts and
// levels: a file is loaded once, but a missing or broken one is reported at each place that names
// it. check_menu has to run before check_level_list, which measures code words with the font it
// loads.
class Checker {
public:
    Checker(std::string prefix, bool audio) : prefix_(std::move(prefix)), audio_(audio) {}

    std::vector<Problem> problems;

    // The prefix is for messages; files are opened by rel alone.
    std::string shown(const std::string& rel) const { return prefix_ + rel; }

    void add(const std::string& rel, int line, Severity s, const std::string& message) {
        problems.push_back({shown(rel), line, s, message});
    }
    void error(const std::string& rel, int line, const std::string& m) { add(rel, line, Severity::ERROR, m); }
    void warning(const std::string& rel, int line, const std::string& m) { add(rel, line, Severity::WARNING, m); }

    // The words of a script, with an error when it cannot be read.
    std::vector<Word> words(const std::string& rel, bool* opened = nullptr) {
        bool ok = false;
        std::vector<Word> w = words_of(rel, &ok);
        // errno still holds the reason from words_of, so it must be read before another call can
        // change it.
        if (!ok) error(rel, 0, "cannot be read: " + std::string(std::strerror(errno)));
        if (opened) *opened = ok;
        return w;
    }

    std::vector<Value> keyed(const std::string& rel, const std::string& kind, std::vector<Marker>* markers = nullptr,
                             bool* opened = nullptr) {
        std::vector<Word> w = words(rel, opened);
        std::vector<Problem> found;
        std::vector<Value> values = read_keyed(w, *keyed_script(kind), shown(rel), found, markers);
        // read_keyed was given the shown name, so its problems go in directly; add() would put the
        // prefix on a second time.
        problems.insert(problems.end(), found.begin(), found.end());
        return values;
    }

    // A picture named at rel:line: it must exist and load; 8-bit with a palette is the house rule.
    const Picture* picture(const std::string& rel, int line, const std::string& name) {
        auto cached = pictures_.find(name);
        bool first = cached == pictures_.end();
        if (first) {
            Picture p;
            p.exists = file_exists(name);
            if (p.exists) {
                SDL_Surface* s = nullptr;
                {
                    // The inner block ends the silence as soon as the loader returns.
                    Silence quiet;
                    s = load_bitmap(name.c_str(), 0);
                }
                if (s) {
                    p.loaded = true;
                    p.w = s->w;
                    p.h = s->h;
                    p.bpp = s->format->BitsPerPixel;
                    p.palette = s->format->palette != nullptr;
                    // Sizes and depth are all the checks need, so the surface is not kept.
                    free_bitmap(s);
                } else {
                    // Copied at once, because a later SDL call may replace the message.
                    p.error = SDL_GetError();
                }
            }
            cached = pictures_.emplace(name, p).first;
        }
        const Picture& p = cached->second;
        if (!p.exists) {
            error(rel, line, quoted(name) + " is not in the game folder");
            return nullptr;
        }
        if (!p.loaded) {
            error(rel, line, quoted(name) + " does not load as a picture: " + p.error);
            return nullptr;
        }
        // Only the first mention warns about the depth, whereas the errors above repeat for each
        // line that names the file.
        if (first && (p.bpp != 8 || !p.palette))
            warning(rel, line, quoted(name) + " is a " + std::to_string(p.bpp) + "-bit picture: the game's pictures are 8-bit with a palette");
        return &p;
    }

    // Caches a result text for each name: empty means the sound loads, otherwise it is the end of
    // the error message, repeated at each mention.
    void sound(const std::string& rel, int line, const std::string& name) {
        if (has_null(name)) return;  // the loaders take a name holding NULL as no sound
        auto cached = sounds_.find(name);
        if (cached == sounds_.end()) {
            std::string problem;
            if (!file_exists(name)) {
                problem = " is not in the game folder";
            } else if (audio_) {
                Silence quiet;
                // The flag is raised just for this load and put back afterwards, so the check
                // leaves the game's setting as it found it.
                const int32_t before = settings.sound_enabled;
                settings.sound_enabled = 1;
                Mix_Chunk* chunk = load_sound(name.c_str());
                if (chunk) free_sound(chunk);
                else problem = " does not load as a sound";
                settings.sound_enabled = before;
            } else {
                // Without an open mixer the file is parsed by SDL itself, which needs no audio
                // device. The samples are freed at once, since only success matters.
                SDL_AudioSpec spec;
                Uint8* buffer = nullptr;
                Uint32 length = 0;
                if (SDL_LoadWAV(name.c_str(), &spec, &buffer, &length)) SDL_FreeWAV(buffer);
                else problem = " does not load as a sound";
            }
            cached = sounds_.emplace(name, problem).first;
        }
        if (!cached->second.empty()) error(rel, line, quoted(name) + cached->second);
    }

    // A strip of square frames side by side (frame k is h pixels from k*h).
    void square_strip(const std::string& rel, int line, const std::string& name, int frames) {
        const Picture* p = picture(rel, line, name);
        // A frame count outside 1..360 leaves nothing to measure; the picture has still been
        // tested for loading.
        if (!p || frames < 1 || frames > 360) return;
        // Eight frames of a picture 32 pixels high need a width of 256. The product is taken in 64
        // bits, since a large height could overflow an int.
        if (int64_t(p->w) != int64_t(frames) * p->h)
            error(rel, line, quoted(name) + " is " + std::to_string(p->w) + " pixels wide: " + std::to_string(frames) + " square frames of " + std::to_string(p->h) + " need " + std::to_string(int64_t(frames) * p->h));
    }

    // A strip of equal frames (frame width = width / frames).
    void equal_strip(const std::string& rel, int line, const std::string& name, int frames) {
        const Picture* p = picture(rel, line, name);
        if (!p) return;
        // Returning here also protects the remainder below from a division by zero.
        if (frames < 1) {
            warning(rel, line, quoted(name) + " has " + std::to_string(frames) + " frames: it is never drawn");
            return;
        }
        // A width of 100 with 8 frames leaves 4 pixels over and is reported; 96 would pass as 12
        // pixels a frame.
        if (p->w % frames != 0)
            warning(rel, line, quoted(name) + " is " + std::to_string(p->w) + " pixels wide: not " + std::to_string(frames) + " equal frames");
    }

    void check_misc();
    void check_menu();
    void check_intro();
    std::vector<std::string> check_level_list();
    void check_level(const std::string& directory);

private:
    LevelTables check_images(const std::string& rel);
    void check_weapons(const std::string& rel, LevelTables& t);
    void check_vessel(const std::string& rel, const LevelTables& t);
    void check_monsters(const std::string& rel, const LevelTables& t);
    void check_panel(const std::string& rel);
    void check_planes(const std::string& rel, const LevelTables& t);
    void check_bonuses(const std::string& rel);
    void before_first_entry(const std::string& rel, const std::vector<Value>& values,
                            std::initializer_list<const char*> file_wide);

    // The named files of a keyed script, by the kind of their key.
    void named_files(const std::string& rel, const std::string& kind, const std::vector<Value>& values) {
        // Only sounds are handled here, because pictures often need a frame count as well and are
        // checked by the callers. The exact comparison of keys leaves out second values, whose
        // names end in "#2".
        const Script& s = *keyed_script(kind);
        for (const Value& v : values)
            for (const Key& k : s.keys)
                if (v.key == k.key && k.values[0] == 'S') sound(rel, v.line, v.text);
    }

    std::string prefix_;
    bool audio_;
    // Keyed by the name as written in the script.
    std::map<std::string, Picture> pictures_;
    // Maps a name to its problem text; an empty text marks a sound that loads.
    std::map<std::string, std::string> sounds_;
    // The menu's font and the width of its code field (c_pos), when menu.scr gives both: a level's
    // code word wider than the field cannot be typed whole.
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> menu_font_picture_{nullptr, free_bitmap};
    // Borrows the surface that menu_font_picture_ owns, so it must not be used after that pointer
    // is reset.
    BitmapFont menu_font_;
    // -1 while no usable c_pos has been read.
    int code_field_width_ = -1;
};

// The value of a key within one entry: the last one given.
struct Entry {
    // Points into the list of values given to entries(), so that list must outlive the Entry and
    // must not grow in the meantime.
    std::map<std::string, const Value*> at;
    const Value* operator[](const std::string& key) const {
        auto f = at.find(key);
        return f == at.end() ? nullptr : f->second;
    }
    // The fallback serves two cases: the key was not given, or its text is not a whole number.
    int get(const std::string& key, int fallback = 0) const {
        const Value* v = (*this)[key];
        return v ? number(v->text, fallback) : fallback;
    }
    // Callers pass the line of the entry's marker, so a problem about an absent key points at the
    // entry itself.
    int line(const std::string& key, int fallback) const {
        const Value* v = (*this)[key];
        return v ? v->line : fallback;
    }
};

// Groups values by entry number, so the index in the result is the entry's number in the script.
// With values in entries 0 and 2 the result has three elements and the middle one is empty; a
// marker after the last value adds none.
std::vector<Entry> entries(const std::vector<Value>& values) {
    std::vector<Entry> out;
    for (const Value& v : values) {
        if (v.entry < 0) continue;
        if (size_t(v.entry) >= out.size()) out.resize(v.entry + 1);
        // Plain assignment, so a repeated key keeps its last value.
        out[v.entry].at[v.key] = &v;
    }
    return out;
}

// Values a loader drops: those read before the script's first entry marker.
void Checker::before_first_entry(const std::string& rel, const std::vector<Value>& values,
                                 std::initializer_list<const char*> file_wide) {
    // Entry numbers only grow along the list, so the first value with an entry ends the search.
    // Keys in file_wide belong to the whole script and may stand in front.
    for (const Value& v : values) {
        if (v.entry >= 0) break;
        bool wide = false;
        for (const char* key : file_wide) wide = wide || v.key == key;
        if (!wide) warning(rel, v.line, v.key + " comes before the first entry: it belongs to none and is dropped");
    }
}

// Looks at the values that are present; a key left out of the script raises nothing here.
void Checker::check_misc() {
    const std::string rel = "SCRIPT/misc.scr";
    std::vector<Value> values = keyed(rel, "misc.scr");
    for (const Value& v : values) {
        const int n = number(v.text);
        if (v.key == "max_teplota" && n <= 0)
            error(rel, v.line, "max_teplota " + v.text + ": the cannon refuses to fire at any heat");
        if (v.key == "chlazeni" && n <= 0) warning(rel, v.line, "chlazeni " + v.text + ": the cannon never cools");
        if (v.key == "zivot_bonusu" && n <= 0)
            warning(rel, v.line, "zivot_bonusu " + v.text + ": a released bonus vanishes at once");
    }
}

// Tests the pictures and sounds the menu names, then keeps the font and the width of the code
// field for check_level_list.
void Checker::check_menu() {
    const std::string rel = "SCRIPT/menu.scr";
    std::vector<Value> values = keyed(rel, "menu.scr");
    const Script& s = *keyed_script("menu.scr");
    for (const Value& v : values)
        for (const Key& k : s.keys)
            if (v.key == k.key && k.values[0] == 'P') picture(rel, v.line, v.text);
    named_files(rel, "menu.scr", values);

    // The last font and c_pos given are the ones the menu keeps.
    std::string font;
    for (const Value& v : values) {
        if (v.key == "font") font = v.text;
        if (v.key == "c_pos") {
            std::vector<std::string> parts;
            std::stringstream in(v.text);
            std::string part;
            while (std::getline(in, part, ',')) parts.push_back(part);
            // The third part is the width. A c_pos of another shape sets -1 again, even if an
            // earlier one was good, because the last one counts.
            code_field_width_ = parts.size() == 3 && is_int(parts[2]) ? number(parts[2]) : -1;
        }
    }
    // The font is loaded a second time because picture() frees its surface, while this one has to
    // live on for measuring text. With no font or no width the pointer stays null and the width
    // check is skipped.
    if (!font.empty() && code_field_width_ >= 0 && file_exists(font)) {
        Silence quiet;
        menu_font_picture_.reset(load_bitmap(font.c_str(), 0));
        if (menu_font_picture_) {
            // ScanFont works on the bitmap, so it must be set before the call.
            menu_font_.bitmap = menu_font_picture_.get();
            ScanFont(menu_font_);
        }
    }
}

// Steps of zero or less are warnings, not errors, because the intro still runs with them.
void Checker::check_intro() {
    const std::string rel = "SCRIPT/in.scr";
    std::vector<Value> values = keyed(rel, "in.scr");
    for (const Value& v : values) {
        if (v.key == "font" || v.key == "intro") picture(rel, v.line, v.text);
        if (v.key == "krok1" && number(v.text) <= 0)
            warning(rel, v.line, "krok1 " + v.text + ": the intro's pictures are not pushed off, they just change");
        if (v.key == "krok2" && number(v.text) <= 0)
            warning(rel, v.line, "krok2 " + v.text + ": the closing credits do not roll");
    }
}

// This script has no keys: it is a plain run of three-word records. Returns the folders in file
// order, including repeated and missing ones, which check() sorts out.
std::vector<std::string> Checker::check_level_list() {
    const std::string rel = "SCRIPT/levels.scr";
    std::vector<Word> w = words(rel);
    std::vector<std::string> directories;
    std::map<std::string, std::pair<std::string, int>> codes;  // code -> folder, line
    size_t i = 0;
    while (i < w.size()) {
        const Word& folder = w[i];
        // With 7 words the records start at 0 and 3, and the single word at 6 is an incomplete
        // entry. Nothing after it can be read, so the loop ends.
        if (i + 2 >= w.size()) {
            error(rel, folder.line, "the entry " + quoted(folder.text) + " needs three words: the folder, the code word and the par score");
            break;
        }
        const Word& code = w[i + 1];
        const Word& par = w[i + 2];
        // Moves on before the score is tested, so a bad score does not shift the records after it.
        i += 3;
        if (!is_int(par.text)) {
            error(rel, par.line, "the par score of " + folder.text + " must be a whole number, found " + quoted(par.text));
        }
        // Equality is met once, at the first level past the limit, so a long list gives one
        // warning. The later levels are still collected and checked.
        if (directories.size() == size_t(MAX_LEVELS))
            warning(rel, folder.line, "the game plays the first " + std::to_string(MAX_LEVELS) + " levels only");
        directories.push_back(folder.text);
        if (!folder_exists("SCRIPT/" + folder.text))
            error(rel, folder.line, "level " + quoted(folder.text) + " has no folder SCRIPT/" + folder.text);
        // The size includes the closing zero byte, so a name may have one character less than it.
        if (folder.text.size() >= size_t(LEVEL_DIRECTORY_SIZE))
            error(rel, folder.line, "the folder name is longer than " + std::to_string(LEVEL_DIRECTORY_SIZE - 1) + " characters");
        if (code.text.size() >= size_t(LEVEL_CODE_SIZE))
            warning(rel, code.line, "the code word " + quoted(code.text) + " is cut to its first " + std::to_string(LEVEL_CODE_SIZE - 1) + " characters");
        if (menu_font_picture_) {
            // Measures the word as the game keeps it, after the cut, not as the script spells it.
            const std::string typed = code.text.substr(0, size_t(LEVEL_CODE_SIZE - 1));
            const int width = MeasureTextWith(menu_font_, typed.c_str());
            if (width > code_field_width_)
                warning(rel, code.line, "the code word " + quoted(typed) + " is " + std::to_string(width) + " pixels wide in the menu font: the code field (c_pos in SCRIPT/menu.scr) takes " + std::to_string(code_field_width_) + ", so it cannot be typed whole");
        }
        // The first user of a code word stays in the map, so a third use is also reported against
        // the first one.
        auto used = codes.find(code.text);
        if (used != codes.end()) {
            error(rel, code.line, "the code word " + quoted(code.text) + " is already used by " + used->second.first + " (line " + std::to_string(used->second.second) + "): typing it starts " + used->second.first);
        } else {
            codes[code.text] = {folder.text, code.line};
        }
    }
    if (directories.empty()) error(rel, 0, "lists no level");
    return directories;
}

// Reads images.scr by hand, since its sections hold records of differing shape that a key table
// cannot describe. The lambdas below share the word list and the cursor i, and each one moves the
// cursor past what it reads. Returns the counts that the other scripts' numbers are checked
// against.
LevelTables Checker::check_images(const std::string& rel) {
    LevelTables t;
    std::vector<Word> w = words(rel);
    int seabeds = 0, colours = 0, crosshairs = 0, screens = 0;
    size_t i = 0;
    auto at_end = [&] { return i >= w.size(); };
    // Goes by containment, so a word with [END] inside it closes a section too.
    auto section_end = [&](const Word& word) { return word.text.find("[END]") != std::string::npos; };
    auto missing_end = [&](const char* section, int line) {
        error(rel, line, std::string(section) + " has no [END]: the rest of the file is read as its records");
    };
    // The sections of records, each closed by [END]: the key, what the key itself is followed by
    // (only the seabed's frame delay), and how one record is read after its file's name and checked.
    struct Section {
        // Looked for inside a word, like the keys of read_keyed.
        const char* key;
        // Empty for sections whose key has nothing of its own after it, so it is tested before the
        // call.
        std::function<void(const Word& key_word)> opening;
        // Called with the cursor just past the file's name; it must move past the rest of its
        // record, or the next word is taken as a file's name.
        std::function<void(const Word& name)> record;
    };
    const Section sections[] = {
        {"[*DNO]",
         [&](const Word& key_word) {
             // A word that is no number is left in place and is then read as the first seabed's
             // file name.
             if (at_end() || !is_int(w[i].text)) {
                 error(rel, key_word.line, "[*DNO] expects the frames per seabed step, found " + (at_end() ? std::string("the end of the file") : quoted(w[i].text)));
             } else {
                 ++i;
             }
         },
         [&](const Word& name) {
             // Counting goes on past the limit, so each surplus picture is reported, but none of
             // them is loaded.
             if (++seabeds > MAX_SEABEDS) {
                 error(rel, name.line, "only " + std::to_string(MAX_SEABEDS) + " seabed pictures are kept");
                 return;
             }
             const Picture* p = picture(rel, name.line, name.text);
             if (p && (p->w < SCREEN_WIDTH || p->h < SCREEN_HEIGHT))
                 warning(rel, name.line, quoted(name.text) + " is " + std::to_string(p->w) + "x" + std::to_string(p->h) + ": the seabed covers the whole 640x480 screen");
         }},
        {"[*BARVA]", nullptr,
         [&](const Word& name) {
             int frames = 1;
             // Without a count the word is left to be the next record's name. frames stays 1,
             // which any width divides into, so the fault is not reported twice.
             if (at_end() || !is_int(w[i].text)) {
                 error(rel, name.line, "a [*BARVA] record is a file and its frame count; " + quoted(name.text) + " has no frame count");
             } else {
                 frames = number(w[i++].text);
             }
             if (++colours > MAX_COLOURS) {
                 error(rel, name.line, "only " + std::to_string(MAX_COLOURS) + " particle pictures are kept");
                 return;
             }
             equal_strip(rel, name.line, name.text, frames);
         }},
        {"[*ZBLUNK]", nullptr,
         [&](const Word& name) {
             int frames = 1, delay = 0;
             // Both numbers must be there before either is consumed; otherwise the cursor stays
             // right after the name.
             if (i + 1 >= w.size() || !is_int(w[i].text) || !is_int(w[i + 1].text)) {
                 error(rel, name.line, "a [*ZBLUNK] record is a file, its frame count and its frame delay; " + quoted(name.text) + " lacks them");
             } else {
                 frames = number(w[i].text);
                 delay = number(w[i + 1].text);
                 i += 2;
                 if (delay < 1) warning(rel, name.line, "the splash " + quoted(name.text) + " has the delay " + std::to_string(delay) + ": it is over at once");
             }
             if (++t.splashes > MAX_SPLASHES) {
                 // Brings the count back to the limit, so a weapon naming a dropped splash is
                 // still reported by check_weapons.
                 t.splashes = MAX_SPLASHES;
                 error(rel, name.line, "only " + std::to_string(MAX_SPLASHES) + " splashes are kept");
                 return;
             }
             equal_strip(rel, name.line, name.text, frames);
         }},
        {"[*VYBUCH]", nullptr,
         [&](const Word& name) {
             int frames = 0;
             // Both words and both numbers are needed in this exact order, four words in all. The
             // index test comes first and guards the reads after it.
             bool ok = i + 3 < w.size() && w[i].text == "pocet_snimku" && is_int(w[i + 1].text) &&
                       w[i + 2].text == "doba" && is_int(w[i + 3].text);
             if (!ok) {
                 error(rel, name.line, "an explosion is a file, then \"pocet_snimku N\" and \"doba N\"; " + quoted(name.text) + " lacks them");
             } else {
                 frames = number(w[i + 1].text);
                 i += 4;
             }
             // Returns before counting, so explosions and explosion_frames keep equal lengths and
             // never pass the limit.
             if (t.explosions >= MAX_EXPLOSIONS) {
                 error(rel, name.line, "only " + std::to_string(MAX_EXPLOSIONS) + " explosions are kept");
                 return;
             }
             ++t.explosions;
             t.explosion_frames.push_back(frames);
             equal_strip(rel, name.line, name.text, frames);
         }},
    };
    while (i < w.size()) {
        const Word word = w[i++];
        bool any = false;
        for (const Section& section : sections) {
            // After a section has been read the loop goes on with the same opening word, so a word
            // holding two section keys opens both, one after the other.
            if (word.text.find(section.key) == std::string::npos) continue;
            any = true;
            if (section.opening) section.opening(word);
            bool closed = false;
            // Runs to [END] or the end of the file. Without [END], words that were meant as later
            // sections are consumed here as records.
            while (!at_end()) {
                const Word& name = w[i++];
                if (section_end(name)) {
                    closed = true;
                    break;
                }
                section.record(name);
            }
            if (!closed) missing_end(section.key, word.line);
        }
        if (word.text.find("zamerovac") != std::string::npos) {
            any = true;
            if (at_end()) {
                error(rel, word.line, "zamerovac expects a picture's file name, found the end of the file");
            } else {
                const Word& name = w[i++];
                // Counts before testing, so the first MAX_CROSSHAIRS pictures are loaded and the
                // rest are reported by line.
                if (++crosshairs <= MAX_CROSSHAIRS) picture(rel, name.line, name.text);
                else error(rel, name.line, "only " + std::to_string(MAX_CROSSHAIRS) + " crosshairs are kept");
            }
        }
        if (word.text.find("misc") != std::string::npos) {
            any = true;
            if (i + 1 >= w.size() || !is_group(w[i + 1].text, 2)) {
                error(rel, word.line, "misc expects a picture's file name and its place x,y");
                // Steps over the one word that was probably the file name, so it is not reported
                // again as a word without a key.
                if (!at_end()) ++i;
            } else {
                const Word& name = w[i];
                i += 2;
                if (++screens <= MAX_MISC_IMAGES) picture(rel, name.line, name.text);
                else error(rel, name.line, "only " + std::to_string(MAX_MISC_IMAGES) + " screen pictures are kept");
            }
        }
        if (!any) warning(rel, word.line, quoted(word.text) + " holds no key: the loader skips it");
    }
    // The warnings from here on concern things that are absent, so they have no line and use 0.
    if (seabeds == 0) warning(rel, 0, "no seabed picture: the sea stays black");
    if (colours == 0) warning(rel, 0, "no particle picture ([*BARVA]): wakes and spray are not drawn");
    if (t.explosions < 2)
        warning(rel, 0, "fewer than 2 explosions: monsters need number 0 (their death) and 1 (rising)");
    if (crosshairs < 2) warning(rel, 0, "fewer than 2 crosshairs (in range, out of range)");
    static const char* const SCREENS[] = {"level completed", "prepare", "game over", "pause"};
    // Screen pictures are known by their order alone. With two given, the loop starts at 2 and
    // names "game over" and "pause".
    for (int s = screens; s < 4; ++s)
        warning(rel, 0, "no misc picture number " + std::to_string(s) + ": the " + SCREENS[s] + " screen shows nothing");
    return t;
}

// Needs the splash count from check_images, and sets t.weapons, which the monster and plane checks
// rely on.
void Checker::check_weapons(const std::string& rel, LevelTables& t) {
    std::vector<Marker> markers;
    std::vector<Value> values = keyed(rel, "weapons.scr", &markers);
    named_files(rel, "weapons.scr", values);
    before_first_entry(rel, values, {});
    std::vector<Entry> list = entries(values);
    // Held at the table's size, so that a number pointing at a weapon past the limit counts as
    // naming none.
    t.weapons = int(std::min<size_t>(list.size(), MAX_WEAPONS));
    int guns = 0;
    for (size_t n = 0; n < list.size(); ++n) {
        const Entry& e = list[n];
        const int start = n < markers.size() ? markers[n].line : 0;
        const std::string name = "weapon #" + std::to_string(n);
        // The first weapon past the limit ends the loop, so a long surplus gives one error and its
        // contents are not examined.
        if (n >= size_t(MAX_WEAPONS)) {
            error(rel, start, "only " + std::to_string(MAX_WEAPONS) + " weapons are kept");
            break;
        }
        const int frames = e.get("pocet_snimku");
        if (frames < 1 || frames > 360)
            warning(rel, e.line("pocet_snimku", start), name + ": pocet_snimku " + std::to_string(frames) + " is outside 1..360: the shot shows its first frame only");
        for (const char* key : {"strela", "stin", "menu", "exploze"}) {
            const Value* v = e[key];
            if (!v) continue;
            if (has_null(v->text)) {
                // NULL is accepted in silence for exploze; for the other three keys it gives a
                // warning.
                if (std::strcmp(key, "exploze") != 0)
                    warning(rel, v->line, name + ": " + key + " NULL: nothing is drawn there");
                continue;
            }
            // These two are strips and must hold pocet_snimku square frames; the other two are
            // single pictures and need only load.
            if (std::strcmp(key, "strela") == 0 || std::strcmp(key, "stin") == 0)
                square_strip(rel, v->line, v->text, frames);
            else
                picture(rel, v->line, v->text);
        }
        // Checked only where the key is given. With two splashes the numbers 0 and 1 are valid,
        // and zblunk 2 gets the warning.
        const Value* splash = e["zblunk"];
        if (splash && (number(splash->text) < 0 || number(splash->text) >= t.splashes))
            warning(rel, splash->line, name + ": zblunk " + splash->text + " names no splash (images.scr has " + std::to_string(t.splashes) + "): it lands without one");
        // The fallback -1 keeps a block without typ from being counted as a gun.
        if (e.get("typ", -1) == 0) {
            ++guns;
            if (e.get("dostrel") <= 0)
                error(rel, e.line("dostrel", start), name + ": dostrel " + std::to_string(e.get("dostrel")) + ": the gun reaches nothing");
            if (e.get("poskozeni") <= 0)
                warning(rel, e.line("poskozeni", start), name + ": poskozeni " + std::to_string(e.get("poskozeni")) + ": its shells do no harm");
        }
    }
    if (guns == 0) error(rel, 0, "no weapon of typ 0: the player has no gun");
}

// The vessel is described by one entry, closed by [END]. Its explosion number is held against the
// count from check_images.
void Checker::check_vessel(const std::string& rel, const LevelTables& t) {
    std::vector<Marker> markers;
    bool opened = false;
    std::vector<Value> values = keyed(rel, "delo.scr", &markers, &opened);
    named_files(rel, "delo.scr", values);
    // words() has already reported a file that cannot be read; going on would add a second error
    // about a missing entry.
    if (!opened) return;
    std::vector<Entry> list = entries(values);
    bool closed = false;
    // The [END] must belong to entry 0; one that closes a later entry does not count.
    for (const Marker& m : markers) closed = closed || (m.key == "[END]" && m.entry == 0);
    if (list.empty() || !closed) {
        error(rel, 0, "no [*NAME] ... [END] entry: the vessel is never built");
        return;
    }
    // The markers of two well-formed vessels are opening, [END], opening, so the third is the line
    // where the second vessel begins.
    if (list.size() > 1) warning(rel, markers.size() > 2 ? markers[2].line : 0, "only the first vessel is used");
    const Entry& e = list[0];
    // The list is not empty, so some value has an entry, which takes at least one marker.
    const int start = markers[0].line;
    const int frames = e.get("pocet_snimku");
    if (frames < 1 || frames > 360)
        error(rel, e.line("pocet_snimku", start),
              "pocet_snimku " + std::to_string(frames) + " is outside 1..360: the vessel shows its first frame only");
    if (const Value* image = e["image"]) square_strip(rel, image->line, image->text, frames);
    const int lives = e.get("zivoty");
    if (lives <= 0)
        error(rel, e.line("zivoty", start), "zivoty " + std::to_string(lives) + ": the vessel sinks as the level starts");
    // Without the key this is 0, the first explosion, so the warning then appears only if
    // images.scr has none.
    const int explosion = e.get("vybuch");
    if (explosion < 0 || explosion >= t.explosions)
        warning(rel, e.line("vybuch", start), "vybuch " + std::to_string(explosion) + " names no explosion (images.scr has " + std::to_string(t.explosions) + "): the vessel sinks without one");
    if (e.get("rychlost_otaceni") <= 0)
        warning(rel, e.line("rychlost_otaceni", start),
                "rychlost_otaceni " + std::to_string(e.get("rychlost_otaceni")) + ": the arrows do not steer");
}

// Replays values and markers in file order instead of using entries(), because a number given in
// one kind can carry over into the next. Each kind is then checked with the numbers in force at
// its [END].
void Checker::check_monsters(const std::string& rel, const LevelTables& t) {
    std::vector<Marker> markers;
    std::vector<Value> values = keyed(rel, "potvory.scr", &markers);
    named_files(rel, "potvory.scr", values);
    // The loader keeps one set of pending numbers for the whole file and copies it into the type
    // at "[END]"; pictures and the quota go straight into the current type.
    std::map<std::string, const Value*> pending;
    // numbers is a copy of the pending set taken at [END]; bitmap and quota are set directly. All
    // of them point into values, which is not changed after this.
    struct Type {
        int line = 0;
        bool closed = false;
        std::map<std::string, const Value*> numbers;
        const Value* bitmap = nullptr;
        const Value* quota = nullptr;
    };
    std::vector<Type> types;
    size_t next_value = 0;
    // Hands on the values not yet taken, up to index until, to the kind with number entry. A
    // marker stored after 12 values passes 12, so values up to index 11 are taken.
    auto take_values = [&](size_t until, int entry) {
        for (; next_value < until && next_value < values.size(); ++next_value) {
            const Value& v = values[next_value];
            if (v.key == "bitmap" || v.key == "skore_b" || v.key == "death_sound" || v.key == "create_sound") {
                if (v.key == "bitmap" && entry >= 0 && size_t(entry) < types.size()) types[entry].bitmap = &v;
                continue;
            }
            // The quota never enters the pending set, so unlike the numbers it does not carry over
            // to the next kind.
            if (v.key == "pocet") {
                if (entry >= 0 && size_t(entry) < types.size()) types[entry].quota = &v;
                else warning(rel, v.line, "pocet before the first [*NAME]: it belongs to no monster kind");
                continue;
            }
            // Pending numbers are never cleared: if kind 0 gives zivoty 5 and kind 1 gives none,
            // kind 1 is checked with 5.
            pending[v.key] = &v;
        }
    };
    int entry = -1;
    for (const Marker& m : markers) {
        // Values in front of a marker belong to the kind open until then, so they must be taken
        // before entry moves on.
        take_values(m.values_before, entry);
        if (m.key == "[*") {
            entry = m.entry;
            types.push_back({});
            types.back().line = m.line;
        } else if (entry >= 0 && size_t(entry) < types.size()) {
            types[entry].closed = true;
            // A copy, so numbers read later cannot change a kind that is already closed.
            types[entry].numbers = pending;
        }
    }
    // Values behind the last marker: a bitmap or pocet there still reaches the last kind, while
    // other numbers come too late for any copy.
    take_values(values.size(), entry);
    if (types.empty()) {
        error(rel, 0, "no monster kind ([*NAME] ... [END]): nothing comes and the level is won at once");
        return;
    }
    int quotas = 0;
    for (size_t n = 0; n < types.size(); ++n) {
        const Type& type = types[n];
        const std::string name = "monster kind #" + std::to_string(n);
        if (n >= size_t(MAX_MONSTER_TYPES)) {
            error(rel, type.line, "only " + std::to_string(MAX_MONSTER_TYPES) + " monster kinds are kept");
            break;
        }
        if (!type.closed) {
            error(rel, type.line, name + " has no [END]: its numbers never take effect");
            // An unclosed kind adds nothing to quotas, so a script where no kind is closed also
            // gets the error about missing quotas.
            continue;
        }
        auto get = [&](const char* key, int fallback = 0) {
            auto f = type.numbers.find(key);
            return f == type.numbers.end() ? fallback : number(f->second->text, fallback);
        };
        // For an inherited number this is the line in the earlier kind where it was written;
        // without any it is the line that opens this kind.
        auto line = [&](const char* key) {
            auto f = type.numbers.find(key);
            return f == type.numbers.end() ? type.line : f->second->line;
        };
        const int frames = get("pocet_snimku");
        if (frames < 1 || frames > 360)
            warning(rel, line("pocet_snimku"), name + ": pocet_snimku " + std::to_string(frames) + " is outside 1..360: it is taken as " + std::to_string(std::min(std::max(frames, 1), 360)));
        // The strip is measured with the count that takes effect: 0 becomes 1 and 400 becomes 360.
        if (type.bitmap) square_strip(rel, type.bitmap->line, type.bitmap->text, std::min(std::max(frames, 1), 360));
        else error(rel, type.line, name + " has no bitmap: it cannot be seen");
        const int quota = type.quota ? number(type.quota->text) : 0;
        if (quota > 0) quotas += quota;
        if (get("zivoty") <= 0)
            warning(rel, line("zivoty"), name + ": zivoty " + std::to_string(get("zivoty")) + ": it dies as it appears, scoring nothing");
        // An error because the level would ask for monsters that never come up. With hloubka_min
        // at 0 or below the test does not apply.
        if (quota > 0 && get("vynorovani") <= 0 && get("hloubka_min") > 0)
            error(rel, type.quota->line, name + ": pocet " + std::to_string(quota) + " cannot be met: with vynorovani " + std::to_string(get("vynorovani")) + " it never surfaces");
        if (get("horni_interval") <= get("dolni_interval"))
            warning(rel, line("horni_interval"), name + ": horni_interval " + std::to_string(get("horni_interval")) + " is not above dolni_interval " + std::to_string(get("dolni_interval")) + ": it comes every dolni_interval frames");
        if (get("hloubka_max") < get("hloubka_min"))
            warning(rel, line("hloubka_max"), name + ": hloubka_max is below hloubka_min: it always starts at hloubka_min");
        // NO_WEAPON is both the fallback and a permitted value, so a kind without zbran is not
        // reported.
        const int weapon = get("zbran", NO_WEAPON);
        if (weapon != NO_WEAPON && (weapon < 0 || weapon >= t.weapons))
            warning(rel, line("zbran"), name + ": zbran " + std::to_string(weapon) + " names no weapon (weapons.scr has " + std::to_string(t.weapons) + "): it never fires");
    }
    // Frames are 0 here as well when the explosion's record could not be read.
    if (t.explosions >= 1 && !t.explosion_frames.empty() && t.explosion_frames[0] < 1)
        warning(rel, 0, "explosion 0 has no frames: monsters vanish the moment they die");
    if (quotas == 0)
        error(rel, 0, "no monster kind has a quota (pocet above 0): the level is won before anything comes");
}

// panel.scr has no keys: meaning comes from position alone, first the pictures and then the
// positions. One word too many or too few shifts everything after it, so the messages name the
// place each word is read for.
void Checker::check_panel(const std::string& rel) {
    std::vector<Word> w = words(rel);
    // An unreadable file has been reported already, and w.back() below needs at least one word.
    if (w.empty()) return;
    static const char* const PICTURES[PANEL_PICTURES] = {
        "background", "heat frame", "unused picture", "score label", "heat filling", "fire-ready lamp",
        "life filling", "life gone", "plane-call icon", "score digits", "bonus-time digits", "tally mark for one",
        "tally mark for ten"};
    for (int k = 0; k < PANEL_PICTURES; ++k) {
        if (size_t(k) >= w.size()) {
            error(rel, w.back().line, std::string("ends before the ") + PICTURES[k] + " picture");
            return;
        }
        const Word& name = w[k];
        // The third picture is the one place where NULL is accepted.
        if (k == 2 && has_null(name.text)) continue;
        const Picture* p = picture(rel, name.line, name.text);
        // Indexes 9 and 10 are the two digit strips, whose width must divide evenly into the
        // cells.
        if (p && (k == 9 || k == 10) && p->w % PANEL_DIGIT_CELLS != 0)
            warning(rel, name.line, std::string("the ") + PICTURES[k] + " " + quoted(name.text) + " is " + std::to_string(p->w) + " pixels wide: not ten equal cells 0-9");
    }
    for (int k = 0; k < PANEL_POSITIONS; ++k) {
        size_t at = PANEL_PICTURES + k;
        if (at >= w.size()) {
            error(rel, w.back().line, "ends before position " + std::to_string(k + 1) + " of 9");
            return;
        }
        // A bad position does not end the loop, so all wrong ones are listed in one run.
        if (!is_group(w[at].text, 2))
            error(rel, w[at].line, "position " + std::to_string(k + 1) + " of 9 must be x,y, found " + quoted(w[at].text));
    }
    for (size_t at = PANEL_PICTURES + PANEL_POSITIONS; at < w.size(); ++at)
        warning(rel, w[at].line, quoted(w[at].text) + " follows the 9 positions: the loader never reads it");
}

// Entry 0 is the enemy plane and entry 1 the player's, by order alone. Needs t.weapons, so
// check_weapons has to run first.
void Checker::check_planes(const std::string& rel, const LevelTables& t) {
    std::vector<Marker> markers;
    std::vector<Value> values = keyed(rel, "plane.scr", &markers);
    named_files(rel, "plane.scr", values);
    before_first_entry(rel, values, {"enemy_plane"});
    // enemy_plane belongs to the whole file, so it is gathered from all values whatever their
    // entry; the last one wins.
    int interval = 0;
    for (const Value& v : values)
        if (v.key == "enemy_plane") interval = number(v.text);
    std::vector<Entry> list = entries(values);
    static const char* const ROLE[] = {"the enemy plane", "the player's plane"};
    for (size_t n = 0; n < list.size() && n < size_t(MAX_PLANE_TYPES); ++n) {
        const Entry& e = list[n];
        const int start = n < markers.size() ? markers[n].line : 0;
        const std::string name = n < 2 ? ROLE[n] : "plane #" + std::to_string(n);
        for (const char* key : {"bitmap", "shadow"}) {
            const Value* v = e[key];
            if (!v || has_null(v->text)) continue;
            // The frame count is the second value of the same key. It is absent when read_keyed
            // refused it, and the 0 then leads to the error below.
            const int frames = e.get(std::string(key) + "#2", 0);
            if (frames < 1) {
                error(rel, v->line, name + ": " + key + " needs its frame count (8)");
                // The strip cannot be measured without a count, but the picture is still tested
                // for loading.
                picture(rel, v->line, v->text);
            } else {
                equal_strip(rel, v->line, v->text, frames);
            }
        }
        if (!e["bitmap"]) warning(rel, start, name + " has no bitmap: it flies unseen");
        // The fallback -1 makes a plane without zbran get the warning too.
        const int weapon = e.get("zbran", -1);
        if (weapon < 0 || weapon >= t.weapons)
            warning(rel, e.line("zbran", start), name + ": zbran " + std::to_string(weapon) + " names no weapon (weapons.scr has " + std::to_string(t.weapons) + "): it drops nothing");
        if (e.get("rychlost") <= 0)
            warning(rel, e.line("rychlost", start), name + ": rychlost " + std::to_string(e.get("rychlost")) + ": it never crosses the screen");
    }
    // A missing enemy plane matters only if enemy planes are asked for, whereas the player's plane
    // is always required.
    if (list.size() < 1 && interval > 0) error(rel, 0, "enemy_plane is above 0 but there is no enemy plane (entry 0)");
    if (list.size() < 2) error(rel, 0, "no player's plane (entry 1): the plane calls do nothing");
}

// create_sound may stand outside the entries; the other keys need one, and a kind counts only once
// it is closed.
void Checker::check_bonuses(const std::string& rel) {
    std::vector<Marker> markers;
    std::vector<Value> values = keyed(rel, "bonusy.scr", &markers);
    named_files(rel, "bonusy.scr", values);
    before_first_entry(rel, values, {"create_sound"});
    // The number of the highest entry closed by [END], plus one. An unclosed entry with a closed
    // one after it therefore still counts.
    int kinds = 0;
    for (const Marker& m : markers)
        if (m.key == "[END]") kinds = std::max(kinds, m.entry + 1);
    std::vector<Entry> list = entries(values);
    if (kinds == 0) warning(rel, 0, "no bonus kind closed by [END]: monsters never carry a bonus");
    for (size_t n = 0; n < list.size() && n < size_t(MAX_BONUS_KINDS); ++n) {
        const Entry& e = list[n];
        const int start = n < markers.size() ? markers[n].line : 0;
        const std::string name = "bonus kind #" + std::to_string(n);
        if (const Value* v = e["bitmap"]) picture(rel, v->line, v->text);
        else warning(rel, start, name + " has no bitmap: it cannot be seen on the sea");
        if (const Value* v = e["sance"]; v && std::strtod(v->text.c_str(), nullptr) >= 1.0)
            warning(rel, v->line, name + ": sance " + v->text + ": it never appears");
        if (e.get("pouzivani") <= 0)
            warning(rel, e.line("pouzivani", start), name + ": pouzivani " + std::to_string(e.get("pouzivani")) + ": its effect ends as it is taken");
    }
    // With two kinds closed, values in entry 2 are reported here, each at its own line.
    for (const Value& v : values)
        if (v.entry >= 0 && v.entry >= kinds && v.key != "create_sound")
            warning(rel, v.line, v.key + " belongs to a kind after the last [END]: that kind is never used");
}

// The order matters: check_images gives the splash and explosion counts, check_weapons adds the
// weapon count, and the later checks compare their numbers with these.
void Checker::check_level(const std::string& directory) {
    const std::string base = "SCRIPT/" + directory + "/";
    if (!folder_exists(base)) {
        error(base, 0, "is not a folder");
        return;
    }
    LevelTables t = check_images(base + "images.scr");
    check_weapons(base + "weapons.scr", t);
    check_vessel(base + "delo.scr", t);
    check_monsters(base + "potvory.scr", t);
    check_panel(base + "panel.scr");
    check_planes(base + "plane.scr", t);
    check_bonuses(base + "bonusy.scr");
}

// Turns the folder into the prefix for messages: "game//" becomes "game/", and the current folder
// becomes nothing, so paths start at SCRIPT/.
std::string shown_prefix(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (folder == "." || folder.empty()) return "";
    return folder + "/";
}

}  // namespace

// Points descriptors 1 and 2 at /dev/null and keeps duplicates of the old ones. Working on
// descriptors silences C++ streams and libraries as well as printf. The flushes come first so that
// text already buffered still reaches its real target.
Silence::Silence() {
    std::fflush(stdout);
    std::fflush(stderr);
    out_ = dup(1);
    err_ = dup(2);
    int null = open("/dev/null", O_WRONLY);
    // If /dev/null cannot be opened, the output simply stays visible.
    if (null >= 0) {
        dup2(null, 1);
        dup2(null, 2);
        close(null);
    }
}

Silence::~Silence() {
    // Flushed while the descriptors still point at /dev/null; otherwise the silenced text in the
    // buffers would appear after the restore.
    std::fflush(stdout);
    std::fflush(stderr);
    // The saved descriptor is closed after the copy, so repeated use does not run out of
    // descriptors. If dup failed there is nothing to restore.
    if (out_ >= 0) dup2(out_, 1), close(out_);
    if (err_ >= 0) dup2(err_, 2), close(err_);
}

// Remembers the current folder and enters the new one. Callers must ask entered(), because a
// failure raises no exception.
InFolder::InFolder(const std::string& folder) {
    char here[4096];
    if (getcwd(here, sizeof here)) previous_ = here;
    entered_ = chdir(folder.c_str()) == 0;
}

// Returns to the old folder if it was known. After a failed entry this changes to the folder the
// process is already in.
InFolder::~InFolder() {
    if (!previous_.empty() && chdir(previous_.c_str()) != 0) std::perror("chdir");
}

std::vector<Problem> check(const Options& options) {
    const std::string prefix = shown_prefix(options.folder);
    // Must live to the end of the function, since the checks open files by paths relative to the
    // game folder. Its destructor leads back on each return.
    InFolder inside(options.folder);
    if (!inside.entered()) return {{prefix.empty() ? "." : prefix, 0, Severity::ERROR, "cannot enter the folder"}};
    // May fail on a machine without a sound device. The check then goes on, and Checker::sound
    // parses the files without the mixer.
    const bool audio = Mix_OpenAudio(11025, AUDIO_U8, 2, 1024) == 0;
    Checker checker(prefix, audio);
    if (!folder_exists("SCRIPT")) {
        checker.error("SCRIPT/", 0, "is missing: this is not a game folder");
    } else if (!options.levels.empty()) {
        for (const std::string& level : options.levels) checker.check_level(level);
    } else {
        checker.check_misc();
        checker.check_menu();
        checker.check_intro();
        std::vector<std::string> levels = checker.check_level_list();
        // A folder listed twice is checked once. One that does not exist is skipped, because
        // check_level_list has reported it with its line.
        std::set<std::string> seen;
        for (const std::string& level : levels)
            if (seen.insert(level).second && folder_exists("SCRIPT/" + level)) checker.check_level(level);
    }
    if (audio) Mix_CloseAudio();
    // Each file's problems in the order of its lines, the files in the order they were read.
    std::map<std::string, size_t> file_order;
    // emplace leaves an existing name alone, and the size is taken before the insertion, so files
    // are numbered 0, 1, 2 by their first problem.
    for (const Problem& p : checker.problems) file_order.emplace(p.file, file_order.size());
    // The sort is stable, so problems on the same line stay in the order they were found.
    std::stable_sort(checker.problems.begin(), checker.problems.end(), [&](const Problem& a, const Problem& b) {
        // Each file name was entered above, so these lookups add nothing to the map while sorting.
        const size_t fa = file_order[a.file], fb = file_order[b.file];
        // Problems of the whole file (line 0) come after those of its lines.
        const long la = a.line > 0 ? a.line : INT32_MAX, lb = b.line > 0 ? b.line : INT32_MAX;
        return fa != fb ? fa < fb : la < lb;
    });
    return checker.problems;
}

}  // namespace kelpcheck
