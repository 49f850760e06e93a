// The cannon's heat between frames, and its overheat warning.
#include <SDL_mixer.h>

#include "game/core/core.h"
#include "game/level/level.h"
#include "game/menu/menu.h"
#include "game/sound/sound.h"

void cool_cannon() {
    if (heat > 0.8 * settings.max_heat && settings.sound_enabled == 1 && !Mix_Playing(CHANNEL_SCREENS))
        play_sound(menu.over_heat, CHANNEL_SCREENS, 0);
    heat = clamp_to_int(static_cast<int64_t>(heat) - settings.cooling);
    if (heat < 0) heat = 0;
}
