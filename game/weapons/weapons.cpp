// Weapon types (weapons.scr), the shared table of shots in flight, their splashes and the cooling
// of the player's cannon.
#include "game/weapons/weapons.h"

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

// Parses the weapon script into a table of records and runs each shot from launch through flight
// to splash. Shots hold only a weapon number and look the record up through weapon_at on every
// call, so they hold no pointers into the weapon table. A slot is claimed with
// find_free_projectile and launch_projectile, then moved by update_projectile, which marks a
// landing in impact for resolve_impacts to read and clear. Once the slot is inactive,
// draw_projectile hands over to draw_splash, which advances the splash as well as drawing it.
Weapon weapons[MAX_WEAPONS];
int32_t weapon_count = 0;
Projectile projectiles[MAX_PROJECTILES];

namespace {

// Slightly under pi/180: 360 degrees come to 6.264 radians instead of 6.283. Launch velocity and
// acceleration both use it, so a change here moves the path of every shot.
constexpr double DEGREES_TO_RADIANS = 0.0174;
// Vertical speeds on the screen are multiplied by this, since the sea plane is seen at a slant.
// FORESHORTENING_SQUARED is its exact square and must change with it, or shell distances stop
// matching shell movement.
constexpr double FORESHORTENING = 0.623;
constexpr double FORESHORTENING_SQUARED = 0.388129;
constexpr int MAX_DIRECTION_FRAMES = 360;
constexpr int IDLE_SPLASH_MARGIN = 10;  // idle slots sit this many frames past their splash's end

// Raised only by launch_projectile and not reset by free_weapons, so it runs on across reloads.
int32_t launched = 0;

// ---- weapons.scr ----

enum KeyKind { MARKER,
               BITMAP,
               INT,
               FLOAT,
               INT_AS_FLOAT,
               SOUND };

// One row of the key table. kind decides which single member pointer is set and read; the others
// are null and must not be dereferenced. log is used as a printf format, so its placeholders have
// to match kind: %s alone for bitmaps, %s and %d for INT, %s and %f for FLOAT and INT_AS_FLOAT.
struct WeaponKey {
    const char* key;
    KeyKind kind;
    int32_t Weapon::*int_field;
    float Weapon::*float_field;
    SDL_Surface* Weapon::*bitmap_field;
    Mix_Chunk* Weapon::*sound_field;
    const char* log;      // numbers: the whole line; bitmaps: the first piece
    const char* missing;  // bitmaps: the second piece when the name holds "NULL"
};

constexpr WeaponKey marker(const char* key) { return {key, MARKER, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}; }
constexpr WeaponKey bitmap(const char* key, SDL_Surface* Weapon::*field, const char* log, const char* missing) {
    return {key, BITMAP, nullptr, nullptr, field, nullptr, log, missing};
}
// The kind is a parameter for the sake of zblunk, an integer field whose log line prints with %f.
constexpr WeaponKey number(const char* key, int32_t Weapon::*field, const char* log, KeyKind kind = INT) {
    return {key, kind, field, nullptr, nullptr, nullptr, log, nullptr};
}
constexpr WeaponKey real(const char* key, float Weapon::*field, const char* log) {
    return {key, FLOAT, nullptr, field, nullptr, nullptr, log, nullptr};
}
constexpr WeaponKey sound(const char* key, Mix_Chunk* Weapon::*field) {
    return {key, SOUND, nullptr, nullptr, nullptr, field, nullptr, nullptr};
}

// Every word is tested against every key in this order; a word holding two keys reads two values.
const WeaponKey WEAPON_KEYS[] = {
    marker("*"),
    bitmap("exploze", &Weapon::exploze, "script: %s : exploze : ", "NULL\n"),
    bitmap("strela", &Weapon::strela, "script: %s : strela : ",
           "NULL --> Mohou nastat problemy : nevykresleni strely, padani programu\n"),
    bitmap("menu", &Weapon::menu, "script: %s : menu : ",
           "NULL --> Mohou nastat problemy : nevykresleni zbrane v menu, padani programu\n"),
    bitmap("stin", &Weapon::stin, "script: %s : strin : ",
           "NULL --> Mohou nastat problemy : nevykresleni stinu, padani programu\n"),
    number("poskozeni", &Weapon::poskozeni, "script: %s : poskozeni : %d\n"),
    number("rozptyl", &Weapon::rozptyl, "script: %s : rozptyl : %d\n"),
    number("maximalni_rychlost", &Weapon::maximalni_rychlost, "script: %s : maximalni_rychlost : %d\n"),
    real("zrychleni", &Weapon::zrychleni, "script: %s : zrychleni : %f\n"),
    number("zblunk", &Weapon::zblunk, "script: %s : zblunk : %f\n", INT_AS_FLOAT),
    number("uhel_vystreleni", &Weapon::uhel_vystreleni, "script: %s : uhel_vystreleni : %d\n"),
    number("rychlost_vystreleni", &Weapon::rychlost_vystreleni, "script: %s : rychlost_vystreleni : %d\n"),
    number("prodleva", &Weapon::prodleva, "script: %s : prodleva : %d\n"),
    number("pocet_strel_na_vystrel", &Weapon::pocet_strel_na_vystrel, "script: %s : pocet_strel_na_vystrel : %d\n"),
    number("pocet_snimku", &Weapon::pocet_snimku, "script: %s : pocet_snimku : %d\n"),
    number("dostrel", &Weapon::dostrel, "script: %s : dostrel : %d\n"),
    number("zpomaleni", &Weapon::zpomaleni, "script: %s : zpomaleni : %d\n"),
    number("zahrivani", &Weapon::zahrivani, "script: %s : zahrivani : %d\n"),
    number("tolerance", &Weapon::tolerance, "script: %s : tolerance : %d\n"),
    number("typ", &Weapon::typ, "script: %s : typ : %d\n"),
    number("klesani", &Weapon::klesani, "script: %s : klesani : %d\n"),
    number("pocet_castic_vlny", &Weapon::pocet_castic_vlny, "script: %s : pocet_castic_vlny : %d\n"),
    number("dosah_vlny", &Weapon::dosah_vlny, "script: %s : dosah_vlny : %d\n"),
    number("zamerovani_rychlost", &Weapon::zamerovani_rychlost, "script: %s : zamerovani_rychlost : %d\n"),
    sound("fire_sound", &Weapon::fire_sound),
    sound("hit_sound", &Weapon::hit_sound),
    sound("water_sound", &Weapon::water_sound),
};
// A new key needs this count raised along with the table.
static_assert(sizeof WEAPON_KEYS / sizeof WEAPON_KEYS[0] == 27, "weapons.scr has 27 keys");

// The reset comes last because it overwrites the pointers that the lines above release. Afterwards
// the record equals one that no block ever defined.
void release(Weapon& weapon) {
    free_bitmap(weapon.menu);
    free_bitmap(weapon.strela);
    free_bitmap(weapon.exploze);
    free_bitmap(weapon.stin);
    if (settings.sound_enabled == 1) {
        free_sound(weapon.fire_sound);
        free_sound(weapon.hit_sound);
        free_sound(weapon.water_sound);
    }
    weapon = Weapon{};
}

// Reads the one value that follows a key, stores it through the row's member pointer and logs it.
// The caller handles markers itself, since they carry no value and consume nothing from the
// script.
void read_weapon_key(ScriptReader& script, const WeaponKey& k, Weapon& target, const char* path) {
    switch (k.kind) {
        case MARKER: break;
        case BITMAP: {
            std::string name;
            script.read_name(name);
            std::printf(k.log, path);
            free_bitmap(target.*k.bitmap_field);  // a key given twice keeps the later picture
            target.*k.bitmap_field = nullptr;
            // A picture named NULL is a deliberate "none": the field stays null, and the drawing
            // code and shot_half_size both cope with that.
            if (has_key(name, "NULL")) {
                std::fputs(k.missing, stdout);
            } else {
                // The never-drawn explosion picture keeps its raw form; the others are blitted.
                target.*k.bitmap_field = k.bitmap_field == &Weapon::exploze ? load_bitmap(name.c_str(), 1)
                                                                            : load_display_bitmap(name.c_str(), 1);
                std::printf("%s\n", name.c_str());
            }
            break;
        }
        case INT:
            script.read_int(target.*k.int_field);
            std::printf(k.log, path, target.*k.int_field);
            break;
        case INT_AS_FLOAT:
            script.read_int(target.*k.int_field);
            // The cast is required, because the format holds %f and passing an int there would be
            // undefined. A value of 3 is logged as 3.000000.
            std::printf(k.log, path, static_cast<double>(target.*k.int_field));
            break;
        case FLOAT:
            script.read_float(target.*k.float_field);
            std::printf(k.log, path, static_cast<double>(target.*k.float_field));
            break;
        case SOUND: {
            std::string name;
            script.read_name(name);
            // Releases the sound of an earlier identical key before the pointer is replaced, as
            // the bitmap case does for pictures.
            if (settings.sound_enabled == 1) free_sound(target.*k.sound_field);
            target.*k.sound_field = load_sound(name.c_str());
            std::fprintf(stderr, target.*k.sound_field ? "Podarilo se nahrat zvuk : %s\n" : "Nepodarilo se nahrat zvuk : %s\n",
                         name.c_str());
            break;
        }
    }
}

// ---- Flight ----

// Direction frames of a strip: a count outside 1..360 would divide by zero, so such a strip
// is drawn with its first frame whatever the direction.
int direction_frame(int32_t frame_count_of_strip, int64_t angle) {
    if (frame_count_of_strip < 1 || frame_count_of_strip > MAX_DIRECTION_FRAMES) return 0;
    // Whole degrees per frame, at least 1 thanks to the check above. With 36 frames the step is
    // 10, so an angle of 45 picks frame 4.
    const int64_t step = MAX_DIRECTION_FRAMES / frame_count_of_strip;
    return clamp_to_int(angle / step);
}

// A splashes entry by a number from weapons.scr; nullptr outside the table.
const Animation* splash_at(int index) {
    return index >= 0 && index < MAX_SPLASHES ? &image_set.splashes[index] : nullptr;
}

bool valid_slot(int slot) { return slot >= 0 && slot < MAX_PROJECTILES; }

}  // namespace

const Weapon& weapon_at(int index) {
    static const Weapon none;
    return index >= 0 && index < MAX_WEAPONS ? weapons[index] : none;
}

int shot_half_size(const Weapon& weapon) { return weapon.strela ? weapon.strela->h / 2 : 0; }

void load_weapons(const char* path) {
    ScriptReader script(path);
    // Number of the current block, -1 until the first marker. Three markers leave it at 2 and give
    // a weapon_count of 3; 120 markers leave it at 119 and the count is held at 100.
    int32_t number = -1;
    Weapon scratch;  // values before the first block and of blocks past the table: read, then dropped
    std::string word;
    while (script.next_word(word)) {
        for (const WeaponKey& k : WEAPON_KEYS) {
            if (!has_key(word, k.key)) continue;
            if (k.kind == MARKER) {
                if (number < INT32_MAX) ++number;
                std::printf("script: %s : NALEZENA ZBRAN #%d\n", path, number);
                if (number >= MAX_WEAPONS)
                    std::fprintf(stderr, "script: %s : Prilis mnoho zbrani (nejvic %d), zbran #%d se nenahraje\n", path,
                                 MAX_WEAPONS, number);
                // A marker has no value to read, but the same word is still tested against the
                // remaining keys.
                continue;
            }
            const bool stored = number >= 0 && number < MAX_WEAPONS;
            read_weapon_key(script, k, stored ? weapons[number] : scratch, path);
            // Emptied after every dropped key, so pictures and sounds loaded for an ignored block
            // do not pile up. The value still has to be read, or the script would be out of step
            // for the next word.
            if (!stored) release(scratch);
        }
    }
    weapon_count = number + 1 > MAX_WEAPONS ? MAX_WEAPONS : number + 1;
}

std::vector<ScriptKey> weapon_script_keys() {
    return script_keys_of(WEAPON_KEYS, [](const WeaponKey& k) {
        switch (k.kind) {
            case MARKER: return "";
            case BITMAP: return "P";
            case INT:
            // Listed as an integer because that is how it is read; only its log line is a float.
            case INT_AS_FLOAT: return "I";
            case FLOAT: return "F";
            case SOUND: return "S";
        }
        return "";
    });
}

void free_weapons() {
    for (Weapon& weapon : weapons) release(weapon);
    for (Projectile& shot : projectiles) {
        shot.active = 0;
        shot.water_played = 1;
        // The records were reset just above, so every slot looks up splash 0 here, whatever it
        // last fired. If that splash has one frame, the counter becomes 11, the same as
        // IDLE_SPLASH_FRAME.
        const Animation* splash = splash_at(weapon_at(shot.weapon).zblunk);
        shot.splash_frame = (splash ? splash->frames : 0) + IDLE_SPLASH_MARGIN;
    }
    std::printf("UVOLNEN SKRIPT ZBRANI Z PAMETI\n");
}

// Only active is tested, so a slot whose splash is still playing counts as free and a new launch
// cuts that splash short. A start outside the table is clamped first: -3 begins at 0, 600 at 499.
int find_free_projectile(int from) {
    int slot = from < 0 ? 0 : from > OVERFLOW_PROJECTILE ? OVERFLOW_PROJECTILE
                                                         : from;
    while (projectiles[slot].active && slot < OVERFLOW_PROJECTILE) ++slot;
    return slot;
}

int launch_projectile(int slot, int x, int y, int height, int angle, int weapon, int arc_a, int arc_b,
                      int arc_c, int owner) {
    // The last slot is never moved or drawn: a shot there could not be seen, so none is launched.
    if (!valid_slot(slot) || slot == OVERFLOW_PROJECTILE) return 0;
    Projectile& shot = projectiles[slot];
    shot.weapon = weapon;
    if (heat >= settings.max_heat) return 0;
    const Weapon& w = weapon_at(weapon);
    shot.arc_a = arc_a;

    // The spread offset runs from -s to s - 1.
    const int64_t spread = static_cast<int64_t>(w.rozptyl) + bonus_effects.rozptyl;
    // Without spread no random number is drawn, which keeps the random sequence unchanged for
    // later callers. The test also prevents a modulo by zero. A spread of 5 gives offsets from -5
    // to 4.
    int64_t offset = 0;
    if (spread != 0) offset = game_rand() % (2 * spread) - spread;
    shot.max_speed = saturating_add(w.maximalni_rychlost, bonus_effects.rychlost);
    int64_t direction = angle + offset;
    // A single turn is corrected each way: 359 + 4 becomes 3, and 2 - 5 becomes 357. The sum must
    // therefore lie between -360 and 719 for the angle to end up in 0..359.
    if (direction >= 360) direction -= 360;
    if (direction < 0) direction += 360;
    shot.angle = clamp_to_int(direction);

    shot.start_x = shot.screen_x = x;
    shot.start_y = shot.screen_y = y;
    // Callers pass height as a positive distance above the water; the slot keeps it negative, so
    // that adding it to screen_y moves the picture up.
    shot.height = clamp_to_int(-static_cast<int64_t>(height));
    shot.x = static_cast<float>(x);
    shot.y = static_cast<float>(y);
    // The extra launch angle turns the starting velocity only, while the acceleration below
    // follows the aimed direction. With 90 degrees added, a shot leaves sideways and is then bent
    // towards its aim.
    const double launch = (static_cast<int64_t>(shot.angle) + w.uhel_vystreleni) * DEGREES_TO_RADIANS;
    shot.vx = static_cast<float>(std::cos(launch) * w.rychlost_vystreleni);
    shot.vy = static_cast<float>(std::sin(launch) * w.rychlost_vystreleni * FORESHORTENING);
    const double aimed = shot.angle * DEGREES_TO_RADIANS;
    shot.ax = static_cast<float>(std::cos(aimed) * w.zrychleni);
    shot.ay = static_cast<float>(std::sin(aimed) * w.zrychleni * FORESHORTENING);
    shot.active = 1;
    shot.arc_b = arc_b;
    shot.arc_c = arc_c;
    shot.splash_frame = -1;
    // Needs the weapon, arc, start point and height set above. For a shell it resets travelled to
    // 0; otherwise the distance left by the slot's previous shot could land this one on its first
    // update. A bomb takes its first step down here: launched at 100 with klesani 5, it starts at
    // -95.
    update_projectile_height(slot);
    shot.impact = IMPACT_NONE;
    shot.hit_target = 0;
    shot.owner = owner;
    shot.water_played = 0;
    play_sound(w.fire_sound, CHANNEL_SHOTS, 0);
    if (launched < INT32_MAX) ++launched;
    return 1;
}

void update_projectile_height(int slot) {
    if (!valid_slot(slot)) return;
    Projectile& shot = projectiles[slot];
    const Weapon& w = weapon_at(shot.weapon);
    if (w.typ == WEAPON_SHELL) {
        const double dx = static_cast<double>(shot.screen_x) - shot.start_x;
        const double dy = static_cast<double>(shot.screen_y) - shot.start_y;
        // Dividing by the squared foreshortening turns screen distance back into sea-plane
        // distance: 623 pixels straight down the screen count as about 1000.
        shot.travelled = trunc_to_int(std::sqrt(dx * dx + dy * dy / FORESHORTENING_SQUARED));
        if (shot.arc_a != 0) {
            // Held in 64 bits because the square of a distance above 46340 does not fit in 32.
            // With a = 100, b = -200 and c = 0, the height is -100 halfway at t = 100 and 0 again
            // at t = 200, the distance at which update_projectile lands the shell.
            const int64_t t = shot.travelled;
            const int64_t top = t * t + static_cast<int64_t>(shot.arc_b) * t + shot.arc_c;
            shot.height = clamp_to_int(top / shot.arc_a);
        } else {
            shot.height = 0;
        }
    } else if (w.typ == WEAPON_BOMB) {
        shot.height = saturating_add(shot.height, w.klesani);
        // Stops an overshoot at the surface, for example -3 + 5, because landing is detected by a
        // height of exactly 0.
        if (shot.height > 0) shot.height = 0;
    }
}

// Moves one shot by a frame, then decides landing, and only then refreshes the height. That order
// sets the landing frame and must be kept.
void update_projectile(int slot) {
    if (!valid_slot(slot)) return;
    Projectile& shot = projectiles[slot];
    const Weapon& w = weapon_at(shot.weapon);
    if (shot.active == 1) {
        shot.vx += shot.ax;
        shot.vy += shot.ay;
        clamp_vector_length(shot.vx, shot.vy, shot.max_speed);
        // Only bombs are slowed by air; a factor of 1 leaves the other kinds unchanged.
        const float drag = w.typ == WEAPON_BOMB ? settings.air_resistance : 1.0f;
        shot.vx *= drag;
        shot.vy *= drag;
        shot.x += shot.vx;
        shot.y += shot.vy;
        shot.screen_x = trunc_to_int(shot.x);
        shot.screen_y = trunc_to_int(shot.y);
        const int width = screen ? screen->w : SCREEN_WIDTH;
        const int height = screen ? screen->h : SCREEN_HEIGHT;
        // Positions equal to the width or height still count as inside. A shot that leaves gets no
        // impact, so resolve_impacts passes over it.
        if (shot.screen_x < 0 || shot.screen_x > width || shot.screen_y < 0 || shot.screen_y > height) {
            shot.active = 0;
            shot.impact = IMPACT_NONE;
        }
    }
    // The distance measured last frame (or at launch) decides, so a shell lands one frame late.
    if (shot.active == 1 && w.typ == WEAPON_SHELL && shot.travelled >= std::llabs(static_cast<int64_t>(shot.arc_b))) {
        shot.active = 0;
        shot.impact = IMPACT_LANDED;
    }
    // Tests the height left by the previous update. A bomb at -5 after launch, falling 5 a frame,
    // reaches 0 at the end of its first update and lands in its second.
    if (shot.active == 1 && w.typ == WEAPON_BOMB && shot.height == 0) {
        shot.active = 0;
        shot.impact = IMPACT_LANDED;
    }
    if (shot.splash_frame == -1 && shot.active == 1) update_projectile_height(slot);
    if (shot.active == 1 && w.typ == WEAPON_RUNNER) {
        // Set again on every update, because resolve_impacts clears it each frame and would
        // otherwise test the runner only once.
        shot.impact = IMPACT_RUNNING;
        shot.height = 0;
        // The wake goes out at right angles to the heading, on both sides. These angles are not
        // wrapped: a heading of 30 gives -60 and 120.
        const int left = clamp_to_int(static_cast<int64_t>(shot.angle) - 90);
        const int right = clamp_to_int(static_cast<int64_t>(shot.angle) + 90);
        spawn_particles(shot.screen_x, shot.screen_y, left, 0.5f, 10, 9, 0, 1, 1, 0);
        spawn_particles(shot.screen_x, shot.screen_y, right, 0.5f, 10, 9, 0, 1, 1, 0);
        spawn_particles(shot.screen_x, shot.screen_y, right, 0.15f, 30, 29, 0, 1, 1, 0);
        spawn_particles(shot.screen_x, shot.screen_y, left, 0.15f, 30, 29, 0, 1, 1, 0);
    }
    // The slot is already inactive here, and only impact triggers the ring. resolve_impacts has to
    // clear it before the next update, or the same landing would spawn another ring.
    if (shot.impact == IMPACT_LANDED && w.typ != WEAPON_RUNNER && settings.effect2 == 1) {
        const int bursts = w.pocet_castic_vlny;
        // Spreads the bursts evenly in whole degrees: 12 bursts stand 30 apart. With none, the
        // step is 0 to avoid the division, and the loop does not run.
        const int step = bursts > 0 ? 360 / bursts : 0;
        const int shortest = w.dosah_vlny == INT32_MIN ? INT32_MIN : w.dosah_vlny - 1;
        // Each burst takes two slots, so bursts past the pool's size could never place a particle
        // (nor draw a random number): stopping there changes nothing but the time spent.
        const int limit = bursts < MAX_PARTICLES ? bursts : MAX_PARTICLES;
        for (int i = 0; i < limit; ++i)
            spawn_particles(shot.screen_x, shot.screen_y, i * step, 1.0f, w.dosah_vlny, shortest, 0, 1, 1, 0);
    }
}

void draw_projectile(int slot, SDL_Surface* surface) {
    if (!valid_slot(slot)) return;
    Projectile& shot = projectiles[slot];
    const Weapon& w = weapon_at(shot.weapon);
    if (shot.active == 1) {
        const int frame = direction_frame(w.pocet_snimku, shot.angle);
        // The shadow is drawn first and at the ground point, without the height, so the shot
        // appears over it and the gap between them shows how high it flies.
        if (w.stin) {
            const int h = w.stin->h;
            blit_part(w.stin, clamp_to_int(static_cast<int64_t>(frame) * h), 0, h, h, surface,
                      clamp_to_int(static_cast<int64_t>(shot.screen_x) - h / 2),
                      clamp_to_int(static_cast<int64_t>(shot.screen_y) - h / 2));
        }
        if (w.strela) {
            const int h = w.strela->h;
            blit_part(w.strela, clamp_to_int(static_cast<int64_t>(frame) * h), 0, h, h, surface,
                      clamp_to_int(static_cast<int64_t>(shot.screen_x) - h / 2),
                      clamp_to_int(static_cast<int64_t>(shot.screen_y) - h / 2 + shot.height));
        }
    } else if (shot.hit_target == 0 || w.typ == WEAPON_BOMB) {
        // Reached by a shot that struck no monster, and by a bomb in either case; a shell or
        // runner that struck a monster ends without splash or water sound.
        draw_splash(slot, surface);
    }
}

// Each call may advance the splash counter, so it should run once per frame for a slot; a second
// call would double the splash's speed.
int draw_splash(int slot, SDL_Surface* surface) {
    if (!valid_slot(slot)) return 1;
    Projectile& shot = projectiles[slot];
    const Weapon& w = weapon_at(shot.weapon);
    const Animation* splash = splash_at(w.zblunk);
    // A splash number outside the table is a splash of no frames: only its water sound is heard.
    // A delay of 0 advances the splash every frame.
    if (splash) {
        const int delay = splash->delay > 0 ? splash->delay : 1;
        if (frame_count % delay == 0 && shot.splash_frame < INT32_MAX) ++shot.splash_frame;
    }
    // Comes before the early returns, so the water sound starts even where no splash can be shown,
    // and the flag keeps it to once per launch.
    if (shot.water_played == 0) {
        play_sound(w.water_sound, CHANNEL_SHOTS, 0);
        shot.water_played = 1;
    }
    // The test for zero frames also protects the division below.
    if (!splash || splash->frames == 0 || shot.splash_frame >= splash->frames) return 1;
    SDL_Surface* picture = splash->image;
    // Without a picture the splash still runs its full length, unseen, and reports its end only
    // when the frames are used up.
    if (!picture) return 0;
    const int frame_width = picture->w / splash->frames;
    // Centred across, with the impact point half a frame width above the picture's bottom edge. A
    // strip of ten frames, 640 by 100, has frames 64 wide, drawn from 32 left of the point and 68
    // above it.
    blit_part(picture, clamp_to_int(static_cast<int64_t>(shot.splash_frame) * frame_width), 0, frame_width,
              picture->h, surface, clamp_to_int(static_cast<int64_t>(shot.screen_x) - frame_width / 2),
              clamp_to_int(static_cast<int64_t>(shot.screen_y) - (picture->h - frame_width / 2)));
    return 0;
}

int32_t launched_projectile_count() { return launched; }
