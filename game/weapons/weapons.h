// Weapon types (weapons.scr), the shared table of shots in flight, and the cannon's heat.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <vector>

#include "game/script/script.h"

// ---- Weapon types ----
constexpr int MAX_WEAPONS = 100;

// Flight kinds (typ).
constexpr int WEAPON_SHELL = 0;   // arcs to the aimed point; the only kind the player's gun uses
constexpr int WEAPON_BOMB = 1;    // falls by klesani per frame
constexpr int WEAPON_RUNNER = 2;  // runs on the surface, never lands
// Any other typ flies straight and never lands.

struct Weapon {
    SDL_Surface* menu = nullptr;      // panel icon; owned
    SDL_Surface* strela = nullptr;    // shot strip: pocet_snimku square frames; owned
    SDL_Surface* exploze = nullptr;   // loaded and kept, never drawn; owned
    SDL_Surface* stin = nullptr;      // shadow strip, laid out like strela; owned
    int32_t pocet_snimku = 1;         // direction frames; 360 / pocet_snimku degrees each
    float zrychleni = 0.0f;           // pixels per frame per frame along the aimed direction
    int32_t maximalni_rychlost = 0;   // pixels per frame
    int32_t rozptyl = 0;              // spread, degrees
    int32_t poskozeni = 0;            // damage per hit
    int32_t uhel_vystreleni = 0;      // degrees added to the launch velocity only
    int32_t rychlost_vystreleni = 0;  // launch speed, pixels per frame
    int32_t prodleva = 0;             // frames between two firings of the player's gun
    int32_t pocet_strel_na_vystrel = 1;
    int32_t dostrel = 0;               // player's range, pixels on the sea plane
    int32_t zpomaleni = 0;             // kept; nothing depends on it
    int32_t zahrivani = 0;             // heat added per shot
    int32_t zamerovani_rychlost = 0;   // kept; nothing depends on it
    int32_t zblunk = 0;                // entry of image_set.splashes shown where a shot ends
    int32_t tolerance = 0;             // pixels added to the hit distance
    int32_t typ = 0;                   // flight kind, see above
    int32_t klesani = 0;               // height change per frame of a bomb, towards the water
    int32_t dosah_vlny = 1;            // longest life of the landing ring's particles, frames
    int32_t pocet_castic_vlny = 1;     // bursts in the landing ring
    Mix_Chunk* fire_sound = nullptr;   // owned
    Mix_Chunk* hit_sound = nullptr;    // owned
    Mix_Chunk* water_sound = nullptr;  // owned
};
extern Weapon weapons[MAX_WEAPONS];
// Blocks defined by the last load_weapons (not changed by free_weapons).
extern int32_t weapon_count;

// The weapon numbered index. A number outside the table (it comes from a script) gives a
// read-only record with every default, the same as a number inside it that no block defined.
const Weapon& weapon_at(int index);
// Half the height of the weapon's shot picture, truncated; 0 without a picture.
int shot_half_size(const Weapon& weapon);

// Reads weapons.scr into records 0..n-1. A block past the 100th is read and ignored, with a line
// on standard error.
void load_weapons(const char* path);
// The keys of weapons.scr, in the order they are tested.
std::vector<ScriptKey> weapon_script_keys();
// Releases every picture and sound, resets the records and leaves every shot slot idle.
void free_weapons();

// ---- Shots in flight ----
constexpr int MAX_PROJECTILES = 500;
// Slots 0..MOVED_PROJECTILES-1 move and are drawn; the last slot only takes the overflow.
constexpr int MOVED_PROJECTILES = 499;
constexpr int OVERFLOW_PROJECTILE = 499;
static_assert(OVERFLOW_PROJECTILE == MAX_PROJECTILES - 1, "the overflow slot is the last one");

constexpr int OWNER_PLAYER = -1;  // player's and planes' shots

// impact events, read and cleared by resolve_impacts in the same frame
constexpr int IMPACT_NONE = 0;
constexpr int IMPACT_LANDED = 1;   // the shot has just reached the water
constexpr int IMPACT_RUNNING = 2;  // a surface runner this frame

// A slot at program start is idle like one after free_weapons with an empty image set: not
// active, its water sound counted as played and its splash counter past a one-frame splash + 10.
constexpr int IDLE_SPLASH_FRAME = 11;

struct Projectile {
    float x = 0, y = 0;                  // ground point on the screen
    int32_t screen_x = 0, screen_y = 0;  // truncated: drawing and hits
    int32_t height = 0;                  // over the water, negative above it; pixels
    float vx = 0, vy = 0;                // pixels per frame
    float ax = 0, ay = 0;                // pixels per frame per frame
    int32_t start_x = 0, start_y = 0;    // launch point
    int32_t weapon = 0;                  // number of its Weapon (through weapon_at)
    int32_t active = 0;
    int32_t max_speed = 0;                     // pixels per frame
    int32_t angle = 0;                         // degrees, 0..359
    int32_t arc_a = 0, arc_b = 0, arc_c = 0;   // shell arc: height = (t*t + b*t + c) / a
    int32_t splash_frame = IDLE_SPLASH_FRAME;  // -1 while flying, then the splash's frame
    int32_t travelled = 0;                     // sea-plane distance from the launch point (shells)
    int32_t impact = 0;                        // IMPACT_*
    int32_t hit_target = 0;                    // 1 once it struck a monster
    int32_t owner = 0;                         // OWNER_PLAYER, or the firing monster's slot
    int32_t water_played = 1;                  // 1 once its water sound started
};
extern Projectile projectiles[MAX_PROJECTILES];

// The first inactive slot among from..498, else slot 499 (whatever it holds), which takes no
// shot. A burst of shots passes the slot it last got as from: every slot below it is busy.
int find_free_projectile(int from = 0);
// Launches a shot into slot; 1 when launched, 0 when refused because heat >= max_heat (the
// slot's weapon is set even then). The overflow slot (no free slot was found) and a slot outside
// the table refuse and change nothing: nothing is seen or heard.
int launch_projectile(int slot, int x, int y, int height, int angle, int weapon, int arc_a, int arc_b,
                      int arc_c, int owner);
void update_projectile(int slot);
void update_projectile_height(int slot);
void draw_projectile(int slot, SDL_Surface* surface);
// 1 when the splash is over, else 0.
int draw_splash(int slot, SDL_Surface* surface);
// Accepted launches since the program started (a statistic for tests and replays).
int32_t launched_projectile_count();
