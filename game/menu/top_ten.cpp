// The table of the ten best results, its file SCRIPT/topten.scr and the high-score entry screen.
//
// The file holds one line per entry, "name score level". A name is one word there, so names that
// are empty or hold blanks are escaped:
//   - a byte that would split or end the word (blank, tab, any byte 0x00..0x20) is written as
//     "%" and two upper-case hex digits: "Sea Dog" is stored as "Sea%20Dog";
//   - a "%" that is itself followed by two hex digits is written as "%25" so that it reads back
//     as itself ("%41" is stored as "%2541"); any other "%" is stored as it is;
//   - the empty name is stored as the single word "%", and a name that is just "%" as "%25".
// Every other name, ordinary one-word names included, is stored exactly as it is, and files of
// plain one-word names read the same as always.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "game/core/core.h"
#include "game/font/font.h"
#include "game/menu/menu.h"
#include "game/script/script.h"

TopTen top_ten_table;

namespace {

const char* const EMPTY_NAME = "%";
constexpr int NAME_WIDTH_IN_FONT_HEIGHTS = 8;  // the name field is 8 font heights wide
constexpr int SCORE_LINE_GAP = 16;             // pixels between the name's line and the score's

// Where the table came from: each accepted entry is saved there at once.
std::string top_ten_path = "SCRIPT/topten.scr";

bool is_hex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    return (std::toupper(static_cast<unsigned char>(c)) - 'A') + 10;
}

std::string encode_name(const char* name) {
    if (name[0] == '\0') return EMPTY_NAME;
    if (std::strcmp(name, "%") == 0) return "%25";
    std::string word;
    for (const char* c = name; *c; ++c) {
        unsigned char byte = static_cast<unsigned char>(*c);
        bool escape = byte <= ' ' || (*c == '%' && is_hex(c[1]) && is_hex(c[2]));
        if (escape) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", byte);
            word += hex;
        } else {
            word += *c;
        }
    }
    return word;
}

std::string decode_name(const std::string& word) {
    if (word == EMPTY_NAME) return "";
    std::string name;
    for (size_t i = 0; i < word.size(); ++i) {
        if (word[i] == '%' && i + 2 < word.size() && is_hex(word[i + 1]) && is_hex(word[i + 2])) {
            name += char(hex_value(word[i + 1]) * 16 + hex_value(word[i + 2]));
            i += 2;
        } else {
            name += word[i];
        }
    }
    return name;
}

// Writes the whole table to a temporary file beside path and renames it over path, so a crash or
// a kill during the save leaves the old file whole.
bool write_atomically(const char* path) {
    std::string temporary = std::string(path) + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "w");
    if (!file) return false;
    const std::string text = top_ten_text();
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (std::fflush(file) != 0) ok = false;
    if (ok && fsync(fileno(file)) != 0) ok = false;
    if (std::fclose(file) != 0) ok = false;
    if (ok && std::rename(temporary.c_str(), path) != 0) ok = false;
    if (!ok) std::remove(temporary.c_str());
    return ok;
}

}  // namespace

std::string top_ten_text() {
    std::string text;
    char numbers[32];
    for (const TopTenEntry& entry : top_ten_table.entries) {
        std::snprintf(numbers, sizeof numbers, " %d %d\n", entry.score, entry.level);
        text += encode_name(entry.name) + numbers;
    }
    return text;
}

TopTenLoad load_top_ten(const char* path) {
    top_ten_path = path;
    top_ten_table = TopTen{};
    ScriptReader script(path, false);
    if (!script.is_open()) {
        std::fprintf(stderr, "Nemohu otevrit soubor %s !!!\n", path);
        return TopTenLoad::MISSING;
    }
    // The game always writes all ten entries: a file with fewer, or with an entry that does not
    // read as a name and two numbers, has been damaged.
    TopTenLoad outcome = TopTenLoad::WHOLE;
    std::string word;
    for (TopTenEntry& entry : top_ten_table.entries) {
        word.clear();
        const int read = script.read_pattern("%s %d %d\n", {&word, &entry.score, &entry.level});
        if (read != 3) outcome = TopTenLoad::DAMAGED;
        if (read == SCAN_EOF) break;
        copy_bounded(entry.name, decode_name(word));
    }
    return outcome;
}

void sort_top_ten() {
    bool exchanged = true;
    while (exchanged) {
        exchanged = false;
        for (int i = 0; i + 1 < TOP_TEN_SIZE; ++i) {
            if (top_ten_table.entries[i].score < top_ten_table.entries[i + 1].score) {
                std::swap(top_ten_table.entries[i], top_ten_table.entries[i + 1]);
                exchanged = true;
            }
        }
    }
}

void save_top_ten(const char* path) {
    if (!write_atomically(path)) std::fprintf(stderr, "Nemohu zapsat do souboru %s !!!\n", path);
}

void insert_score(const char* name, int32_t new_score, int32_t level_index) {
    int pos = 0;
    while (pos < TOP_TEN_SIZE && top_ten_table.entries[pos].score >= new_score) ++pos;
    if (pos == TOP_TEN_SIZE) return;
    for (int i = TOP_TEN_SIZE - 1; i > pos; --i) top_ten_table.entries[i] = top_ten_table.entries[i - 1];
    TopTenEntry& entry = top_ten_table.entries[pos];
    copy_bounded(entry.name, name ? name : "");
    entry.score = new_score;
    entry.level = saturating_add(level_index, 1);
}

bool top_ten_qualifies(int run_score) {
    for (const TopTenEntry& entry : top_ten_table.entries) {
        if (run_score > entry.score) return true;
    }
    return false;
}

void enter_high_score(Menu& m, SDL_Surface* surface, TopTenFile file) {
    SetCurrentFont(m.font);
    // The score being entered, centred one line below the name field.
    char score_line[32];
    std::snprintf(score_line, sizeof score_line, "SCORE %d", score);
    const int score_y = saturating_add(m.high_souradnice[1], saturating_add(current_font.height, SCORE_LINE_GAP));
    for (int i = 0; i < 2; ++i) {
        if (m.high_score && surface) {
            SDL_Rect origin = {0, 0, 0, 0};
            SDL_BlitSurface(m.high_score, nullptr, surface, &origin);
        }
        WriteCentred(surface, score_y, score_line);
        if (surface) SDL_Flip(surface);
    }
    // The field takes no more than the table keeps: what is shown is what is stored.
    char name[TOP_TEN_NAME_SIZE] = {};
    try {
        SDL_Event event;
        platform().wait_event(event);
        ReadText(surface, m.high_souradnice[0], m.high_souradnice[1],
                 NAME_WIDTH_IN_FONT_HEIGHTS * current_font.height, name, TOP_TEN_NAME_SIZE);
    } catch (const GameStopped&) {
        // Stopped while the name is typed: the result is kept with what was typed so far.
        insert_score(name, score, current_level);
        if (file == TopTenFile::SAVED) save_top_ten(top_ten_path.c_str());
        throw;
    }
    insert_score(name, score, current_level);
    // Saved at once, so the entry survives however the game ends.
    if (file == TopTenFile::SAVED) save_top_ten(top_ten_path.c_str());
}
