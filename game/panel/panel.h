// The instrument panel (panel.scr): gauges, lamps, score, bonus timers and the monster tally.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "game/script/script.h"

struct Submarine;

constexpr int PANEL_PICTURES = 13;     // file words of panel.scr, then
constexpr int PANEL_POSITIONS = 9;     // "x,y" pairs
constexpr int PANEL_DIGIT_CELLS = 10;  // a digit strip holds 0 to 9 in equal cells
constexpr int LIFE_FILL = 0;           // life_pictures: the life gauge's filling, full height = full strength
constexpr int LIFE_LOST = 1;           // shown in the gauge's place once the vessel is out of the level

struct PanelPoint {
    int32_t x = 0, y = 0;
};

// Every picture is owned; a missing one draws nothing, nor does the instrument it belongs to.
struct Panel {
    PanelPoint life_pos;   // the life gauge
    PanelPoint laser_pos;  // first laser icon
    PanelPoint background_pos;
    PanelPoint fire_ready_pos;  // the lamp
    PanelPoint heat_fill_pos;   // the heat gauge's filling
    PanelPoint unused_pos;      // read from the file, never used
    PanelPoint heat_frame_pos;  // the heat gauge's frame
    PanelPoint score_label_pos;
    PanelPoint score_pos;  // first score digit
    SDL_Surface* background = nullptr;
    SDL_Surface* unused_picture = nullptr;  // loaded unless its word holds "NULL"; never drawn
    SDL_Surface* heat_frame = nullptr;
    SDL_Surface* heat_fill = nullptr;   // full height = heat at its ceiling
    SDL_Surface* fire_ready = nullptr;  // lit while the next shot stays below the ceiling
    SDL_Surface* laser_icon = nullptr;  // one plane call left
    SDL_Surface* score_label = nullptr;
    SDL_Surface* score_digits = nullptr;
    SDL_Surface* time_digits = nullptr;  // the bonuses' remaining frames
    SDL_Surface* tally_ten = nullptr;    // ten monsters still to come
    SDL_Surface* tally_one = nullptr;    // one monster still to come
    Animation life_pictures[2];          // LIFE_FILL, LIFE_LOST (only image is used)
};
extern Panel panel;

// Reads 13 file words and then 9 "x,y" pairs, in their fixed order; the file has no keys.
void load_panel(const char* path);
// Frees every picture.
void free_panel();
// Draws every instrument over the frame. A negative score is set to 0 here.
void draw_panel(SDL_Surface* surface, int weapon_index, Submarine& sub);
