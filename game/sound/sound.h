// Sound effects: WAV samples on fixed mixer channels, all gated by settings.sound_enabled.
#pragma once

#include <SDL_mixer.h>

// One use per mixer channel.
constexpr int CHANNEL_MONSTER_APPEAR = 0;  // a monster surfacing
constexpr int CHANNEL_HITS = 1;            // shots hitting, monster deaths
constexpr int CHANNEL_VESSEL = 2;          // the vessel destroyed or rammed
constexpr int CHANNEL_SHOTS = 3;           // firing and splashes
constexpr int CHANNEL_SCREENS = 4;         // menu, screens, bonuses, overheat warning
constexpr int CHANNEL_PLANES = 5;          // planes setting off

// A sample, or nullptr when sound is off, the name holds "NULL", or the file does not load.
Mix_Chunk* load_sound(const char* path);
// Plays chunk on channel, loops extra times; replaces what the channel was playing.
void play_sound(Mix_Chunk* chunk, int channel, int loops);
void halt_all_sounds();
// The sound effects' volume on every channel, 0 to 100 percent of the mixer's (the player's
// sound_volume); nothing when sound is off.
void set_effects_volume(int percent);
// Releases a chunk its owner loaded (nothing when sound is off or there is none).
void free_sound(Mix_Chunk* chunk);
// Chunks loaded by load_sound and not yet released by free_sound.
int held_sounds();
