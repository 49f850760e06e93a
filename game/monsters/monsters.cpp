// Monster types (potvory.scr) and the live monsters: placeholders until this subsystem is built.
#include "game/monsters/monsters.h"

void load_monsters(const char*) {}
void free_monsters() {}
