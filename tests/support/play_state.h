// Test helpers for play: every play table put back to program start, small pictures made in
// memory, pixels read back.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "support/font_fixture.h"
#include "game/bonuses/bonuses.h"
#include "game/effects/effects.h"
#include "game/intro/intro.h"
#include "game/level/level.h"
#include "game/menu/menu.h"
#include "game/monsters/monsters.h"
#include "game/panel/panel.h"
#include "game/planes/planes.h"
#include "game/script/script.h"
#include "game/sound/sound.h"
#include "game/submarine/submarine.h"
#include "game/weapons/weapons.h"
#include "support/support.h"

namespace test {

// The play state put back for tests: the run's state reset as every run starts
// (reset_run_state), the intro and the credits freed, and every shared global but the screen
// back to program start. The menu and the current font are the program's, not a level's, and are
// left alone. A fixture calls it in SetUp and TearDown.
inline void reset_play_state() {
    SDL_Surface* display = screen;
    reset_run_state();
    player_config = PlayerConfig();  // the default controls and settings
    // The tests play as a later level of a run does: every entry of the image set as a level's
    // free leaves it (no picture, one frame), not as at program start, when an entry holds no
    // frames at all.
    for (Animation& a : image_set.colours) a = Animation{};
    for (Animation& a : image_set.splashes) a = Animation{};
    for (Animation& a : image_set.explosions) a = Animation{};
    for (Animation& a : image_set.crosshairs) a = Animation{};
    for (Animation& a : image_set.seabed) a = Animation{};
    for (MiscImage& m : image_set.misc_images) m.picture = Animation{};
    for (Animation& a : intro_pictures) free_animation(a);
    intro_count = outro_count = 0;
    for (char* line : outro_lines) line[0] = '\0';
    free_bitmap(outro_font);
    outro_font = nullptr;
    krok1 = krok2 = krok3 = 0;
    reset_globals();
    screen = display;
    settings.air_resistance = 1.0f;  // what the settings loader starts from
}

// A strip of frames side by side, each frame_width wide, frame k filled with colours[k]
// (16-bit 5-6-5 like the screen).
inline SDL_Surface* make_strip(int frame_width, int height, const std::vector<uint32_t>& colours) {
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, frame_width * static_cast<int>(colours.size()), height, 16,
                                          0xF800, 0x07E0, 0x001F, 0);
    for (size_t k = 0; k < colours.size(); ++k) {
        SDL_Rect r = {static_cast<Sint16>(k * frame_width), 0, static_cast<Uint16>(frame_width),
                      static_cast<Uint16>(height)};
        SDL_FillRect(s, &r, colours[k]);
    }
    return s;
}

// The play state put back, and what the level loop keeps between levels besides: its frame
// pacing. For fixtures that play levels.
inline void reset_level_play() {
    reset_play_state();
    reset_frame_pacing();
}

// A fixture for shots and the cannon: the play state put back around each test, a dummy screen,
// and a cannon that takes 1000 heat before it overheats.
class ShotsTest : public testing::Test {
protected:
    void SetUp() override {
        reset_play_state();
        settings.max_heat = 1000;
    }
    void TearDown() override { reset_play_state(); }
    DummyScreen display;
};

// One monster type still to be met that never comes (its first appearance is 100000 frames away):
// a level goes on until it is left.
inline void monster_that_never_comes() {
    last_monster_type = 0;
    monsters[0].pocet = 1;
    monsters[0].dolni_interval = 100000;
    monsters[0].horni_interval = 100001;
    monsters[0].pocet_snimku = 1;
    monsters[0].dolez = 1;
    monsters[0].hloubka_max = 1;
}

// A 16-bit 5-6-5 colour.
inline uint32_t rgb565(int r, int g, int b) { return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3); }

inline uint32_t pixel_at(SDL_Surface* s, int x, int y) {
    SDL_LockSurface(s);
    const uint16_t value = static_cast<const uint16_t*>(s->pixels)[y * s->pitch / 2 + x];
    SDL_UnlockSurface(s);
    return value;
}

inline void clear(SDL_Surface* s) { SDL_FillRect(s, nullptr, 0); }

// The level screens write with the menu's font, and a game without one ends: a fixture font in
// the working folder, set as the menu's for the object's lifetime.
class MenuFont {
public:
    MenuFont() {
        font_fixture::write_complete_font("menu_font.bmp");
        menu.font = load_bitmap("menu_font.bmp", 0);
    }
    ~MenuFont() {
        free_bitmap(menu.font);
        menu.font = nullptr;
    }
};

// A level that goes on until it is left, after reset_level_play: a vessel whose gun fires every
// frame, a second weapon to switch to, plane calls (the player's plane flies off the screen in one
// frame, so every call that counts starts one), one monster type that never comes, and the
// crosshair in the middle of the screen.
inline void set_up_endless_level() {
    init_submarine(vessel, 100, 320, 240, 0, 3, 1, 0, 0, 10, 0);
    vessel.last_switch_frame = -WEAPON_SWITCH_FRAMES;
    for (int gun = 0; gun < 2; ++gun) {
        weapons[gun].dostrel = 1000;
        weapons[gun].rychlost_vystreleni = 1;
        weapons[gun].maximalni_rychlost = 1;
    }
    weapon_count = 2;
    settings.max_heat = 1000;
    last_plane_type = PLAYER_PLANE_TYPE;
    plane_types[PLAYER_PLANE_TYPE].bitmap.image = make_strip(4, 4, {rgb565(255, 0, 0)});
    plane_types[PLAYER_PLANE_TYPE].rychlost = 2000;
    laser_energy = 10;
    monster_that_never_comes();
    monster_fire_ready = 0;
    mouse_x = 320;
    mouse_y = 240;
}

}  // namespace test
