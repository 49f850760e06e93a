// The level loop and the screens that frame a level.
#pragma once

// Plays the loaded level: LEVEL_WON or LEVEL_LOST (lost, or left with Escape).
int play_level();

// The four still screens: each shows a picture of the level's image set and waits for a key.
void show_prepare();
void show_pause();
void show_level_completed();
void show_game_over();
