// The level loop and the screens that frame a level.
#pragma once

// Plays the loaded level: LEVEL_WON or LEVEL_LOST (lost, or left with Escape).
int play_level();
// Waits so that frames start at least FRAME_MILLISECONDS apart (a slow frame is not made up for).
constexpr unsigned FRAME_MILLISECONDS = 25;
void pace_frame();
// Puts the pacing back to its program-start state (the first frame ever is not held back); tests only.
void reset_frame_pacing();
// Crosshair picture state (CROSSHAIR_IN_RANGE or CROSSHAIR_OUT_OF_RANGE) centred on the mouse.
void draw_crosshair(int state);

// The four still screens: each shows a picture of the level's image set and waits for a key.
void show_prepare();
void show_pause();
void show_level_completed();
void show_game_over();
