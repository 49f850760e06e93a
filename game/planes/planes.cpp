// Planes cross the sky along a straight line through a point and drop shots on the way; they are
// never targets. Type 0 is the enemy plane the level sends at the vessel, type 1 the player's.
#include "game/planes/planes.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

#include "game/core/core.h"
#include "game/sound/sound.h"
#include "game/submarine/submarine.h"
#include "game/weapons/weapons.h"

PlaneType plane_types[MAX_PLANE_TYPES];
int32_t last_plane_type = -1;
Plane planes[MAX_PLANES];

namespace {

constexpr double DEGREES_TO_RADIANS = 0.0174;  // the game's own factor, not pi / 180
constexpr double SLANT = 0.623;                // vertical sea distances on the screen
constexpr int START_INSIDE_RANGE = 10;         // the start point lies this much inside the range
constexpr int MAX_PLANE_DIRECTION = 255;

// A type index read from the file reaches the table only through here; nullptr for "none".
PlaneType* type_in_table(int index) {
    return index >= 0 && index < MAX_PLANE_TYPES ? &plane_types[index] : nullptr;
}

// A type that plane.scr defined in the current level.
PlaneType* defined_type(int index) { return index <= last_plane_type ? type_in_table(index) : nullptr; }

Plane* slot_in_table(int slot) { return slot >= 0 && slot < MAX_PLANES ? &planes[slot] : nullptr; }

// "%s %d\n": a strip's file and its frame count. A name holding "NULL" leaves the strip as it was.
void read_strip(ScriptReader& script, PlaneType* type, Animation PlaneType::*field) {
    std::string name;
    int32_t frames = 0;
    int got = script.read_pattern("%s %d\n", {&name, &frames});
    if (!type || got < 1 || has_key(name, "NULL")) return;
    Animation& strip = type->*field;
    free_animation(strip);
    strip.image = load_display_bitmap(name.c_str(), 1);
    if (got == 2) strip.frames = static_cast<uint8_t>(frames);
}

void read_fly_sound(ScriptReader& script, PlaneType* type) {
    std::string name;
    int32_t loops = 0;
    int got = script.read_pattern("%s %d\n", {&name, &loops});
    if (!type || got < 1) return;
    free_sound(type->fly_sound);
    type->fly_sound = load_sound(name.c_str());
    if (got == 2) type->fly_loops = loops;
}

struct NumberKey {
    const char* key;
    int32_t PlaneType::*field;
};

// Tested after "enemy_plane", "*", "bitmap" and "shadow", in this order.
const NumberKey NUMBER_KEYS[] = {
    {"vyska", &PlaneType::vyska},
    {"rychlost", &PlaneType::rychlost},
    {"pocet_vystrelu", &PlaneType::pocet_vystrelu},
    {"zbran", &PlaneType::zbran},
    {"typ", &PlaneType::typ},
    {"prodleva", &PlaneType::prodleva},
    {"tolerance", &PlaneType::tolerance},
};

// Copies one frame of a strip centred on (x, y); nothing when the strip has no picture or no
// such frame.
void draw_frame(const Animation& strip, int frame, int64_t x, int64_t y, SDL_Surface* surface) {
    if (!strip.image || !surface || strip.frames == 0) return;
    int w = strip.image->w / strip.frames;
    int h = strip.image->h;
    if (w <= 0 || frame < 0 || frame >= strip.frames) return;
    blit_part(strip.image, int64_t(w) * frame, 0, w, h, surface, x - w / 2, y - h / 2);
}

// Whether a plane over (x, y) is above the ring around the vessel's track: from the track's
// radius out to radius + tolerance, measured on the sea plane from the track's centre. There the
// bombs come down just outside the track, where the monsters swim out after passing the vessel.
bool over_firing_ring(const Submarine& sub, int x, int y, int tolerance) {
    double dx = double(sub.stred_x) - x;
    double dy = (double(sub.stred_y) - y) / SLANT;
    int64_t e = trunc_to_int(std::sqrt(dx * dx + dy * dy));
    int64_t inner = sub.radius;
    return inner < e && e <= inner + tolerance;
}

}  // namespace

void load_planes(const char* path) {
    ScriptReader script(path);
    int index = -1;
    std::string word;
    while (script.next_word(word)) {
        if (has_key(word, "enemy_plane")) script.read_int(enemy_plane_interval);
        if (has_key(word, "*")) {
            if (index < MAX_PLANE_TYPES) ++index;  // past the table every further type is dropped
            std::printf("skript : %s NALEZENO NOVE LETADLO\n", path);
        }
        PlaneType* type = type_in_table(index);
        if (has_key(word, "bitmap")) read_strip(script, type, &PlaneType::bitmap);
        if (has_key(word, "shadow")) read_strip(script, type, &PlaneType::shadow);
        for (const NumberKey& k : NUMBER_KEYS) {
            if (!has_key(word, k.key)) continue;
            int32_t value = type ? type->*k.field : 0;
            script.read_int(value);
            if (type) type->*k.field = value;
        }
        if (has_key(word, "fly_sound")) read_fly_sound(script, type);
    }
    last_plane_type = index < MAX_PLANE_TYPES ? index : MAX_PLANE_TYPES - 1;
}

// The keys load_planes tests, in its order.
std::vector<ScriptKey> plane_script_keys() {
    std::vector<ScriptKey> keys = {{"enemy_plane", "I"}, {"*", ""}, {"bitmap", "PI"}, {"shadow", "PI"}};
    keys.reserve(keys.size() + std::size(NUMBER_KEYS) + 1);
    for (const NumberKey& k : NUMBER_KEYS) keys.push_back({k.key, "I"});
    keys.push_back({"fly_sound", "SI"});
    return keys;
}

void free_planes() {
    for (Plane& p : planes) {
        p.active = 0;
        p.range = 0;
        p.next_shot_frame = 0;
    }
    for (PlaneType& t : plane_types) {
        free_animation(t.bitmap);
        free_animation(t.shadow);
        free_sound(t.fly_sound);
        t.fly_sound = nullptr;
        t.zbran = t.pocet_vystrelu = t.prodleva = t.rychlost = t.fly_loops = t.tolerance = t.typ = t.vyska = 0;
    }
    last_plane_type = -1;
    std::printf("UVOLNEN SKRIPT LETADEL Z PAMETI\n");
}

bool plane_active(int slot) {
    const Plane* p = slot_in_table(slot);
    return p && p->active != 0;
}

void spawn_plane(int slot, int x, int y, int direction, int type, SDL_Surface* surface) {
    Plane* p = slot_in_table(slot);
    const PlaneType* t = defined_type(type);
    if (!p || !t || !surface || t->bitmap.frames == 0) return;
    if (direction < 0 || direction > MAX_PLANE_DIRECTION) return;

    p->next_shot_frame = 0;
    p->direction = direction;
    p->type = type;
    p->range = trunc_to_int(std::sqrt(double(surface->w) * surface->w + double(surface->h) * surface->h));
    double r = double(p->range) - START_INSIDE_RANGE;
    p->angle = direction * (360 / t->bitmap.frames);

    double heading = p->angle * DEGREES_TO_RADIANS;
    p->vx = static_cast<float>(std::cos(heading) * t->rychlost);
    p->vy = static_cast<float>(std::sin(heading) * (t->rychlost * SLANT));

    // The start lies on the far side of the target, R pixels back along the flight.
    double back = (p->angle + 180) * DEGREES_TO_RADIANS;
    p->screen_x = saturating_add(x, trunc_to_int(std::cos(back) * r));
    p->screen_y = saturating_add(y, trunc_to_int(std::sin(back) * (r * SLANT)));
    p->x = static_cast<float>(p->screen_x);
    p->y = static_cast<float>(p->screen_y);

    p->target_x = x;
    p->target_y = y;
    p->height = t->vyska;
    p->active = 1;
    p->shots = -1;
    play_sound(t->fly_sound, CHANNEL_PLANES, t->fly_loops);
}

void update_plane(int slot, Submarine& sub) {
    Plane* p = slot_in_table(slot);
    if (!p) return;
    const PlaneType* t = type_in_table(p->type);
    if (!t) return;

    p->x += p->vx;
    p->y += p->vy;
    p->screen_x = trunc_to_int(p->x);
    p->screen_y = trunc_to_int(p->y);

    double dx = double(p->target_x) - p->screen_x;
    double dy = double(p->target_y) - p->screen_y;
    if (trunc_to_int(std::sqrt(dx * dx + dy * dy)) > p->range) p->active = 0;

    bool ready = p->shots < t->pocet_vystrelu && p->next_shot_frame <= frame_count;
    bool fires = false;
    if (t->typ == PLANE_FIRES_ALWAYS) fires = ready;
    if (t->typ == PLANE_FIRES_IN_RING) fires = ready && over_firing_ring(sub, p->screen_x, p->screen_y, t->tolerance);
    if (!fires) return;

    // A refused launch (the cannon overheated) still counts as one of the plane's shots.
    p->shots += 1;
    p->next_shot_frame = saturating_add(frame_count, t->prodleva);
    int shot = find_free_projectile();
    if (p->active) {
        launch_projectile(shot, p->screen_x, p->screen_y, t->vyska, p->angle, t->zbran, 1, 0, 0, OWNER_PLAYER);
    }
}

void draw_plane(int slot, SDL_Surface* surface) {
    const Plane* p = slot_in_table(slot);
    if (!p || !p->active) return;
    const PlaneType* t = type_in_table(p->type);
    if (!t) return;
    draw_frame(t->shadow, p->direction, p->screen_x, p->screen_y, surface);
    draw_frame(t->bitmap, p->direction, p->screen_x, int64_t(p->screen_y) - p->height, surface);
}
