// The fuzz targets: each input the game reads, fed from memory under the path the game uses, then
// played for a few frames where its values drive play. Nothing touches the disk or the terminal:
// the log streams are sinks that still format every line.
#include "fuzz/harness.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/autoplay/autoplay.h"
#include "game/bonuses/bonuses.h"
#include "game/core/core.h"
#include "game/effects/effects.h"
#include "game/font/font.h"
#include "game/intro/intro.h"
#include "game/level/level.h"
#include "game/menu/menu.h"
#include "game/monsters/monsters.h"
#include "game/panel/panel.h"
#include "game/planes/planes.h"
#include "game/record/record.h"
#include "game/script/script.h"
#include "game/submarine/submarine.h"
#include "game/weapons/weapons.h"
#include "launcher/launcher.h"

namespace fuzz {
namespace {

// ---- Files from memory ----

const char* input_path = "";
const char* input_data = nullptr;
size_t input_size = 0;

// A 2x2 8-bit picture every picture name stands for, so that scripts load real pictures.
std::string picture;

std::string make_picture() {
    const unsigned char header[] = {
        'B', 'M', 62, 4, 0, 0, 0, 0, 0, 0, 54, 4, 0, 0,                           // size 1086, pixels at 1078
        40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 8, 0, 0, 0, 0, 0, 8, 0, 0, 0,  // 2x2, 8 bits
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::string bytes(reinterpret_cast<const char*>(header), sizeof header);
    for (int i = 0; i < 256; ++i) bytes += std::string{char(i), char(255 - i), 0, 0};
    const char rows[] = {0, 1, 0, 0, 2, 3, 0, 0};
    bytes.append(rows, sizeof rows);
    return bytes;
}

// Any name but the input's that holds "bmp" stands for the small picture.
bool stands_for_picture(const char* path) {
    return std::strcmp(path, input_path) != 0 && (std::strstr(path, "bmp") || std::strstr(path, "BMP"));
}

// The input under its own path, the small picture for the names that stand for it; nothing else
// exists (the loaders' "cannot load" lines are part of the run), and the disk is never asked.
bool memory_file(const char* path, const char** data, size_t* size) {
    if (std::strcmp(path, input_path) == 0) {
        *data = input_data;
        *size = input_size;
        return true;
    }
    if (stands_for_picture(path)) {
        *data = picture.data();
        *size = picture.size();
        return true;
    }
    *data = nullptr;
    *size = 0;
    return true;
}

// The small picture decoded once; every picture name but the input's gets a copy of it, so the
// loaders' pictures cost a copy instead of a decoding (the input's own bytes, in fuzz_bitmap,
// still go through the game's decoding).
SDL_Surface* decoded_picture = nullptr;

SDL_Surface* picture_copy(const char* path) {
    if (!stands_for_picture(path)) return nullptr;
    const SDL_Surface* from = decoded_picture;
    SDL_Surface* copy = SDL_CreateRGBSurface(SDL_SWSURFACE, from->w, from->h, from->format->BitsPerPixel, 0, 0, 0, 0);
    if (!copy) return nullptr;
    const SDL_Palette* palette = from->format->palette;
    if (palette) SDL_SetColors(copy, palette->colors, 0, palette->ncolors);
    for (int y = 0; y < from->h; ++y)
        std::memcpy(static_cast<uint8_t*>(copy->pixels) + size_t(y) * copy->pitch,
                    static_cast<const uint8_t*>(from->pixels) + size_t(y) * from->pitch, size_t(from->w));
    return copy;
}

// ---- The log sinks: every line is formatted into a big buffer that is then dropped ----

ssize_t drop(void*, const char*, size_t size) { return ssize_t(size); }

FILE* sink() {
    cookie_io_functions_t functions = {nullptr, drop, nullptr, nullptr};
    FILE* file = fopencookie(nullptr, "w", functions);
    if (!file) std::abort();
    std::setvbuf(file, nullptr, _IOFBF, 1 << 20);
    return file;
}

SDL_Surface* target_surface() {
    static SDL_Surface* target = SDL_CreateRGBSurface(SDL_SWSURFACE, 640, 480, 16, 0xF800, 0x07E0, 0x001F, 0);
    if (!target) std::abort();
    return target;
}

// ---- Script loaders ----

void load_misc(const char* path) { load_settings(path); }

void load_levels(const char* path) {
    load_level_list(path);
    if (level_count < 0 || level_count > MAX_LEVELS) std::abort();
    char buffer[LEVEL_PATH_SIZE];
    for (int level = -1; level <= level_count; ++level) build_level_path("images.scr", buffer, level);
}

void load_and_free_menu(const char* path) {
    load_menu(menu, path);
    free_menu(menu);
}

// Whatever the file holds, the table it gives is sorted, written and read back as the same ten
// entries; a new result then keeps it sorted.
void top_ten_round_trip(const char* path) {
    load_top_ten(path);
    sort_top_ten();
    const TopTen first = top_ten_table;
    const std::string text = top_ten_text();
    const char* saved_data = input_data;
    const size_t saved_size = input_size;
    input_data = text.data();
    input_size = text.size();
    load_top_ten(path);
    input_data = saved_data;
    input_size = saved_size;
    for (int i = 0; i < TOP_TEN_SIZE; ++i) {
        const TopTenEntry& a = first.entries[i];
        const TopTenEntry& b = top_ten_table.entries[i];
        if (std::strcmp(a.name, b.name) != 0 || a.score != b.score || a.level != b.level) std::abort();
    }
    if (top_ten_qualifies(first.entries[4].score)) insert_score("fuzz", first.entries[4].score, 1);
    for (int i = 0; i + 1 < TOP_TEN_SIZE; ++i)
        if (top_ten_table.entries[i].score < top_ten_table.entries[i + 1].score) std::abort();
}

void load_intro(const char* path) {
    load_in_script(path);
    if (intro_count < 0 || outro_count < 0) std::abort();
    load_in_script("SCRIPT/none.scr");  // what the first load held is freed
}

// The image set is loaded, walked and drawn for a few frames, then freed.
void load_draw_and_free_images(const char* path) {
    load_image_set(path);
    SDL_Surface* target = target_surface();
    for (frame_count = 0; frame_count < 12; ++frame_count) {
        draw_seabed(target);
        for (int index = -1; index <= MAX_EXPLOSIONS; ++index) draw_explosion(20, 20, index, frame_count % 3, target);
    }
    free_image_set();
}

// A weapons run ends early once its frames have walked this many projectile slots and particles
// (about one run in a hundred: bursts of hundreds of shots, splashes that fill the pool): further
// frames would move the same crowd again, and those few runs took a fifth of the target's time.
constexpr long WEAPONS_WORK_BUDGET = 20000;

// The weapon types as read, each fired from the vessel and flown to its end with its splash:
// every divisor and index of the file is used.
void play_weapons(const char* path) {
    load_weapons(path);
    settings.max_heat = 1000;
    settings.effect2 = 1;
    init_submarine(vessel, 100, 320, 240, 0, 3, 8, 0, 0, 10, 0);
    mouse_x = 300;
    mouse_y = 200;
    SDL_Surface* target = target_surface();
    // Slots from used_end up were never launched into this run: they stay idle as the last run's
    // end left them, so moving and drawing them would only repeat what the idle slots below do.
    // A launch takes the slot it names or the first free one, so the used part grows from below.
    int used_end = 0;
    const auto note_launches = [&used_end] {
        while (used_end < MOVED_PROJECTILES && projectiles[used_end].active) ++used_end;
    };
    long work = 0;
    for (frame_count = 0; frame_count < 16 && work < WEAPONS_WORK_BUDGET; ++frame_count) {
        heat = 0;
        if (frame_count < weapon_count) {
            launch_projectile(frame_count, 320, 240, 50, 45, frame_count, 100, -100, 0, -1);
            used_end = std::max(used_end, frame_count + 1);
        }
        begin_particle_frame();  // as the level loop brackets its frames
        for (int slot = 0; slot < used_end; ++slot) update_projectile(slot);
        // The vessel moves every third frame (switching weapons as often as it may) and fires on
        // every other of those. Each move spreads its wake: a wake every frame was half the
        // particles of an ordinary run, particles the vessel's own target already flies.
        if (frame_count % 3 == 0) update_submarine(vessel, 0, 1, frame_count % 6 == 0, 1, 1);
        note_launches();
        for (int slot = 0; slot < used_end; ++slot) draw_projectile(slot, target);
        update_particles(target);
        end_particle_frame();
        cool_cannon();
        work += used_end + particle_slots_used();
    }
    free_submarine(vessel);
    free_weapons();
}

// The vessel as read, steered, firing, drawn and destroyed. It dies late in the run: its ring of
// 360 particles is the dearest part of a frame, and the frames after the explosion (one frame
// long without an image set) play no other code.
void play_vessel(const char* path) {
    load_submarines(path, &vessel);
    weapons[0].dostrel = 500;
    weapon_count = 1;
    settings.max_heat = 1000;
    settings.effect1 = 1;
    SDL_Surface* target = target_surface();
    for (frame_count = 0; frame_count < 20; ++frame_count) {
        if (frame_count == 16) vessel.lives = 0;
        begin_particle_frame();
        update_submarine(vessel, frame_count % 2, 1, 1, 1, 1);
        update_particles(target);
        if (vessel.alive) draw_submarine(vessel, target);
        end_particle_frame();
    }
    free_submarine(vessel);
    free_weapons();
}

// The monster types as read, then a few dozen frames of spawning, rising, swimming and dying.
void play_monsters(const char* path) {
    load_monsters(path);
    Submarine sub;
    sub.alive = 1;
    sub.death_frame = -1;
    sub.screen_x = 320;
    sub.screen_y = 240;
    SDL_Surface* target = target_surface();
    for (frame_count = 0; frame_count < 40; ++frame_count) {
        begin_particle_frame();
        tick_monster_spawns(320, 240);
        for (LiveMonster& m : live_monsters)
            if (m.active && frame_count % 7 == 0) m.health = 0;
        update_monsters(sub, frame_count % 4 == 0 ? target : nullptr);
        end_particle_frame();
    }
    free_monsters();
}

// The bonus kinds as read, each placed, collected, summed and drawn.
void play_bonuses(const char* path) {
    load_bonuses(path);
    SDL_Surface* target = target_surface();
    for (frame_count = 0; frame_count < 3; ++frame_count) {
        sum_bonus_effects();
        for (int kind = 0; kind < bonus_kind_count; ++kind) spawn_bonus(100 * kind, 100, kind);
        try_pick_up_bonuses(100, 100, 4, 0);
        for (int item = 0; item < MAX_BONUS_ITEMS; ++item) update_bonus(item, target);
    }
    free_bonuses();
}

// The panel as read, drawn over a few frames of changing heat, score, lives and bonuses.
void play_panel(const char* path) {
    load_panel(path);
    Submarine sub;
    sub.alive = 1;
    sub.max_lives = 10;
    settings.max_heat = 1000;
    SDL_Surface* target = target_surface();
    const int32_t scores[] = {-5, 0, 7, 123456789, INT32_MAX};
    for (frame_count = 0; frame_count < 5; ++frame_count) {
        heat = frame_count * 300 - 100;
        score = scores[frame_count];
        laser_energy = frame_count * 3 - 1;
        sub.lives = frame_count * 3 - 1;
        if (frame_count == 4) sub.alive = 0;
        draw_panel(target, frame_count - 1, sub);
    }
    free_panel();
}

// The plane types as read, each flown from every direction across the vessel's track.
void play_planes(const char* path) {
    load_planes(path);
    weapon_count = 0;
    init_submarine(vessel, 100, 320, 240, 0, 3, 8, 0, 0, 10, 0);
    SDL_Surface* target = target_surface();
    for (int type = 0; type <= last_plane_type && type < MAX_PLANE_TYPES; ++type) {
        spawn_plane(ENEMY_PLANE_SLOT, 320, 240, type % 8, type, target);
        spawn_plane(PLAYER_PLANE_SLOT, 100, 400, (type + 3) % 8, type, target);
        for (frame_count = 0; frame_count < 6; ++frame_count) {
            for (int slot = 0; slot < MAX_PLANES; ++slot) {
                update_plane(slot, vessel);
                draw_plane(slot, target);
            }
        }
    }
    for (Projectile& p : projectiles) p.active = 0;
    free_submarine(vessel);
    free_planes();
}

// ---- Pictures ----

// The bytes as a BMP through the game's own loading: raw and converted to the screen's format,
// each drawn. The lowest bit of the header's first reserved byte, which the loading ignores,
// chooses whether the colour key is set, so the fuzzer reaches both ways without decoding every
// input four times. A picture claiming more than 32,768 pixels is not tried: a bigger one reaches
// no other code (a strip wider than SDL converts, 32,768 x 1, and pictures taller than the game
// draws itself fit) and would only measure the allocator and the pixel loops.
void load_pictures(const char* path) {
    const uint8_t* d = reinterpret_cast<const uint8_t*>(input_data);
    if (input_size >= 26) {
        int64_t w = int32_t(d[18] | d[19] << 8 | d[20] << 16 | uint32_t(d[21]) << 24);
        int64_t h = int32_t(d[22] | d[23] << 8 | d[24] << 16 | uint32_t(d[25]) << 24);
        if (w < 0) w = -w;
        if (h < 0) h = -h;
        if (w * h > (int64_t(1) << 15) || w > 65535 || h > 65535) return;
    }
    const int key = input_size > 6 ? d[6] & 1 : 0;
    SDL_Surface* target = target_surface();
    SDL_Surface* raw = load_bitmap(path, key);
    blit_whole(raw, 3, 3, target);
    free_bitmap(raw);
    SDL_Surface* shown = load_display_bitmap(path, key);
    blit_whole(shown, -1, -1, target);
    free_bitmap(shown);
}

// The bytes become a font bitmap (size, depth, marker row, pixels), which is scanned and used to
// draw and measure every byte value, then to type a line into a short field.
void scan_font_bytes(const char*) {
    const uint8_t* d = reinterpret_cast<const uint8_t*>(input_data);
    const size_t size = input_size;
    if (size < 8) return;
    SDL_Surface* target = target_surface();
    int width = 1 + (d[0] | d[1] << 8) % 700;
    int height = 1 + d[2] % 8;
    const int depths[] = {8, 16, 24, 32};
    int depth = depths[d[3] % 4];
    uint32_t r = depth == 16 ? 0xF800 : 0xFF0000, g = depth == 16 ? 0x07E0 : 0xFF00, b = depth == 16 ? 0x1F : 0xFF;
    if (depth == 8) r = g = b = 0;
    SDL_Surface* font = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, depth, r, g, b, 0);
    if (!font) std::abort();
    if (depth == 8) {
        SDL_Color colours[2] = {{0, 0, 0, 0}, {255, 0, 255, 0}};
        SDL_SetColors(font, colours, 0, 2);
    }
    const uint32_t marker = SDL_MapRGB(font->format, 255, 0, 255);
    const size_t pixel_bytes = font->format->BytesPerPixel;
    size_t next = 8;
    auto byte = [&] { return d[next++ % size]; };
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
    WriteText(target, int(int8_t(d[4])) * 8, int(int8_t(d[5])) * 8, every_byte.c_str());
    WriteCentred(target, 10, every_byte.c_str());
    if (MeasureText(every_byte.c_str()) < 0) std::abort();

    // The typed line: the input's tail as key presses (Backspace among them), then Return.
    std::vector<InputFrame> frames(1);  // the field reads from the frame after it opens
    for (size_t i = 8; i < size && frames.size() < 64; ++i) {
        InputFrame frame;
        const uint16_t unicode = d[i] == 1 ? 8 : d[i];
        frame.events.push_back(key_down_event(SDLK_a, unicode));
        frames.push_back(frame);
    }
    InputFrame done;
    done.events.push_back(key_down_event(SDLK_RETURN, 13));
    frames.push_back(done);
    {
        ScriptedPlatform platform(frames);
        char text[CODE_BUFFER_SIZE] = "ab";
        const int capacity = 1 + d[6] % CODE_BUFFER_SIZE;
        ReadText(target, int(int8_t(d[7])) * 4, 100, d[7] * 3, text, capacity);
        if (std::strlen(text) >= size_t(capacity)) std::abort();
    }
    SDL_FreeSurface(font);
    current_font = BitmapFont{};
}

// ---- opt.dat ----

// The launcher reads any text without fault, never checks both surfaces, and reads back what it
// would write; the game's argument vector from it always starts with the program.
void read_options(const char*) {
    const std::string text(input_data, input_size);
    LauncherOptions options = options_from_text(text);
    if (options.software && options.hardware) std::abort();
    if (options_from_text(options_file_text(options)) != options) std::abort();
    if (game_arguments(options).empty()) std::abort();
    if (split_at_blanks(parameter_string(options)).empty()) std::abort();
}

// ---- kelpwar.cfg ----

// Whatever the file holds, each setting ends in its range, each action with at most its inputs,
// and what would be written reads back as it is, without a line.
void read_player_config(const char* path) {
    std::vector<std::string> problems;
    const PlayerConfig config = config_from_text(std::string_view(input_data, input_size), path, problems);
    for (int s = 0; s < SETTING_COUNT; ++s)
        if (config.values[s] < SETTING_TABLE[s].low || config.values[s] > SETTING_TABLE[s].high) std::abort();
    for (const Binding& binding : config.bindings)
        if (binding.count < 0 || binding.count > MAX_ACTION_INPUTS) std::abort();
    std::vector<std::string> again;
    if (config_from_text(config_file_text(config), path, again) != config || !again.empty()) std::abort();
}

// A recording: whatever it holds, the reader says what is wrong or keeps to its limits.
void read_a_recording(const char*) {
    Recording recording;
    std::string error;
    if (!read_recording(std::string(input_data, input_size), recording, error)) {
        if (error.empty()) std::abort();
        return;
    }
    for (const RunItem& item : recording.items) {
        if (item.words.size() > 64 || item.directory.size() >= LEVEL_DIRECTORY_SIZE) std::abort();
        for (uint16_t k : item.keys.list())
            if (k >= SDLK_LAST) std::abort();
    }
}

const Target TARGETS[] = {
    {"misc", "SCRIPT/misc.scr", load_misc},
    {"levels", "SCRIPT/levels.scr", load_levels},
    {"menu", "SCRIPT/menu.scr", load_and_free_menu},
    {"topten", "SCRIPT/topten.scr", top_ten_round_trip},
    {"in", "SCRIPT/in.scr", load_intro},
    {"images", "SCRIPT/L/images.scr", load_draw_and_free_images},
    {"weapons", "SCRIPT/L/weapons.scr", play_weapons},
    {"delo", "SCRIPT/L/delo.scr", play_vessel},
    {"potvory", "SCRIPT/L/potvory.scr", play_monsters},
    {"panel", "SCRIPT/L/panel.scr", play_panel},
    {"plane", "SCRIPT/L/plane.scr", play_planes},
    {"bonusy", "SCRIPT/L/bonusy.scr", play_bonuses},
    {"bitmap", "SCRIPT/L/picture.bmp", load_pictures},
    {"font", "SCRIPT/font.bin", scan_font_bytes},
    {"opt", "opt.dat", read_options},
    {"recording", "runs/run.kwr", read_a_recording},
    {"config", "kelpwar.cfg", read_player_config},
    {nullptr, nullptr, nullptr},
};

}  // namespace

const Target* find_target(const char* name) {
    for (const Target* t = TARGETS; t->name; ++t)
        if (std::strcmp(t->name, name) == 0) return t;
    return nullptr;
}

const Target* all_targets() { return TARGETS; }

void setup() {
    picture = make_picture();
    set_file_hook(memory_file);
    decoded_picture = SDL_LoadBMP_RW(SDL_RWFromConstMem(picture.data(), int(picture.size())), 1);
    if (!decoded_picture || decoded_picture->format->BitsPerPixel != 8) std::abort();
    set_picture_hook(picture_copy);
    stdout = sink();
    stderr = sink();
    // The pictures are converted to a 16-bit screen format, as in the game.
    screen = SDL_CreateRGBSurface(SDL_SWSURFACE, 640, 480, 16, 0xF800, 0x07E0, 0x001F, 0);
    if (!screen) std::abort();
}

void run(const Target& target, const uint8_t* data, size_t size) {
    // Every input starts from the same game state, so a saved input replays as it was found.
    static const GameSettings first_settings = settings;
    settings = first_settings;
    reset_game_rand();
    clear_particles();
    for (Projectile& p : projectiles) p = Projectile{};
    for (LiveMonster& m : live_monsters) m.active = 0;
    for (BonusItem& item : bonus_items) item.active = 0;
    for (Plane& plane : planes) plane = Plane{};
    reset_bonus_effects();
    reset_monster_quotas();
    reset_seabed_animation();
    frame_count = heat = score = laser_energy = 0;
    input_path = target.path;
    input_data = data ? reinterpret_cast<const char*>(data) : "";  // an empty input is a file too
    input_size = size;
    target.run(target.path);
    input_data = nullptr;
    input_size = 0;
}

}  // namespace fuzz
