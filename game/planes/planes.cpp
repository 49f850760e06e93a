// Plane types (plane.scr), the enemy plane and the player's called plane: placeholders until this subsystem is built.
#include "game/planes/planes.h"

void load_planes(const char*) {}
void free_planes() {}
