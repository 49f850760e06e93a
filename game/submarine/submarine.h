// The player's vessel (delo.scr): its record, steering, aiming, firing, drawing and destruction.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <vector>

#include "game/script/script.h"
#include "game/weapons/weapons.h"

constexpr int MAX_SUBMARINES = 1;
constexpr int WEAPON_SWITCH_FRAMES = 24;  // Tab held steps one weapon every this many frames

struct Submarine {
    float x = 0, y = 0;                  // centre on the screen
    int32_t screen_x = 0, screen_y = 0;  // truncated: drawing, shots, hit tests
    SDL_Surface* image = nullptr;        // strip of pocet_snimku square frames; owned
    float angle = 0;                     // place on the track, degrees 0..360
    int32_t radius = 0;                  // horizontal half-axis; vertical is radius * 0.623
    int32_t stred_x = 0, stred_y = 0;    // centre of the track
    int32_t rychlost_otaceni = 0;        // top extra speed, degrees per frame
    int32_t pocet_snimku = 0;            // frames in image
    int32_t last_switch_frame = 0;       // frame_count of the last weapon switch
    int32_t stit = 0;                    // kept; nothing depends on it
    int32_t alpha = 0;                   // kept; nothing depends on it
    int32_t lives = 0;
    int32_t max_lives = 0;
    int32_t alive = 0;         // 0 ends the level as lost
    int32_t vybuch = 0;        // entry of image_set.explosions
    int32_t death_frame = 0;   // -1 while whole, else the explosion's frame
    int32_t aim_distance = 0;  // sea-plane distance to the point last aimed at
    int32_t shot_arc_b = 0, shot_arc_c = 0;
    int32_t death_sound_played = 0;
    Mix_Chunk* death_sound = nullptr;        // owned
    Mix_Chunk* collision_sound = nullptr;    // owned
    int32_t reload_until[MAX_WEAPONS] = {};  // per weapon: frame from which it may fire; 0 never fired
    int32_t current_weapon = 0;
};
// The one player's vessel.
extern Submarine vessel;
// Extra speed around the track, degrees per frame; lives for the whole program.
extern float turn_speed;

// Reads delo.scr into records (the one vessel); returns the number of the last entry begun
// (-1 when none). A second or later entry has no storage: its lines are written (its [END]
// included), its pictures and sounds are loaded and released, and it builds nothing.
int load_submarines(const char* path, Submarine* records);
// The keys of delo.scr, in the order they are tested.
std::vector<ScriptKey> submarine_script_keys();
void init_submarine(Submarine& record, int radius, int stred_x, int stred_y, int uhel,
                    int rychlost_otaceni, int pocet_snimku, int stit, int alpha, int zivoty, int vybuch);
void free_submarine(Submarine& record);

// One frame of the player's input: weapon switch, aim, steering, position, firing, wake.
void update_submarine(Submarine& sub, int left, int right, int fire, int switch_weapon, int add_heat);
void set_shot_arc(Submarine& sub);
void draw_submarine(Submarine& sub, SDL_Surface* surface);
void draw_range_ring(Submarine& sub, SDL_Surface* surface);
void play_collision_sound(Submarine& sub);
// Half the height of the vessel's picture, truncated; 0 without a picture.
int submarine_half_height(const Submarine& sub);
