// Script files and resources: the script reader, the settings file, bitmaps and the level
// image set, and the level list.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/core/core.h"

// ---------------------------------------------------------------------------------------------
// Script reader
//
// A script is a sequence of white-space separated words. Keys are found by substring; values are
// read like scanf's "%d\n", "%f\n" and "%s\n": a value that does not parse leaves its target as it
// was and the word stays in the file, to be read as the next word. Words of any length are read
// whole (so key tests see the whole word); whoever stores a word in a fixed field truncates it to
// the field (see copy_bounded). Numbers beyond the 32-bit range saturate; floats that are not
// finite are not taken as numbers.
// ---------------------------------------------------------------------------------------------

// One target of a compound read (read_pattern): an int, a float or a word.
class ScanTarget {
public:
    ScanTarget(int32_t* target) : kind_(INT), int_(target) {}
    ScanTarget(float* target) : kind_(FLOAT), float_(target) {}
    ScanTarget(std::string* target) : kind_(WORD), word_(target) {}

    enum Kind { INT,
                FLOAT,
                WORD };
    Kind kind() const { return kind_; }
    int32_t* as_int() const { return int_; }
    float* as_float() const { return float_; }
    std::string* as_word() const { return word_; }

private:
    Kind kind_;
    int32_t* int_ = nullptr;
    float* float_ = nullptr;
    std::string* word_ = nullptr;
};

constexpr int SCAN_EOF = -1;  // read_pattern: the input ended before the first conversion

class ScriptReader {
public:
    // Opens the file; a file that cannot be opened writes "Nemohu nahrat soubor : <path>" to
    // standard error and reads as empty. With report_missing false nothing is written (for
    // loaders that word that case themselves).
    explicit ScriptReader(const char* path, bool report_missing = true);

    bool is_open() const { return open_; }
    const char* path() const { return path_.c_str(); }
    bool at_end() const { return pos_ >= text_.size(); }

    // Next white-space separated word; false at end of file (word left unchanged).
    bool next_word(std::string& word);
    // "%d\n": true when a number was read into target.
    bool read_int(int32_t& target);
    // "%f\n".
    bool read_float(float& target);
    // "%s\n": one word; false at end of file.
    bool read_name(std::string& target);
    // A compound read with an exact scanf format made of %d, %f, %s, white space (skips any
    // white space) and literal characters (must match exactly). Returns the number of values
    // stored, or SCAN_EOF when the input ended before the first one.
    int read_pattern(const char* format, std::initializer_list<ScanTarget> targets);

    void skip_space();

private:
    bool parse_int(int32_t& value);
    bool parse_float(float& value);
    bool parse_word(std::string& word);

    std::string path_;
    std::string text_;
    size_t pos_ = 0;
    bool open_ = false;
};

// Test seam: when set, every script and picture is first asked of the hook by the path the game
// uses; a hook that answers true hands over the file's bytes from memory, or no bytes at all
// (data nullptr) for a file that does not exist, and the disk is not touched (the fuzzers feed
// their inputs this way). The game never sets it.
using FileHook = bool (*)(const char* path, const char** data, size_t* size);
void set_file_hook(FileHook hook);
// The hook's bytes for path, when a hook is set and knows path.
bool hooked_file(const char* path, const char** data, size_t* size);
// Test seam beside it: when set, every picture is first asked of this hook by its path; a hook
// that knows the path returns a new surface, the caller's to free, just as decoding the file
// would give it (the fuzzers hand out copies of pictures decoded once). nullptr: the file is read
// as usual. The game never sets it.
using PictureHook = SDL_Surface* (*)(const char* path);
void set_picture_hook(PictureHook hook);

// True when key occurs anywhere inside word (case-sensitive); the word ends at its first NUL.
bool has_key(const std::string& word, const char* key);
// Copies text into a fixed field of size bytes, truncated and always terminated.
void copy_bounded(char* field, size_t size, const std::string& text);
template <size_t N>
void copy_bounded(char (&field)[N], const std::string& text) {
    copy_bounded(field, N, text);
}

// One key of a keyed script as its loader reads it, for whoever checks a script from outside
// (kelpwar-check): the key and what it reads. "P" a picture's path, "S" a sound's path, "W" a
// word, "I" a whole number, "F" a real number, "2" / "3" / "4" that many whole numbers joined by
// commas, a letter followed by "I" that value and then a whole number, "" nothing (an entry
// marker). Each loader lists its keys in the order it tests every word against them.
struct ScriptKey {
    const char* key;
    const char* values;
};

// A loader's key table as ScriptKeys: each entry's key with what describe(entry) says it reads.
template <typename Entry, size_t N, typename Describe>
std::vector<ScriptKey> script_keys_of(const Entry (&table)[N], Describe describe) {
    std::vector<ScriptKey> keys;
    keys.reserve(N);
    for (const Entry& k : table) keys.push_back({k.key, describe(k)});
    return keys;
}

// ---------------------------------------------------------------------------------------------
// Settings (SCRIPT/misc.scr)
// ---------------------------------------------------------------------------------------------
void load_settings(const char* path);
// The keys of misc.scr, in the order they are tested.
std::vector<ScriptKey> settings_script_keys();

// ---------------------------------------------------------------------------------------------
// Bitmaps and the level image set (images.scr)
// ---------------------------------------------------------------------------------------------
constexpr int MAX_SEABEDS = 10;
constexpr int MAX_COLOURS = 20;
constexpr int MAX_SPLASHES = 10;
constexpr int MAX_EXPLOSIONS = 10;
constexpr int MAX_CROSSHAIRS = 10;
constexpr int MAX_MISC_IMAGES = 10;

constexpr int CROSSHAIR_IN_RANGE = 0;
constexpr int CROSSHAIR_OUT_OF_RANGE = 1;
constexpr int MISC_LEVEL_COMPLETED = 0;
constexpr int MISC_PREPARE = 1;  // its x, y is where the level code is written
constexpr int MISC_GAME_OVER = 2;
constexpr int MISC_PAUSE = 3;

constexpr int EXPLOSION_OVER = 2;  // draw_explosion: frame past the last one, nothing drawn
constexpr int EXPLOSION_DRAWN = 0;
constexpr int EXPLOSION_NO_PICTURE = -1;

// A horizontal strip of equal frames (one frame when frames is 1).
struct Animation {
    SDL_Surface* image = nullptr;  // owned
    uint8_t frames = 1;
    uint16_t delay = 0;  // frame delay (splashes) or duration value (explosions)
};

struct MiscImage {
    Animation picture;
    int32_t x = 0, y = 0;
};

// At program start nothing is loaded and every entry has 0 frames, so an explosion that the first
// level does not define is over at once; a released entry (free_image_set) has 1 frame.
struct ImageSet {
    ImageSet();
    int32_t seabed_delay = 0;  // frames per seabed step; -1 = still picture
    Animation seabed[MAX_SEABEDS];
    int32_t seabed_last = -1;  // number of the last seabed entry read
    Animation colours[MAX_COLOURS];
    int32_t colour_last = -1;
    Animation splashes[MAX_SPLASHES];
    int32_t splash_last = -1;
    Animation explosions[MAX_EXPLOSIONS];
    int32_t explosion_last = -1;
    Animation crosshairs[MAX_CROSSHAIRS];
    int32_t crosshair_count = 0;
    MiscImage misc_images[MAX_MISC_IMAGES];
    int32_t misc_count = 0;
};
extern ImageSet image_set;

// Loads a BMP; with colour_key 1 the top-left pixel's colour becomes transparent (for 8-bit
// pictures its palette index, for other depths its whole pixel value). nullptr on failure, after
// "Nemohu nahrat soubor : <path>. Chyba: <SDL's error>" on standard error.
SDL_Surface* load_bitmap(const char* path, int colour_key);
// load_bitmap, then converted once to the screen's pixel format so that blits convert nothing
// while a level runs. With colour_key 1 exactly the pixels of the top-left colour stay
// transparent, even where the screen's 16 bits would merge a visible colour with the key. For
// every picture that is blitted; pictures whose raw pixels are read (font bitmaps) use
// load_bitmap. Without a screen it is the picture as load_bitmap gives it.
SDL_Surface* load_display_bitmap(const char* path, int colour_key);
// Releases a picture and what load_display_bitmap kept of it for blit_part.
void free_bitmap(SDL_Surface* surface);
// Pictures loaded by load_bitmap and load_display_bitmap and not yet released by free_bitmap:
// whatever loads and frees a level, the menu or the intro must leave it where it was.
int held_pictures();
// Whether blit_part copies picture onto surface itself (tests and benchmarks).
bool blits_directly(const SDL_Surface* picture, const SDL_Surface* surface);
// Copies the part (sx, sy, w, h) of picture with its top-left corner at (dx, dy) on surface,
// clipped to the picture and to the surface's clip rectangle in 64-bit arithmetic, so positions
// from scripts anywhere in the int range never wrap SDL's 16-bit rectangles (a strip's frames
// past 32,767 pixels included). Nothing is drawn when either surface is missing or locked, or
// nothing is left after clipping. The pixels are those SDL's blit writes; pictures from
// load_display_bitmap up to 128 rows high, and see-through ones of any height, are copied by the
// game itself from their opaque runs, kept at load, which costs a fraction of SDL's set-up of
// every blit; a whole cell (a frame of a strip of square frames, or the whole of any other
// picture) clear of the clip rectangle's edges is copied from its own flat list of runs. An
// opaque picture in the target's 16-bit format that keeps no runs (the seabed) is copied row by
// row, through the caches, where SDL's copy would write past them.
void blit_part(SDL_Surface* picture, int64_t sx, int64_t sy, int64_t w, int64_t h, SDL_Surface* surface, int64_t dx,
               int64_t dy);
// The whole picture with its top-left corner at (x, y).
void blit_whole(SDL_Surface* picture, int64_t x, int64_t y, SDL_Surface* surface);
// One picture's frames of cell_width columns (the whole height), looked up once for many copies
// onto one surface: the particles draw thousands a frame from a few strips. Made by
// prepare_cells; it holds while neither the picture nor the surface is changed, locked or freed.
struct CellSource {
    SDL_Surface* picture = nullptr;
    SDL_Surface* surface = nullptr;
    int64_t cell_width = 0;
    const void* runs = nullptr;  // the game's own copy of the cells; nullptr: SDL draws each
    // Cells of at most NARROW_CELL_COLUMNS columns and NARROW_CELL_ROWS rows (the particles' 3x3
    // frames) hold each row as four pixels and a mask of the opaque ones: a row is merged into
    // the surface in one load and one store, with no run to walk. Used where the four columns
    // from (x, y) and the cell's rows lie inside the clip rectangle: x in [x_min, x_max], y in
    // [y_min, y_max]. narrow is nullptr when the picture's cells are not narrow.
    const uint64_t* narrow = nullptr;  // per cell, per row: the pixels, then the mask
    int64_t cells = 0;
    int64_t rows = 0;
    Uint16* pixels = nullptr;  // the surface's
    int64_t pitch = 0;         // in pixels
    int64_t x_min = 0, x_max = -1, y_min = 0, y_max = -1;
};
constexpr int NARROW_CELL_COLUMNS = 4;
constexpr int NARROW_CELL_ROWS = 8;
CellSource prepare_cells(SDL_Surface* picture, int64_t cell_width, SDL_Surface* surface);
// Any cell copy_cell does not merge itself.
void copy_cell_by_runs(const CellSource& source, int64_t cell, int64_t x, int64_t y);
// The same as blit_part of frame `cell` (columns cell * cell_width on) at (x, y).
inline void copy_cell(const CellSource& source, int64_t cell, int64_t x, int64_t y) {
    if (source.narrow && uint64_t(cell) < uint64_t(source.cells) && x >= source.x_min && x <= source.x_max &&
        y >= source.y_min && y <= source.y_max) {
        const int64_t rows = source.rows, pitch = source.pitch;
        const uint64_t* row = source.narrow + cell * rows * 2;
        Uint16* target = source.pixels + y * pitch + x;
        for (int64_t r = 0; r < rows; ++r, row += 2, target += pitch) {
            uint64_t four;
            std::memcpy(&four, target, sizeof four);
            four = (four & ~row[1]) | row[0];
            std::memcpy(target, &four, sizeof four);
        }
        return;
    }
    copy_cell_by_runs(source, cell, x, y);
}
void free_animation(Animation& entry);
// Reads a level's images.scr. Limits: a section past its table writes its limit line per record
// and keeps the first entries; an eleventh "zamerovac" or "misc" picture is not loaded and gets
// "script: <path> : Prilis mnoho zamerovacu !!!" or "... Prilis mnoho obrazku misc !!!".
void load_image_set(const char* path);
void free_image_set();
// EXPLOSION_OVER (also for a negative frame), EXPLOSION_DRAWN or EXPLOSION_NO_PICTURE (also for
// an index outside the table, which names no explosion).
int draw_explosion(int x, int y, int index, int frame, SDL_Surface* surface);
// Steps the seabed forward and back through its pictures, one step every seabed_delay frames
// (a delay of 0 steps every frame; -1 holds the first picture), and copies the picture to (0, 0).
// Where the walk stands survives from level to level.
void draw_seabed(SDL_Surface* surface);
// Puts the seabed walk back to its program-start place (picture 0, moving forward); tests only.
void reset_seabed_animation();
// Where the seabed walk stands, to be kept and put back (a replay's kept state).
struct SeabedWalk {
    int index = 0;
    int step = 1;
};
SeabedWalk seabed_walk();
void set_seabed_walk(const SeabedWalk& walk);

// ---------------------------------------------------------------------------------------------
// Level list (SCRIPT/levels.scr)
// ---------------------------------------------------------------------------------------------
constexpr int LEVEL_PATH_SIZE = 300;  // a level script's path: up to 299 characters
constexpr int LEVEL_PATH_MISSING = 2;

// Reads the list into level_table; sets level_count and current_level = 0. A list longer than
// MAX_LEVELS keeps its first MAX_LEVELS entries and says so on standard error.
void load_level_list(const char* path);
// Writes "SCRIPT/<directory>/<file_name>" of level into buffer (LEVEL_PATH_SIZE bytes); returns
// LEVEL_PATH_MISSING without writing when the level does not exist, 0 otherwise.
int build_level_path(const char* file_name, char* buffer, int level);
