// Monsters: placeholders until this subsystem is built; a level without monsters.
#include "game/monsters/monsters.h"

void load_monsters(const char*) {}
void free_monsters() {}
void tick_monster_spawns(int, int) {}
void update_monsters(Submarine&, SDL_Surface*) {}
bool monster_quota_pending() { return false; }
bool any_live_monster() { return false; }
void reset_monster_quotas() {}
void clear_live_monsters() {}
