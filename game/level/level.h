// A level: its loading and freeing, the start of a run and the reset of its state, the level loop with its hits and the
// cannon's cooling, and the screens that frame a level.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>

#include "game/core/core.h"

struct Submarine;

// ---- Loading and freeing a level ----
// Loads every script of current_level while the loading bar is shown, then holds the full bar
// for a second. The monster quotas are reset just before delo.scr is read.
void load_level();
// load_level, taking the digest of every file it reads (see begin_content_digest).
uint64_t load_level_with_digest();
// Releases the level: bonuses, planes, monsters, image set, vessel, panel, weapons.
void free_level();
// Test seam: when set, hears every step of loading and freeing a level in order ("bar 20",
// "load SCRIPT/a/images.scr", "free weapons"). The game never sets it.
void set_level_trace(std::function<void(const std::string& step)> trace);
// The one reset of a run's state. Frees every picture and sound a level's tables own (none
// between two runs: free_level gave them back) and puts those tables back to program start (the
// weapons and shots, the vessel, the monster kinds and live monsters, the bonus kinds, the bonuses
// on the sea and in force, the plane types and planes, the panel, the image set, the particles),
// with what a run leaves about: the seabed's walk at its start, a cold cannon, no extra turning
// speed, the monsters' fire delay over, no enemy planes until a level's script asks for them.
// What the program keeps between runs stays: the settings, the level list, the menu, the top ten,
// the intro and the credits, the score and the plane calls (a run's start sets them), the random
// generator, the frame count, the crosshair and the screen.
void reset_run_state();
// Every run starts as the first run of a session does, whatever the run before it left: its state
// reset (reset_run_state), so what a level's scripts do not set is as it was at program start.
// (Within a run these carry from level to level, as they always did.) Only the crosshair stays
// where it was: the pointer a recording's header names.
void begin_run(int32_t pointer_x, int32_t pointer_y);

// ---- The level loop ----
// Plays the loaded level: LEVEL_WON or LEVEL_LOST (lost, or left with Escape).
int play_level();

// What the level loop carries from one frame to the next.
struct LevelLoop {
    // The last event of a frame that is not the pad's, which stays the frame's event until
    // another arrives: while it is a motion the pointer is read from the mouse each frame.
    SDL_Event frame_event;
    // The mouse buttons down (bit button - 1): pressed during the level and not yet let go. A
    // press that answered the prepare screen is that answer only.
    uint32_t mouse_held;
    int32_t next_enemy_frame;  // frame_count from which the next enemy plane may start
    int end_state;             // LEVEL_PLAYING until a frame ends the level
    // Each input of each action as the last frame read it (a trigger is down from past a quarter
    // of its travel until it falls back below an eighth), and the inputs that must be let go
    // before the loop reads them again: every one held as play begins (steering aside), and
    // those of the pause held from the press that ended it.
    bool input_down[ACTION_COUNT][MAX_ACTION_INPUTS];
    bool input_latched[ACTION_COUNT][MAX_ACTION_INPUTS];
    // Fire that toggles: firing until fire is pressed again.
    bool firing;
};
// The level's start: clears the shots and monsters, starts the clock and shows the prepare screen.
void start_level_loop(LevelLoop& loop);
// The end of a level's loop: the sounds halted, the end time taken, the level-completed or the
// game-over screen shown. Returns how the level ended.
int finish_level_loop(const LevelLoop& loop);
// One frame of the level loop, from the input to the end tests. Unpaced frames follow each
// other at once (benchmarks); play is always paced.
void run_level_frame(LevelLoop& loop, bool paced);
// Waits so that frames start at least FRAME_MILLISECONDS apart (a slow frame is not made up for).
constexpr unsigned FRAME_MILLISECONDS = 25;
void pace_frame();
// Puts the pacing back to its program-start state (the first frame ever is not held back); tests only.
void reset_frame_pacing();
// How the loop reads a pad. Stick and trigger values are those of PadState.
constexpr int PAD_STEER_THRESHOLD = 12000;  // left stick sideways past this: an arrow held
constexpr int PAD_TRIGGER_PRESS = 8192;     // a trigger past a quarter of its travel is down...
constexpr int PAD_TRIGGER_RELEASE = 4096;   // ...until it falls back below an eighth
constexpr int PAD_AIM_DEAD_ZONE = 8000;     // right stick: no aim up to this distance from rest
constexpr int PAD_AIM_FULL_TILT = 30000;    // and full speed from this one (sticks stop short)
constexpr int PAD_AIM_MAX_STEP = 16;        // pixels a frame at full tilt: 640 in 40 frames
// One frame of the crosshair driven by the right stick: nothing inside the round dead zone, then
// a quadratic rise from one pixel a frame at its edge to PAD_AIM_MAX_STEP at full tilt, so small
// pushes aim finely and a full one crosses the screen in about a second; kept on the screen.
// speed_percent scales every step (the player's pad_aim_speed).
void pad_crosshair_step(int32_t& x, int32_t& y, int16_t stick_x, int16_t stick_y, int speed_percent = 100);
// Tests every landing shot against the vessel, the bonuses and the monsters (once per frame).
void resolve_impacts(Submarine& sub);
// Once per frame: the overheat warning, then heat falls by the cooling setting.
void cool_cannon();
// True while the weapon's next shot would be refused for the heat: the panel's fire lamp is off.
bool gun_too_hot(int weapon_index);
// While the gun is too hot, "TOO HOT" in the current font under the panel's heat gauge, so a
// player holding fire knows why no shell leaves (drawn after the panel).
void draw_too_hot(SDL_Surface* surface, int weapon_index);
// Crosshair picture state (CROSSHAIR_IN_RANGE or CROSSHAIR_OUT_OF_RANGE) centred on the mouse.
void draw_crosshair(int state);

// The four still screens: each shows a picture of the level's image set and waits for a key.
void show_prepare();
void show_pause();
void show_level_completed();
void show_game_over();
