// The shared pool of short-lived animated particles (wakes, rings, sprays) and a vector clamp.
#pragma once

#include <SDL.h>

#include <cstdint>

constexpr int MAX_PARTICLES = 5000;

// One particle: a picture strip of the image set's colours flying in a straight line.
struct Particle {
    float x = 0, y = 0;                  // exact position, pixels
    int32_t screen_x = 0, screen_y = 0;  // truncated; the picture's top-left corner
    float vx = 0, vy = 0;                // pixels per frame
    int32_t end_frame = 0;               // frame_count at which it dies
    int32_t image = 0;                   // entry of image_set.colours
    int32_t active = 0;
    int32_t stamp = 0;  // 1: printed onto seabed 0 when its life ends
    int32_t life = 0;   // whole life in frames: the length of its animation
};
// A slot is free while its active is 0; nothing else lists them. A slot is filled only through
// init_particle (spawn_particles fills through it), which lets the pool remember how far up its
// slots have been used: every active slot lies below that mark.
extern Particle particles[MAX_PARTICLES];

// Fills count + 1 free slots (fewer when the pool runs out: the rest is dropped silently), each
// living shortest_life + rand() mod (longest_life - shortest_life) frames and heading
// direction + rand() mod spread - spread / 2 degrees; the two draws are made in that order.
void spawn_particles(int x, int y, int direction, float speed, int longest_life, int shortest_life,
                     int image, int count, int spread, int stamp);
// Brackets one frame of the level loop: within it the pool remembers up to where its slots are
// all busy, so a search for free slots does not walk the busy front of the pool again and again.
// Between the two calls only the pool's own operations may change its slots.
void begin_particle_frame();
void end_particle_frame();
void init_particle(Particle& particle, int x, int y, int direction, float speed, int life, int image,
                   int stamp);
// Moves, retires and draws every active particle in slot order; once per frame. Only the used
// part of the pool is walked; the walk lowers the mark to just past the last slot still active.
void update_particles(SDL_Surface* surface);
// One past the highest slot that may be active (0 for an empty pool).
int particle_slots_used();
// Frees every slot of the pool (walking only its used part).
void clear_particles();
// The pool's slots were written from outside (a replay's kept state put back): the used part is
// found again from the slots themselves.
void recount_particle_slots();
void update_particle(Particle& particle, SDL_Surface* surface);
// Scales (vx, vy) down to max_length when it is longer; a shorter vector is left alone.
void clamp_vector_length(float& vx, float& vy, int max_length);

// Fills the one pixel at (x, y) of surface with colour; nothing outside the surface.
void fill_pixel(SDL_Surface* surface, int x, int y, uint32_t colour);
