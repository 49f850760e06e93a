// Live monsters: spawn timers, rising from the depths, swimming outward, firing at the vessel,
// ramming it, escaping off the screen, and dying.
#include <algorithm>
#include <cmath>

#include "game/bonuses/bonuses.h"
#include "game/core/core.h"
#include "game/effects/effects.h"
#include "game/monsters/monsters.h"
#include "game/script/script.h"
#include "game/sound/sound.h"
#include "game/submarine/submarine.h"
#include "game/weapons/weapons.h"

LiveMonster live_monsters[MAX_LIVE_MONSTERS];
int32_t monster_fire_ready = 0;

static_assert(sizeof live_monsters / sizeof live_monsters[0] == MAX_LIVE_MONSTERS, "one record per slot");

namespace {

constexpr double DEGREES_TO_RADIANS = 0.0174;  // the game's own factor, not pi / 180
constexpr double FORESHORTENING = 0.623;       // vertical screen distance per unit of sea plane
constexpr double FORESHORTENING_SQUARED = 0.388129;
constexpr int RISING_EXPLOSION = 1;
constexpr int DEATH_EXPLOSION = 0;
constexpr int RING_BURSTS = 180;  // two degrees apart; each burst gives two particles

// Direction frames of the type's picture; a count outside 1..360 is taken as its nearest bound,
// so every heading is a whole multiple of the step and picks a frame inside the strip.
int32_t direction_frames(const Monster& type) { return std::min(std::max(type.pocet_snimku, 1), 360); }

int32_t half_height(const SDL_Surface* picture) { return picture ? picture->h / 2 : 0; }

// r mod (upper - lower) added to lower, for a span from a script: a span below 1 gives lower.
int32_t draw_in_span(int32_t r, int32_t lower, int32_t upper) {
    int64_t span = int64_t(upper) - lower;
    return clamp_to_int(int64_t(lower) + (span >= 1 ? r % span : 0));
}

}  // namespace

void tick_monster_spawns(int cx, int cy) {
    for (int t = 0; t <= last_monster_type && t < MAX_MONSTER_TYPES; ++t) {
        Monster& type = monsters[t];
        int32_t wait = draw_in_span(game_rand(), type.dolni_interval, type.horni_interval);
        if (int64_t(type.last_spawn) + wait > frame_count) continue;
        type.last_spawn = frame_count;
        int slot = 0;
        while (live_monsters[slot].active && slot < MAX_LIVE_MONSTERS - 1) ++slot;
        spawn_monster(live_monsters[slot], t, cx, cy, slot);
    }
}

void spawn_monster(LiveMonster& m, int type_number, int cx, int cy, int number) {
    const Monster* type = monster_type(type_number);
    if (!type) return;
    int32_t frames = direction_frames(*type);
    m.heading = (game_rand() % frames) * (360 / frames);
    int32_t r2 = game_rand();
    int32_t dist = type->dolez >= 1 ? r2 % type->dolez : 0;
    m.kind = type_number;
    double radians = m.heading * DEGREES_TO_RADIANS;
    m.x = static_cast<float>(cx + std::cos(radians) * dist);
    m.y = static_cast<float>(cy + std::sin(radians) * dist * FORESHORTENING);
    m.screen_x = cx;
    m.screen_y = cy;
    m.health = type->zivoty;
    m.vx = static_cast<float>(std::cos(radians) * type->rychlost);
    m.vy = static_cast<float>(std::sin(radians) * type->rychlost * FORESHORTENING);
    // "<=": a type keeps coming after its quota is met, until one more has been destroyed.
    if (type->killed <= type->pocet) m.active = 1;
    m.depth = draw_in_span(game_rand(), type->hloubka_min, type->hloubka_max);
    m.start_depth = m.depth;
    m.dying_frame = -1;
    m.slot = number;
    m.create_played = 0;

    // The bonus: the draws are made even when the level has no kinds, so the random sequence
    // does not depend on it; without kinds no monster carries one.
    int32_t r4 = game_rand();
    int32_t r5 = game_rand();
    m.carried_bonus = NO_BONUS;
    if (r5 % 1000 > 500) {
        int32_t r6 = game_rand() % 1000;
        const Bonus* kind = bonus_kind_count >= 1 ? bonus_kind(r4 % bonus_kind_count) : nullptr;
        if (kind && 1000.0 * kind->sance < r6) m.carried_bonus = r4 % bonus_kind_count;
    }
}

void update_monsters(Submarine& sub, SDL_Surface* surface) {
    for (LiveMonster& m : live_monsters)
        if (m.active == 1) update_monster(m, sub, surface);
}

void update_monster(LiveMonster& m, Submarine& sub, SDL_Surface* surface) {
    const Monster* type = monster_type(m.kind);
    if (!type) {
        m.active = 0;
        return;
    }
    if (m.active == 1) {
        if (m.depth == 0) {  // under the surface it only rises
            m.x += m.vx;
            m.y += m.vy;
        }
        m.screen_x = trunc_to_int(m.x);
        m.screen_y = trunc_to_int(m.y);
        m.depth = clamp_to_int(int64_t(m.depth) - type->vynorovani);
        if (m.depth < 0) {
            if (m.create_played == 0) {
                play_sound(type->create_sound, CHANNEL_MONSTER_APPEAR, 0);
                m.create_played = 1;
            }
            m.depth = 0;
        }
    }
    if (m.active == 1 && m.dying_frame == -1) monster_ram(m, sub);
    if (m.active == 1 && m.depth == 0 && m.dying_frame == -1) {
        int32_t step = 360 / direction_frames(*type);
        int32_t frame = m.heading / step;
        int32_t h = type->bitmap ? type->bitmap->h : 0;
        monster_fire(m, sub);
        int64_t half = h / 2;
        int width = surface ? surface->w : SCREEN_WIDTH, height = surface ? surface->h : SCREEN_HEIGHT;
        if (m.screen_x + half < 0 || m.screen_x - half > width || m.screen_y + half < 0 ||
            m.screen_y - half > height) {
            m.active = 0;  // escaped: it does not count as destroyed
            score = saturating_add(score, -MONSTER_ESCAPE_COST);
        }
        blit_part(type->bitmap, int64_t(frame) * h, 0, h, h, surface, m.screen_x - half, m.screen_y - half);
    }
    if (m.depth > 0) {
        // The rising animation runs backwards as the monster nears the surface; at the full
        // starting depth its frame is past the last one and nothing is drawn.
        int32_t frames = image_set.explosions[RISING_EXPLOSION].frames;
        int64_t frame = m.start_depth > 0 ? int64_t(m.depth) * frames / m.start_depth : frames;
        if (frame < frames) draw_explosion(m.screen_x, m.screen_y, RISING_EXPLOSION, int(frame), surface);
    }
    // A slot that a ram has already freed in this frame is not stepped again: with a death
    // explosion of no frames it would count the same monster twice.
    if (m.active == 1 && m.health <= 0) monster_dying_step(m);
}

void monster_fire(LiveMonster& m, Submarine& sub) {
    const Monster* type = monster_type(m.kind);
    // A weapon number outside the weapon table fires nothing.
    if (!type || type->zbran < 0 || type->zbran >= MAX_WEAPONS) return;
    // The vessel always moves towards higher angles: it is about to cross the line of travel.
    double lower = double(m.heading) - type->alfa;
    if (!(sub.angle > lower && sub.angle < m.heading)) return;
    if (frame_count < monster_fire_ready) return;
    int slot = find_free_projectile();
    launch_projectile(slot, m.screen_x, m.screen_y, 0, m.heading, type->zbran, 300, 0, 0, m.slot);
    monster_fire_ready = saturating_add(frame_count, type->vystrel_prodleva);
}

void monster_ram(LiveMonster& m, Submarine& sub) {
    const Monster* type = monster_type(m.kind);
    if (!type || m.depth != 0 || sub.alive != 1) return;
    double dx = double(m.screen_x) - sub.screen_x, dy = double(m.screen_y) - sub.screen_y;
    int64_t d = static_cast<int64_t>(std::sqrt(dx * dx + dy * dy / FORESHORTENING_SQUARED));
    double s = double(half_height(type->bitmap)) + submarine_half_height(sub);
    int64_t limit = static_cast<int64_t>(std::sqrt(s * s + s * s) * 0.5);
    if (d >= limit) return;
    sub.lives = clamp_to_int(int64_t(sub.lives) - type->sila);
    play_collision_sound(sub);
    m.health = -1;
    monster_dying_step(m);
}

void monster_dying_step(LiveMonster& m) {
    const Monster* type = monster_type(m.kind);
    m.vx = 0;
    m.vy = 0;
    if (m.dying_frame < INT32_MAX) ++m.dying_frame;
    if (m.dying_frame == 0 && type) play_sound(type->death_sound, CHANNEL_HITS, 0);
    // The death explosion advances one frame per game frame; once its frames are used up (the
    // drawer would report it over) the monster is gone and counts as destroyed.
    if (m.dying_frame < image_set.explosions[DEATH_EXPLOSION].frames) {
        draw_explosion(m.screen_x, m.screen_y, DEATH_EXPLOSION, m.dying_frame, screen);
        return;
    }
    m.active = 0;
    m.dying_frame = -1;
    if (!type) return;
    Monster& counted = monsters[m.kind];
    counted.killed = saturating_add(counted.killed, 1);
    if (settings.effect1 == 1)
        for (int i = 0; i < RING_BURSTS; ++i) spawn_particles(m.screen_x, m.screen_y, 2 * i, 1.0f, 50, 49, 0, 1, 1, 0);
}

bool monster_quota_pending() {
    for (int t = 0; t <= last_monster_type && t < MAX_MONSTER_TYPES; ++t)
        if (monsters[t].killed < monsters[t].pocet) return true;
    return false;
}

bool any_live_monster() {
    for (const LiveMonster& m : live_monsters)
        if (m.active) return true;
    return false;
}

void clear_live_monsters() {
    for (LiveMonster& m : live_monsters) m.active = 0;
}
