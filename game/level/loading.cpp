// The loading and freeing of one level's scripts, and the start of every run.
#include "game/level/level.h"

#include "game/bonuses/bonuses.h"
#include "game/effects/effects.h"
#include "game/menu/menu.h"
#include "game/monsters/monsters.h"
#include "game/panel/panel.h"
#include "game/planes/planes.h"
#include "game/script/script.h"
#include "game/submarine/submarine.h"
#include "game/weapons/weapons.h"

namespace {

void load_images_step(const char* path) { load_image_set(path); }
// The quotas are set again by potvory.scr, which comes after.
void load_vessel_step(const char* path) {
    reset_monster_quotas();
    load_submarines(path, &vessel);
}

// The level's scripts in loading order, with the loading bar's percentage after each.
struct LevelScript {
    const char* file;
    void (*load)(const char* path);
    int percent_after;
};

const LevelScript LEVEL_SCRIPTS[] = {
    {"images.scr", load_images_step, 20},
    {"weapons.scr", load_weapons, 20},
    {"delo.scr", load_vessel_step, 60},
    {"potvory.scr", load_monsters, 80},
    {"panel.scr", load_panel, 85},
    {"plane.scr", load_planes, 95},
    {"bonusy.scr", load_bonuses, 100},
};

constexpr uint32_t LOADED_PAUSE_MS = 1000;  // the full bar stays up for a second

void free_vessel_step() { free_submarine(vessel); }

// What a level holds, released in this order.
struct LevelRelease {
    const char* what;
    void (*release)();
};

const LevelRelease LEVEL_RELEASES[] = {
    {"bonuses", free_bonuses},
    {"planes", free_planes},
    {"monsters", free_monsters},
    {"image set", free_image_set},
    {"vessel", free_vessel_step},
    {"panel", free_panel},
    {"weapons", free_weapons},
};

std::function<void(const std::string&)> level_trace;

void trace(const std::string& step) {
    if (level_trace) level_trace(step);
}

void show_bar(int percent) {
    trace("bar " + std::to_string(percent));
    show_loading(menu, percent, screen);
}

}  // namespace

void set_level_trace(std::function<void(const std::string& step)> trace_to) { level_trace = std::move(trace_to); }

void load_level() {
    show_bar(0);
    char path[LEVEL_PATH_SIZE];
    for (const LevelScript& script : LEVEL_SCRIPTS) {
        if (build_level_path(script.file, path, current_level) == 0) {
            trace(std::string("load ") + path);
            script.load(path);
        }
        show_bar(script.percent_after);
    }
    platform().delay(LOADED_PAUSE_MS);
}

void free_level() {
    for (const LevelRelease& step : LEVEL_RELEASES) {
        trace(std::string("free ") + step.what);
        step.release();
    }
}

uint64_t load_level_with_digest() {
    begin_content_digest();
    load_level();
    return end_content_digest();
}

void begin_run(int32_t pointer_x, int32_t pointer_y) {
    clear_particles();
    reset_seabed_animation();
    for (Plane& plane : planes) plane = Plane{};
    for (BonusItem& item : bonus_items) item = BonusItem{};
    reset_bonus_effects();
    for (Projectile& shot : projectiles) shot = Projectile{};
    clear_live_monsters();
    heat = 0;
    turn_speed = 0;
    enemy_plane_interval = 0;
    mouse_x = pointer_x;
    mouse_y = pointer_y;
}
