// The particle pool: bursts of small animated pictures that fly straight and fade through their strip.
#include "game/effects/effects.h"

#include <climits>
#include <cstdint>
#include <cmath>

#include "game/core/core.h"
#include "game/script/script.h"

Particle particles[MAX_PARTICLES];

namespace {

constexpr double DEGREES_TO_RADIANS = 0.0174;  // the game's own factor, a little under pi/180
constexpr double FORESHORTENING = 0.623;       // vertical screen distances against the sea plane

// Inside a frame of the level loop every slot below search_start is known to be busy, so the
// search for free slots starts there instead of at slot 0 (with a full pool and a few hundred
// runners throwing up spray, the searches from slot 0 were most of a frame). Only the pool's own
// operations change the slots during a frame; outside one, every search starts at slot 0.
bool frame_search = false;
int search_start = 0;

// Every slot at or above used_end is free. A hail of particles fills the pool from the front, so
// the walk of every frame need not look at the thousands of slots no burst ever reached.
int used_end = 0;

// The slot number of a particle of the pool, or -1 for a particle kept elsewhere.
int slot_of(const Particle& particle) {
    const auto address = reinterpret_cast<std::uintptr_t>(&particle);
    const auto first = reinterpret_cast<std::uintptr_t>(&particles[0]);
    if (address < first || address >= first + sizeof particles) return -1;
    return static_cast<int>((address - first) / sizeof(Particle));
}

}  // namespace

void fill_pixel(SDL_Surface* surface, int x, int y, uint32_t colour) {
    if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return;
    // A one-pixel fill through SDL costs far more than the pixel (the range ring draws hundreds a
    // frame): a 16-bit surface whose memory is at hand gets the pixel written straight, within its
    // clipping rectangle as SDL's fill would.
    if (surface->pixels && !SDL_MUSTLOCK(surface) && surface->format->BytesPerPixel == 2) {
        const SDL_Rect& clip = surface->clip_rect;
        if (x < clip.x || y < clip.y || x >= clip.x + clip.w || y >= clip.y + clip.h) return;
        static_cast<Uint16*>(surface->pixels)[y * (surface->pitch / 2) + x] = static_cast<Uint16>(colour);
        return;
    }
    SDL_Rect dot = {static_cast<Sint16>(x), static_cast<Sint16>(y), 1, 1};
    SDL_FillRect(surface, &dot, colour);
}

void begin_particle_frame() {
    search_start = 0;
    while (search_start < MAX_PARTICLES && particles[search_start].active) ++search_start;
    frame_search = true;
}

void end_particle_frame() { frame_search = false; }

void spawn_particles(int x, int y, int direction, float speed, int longest_life, int shortest_life,
                     int image, int count, int spread, int stamp) {
    int64_t n = 0;
    const int64_t life_range = static_cast<int64_t>(longest_life) - shortest_life;
    int slot = frame_search ? search_start : 0;
    for (; slot < MAX_PARTICLES; ++slot) {
        Particle& particle = particles[slot];
        if (particle.active) continue;
        ++n;
        // A life range or spread of 0 (outside what callers pass) keeps the base value.
        const int64_t r1 = game_rand();
        const int64_t life = shortest_life + (life_range != 0 ? r1 % life_range : 0);
        const int64_t r2 = game_rand();
        const int64_t turn = spread != 0 ? r2 % spread : 0;
        const int64_t dir = static_cast<int64_t>(direction) + turn - spread / 2;
        init_particle(particle, x, y, clamp_to_int(dir), speed, clamp_to_int(life), image, stamp);
        if (n > count) {
            ++slot;  // every slot up to this one is busy now
            break;
        }
    }
    if (frame_search) search_start = slot;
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
    const int slot = slot_of(particle);
    if (slot >= used_end) used_end = slot + 1;
}

namespace {

// The screen's size and, per colours entry, what drawing its strip needs: the same for every
// particle of a frame, so update_particles looks them up once instead of 5000 times.
struct StripInfo {
    SDL_Surface* image = nullptr;  // nullptr: nothing to draw (nor to print onto the seabed)
    int frames = 0;                // frames in the strip; 0 or less: no strip to walk through
    int frame_width = 0;
    CellSource cells;  // its frames, ready to be copied onto the frame's surface
};

struct ParticleFrame {
    int width = SCREEN_WIDTH, height = SCREEN_HEIGHT;
    bool no_room = false;  // a negative size (SDL gives none): every particle is off the screen
    StripInfo strips[MAX_COLOURS];
};

void look_up_frame(ParticleFrame& frame, SDL_Surface* surface) {
    if (surface) {
        frame.width = surface->w;
        frame.height = surface->h;
    }
    frame.no_room = frame.width < 0 || frame.height < 0;
    for (int i = 0; i < MAX_COLOURS; ++i) {
        const Animation& entry = image_set.colours[i];
        StripInfo& strip = frame.strips[i];
        strip.image = entry.image;
        strip.frames = entry.frames;
        strip.frame_width = entry.image && entry.frames > 0 ? entry.image->w / entry.frames : 0;
        strip.cells = prepare_cells(entry.image, strip.frame_width, surface);
    }
}

// The position saturates like trunc_to_int does; a float in [-2^31, 2^31) converts directly.
int32_t float_to_int(float value) {
    if (value >= -2147483648.0f && value < 2147483648.0f) return static_cast<int32_t>(value);
    return trunc_to_int(value);
}

// One frame of one particle: moved, retired off the screen or at the end of its life (a stamp
// prints itself onto the seabed then), and drawn. Its colours entry is a number from data:
// outside the table nothing is drawn. It is drawn onto the surface the frame was looked up for.
void step_particle(Particle& particle, const ParticleFrame& frame) {
    const StripInfo* strip =
        particle.image >= 0 && particle.image < MAX_COLOURS ? &frame.strips[particle.image] : nullptr;
    if (particle.active) {
        particle.x += particle.vx;
        particle.y += particle.vy;
        // An infinite speed (the wake at its top speed) saturates here and leaves the screen.
        particle.screen_x = float_to_int(particle.x);
        particle.screen_y = float_to_int(particle.y);
        // Off the screen: x outside [0, width] or y outside [0, height]; with sizes of 0 or more
        // a negative position compares as a huge unsigned one.
        if (frame.no_room || uint32_t(particle.screen_x) > uint32_t(frame.width) ||
            uint32_t(particle.screen_y) > uint32_t(frame.height))
            particle.active = 0;
        if (particle.end_frame <= frame_count) {
            particle.active = 0;
            if (particle.stamp == 1 && strip && strip->image)
                blit_part(strip->image, 0, 0, strip->image->w, strip->image->h, image_set.seabed[0].image,
                          particle.screen_x, particle.screen_y);
        }
    }
    if (!particle.active && frame_search) {
        const int slot = slot_of(particle);
        if (slot >= 0 && slot < search_start) search_start = slot;
    }
    if (!particle.active || !strip || !strip->image) return;
    const int frames = strip->frames;
    if (frames <= 0 || particle.life == 0) return;  // no strip to walk through
    const int64_t k = (static_cast<int64_t>(particle.end_frame) - frame_count) * frames / particle.life;
    // In the frame of its birth k is one past the strip, and nothing is drawn there.
    copy_cell(strip->cells, k, particle.screen_x, particle.screen_y);
}

}  // namespace

// Only the slots below the highest one ever filled are walked; the walk lowers that mark past the
// particles that ended.
void update_particles(SDL_Surface* surface) {
    ParticleFrame frame;
    look_up_frame(frame, surface);
    int last_active = -1;
    for (int slot = 0; slot < used_end; ++slot) {
        Particle& particle = particles[slot];
        if (!particle.active) continue;
        step_particle(particle, frame);
        if (particle.active) last_active = slot;
    }
    used_end = last_active + 1;
}

int particle_slots_used() { return used_end; }

void recount_particle_slots() {
    used_end = 0;
    for (int slot = 0; slot < MAX_PARTICLES; ++slot)
        if (particles[slot].active) used_end = slot + 1;
    search_start = 0;
}

void clear_particles() {
    for (int slot = 0; slot < used_end; ++slot) particles[slot].active = 0;
    used_end = 0;
    search_start = 0;
}

void update_particle(Particle& particle, SDL_Surface* surface) {
    ParticleFrame frame;
    look_up_frame(frame, surface);
    step_particle(particle, frame);
}

void clamp_vector_length(float& vx, float& vy, int max_length) {
    const float length = static_cast<float>(std::sqrt(static_cast<double>(vx) * vx + static_cast<double>(vy) * vy));
    if (static_cast<float>(max_length) < length) {
        const float factor = static_cast<float>(max_length) / length;
        vx *= factor;
        vy *= factor;
    }
}
