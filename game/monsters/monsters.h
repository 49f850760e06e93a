// Monster types (potvory.scr) and the live monsters: spawn timers, rising, swimming, firing,
// ramming and dying.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <vector>

#include "game/script/script.h"

struct Submarine;

constexpr int MAX_MONSTER_TYPES = 20;
constexpr int MAX_LIVE_MONSTERS = 100;
constexpr int MONSTER_ESCAPE_COST = 100;  // points lost when a monster swims off the screen
constexpr int NO_BONUS = -1;              // carried_bonus of a monster without a bonus
constexpr int NO_WEAPON = -1;             // zbran of a type that does not fire

// One monster type. A type without a picture has size 0: it is not drawn, and its hit and
// ramming reach are those of the other party alone.
struct Monster {
    SDL_Surface* bitmap;       // owned; pocet_snimku square frames, frame k heads k * (360 / pocet_snimku) degrees on
    SDL_Surface* skore_b;      // owned; the type's small picture in the panel's tally
    int32_t pocet_snimku;      // direction frames; used clamped to 1..360
    float rychlost;            // swimming speed, pixels per frame
    int32_t dolez;             // spawn distance bound from the track centre, sea-plane pixels
    int32_t zivoty;            // health of a new monster, and the reference for slowing
    int32_t dolni_interval;    // shortest wait between appearances, frames
    int32_t horni_interval;    // bound of the longest wait, frames (the wait stays below it)
    int32_t hloubka_max;       // bound of the starting depth (the depth stays below it)
    int32_t hloubka_min;       // least starting depth
    int32_t vynorovani;        // depth risen per frame
    int32_t last_spawn;        // frame of the type's last appearance
    int32_t sila;              // damage a ram does to the vessel
    int32_t sound;             // read and kept
    int32_t skore;             // points for destroying one with a shot
    int32_t zbran;             // weapon fired, NO_WEAPON for none
    int32_t vystrel_prodleva;  // frames after a monster's shot before any monster fires again
    int32_t alfa;              // width of the firing window behind the heading, degrees
    int32_t pocet;             // the level's quota of kills
    int32_t killed;            // kills in this level
    Mix_Chunk* death_sound;    // owned
    Mix_Chunk* create_sound;   // owned
};
extern Monster monsters[MAX_MONSTER_TYPES];
// Number of the last type read by the last load_monsters (at most MAX_MONSTER_TYPES - 1); -1 for none.
extern int32_t last_monster_type;

// The type numbered kind, or nullptr when kind is outside the table. Inline: the impact tests
// ask it for every monster near a landing shot.
inline Monster* monster_type(int kind) { return kind < 0 || kind >= MAX_MONSTER_TYPES ? nullptr : &monsters[kind]; }

// Reads potvory.scr: record keys go straight into the current type, the numeric keys are pending
// values of the whole file that every "[END]" copies into its type. Logs one line per value.
// Blocks beyond the table's capacity are read and logged but change nothing.
void load_monsters(const char* path);
// The keys of potvory.scr, in the order they are tested.
std::vector<ScriptKey> monster_script_keys();
// Releases every type's pictures and sounds and clears their numbers (zbran to NO_WEAPON).
void free_monsters();

// One monster in play.
struct LiveMonster {
    float x, y;                  // exact position on the screen
    int32_t screen_x, screen_y;  // truncated toward zero: drawing, hits and firing
    float vx, vy;                // pixels per frame
    int32_t kind;                // its Monster type
    int32_t active;              // 1 while it takes part in the level
    int32_t heading;             // direction of travel and fire, whole degrees
    int32_t health;
    int32_t depth;          // under the surface; 0 = surfaced
    int32_t start_depth;    // for the rising animation
    int32_t dying_frame;    // -1 while alive, else the frame of its death explosion
    int32_t slot;           // its own slot number: the owner tag of its shots
    int32_t carried_bonus;  // bonus kind released when a shot destroys it, or NO_BONUS
    int32_t create_played;  // 1 once its create_sound has been started
};
extern LiveMonster live_monsters[MAX_LIVE_MONSTERS];
// The frame from which any monster may fire again; shared by all monsters, 0 when a level starts.
extern int32_t monster_fire_ready;

// Once per frame, with the centre of the vessel's track: a fresh wait is drawn for every type,
// and a type whose wait has passed spawns into the first free slot (slot 99 as the fallback).
void tick_monster_spawns(int cx, int cy);
// Sets up slot m as a new monster of the type; draws six random numbers in a fixed order
// (heading, distance, depth, bonus kind, bonus chance, and the last only when the chance passed).
void spawn_monster(LiveMonster& m, int type, int cx, int cy, int number);
// One frame of every active slot in slot order, drawing included.
void update_monsters(Submarine& sub, SDL_Surface* surface);
void update_monster(LiveMonster& m, Submarine& sub, SDL_Surface* surface);
// Fires the type's weapon along the heading when the vessel is about to cross it.
void monster_fire(LiveMonster& m, Submarine& sub);
// A surfaced monster touching the vessel damages it and starts dying.
void monster_ram(LiveMonster& m, Submarine& sub);
// One frame of the death explosion; the last one frees the slot and counts the kill.
void monster_dying_step(LiveMonster& m);

// The level loop's end tests: a type, from 0 to the last type read, still short of its quota;
// a live-monster slot still active.
bool monster_quota_pending();
bool any_live_monster();
// Quota (pocet) and kills of all 20 types back to 0: a level's loading does this just before it
// reads delo.scr, and the monster loader then sets the quotas again.
void reset_monster_quotas();
// Every live-monster slot inactive: the start of each level.
void clear_live_monsters();
