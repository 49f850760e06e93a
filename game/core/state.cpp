// The shared globals, the game's random generator and the arithmetic guards for data values.
#include "game/core/core.h"

#include <climits>

// Holds the state shared by the game's parts, with a repeatable random generator and integer
// arithmetic that has a defined result for every pair of operands.
SDL_Surface* screen = nullptr;
int32_t mouse_x = 0;
int32_t mouse_y = 0;

int32_t frame_count = 0;
uint32_t level_start_ticks = 0;
uint32_t level_end_ticks = 0;

LevelEntry level_table[MAX_LEVELS];
int32_t level_count = 0;
int32_t current_level = 0;

int32_t score = 0;
int32_t heat = 0;
int32_t laser_energy = 0;
int32_t enemy_plane_interval = 0;
int32_t show_remaining = 0;

LaunchOptions launch_options;
GameSettings settings;
int32_t menu_loaded = 0;

namespace {
uint32_t rand_state = 1;
}

// The state wraps modulo 2^32 and bits 16 to 30 are returned, giving 0 to 32767: state 1 becomes
// 2745024 and yields 41.
int game_rand() {
    rand_state = rand_state * 214013u + 2531011u;
    return static_cast<int>((rand_state >> 16) & 32767u);
}

void reset_game_rand(uint32_t state) { rand_state = state; }

uint32_t game_rand_state() { return rand_state; }

int32_t safe_mod(int32_t x, int32_t n) {
    // INT32_MIN % -1 overflows, though any remainder by -1 is 0.
    if (n == 0 || (n == -1)) return 0;
    return x % n;
}

int32_t safe_div(int32_t x, int32_t n) {
    if (n == 0) return 0;
    // Negating INT32_MIN does not fit, so it saturates.
    if (n == -1) return x == INT32_MIN ? INT32_MAX : -x;
    return x / n;
}

int32_t saturating_add(int32_t a, int32_t b) {
    int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > INT32_MAX) return INT32_MAX;
    if (sum < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(sum);
}
