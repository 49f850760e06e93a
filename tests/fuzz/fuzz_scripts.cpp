// Arbitrary bytes through every script loader: the first byte picks the loader, the rest is the file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/bonuses/bonuses.h"
#include "game/core/core.h"
#include "game/effects/effects.h"
#include "game/monsters/monsters.h"
#include "game/script/script.h"
#include "game/submarine/submarine.h"
#include "game/weapons/weapons.h"

namespace {

struct Loader {
    const char* file;  // where the bytes are written, relative to the fuzz folder
    void (*load)(const char* path);
};

void read_every_way(const char* path) {
    ScriptReader script(path);
    std::string word, a, b;
    int32_t x = 0, y = 0, z = 0;
    float f = 0;
    while (script.next_word(word)) {
        switch (word.size() % 6) {
            case 0: script.read_int(x); break;
            case 1: script.read_float(f); break;
            case 2: script.read_pattern("%s %d,%d\n", {&a, &x, &y}); break;
            case 3: script.read_pattern("%s %s %d\n", {&a, &b, &x}); break;
            case 4: script.read_pattern("%d,%d,%d\n", {&x, &y, &z}); break;
            case 5: script.read_pattern("pocet_snimku %d\n", {&x}); break;
        }
    }
}

// The monster types as read, then a few dozen frames of spawning, rising, swimming and dying:
// every divisor and index of the file is used.
void play_monsters(const char* path) {
    load_monsters(path);
    Submarine sub;
    sub.alive = 1;
    sub.death_frame = -1;
    sub.screen_x = 320;
    sub.screen_y = 240;
    for (frame_count = 0; frame_count < 40; ++frame_count) {
        tick_monster_spawns(320, 240);
        for (LiveMonster& m : live_monsters)
            if (m.active && frame_count % 7 == 0) m.health = 0;
        update_monsters(sub, nullptr);
    }
    for (LiveMonster& m : live_monsters) m.active = 0;
    free_monsters();
}

// The bonus kinds as read, each placed, collected and summed.
void play_bonuses(const char* path) {
    load_bonuses(path);
    for (frame_count = 0; frame_count < 3; ++frame_count) {
        sum_bonus_effects();
        for (int kind = 0; kind < bonus_kind_count; ++kind) spawn_bonus(100 * kind, 100, kind);
        try_pick_up_bonuses(100, 100, 4, 0);
        for (int item = 0; item < MAX_BONUS_ITEMS; ++item) update_bonus(item, nullptr);
    }
    free_bonuses();
}

// The weapon types as read, each fired from the vessel and flown to its end with its splash:
// every divisor and index of the file is used.
void play_weapons(const char* path) {
    load_weapons(path);
    settings.max_heat = 1000;
    settings.effect2 = 1;
    init_submarine(vessel, 100, 320, 240, 0, 3, 8, 0, 0, 10, 0);
    mouse_x = 300;
    mouse_y = 200;
    for (frame_count = 0; frame_count < 30; ++frame_count) {
        heat = 0;
        if (frame_count < weapon_count) launch_projectile(frame_count, 320, 240, 50, 45, frame_count, 100, -100, 0, -1);
        for (int slot = 0; slot < MOVED_PROJECTILES; ++slot) update_projectile(slot);
        update_submarine(vessel, 0, 1, frame_count % 3 == 0, 1, 1);
        for (int slot = 0; slot < MOVED_PROJECTILES; ++slot) draw_projectile(slot, nullptr);
        update_particles(nullptr);
        cool_cannon();
    }
    for (Particle& p : particles) p.active = 0;
    free_submarine(vessel);
    free_weapons();
}

// The vessel as read, steered, firing, drawn and destroyed.
void play_vessel(const char* path) {
    load_submarines(path, &vessel);
    weapons[0].dostrel = 500;
    weapon_count = 1;
    settings.max_heat = 1000;
    settings.effect1 = 1;
    for (frame_count = 0; frame_count < 20; ++frame_count) {
        if (frame_count == 10) vessel.lives = 0;
        update_submarine(vessel, frame_count % 2, 1, 1, 1, 1);
        update_particles(nullptr);
        if (vessel.alive) draw_submarine(vessel, nullptr);
    }
    for (Projectile& p : projectiles) p.active = 0;
    for (Particle& p : particles) p.active = 0;
    free_submarine(vessel);
    free_weapons();
}

const Loader LOADERS[] = {
    {"SCRIPT/any.scr", read_every_way},
    {"SCRIPT/misc.scr", load_settings},
    {"SCRIPT/levels.scr", load_level_list},
    {"SCRIPT/L/potvory.scr", play_monsters},
    {"SCRIPT/L/bonusy.scr", play_bonuses},
    {"SCRIPT/L/weapons.scr", play_weapons},
    {"SCRIPT/L/delo.scr", play_vessel},
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char folder[] = "/tmp/kelpwar-fuzz-XXXXXX";
    if (!mkdtemp(folder) || chdir(folder) != 0) std::abort();
    if (system("mkdir -p SCRIPT/L") != 0) std::abort();
    std::freopen("/dev/null", "w", stdout);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const Loader& loader = LOADERS[data[0] % (sizeof LOADERS / sizeof LOADERS[0])];
    FILE* file = std::fopen(loader.file, "wb");
    if (!file) return 0;
    std::fwrite(data + 1, 1, size - 1, file);
    std::fclose(file);
    loader.load(loader.file);
    return 0;
}
