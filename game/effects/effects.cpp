// The particle pool: bursts of small animated pictures that fly straight and fade through their strip.
#include "game/effects/effects.h"

#include <climits>
#include <cmath>

#include "game/core/core.h"
#include "game/script/script.h"

Particle particles[MAX_PARTICLES];

namespace {

constexpr double DEGREES_TO_RADIANS = 0.0174;  // the game's own factor, a little under pi/180
constexpr double FORESHORTENING = 0.623;       // vertical screen distances against the sea plane

int32_t clamp_to_int(int64_t value) {
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// A colours entry by a number that may come from data; nullptr outside the table.
const Animation* colour_at(int index) {
    return index >= 0 && index < MAX_COLOURS ? &image_set.colours[index] : nullptr;
}

}  // namespace

void fill_pixel(SDL_Surface* surface, int x, int y, uint32_t colour) {
    if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return;
    SDL_Rect dot = {static_cast<Sint16>(x), static_cast<Sint16>(y), 1, 1};
    SDL_FillRect(surface, &dot, colour);
}

void spawn_particles(int x, int y, int direction, float speed, int longest_life, int shortest_life,
                     int image, int count, int spread, int stamp) {
    int64_t n = 0;
    const int64_t life_range = static_cast<int64_t>(longest_life) - shortest_life;
    for (Particle& particle : particles) {
        if (particle.active) continue;
        ++n;
        // A life range or spread of 0 (outside what callers pass) keeps the base value.
        const int64_t r1 = game_rand();
        const int64_t life = shortest_life + (life_range != 0 ? r1 % life_range : 0);
        const int64_t r2 = game_rand();
        const int64_t turn = spread != 0 ? r2 % spread : 0;
        const int64_t dir = static_cast<int64_t>(direction) + turn - spread / 2;
        init_particle(particle, x, y, clamp_to_int(dir), speed, clamp_to_int(life), image, stamp);
        if (n > count) break;
    }
}

void init_particle(Particle& particle, int x, int y, int direction, float speed, int life, int image,
                   int stamp) {
    particle.screen_x = x;
    particle.screen_y = y;
    particle.x = static_cast<float>(x);
    particle.y = static_cast<float>(y);
    const double radians = direction * DEGREES_TO_RADIANS;
    particle.vx = static_cast<float>(std::cos(radians) * speed);
    particle.vy = static_cast<float>(std::sin(radians) * speed * FORESHORTENING);
    particle.end_frame = saturating_add(frame_count, life);
    particle.image = image;
    particle.stamp = stamp;
    particle.life = life;
    particle.active = 1;
}

void update_particles(SDL_Surface* surface) {
    for (Particle& particle : particles)
        if (particle.active) update_particle(particle, surface);
}

void update_particle(Particle& particle, SDL_Surface* surface) {
    const Animation* entry = colour_at(particle.image);
    if (particle.active) {
        particle.x += particle.vx;
        particle.y += particle.vy;
        // An infinite speed (the wake at its top speed) saturates here and leaves the screen.
        particle.screen_x = trunc_to_int(particle.x);
        particle.screen_y = trunc_to_int(particle.y);
        const int width = surface ? surface->w : SCREEN_WIDTH;
        const int height = surface ? surface->h : SCREEN_HEIGHT;
        if (particle.screen_x < 0 || particle.screen_x > width || particle.screen_y < 0 ||
            particle.screen_y > height)
            particle.active = 0;
        if (particle.end_frame <= frame_count) {
            particle.active = 0;
            if (particle.stamp == 1 && entry && entry->image)
                blit_part(entry->image, 0, 0, entry->image->w, entry->image->h, image_set.seabed[0].image,
                             particle.screen_x, particle.screen_y);
        }
    }
    if (!particle.active || !entry || !entry->image) return;
    const int frames = entry->frames;
    if (frames <= 0 || particle.life == 0) return;  // no strip to walk through
    const int frame_width = entry->image->w / frames;
    const int64_t k = (static_cast<int64_t>(particle.end_frame) - frame_count) * frames / particle.life;
    // In the frame of its birth k is one past the strip, and blit_part draws nothing there.
    blit_part(entry->image, clamp_to_int(k * frame_width), 0, frame_width, entry->image->h, surface,
                 particle.screen_x, particle.screen_y);
}

void clamp_vector_length(float& vx, float& vy, int max_length) {
    const float length = static_cast<float>(std::sqrt(static_cast<double>(vx) * vx + static_cast<double>(vy) * vy));
    if (static_cast<float>(max_length) < length) {
        const float factor = static_cast<float>(max_length) / length;
        vx *= factor;
        vy *= factor;
    }
}
