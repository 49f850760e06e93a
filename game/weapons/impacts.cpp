// Shot impacts on the vessel, the bonuses and the monsters: a placeholder until impacts are built.
#include "game/weapons/weapons.h"

void resolve_impacts(Submarine&) {}
