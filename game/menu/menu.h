// Main menu, loading screen, top ten, high-score entry and the text field they type into.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/font/font.h"
#include "game/script/script.h"

constexpr int MENU_BUTTONS = 5;
constexpr int BUTTON_NEW_GAME = 0;
constexpr int BUTTON_CODE = 1;
constexpr int BUTTON_TOP_TEN = 2;
constexpr int BUTTON_HELP = 3;
constexpr int BUTTON_EXIT = 4;
constexpr int MENU_NONE = -1;  // chosen: no button confirmed

constexpr int CODE_BUFFER_SIZE = 50;  // bytes of the typed level code
constexpr int NO_CODE_MATCH = -1;     // enter_code: no level has the typed code

// The menu's pictures, sounds and font, loaded from SCRIPT/menu.scr before every menu. The
// prepare, game-over and level-completed screens, the overheat warning, the intro and the
// high-score entry borrow its sounds, font and pictures while it stays loaded for a run.
struct Menu {
    int32_t chosen = 0;                 // button confirmed in this pass, MENU_NONE for none
    int32_t selected = 0;               // highlighted button 0..4; kept from one showing to the next
    int32_t c_pos[3] = {};              // code field: x, y, maximum text width in pixels
    Mix_Chunk* menu_sound = nullptr;    // the menu opens
    Mix_Chunk* button_sound = nullptr;  // the highlight moves
    Mix_Chunk* press_sound = nullptr;   // a button is confirmed
    Mix_Chunk* prepare = nullptr;       // prepare screen
    Mix_Chunk* gameover = nullptr;      // game-over screen
    Mix_Chunk* level_completed = nullptr;
    Mix_Chunk* over_heat = nullptr;  // the cannon's overheat warning
    SDL_Surface* code = nullptr;     // full-screen picture of the code screen
    SDL_Surface* top_ten = nullptr;  // behind the top-ten table
    SDL_Surface* help = nullptr;
    SDL_Surface* main1 = nullptr;           // the menu, all buttons plain; the intro ends on it
    SDL_Surface* main2 = nullptr;           // the menu, every button highlighted
    int32_t buttons[MENU_BUTTONS][4] = {};  // x, y, width, height
    SDL_Surface* loading = nullptr;         // colour-keyed
    SDL_Surface* load_bar = nullptr;        // colour-keyed: the full progress bar
    int32_t load_souradnice[2] = {};        // bar offset from the loading picture's top-left corner
    SDL_Surface* font = nullptr;            // raw pixels: the font of every menu text
    int32_t high_souradnice[2] = {};        // name field on the high-score screen
    SDL_Surface* high_score = nullptr;      // the high-score entry screen
    int32_t ten_souradnice[3] = {};         // top-ten table: x, y of the first row, row distance
};
extern Menu menu;

void load_menu(Menu& m, const char* path);
// The keys of menu.scr, in the order they are tested.
std::vector<ScriptKey> menu_script_keys();
// Runs the main menu: MENU_START_RUN with current_level, score (and for a new game
// laser_energy) set, or MENU_LEAVE. The arrow keys and Return, a pad (d-pad or left stick, A or
// Start) and the pointer (over a button, a left click) move the highlight and choose. Looks for
// pads anew on each call and shows the pointer.
int run_menu(Menu& m, SDL_Surface* surface);
void free_menu(Menu& m);
// The loading screen with the bar filled to percent (0..100).
void show_loading(Menu& m, int percent, SDL_Surface* surface);
// Both end on the next press of a key or a pad button.
void show_help(Menu& m, SDL_Surface* surface);
void show_top_ten(Menu& m, SDL_Surface* surface);
// Reads a level code; on a match sets current_level and returns the sum of the par scores of the
// levels before it, otherwise NO_CODE_MATCH. matched (when given) tells the two apart even when
// the par scores add up to -1.
int enter_code(Menu& m, SDL_Surface* surface, bool* matched = nullptr);

// ---- Top ten (SCRIPT/topten.scr) ----
constexpr int TOP_TEN_SIZE = 10;
constexpr int TOP_TEN_NAME_SIZE = 8;  // seven characters and the terminating zero

struct TopTenEntry {
    char name[TOP_TEN_NAME_SIZE];
    int32_t level;  // the level the run had reached, counted from 1
    int32_t score;
};
struct TopTen {
    TopTenEntry entries[TOP_TEN_SIZE];  // 0 is the best
};
extern TopTen top_ten_table;

// How the table's file read: whole; missing or unreadable; or damaged (fewer than ten entries, or
// one that is not a name and two numbers). Only a table read whole tells which kept runs' entries
// have left it.
enum class TopTenLoad { WHOLE,
                        MISSING,
                        DAMAGED };
// Empties the table and reads the file; remembers the path for the saves after each entry.
TopTenLoad load_top_ten(const char* path);
// Best score first; equal scores keep their order.
void sort_top_ten();
// Writes all ten entries atomically (a temporary file in the same folder, then a rename), so the
// file is always the old or the new table. Names are stored so that they read back unchanged.
void save_top_ten(const char* path);
// The file text save_top_ten writes: one "<name> <score> <level>" line per entry.
std::string top_ten_text();
// Places a result below every entry with an equal or better score; entry 9 drops out.
void insert_score(const char* name, int32_t score, int32_t level_index);
// True when score is strictly greater than at least one entry's score.
bool top_ten_qualifies(int score);
// Whether an entry reaches the top ten's file: a recording played back changes only the table in
// memory, so the player's own table is never touched by watching a run.
enum class TopTenFile { SAVED,
                        UNTOUCHED };
// The entry screen: reads a name, inserts the run's score and level and (SAVED) saves the table
// at once, also when stopped while the name is typed.
void enter_high_score(Menu& m, SDL_Surface* surface, TopTenFile file = TopTenFile::SAVED);

// ---- The text field of the code and name screens ----
// A modal one-line input field at (x, y) with a blinking cursor, ended only by Return. text holds
// the initial contents and receives the result; it never holds more than capacity-1 characters
// and never grows wider than max_width pixels. Keys 32..127 are typed, Backspace removes one.
//
// A pad picks letters instead: up and down (d-pad, or one push of the left stick) turn the letter
// waiting at the cursor through the font's letters (see picker_letters), wrapping round; right or
// A appends it as if typed, left or B removes the last letter as Backspace does, Start ends the
// input as Return does. The waiting letter blinks where the cursor bar would be: from the start
// when a pad is connected, otherwise from the first pad press, and until the next key is typed.
void ReadTextWith(SDL_Surface* dest, const BitmapFont& font, int x, int y, int max_width, char* text,
                  int capacity);
void ReadText(SDL_Surface* dest, int x, int y, int max_width, char* text, int capacity);

// The characters font has a glyph for, in the order the pad's letter picker offers them:
// capitals, digits, small letters, the other signs in code order, the Czech letters (Windows-1250
// bytes). Not the space, which no glyph draws. Fills letters (room for FONT_GLYPHS) and returns
// how many.
int picker_letters(const BitmapFont& font, char* letters);
