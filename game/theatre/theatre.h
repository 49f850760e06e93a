// The theatre: a recorded run watched like a video. The run is played once without being shown,
// to learn its length, where its levels start, and to keep the whole play state every few
// seconds; then it is shown at its own pace, with a pause, steps of one frame forward and back,
// skips of ten seconds, six speeds, a bar at the foot of the screen and a REPLAY mark in a
// corner. A skip or a step back puts back the nearest state kept before the place and plays on
// from there without showing or waiting, so it lands at once on exactly the frame that playing
// straight through shows there.
//
// Watching writes nothing: the run sees the top ten it was played against, the statistics and
// the runs folder are left alone.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/core/core.h"
#include "game/level/level.h"
#include "game/menu/menu.h"
#include "game/record/record.h"

// ---- The controls while watching ----
enum class WatchControl { PAUSE,
                          STEP_FORWARD,
                          STEP_BACK,
                          SKIP_FORWARD,
                          SKIP_BACK,
                          TO_START,
                          FASTER,
                          SLOWER,
                          LEAVE };

// One way to ask for a control: a key or a pad button (PAD_BUTTON_COUNT: none).
struct WatchBinding {
    SDLKey key;
    int pad_button;
    WatchControl control;
};
// Every binding, keys and pad buttons, in the order they are looked up.
const std::vector<WatchBinding>& watch_bindings();
// The control a key press or a pad button press asks for; false for any other event.
bool watch_control_of(const SDL_Event& event, WatchControl& control);

constexpr uint32_t WATCH_SKIP_MS = 10000;       // a skip forward or back
constexpr uint32_t WATCH_BAR_MS = 2000;         // the bar stays this long after the last control...
constexpr uint32_t WATCH_BAR_FADE_MS = 400;     // ...and then fades out in this
constexpr int WATCH_SPEED_COUNT = 6;            // x0.25, x0.5, x1, x2, x4, x8
constexpr int WATCH_NORMAL_SPEED = 2;           // x1: the only speed with sound
constexpr uint32_t WATCH_SNAPSHOT_MS = 5000;    // the play state is kept this often (run time)
constexpr uint32_t WATCH_CUT_NOTICE_MS = 4000;  // a cut run's last screen says so this long
// The speed's quarters: 1 is x0.25, 32 is x8.
int watch_speed_quarters(int speed);
// "x0.25" ... "x8".
const char* watch_speed_name(int speed);

// ---- Times of a run ----
// "M:SS" (minutes of any length, seconds below 60) or whole seconds, as milliseconds; false for
// anything else.
bool parse_run_time(const std::string& text, uint32_t& milliseconds);
// "M:SS", the seconds cut down.
std::string run_time_text(uint32_t milliseconds);
// When the run was played, in local time ("2026-12-17 22:15"), from its file's name
// (run-YYYYMMDD-HHMMSS-NN.kwr or top-..., in UTC) or else the file's last change; empty when
// neither tells.
std::string run_date_text(const std::string& path);

// ---- The run ----
// Puts everything outside its input that decides how the run plays as the header says, as the
// run started: effects, sound (heard only when both the run and this game have it on), the
// starting level, score and plane calls, the random generator, the top ten, the crosshair.
void set_up_recorded_run(const RunHeader& header);

// What the theatre learnt of a run by playing it through once.
struct RunIndex {
    uint32_t length_ms = 0;              // run time at its end (or at its cut)
    std::vector<uint32_t> level_starts;  // run time at each level's loading
    std::vector<uint32_t> frame_ends;    // run time at the end of each frame of play, in order
    bool cut = false;                    // the recording ends before the run did
    bool left = false;                   // the watcher left before the run was learnt
    std::string end_line;                // the line the run's end is told with
    size_t kept_states = 0;              // play states kept
    size_t kept_bytes = 0;               // and the memory they take
};

class Theatre {
public:
    // watcher: the real input and clock (nullptr: none; the tests' and benchmarks' seeks).
    Theatre(const Recording& recording, Platform* watcher);
    ~Theatre();
    Theatre(const Theatre&) = delete;
    Theatre& operator=(const Theatre&) = delete;

    // Plays the whole run without showing it or waiting, keeping the play state every
    // WATCH_SNAPSHOT_MS (or every_ms) of run time. False when the recording does not fit this
    // game, with its line in error.
    bool index(std::string& error, uint32_t every_ms = WATCH_SNAPSHOT_MS);
    const RunIndex& run_index() const;

    // Brings the run to the end of frame of play `frame` (the first is 1, counted over the whole
    // run) or to run time `milliseconds`, the quickest way and without showing anything; the
    // play state is then that of straight playback there, the screen holds that frame. Seeks
    // made this way end the run's play: watch() starts it anew.
    void seek_frame(int64_t frame);
    void seek_time(uint32_t milliseconds);

    // Shows the run from run time from_ms, with the controls, until it ends or the watcher
    // leaves; prints how it ended. title: the corner's mark. Returns the exit status.
    int watch(uint32_t from_ms, const std::string& title);

    // Test seam: hears the end of every frame of play the run comes to (its number over the run)
    // while it is played, seeks included.
    std::function<void(int64_t frame)> on_frame;

private:
    struct Stage;
    std::unique_ptr<Stage> stage_;
};

// Watches the recording from path (already read and found playable) from run time at_ms; a time
// past its end is refused with one line. Returns the exit status.
int watch_recording(const Recording& recording, const std::string& path, uint32_t at_ms);
// The line that refuses a start past the run's end.
std::string past_the_end_line(uint32_t at_ms, uint32_t length_ms);

// Plays levels from current_level until one is lost or left, or the list runs out, as a run does;
// the tape hears of every level loaded and of the end (the theatre's run, for recording one).
void play_run_on_tape(RunTape& tape, TopTenFile file);
