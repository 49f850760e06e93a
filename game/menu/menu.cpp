// Main menu and top ten: placeholders until the menu is built; the menu leaves at once.
#include "game/menu/menu.h"

#include "game/core/core.h"

Menu menu;
TopTen top_ten_table;

void load_menu(Menu&, const char*) {}
int run_menu(Menu&, SDL_Surface*) { return MENU_LEAVE; }
void free_menu(Menu&) {}
void show_help(Menu&, SDL_Surface*) {}
void show_top_ten(Menu&, SDL_Surface*) {}
int enter_code(Menu&, SDL_Surface*, bool*) { return NO_CODE_MATCH; }
void insert_score(const char*, int32_t, int32_t) {}
void show_loading(Menu&, int, SDL_Surface*) {}

void load_top_ten(const char*) {}
void sort_top_ten() {}
void save_top_ten(const char*) {}
bool top_ten_qualifies(int) { return false; }
void enter_high_score(Menu&, SDL_Surface*) {}
