// The game's shared state, its random generator, the platform seam, the content digest and the
// stop on a signal: what every subsystem may read.
#pragma once

#include <SDL.h>

#include <cmath>
#include <cstdint>

#include "game/config/config.h"

// ---- Capacities shared across subsystems ----
constexpr int MAX_LEVELS = 100;
constexpr int LEVEL_DIRECTORY_SIZE = 200;  // field size: up to 199 characters
constexpr int LEVEL_CODE_SIZE = 32;        // field size: up to 31 characters
constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;
constexpr int SCREEN_BPP = 16;

// ---- Result codes ----
constexpr int LEVEL_PLAYING = 0;
constexpr int LEVEL_LOST = 1;  // lost, left with Escape, or the run is over
constexpr int LEVEL_WON = 2;
constexpr int MENU_LEAVE = 1;
constexpr int MENU_START_RUN = 2;

// One line of SCRIPT/levels.scr.
struct LevelEntry {
    char directory[LEVEL_DIRECTORY_SIZE];  // the level's folder under SCRIPT
    char code[LEVEL_CODE_SIZE];            // code word: shown on the prepare screen, typed in the menu
    int32_t par_score;                     // credited when a run starts at a later level by code
};

// What the command line asked for; filled once by parse_options.
struct LaunchOptions {
    uint32_t video_flags;  // SDL video-mode flags
    int32_t effect1;       // particle ring when the vessel or a monster is destroyed
    int32_t effect2;       // particle ring where a shot lands
};

// Game-wide settings, mostly from SCRIPT/misc.scr.
struct GameSettings {
    int32_t max_heat;            // firing refuses at this heat
    int32_t cooling;             // heat lost per frame
    int32_t laser_energy_start;  // plane calls at the start of a new game
    float air_resistance;        // velocity factor per frame of falling shots
    int32_t bonus_lifetime;      // frames a released bonus stays on the sea
    int32_t effect1;
    int32_t effect2;
    int32_t sound_enabled;  // gates every sound operation
};

// ---- Display and input ----
extern SDL_Surface* screen;
extern int32_t mouse_x;
extern int32_t mouse_y;

// ---- Clock and statistics ----
extern int32_t frame_count;         // frames shown since the current level began
extern uint32_t level_start_ticks;  // milliseconds of the SDL clock
extern uint32_t level_end_ticks;

// ---- Levels ----
extern LevelEntry level_table[MAX_LEVELS];
extern int32_t level_count;
extern int32_t current_level;

// ---- Run state ----
extern int32_t score;
extern int32_t heat;
extern int32_t laser_energy;          // plane calls left
extern int32_t enemy_plane_interval;  // frames; 0 or less: no enemy planes
extern int32_t show_remaining;

// ---- Options, settings and the cycle flag ----
extern LaunchOptions launch_options;
extern GameSettings settings;
extern int32_t menu_loaded;

// ---- Random numbers ----
// The game's own rand(): state starts at 1 and is never reseeded by the game, so every
// run draws the same sequence and the order of draws within a frame is part of play.
constexpr int GAME_RAND_MAX = 32767;
int game_rand();
// Tests and replays put the generator back to a known state; the game never calls it.
void reset_game_rand(uint32_t state = 1);
uint32_t game_rand_state();

// ---- Safe arithmetic on numbers that come from data ----
// Truncates toward zero like a C cast, but saturates instead of overflowing; NaN gives 0.
// Inline: every particle, shot and ring point of a frame goes through it.
inline int32_t trunc_to_int(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(value);
}
// A wide result brought into the int range, saturating at either end.
inline int32_t clamp_to_int(int64_t value) {
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}
// A rectangle from wide numbers (a script's, a font's), or false when it is empty or its corner
// cannot lie on a surface; a side longer than SDL's rectangles hold is cut to the longest.
inline bool make_rect(int64_t x, int64_t y, int64_t w, int64_t h, SDL_Rect& rect) {
    if (w <= 0 || h <= 0 || x < INT16_MIN || x > INT16_MAX || y < INT16_MIN || y > INT16_MAX) return false;
    rect.x = Sint16(x);
    rect.y = Sint16(y);
    rect.w = Uint16(w < UINT16_MAX ? w : UINT16_MAX);
    rect.h = Uint16(h < UINT16_MAX ? h : UINT16_MAX);
    return true;
}
// x mod n for a divisor read from a file: 0 when n is 0 (instead of a crash).
int32_t safe_mod(int32_t x, int32_t n);
// x / n for a divisor read from a file: 0 when n is 0, and no overflow for INT_MIN / -1.
int32_t safe_div(int32_t x, int32_t n);
// Adds with saturation, for running totals such as the score.
int32_t saturating_add(int32_t a, int32_t b);

// ---- Gamepads ----
// Every pad appears through the joystick interface in one standard layout (sdl12-compat's
// game-controller mode, switched on before SDL starts): these axes and buttons, in this order,
// whatever the pad's maker. Sticks run from -32768 to 32767 (negative: left or up); triggers from
// 0 (let go) to 32767 (fully pressed).
enum PadAxis {
    PAD_LEFT_X,
    PAD_LEFT_Y,
    PAD_RIGHT_X,
    PAD_RIGHT_Y,
    PAD_LEFT_TRIGGER,
    PAD_RIGHT_TRIGGER,
    PAD_AXIS_COUNT
};
enum PadButton {
    PAD_A,
    PAD_B,
    PAD_X,
    PAD_Y,
    PAD_BACK,
    PAD_GUIDE,
    PAD_START,
    PAD_LEFT_STICK,
    PAD_RIGHT_STICK,
    PAD_LEFT_SHOULDER,
    PAD_RIGHT_SHOULDER,
    PAD_DPAD_UP,
    PAD_DPAD_DOWN,
    PAD_DPAD_LEFT,
    PAD_DPAD_RIGHT,
    PAD_BUTTON_COUNT
};
// What the pads hold at this moment, all open pads together: a button is down when it is down on
// any pad, an axis is the one farthest from rest. A pad pulled out counts as let go.
struct PadState {
    int connected = 0;  // pads open
    int16_t axes[PAD_AXIS_COUNT] = {};
    uint8_t buttons[PAD_BUTTON_COUNT] = {};
};
// A pad's stick read as buttons. One push is one step: a stick counts as pushed past half of its travel and must come back
// within a quarter of it from the centre (or be pushed over to the other side) before the next
// push counts. The gap between the two is what keeps a stick resting near half way from
// stepping again and again as its value trembles.
constexpr int STICK_PUSHED = 16384;
constexpr int STICK_CENTRED = 8192;
struct StickAxis {
    int pushed = 0;  // -1 or 1 while held that way, 0 once back near the centre
};
// Feeds one reading of the axis: -1 or 1 when it starts a push that way (negative: left or up),
// 0 otherwise. The menu and the text field feed the axis's value when they open, so a stick
// already held then has to come back first.
int stick_step(StickAxis& axis, int value);

// ---- The player's controls ----
// The settings and controls of kelpwar.cfg (every default until it is read at start). A recording
// is played back with the controls it was recorded with in place of these.
extern PlayerConfig player_config;
static_assert(PAD_INPUT_BUTTONS == PAD_BUTTON_COUNT, "the pad's buttons are inputs in the layout's order");
constexpr int PAD_STICK_AXES = 4;  // PAD_LEFT_X to PAD_RIGHT_Y
// The axis the game reads for a pad's axis: with the sticks swapped, the left stick's axes are
// read as the right one's and the other way round.
int played_axis(int axis);
// The pads as the game reads them: the sticks (and their clicks) swapped when the player asks.
PadState played_pads(const PadState& pads);
// Whether a key bound to action is held.
bool action_key_held(int action, const uint8_t* keys);
// The actions (bit 1 << action) that an event presses: a mouse button or a pad button pressed,
// or a stick pushed one step (stick_step, one StickAxis per axis as the game reads it) in a
// direction bound to them. Keys are read from what is held instead, and so are not here.
uint32_t event_actions(const SDL_Event& event, StickAxis (&sticks)[PAD_STICK_AXES]);
// Feeds the sticks where they are now, so that a stick already pushed has to come back first.
void rest_sticks(StickAxis (&sticks)[PAD_STICK_AXES], const PadState& pads);

// The environment switch that makes sdl12-compat present pads in the standard layout; set before
// SDL starts, unless the player has set it.
constexpr const char* PAD_LAYOUT_VARIABLE = "SDL12COMPAT_USE_GAME_CONTROLLERS";

// ---- Time and input ----
// Every read of the clock, the event queue and the keyboard and mouse goes through here, so the
// game can be driven frame by frame with recorded input and no real waiting. The real form
// calls SDL; nothing of this changes what a player sees.
class Platform {
public:
    virtual ~Platform() = default;
    virtual uint32_t ticks() = 0;                     // SDL_GetTicks
    virtual void delay(uint32_t milliseconds) = 0;    // SDL_Delay
    virtual bool poll_event(SDL_Event& event) = 0;    // SDL_PollEvent
    virtual bool wait_event(SDL_Event& event) = 0;    // SDL_WaitEvent
    virtual const uint8_t* key_state() = 0;           // SDL_GetKeyState: SDLK_LAST entries
    virtual uint8_t mouse_state(int* x, int* y) = 0;  // SDL_GetMouseState
    // A screen that reads no input (the intro's pushes, the credits) has just shown a frame.
    // Nothing to do for the real game, whose stop point is the call of platform() itself;
    // tests count the frames here.
    virtual void frame_shown() {}
    // Every open pad, combined (SDL_JoystickGetAxis, SDL_JoystickGetButton). Pad buttons and
    // axes also arrive as events (SDL_JOYBUTTONDOWN, SDL_JOYAXISMOTION) through poll_event and
    // wait_event. The default is no pad at all.
    virtual const PadState& pad_state();
    // Opens every pad attached now, closing those opened before (the menu calls it on each pass,
    // so a pad plugged in later is found). Returns the number opened.
    virtual int open_pads() { return 0; }
    // Puts the system pointer where a pad has moved the crosshair (SDL_WarpMouse).
    virtual void warp_mouse(int x, int y) {
        (void)x;
        (void)y;
    }
    // Shows a finished frame of play (SDL_Flip); a timed playback measures it here.
    virtual void flip(SDL_Surface* surface);
    // A stop has been asked for and is about to end what reads through here (and also later, as
    // the session shuts down): whatever must outlast the stop is kept now (the recorder writes
    // its file out). Nothing to do for the real platform.
    virtual void stopping() {}
};
// Also the game's stop point: once a termination signal has arrived, it throws GameStopped (see
// below), so every screen, menu and level, all of which wait through here, ends within a frame.
Platform& platform();
// Installs another platform (tests); nullptr puts the real SDL one back.
void set_platform(Platform* replacement);
// Another platform answers the reads for as long as this lives, then the one before it again.
class PlatformSwap {
public:
    explicit PlatformSwap(Platform& next) : previous_(platform()) { set_platform(&next); }
    ~PlatformSwap() { set_platform(&previous_); }
    PlatformSwap(const PlatformSwap&) = delete;
    PlatformSwap& operator=(const PlatformSwap&) = delete;

private:
    Platform& previous_;
};
// What every "press any key" screen waits for: a key, a pad button or the left mouse button
// pressed. Releases, the other mouse buttons and the rest are dropped, and so are a pad's sticks
// and triggers, which are pushed by accident as a pad is picked up. The pointer's moves are
// noted (note_pointer), so the next level starts with the crosshair where the pointer is.
void wait_for_any_press();
// A motion or a click of the mouse tells where the pointer is: mouse_x and mouse_y go there.
void note_pointer(const SDL_Event& event);

// ---- The content a run is played on ----
// While a digest is being taken, every script, picture and sound a loader opens is folded into
// it, name and bytes, whether or not the loader then makes sense of it (sounds are folded in even
// with sound off). A recording keeps the digests of what its run loaded, so that it is never
// played on other content. Outside a digest, noting a file costs nothing.
void begin_content_digest();
uint64_t end_content_digest();
void note_content_file(const char* path);

// ---- A clean stop on a termination signal ----
// SIGINT, SIGTERM and SIGHUP end the game as leaving the menu does, without the credits: the top
// ten saved, the statistics written, every channel halted, audio closed, exit status 0. The
// handler only notes the request; the next call of platform() throws GameStopped, which unwinds
// whatever screen or level runs to kelpwar_main. A second signal while the first is being
// handled ends the program at once, the way the signal always would.
struct GameStopped {};
// Installs the handlers (kelpwar_main does, before SDL starts, so SDL keeps its own off them)
// and clears any earlier request; restore_stop_signals puts the previous handlers back.
void install_stop_signals();
void restore_stop_signals();
bool stop_requested();
// Throws GameStopped once a stop has been asked for; stops nothing after stop_handled().
void stop_point();
// The stop has been caught: later stop points let the shutdown run to its end.
void stop_handled();
// After a stop, once the top ten and the statistics are saved: the rest of the way out (closing
// the audio, SDL_Quit) gets what is left of STOP_EXIT_MS from the catch, at least
// STOP_EXIT_GRACE_MS; past that the program's overrun action runs (the game's ends the process at
// once with status 0, so a stop never leaves it running on for a second while a device or a
// thread winds down). stop_finished says the way out is over in time. Neither does anything
// without a stop, nor without an overrun action.
constexpr unsigned STOP_EXIT_MS = 400;
constexpr unsigned STOP_EXIT_GRACE_MS = 50;
void finish_stop_in_time();
void stop_finished();
// What the program does when the way out overruns, called from the thread that times it. The
// game's main sets exit_after_stop; a program that sets none (one that runs kelpwar_main inside
// itself, as the tests do) is never ended by the timing, and a test sets an action that fails it.
// bound_ms is the time from the catch the way out may take (the game's is STOP_EXIT_MS; tests that
// stop the game inside their own process give a busy machine's way out more, and fail one that
// hangs, while the forked StopInTime cases measure the game's own bound on the real clock).
using StopOverrun = void (*)();
void set_stop_overrun(StopOverrun action, unsigned bound_ms = STOP_EXIT_MS);
// Ends the process at once with status 0: what the stop has to keep is saved by then.
[[noreturn]] void exit_after_stop();
