// Planes: placeholders until this subsystem is built; no plane ever flies.
#include "game/planes/planes.h"

void load_planes(const char*) {}
void free_planes() {}
bool plane_active(int) { return false; }
void spawn_plane(int, int, int, int, int, SDL_Surface*) {}
void update_plane(int, Submarine&) {}
void draw_plane(int, SDL_Surface*) {}
