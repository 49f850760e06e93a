// Golden replays: one shipped level played by the autoplayer from a run started at that level by
// its code, written down by the game's own recorder with the state of every frame beside the
// input, so that any later build can play the same input and say which frame, and which part of
// it, came out differently. tools/record_replays.sh writes them into tests/replays/<folder>.kwr.
//
// Each file is a recording of the game's own format (game/record/format.cpp), read by the game's
// one reader, read_recording. Its header is the run as the code starts it: the game's version,
// the content digest of the settings, level list and menu, effects 1 1 and sound 0, "start code"
// with the level's index and folder, the score (the par scores of the levels before) and the
// plane calls the code gave, the random generator at 1 and an empty top ten. Its input is the
// autoplayer's, from the level's loading to the key that ends its end screen, with the level's
// LEVEL mark (the digest of what it loaded). After every frame of play comes a FRAME_CHECK mark:
// the frame's number and nine 32-bit words, one per part of the state at the end of that frame
// (StatePart in game/autoplay/autoplay.h: vessel, monsters, shots, planes, bonuses, particles, the
// run's numbers, the random generator's state itself, and the screen). The END mark says how the
// level ended: won or lost, and its last frame.
//
// The game plays a golden replay like any recording (kelpwar --watch or --time, or
// kelpwar_replays --play): the level, then the run goes on to the next screen and the recording
// ends there.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "autoplay/campaign.h"
#include "game/autoplay/autoplay.h"
#include "game/level/level.h"
#include "game/menu/menu.h"
#include "game/record/record.h"
#include "game/script/script.h"
#include "game/session/session.h"
#include "launch_words.h"
#include "support/support.h"

namespace autoplay {

// The autoplayer gives up and leaves with Escape after this many frames (as in the campaign test).
constexpr int GOLDEN_FRAME_LIMIT = 10000;

using PartWords = std::array<uint32_t, STATE_PART_COUNT>;

// 32 bits of each part's hash; the random generator's state is 32 bits already and stays itself.
inline PartWords part_words(const FrameStateParts& parts) {
    PartWords words{};
    for (int i = 0; i < STATE_PART_COUNT; ++i) words[i] = static_cast<uint32_t>(parts[i] ^ (parts[i] >> 32));
    return words;
}

inline std::vector<uint32_t> as_words(const PartWords& parts) { return {parts.begin(), parts.end()}; }

struct FrameSample {
    int32_t frame = 0;
    PartWords parts{};
};

// A golden replay as read: the recording, and what the check needs of it.
struct GoldenReplay {
    Recording recording;
    std::vector<FrameSample> checks;  // its frame checks, in order
    bool won = false;
    int32_t last_frame = 0;
    uint64_t level_digest = 0;  // what the level loaded when it was recorded

    const RunHeader& header() const { return recording.header; }
    const std::string& directory() const { return recording.header.directory; }
};

// A recording as a golden replay; false with what is wrong in error.
inline bool golden_from(const Recording& recording, GoldenReplay& g, std::string& error) {
    g = GoldenReplay{};
    g.recording = recording;
    if (!g.recording.cut.empty()) {
        error = g.recording.cut;
        return false;
    }
    if (!g.recording.ended) {
        error = "the recording has no end";
        return false;
    }
    if (g.header().start != RunStart::CODE) {
        error = "a golden replay starts its level by the level's code";
        return false;
    }
    bool level = false;
    for (const RunItem& item : g.recording.items) {
        if (item.type == RunItem::LEVEL && !level) {
            level = true;
            g.level_digest = item.digest;
        } else if (item.type == RunItem::LEVEL) {
            error = "a golden replay loads one level";
            return false;
        } else if (item.type == RunItem::FRAME_CHECK) {
            if (item.words.size() != static_cast<size_t>(STATE_PART_COUNT)) {
                error = "the check of frame " + std::to_string(item.frame) + " holds " +
                        std::to_string(item.words.size()) + " words, not one per part";
                return false;
            }
            FrameSample s;
            s.frame = item.frame;
            std::copy(item.words.begin(), item.words.end(), s.parts.begin());
            g.checks.push_back(s);
        } else if (item.type == RunItem::END) {
            g.won = item.count == static_cast<uint32_t>(LEVEL_WON);
            g.last_frame = item.frame;
        }
    }
    if (!level) {
        error = "the recording loads no level";
        return false;
    }
    if (g.checks.empty()) {
        error = "the recording checks no frame";
        return false;
    }
    return true;
}

// Reads a golden replay; false with what is wrong in error.
inline bool read_golden(const std::string& bytes, GoldenReplay& g, std::string& error) {
    Recording recording;
    return read_recording(bytes, recording, error) && golden_from(recording, g, error);
}

// ---- Playing ----

// Takes the state at the end of every frame of play: the first time the frame pacing looks at the
// clock after a frame, or waits, with a frame_count not seen before. The clock stands still, so
// every frame waits its full time, as it did when the replay was recorded.
template <typename Input>
class Sampling : public Input {
public:
    using Input::Input;
    uint32_t ticks() override {
        sample();
        return 0;
    }
    void delay(uint32_t milliseconds) override {
        sample();
        Input::delay(milliseconds);
    }
    std::vector<FrameSample> samples;

protected:
    // Called with every new sample; false stops the sampling.
    virtual bool take(const FrameSample&) { return true; }
    bool sampling_ = true;

private:
    void sample() {
        if (!sampling_ || frame_count == last_) return;
        last_ = frame_count;
        FrameSample s;
        s.frame = frame_count;
        s.parts = part_words(frame_state_parts());
        samples.push_back(s);
        sampling_ = take(s);
    }
    int32_t last_ = 0;
};

// The keys that type a code into the menu's code screen: the release of the Return that chose
// the button, then each character pressed and released in a step of its own, then Return.
inline std::vector<InputFrame> typing(const std::string& code) {
    std::vector<InputFrame> frames;
    InputFrame first;
    first.events.push_back(key_up_event(SDLK_RETURN));
    frames.push_back(first);
    for (unsigned char c : code) {
        InputFrame f;
        const SDLKey key = static_cast<SDLKey>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        f.events.push_back(key_down_event(key, c));
        f.events.push_back(key_up_event(key));
        frames.push_back(f);
    }
    InputFrame enter;
    enter.events.push_back(key_down_event(SDLK_RETURN, '\r'));
    frames.push_back(enter);
    return frames;
}

// A level's run as a player starts it in the menu by the level's code.
struct GoldenStart {
    std::string code;  // empty: the level list has no such folder
    bool code_matched = false;
    RunHeader header;  // what the recording's header says of this start
};

// Loads the settings, the level list and the menu (their digests taken as the game takes them),
// sets the particle effects as the launcher's switches would, and types the code of the level in
// folder directory. Needs a screen and the game folder as the working directory; the menu stays
// loaded (free_golden_run gives it back).
inline GoldenStart start_by_code(const std::string& directory, int effect1, int effect2) {
    GoldenStart start;
    reset_for_run();
    uint64_t settings_digest = 0, list_digest = 0, menu_digest = 0;
    {
        test::CapturedOutput quiet;
        begin_content_digest();
        load_settings("SCRIPT/misc.scr");
        settings_digest = end_content_digest();
        begin_content_digest();
        load_level_list("SCRIPT/levels.scr");
        list_digest = end_content_digest();
        begin_content_digest();
        load_menu(menu, "SCRIPT/menu.scr");
        menu_digest = end_content_digest();
    }
    for (int i = 0; i < level_count && i < MAX_LEVELS; ++i)
        if (directory == level_table[i].directory) start.code = level_table[i].code;
    settings.effect1 = effect1;
    settings.effect2 = effect2;
    if (!start.code.empty()) {
        test::CapturedOutput quiet;
        ScriptedPlatform keys(typing(start.code));
        set_platform(&keys);
        score = enter_code(menu, screen, &start.code_matched);
        set_platform(nullptr);
    }
    RunHeader& h = start.header;
    h.game_version = KELPWAR_VERSION;
    h.content = session_digest(settings_digest, list_digest, menu_digest);
    h.effect1 = effect1;
    h.effect2 = effect2;
    h.sound = 0;
    h.start = RunStart::CODE;
    h.level = current_level;
    if (current_level >= 0 && current_level < level_count && current_level < MAX_LEVELS)
        h.directory = level_table[current_level].directory;
    h.score = score;
    h.planes = laser_energy;
    h.random = 1;  // the generator as the game starts it; nothing before a level draws from it
    h.top_ten = TopTen{};
    return start;
}

// How the level of a golden run ended.
struct GoldenEnd {
    bool played = false;  // play_level returned (false: the tape stopped it)
    int result = LEVEL_LOST;
    int32_t last_frame = 0;
};

// Plays the started level with the tape as the platform, from the recording's random state; then
// gives back the level and the menu.
inline GoldenEnd play_started_level(RunTape& tape, uint32_t random) {
    GoldenEnd end;
    set_platform(&tape);
    reset_game_rand(random);
    frame_count = 0;
    {
        test::CapturedOutput quiet;
        try {
            load_level_on_tape(&tape);
            end.result = play_level();
            end.last_frame = frame_count;
            end.played = true;
        } catch (const GameStopped&) {
        }
        set_platform(nullptr);
        free_level();
    }
    return end;
}

inline void free_golden_run() {
    set_platform(nullptr);
    test::CapturedOutput quiet;
    free_menu(menu);
}

// The autoplayer, noting every frame into the recording it plays under.
class GoldenPilot : public Sampling<AutoPlayer> {
public:
    GoldenPilot() : Sampling<AutoPlayer>(GOLDEN_FRAME_LIMIT) {}
    RunRecorder* recorder = nullptr;

protected:
    bool take(const FrameSample& s) override {
        if (recorder) recorder->frame_check(s.frame, as_words(s.parts));
        return true;
    }
};

// Records the golden replay of the level in folder directory of the level list into bytes (read
// back into g). Needs a screen and the game folder as the working directory. False with the
// reason in error.
inline bool record_golden(const std::string& directory, std::string& bytes, GoldenReplay& g, std::string& error) {
    const GoldenStart start = start_by_code(directory, 1, 1);
    if (start.code.empty() || !start.code_matched) {
        free_golden_run();
        error = start.code.empty() ? "no level " + directory + " in SCRIPT/levels.scr"
                                   : "the code " + start.code + " typed in the menu starts no level";
        return false;
    }
    GoldenPilot pilot;
    RunRecorder recorder(pilot, start.header);
    pilot.recorder = &recorder;
    pilot.begin_level();
    const GoldenEnd end = play_started_level(recorder, start.header.random);
    free_golden_run();
    if (!end.played) {
        error = "the level stopped before its end";
        return false;
    }
    recorder.run_ended(end.result, end.last_frame, false);
    bytes = recorder.text();
    if (!read_golden(bytes, g, error)) {
        error = "the recording does not read back: " + error;
        return false;
    }
    if (g.checks.back().frame != g.last_frame) {
        error = "the frames sampled do not reach the level's last frame";
        return false;
    }
    return true;
}

// ---- Comparing ----

struct Difference {
    bool any = false;
    std::string what;            // the message
    int32_t frame = 0;           // the first frame that differs (0: before the first frame)
    std::vector<int> parts;      // the parts that differ at that frame, in order
    bool screen_agrees = false;  // the screen part agrees at that frame
};

// The golden recording played back by the game's own player, compared frame by frame with its
// checks; once a frame differs (or, with stop_at, once that frame is reached) play stops at once.
class GoldenPlayback : public Sampling<RunPlayer> {
public:
    GoldenPlayback(const GoldenReplay& golden, int32_t stop_at = 0, std::string screen_path = {})
        : Sampling<RunPlayer>(golden.recording, PlayMode::FAST, nullptr),
          golden_(golden),
          stop_at_(stop_at),
          screen_path_(std::move(screen_path)) {}

    const Difference& difference() const { return difference_; }
    bool screen_written() const { return screen_written_; }
    // The level loaded other scripts, pictures or sounds than when it was recorded.
    bool content_differs() const { return content_differs_; }

    // A level whose content moved is still played, so that the check can say which frame moved
    // first and show it.
    void level_loaded(int index, const char* directory, uint64_t digest) override {
        content_differs_ = digest != golden_.level_digest;
        Sampling<RunPlayer>::level_loaded(index, directory, golden_.level_digest);
    }

protected:
    bool take(const FrameSample& s) override {
        const size_t i = samples.size() - 1;
        if (stop_at_ > 0) {
            if (s.frame != stop_at_) return true;
            write_screen();
            leave();
        }
        if (i >= golden_.checks.size()) {
            differ(s.frame, "the recording ended after frame " + std::to_string(golden_.last_frame) +
                                " but the level goes on to frame " + std::to_string(s.frame));
        }
        const FrameSample& want = golden_.checks[i];
        if (want.frame != s.frame) {
            differ(s.frame, "frame " + std::to_string(want.frame) + " of the recording came out as frame " +
                                std::to_string(s.frame));
        }
        for (int p = 0; p < STATE_PART_COUNT; ++p)
            if (want.parts[p] != s.parts[p]) difference_.parts.push_back(p);
        if (difference_.parts.empty()) return true;
        std::string names;
        for (int p : difference_.parts) names += std::string(names.empty() ? "" : ", ") + state_part_name(p);
        difference_.screen_agrees = want.parts[STATE_SCREEN] == s.parts[STATE_SCREEN];
        write_screen();
        differ(s.frame, "frame " + std::to_string(s.frame) + " differs first in " + state_part_name(difference_.parts[0]) +
                            " (differing parts: " + names + ")");
    }

private:
    void write_screen() {
        if (screen && !screen_path_.empty()) screen_written_ = SDL_SaveBMP(screen, screen_path_.c_str()) == 0;
    }
    [[noreturn]] void leave() {
        sampling_ = false;
        throw GameStopped{};
    }
    [[noreturn]] void differ(int32_t frame, const std::string& what) {
        difference_.any = true;
        difference_.frame = frame;
        difference_.what = what;
        leave();
    }

    const GoldenReplay& golden_;
    int32_t stop_at_;
    std::string screen_path_;
    Difference difference_;
    bool screen_written_ = false;
    bool content_differs_ = false;
};

// Plays a golden replay and compares it; the screen of the first differing frame goes to
// screen_path (when not empty). Needs a screen and the game folder as the working directory.
inline Difference play_back_golden(const GoldenReplay& g, const std::string& screen_path, bool& screen_written) {
    Difference d;
    screen_written = false;
    const RunHeader& want = g.header();
    const GoldenStart start = start_by_code(g.directory(), want.effect1, want.effect2);
    if (start.code.empty() || !start.code_matched) {
        free_golden_run();
        d.any = true;
        d.what = start.code.empty() ? "no level " + g.directory() + " in SCRIPT/levels.scr"
                                    : "the code " + start.code + " typed in the menu starts no level";
        return d;
    }
    GoldenPlayback player(g, 0, screen_path);
    const GoldenEnd end = play_started_level(player, want.random);
    free_golden_run();
    d = player.difference();
    screen_written = player.screen_written();
    const RunHeader& now = start.header;
    // A different start is said first: it makes every frame differ.
    if (now.score != want.score || now.planes != want.planes || now.level != want.level) {
        std::string what = "the run starts with score " + std::to_string(now.score) + " and " +
                           std::to_string(now.planes) + " plane calls, the recording with " +
                           std::to_string(want.score) + " and " + std::to_string(want.planes);
        if (now.level != want.level)
            what = "the code starts level " + std::to_string(now.level + 1) + ", the recording level " +
                   std::to_string(want.level + 1);
        d.what = what + (d.any ? "; " + d.what : "");
        d.any = true;
        return d;
    }
    const int32_t last_agreed = player.samples.empty() ? 0 : player.samples.back().frame;
    if (!d.any && !end.played) {
        // The player stopped: the game asked for input the recording does not have there.
        d.any = true;
        d.frame = last_agreed + 1;
        d.what = player.stopped();
        if (last_agreed < g.last_frame) d.what += " (the recording goes on to frame " + std::to_string(g.last_frame) + ")";
    }
    if (!d.any && player.samples.size() < g.checks.size()) {
        d.any = true;
        d.frame = end.last_frame + 1;
        d.what = "the level ended after frame " + std::to_string(end.last_frame) + ", the recording goes on to frame " +
                 std::to_string(g.last_frame);
    }
    if (!d.any && (end.result == LEVEL_WON) != g.won) {
        d.any = true;
        d.frame = end.last_frame;
        d.what = std::string("the level was ") + (end.result == LEVEL_WON ? "won" : "lost") + ", the recording " +
                 (g.won ? "won" : "lost") + " it";
    }
    if (!d.any) {
        // Nothing of the recording may be left over.
        try {
            player.run_ended(end.result, end.last_frame, false);
        } catch (const GameStopped&) {
            d.any = true;
            d.frame = end.last_frame;
            d.what = player.stopped();
        }
    }
    if (d.any && player.content_differs())
        d.what += "; the level's scripts, pictures or sounds differ from those it was recorded with";
    return d;
}

// Plays a golden replay up to frame and writes that frame's screen as a BMP; false when the
// level ended before it or the picture could not be written.
inline bool golden_screen(const GoldenReplay& g, int32_t frame, const std::string& path) {
    const GoldenStart start = start_by_code(g.directory(), g.header().effect1, g.header().effect2);
    if (start.code.empty() || !start.code_matched) {
        free_golden_run();
        return false;
    }
    GoldenPlayback player(g, frame, path);
    play_started_level(player, g.header().random);
    free_golden_run();
    return player.screen_written();
}

}  // namespace autoplay
