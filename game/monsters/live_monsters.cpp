// Live monsters: placeholders until the behaviour is built.
#include "game/monsters/monsters.h"

LiveMonster live_monsters[MAX_LIVE_MONSTERS];
int32_t monster_fire_ready = 0;

void tick_monster_spawns(int, int) {}
void update_monsters(Submarine&, SDL_Surface*) {}
bool monster_quota_pending() { return false; }
bool any_live_monster() { return false; }
