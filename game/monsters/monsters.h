// Monster types (potvory.scr) and the live monsters.
#pragma once

#include <SDL.h>

struct Submarine;

void load_monsters(const char* path);
void free_monsters();

// Once per frame, with the centre of the vessel's track.
void tick_monster_spawns(int cx, int cy);
// Moves, fires, rams and draws every live monster.
void update_monsters(Submarine& sub, SDL_Surface* surface);
// The level loop's end tests: a type, from 0 to the last type read, still short of its quota;
// a live-monster slot still active.
bool monster_quota_pending();
bool any_live_monster();
// Quota (pocet) and kills of all 20 types back to 0: the vessel loader does this before the
// monster loader sets the quotas again.
void reset_monster_quotas();
// Every live-monster slot inactive: the start of each level.
void clear_live_monsters();
