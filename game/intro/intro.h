// The slide-show intro before the first menu and the rising credits at the end (SCRIPT/in.scr).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "game/script/script.h"

constexpr int MAX_INTRO_PICTURES = 10;
constexpr int MAX_OUTRO_LINES = 300;
constexpr int OUTRO_LINE_SIZE = 100;  // up to 99 characters

// Transition effects: the old picture is pushed off the screen while the new one follows it in.
constexpr int PUSH_LEFT = 0;
constexpr int PUSH_RIGHT = 1;
constexpr int PUSH_UP = 2;    // the intro draws rand() mod 2 and so never picks this one
constexpr int PUSH_DOWN = 3;  // nor this one

// What SCRIPT/in.scr holds; lives for the whole program.
extern Animation intro_pictures[MAX_INTRO_PICTURES];  // image, and delay = display time in ms
extern int32_t intro_count;
extern char outro_lines[MAX_OUTRO_LINES][OUTRO_LINE_SIZE];
extern int32_t outro_count;
extern SDL_Surface* outro_font;  // font bitmap, colour-keyed
extern int32_t krok1;            // pixels a picture moves per transition step
extern int32_t krok2;            // pixels the credits rise per frame
extern int32_t krok3;            // pixels between the tops of two credit lines

// Reads the script; what an earlier call loaded is released first.
void load_in_script(const char* path);
// The keys of in.scr, in the order they are tested.
std::vector<ScriptKey> in_script_keys();
// The pictures in file order, each shown for its time, pushed into the next one and at last into
// the menu's main picture. The menu must be loaded. Reads no input; cannot be skipped.
void play_intro(SDL_Surface* surface);
// One push from picture `from` to picture `to`, one presented frame per step; returns the number
// of steps. Nothing happens (0 steps) when either picture is missing or krok1 is 0 or less.
int transition(SDL_Surface* from, SDL_Surface* to, SDL_Surface* surface, int effect);
// The credits rise, centred, until the last line and one font height below it have left the
// top. Returns the number of frames shown: 0 when krok2 is 0 or less (they would never leave)
// or when no font was loaded.
int play_outro(SDL_Surface* surface);
