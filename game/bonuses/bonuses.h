// Bonus kinds (bonusy.scr), bonuses on the sea and their summed effects.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <vector>

#include "game/script/script.h"

constexpr int MAX_BONUS_KINDS = 20;
constexpr int MAX_BONUS_ITEMS = 7;

// One kind of bonus. A kind without a picture has size 0: nothing is drawn and a shot must land
// within its own half size (plus tolerance) of the item's point to collect it.
struct Bonus {
    SDL_Surface* bitmap;    // owned
    int32_t pouzivani;      // frames the effect lasts after collection
    int32_t dostrel;        // added to the vessel's range, pixels
    int32_t rychlost;       // added to the shots' top speed
    int32_t pocet_strel;    // added to the shots per click
    int32_t rozptyl;        // added to the shots' random spread, degrees
    int32_t rychlost_lodi;  // added to the vessel's steering speed
    int32_t zivoty;         // added to the vessel's lives once per frame
    int32_t prodleva;       // added to the reload delay of each shot, frames
    float sance;            // the higher, the rarer a monster carries this kind
};
extern Bonus bonus_kinds[MAX_BONUS_KINDS];
// Kinds defined by the last "[END]" of bonusy.scr; never more than MAX_BONUS_KINDS.
extern int32_t bonus_kind_count;
// One sound for every kind, played when a bonus appears on the sea; owned.
extern Mix_Chunk* create_sound;

// The kind numbered kind, or nullptr when it is outside the table.
Bonus* bonus_kind(int kind);

// A bonus on the sea, or one in force after being collected.
struct BonusItem {
    int32_t screen_x, screen_y;  // centre of the picture
    int32_t active;              // on the sea or in force
    int32_t kind;
    int32_t expire_frame;  // frame_count at which it vanishes (uncollected) or its effect ends
    int32_t taken;         // collected
};
// An item in force keeps its slot until its effect ends; with all slots busy a new bonus is lost.
extern BonusItem bonus_items[MAX_BONUS_ITEMS];

// The sums of every collected bonus in force, recomputed at the start of each frame.
struct BonusEffects {
    int32_t dostrel;        // added to the vessel's range, pixels
    int32_t rychlost;       // added to the shots' top speed
    int32_t pocet_strel;    // added to the shots per click
    int32_t rozptyl;        // added to the shots' random spread
    int32_t rychlost_lodi;  // added to the vessel's steering speed
    int32_t zivoty;         // added to the vessel's lives once per frame
    int32_t prodleva;       // added to the reload delay of each shot, frames
};
extern BonusEffects bonus_effects;

// Reads bonusy.scr; clears the items and the kinds first. Kinds beyond the table are read and
// dropped.
void load_bonuses(const char* path);
// The keys of bonusy.scr, in the order they are tested.
std::vector<ScriptKey> bonus_script_keys();
// Frees the kinds' pictures and the appearance sound.
void free_bonuses();
// Frees the kinds' pictures and clears their numbers (sance stays).
void free_bonus_kinds();
void reset_bonus_effects();
// Places a bonus of the kind centred at (x, y) in the first free slot; nothing when none is free.
void spawn_bonus(int32_t x, int32_t y, int32_t kind);
void start_bonus(BonusItem& item, int32_t x, int32_t y, int32_t kind);
// Collects every item on the sea within reach of a landing shell. An item cannot be collected in
// the frame it appeared. The reach uses the bonus picture's whole height.
void try_pick_up_bonuses(int32_t x, int32_t y, int32_t shot_half_height, int32_t tolerance);
void sum_bonus_effects();
// Ends the item whose time is up and draws it while it lies on the sea.
void update_bonus(int item, SDL_Surface* surface);
