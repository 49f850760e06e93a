// Arbitrary bytes through every script loader: the first byte picks the loader, the rest is the file.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/bonuses/bonuses.h"
#include "game/core/core.h"
#include "game/effects/effects.h"
#include "game/font/font.h"
#include "game/intro/intro.h"
#include "game/menu/menu.h"
#include "game/monsters/monsters.h"
#include "game/panel/panel.h"
#include "game/planes/planes.h"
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

void load_and_free_menu(const char* path) {
    load_menu(menu, path);
    free_menu(menu);
}

// Whatever the file holds, the table it gives is saved and read back as the same ten entries.
void top_ten_round_trip(const char* path) {
    load_top_ten(path);
    sort_top_ten();
    TopTen first = top_ten_table;
    save_top_ten("SCRIPT/copy.scr");
    load_top_ten("SCRIPT/copy.scr");
    for (int i = 0; i < TOP_TEN_SIZE; ++i) {
        const TopTenEntry& a = first.entries[i];
        const TopTenEntry& b = top_ten_table.entries[i];
        if (std::strcmp(a.name, b.name) != 0 || a.score != b.score || a.level != b.level) std::abort();
    }
}

// The bytes become a font bitmap (size, depth, marker row, pixels), which is scanned and used to
// draw and measure every byte value.
void scan_font_bytes(const char* path) {
    FILE* file = std::fopen(path, "rb");
    if (!file) return;
    std::string bytes;
    for (int c; (c = std::fgetc(file)) != EOF;) bytes += char(c);
    std::fclose(file);
    if (bytes.size() < 4) return;
    static SDL_Surface* target = SDL_CreateRGBSurface(SDL_SWSURFACE, 64, 48, 16, 0xF800, 0x07E0, 0x001F, 0);
    const uint8_t* d = reinterpret_cast<const uint8_t*>(bytes.data());
    int width = 1 + (d[0] | d[1] << 8) % 700;
    int height = 1 + d[2] % 8;
    const int depths[] = {8, 16, 24, 32};
    int depth = depths[d[3] % 4];
    uint32_t r = depth == 16 ? 0xF800 : 0xFF0000, g = depth == 16 ? 0x07E0 : 0xFF00, b = depth == 16 ? 0x1F : 0xFF;
    if (depth == 8) r = g = b = 0;
    SDL_Surface* font = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, depth, r, g, b, 0);
    if (!target || !font) std::abort();
    if (depth == 8) {
        SDL_Color colours[2] = {{0, 0, 0, 0}, {255, 0, 255, 0}};
        SDL_SetColors(font, colours, 0, 2);
    }
    const uint32_t marker = SDL_MapRGB(font->format, 255, 0, 255);
    const size_t pixel_bytes = font->format->BytesPerPixel;
    size_t next = 4;
    auto byte = [&] { return d[next++ % bytes.size()]; };
    for (int y = 0; y < height; ++y) {
        uint8_t* row = static_cast<uint8_t*>(font->pixels) + size_t(y) * font->pitch;
        for (int x = 0; x < width; ++x) {
            uint32_t value = byte();
            if (y == 0) value = (value & 1) ? marker : value >> 1;
            std::memcpy(row + x * pixel_bytes, &value, std::min(pixel_bytes, sizeof value));
        }
    }
    SetCurrentFont(font);
    std::string every_byte;
    for (int c = 1; c < 256; ++c) every_byte += char(c);
    WriteText(target, int(int8_t(byte())), int(int8_t(byte())), every_byte.c_str());
    WriteCentred(target, 10, every_byte.c_str());
    if (MeasureText(every_byte.c_str()) < 0) std::abort();
    SDL_FreeSurface(font);
    current_font = BitmapFont{};
}

// The image set is loaded, walked and drawn for a few frames onto a 16-bit surface, then freed.
void load_draw_and_free_images(const char* path) {
    load_image_set(path);
    static SDL_Surface* target = SDL_CreateRGBSurface(SDL_SWSURFACE, 64, 48, 16, 0xf800, 0x07e0, 0x001f, 0);
    for (frame_count = 0; frame_count < 12; ++frame_count) {
        draw_seabed(target);
        for (int index = -1; index <= MAX_EXPLOSIONS; ++index) draw_explosion(20, 20, index, frame_count % 3, target);
    }
    free_image_set();
}

const Loader LOADERS[] = {
    {"SCRIPT/any.scr", read_every_way},
    {"SCRIPT/misc.scr", load_settings},
    {"SCRIPT/levels.scr", load_level_list},
    {"SCRIPT/L/images.scr", load_draw_and_free_images},
    {"SCRIPT/menu.scr", load_and_free_menu},
    {"SCRIPT/topten.scr", top_ten_round_trip},
    {"SCRIPT/font.bin", scan_font_bytes},
    {"SCRIPT/L/potvory.scr", play_monsters},
    {"SCRIPT/L/bonusy.scr", play_bonuses},
    {"SCRIPT/L/weapons.scr", play_weapons},
    {"SCRIPT/L/delo.scr", play_vessel},
    {"SCRIPT/L/panel.scr", load_panel},
    {"SCRIPT/L/plane.scr", load_planes},
    {"SCRIPT/in.scr", load_in_script},
};

// A 2x2 8-bit picture the scripts can name ("p.bmp"), so that loading real pictures is covered.
void write_picture() {
    const unsigned char header[] = {
        'B', 'M', 62, 4, 0, 0, 0, 0, 0, 0, 54, 4, 0, 0,                       // size 1086, pixels at 1078
        40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 8, 0, 0, 0, 0, 0, 8, 0, 0, 0,  // 2x2, 8 bits
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    FILE* file = std::fopen("p.bmp", "wb");
    if (!file) std::abort();
    std::fwrite(header, 1, sizeof header, file);
    for (int i = 0; i < 256; ++i) {
        const unsigned char entry[] = {static_cast<unsigned char>(i), 0, 0, 0};
        std::fwrite(entry, 1, sizeof entry, file);
    }
    const unsigned char rows[] = {0, 1, 0, 0, 2, 3, 0, 0};
    std::fwrite(rows, 1, sizeof rows, file);
    std::fclose(file);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char folder[] = "/tmp/kelpwar-fuzz-XXXXXX";
    if (!mkdtemp(folder) || chdir(folder) != 0) std::abort();
    if (system("mkdir -p SCRIPT/L") != 0) std::abort();
    write_picture();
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
