// The player's vessel: delo.scr, steering around its elliptical track, aiming and firing, the
// weapon switch, its wake, the range ring, its picture and its destruction.
#include "game/submarine/submarine.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

#include "game/bonuses/bonuses.h"
#include "game/core/core.h"
#include "game/effects/effects.h"
#include "game/script/script.h"
#include "game/sound/sound.h"

Submarine vessel;
float turn_speed = 0.0f;

namespace {

constexpr double DEGREES_TO_RADIANS = 0.0174;      // the game's own factor, a little under pi/180
constexpr double RADIANS_PER_DEGREE = 0.01745329;  // for turning an aim back into degrees
constexpr double FORESHORTENING = 0.623;
constexpr int MAX_DIRECTION_FRAMES = 360;
constexpr double LEAST_SPEED = 0.1;   // degrees per frame the vessel always moves on
constexpr double SPEED_DECAY = 0.98;  // per frame with neither arrow held
constexpr int RING_DOTS = 360;
constexpr int WAKE_IMAGE = 0;
// More shots per click than there are slots could never be seen; the excess is not fired.
constexpr int64_t MOST_SHOTS_PER_CLICK = MAX_PROJECTILES;

// ---- delo.scr ----

// The ten numbers of a vessel: values of the whole read, handed to init_submarine at each [END].
struct Pending {
    int32_t radius = 0, stred_x = 0, stred_y = 0, rychlost_otaceni = 0, pocet_snimku = 0, uhel = 0,
            vybuch = 0, zivoty = 0, alpha = 0, stit = 0;
};

enum KeyKind { ENTRY,
               IMAGE,
               DEATH_SOUND,
               COLLISION_SOUND,
               NUMBER,
               END };

struct VesselKey {
    const char* key;
    KeyKind kind;
    int32_t Pending::*field;
    const char* log;
};

// Every word is tested against every key in this order.
const VesselKey VESSEL_KEYS[] = {
    {"[*", ENTRY, nullptr, nullptr},
    {"image", IMAGE, nullptr, nullptr},
    {"death_sound", DEATH_SOUND, nullptr, nullptr},
    {"collision_sound", COLLISION_SOUND, nullptr, nullptr},
    {"radius", NUMBER, &Pending::radius, "script: %s : radius : %d\n"},
    {"stred_x", NUMBER, &Pending::stred_x, "script: %s : stred_x : %d\n"},
    {"stred_y", NUMBER, &Pending::stred_y, "script: %s : stred_y : %d\n"},
    {"rychlost_otaceni", NUMBER, &Pending::rychlost_otaceni, "script: %s : rychlost_otaceni : %d\n"},
    {"pocet_snimku", NUMBER, &Pending::pocet_snimku, "script: %s : pocet_snimku : %d\n"},
    {"uhel", NUMBER, &Pending::uhel, "script: %s : uhel : %d\n"},
    {"vybuch", NUMBER, &Pending::vybuch, "script: %s : vybuch : %d\n"},
    {"zivoty", NUMBER, &Pending::zivoty, "script: %s : zivoty : %d\n"},
    {"alpha", NUMBER, &Pending::alpha, "script: %s : alpha : %d\n"},
    {"stit", NUMBER, &Pending::stit, "script: %s : stit : %d\n"},
    {"[END]", END, nullptr, nullptr},
};

// Releases what a record owns; the numbers are left to the caller.
void release(Submarine& record) {
    free_bitmap(record.image);
    record.image = nullptr;
    if (settings.sound_enabled == 1) {
        free_sound(record.collision_sound);
        record.collision_sound = nullptr;
        free_sound(record.death_sound);
        record.death_sound = nullptr;
    }
}

// Frame of a strip for the vessel's angle; a count outside 1..360 shows the first frame always.
int vessel_frame(int32_t strip_frames, float angle) {
    if (strip_frames < 1 || strip_frames > MAX_DIRECTION_FRAMES) return 0;
    const int step = MAX_DIRECTION_FRAMES / strip_frames;
    return trunc_to_int(angle / step);
}

// Keeps the angle within 0..360 by whole turns, one turn at a time as a player would see it; an
// angle many turns away (a huge speed from the script) is brought back in one step.
void wrap_angle(float& angle) {
    constexpr float FAR_AWAY = 360.0f * 16;
    if (angle > FAR_AWAY || angle < -FAR_AWAY) angle = std::fmod(angle, 360.0f);
    while (angle > 360.0f) angle -= 360.0f;
    while (angle < 0.0f) angle += 360.0f;
}

}  // namespace

int submarine_half_height(const Submarine& sub) { return sub.image ? sub.image->h / 2 : 0; }

int load_submarines(const char* path, Submarine* records) {
    int entry = -1;
    ScriptReader script(path);
    Pending pending;
    Submarine scratch;  // pictures and sounds of entries without storage: loaded, then dropped
    std::string word;
    while (script.next_word(word)) {
        for (const VesselKey& k : VESSEL_KEYS) {
            if (!has_key(word, k.key)) continue;
            Submarine& target = entry == 0 && records ? records[0] : scratch;
            switch (k.kind) {
                case ENTRY:
                    if (entry < INT_MAX) ++entry;
                    std::printf("script: %s : NALEZENA NOVA PONORKA #%d\n", path, entry);
                    if (entry >= MAX_SUBMARINES) std::fprintf(stderr, "script: %s : prilis mnoho ponorek\n", path);
                    break;
                case IMAGE: {
                    std::string name;
                    script.read_name(name);
                    free_bitmap(target.image);
                    target.image = load_display_bitmap(name.c_str(), 1);
                    std::printf("script: %s : bitmapa : %s ... nahrana\n", path, name.c_str());
                    break;
                }
                case DEATH_SOUND:
                case COLLISION_SOUND: {
                    std::string name;
                    script.read_name(name);
                    Mix_Chunk*& field = k.kind == DEATH_SOUND ? target.death_sound : target.collision_sound;
                    free_sound(field);
                    field = load_sound(name.c_str());
                    std::printf("script: %s : zvuk : %s ... nahran\n", path, name.c_str());
                    break;
                }
                case NUMBER:
                    script.read_int(pending.*k.field);
                    std::printf(k.log, path, pending.*k.field);
                    break;
                case END:
                    // Only the first entry has storage: the [END] of a later one writes its line
                    // and builds nothing. Before the first entry there is nothing to end.
                    if (entry >= MAX_SUBMARINES) {
                        std::printf("script: %s : INICIALIZUJI PONORKU ... #%d ...OK\n", path, entry);
                        break;
                    }
                    if (entry != 0 || !records) break;
                    init_submarine(records[0], pending.radius, pending.stred_x, pending.stred_y, pending.uhel,
                                   pending.rychlost_otaceni, pending.pocet_snimku, pending.stit, pending.alpha,
                                   pending.zivoty, pending.vybuch);
                    std::printf("script: %s : INICIALIZUJI PONORKU ... #%d ...OK\n", path, entry);
                    if (pending.pocet_snimku < 1 || pending.pocet_snimku > MAX_DIRECTION_FRAMES)
                        std::fprintf(stderr, "script: %s : pocet_snimku %d mimo 1..360 : ponorka se kresli prvnim snimkem\n",
                                     path, pending.pocet_snimku);
                    break;
            }
            if (&target == &scratch) release(scratch);
        }
    }
    return entry;
}

std::vector<ScriptKey> submarine_script_keys() {
    return script_keys_of(VESSEL_KEYS, [](const VesselKey& k) {
        switch (k.kind) {
            case ENTRY:
            case END: return "";
            case IMAGE: return "P";
            case DEATH_SOUND:
            case COLLISION_SOUND: return "S";
            case NUMBER: return "I";
        }
        return "";
    });
}

void init_submarine(Submarine& record, int radius, int stred_x, int stred_y, int uhel, int rychlost_otaceni,
                    int pocet_snimku, int stit, int alpha, int zivoty, int vybuch) {
    record.radius = radius;
    record.stred_x = stred_x;
    record.stred_y = stred_y;
    record.rychlost_otaceni = rychlost_otaceni;
    record.pocet_snimku = pocet_snimku;
    record.stit = stit;
    record.alpha = alpha;
    record.vybuch = vybuch;
    record.angle = static_cast<float>(uhel);
    record.lives = zivoty;
    record.max_lives = zivoty;
    record.alive = 1;
    record.death_frame = -1;
    record.aim_distance = 0;
    record.death_sound_played = 0;
}

void free_submarine(Submarine& record) {
    release(record);
    record = Submarine{};
    record.pocet_snimku = 1;
    record.max_lives = 1;
    record.death_frame = -1;
    std::printf("UVOLNENO DELO(%p) Z PAMETI\n", static_cast<void*>(&record));
}

void set_shot_arc(Submarine& sub) {
    sub.shot_arc_b = clamp_to_int(-static_cast<int64_t>(sub.aim_distance));
    sub.shot_arc_c = 0;
}

void update_submarine(Submarine& sub, int left, int right, int fire, int switch_weapon, int add_heat) {
    // 1. Weapon switch: on to the next weapon the player's gun can use. Without any such weapon
    // the search stops after one round and the current weapon stays.
    if (switch_weapon && static_cast<int64_t>(sub.last_switch_frame) + WEAPON_SWITCH_FRAMES <= frame_count) {
        const int count = weapon_count > 0 ? weapon_count : 1;
        int candidate = sub.current_weapon;
        for (int tries = 0; tries < count; ++tries) {
            candidate = candidate + 1 >= weapon_count || candidate + 1 < 0 ? 0 : candidate + 1;
            if (weapon_at(candidate).typ == WEAPON_SHELL) {
                sub.current_weapon = candidate;
                break;
            }
        }
        sub.last_switch_frame = frame_count;
    }

    // 2. Aim: the distance on the sea plane and the direction towards the pointer.
    bool in_range = false;
    float aim = 0.0f;
    if (fire) {
        float dx = sub.x - static_cast<float>(mouse_x);
        const float dy = static_cast<float>((sub.y - static_cast<float>(mouse_y)) / FORESHORTENING);
        sub.aim_distance = trunc_to_int(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
        in_range = sub.aim_distance < static_cast<int64_t>(weapon_at(sub.current_weapon).dostrel) + bonus_effects.dostrel;
        if (dx == 0.0f) dx = 1e-19f;
        // dx and dy are kept as floats; their quotient is taken in double precision.
        aim = static_cast<float>(std::atan(static_cast<double>(dy) / dx));
        if (dx < 0) aim = static_cast<float>(aim - M_PI);
        aim = static_cast<float>(aim + M_PI);
    }

    // 3. Steering: the arrows change the extra speed; the vessel never stops nor turns back.
    const int32_t top = saturating_add(sub.rychlost_otaceni, bonus_effects.rychlost_lodi);
    const double step = top / 10.0;
    if (left) {
        turn_speed = static_cast<float>(turn_speed - step);
        if (turn_speed < 0.0f) turn_speed = 0.0f;
    }
    if (right) {
        turn_speed = static_cast<float>(turn_speed + step);
        if (turn_speed > sub.rychlost_otaceni) turn_speed = static_cast<float>(top);
    }
    if (!left && !right) turn_speed = static_cast<float>(turn_speed * SPEED_DECAY);
    // The tenth and the speed are added in double precision, then rounded once into the angle.
    sub.angle = static_cast<float>(sub.angle + (LEAST_SPEED + static_cast<double>(turn_speed)));
    wrap_angle(sub.angle);

    // 4. Position on the ellipse.
    sub.x = static_cast<float>(sub.stred_x + std::cos(sub.angle * DEGREES_TO_RADIANS) * sub.radius);
    sub.y = static_cast<float>(sub.stred_y + std::sin(sub.angle * DEGREES_TO_RADIANS) * sub.radius * FORESHORTENING);
    sub.screen_x = trunc_to_int(sub.x);
    sub.screen_y = trunc_to_int(sub.y);

    // 5. Firing. The shot that would bring the heat to the ceiling is refused by the launch, and
    // a refused shot adds no heat, though it still starts the reload: so fire held at the ceiling
    // fires again as soon as the cannon has cooled enough for the next shot, instead of heating
    // it back to the ceiling with every reload for as long as it is held.
    if (fire && in_range) {
        const int w = sub.current_weapon;
        const Weapon& weapon = weapon_at(w);
        const bool has_timer = w >= 0 && w < MAX_WEAPONS;
        const int32_t until = has_timer ? sub.reload_until[w] : 0;
        if (until <= frame_count || until == 0) {
            int64_t shots = static_cast<int64_t>(weapon.pocet_strel_na_vystrel) + bonus_effects.pocet_strel;
            if (shots > MOST_SHOTS_PER_CLICK) shots = MOST_SHOTS_PER_CLICK;
            const int direction = trunc_to_int(aim / RADIANS_PER_DEGREE);
            // Only launches change the slots within the burst, so each search goes on from the
            // slot the last one found (a refused launch leaves that slot free for the next shot).
            int search_from = 0;
            for (int64_t i = 0; i < shots; ++i) {
                const int slot = find_free_projectile(search_from);
                search_from = slot;
                // With no free slot there is no shot, and so no heat for it.
                const bool has_slot = slot != OVERFLOW_PROJECTILE;
                const int32_t heat_before = heat;
                if (add_heat == 1 && has_slot) {
                    heat = saturating_add(heat, weapon.zahrivani);
                    if (heat > settings.max_heat) heat = settings.max_heat;
                }
                set_shot_arc(sub);
                if (has_slot && !launch_projectile(slot, sub.screen_x, sub.screen_y, 0, direction, w, sub.aim_distance,
                                                   sub.shot_arc_b, sub.shot_arc_c, OWNER_PLAYER))
                    heat = heat_before;
                if (has_timer)
                    sub.reload_until[w] =
                        clamp_to_int(static_cast<int64_t>(frame_count) + weapon.prodleva + bonus_effects.prodleva);
            }
        }
        sub.aim_distance = 0;
    }

    // 6. Wake: faster the nearer the speed is to its top. At the top with a speed bonus the
    // divisor reaches 0 and the speed is infinite: those particles leave the screen at once.
    const float k = static_cast<float>(1.0 / (sub.rychlost_otaceni - static_cast<double>(turn_speed) + 1.0));
    const int a = trunc_to_int(sub.angle);
    const int behind = saturating_add(a, 180);
    spawn_particles(sub.screen_x, sub.screen_y, a, k, 20, 19, WAKE_IMAGE, 1, 1, 0);
    spawn_particles(sub.screen_x, sub.screen_y, behind, k, 20, 19, WAKE_IMAGE, 1, 1, 0);
    spawn_particles(sub.screen_x, sub.screen_y, a, k * 0.5f, 30, 29, WAKE_IMAGE, 1, 1, 0);
    spawn_particles(sub.screen_x, sub.screen_y, behind, k * 0.5f, 30, 29, WAKE_IMAGE, 1, 1, 0);
}

namespace {

// The ring's sines and cosines are the same every frame: the dots' directions, and the shimmer's
// green at every step the frame count and the dot's number add up to (the count's remainder by
// 360 is negative before frame 0).
constexpr int SHIMMER_STEPS = 359 + 360 + RING_DOTS;  // from -359 to 359 + RING_DOTS - 1

struct RingTables {
    double cos[RING_DOTS], sin[RING_DOTS];
    uint8_t green[SHIMMER_STEPS];  // at step - 359
};

const RingTables& ring_tables() {
    static const RingTables tables = [] {
        RingTables t;
        for (int a = 0; a < RING_DOTS; ++a) {
            const double radians = a * DEGREES_TO_RADIANS;
            t.cos[a] = std::cos(radians);
            t.sin[a] = std::sin(radians);
        }
        for (int i = 0; i < SHIMMER_STEPS; ++i) {
            const int g = trunc_to_int(230.0 - 100.0 * std::sin((i - 359) * DEGREES_TO_RADIANS));
            t.green[i] = static_cast<uint8_t>(g % 256);
        }
        return t;
    }();
    return tables;
}

}  // namespace

void draw_range_ring(Submarine& sub, SDL_Surface* surface) {
    if (!surface) return;
    const RingTables& tables = ring_tables();
    const int64_t range = static_cast<int64_t>(weapon_at(sub.current_weapon).dostrel) + bonus_effects.dostrel;
    const int shimmer = frame_count % 360;
    Uint32 colours[256];
    bool mapped[256] = {};
    for (int a = 0; a < RING_DOTS; ++a) {
        const int64_t px = sub.screen_x + static_cast<int64_t>(trunc_to_int(tables.cos[a] * range));
        const int64_t py = sub.screen_y + static_cast<int64_t>(trunc_to_int(tables.sin[a] * range * FORESHORTENING));
        if (px < 0 || py < 0 || px >= surface->w || py >= surface->h) continue;
        const uint8_t green = tables.green[shimmer + a + 359];
        if (!mapped[green]) {
            colours[green] = SDL_MapRGB(surface->format, 0, green, 0);
            mapped[green] = true;
        }
        fill_pixel(surface, static_cast<int>(px), static_cast<int>(py), colours[green]);
    }
}

void draw_submarine(Submarine& sub, SDL_Surface* surface) {
    // Repaired during its explosion, the vessel is whole again: enemy shots hit it, and should it
    // be destroyed once more, its explosion starts afresh with its sound and ring.
    if (sub.lives > 0 && sub.death_frame != -1) {
        sub.death_frame = -1;
        sub.death_sound_played = 0;
    }
    const int frame = vessel_frame(sub.pocet_snimku, sub.angle);
    draw_range_ring(sub, surface);
    const int h = sub.image ? sub.image->h : 0;
    if (sub.lives > 0 && sub.image)
        blit_part(sub.image, clamp_to_int(static_cast<int64_t>(frame) * h), 0, h, h, surface,
                  clamp_to_int(static_cast<int64_t>(sub.screen_x) - h / 2),
                  clamp_to_int(static_cast<int64_t>(sub.screen_y) - h / 2));
    if (sub.alive == 1 && sub.lives <= 0) {
        if (sub.death_frame < INT32_MAX) ++sub.death_frame;
        if (sub.death_sound_played == 0) {
            play_sound(sub.death_sound, CHANNEL_VESSEL, 0);
            sub.death_sound_played = 1;
            if (settings.effect1 == 1)
                for (int i = 0; i < 180; ++i)
                    spawn_particles(sub.screen_x, sub.screen_y, 2 * i, 1.0f, 50, 49, WAKE_IMAGE, 1, 1, 0);
        }
        // An explosion number outside the table names no explosion: the image set treats it as one
        // frame without a picture, so the vessel is gone on the second frame of the sequence.
        if (draw_explosion(sub.screen_x, sub.screen_y, sub.vybuch, sub.death_frame, surface) == EXPLOSION_OVER) {
            sub.alive = 0;
            sub.death_frame = -1;
        }
    }
}

void play_collision_sound(Submarine& sub) { play_sound(sub.collision_sound, CHANNEL_VESSEL, 0); }
