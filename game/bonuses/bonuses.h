// Bonus kinds (bonusy.scr), bonuses on the sea and their summed effects.
#pragma once

#include <SDL.h>

#include <cstdint>

constexpr int MAX_BONUS_ITEMS = 7;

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

void load_bonuses(const char* path);
void free_bonuses();
void sum_bonus_effects();
// Ends the item whose time is up and draws it.
void update_bonus(int item, SDL_Surface* surface);
