// The panel: placeholders until this subsystem is built; nothing is drawn.
#include "game/panel/panel.h"

void load_panel(const char*) {}
void free_panel() {}
void draw_panel(SDL_Surface*, int, Submarine&) {}
