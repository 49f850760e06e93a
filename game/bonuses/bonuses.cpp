// Bonus kinds (bonusy.scr), bonuses on the sea and their summed effects: placeholders until this subsystem is built.
#include "game/bonuses/bonuses.h"

void load_bonuses(const char*) {}
void free_bonuses() {}
