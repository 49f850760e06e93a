// Golden replays: one shipped level played by the autoplayer from a run started at that level by
// its code, with the input of every step and the state of every frame written down, so that any
// later build can play the same input and say which frame, and which part of it, came out
// differently. tools/record_replays.sh writes them into tests/replays/.
//
// The file is plain text, one line per step of input, so that a person can read it and a diff
// shows what moved. Lines starting with "#" are comments. The header, in this order:
//
//   golden-replay 1                              format version
//   level LEVEL3 REEFGUARD                       the level's folder and code in SCRIPT/levels.scr
//   start score 2400 laser 5 random 00000001 effects 1 1
//                                                the run as the code starts it: its score (the par
//                                                scores of the levels before), the plane calls, the
//                                                random generator's state in hex (set as the level
//                                                starts loading) and the two particle effects
//   end won 1394                                 won or lost, and the level's last frame
//   columns frame vessel monsters ... screen keys mouse events
//                                                the names of the columns below
//
// Then one line per step of input. A step lasts one frame of play; the loading pause and the end
// screen take steps of their own, and the key that ends the prepare screen comes in the step of
// the first frame. A step in which a frame ended reads
//
//   <frame> <vessel> <monsters> <shots> <planes> <bonuses> <particles> <run> <random> <screen> <keys> <x>,<y> <event>...
//
// where <frame> is the frame's number (frame_count after it, from 1), then one 8-digit hex hash
// per part of the state at the end of that frame (see state_hash.h; "random" is the generator's
// state itself), then the input of the step. A step in which no frame ended starts with "-" and
// has no hashes. A second frame ending in the same step (the game's frames all wait, so this does
// not happen today) follows on a line of its own: "+ <frame> <hashes>", without input.
//
// Input: <keys> are the keys held, one letter each, or "-": L left, R right, T tab, E escape,
// P p, S space, U up, D down, N return. <x>,<y> is the pointer. Each event is one word:
// m<x>,<y> pointer motion, b<button>@<x>,<y> button press, u<button>@<x>,<y> button release,
// k<key>:<character> key press (SDL key number and its Unicode value), K<key> key release.
#pragma once

#include <SDL.h>

#include <array>
#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "autoplay/autoplayer.h"
#include "autoplay/campaign.h"
#include "autoplay/state_hash.h"
#include "game/level/level.h"
#include "game/menu/menu.h"
#include "game/script/script.h"
#include "support/scripted_platform.h"
#include "support/support.h"

namespace autoplay {

constexpr int GOLDEN_VERSION = 1;
// The autoplayer gives up and leaves with Escape after this many frames (as in the campaign test).
constexpr int GOLDEN_FRAME_LIMIT = 10000;

using PartWords = std::array<uint32_t, PART_COUNT>;

// 32 bits of each part's hash; the random generator's state is 32 bits already and stays itself.
inline PartWords part_words(const FrameParts& parts) {
    PartWords words{};
    for (int i = 0; i < PART_COUNT; ++i) words[i] = static_cast<uint32_t>(parts[i] ^ (parts[i] >> 32));
    return words;
}

struct FrameSample {
    int32_t frame = 0;
    PartWords parts{};
    size_t step = 0;  // the input step during which the frame ended
};

struct GoldenReplay {
    std::string directory, code;
    int32_t start_score = 0, start_laser = 0;
    uint32_t random = 1;
    int32_t effect1 = 1, effect2 = 1;
    bool won = false;
    int32_t last_frame = 0;
    std::vector<test::InputFrame> steps;
    std::vector<FrameSample> samples;
};

// ---- Writing ----

namespace golden_detail {

struct KeyLetter {
    SDLKey key;
    char letter;
};
constexpr KeyLetter KEY_LETTERS[] = {{SDLK_LEFT, 'L'}, {SDLK_RIGHT, 'R'}, {SDLK_TAB, 'T'}, {SDLK_ESCAPE, 'E'}, {SDLK_p, 'P'}, {SDLK_SPACE, 'S'}, {SDLK_UP, 'U'}, {SDLK_DOWN, 'D'}, {SDLK_RETURN, 'N'}};

inline std::string hex8(uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "%08" PRIx32, v);
    return text;
}

// Appends the input of a step; false (with the reason) for input the format cannot hold.
inline bool write_input(std::string& out, const test::InputFrame& f, std::string& error) {
    std::string keys;
    for (SDLKey k : f.held) {
        char letter = 0;
        for (const KeyLetter& kl : KEY_LETTERS)
            if (kl.key == k) letter = kl.letter;
        if (!letter) {
            error = "held key " + std::to_string(k) + " has no letter";
            return false;
        }
        keys += letter;
    }
    out += keys.empty() ? "-" : keys;
    out += " " + std::to_string(f.mouse_x) + "," + std::to_string(f.mouse_y);
    for (const SDL_Event& e : f.events) {
        switch (e.type) {
            case SDL_MOUSEMOTION:
                out += " m" + std::to_string(e.motion.x) + "," + std::to_string(e.motion.y);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                out += e.type == SDL_MOUSEBUTTONDOWN ? " b" : " u";
                out += std::to_string(e.button.button) + "@" + std::to_string(e.button.x) + "," +
                       std::to_string(e.button.y);
                break;
            case SDL_KEYDOWN:
                out += " k" + std::to_string(e.key.keysym.sym) + ":" + std::to_string(e.key.keysym.unicode);
                break;
            case SDL_KEYUP:
                out += " K" + std::to_string(e.key.keysym.sym);
                break;
            default:
                error = "event type " + std::to_string(e.type) + " has no word";
                return false;
        }
    }
    return true;
}

inline std::string sample_text(const FrameSample& s) {
    char frame[16];
    std::snprintf(frame, sizeof frame, "%5d", s.frame);
    std::string out = frame;
    for (uint32_t w : s.parts) out += " " + hex8(w);
    return out;
}

}  // namespace golden_detail

// The file's text; empty with error set when the replay holds something the format cannot.
inline std::string write_golden(const GoldenReplay& g, std::string& error) {
    using namespace golden_detail;
    std::string out;
    out += "# Kelpwar golden replay of " + g.directory + ": the autoplayer's input and the state of every frame.\n";
    out += "# Written by tools/record_replays.sh; the format is described in tests/autoplay/golden_replay.h.\n";
    out += "golden-replay " + std::to_string(GOLDEN_VERSION) + "\n";
    out += "level " + g.directory + " " + g.code + "\n";
    out += "start score " + std::to_string(g.start_score) + " laser " + std::to_string(g.start_laser) + " random " +
           hex8(g.random) + " effects " + std::to_string(g.effect1) + " " + std::to_string(g.effect2) + "\n";
    out += std::string("end ") + (g.won ? "won " : "lost ") + std::to_string(g.last_frame) + "\n";
    out += "columns frame";
    for (int p = 0; p < PART_COUNT; ++p) out += std::string(" ") + part_name(p);
    out += " keys mouse events\n";
    size_t next = 0;
    for (size_t step = 0; step < g.steps.size(); ++step) {
        bool first = true;
        std::string line;
        for (; next < g.samples.size() && g.samples[next].step == step; ++next) {
            if (first) {
                line = sample_text(g.samples[next]) + " ";
                first = false;
            } else {
                line += "\n+" + sample_text(g.samples[next]).substr(1);
            }
        }
        std::string input;
        if (!write_input(input, g.steps[step], error)) return {};
        if (first) {
            out += "    - " + input + "\n";
        } else {
            // The input goes on the step's first line, before any second frame.
            const size_t end_of_first = line.find('\n');
            if (end_of_first == std::string::npos)
                out += line + input + "\n";
            else
                out += line.substr(0, end_of_first) + input + line.substr(end_of_first) + "\n";
        }
    }
    if (next != g.samples.size()) {
        error = "a frame ended after the last step of input";
        return {};
    }
    return out;
}

// ---- Reading ----

namespace golden_detail {

inline bool parse_int(const std::string& word, int32_t& value) {
    if (word.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(word.c_str(), &end, 10);
    if (*end != '\0' || errno != 0 || v < INT32_MIN || v > INT32_MAX) return false;
    value = static_cast<int32_t>(v);
    return true;
}

inline bool parse_hex(const std::string& word, uint32_t& value) {
    if (word.size() != 8) return false;
    char* end = nullptr;
    const unsigned long v = std::strtoul(word.c_str(), &end, 16);
    if (*end != '\0') return false;
    value = static_cast<uint32_t>(v);
    return true;
}

// "a,b" into two numbers.
inline bool parse_pair(const std::string& word, int32_t& a, int32_t& b) {
    const size_t comma = word.find(',');
    return comma != std::string::npos && parse_int(word.substr(0, comma), a) && parse_int(word.substr(comma + 1), b);
}

inline bool in_range(int32_t v, int32_t low, int32_t high) { return v >= low && v <= high; }

inline bool parse_event(const std::string& word, SDL_Event& e) {
    if (word.size() < 2) return false;
    const std::string rest = word.substr(1);
    int32_t a = 0, b = 0, c = 0;
    switch (word[0]) {
        case 'm':
            if (!parse_pair(rest, a, b) || !in_range(a, 0, 65535) || !in_range(b, 0, 65535)) return false;
            e = test::motion(a, b);
            return true;
        case 'b':
        case 'u': {
            const size_t at = rest.find('@');
            if (at == std::string::npos || !parse_int(rest.substr(0, at), c) || !in_range(c, 0, 255) ||
                !parse_pair(rest.substr(at + 1), a, b) || !in_range(a, 0, 65535) || !in_range(b, 0, 65535))
                return false;
            e = word[0] == 'b' ? test::button_down(c, a, b) : test::button_up(c, a, b);
            return true;
        }
        case 'k': {
            const size_t colon = rest.find(':');
            if (colon == std::string::npos || !parse_int(rest.substr(0, colon), a) || !in_range(a, 0, SDLK_LAST - 1) ||
                !parse_int(rest.substr(colon + 1), b) || !in_range(b, 0, 65535))
                return false;
            e = test::key_down(static_cast<SDLKey>(a), static_cast<uint16_t>(b));
            return true;
        }
        case 'K':
            if (!parse_int(rest, a) || !in_range(a, 0, SDLK_LAST - 1)) return false;
            e = test::key_up(static_cast<SDLKey>(a));
            return true;
        default:
            return false;
    }
}

// The words of a line after a sample's frame number: nine hashes.
inline bool parse_parts(const std::vector<std::string>& words, size_t from, PartWords& parts) {
    if (words.size() < from + PART_COUNT) return false;
    for (int p = 0; p < PART_COUNT; ++p)
        if (!parse_hex(words[from + p], parts[p])) return false;
    return true;
}

inline bool parse_input(const std::vector<std::string>& words, size_t from, test::InputFrame& f) {
    if (words.size() < from + 2) return false;
    if (words[from] != "-") {
        for (char letter : words[from]) {
            bool known = false;
            for (const KeyLetter& kl : KEY_LETTERS)
                if (kl.letter == letter) {
                    f.held.push_back(kl.key);
                    known = true;
                }
            if (!known) return false;
        }
    }
    if (!parse_pair(words[from + 1], f.mouse_x, f.mouse_y)) return false;
    for (size_t i = from + 2; i < words.size(); ++i) {
        SDL_Event e;
        if (!parse_event(words[i], e)) return false;
        f.events.push_back(e);
    }
    return true;
}

inline std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

}  // namespace golden_detail

// Reads a golden replay; false with "line N: what is wrong" in error.
inline bool read_golden(const std::string& text, GoldenReplay& g, std::string& error) {
    using namespace golden_detail;
    g = GoldenReplay{};
    std::istringstream in(text);
    std::string line;
    int number = 0, header = 0;
    const char* const HEADER[] = {"golden-replay", "level", "start", "end", "columns"};
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(number) + ": " + what;
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> w = split(line);
        if (w.empty()) continue;
        if (header < 5) {
            if (w[0] != HEADER[header]) return fail(std::string("expected the \"") + HEADER[header] + "\" line");
            switch (header) {
                case 0: {
                    int32_t version = 0;
                    if (w.size() != 2 || !parse_int(w[1], version) || version != GOLDEN_VERSION)
                        return fail("not a golden replay of version " + std::to_string(GOLDEN_VERSION));
                    break;
                }
                case 1:
                    if (w.size() != 3) return fail("expected: level <folder> <code>");
                    g.directory = w[1];
                    g.code = w[2];
                    break;
                case 2:
                    if (w.size() != 10 || w[1] != "score" || !parse_int(w[2], g.start_score) || w[3] != "laser" ||
                        !parse_int(w[4], g.start_laser) || w[5] != "random" || !parse_hex(w[6], g.random) ||
                        w[7] != "effects" || !parse_int(w[8], g.effect1) || !parse_int(w[9], g.effect2))
                        return fail("expected: start score <n> laser <n> random <8 hex digits> effects <0|1> <0|1>");
                    break;
                case 3:
                    if (w.size() != 3 || (w[1] != "won" && w[1] != "lost") || !parse_int(w[2], g.last_frame))
                        return fail("expected: end won|lost <last frame>");
                    g.won = w[1] == "won";
                    break;
                default:
                    if (w.size() != static_cast<size_t>(PART_COUNT) + 5) return fail("expected the column names");
                    for (int p = 0; p < PART_COUNT; ++p)
                        if (w[2 + p] != part_name(p))
                            return fail(std::string("column ") + std::to_string(2 + p) + " should be " + part_name(p));
                    break;
            }
            ++header;
            continue;
        }
        FrameSample s;
        if (w[0] == "+") {
            if (g.steps.empty() || w.size() != 2 + PART_COUNT || !parse_int(w[1], s.frame) || !parse_parts(w, 2, s.parts))
                return fail("expected: + <frame> and nine hashes");
            s.step = g.steps.size() - 1;
            g.samples.push_back(s);
            continue;
        }
        test::InputFrame f;
        size_t input_from = 1;
        if (w[0] != "-") {
            if (!parse_int(w[0], s.frame) || !parse_parts(w, 1, s.parts)) return fail("expected a frame and nine hashes");
            s.step = g.steps.size();
            g.samples.push_back(s);
            input_from = 1 + PART_COUNT;
        }
        if (!parse_input(w, input_from, f)) return fail("unreadable input");
        g.steps.push_back(f);
    }
    if (header < 5) return fail("the header is incomplete");
    if (g.samples.empty()) return fail("no frame");
    return true;
}

// ---- Playing ----

// Takes the state at the end of every frame of play: the first time the frame pacing looks at the
// clock after a frame, or waits, with a frame_count not seen before. The clock stands still, so
// every frame waits its full time and takes exactly one step of input.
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
        s.parts = part_words(frame_parts());
        s.step = this->frame();
        samples.push_back(s);
        sampling_ = take(s);
    }
    int32_t last_ = 0;
};

// How a golden run went.
struct GoldenRun {
    bool code_matched = false;
    int level = -1;
    int32_t start_score = 0, start_laser = 0;
    int result = 0;
    int32_t last_frame = 0;
};

// The keys that type a code into the menu's code screen: the release of the Return that chose
// the button, then each character pressed and released in a step of its own, then Return.
inline std::vector<test::InputFrame> typing(const std::string& code) {
    std::vector<test::InputFrame> frames;
    test::InputFrame first;
    first.events.push_back(test::key_up(SDLK_RETURN));
    frames.push_back(first);
    for (unsigned char c : code) {
        test::InputFrame f;
        const SDLKey key = static_cast<SDLKey>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        f.events.push_back(test::key_down(key, c));
        f.events.push_back(test::key_up(key));
        frames.push_back(f);
    }
    test::InputFrame enter;
    enter.events.push_back(test::key_down(SDLK_RETURN, '\r'));
    frames.push_back(enter);
    return frames;
}

// Plays one level the way a player starts it from the menu by its code, with input as the
// platform from the level's loading on (pilot, when given, is that same input). Needs a screen
// and the game folder as the working directory.
inline GoldenRun play_golden(const std::string& code, uint32_t random, int effect1, int effect2,
                             test::ScriptedPlatform& input, Autoplayer* pilot) {
    GoldenRun run;
    reset_for_run();
    {
        test::CapturedOutput quiet;
        load_settings("SCRIPT/misc.scr");
        load_level_list("SCRIPT/levels.scr");
        load_menu(menu, "SCRIPT/menu.scr");
    }
    // What the launcher's switches would set.
    settings.effect1 = effect1;
    settings.effect2 = effect2;
    {
        test::CapturedOutput quiet;
        test::ScriptedPlatform keys(typing(code));
        score = enter_code(menu, screen, &run.code_matched);
    }
    set_platform(&input);
    run.level = current_level;
    run.start_score = score;
    run.start_laser = laser_energy;
    if (run.code_matched) {
        reset_game_rand(random);
        frame_count = 0;
        if (pilot) pilot->begin_level();
        test::CapturedOutput quiet;
        load_level();
        run.result = play_level();
        run.last_frame = frame_count;
        free_level();
    }
    {
        test::CapturedOutput quiet;
        free_menu(menu);
    }
    return run;
}

// The autoplayer, noting every frame.
using SampledAutoplayer = Sampling<Autoplayer>;

// Records the golden replay of the level in folder directory of the level list. Needs a screen
// and the game folder as the working directory. False with the reason in error.
inline bool record_golden(const std::string& directory, GoldenReplay& g, std::string& error) {
    std::string code;
    {
        test::CapturedOutput quiet;
        load_level_list("SCRIPT/levels.scr");
    }
    for (int i = 0; i < level_count && i < MAX_LEVELS; ++i)
        if (directory == level_table[i].directory) code = level_table[i].code;
    if (code.empty()) {
        error = "no level " + directory + " in SCRIPT/levels.scr";
        return false;
    }
    g = GoldenReplay{};
    g.directory = directory;
    g.code = code;
    g.random = 1;  // the generator as the game starts it; nothing before a level draws from it
    g.effect1 = g.effect2 = 1;
    SampledAutoplayer pilot(GOLDEN_FRAME_LIMIT);
    const GoldenRun run = play_golden(g.code, g.random, g.effect1, g.effect2, pilot, &pilot);
    if (!run.code_matched) {
        error = "the code " + code + " typed in the menu starts no level";
        return false;
    }
    g.start_score = run.start_score;
    g.start_laser = run.start_laser;
    g.won = run.result == LEVEL_WON;
    g.last_frame = run.last_frame;
    g.steps = pilot.recording();
    g.samples = pilot.samples;
    if (g.samples.empty() || g.samples.back().frame != g.last_frame) {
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

// The golden input played back, compared frame by frame with the file; once a frame differs the
// sampling stops and the player leaves the level at once with Escape.
class GoldenPlayback : public Sampling<test::ScriptedPlatform> {
public:
    GoldenPlayback(const GoldenReplay& golden, int32_t stop_at = 0, std::string screen_path = {})
        : Sampling<test::ScriptedPlatform>(golden.steps), golden_(golden), stop_at_(stop_at), screen_path_(std::move(screen_path)) {}

    const Difference& difference() const { return difference_; }
    bool screen_written() const { return screen_written_; }

    bool poll_event(SDL_Event& event) override {
        return leaving_ ? false : ScriptedPlatform::poll_event(event);
    }
    bool wait_event(SDL_Event& event) override {
        if (!leaving_) return ScriptedPlatform::wait_event(event);
        event = test::key_down(SDLK_ESCAPE);
        return true;
    }
    const uint8_t* key_state() override {
        if (!leaving_) return ScriptedPlatform::key_state();
        std::memset(escape_, 0, sizeof escape_);
        escape_[SDLK_ESCAPE] = 1;
        return escape_;
    }

protected:
    bool take(const FrameSample& s) override {
        const size_t i = samples.size() - 1;
        if (stop_at_ > 0) {
            if (s.frame != stop_at_) return true;
            if (screen && !screen_path_.empty()) screen_written_ = SDL_SaveBMP(screen, screen_path_.c_str()) == 0;
            leaving_ = true;
            return false;
        }
        if (i >= golden_.samples.size()) {
            differ(s.frame, "the recording ended after frame " + std::to_string(golden_.last_frame) +
                                " but the level goes on to frame " + std::to_string(s.frame));
            return false;
        }
        const FrameSample& want = golden_.samples[i];
        if (want.frame != s.frame) {
            differ(s.frame, "frame " + std::to_string(want.frame) + " of the recording came out as frame " +
                                std::to_string(s.frame));
            return false;
        }
        for (int p = 0; p < PART_COUNT; ++p)
            if (want.parts[p] != s.parts[p]) difference_.parts.push_back(p);
        if (difference_.parts.empty()) return true;
        std::string names;
        for (int p : difference_.parts) names += std::string(names.empty() ? "" : ", ") + part_name(p);
        difference_.screen_agrees = want.parts[SCREEN] == s.parts[SCREEN];
        differ(s.frame, "frame " + std::to_string(s.frame) + " differs first in " + part_name(difference_.parts[0]) +
                            " (differing parts: " + names + ")");
        if (screen && !screen_path_.empty()) screen_written_ = SDL_SaveBMP(screen, screen_path_.c_str()) == 0;
        return false;
    }

private:
    void differ(int32_t frame, const std::string& what) {
        difference_.any = true;
        difference_.frame = frame;
        difference_.what = what;
        leaving_ = true;
    }

    const GoldenReplay& golden_;
    int32_t stop_at_;
    std::string screen_path_;
    Difference difference_;
    bool leaving_ = false;
    bool screen_written_ = false;
    uint8_t escape_[SDLK_LAST] = {};
};

// Plays a golden replay and compares it; the screen of the first differing frame goes to
// screen_path (when not empty).
inline Difference play_back_golden(const GoldenReplay& g, const std::string& screen_path, bool& screen_written) {
    GoldenPlayback player(g, 0, screen_path);
    const GoldenRun run = play_golden(g.code, g.random, g.effect1, g.effect2, player, nullptr);
    Difference d = player.difference();
    screen_written = player.screen_written();
    if (!run.code_matched) {
        d.any = true;
        d.what = "the code " + g.code + " typed in the menu starts no level";
        return d;
    }
    // A different start is said first: it makes every frame differ.
    if (run.start_score != g.start_score || run.start_laser != g.start_laser) {
        const std::string start = "the run starts with score " + std::to_string(run.start_score) + " and " +
                                  std::to_string(run.start_laser) + " plane calls, the recording with " +
                                  std::to_string(g.start_score) + " and " + std::to_string(g.start_laser);
        d.what = start + (d.any ? "; " + d.what : "");
        d.any = true;
        return d;
    }
    if (d.any) return d;
    if (player.samples.size() < g.samples.size()) {
        d.any = true;
        d.frame = run.last_frame + 1;
        d.what = "the level ended after frame " + std::to_string(run.last_frame) + ", the recording goes on to frame " +
                 std::to_string(g.last_frame);
        return d;
    }
    if ((run.result == LEVEL_WON) != g.won) {
        d.any = true;
        d.frame = run.last_frame;
        d.what = std::string("the level was ") + (run.result == LEVEL_WON ? "won" : "lost") + ", the recording " +
                 (g.won ? "won" : "lost") + " it";
    }
    return d;
}

// Plays a golden replay up to frame and writes that frame's screen as a BMP; false when the
// level ended before it or the picture could not be written.
inline bool golden_screen(const GoldenReplay& g, int32_t frame, const std::string& path) {
    GoldenPlayback player(g, frame, path);
    play_golden(g.code, g.random, g.effect1, g.effect2, player, nullptr);
    return player.screen_written();
}

}  // namespace autoplay
