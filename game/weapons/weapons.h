// Weapon types (weapons.scr) and the shots in flight.
#pragma once

void load_weapons(const char* path);
void free_weapons();
