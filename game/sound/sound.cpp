// Loading and playing sound samples.
#include "game/sound/sound.h"

#include <cstdio>
#include <cstring>

#include "game/core/core.h"

namespace {

// Loaded and not yet freed; see held_sounds.
int sounds_held = 0;

}  // namespace

Mix_Chunk* load_sound(const char* path) {
    if (path == nullptr || std::strstr(path, "NULL")) return nullptr;
    // The sounds are part of a run's content whether or not this game plays them.
    note_content_file(path);
    if (settings.sound_enabled != 1) return nullptr;
    Mix_Chunk* chunk = nullptr;
    if (SDL_RWops* file = SDL_RWFromFile(path, "rb")) chunk = Mix_LoadWAV_RW(file, 1);
    if (!chunk) {
        std::fprintf(stderr, "Nemohu nahrat soubor : %s !!!\n", path);
        return nullptr;
    }
    std::printf("Nahran zvuk %s\n", path);
    sounds_held += 1;
    return chunk;
}

void play_sound(Mix_Chunk* chunk, int channel, int loops) {
    if (settings.sound_enabled == 1 && chunk) Mix_PlayChannelTimed(channel, chunk, loops, -1);
}

void set_effects_volume(int percent) {
    if (settings.sound_enabled != 1) return;
    const int clamped = percent < 0 ? 0 : percent > 100 ? 100
                                                        : percent;
    Mix_Volume(-1, clamped * MIX_MAX_VOLUME / 100);
}

void halt_all_sounds() {
    if (settings.sound_enabled == 1) Mix_HaltChannel(-1);
}

// A sound loaded is freed whatever the setting is now (a recording played without sound turns it
// off after the menu's sounds were loaded).
void free_sound(Mix_Chunk* chunk) {
    if (!chunk) return;
    sounds_held -= 1;
    Mix_FreeChunk(chunk);
}

int held_sounds() { return sounds_held; }
