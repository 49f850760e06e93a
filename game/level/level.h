// The level loop and the screens that frame a level.
#pragma once

#include <SDL.h>

#include <cstdint>

// Plays the loaded level: LEVEL_WON or LEVEL_LOST (lost, or left with Escape).
int play_level();

// What the level loop carries from one frame to the next.
struct LevelLoop {
    // The last event of a frame, which stays the frame's event until another arrives: a held
    // button keeps firing while nothing else happens. A press earlier in a frame counts too.
    SDL_Event frame_event;
    int32_t next_enemy_frame;  // frame_count from which the next enemy plane may start
    int end_state;             // LEVEL_PLAYING until a frame ends the level
    // A held key that must be let go before the loop reads it again: Escape and "p" held from
    // the press that ended the prepare screen, and "p" held from the press that ended the pause.
    bool escape_latched;
    bool pause_latched;
};
// The level's start: clears the shots and monsters, starts the clock and shows the prepare screen.
void start_level_loop(LevelLoop& loop);
// One frame of the level loop, from the input to the end tests. Unpaced frames follow each
// other at once (benchmarks); play is always paced.
void run_level_frame(LevelLoop& loop, bool paced);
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
