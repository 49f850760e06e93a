// Shared pieces of the benchmarks: the shipped game opened headless, an input seam that never
// waits, a simple automatic player, full tables, and a count of heap allocations.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "game/core/core.h"
#include "game/level/level.h"

namespace bench {

// Loader lines go to /dev/null while this lives; the figures go to the real output.
class QuietOutput {
public:
    QuietOutput();
    ~QuietOutput();
    QuietOutput(const QuietOutput&) = delete;
    QuietOutput& operator=(const QuietOutput&) = delete;

private:
    int saved_out_, saved_err_;
};

// Heap allocations (malloc, calloc, realloc, aligned forms, and so operator new) since the
// program started, counted by the benchmark programs' own allocator entry points.
uint64_t allocation_count();

// The automatic player: every other frame it points at the nearest surfaced monster within the
// current weapon's range (or at a point walking round the track when there is none), and on the
// frames between it presses the left button there. Now and then it calls the player's plane.
class AutoPlayer {
public:
    // The event of the next frame.
    SDL_Event next_event();
    int pointer_x() const { return x_; }
    int pointer_y() const { return y_; }
    void restart() { *this = AutoPlayer{}; }

private:
    void choose_target();
    int frame_ = 0;
    int x_ = 320, y_ = 240;
};

// Time and input for benchmarks: the clock stands still, delays return at once, the modal
// screens get a Space press whenever they wait. poll_event hands out the one event queued by
// queue_event for the current frame.
class BenchPlatform : public Platform {
public:
    BenchPlatform();
    ~BenchPlatform() override;
    void queue_event(const SDL_Event& event, int x, int y);

    uint32_t ticks() override { return now_; }
    void delay(uint32_t milliseconds) override { now_ += milliseconds; }
    bool poll_event(SDL_Event& event) override;
    bool wait_event(SDL_Event& event) override;
    const uint8_t* key_state() override { return keys_; }
    uint8_t mouse_state(int* x, int* y) override;

private:
    uint32_t now_ = 1000;
    SDL_Event pending_{};
    bool has_pending_ = false;
    int x_ = 320, y_ = 240;
    uint8_t keys_[SDLK_LAST] = {};
};

// Enters the built game folder, opens the dummy 640x480x16 screen and reads the global scripts
// (settings, level list, menu), with both particle effects on and sound off. Loader output is
// sent to /dev/null. Returns false when the screen cannot be opened.
bool open_game();
// Loads shipped level `index` (0 = the first) the way a run does; the full bar's one-second
// hold passes at once on the benchmark clock.
// The same, as a run loads it: with the digest of every file read, for the run's recording.
void load_shipped_level_for_a_run(int index);
void load_shipped_level(int index);
// Frees the loaded level (its lines go to /dev/null).
void free_shipped_level();
// Starts the loaded level as the loop does (the prepare screen is passed with Space).
void start_level(LevelLoop& loop);
// Starts a new game as the menu does, with no level loaded: the run's state reset as every run
// starts (begin_run, the crosshair where it is), score 0, the settings' plane calls, and the
// random generator at its first draw.
void begin_new_game();

// Fills the tables for the heaviest frame: `particle_count` live particles, `shot_count` shots in
// flight cycling through a shell, a bomb and a surface runner (all with shadows), 100 monsters
// surfaced and swimming, 7 bonuses (four on the sea, three in force), both planes, every panel
// instrument in use. Needs a loaded level whose weapons 0, 3 and 4 are of those three kinds.
void fill_tables(int particle_count, int shot_count, int monster_count = 100);

// Everything a frame changes, copied aside and put back, so that a benchmark can play the same
// frame (or the same stretch of frames) again and again.
class Snapshot {
public:
    void take();
    void restore() const;

private:
    std::vector<unsigned char> bytes_;
    std::vector<unsigned char> seabed_;
};

// A target of the program's table. A figure that depends on no timing (an allocation count) is
// binding: missing it fails the run, so that even the brief smoke run catches it.
struct Target {
    const char* what;
    const char* measured;   // the figure's name
    const char* reference;  // nullptr: the figure itself is compared, else the ratio to this one
    double limit;
    const char* unit;
    bool binding;
};

// Takes the program's own options out of argv: "--kelpwar_iterations=N" runs every benchmark for
// exactly N iterations (bench/callgrind_counts.sh counts instructions so). 0 when not given.
int take_iterations_option(int& argc, char** argv);
// Runs the benchmarks registered in the program, then prints every target with its figure from
// this run: "met", "MISSED" (a timing target: the run still passes, since timings on a shared
// machine move; ./test.sh lists it), or "not measured". Returns the exit status: 1 when a binding
// target was missed or not measured, or when no benchmark matched the filter.
int run_benchmarks(int argc, char** argv, const std::vector<Target>& targets);
// Records a figure for the targets table (microseconds per iteration, or a count).
void note_figure(const char* name, double value);

}  // namespace bench
