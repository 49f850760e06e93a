// Bonuses: placeholders until this subsystem is built; no bonus is ever in force.
#include "game/bonuses/bonuses.h"

BonusEffects bonus_effects;

void load_bonuses(const char*) {}
void free_bonuses() {}
void sum_bonus_effects() { bonus_effects = BonusEffects{}; }
void update_bonus(int, SDL_Surface*) {}
