// The cannon's heat between frames, its overheat warning, and the caption that says it is too hot.
#include <SDL_mixer.h>

#include "game/core/core.h"
#include "game/font/font.h"
#include "game/level/level.h"
#include "game/menu/menu.h"
#include "game/panel/panel.h"
#include "game/sound/sound.h"
#include "game/weapons/weapons.h"

namespace {

constexpr const char* TOO_HOT_CAPTION = "TOO HOT";
// Pixels from the heat gauge's frame down to the caption: clear of the gauge's name under it.
constexpr int TOO_HOT_DROP = 16;

}  // namespace

void cool_cannon() {
    if (heat > 0.8 * settings.max_heat && settings.sound_enabled == 1 && !Mix_Playing(CHANNEL_SCREENS))
        play_sound(menu.over_heat, CHANNEL_SCREENS, 0);
    heat = clamp_to_int(static_cast<int64_t>(heat) - settings.cooling);
    if (heat < 0) heat = 0;
}

bool gun_too_hot(int weapon_index) {
    return int64_t(heat) + weapon_at(weapon_index).zahrivani >= settings.max_heat;
}

void draw_too_hot(SDL_Surface* surface, int weapon_index) {
    if (!surface || !gun_too_hot(weapon_index)) return;
    const int64_t frame_height = panel.heat_frame ? panel.heat_frame->h : 0;
    const int64_t y = int64_t(panel.heat_frame_pos.y) + frame_height + TOO_HOT_DROP;
    WriteText(surface, panel.heat_frame_pos.x, clamp_to_int(y), TOO_HOT_CAPTION);
}
