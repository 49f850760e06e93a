// The loading and freeing of one level's scripts, the start of every run and the reset of its state.
#include "game/level/level.h"

#include "game/bonuses/bonuses.h"
#include "game/effects/effects.h"
#include "game/menu/menu.h"
#include "game/monsters/monsters.h"
#include "game/panel/panel.h"
#include "game/planes/planes.h"
#include "game/script/script.h"
#include "game/sound/sound.h"
#include "game/submarine/submarine.h"
#include "game/weapons/weapons.h"

namespace {

// Drives the loading and release of a level from two ordered tables, one of scripts and one of
// release steps. load_level turns each script name into a path for current_level, hands it to that
// script's loader and moves the loading bar on. free_level walks the other table, and both report
// their steps to an optional trace. Between runs, reset_run_state goes deeper: it frees what the
// shared global tables own and puts them back to their default values, which begin_run relies on
// before it places the crosshair.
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
    // The bar's absolute position, not this script's share: weapons.scr repeats 20, so the bar
    // stands still over that step.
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

// Not the exact reverse of loading: the image set goes before the vessel, and the weapons, loaded
// second, go last.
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
    // Calling an empty std::function throws, so without a listener the step is dropped here.
    if (level_trace) level_trace(step);
}

// Traced before drawing, so a listener hears the step even when screen is null and show_loading
// returns at once. At 60 percent a load_bar picture 200 pixels wide shows its first 120.
void show_bar(int percent) {
    trace("bar " + std::to_string(percent));
    show_loading(menu, percent, screen);
}

}  // namespace

void set_level_trace(std::function<void(const std::string& step)> trace_to) { level_trace = std::move(trace_to); }

void load_level() {
    show_bar(0);
    // One buffer serves every script and dies with this call, so a loader must copy the path if it
    // needs it later.
    char path[LEVEL_PATH_SIZE];
    for (const LevelScript& script : LEVEL_SCRIPTS) {
        // A script whose path can't be built is skipped without a trace, yet the bar still
        // advances and the remaining scripts load.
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

void reset_run_state() {
    for (Weapon& w : weapons) {
        for (SDL_Surface** s : {&w.menu, &w.strela, &w.exploze, &w.stin}) free_bitmap(*s);
        for (Mix_Chunk* c : {w.fire_sound, w.hit_sound, w.water_sound}) free_sound(c);
        // Drops the pointers just freed, so the next reset can't free them again. Freeing has to
        // come first, as this assignment would lose the only handles.
        w = Weapon{};
    }
    weapon_count = 0;
    for (Projectile& p : projectiles) p = Projectile{};
    for (Particle& p : particles) p = Particle{};
    clear_particles();
    free_bitmap(vessel.image);
    free_sound(vessel.death_sound);
    free_sound(vessel.collision_sound);
    vessel = Submarine{};
    turn_speed = 0.0f;
    for (Monster& m : monsters) {
        free_bitmap(m.bitmap);
        free_bitmap(m.skore_b);
        free_sound(m.create_sound);
        free_sound(m.death_sound);
        m = Monster{};
    }
    last_monster_type = -1;
    for (LiveMonster& m : live_monsters) m = LiveMonster{};
    monster_fire_ready = 0;
    for (Bonus& b : bonus_kinds) {
        free_bitmap(b.bitmap);
        b = Bonus{};
    }
    bonus_kind_count = 0;
    free_sound(create_sound);
    // A lone global that no struct reset covers, so it is cleared by hand.
    create_sound = nullptr;
    for (BonusItem& item : bonus_items) item = BonusItem{};
    bonus_effects = BonusEffects{};
    for (PlaneType& t : plane_types) {
        free_animation(t.bitmap);
        free_animation(t.shadow);
        free_sound(t.fly_sound);
        t = PlaneType{};
    }
    last_plane_type = -1;
    for (Plane& p : planes) p = Plane{};
    free_animation(panel.life_pictures[LIFE_FILL]);
    free_animation(panel.life_pictures[LIFE_LOST]);
    // The list holds copies of the pointers; the panel's own fields keep the old addresses until
    // the assignment below clears them.
    for (SDL_Surface* s : {panel.background, panel.unused_picture, panel.heat_frame, panel.heat_fill,
                           panel.fire_ready, panel.laser_icon, panel.score_label, panel.score_digits,
                           panel.time_digits, panel.tally_ten, panel.tally_one})
        free_bitmap(s);
    panel = Panel{};
    for (Animation& a : image_set.colours) free_animation(a);
    for (Animation& a : image_set.splashes) free_animation(a);
    for (Animation& a : image_set.explosions) free_animation(a);
    for (Animation& a : image_set.crosshairs) free_animation(a);
    for (Animation& a : image_set.seabed) free_animation(a);
    for (MiscImage& m : image_set.misc_images) free_animation(m.picture);
    image_set = ImageSet{};
    reset_seabed_animation();  // the walk's place and step carry over from level to level
    heat = 0;
    enemy_plane_interval = 0;
}

// The level, score and plane calls chosen in run_menu are left alone, since clearing them here
// would undo a level picked by its code.
void begin_run(int32_t pointer_x, int32_t pointer_y) {
    reset_run_state();
    mouse_x = pointer_x;
    mouse_y = pointer_y;
}
