// The still screens that frame a level: prepare (with the level's code), pause, level completed
// and game over. Each shows one of the level's misc pictures centred and waits for the player.
#include "game/core/core.h"
#include "game/font/font.h"
#include "game/level/level.h"
#include "game/menu/menu.h"
#include "game/script/script.h"
#include "game/sound/sound.h"

namespace {

constexpr uint32_t PAUSE_END_DELAY_MS = 100;  // lets go of "p" before play goes on

// Copies misc picture index whole, centred on the screen; a missing picture draws nothing.
void draw_centred(int index) {
    SDL_Surface* picture = image_set.misc_images[index].picture.image;
    if (!picture || !screen) return;
    SDL_Rect target;
    target.x = Sint16(screen->w / 2 - picture->w / 2);
    target.y = Sint16(screen->h / 2 - picture->h / 2);
    SDL_BlitSurface(picture, nullptr, screen, &target);
}

void flip() {
    if (screen) SDL_Flip(screen);
}

// The level-completed and game-over screens: the last game frame with the picture over it.
void show_end_screen(Mix_Chunk* sound, int index) {
    play_sound(sound, CHANNEL_SCREENS, 0);
    flip();
    draw_centred(index);
    flip();
    wait_for_any_press();
}

}  // namespace

void show_prepare() {
    play_sound(menu.prepare, CHANNEL_SCREENS, 0);
    if (screen) SDL_FillRect(screen, nullptr, 0);
    draw_centred(MISC_PREPARE);
    SetCurrentFont(menu.font);
    if (current_level >= 0 && current_level < level_count && current_level < MAX_LEVELS) {
        const MiscImage& place = image_set.misc_images[MISC_PREPARE];
        WriteText(screen, place.x, place.y, level_table[current_level].code);
    }
    flip();
    wait_for_any_press();
}

void show_level_completed() { show_end_screen(menu.level_completed, MISC_LEVEL_COMPLETED); }

void show_game_over() { show_end_screen(menu.gameover, MISC_GAME_OVER); }

void show_pause() {
    flip();
    draw_centred(MISC_PAUSE);
    flip();
    // The pause ends after the first event that finds a key of the pause ("p") held; the release
    // of the press that opened it finds it up, so a second press is needed. A pad's button or a
    // mouse button of the pause (Start) ends it only by a press: a stick at rest keeps sending
    // small motions, which would find the opening Start held.
    StickAxis sticks[PAD_STICK_AXES];
    SDL_Event event;
    while (platform().wait_event(event)) {
        if (action_key_held(ACTION_PAUSE, platform().key_state())) break;
        if (event_actions(event, sticks) & (1u << ACTION_PAUSE)) break;
    }
    platform().delay(PAUSE_END_DELAY_MS);
}
