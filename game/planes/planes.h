// Plane types (plane.scr), the enemy plane and the player's called plane.
#pragma once

#include <SDL.h>

struct Submarine;

constexpr int MAX_PLANES = 10;
constexpr int ENEMY_PLANE_SLOT = 0;
constexpr int PLAYER_PLANE_SLOT = 1;
constexpr int ENEMY_PLANE_TYPE = 0;
constexpr int PLAYER_PLANE_TYPE = 1;

void load_planes(const char* path);
void free_planes();
bool plane_active(int slot);
void spawn_plane(int slot, int x, int y, int direction, int type, SDL_Surface* surface);
void update_plane(int slot, Submarine& sub);
void draw_plane(int slot, SDL_Surface* surface);
