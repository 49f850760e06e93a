// The state of a frame of play as a hash per part of the game (game/autoplay/autoplay.h names
// the parts). Each value goes in one by one, never a whole record: the padding of a record is not
// state, and its pointers differ from run to run.
#include <SDL.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "game/autoplay/autoplay.h"
#include "game/bonuses/bonuses.h"
#include "game/core/core.h"
#include "game/effects/effects.h"
#include "game/monsters/monsters.h"
#include "game/planes/planes.h"
#include "game/submarine/submarine.h"
#include "game/weapons/weapons.h"

namespace {

// FNV-1a over the values fed to it, a word at a time.
class StateHash {
public:
    // Values of up to eight bytes go in whole, one multiplication each: the tables are walked
    // every frame, also in the sanitizer build.
    template <typename T>
    void add(const T& value) {
        static_assert(sizeof(T) <= sizeof(uint64_t), "one value at a time");
        uint64_t word = 0;
        std::memcpy(&word, &value, sizeof(T));
        hash_ = (hash_ ^ word) * PRIME;
    }
    template <typename T>
    void add_all(std::initializer_list<T> values) {
        for (const T& v : values) add(v);
    }
    uint64_t value() const { return hash_; }

private:
    static constexpr uint64_t PRIME = 1099511628211ull;
    uint64_t hash_ = 14695981039346656037ull;
};

// A quick hash of a surface's pixels, row by row (the pitch may hold bytes that are not pixels).
// Four independent lanes over 8-byte words keep the multiplier busy: about 0.1 ms for the
// 640x480 screen in an optimised build. Reading pixels needs no sanitizer.
#if defined(__clang__) || defined(__GNUC__)
__attribute__((no_sanitize("address", "undefined")))
#endif
uint64_t
pixels_hash(SDL_Surface* s) {
    if (!s) return 0;
    constexpr uint64_t M = 0x9E3779B97F4A7C15ull;
    uint64_t lane[4] = {1, 2, 3, 4};
    SDL_LockSurface(s);
    const int row = s->w * s->format->BytesPerPixel;
    for (int y = 0; y < s->h; ++y) {
        const unsigned char* p = static_cast<const unsigned char*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
        int x = 0;
        for (; x + 32 <= row; x += 32) {
            uint64_t w[4];
            std::memcpy(w, p + x, 32);
            for (int k = 0; k < 4; ++k) {
                lane[k] = (lane[k] ^ w[k]) * M;
                lane[k] ^= lane[k] >> 29;
            }
        }
        for (; x < row; ++x) lane[0] = (lane[0] ^ p[x]) * M;  // a row that is not a whole number of words
        lane[1] = (lane[1] ^ static_cast<uint64_t>(y)) * M;
    }
    SDL_UnlockSurface(s);
    uint64_t h = static_cast<uint64_t>(s->w) << 32 | static_cast<uint32_t>(s->h);
    for (uint64_t l : lane) h = (h ^ l) * M, h ^= h >> 31;
    return h;
}

}  // namespace

const char* state_part_name(int part) {
    static const char* const names[STATE_PART_COUNT] = {"vessel", "monsters", "shots", "planes", "bonuses",
                                                        "particles", "run", "random", "screen"};
    return part >= 0 && part < STATE_PART_COUNT ? names[part] : "?";
}

FrameStateParts frame_state_parts() {
    FrameStateParts parts{};
    {
        StateHash h;
        const Submarine& v = vessel;
        h.add(turn_speed);
        h.add_all<float>({v.x, v.y, v.angle});
        h.add_all<int32_t>({v.screen_x, v.screen_y, v.radius, v.stred_x, v.stred_y, v.lives, v.max_lives, v.alive,
                            v.death_frame, v.current_weapon, v.last_switch_frame, v.aim_distance, v.shot_arc_b,
                            v.shot_arc_c});
        for (int32_t until : v.reload_until) h.add(until);
        parts[STATE_VESSEL] = h.value();
    }
    {
        StateHash h;
        for (const LiveMonster& m : live_monsters) {
            h.add(m.active);
            if (!m.active) continue;
            h.add_all<float>({m.x, m.y, m.vx, m.vy});
            h.add_all<int32_t>({m.screen_x, m.screen_y, m.kind, m.heading, m.health, m.depth, m.start_depth,
                                m.dying_frame, m.carried_bonus});
        }
        for (int t = 0; t <= last_monster_type && t < MAX_MONSTER_TYPES; ++t)
            h.add_all<int32_t>({monsters[t].killed, monsters[t].last_spawn});
        h.add(monster_fire_ready);
        parts[STATE_MONSTERS] = h.value();
    }
    {
        StateHash h;
        for (const Projectile& p : projectiles) {
            h.add(p.active);
            h.add(p.splash_frame);
            if (!p.active) continue;
            h.add_all<float>({p.x, p.y, p.vx, p.vy, p.ax, p.ay});
            h.add_all<int32_t>({p.screen_x, p.screen_y, p.height, p.weapon, p.angle, p.owner, p.travelled, p.impact,
                                p.hit_target, p.arc_a, p.arc_b, p.arc_c});
        }
        parts[STATE_SHOTS] = h.value();
    }
    {
        StateHash h;
        for (const Plane& p : planes) {
            h.add(p.active);
            if (!p.active) continue;
            h.add_all<float>({p.x, p.y, p.vx, p.vy});
            h.add_all<int32_t>({p.screen_x, p.screen_y, p.type, p.direction, p.shots, p.next_shot_frame, p.angle,
                                p.target_x, p.target_y});
        }
        parts[STATE_PLANES] = h.value();
    }
    {
        StateHash h;
        for (const BonusItem& b : bonus_items) {
            h.add(b.active);
            if (!b.active) continue;
            h.add_all<int32_t>({b.kind, b.taken, b.expire_frame, b.screen_x, b.screen_y});
        }
        const BonusEffects& e = bonus_effects;
        h.add_all<int32_t>({e.dostrel, e.rychlost, e.pocet_strel, e.rozptyl, e.rychlost_lodi, e.zivoty, e.prodleva});
        parts[STATE_BONUSES] = h.value();
    }
    {
        StateHash h;
        for (const Particle& p : particles) {
            h.add(p.active);
            if (!p.active) continue;
            h.add_all<float>({p.x, p.y, p.vx, p.vy});
            h.add_all<int32_t>({p.end_frame, p.image, p.life});
        }
        parts[STATE_PARTICLES] = h.value();
    }
    {
        StateHash h;
        h.add_all<int32_t>({frame_count, score, heat, laser_energy, mouse_x, mouse_y});
        parts[STATE_RUN] = h.value();
    }
    parts[STATE_RANDOM] = game_rand_state();  // small enough to be shown as it is
    parts[STATE_SCREEN] = pixels_hash(screen);
    return parts;
}

// One number for the whole frame.
uint64_t frame_state_hash() {
    StateHash h;
    for (uint64_t part : frame_state_parts()) h.add(part);
    return h.value();
}
