// kelpwar-check: reads a game folder's scripts the way the game's loaders read them, loads every
// picture and sound they name with the game's own loaders, and reports each problem as
// "file:line: error: message" or "file:line: warning: message".
#pragma once

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "game/script/script.h"

namespace kelpcheck {

// ---- Reading a keyed script the way the loaders do ----
//
// Each key has the values it reads: P a picture path, S a sound path, W a word, I a whole number,
// F a real number, and "2" / "3" / "4" a comma-joined group of that many whole numbers. Every
// word is tested against every key by substring, in the loader's order, and each key found reads
// its own values.

// The loaders' own description of their keys (game/script/script.h).
using Key = ScriptKey;

struct Script {
    std::vector<Key> keys;
    std::set<std::string> intended_double;  // "word/key": a longer key that is meant to read both values
};

// The keyed scripts by file name: misc.scr, menu.scr, in.scr, weapons.scr, delo.scr, potvory.scr,
// plane.scr, bonusy.scr. nullptr for any other name.
const Script* keyed_script(const std::string& file_name);

// One word of a script and the line it stands on (from 1).
struct Word {
    std::string text;
    int line;
};
// The words of a file, split where the game's reader splits them. opened is false (and the list
// empty) when the file cannot be read.
std::vector<Word> words_of(const std::string& path, bool* opened = nullptr);

// One value read: which key of which entry, and its text. A key's second value is named
// "<key>#2". Entry -1 is before the first entry marker.
struct Value {
    std::string key;
    int entry;
    std::string text;
    int line;
};

// A marker key ("*", "[*", "[END]") as it was met, with the number of values read before it.
struct Marker {
    std::string key;
    int entry;
    size_t values_before;
    int line;
};

enum class Severity { WARNING,
                      ERROR };

struct Problem {
    std::string file;  // as shown: relative to the working folder
    int line;          // 0: the file as a whole
    Severity severity;
    std::string message;
};
// "file:line: error: message" (no line part for line 0).
std::string format(const Problem& problem);

// Walks a keyed script; problems go to `problems` (named `shown`), values to the result.
std::vector<Value> read_keyed(const std::vector<Word>& words, const Script& script, const std::string& shown,
                              std::vector<Problem>& problems, std::vector<Marker>* markers = nullptr);

// ---- Checking a game folder ----

struct Options {
    std::string folder = ".";         // the game folder: holds SCRIPT/
    std::vector<std::string> levels;  // level folders under SCRIPT/ to check; empty: the whole game
};

// Every problem of the folder (or of the named levels), in the order of the files. Works inside
// the folder while it runs and comes back to the working folder. Needs SDL initialised (video
// and audio may be the dummy drivers); opens and closes the audio device itself.
std::vector<Problem> check(const Options& options);

// Plays the checked levels and prints a report line for each; false when one is lost.
using PlayLevels = bool (*)(const Options& options, std::ostream& out);

// The whole program: arguments as main gets them; prints the problems and a last count line to
// out, then with --play hands the levels to play_levels. Returns 0 without errors, 1 with errors
// (or a level lost), 2 on a wrong command line.
int run(int count, char** arguments, std::ostream& out, std::ostream& err, PlayLevels play_levels = nullptr);

// Standard output and error go nowhere for the object's lifetime (the game's loaders talk a lot).
class Silence {
public:
    Silence();
    ~Silence();
    Silence(const Silence&) = delete;
    Silence& operator=(const Silence&) = delete;

private:
    int out_ = -1, err_ = -1;
};

// Works inside a folder for the object's lifetime.
class InFolder {
public:
    explicit InFolder(const std::string& folder);
    ~InFolder();
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;
    bool entered() const { return entered_; }

private:
    std::string previous_;
    bool entered_ = false;
};

}  // namespace kelpcheck
