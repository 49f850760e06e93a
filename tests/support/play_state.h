// Test helpers for play: the vessel's, the shots' and the particles' tables put back to program
// start, small pictures made in memory, pixels read back.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "font/font_fixture.h"
#include "game/bonuses/bonuses.h"
#include "game/effects/effects.h"
#include "game/menu/menu.h"
#include "game/script/script.h"
#include "game/submarine/submarine.h"
#include "game/weapons/weapons.h"
#include "support/support.h"

namespace test {

// Frees what the tables own and puts them, and every shared global but the screen, back to
// program start.
inline void reset_play_state() {
    SDL_Surface* display = screen;
    for (Weapon& w : weapons) {
        for (SDL_Surface** s : {&w.menu, &w.strela, &w.exploze, &w.stin}) free_bitmap(*s);
        w = Weapon{};
    }
    weapon_count = 0;
    for (Projectile& p : projectiles) p = Projectile{};
    for (Particle& p : particles) p = Particle{};
    free_bitmap(vessel.image);
    vessel = Submarine{};
    turn_speed = 0.0f;
    bonus_effects = BonusEffects{};
    for (Animation& a : image_set.colours) free_animation(a);
    for (Animation& a : image_set.splashes) free_animation(a);
    for (Animation& a : image_set.explosions) free_animation(a);
    for (Animation& a : image_set.crosshairs) free_animation(a);
    for (Animation& a : image_set.seabed) free_animation(a);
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

}  // namespace test
