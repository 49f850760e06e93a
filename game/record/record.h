// Every run written down as it is played, and played again from the file: to watch it, to time
// it, and to reproduce a fault from a player's recording.
//
// A recording is the answer to every question the run asked of its input, in order: each event
// taken from the queue (or that none was there), the keys held, the pointer, the pads. The game
// plays the same from the same answers, so answering them again plays the same run. The clock is
// not recorded: time changes only how long a frame waits, never what happens in it. Only how long
// a screen waited for its key is kept, so that watching shows each screen as long as the player
// looked at it.
//
// The file starts with a few lines of text, then the answers in a compact binary form (see
// format.cpp). It is written as the run goes, so a run cut short is readable up to its last
// written part.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/core/core.h"
#include "game/menu/menu.h"

// Raised whenever a change makes an older recording play differently (its header, the order of
// the reads, what an answer means): an older recording is refused by its first line.
constexpr int RUN_FORMAT_VERSION = 3;
// The player's recordings, in the game folder.
constexpr const char* RUNS_FOLDER = "runs";
// Ordinary runs kept; a run that entered the top ten is kept as well, while its entry is in the table.
constexpr int RUNS_KEPT = 20;
// A recording longer than this is no recording of ours.
constexpr size_t MAX_RECORDING_BYTES = 64u << 20;
// Nor one of more parts than this: the longest runs of play take a tenth of it in ten hours.
constexpr size_t MAX_RECORDING_ITEMS = 1000000;
// Nor one whose parts take more memory than this read back. The reader counts the memory of every
// part before it keeps any: its fixed size (sizeof(RunItem): the keys held are bits in it), and
// each block it holds (a level's folder past the string's own room, a frame's words) as malloc
// takes it, the block's bytes rounded up to 16 and 16 more (recording_block_memory). The
// recorder stops recording before each of the three caps, so that whatever it writes is read back.
constexpr size_t MAX_RECORDING_MEMORY = size_t(224) << 20;
constexpr size_t recording_block_memory(size_t bytes) { return ((bytes + 15) & ~size_t(15)) + 16; }
// Pads and axes whose moves are written as moves from the last value (the rest in full).
constexpr int NEAR_PADS = 32;
constexpr int NEAR_AXES = 8;
constexpr int MAX_OPEN_PADS = 64;

enum class RunStart { NEW_GAME,
                      CODE };

// What a run starts from: everything outside its input that decides how it plays.
struct RunHeader {
    int32_t format = RUN_FORMAT_VERSION;
    std::string game_version;
    uint64_t content = 0;  // the digest of the level list, the settings and the menu's files
    int32_t effect1 = 0, effect2 = 0;
    int32_t sound = 0;
    RunStart start = RunStart::NEW_GAME;
    int32_t level = 0;                     // index in the level list
    std::string directory;                 // that level's folder, to tell another list from this one
    int32_t score = 0;                     // the score the run starts with (a code credits the par scores)
    int32_t planes = 0;                    // plane calls at the start
    uint32_t random = 1;                   // the game's random generator as the run starts
    int32_t pointer_x = 0, pointer_y = 0;  // the crosshair, where the last run left it
    TopTen top_ten{};                      // the best scores then: they decide whether the name is asked for
    // The player's controls and the settings that change play (bindings, the pad's aim, fire that
    // toggles, leaving that asks): the run is played back under these, whatever the player who
    // watches it has set. A header without them means the defaults.
    PlayerConfig controls;
};
// Header lines of controls, at most (every play setting and every action has one).
constexpr int MAX_CONTROL_LINES = 64;

// The keys held, one bit each.
class HeldKeys {
public:
    HeldKeys() = default;
    HeldKeys(std::initializer_list<uint16_t> keys) {
        for (uint16_t k : keys) set(k, true);
    }
    bool has(int key) const { return key >= 0 && key < SDLK_LAST && (bits_[key / 64] >> (key % 64) & 1) != 0; }
    void set(int key, bool held) {
        if (key < 0 || key >= SDLK_LAST) return;
        const uint64_t bit = uint64_t(1) << (key % 64);
        bits_[key / 64] = held ? bits_[key / 64] | bit : bits_[key / 64] & ~bit;
    }
    void flip(int key) { set(key, !has(key)); }
    // The keys held, lowest first.
    std::vector<uint16_t> list() const {
        std::vector<uint16_t> keys;
        for (int k = 0; k < SDLK_LAST; ++k)
            if (has(k)) keys.push_back(uint16_t(k));
        return keys;
    }
    bool operator==(const HeldKeys& other) const { return std::memcmp(bits_, other.bits_, sizeof bits_) == 0; }
    bool operator!=(const HeldKeys& other) const { return !(*this == other); }

private:
    uint64_t bits_[(SDLK_LAST + 63) / 64] = {};
};

// One part of a recording, in the order the run met it.
struct RunItem {
    enum Type : uint8_t {
        DEFAULTS,     // count reads answered as the last time they were asked (no event for a poll)
        EVENT,        // an event taken from the queue; waited: taken by a wait, after count ms
        KEYS,         // the keys held change to keys
        MOUSE,        // the pointer and its buttons
        PADS,         // the pads' state
        OPEN_PADS,    // count pads were opened
        LEVEL,        // a level was loaded: count is its index, digest what it loaded
        FRAME_CHECK,  // the state at the end of frame count, as words (the tests' golden replays)
        END,          // the run ended: count is the last level's result, frame its last frame
        ENTRY,        // the run's score entered the top ten: x the score, y the level's index
    };
    // Every byte of the event is zero until one is read: a union's braces promise only its first
    // member, and parts are compared and copied whole.
    RunItem() { std::memset(&event, 0, sizeof event); }

    Type type = DEFAULTS;
    bool waited = false;
    uint32_t count = 0;
    int32_t frame = 0;
    SDL_Event event;
    HeldKeys keys;
    int32_t x = 0, y = 0;
    uint8_t buttons = 0;
    PadState pads;
    uint64_t digest = 0;
    std::string directory;
    std::vector<uint32_t> words;
};

struct Recording {
    RunHeader header;
    std::vector<RunItem> items;
    bool ended = false;  // the run's end is in the file
    std::string cut;     // why reading stopped before the end of the file; empty when it did not
};

// Reads a recording from its bytes. A file cut off in the middle of its input keeps everything
// before the cut (cut says where). False, with a line saying what is wrong, for anything else
// that is not a whole recording of this format.
bool read_recording(const std::string& bytes, Recording& out, std::string& error);
// The event as the file gives it back: only what the file holds of it (the recorder hands the
// game this, so that the game plays on exactly what is written down).
SDL_Event as_recorded(const SDL_Event& event);
// The header lines of a recording, up to and including the line that starts its input.
std::string header_text(const RunHeader& header);

// Writes the answers as they are given, into bytes that grow at the end; keeps what the next
// answer is compared with.
class RunEncoder {
public:
    RunEncoder();
    void poll(const SDL_Event* event);  // nullptr: the queue was empty
    void wait(const SDL_Event& event, uint32_t waited_ms);
    void keys(const uint8_t* state);  // SDLK_LAST entries
    void mouse(int x, int y, uint8_t buttons);
    void pads(const PadState& pads);
    void open_pads(int count);
    void level(int index, const std::string& directory, uint64_t digest);
    void frame_check(int32_t frame, const std::vector<uint32_t>& words);
    void end(int result, int32_t last_frame);
    void entry(int32_t score, int32_t level);
    // Writes out the reads answered as before since the last item, so that the bytes so far
    // are a whole recording up to this moment.
    void settle();
    std::string& bytes() { return bytes_; }
    // The parts the bytes so far and the reads not yet written out make, as the reader counts them.
    size_t parts() const;
    // At least the memory the reader counts for those parts (a level's folder at its longest).
    size_t memory() const;
    // Bytes and the count of parts are dropped: nothing more is kept (a recorder that gave up).
    void forget();

private:
    void item(int op, bool a_part = true);
    void event_body(const SDL_Event& event);

    std::string bytes_;
    size_t parts_ = 0;
    size_t blocks_ = 0;  // the memory of the blocks the parts hold read back
    bool waited_event_ = false;
    uint64_t defaults_ = 0;
    uint8_t held_[SDLK_LAST] = {};
    int32_t pointer_x_ = 0, pointer_y_ = 0;
    uint8_t buttons_ = 0;
    PadState told_;  // the pads as the events and the last answer said: the answer expected next
    int16_t axis_sent_[NEAR_PADS][NEAR_AXES] = {};
    int open_ = 0;
};

// The end of a level, of a run, and its loads, as the run's recorder or player sees them: both
// are the platform the run reads its input from while they last.
class RunTape : public Platform {
public:
    // A level has been loaded: its index in the list and the digest of what it loaded.
    virtual void level_loaded(int index, const char* directory, uint64_t digest) = 0;
    // The run's score entered the top ten (score and the index of the level it ended in): its
    // name is asked for next.
    virtual void entering_top_ten(int32_t score, int32_t level) {
        (void)score;
        (void)level;
    }
    virtual void run_ended(int result, int32_t last_frame, bool entered_top_ten) = 0;
};

// Writes the run down as it is played: every read of input goes to the inner platform and its
// answer into the file. Motions of the mouse that follow each other in the queue reach the game as
// one (it only ever uses where the pointer ended), and a run of pad axis motions as one per axis;
// nothing else changes on the way.
class RunRecorder : public RunTape {
public:
    // Starts the file at path with the header; a file that cannot be written costs only the
    // recording: one line on standard error, and the run goes on unrecorded.
    RunRecorder(Platform& inner, const RunHeader& header, const std::string& path);
    // Records into memory only (the tests' golden replays).
    RunRecorder(Platform& inner, const RunHeader& header);
    ~RunRecorder() override;

    uint32_t ticks() override { return inner_.ticks(); }
    void delay(uint32_t milliseconds) override;
    bool poll_event(SDL_Event& event) override;
    bool wait_event(SDL_Event& event) override;
    const uint8_t* key_state() override;
    uint8_t mouse_state(int* x, int* y) override;
    void frame_shown() override { inner_.frame_shown(); }
    const PadState& pad_state() override;
    int open_pads() override;
    void warp_mouse(int x, int y) override { inner_.warp_mouse(x, y); }
    void flip(SDL_Surface* surface) override { inner_.flip(surface); }
    // Every answer given before the stop is in the file before the game saves anything on its
    // way out (the name typed so far into the top ten among them).
    void stopping() override { write_out(true); }

    void level_loaded(int index, const char* directory, uint64_t digest) override;
    void entering_top_ten(int32_t score, int32_t level) override;
    void run_ended(int result, int32_t last_frame, bool entered_top_ten) override;
    void frame_check(int32_t frame, const std::vector<uint32_t>& words) {
        if (taking()) encoder_.frame_check(frame, words);
    }

    // The whole recording so far (header and input), settled.
    std::string text();
    bool writing() const { return file_ != nullptr; }
    // Whether answers are still written down (not after a failure or at the longest recording).
    bool recording() const { return recording_; }
    const std::string& path() const { return path_; }
    // The bytes of input held in memory, not yet in the file.
    size_t held_bytes() { return encoder_.bytes().capacity(); }

private:
    bool next_inner_event(SDL_Event& event);
    void merge_following(SDL_Event& event);
    void write_out(bool now);
    void give_up(const char* why);
    void stop_recording();
    bool taking();
    void keep_if_entered();

    Platform& inner_;
    RunEncoder encoder_;
    std::string header_;
    std::string path_;
    FILE* file_ = nullptr;
    bool recording_ = true;
    bool entered_top_ten_ = false;
    bool entry_marked_ = false;  // the file holds the run's top ten entry
    size_t written_ = 0;         // bytes of the encoder already in the file
    uint32_t last_write_ = 0;
    std::vector<SDL_Event> pending_;  // taken from the queue, not yet read by the game
    std::vector<SDL_Event> merged_;   // the axes of a run of pad motions
};

// The recording's file for a new run in the runs folder (made when missing), after removing the
// oldest ordinary runs so that, with the new one, RUNS_KEPT are left. First, on the word of
// top_ten (the table as it loaded), the kept runs that no longer stand for an entry join the
// ordinary runs: a run whose entry later scores pushed out of the table, and a run whose
// recording was cut before its entry. With no table (nullptr: its file was missing, unreadable or
// damaged) no kept run is touched. Empty, with the reason, when the folder cannot be made.
std::string new_run_path(std::string& why, const TopTen* top_ten);
// A recorded run whose recording holds its top ten entry is kept while that entry is in the
// table: renamed from run-… to top-….
bool keep_for_good(const std::string& path);
// What a recording says of the top ten entry its run made.
enum class EntryMark { MARKED,        // score and level hold it
                       UNMARKED,      // a recording of this format without one (cut before it)
                       UNREADABLE };  // no recording of this format: it tells nothing
// The top ten entry a recording holds (its score and level index). Takes no more memory than the
// bytes.
EntryMark recorded_entry(const std::string& bytes, int32_t& score, int32_t& level);

// Answers the run's reads from a recording. Watching waits as the run waited, and ends on the
// watcher's Escape; a timed playback does not wait at all and measures every frame.
enum class PlayMode { FAST,
                      WATCH,
                      TIME };

// How a playback ended: the run's recorded end reached, stopped by the watcher, the recording cut
// short (a run killed or stopped as it was recorded), or an answer that does not fit this game.
enum class PlayEnd { PLAYING,
                     FINISHED,
                     WATCHER,
                     CUT,
                     MISFIT };

class RunPlayer : public RunTape {
public:
    // watcher: the real input, read only for the watcher's Escape (nullptr: none).
    RunPlayer(const Recording& recording, PlayMode mode, Platform* watcher);

    uint32_t ticks() override;
    void delay(uint32_t milliseconds) override;
    bool poll_event(SDL_Event& event) override;
    bool wait_event(SDL_Event& event) override;
    const uint8_t* key_state() override;
    uint8_t mouse_state(int* x, int* y) override;
    const PadState& pad_state() override;
    int open_pads() override;
    void flip(SDL_Surface* surface) override;

    void level_loaded(int index, const char* directory, uint64_t digest) override;
    void run_ended(int result, int32_t last_frame, bool entered_top_ten) override;

    // Why playing stopped (empty while it goes on or when the run ended as recorded).
    const std::string& stopped() const { return stopped_; }
    PlayEnd end() const { return end_; }
    bool finished() const { return end_ == PlayEnd::FINISHED; }  // the run's recorded end was reached
    bool stopped_by_watcher() const { return end_ == PlayEnd::WATCHER; }
    // Timed playback: every frame of play, in microseconds, and the part its flip took.
    const std::vector<uint32_t>& frame_times() const { return frame_times_; }
    uint64_t flip_microseconds() const { return flip_us_; }

private:
    const RunItem* next(RunItem::Type wanted, const char* read);
    void hand_out(const RunItem& item);
    [[noreturn]] void stop(const std::string& why, PlayEnd end = PlayEnd::MISFIT);
    void look_at_watcher();
    void sleep_until_due();
    uint64_t watch_clock_us();
    void frame_mark();

    const Recording& recording_;
    PlayMode mode_;
    Platform* watcher_;
    size_t at_ = 0;
    uint64_t defaults_ = 0;
    uint32_t clock_ = 1000;  // virtual milliseconds
    uint64_t started_us_ = 0;
    uint8_t held_[SDLK_LAST] = {};
    int32_t pointer_x_ = 0, pointer_y_ = 0;
    uint8_t buttons_ = 0;
    PadState pads_;
    int open_ = 0;
    std::string stopped_;
    PlayEnd end_ = PlayEnd::PLAYING;
    int32_t last_frame_seen_ = 0;
    uint64_t frame_started_us_ = 0;
    uint64_t flip_us_ = 0;
    std::vector<uint32_t> frame_times_;
};

// What a recording needs of this game before it can be played: its format, the game's version,
// the content's digest, a starting level that is in the list. Empty when it can be played,
// otherwise the line that says what differs.
std::string refusal(const RunHeader& header, uint64_t content);

// The digest of the content every run depends on, taken when the game loads it (the settings,
// the level list, the menu); the recorder writes it and the player compares with it.
extern uint64_t session_content;
// The three digests, of the settings, the level list and the menu, each taken around its load,
// made into that one.
uint64_t session_digest(uint64_t settings, uint64_t level_list, uint64_t menu);

// The statistics of a timed playback, as printed.
std::string timing_report(const std::vector<uint32_t>& frame_times, uint64_t flip_us);
