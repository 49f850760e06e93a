// Main menu, loading screen, top ten and high-score entry.
#pragma once

#include <SDL.h>

// The menu's pictures, sounds and font; loaded from SCRIPT/menu.scr before every menu.
struct Menu {
    int loaded;
};
extern Menu menu;

void load_menu(Menu& m, const char* path);
// Runs the main menu; MENU_START_RUN with current_level and score set, anything else to leave.
int run_menu(Menu& m, SDL_Surface* surface);
void free_menu(Menu& m);
// The loading bar at percent (0..100).
void show_loading(Menu& m, int percent, SDL_Surface* surface);

// Top ten (SCRIPT/topten.scr).
void load_top_ten(const char* path);
void sort_top_ten();
void save_top_ten(const char* path);
// True when score is strictly greater than at least one entry's score.
bool top_ten_qualifies(int score);
void enter_high_score(Menu& m, SDL_Surface* surface);
