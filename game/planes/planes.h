// Plane types (plane.scr), the enemy plane and the player's called plane.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <vector>

#include "game/script/script.h"

struct Submarine;

constexpr int MAX_PLANES = 10;
constexpr int MAX_PLANE_TYPES = 10;
constexpr int ENEMY_PLANE_SLOT = 0;
constexpr int PLAYER_PLANE_SLOT = 1;
constexpr int ENEMY_PLANE_TYPE = 0;
constexpr int PLAYER_PLANE_TYPE = 1;

// Firing kinds (typ).
constexpr int PLANE_FIRES_ALWAYS = 0;   // at its interval from the start of the flight
constexpr int PLANE_FIRES_IN_RING = 1;  // only over the ring just outside the vessel's track
// Any other typ never fires.

struct PlaneType {
    Animation bitmap;                // direction frames side by side, all equally wide
    Animation shadow;                // the same layout, drawn on the sea under the plane
    int32_t rychlost = 0;            // pixels per frame
    int32_t pocet_vystrelu = 0;      // the plane fires up to this number plus one times per flight
    int32_t zbran = 0;               // weapon of its shots
    int32_t vyska = 0;               // pixels above its shadow; its shots start this high
    int32_t prodleva = 0;            // frames between two shots
    int32_t tolerance = 0;           // width of the firing ring of a typ 1 plane, sea-plane pixels
    int32_t typ = 0;                 // PLANE_FIRES_*
    Mix_Chunk* fly_sound = nullptr;  // owned; played when the plane sets off
    int32_t fly_loops = 0;           // repetitions of fly_sound
};
extern PlaneType plane_types[MAX_PLANE_TYPES];
// Index of the last type read (-1 when none); never more than MAX_PLANE_TYPES - 1.
extern int32_t last_plane_type;

struct Plane {
    float x = 0, y = 0;                  // ground point under the plane
    int32_t screen_x = 0, screen_y = 0;  // truncated toward zero, each frame
    int32_t height = 0;                  // the type's vyska
    float vx = 0, vy = 0;                // pixels per frame
    int32_t active = 0;
    int32_t type = 0;                    // into plane_types
    int32_t shots = -1;                  // shots counted this flight, from -1
    int32_t direction = 0;               // 0..7; also the frame drawn
    int32_t range = 0;                   // screen diagonal: farther than this from the target it ends
    int32_t target_x = 0, target_y = 0;  // the point the flight crosses
    int32_t angle = 0;                   // flight direction, degrees
    int32_t next_shot_frame = 0;         // frame_count from which it may fire again
};
// Slot ENEMY_PLANE_SLOT for the enemy plane, PLAYER_PLANE_SLOT for the player's; the rest unused.
extern Plane planes[MAX_PLANES];

// Reads plane.scr: enemy_plane_interval and the types. Types after the tenth are read and dropped.
void load_planes(const char* path);
// The keys of plane.scr, in the order they are tested.
std::vector<ScriptKey> plane_script_keys();
// Empties every slot and every type.
void free_planes();
// False for a slot outside the table.
bool plane_active(int slot);
// Starts a flight in slot across (x, y): from the far side of the point, heading direction
// (0..7). Nothing starts for a slot outside the table, a type plane.scr did not define, a type
// whose strip has 0 frames, or a direction outside 0..255.
void spawn_plane(int slot, int x, int y, int direction, int type, SDL_Surface* surface);
// One frame of flight and firing; sub is the player's vessel (its track is the firing ring).
void update_plane(int slot, Submarine& sub);
// The shadow on the sea, then the plane vyska pixels higher. Only for an active plane.
void draw_plane(int slot, SDL_Surface* surface);
