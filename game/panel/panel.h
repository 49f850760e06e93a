// The instrument panel (panel.scr): gauges, lamps, score, bonus timers and the monster tally.
#pragma once

#include <SDL.h>

struct Submarine;

void load_panel(const char* path);
void free_panel();
void draw_panel(SDL_Surface* surface, int weapon_index, Submarine& sub);
