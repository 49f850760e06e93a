// Plane types (plane.scr), the enemy plane and the player's called plane.
#pragma once

void load_planes(const char* path);
void free_planes();
