// Main menu and top ten: placeholders until the menu is built; the menu leaves at once.
#include "game/menu/menu.h"

#include "game/core/core.h"

Menu menu;

void load_menu(Menu& m, const char*) { m.loaded = 1; }
int run_menu(Menu&, SDL_Surface*) { return MENU_LEAVE; }
void free_menu(Menu& m) { m.loaded = 0; }
void show_loading(Menu&, int, SDL_Surface*) {}

void load_top_ten(const char*) {}
void sort_top_ten() {}
void save_top_ten(const char*) {}
bool top_ten_qualifies(int) { return false; }
void enter_high_score(Menu&, SDL_Surface*) {}
