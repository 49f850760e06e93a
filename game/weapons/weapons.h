// Weapon types (weapons.scr) and the shots in flight.
#pragma once

struct Submarine;

void load_weapons(const char* path);
void free_weapons();
// Tests every landing shot against the vessel, the bonuses and the monsters (once per frame).
void resolve_impacts(Submarine& sub);
