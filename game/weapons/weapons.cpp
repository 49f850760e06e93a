// Weapon types (weapons.scr) and the shots in flight: placeholders until this subsystem is built.
#include "game/weapons/weapons.h"

void load_weapons(const char*) {}
void free_weapons() {}
