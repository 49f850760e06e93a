// The recording's file: a few lines of text, then the answers.
//
//   kelpwar-run 3                              the format's version
//   game 1.0.0                                 the game that recorded it
//   content 0123456789abcdef                   the digest of the settings, level list and menu
//   options effects 1 1 sound 1                the particle effects and sound of the run
//   start new-game 0 LEVEL1 score 0 planes 3   or "start code ...": the level (index and folder),
//                                              the score and plane calls the run starts with
//   random 00000001                            the random generator as the run starts
//   pointer 320 240                            the crosshair, where the last run left it
//   top <score> <level> <name in hex, or ->    ten lines: the best scores as the run starts
//   control bind fire mouse:left pad:a ...     a line of kelpwar.cfg each: every binding and every
//                                              setting that changes play, as the run had them
//   input                                      the answers follow, to the end of the file
//
// Each answer is an item: one byte, whose low four bits say what it is and whose high four bits
// count the reads before it that were answered as the last time (15: the count, less 15, follows
// as a number; a run of reads alone, item 0, counts at least one). Numbers are LEB128, signed
// ones zigzagged first; the pointer is written as its move from where it was. What follows the
// byte:
//
//    0  nothing: only the count of reads answered as before
//    1  key pressed: key, character, modifiers      2  key let go: key, modifiers
//    3  pointer moved by at most 8 in x and y: one byte, four bits each
//    4  pointer moved: x, y                         5  mouse button: button (+128 pressed), x, y
//    6  pad axis: one byte (pad * 8 + axis), then its move from the value it last sent
//    7  pad button: pad, button, pressed
//    8  any other event: its type and what it holds
//    9  the next event was taken by a wait, after this many milliseconds
//   10  keys held: how many changed (at least one), then each once, lowest first
//   11  pointer and buttons: x, y, buttons
//   12  pads, where they differ from what their events said: one byte of flags (1: how many
//       open follows, 2: the buttons that changed follow as bits, 4 << axis: that axis's move)
//   13  pads opened: how many
//   14  a mark: 1 a level loaded (index, folder, digest), 2 a frame's state (the frame, then
//       32-bit words), 3 the run's end (result, last frame), 4 the run's score entered the top
//       ten (score, level index), before its name is asked for
//   15  pad axis of a pad past the eighth or an axis past the eighth: pad, axis, value
#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "game/record/record.h"

namespace {

enum Op {
    OP_RUN,
    OP_KEY_DOWN,
    OP_KEY_UP,
    OP_MOTION_SMALL,
    OP_MOTION,
    OP_BUTTON,
    OP_PAD_AXIS,
    OP_PAD_BUTTON,
    OP_OTHER_EVENT,
    OP_WAITED,
    OP_KEYS,
    OP_MOUSE,
    OP_PADS,
    OP_OPEN_PADS,
    OP_MARK,
    OP_PAD_AXIS_FAR,
};
enum Mark { MARK_LEVEL = 1,
            MARK_FRAME = 2,
            MARK_END = 3,
            MARK_ENTRY = 4 };

constexpr int MAX_FRAME_WORDS = 64;
// The pads' flags byte.
constexpr unsigned PADS_CONNECTED = 1, PADS_BUTTONS = 2, PADS_FIRST_AXIS = 4;
static_assert(PAD_AXIS_COUNT <= 6, "the axes of the pads' item fit its flags byte");
// Reads answered as before in one item: a longer run is written as several items, so that a few
// bytes never stand for more than one item read back.
constexpr uint64_t MOST_DEFAULTS = UINT32_MAX;
constexpr const char* MAGIC = "kelpwar-run";

void put_number(std::string& out, uint64_t v) {
    while (v >= 0x80) {
        out += char(uint8_t(v) | 0x80);
        v >>= 7;
    }
    out += char(uint8_t(v));
}

uint64_t zigzag(int64_t v) { return (uint64_t(v) << 1) ^ uint64_t(v >> 63); }
int64_t unzigzag(uint64_t v) { return int64_t(v >> 1) ^ -int64_t(v & 1); }

void put_signed(std::string& out, int64_t v) { put_number(out, zigzag(v)); }

void put_fixed(std::string& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += char(uint8_t(v >> (8 * i)));
}

std::string hex(uint64_t v, int digits) {
    char text[24];
    std::snprintf(text, sizeof text, "%0*" PRIx64, digits, v);
    return text;
}

}  // namespace

// ---- Writing ----

RunEncoder::RunEncoder() = default;

// Counts the parts as the reader makes them: each run of reads answered as before is one, and so is
// each answer (a wait and the event it took are one).
void RunEncoder::item(int op, bool a_part) {
    for (; defaults_ > MOST_DEFAULTS; defaults_ -= MOST_DEFAULTS) {
        bytes_ += char(uint8_t(OP_RUN | 0xF0));
        put_number(bytes_, MOST_DEFAULTS - 15);
        ++parts_;
    }
    if (defaults_ > 0) ++parts_;
    if (op != OP_RUN && a_part && !waited_event_) ++parts_;
    if (defaults_ < 15) {
        bytes_ += char(uint8_t(op | (defaults_ << 4)));
    } else {
        bytes_ += char(uint8_t(op | 0xF0));
        put_number(bytes_, defaults_ - 15);
    }
    defaults_ = 0;
}

void RunEncoder::settle() {
    if (defaults_ > 0) item(OP_RUN);
}

size_t RunEncoder::parts() const { return parts_ + size_t((defaults_ + MOST_DEFAULTS - 1) / MOST_DEFAULTS); }

size_t RunEncoder::memory() const { return parts() * sizeof(RunItem) + blocks_; }

void RunEncoder::forget() {
    std::string().swap(bytes_);
    parts_ = 0;
    blocks_ = 0;
    defaults_ = 0;
}

// Writes the event and makes it what the file gives back: only what the file holds of it stays.
void RunEncoder::event_body(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
            item(OP_KEY_DOWN);
            put_number(bytes_, e.key.keysym.sym);
            put_number(bytes_, e.key.keysym.unicode);
            put_number(bytes_, e.key.keysym.mod);
            return;
        case SDL_KEYUP:
            item(OP_KEY_UP);
            put_number(bytes_, e.key.keysym.sym);
            put_number(bytes_, e.key.keysym.mod);
            return;
        case SDL_MOUSEMOTION: {
            const int dx = e.motion.x - pointer_x_, dy = e.motion.y - pointer_y_;
            if (dx >= -8 && dx <= 7 && dy >= -8 && dy <= 7) {
                item(OP_MOTION_SMALL);
                bytes_ += char(uint8_t(zigzag(dx) << 4 | zigzag(dy)));
            } else {
                item(OP_MOTION);
                put_signed(bytes_, dx);
                put_signed(bytes_, dy);
            }
            pointer_x_ = e.motion.x;
            pointer_y_ = e.motion.y;
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            item(OP_BUTTON);
            put_number(bytes_, (e.button.button & 0x7F) | (e.type == SDL_MOUSEBUTTONDOWN ? 0x80 : 0));
            put_signed(bytes_, e.button.x - pointer_x_);
            put_signed(bytes_, e.button.y - pointer_y_);
            pointer_x_ = e.button.x;
            pointer_y_ = e.button.y;
            return;
        case SDL_JOYAXISMOTION:
            if (e.jaxis.which < NEAR_PADS && e.jaxis.axis < NEAR_AXES) {
                int16_t& last = axis_sent_[e.jaxis.which][e.jaxis.axis];
                item(OP_PAD_AXIS);
                bytes_ += char(uint8_t(e.jaxis.which * NEAR_AXES + e.jaxis.axis));
                put_signed(bytes_, int64_t(e.jaxis.value) - last);
                last = e.jaxis.value;
            } else {
                item(OP_PAD_AXIS_FAR);
                put_number(bytes_, e.jaxis.which);
                put_number(bytes_, e.jaxis.axis);
                put_signed(bytes_, e.jaxis.value);
            }
            if (e.jaxis.axis < PAD_AXIS_COUNT) told_.axes[e.jaxis.axis] = e.jaxis.value;
            return;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            item(OP_PAD_BUTTON);
            put_number(bytes_, e.jbutton.which);
            put_number(bytes_, e.jbutton.button);
            put_number(bytes_, e.type == SDL_JOYBUTTONDOWN ? 1 : 0);
            if (e.jbutton.button < PAD_BUTTON_COUNT) told_.buttons[e.jbutton.button] = e.type == SDL_JOYBUTTONDOWN;
            return;
        default:
            item(OP_OTHER_EVENT);
            put_number(bytes_, e.type);
            switch (e.type) {
                case SDL_ACTIVEEVENT:
                    put_number(bytes_, e.active.gain);
                    put_number(bytes_, e.active.state);
                    break;
                case SDL_JOYHATMOTION:
                    put_number(bytes_, e.jhat.which);
                    put_number(bytes_, e.jhat.hat);
                    put_number(bytes_, e.jhat.value);
                    break;
                case SDL_JOYBALLMOTION:
                    put_number(bytes_, e.jball.which);
                    put_number(bytes_, e.jball.ball);
                    put_signed(bytes_, e.jball.xrel);
                    put_signed(bytes_, e.jball.yrel);
                    break;
                case SDL_VIDEORESIZE:  // as as_recorded gives it back
                    put_number(bytes_, uint32_t(std::clamp(e.resize.w, 0, 65535)));
                    put_number(bytes_, uint32_t(std::clamp(e.resize.h, 0, 65535)));
                    break;
                default:
                    break;
            }
            return;
    }
}

SDL_Event as_recorded(const SDL_Event& e) {
    SDL_Event out;
    std::memset(&out, 0, sizeof out);
    out.type = e.type;
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            out.key.state = e.type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            out.key.keysym.sym = e.key.keysym.sym;
            out.key.keysym.mod = e.key.keysym.mod;
            if (e.type == SDL_KEYDOWN) out.key.keysym.unicode = e.key.keysym.unicode;
            break;
        case SDL_MOUSEMOTION:
            out.motion.x = e.motion.x;
            out.motion.y = e.motion.y;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            out.button.button = e.button.button & 0x7F;
            out.button.state = e.type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            out.button.x = e.button.x;
            out.button.y = e.button.y;
            break;
        case SDL_JOYAXISMOTION:
            out.jaxis.which = e.jaxis.which;
            out.jaxis.axis = e.jaxis.axis;
            out.jaxis.value = e.jaxis.value;
            break;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            out.jbutton.which = e.jbutton.which;
            out.jbutton.button = e.jbutton.button;
            out.jbutton.state = e.type == SDL_JOYBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            break;
        case SDL_ACTIVEEVENT:
            out.active.gain = e.active.gain;
            out.active.state = e.active.state;
            break;
        case SDL_JOYHATMOTION:
            out.jhat.which = e.jhat.which;
            out.jhat.hat = e.jhat.hat;
            out.jhat.value = e.jhat.value;
            break;
        case SDL_JOYBALLMOTION:
            out.jball.which = e.jball.which;
            out.jball.ball = e.jball.ball;
            out.jball.xrel = e.jball.xrel;
            out.jball.yrel = e.jball.yrel;
            break;
        case SDL_VIDEORESIZE:
            out.resize.w = std::clamp(e.resize.w, 0, 65535);
            out.resize.h = std::clamp(e.resize.h, 0, 65535);
            break;
        default:
            break;
    }
    return out;
}

void RunEncoder::poll(const SDL_Event* event) {
    if (!event) {
        ++defaults_;
        return;
    }
    event_body(*event);
}

void RunEncoder::wait(const SDL_Event& event, uint32_t waited_ms) {
    item(OP_WAITED);
    put_number(bytes_, waited_ms);
    waited_event_ = true;  // one part with its wait
    event_body(event);
    waited_event_ = false;
}

void RunEncoder::keys(const uint8_t* state) {
    uint16_t changed[SDLK_LAST];
    int count = 0;
    for (int k = 0; k < SDLK_LAST; ++k)
        if ((state[k] != 0) != (held_[k] != 0)) {
            changed[count++] = uint16_t(k);
            held_[k] = state[k] != 0;
        }
    if (count == 0) {
        ++defaults_;
        return;
    }
    item(OP_KEYS);
    put_number(bytes_, uint64_t(count));
    for (int i = 0; i < count; ++i) put_number(bytes_, changed[i]);
}

void RunEncoder::mouse(int x, int y, uint8_t buttons) {
    if (x == pointer_x_ && y == pointer_y_ && buttons == buttons_) {
        ++defaults_;
        return;
    }
    item(OP_MOUSE);
    put_signed(bytes_, int64_t(x) - pointer_x_);
    put_signed(bytes_, int64_t(y) - pointer_y_);
    put_number(bytes_, buttons);
    pointer_x_ = x;
    pointer_y_ = y;
    buttons_ = buttons;
}

void RunEncoder::pads(const PadState& pads) {
    const int connected = std::clamp(pads.connected, 0, MAX_OPEN_PADS);
    unsigned flags = 0;
    uint64_t buttons = 0;
    if (connected != told_.connected) flags |= PADS_CONNECTED;
    for (int b = 0; b < PAD_BUTTON_COUNT; ++b)
        if ((pads.buttons[b] != 0) != (told_.buttons[b] != 0)) buttons |= uint64_t(1) << b;
    if (buttons) flags |= PADS_BUTTONS;
    for (int a = 0; a < PAD_AXIS_COUNT; ++a)
        if (pads.axes[a] != told_.axes[a]) flags |= PADS_FIRST_AXIS << a;
    if (flags == 0) {
        ++defaults_;
        return;
    }
    item(OP_PADS);
    bytes_ += char(uint8_t(flags));
    if (flags & PADS_CONNECTED) put_number(bytes_, uint64_t(connected));
    if (flags & PADS_BUTTONS) put_number(bytes_, buttons);
    for (int a = 0; a < PAD_AXIS_COUNT; ++a)
        if (flags & (PADS_FIRST_AXIS << a)) put_signed(bytes_, int64_t(pads.axes[a]) - told_.axes[a]);
    told_ = pads;
    told_.connected = connected;
    for (int b = 0; b < PAD_BUTTON_COUNT; ++b) told_.buttons[b] = pads.buttons[b] != 0;
}

void RunEncoder::open_pads(int count) {
    if (count == open_) {
        ++defaults_;
        return;
    }
    item(OP_OPEN_PADS);
    put_number(bytes_, uint64_t(std::max(0, count)));
    open_ = std::max(0, count);
}

void RunEncoder::level(int index, const std::string& directory, uint64_t digest) {
    item(OP_MARK);
    put_number(bytes_, MARK_LEVEL);
    put_number(bytes_, uint64_t(std::max(0, index)));
    put_number(bytes_, directory.size());
    bytes_ += directory;
    put_fixed(bytes_, digest, 8);
    if (directory.size() > std::string().capacity()) blocks_ += recording_block_memory(LEVEL_DIRECTORY_SIZE);
}

void RunEncoder::frame_check(int32_t frame, const std::vector<uint32_t>& words) {
    item(OP_MARK);
    put_number(bytes_, MARK_FRAME);
    put_signed(bytes_, frame);
    const size_t count = std::min<size_t>(words.size(), MAX_FRAME_WORDS);
    put_number(bytes_, count);
    for (size_t i = 0; i < count; ++i) put_fixed(bytes_, words[i], 4);
    if (count > 0) blocks_ += recording_block_memory(count * sizeof(uint32_t));
}

void RunEncoder::entry(int32_t score, int32_t level) {
    item(OP_MARK);
    put_number(bytes_, MARK_ENTRY);
    put_signed(bytes_, score);
    put_signed(bytes_, level);
}

void RunEncoder::end(int result, int32_t last_frame) {
    item(OP_MARK);
    put_number(bytes_, MARK_END);
    put_signed(bytes_, result);
    put_signed(bytes_, last_frame);
}

std::string header_text(const RunHeader& h) {
    std::string out;
    out += std::string(MAGIC) + " " + std::to_string(h.format) + "\n";
    out += "game " + h.game_version + "\n";
    out += "content " + hex(h.content, 16) + "\n";
    out += "options effects " + std::to_string(h.effect1) + " " + std::to_string(h.effect2) + " sound " +
           std::to_string(h.sound) + "\n";
    out += std::string("start ") + (h.start == RunStart::CODE ? "code " : "new-game ") + std::to_string(h.level) +
           " " + h.directory + " score " + std::to_string(h.score) + " planes " + std::to_string(h.planes) + "\n";
    out += "random " + hex(h.random, 8) + "\n";
    out += "pointer " + std::to_string(h.pointer_x) + " " + std::to_string(h.pointer_y) + "\n";
    for (const TopTenEntry& e : h.top_ten.entries) {
        std::string name;
        for (size_t i = 0; i < sizeof e.name && e.name[i]; ++i) name += hex(uint8_t(e.name[i]), 2);
        out += "top " + std::to_string(e.score) + " " + std::to_string(e.level) + " " + (name.empty() ? "-" : name) +
               "\n";
    }
    for (const std::string& line : play_setting_lines(h.controls)) out += "control " + line + "\n";
    out += "input\n";
    return out;
}

// ---- Reading ----

namespace {

constexpr size_t MAX_HEADER_LINE = 512;
constexpr int HEADER_LINES = 7 + TOP_TEN_SIZE;  // before the line "input"

// The words of a header line, without copying them: a header is read for every file in the
// runs folder and for every input the fuzzer tries.
class Words {
public:
    explicit Words(std::string_view line) {
        size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && line[i] == ' ') ++i;
            const size_t start = i;
            while (i < line.size() && line[i] != ' ') ++i;
            if (i == start) continue;
            if (count_ == MOST) {
                ++count_;  // more than any header line has: its size never matches
                return;
            }
            words_[count_++] = line.substr(start, i - start);
        }
    }
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    std::string_view operator[](size_t i) const { return i < MOST ? words_[i] : std::string_view(); }

private:
    static constexpr size_t MOST = 10;
    std::string_view words_[MOST];
    size_t count_ = 0;
};

bool whole_number(std::string_view word, int64_t low, int64_t high, int32_t& value) {
    if (word.empty() || word.size() > 12) return false;
    size_t i = word[0] == '-' ? 1 : 0;
    if (i == word.size()) return false;
    int64_t v = 0;
    for (; i < word.size(); ++i) {
        if (word[i] < '0' || word[i] > '9') return false;
        v = v * 10 + (word[i] - '0');
    }
    if (word[0] == '-') v = -v;
    if (v < low || v > high) return false;
    value = int32_t(v);
    return true;
}

bool hex_number(std::string_view word, size_t digits, uint64_t& value) {
    if (word.size() != digits) return false;
    value = 0;
    for (char c : word) {
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else return false;
        value = value << 4 | uint64_t(d);
    }
    return true;
}

// The bytes of the input, read from the front; every read says whether the bytes held it.
class Bytes {
public:
    Bytes(const std::string& text, size_t from) : text_(text), at_(from) {}
    bool done() const { return at_ >= text_.size(); }
    size_t at() const { return at_; }
    bool byte(uint8_t& v) {
        if (done()) return false;
        v = uint8_t(text_[at_++]);
        return true;
    }
    bool number(uint64_t& v) {
        v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            uint8_t b;
            if (!byte(b)) return false;
            v |= uint64_t(b & 0x7F) << shift;
            if (!(b & 0x80)) return true;
        }
        bad_ = true;
        return false;
    }
    bool number(uint64_t& v, uint64_t high) {
        if (!number(v)) return false;
        if (v > high) bad_ = true;
        return !bad_;
    }
    bool signed_number(int64_t& v, int64_t low, int64_t high) {
        uint64_t u;
        if (!number(u)) return false;
        v = unzigzag(u);
        if (v < low || v > high) bad_ = true;
        return !bad_;
    }
    bool fixed(uint64_t& v, int bytes) {
        if (text_.size() - at_ < size_t(bytes) || done()) {
            at_ = text_.size();
            return false;
        }
        v = 0;
        for (int i = 0; i < bytes; ++i) v |= uint64_t(uint8_t(text_[at_ + i])) << (8 * i);
        at_ += size_t(bytes);
        return true;
    }
    bool take(std::string& out, size_t count) {
        if (text_.size() - at_ < count) {
            at_ = text_.size();
            return false;
        }
        out.assign(text_, at_, count);
        at_ += count;
        return true;
    }
    bool bad() const { return bad_; }
    void mark_bad() { bad_ = true; }

private:
    const std::string& text_;
    size_t at_;
    bool bad_ = false;
};

SDL_Event blank(uint8_t type) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    return e;
}

// The state an item's moves are measured from, as the writer kept it.
struct Reading {
    int64_t pointer_x = 0, pointer_y = 0;
    uint8_t buttons = 0;
    PadState told;  // the pads as their events and items said
    int16_t axis_sent[NEAR_PADS][NEAR_AXES] = {};
    HeldKeys held;
};

// A move of the pointer in an event: from wherever the last read left it (a look at the pointer
// may have found it anywhere) to a place an event can hold, 0 to 65535.
constexpr int64_t MOST_POINTER_MOVE = int64_t(1) << 32;

// The event of an op; false when the bytes ran out or held something no event can be.
bool read_event(int op, Bytes& in, Reading& r, SDL_Event& e) {
    uint64_t a = 0, b = 0, c = 0;
    int64_t sx = 0, sy = 0;
    switch (op) {
        case OP_KEY_DOWN:
            if (!in.number(a, SDLK_LAST - 1) || !in.number(b, 0xFFFF) || !in.number(c, 0xFFFF)) return false;
            e = blank(SDL_KEYDOWN);
            e.key.state = SDL_PRESSED;
            e.key.keysym.sym = SDLKey(a);
            e.key.keysym.unicode = uint16_t(b);
            e.key.keysym.mod = SDLMod(c);
            return true;
        case OP_KEY_UP:
            if (!in.number(a, SDLK_LAST - 1) || !in.number(c, 0xFFFF)) return false;
            e = blank(SDL_KEYUP);
            e.key.state = SDL_RELEASED;
            e.key.keysym.sym = SDLKey(a);
            e.key.keysym.mod = SDLMod(c);
            return true;
        case OP_MOTION_SMALL: {
            uint8_t packed;
            if (!in.byte(packed)) return false;
            sx = unzigzag(packed >> 4);
            sy = unzigzag(packed & 0x0F);
            [[fallthrough]];
        }
        case OP_MOTION:
            if (op == OP_MOTION && (!in.signed_number(sx, -MOST_POINTER_MOVE, MOST_POINTER_MOVE) ||
                                    !in.signed_number(sy, -MOST_POINTER_MOVE, MOST_POINTER_MOVE)))
                return false;
            if (r.pointer_x + sx < 0 || r.pointer_x + sx > 65535 || r.pointer_y + sy < 0 || r.pointer_y + sy > 65535) {
                in.mark_bad();
                return false;
            }
            r.pointer_x += sx;
            r.pointer_y += sy;
            e = blank(SDL_MOUSEMOTION);
            e.motion.x = Uint16(r.pointer_x);
            e.motion.y = Uint16(r.pointer_y);
            return true;
        case OP_BUTTON:
            if (!in.number(a, 0xFF) || !in.signed_number(sx, -MOST_POINTER_MOVE, MOST_POINTER_MOVE) ||
                !in.signed_number(sy, -MOST_POINTER_MOVE, MOST_POINTER_MOVE))
                return false;
            if (r.pointer_x + sx < 0 || r.pointer_x + sx > 65535 || r.pointer_y + sy < 0 || r.pointer_y + sy > 65535) {
                in.mark_bad();
                return false;
            }
            r.pointer_x += sx;
            r.pointer_y += sy;
            e = blank((a & 0x80) ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP);
            e.button.button = Uint8(a & 0x7F);
            e.button.state = (a & 0x80) ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = Uint16(r.pointer_x);
            e.button.y = Uint16(r.pointer_y);
            return true;
        case OP_PAD_AXIS: {
            uint8_t place;
            if (!in.byte(place)) return false;
            a = place / NEAR_AXES;
            b = place % NEAR_AXES;
            if (a >= NEAR_PADS) {
                in.mark_bad();
                return false;
            }
            int16_t& last = r.axis_sent[a][b];
            if (!in.signed_number(sx, -65535, 65535)) return false;
            if (last + sx < -32768 || last + sx > 32767) {
                in.mark_bad();
                return false;
            }
            last = int16_t(last + sx);
            sx = last;
            [[fallthrough]];
        }
        case OP_PAD_AXIS_FAR:
            if (op == OP_PAD_AXIS_FAR &&
                (!in.number(a, 0xFF) || !in.number(b, 0xFF) || !in.signed_number(sx, -32768, 32767)))
                return false;
            e = blank(SDL_JOYAXISMOTION);
            e.jaxis.which = Uint8(a);
            e.jaxis.axis = Uint8(b);
            e.jaxis.value = Sint16(sx);
            if (b < PAD_AXIS_COUNT) r.told.axes[b] = Sint16(sx);
            return true;
        case OP_PAD_BUTTON:
            if (!in.number(a, 0xFF) || !in.number(b, 0xFF) || !in.number(c, 1)) return false;
            e = blank(c ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP);
            e.jbutton.which = Uint8(a);
            e.jbutton.button = Uint8(b);
            e.jbutton.state = c ? SDL_PRESSED : SDL_RELEASED;
            if (b < PAD_BUTTON_COUNT) r.told.buttons[b] = c != 0;
            return true;
        case OP_OTHER_EVENT:
            if (!in.number(a, SDL_NUMEVENTS - 1)) return false;
            e = blank(uint8_t(a));
            switch (a) {
                case SDL_ACTIVEEVENT:
                    if (!in.number(b, 0xFF) || !in.number(c, 0xFF)) return false;
                    e.active.gain = Uint8(b);
                    e.active.state = Uint8(c);
                    return true;
                case SDL_JOYHATMOTION: {
                    uint64_t value;
                    if (!in.number(b, 0xFF) || !in.number(c, 0xFF) || !in.number(value, 0xFF)) return false;
                    e.jhat.which = Uint8(b);
                    e.jhat.hat = Uint8(c);
                    e.jhat.value = Uint8(value);
                    return true;
                }
                case SDL_JOYBALLMOTION:
                    if (!in.number(b, 0xFF) || !in.number(c, 0xFF) || !in.signed_number(sx, -32768, 32767) ||
                        !in.signed_number(sy, -32768, 32767))
                        return false;
                    e.jball.which = Uint8(b);
                    e.jball.ball = Uint8(c);
                    e.jball.xrel = Sint16(sx);
                    e.jball.yrel = Sint16(sy);
                    return true;
                case SDL_VIDEORESIZE:
                    if (!in.number(b, 65535) || !in.number(c, 65535)) return false;
                    e.resize.w = int(b);
                    e.resize.h = int(c);
                    return true;
                case SDL_KEYDOWN:
                case SDL_KEYUP:
                case SDL_MOUSEMOTION:
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                case SDL_JOYAXISMOTION:
                case SDL_JOYBUTTONDOWN:
                case SDL_JOYBUTTONUP:
                    in.mark_bad();  // these have items of their own
                    return false;
                default:
                    return true;
            }
        default:
            in.mark_bad();
            return false;
    }
}

// One item; false when the bytes ran out (cut short) or, with in.bad(), held nonsense.
bool read_item(Bytes& in, Reading& r, std::vector<RunItem>& items) {
    uint8_t first;
    if (!in.byte(first)) return false;
    uint64_t before = first >> 4;
    if (before == 15) {
        uint64_t more;
        if (!in.number(more, MOST_DEFAULTS - 15)) return false;
        before += more;
    }
    const int op = first & 0x0F;
    if (op == OP_RUN && before == 0) {
        in.mark_bad();  // a run of no reads is never written
        return false;
    }
    if (before > 0) {
        RunItem run;
        run.type = RunItem::DEFAULTS;
        run.count = uint32_t(before);
        items.push_back(run);
    }
    // The reads before a cut are kept: they were played.
    auto fail = [] { return false; };
    RunItem it;
    uint64_t a = 0, b = 0;
    int64_t sx = 0, sy = 0;
    switch (op) {
        case OP_RUN:
            return true;
        case OP_WAITED: {
            if (!in.number(a, UINT32_MAX)) return fail();
            uint8_t next;
            if (!in.byte(next)) return fail();
            if ((next >> 4) != 0) {
                in.mark_bad();  // the waited event follows at once
                return fail();
            }
            it.type = RunItem::EVENT;
            it.waited = true;
            it.count = uint32_t(a);
            const int event_op = next & 0x0F;
            if (!read_event(event_op, in, r, it.event)) return fail();
            // A click or a move taken by a wait moves the pointer as one taken from the queue.
            if (event_op == OP_MOTION || event_op == OP_MOTION_SMALL || event_op == OP_BUTTON) {
                it.x = int32_t(r.pointer_x);
                it.y = int32_t(r.pointer_y);
            }
            break;
        }
        case OP_KEYS: {
            // The writer names each changed key once, lowest first, and writes no change of none.
            if (!in.number(a, SDLK_LAST)) return fail();
            if (a == 0) {
                in.mark_bad();
                return fail();
            }
            int64_t last = -1;
            for (uint64_t i = 0; i < a; ++i) {
                if (!in.number(b, SDLK_LAST - 1)) return fail();
                if (int64_t(b) <= last) {
                    in.mark_bad();
                    return fail();
                }
                last = int64_t(b);
                r.held.flip(int(b));
            }
            it.type = RunItem::KEYS;
            it.keys = r.held;
            break;
        }
        case OP_MOUSE:
            if (!in.signed_number(sx, -(int64_t(1) << 32), int64_t(1) << 32) ||
                !in.signed_number(sy, -(int64_t(1) << 32), int64_t(1) << 32) || !in.number(a, 0xFF))
                return fail();
            if (std::abs(r.pointer_x + sx) > INT32_MAX || std::abs(r.pointer_y + sy) > INT32_MAX) {
                in.mark_bad();
                return fail();
            }
            r.pointer_x += sx;
            r.pointer_y += sy;
            r.buttons = uint8_t(a);
            it.type = RunItem::MOUSE;
            it.x = int32_t(r.pointer_x);
            it.y = int32_t(r.pointer_y);
            it.buttons = r.buttons;
            break;
        case OP_PADS: {
            uint8_t flags;
            if (!in.byte(flags)) return fail();
            PadState p = r.told;
            uint64_t value;
            if (flags & PADS_CONNECTED) {
                if (!in.number(value, MAX_OPEN_PADS)) return fail();
                p.connected = int(value);
            }
            if (flags & PADS_BUTTONS) {
                if (!in.number(value, (1u << PAD_BUTTON_COUNT) - 1)) return fail();
                for (int bt = 0; bt < PAD_BUTTON_COUNT; ++bt)
                    if ((value >> bt) & 1) p.buttons[bt] = !p.buttons[bt];
            }
            for (int ax = 0; ax < PAD_AXIS_COUNT; ++ax) {
                if (!(flags & (PADS_FIRST_AXIS << ax))) continue;
                if (!in.signed_number(sx, -65535, 65535)) return fail();
                const int64_t moved = p.axes[ax] + sx;
                if (moved < -32768 || moved > 32767) {
                    in.mark_bad();
                    return fail();
                }
                p.axes[ax] = int16_t(moved);
            }
            r.told = p;
            it.type = RunItem::PADS;
            it.pads = p;
            break;
        }
        case OP_OPEN_PADS:
            if (!in.number(a, MAX_OPEN_PADS)) return fail();
            it.type = RunItem::OPEN_PADS;
            it.count = uint32_t(a);
            break;
        case OP_MARK: {
            if (!in.number(a, MARK_ENTRY)) return fail();
            if (a == MARK_LEVEL) {
                uint64_t length;
                if (!in.number(b, MAX_LEVELS - 1) || !in.number(length, LEVEL_DIRECTORY_SIZE - 1) ||
                    !in.take(it.directory, length) || !in.fixed(it.digest, 8))
                    return fail();
                it.type = RunItem::LEVEL;
                it.count = uint32_t(b);
            } else if (a == MARK_FRAME) {
                uint64_t count;
                if (!in.signed_number(sx, INT32_MIN, INT32_MAX) || !in.number(count, MAX_FRAME_WORDS)) return fail();
                it.type = RunItem::FRAME_CHECK;
                it.frame = int32_t(sx);
                it.words.reserve(count);
                for (uint64_t i = 0; i < count; ++i) {
                    uint64_t word;
                    if (!in.fixed(word, 4)) return fail();
                    it.words.push_back(uint32_t(word));
                }
            } else if (a == MARK_END) {
                if (!in.signed_number(sx, INT32_MIN, INT32_MAX) || !in.signed_number(sy, INT32_MIN, INT32_MAX))
                    return fail();
                it.type = RunItem::END;
                it.count = uint32_t(sx);
                it.frame = int32_t(sy);
            } else if (a == MARK_ENTRY) {
                if (!in.signed_number(sx, INT32_MIN, INT32_MAX) || !in.signed_number(sy, INT32_MIN, INT32_MAX))
                    return fail();
                it.type = RunItem::ENTRY;
                it.x = int32_t(sx);
                it.y = int32_t(sy);
            } else {
                in.mark_bad();
                return fail();
            }
            break;
        }
        default:
            it.type = RunItem::EVENT;
            if (!read_event(op, in, r, it.event)) return fail();
            if (op == OP_MOTION || op == OP_MOTION_SMALL || op == OP_BUTTON) {
                it.x = int32_t(r.pointer_x);
                it.y = int32_t(r.pointer_y);
            }
            break;
    }
    items.push_back(std::move(it));
    return true;
}

bool read_header(const std::string& bytes, size_t& at, RunHeader& h, std::string& error) {
    int line_number = 0;
    int tops = 0;
    for (;;) {
        const size_t end = bytes.find('\n', at);
        if (end == std::string::npos || end - at > MAX_HEADER_LINE) {
            if (line_number == 0) error = "not a Kelpwar recording";
            else if (end == std::string::npos) error = "the recording's header is cut short";
            else error = "line " + std::to_string(line_number + 1) + " of the header is longer than any line of a recording";
            return false;
        }
        const std::string_view line = std::string_view(bytes).substr(at, end - at);
        at = end + 1;
        ++line_number;
        const Words w(line);
        auto wrong = [&](const char* expected) {
            error = "line " + std::to_string(line_number) + " of the header should read: " + expected;
            return false;
        };
        if (line_number == 1) {
            int32_t version = 0;
            if (w.size() != 2 || w[0] != MAGIC || !whole_number(w[1], 1, 1000000, version)) {
                error = "not a Kelpwar recording";
                return false;
            }
            if (version != RUN_FORMAT_VERSION) {
                error = "the recording is of format " + std::to_string(version) + "; this game reads format " +
                        std::to_string(RUN_FORMAT_VERSION);
                return false;
            }
            h.format = version;
            continue;
        }
        if (w.empty()) return wrong("a header line");
        if (w[0] == "input") {
            if (line_number < HEADER_LINES + 1 || w.size() != 1) return wrong("the whole header before input");
            return true;
        }
        if (w[0] == "control" && line_number > HEADER_LINES) {
            if (line_number > HEADER_LINES + MAX_CONTROL_LINES) return wrong("input");
            const std::string problem = apply_config_line(h.controls, line.substr(line.find("control") + 7));
            if (!problem.empty()) {
                error = "line " + std::to_string(line_number) + " of the header: " + problem;
                return false;
            }
            continue;
        }
        if (w[0] == "game" && line_number == 2) {
            if (w.size() != 2) return wrong("game <version>");
            h.game_version = std::string(w[1]);
        } else if (w[0] == "content" && line_number == 3) {
            if (w.size() != 2 || !hex_number(w[1], 16, h.content)) return wrong("content <16 hex digits>");
        } else if (w[0] == "options" && line_number == 4) {
            if (w.size() != 6 || w[1] != "effects" || !whole_number(w[2], 0, 1, h.effect1) ||
                !whole_number(w[3], 0, 1, h.effect2) || w[4] != "sound" || !whole_number(w[5], 0, 1, h.sound))
                return wrong("options effects <0|1> <0|1> sound <0|1>");
        } else if (w[0] == "start" && line_number == 5) {
            if (w.size() != 8 || (w[1] != "new-game" && w[1] != "code") ||
                !whole_number(w[2], 0, MAX_LEVELS - 1, h.level) || w[3].size() >= LEVEL_DIRECTORY_SIZE ||
                w[4] != "score" || !whole_number(w[5], INT32_MIN, INT32_MAX, h.score) || w[6] != "planes" ||
                !whole_number(w[7], INT32_MIN, INT32_MAX, h.planes))
                return wrong("start new-game|code <level> <folder> score <n> planes <n>");
            h.start = w[1] == "code" ? RunStart::CODE : RunStart::NEW_GAME;
            h.directory = std::string(w[3]);
        } else if (w[0] == "random" && line_number == 6) {
            uint64_t random = 0;
            if (w.size() != 2 || !hex_number(w[1], 8, random)) return wrong("random <8 hex digits>");
            h.random = uint32_t(random);
        } else if (w[0] == "pointer" && line_number == 7) {
            if (w.size() != 3 || !whole_number(w[1], INT32_MIN, INT32_MAX, h.pointer_x) ||
                !whole_number(w[2], INT32_MIN, INT32_MAX, h.pointer_y))
                return wrong("pointer <x> <y>");
        } else if (w[0] == "top" && line_number == 8 + tops && tops < TOP_TEN_SIZE) {
            TopTenEntry& e = h.top_ten.entries[tops++];
            if (w.size() != 4 || !whole_number(w[1], INT32_MIN, INT32_MAX, e.score) ||
                !whole_number(w[2], INT32_MIN, INT32_MAX, e.level))
                return wrong("top <score> <level> <name in hex>");
            uint64_t c = 0;
            if (w[3] != "-") {
                if (w[3].size() % 2 != 0 || w[3].size() / 2 >= sizeof e.name) return wrong("top <score> <level> <name in hex>");
                for (size_t i = 0; i < w[3].size() / 2; ++i) {
                    if (!hex_number(w[3].substr(2 * i, 2), 2, c) || c == 0) return wrong("top <score> <level> <name in hex>");
                    e.name[i] = char(c);
                }
            }
        } else if (line_number > HEADER_LINES) {
            return wrong("control <setting> or input");
        } else {
            static const char* const EXPECTED[] = {"", "", "game <version>", "content <digest>", "options ...",
                                                   "start ...", "random <state>", "pointer <x> <y>"};
            return wrong(line_number < 8 ? EXPECTED[line_number] : "top <score> <level> <name>");
        }
    }
}

}  // namespace

namespace {

// A run's parts and its levels' folders never reach the memory cap: the cap on parts is what ends
// a long recording, and the memory cap bounds the blocks a file not written by a run may hold.
static_assert(MAX_RECORDING_ITEMS * sizeof(RunItem) + MAX_LEVELS * recording_block_memory(LEVEL_DIRECTORY_SIZE) <
                  MAX_RECORDING_MEMORY,
              "the parts of a run fit the memory cap");

// The memory a part read back takes: its own size and the blocks it holds.
size_t part_memory(const RunItem& it) {
    size_t memory = sizeof(RunItem);
    if (it.directory.capacity() > std::string().capacity()) memory += recording_block_memory(it.directory.capacity() + 1);
    if (it.words.capacity() > 0) memory += recording_block_memory(it.words.capacity() * sizeof(uint32_t));
    return memory;
}

// Counts the parts of the input and the memory they take read back, holding one item at a time;
// false, with the line that refuses the recording, past either cap. Whatever else is wrong with
// the input is left to the reading that follows.
bool within_caps(const std::string& bytes, size_t at, size_t& parts, std::string& error) {
    Bytes in(bytes, at);
    Reading r;
    std::vector<RunItem> items;
    size_t memory = 0;
    parts = 0;
    while (!in.done()) {
        items.clear();
        const bool whole = read_item(in, r, items);
        parts += items.size();
        for (const RunItem& it : items) memory += part_memory(it);
        // Counted as the recorder counts them, which stops before the caps.
        if (parts > MAX_RECORDING_ITEMS) {
            error = "the recording is longer than any this game plays back (more than " +
                    std::to_string(MAX_RECORDING_ITEMS) + " parts)";
            return false;
        }
        if (memory > MAX_RECORDING_MEMORY) {
            error = "the recording would take more memory to read than any this game plays back (more than " +
                    std::to_string(MAX_RECORDING_MEMORY >> 20) + " MB)";
            return false;
        }
        if (!whole || (!items.empty() && items.back().type == RunItem::END)) break;
    }
    return true;
}

}  // namespace

bool read_recording(const std::string& bytes, Recording& out, std::string& error) {
    out = Recording{};
    if (bytes.size() > MAX_RECORDING_BYTES) {
        error = "the file is too large to be a recording";
        return false;
    }
    size_t at = 0;
    if (!read_header(bytes, at, out.header, error)) return false;
    // Counted before anything is kept, then read into one block of the parts' own size.
    size_t parts = 0;
    if (!within_caps(bytes, at, parts, error)) return false;
    out.items.reserve(parts);
    Bytes in(bytes, at);
    Reading r;
    while (!in.done()) {
        const size_t item_at = in.at();
        const bool whole = read_item(in, r, out.items);
        if (whole) {
            // An empty run (a zero byte) adds no item.
            if (!out.items.empty() && out.items.back().type == RunItem::END) {
                out.ended = true;
                break;
            }
            continue;
        }
        if (in.bad()) {
            error = "the recording's input makes no sense at byte " + std::to_string(item_at);
            return false;
        }
        out.cut = "the recording is cut short after " + std::to_string(item_at - at) + " bytes of input";
        break;
    }
    return true;
}

EntryMark recorded_entry(const std::string& bytes, int32_t& score, int32_t& level) {
    RunHeader header;
    std::string error;
    size_t at = 0;
    if (bytes.size() > MAX_RECORDING_BYTES || !read_header(bytes, at, header, error)) return EntryMark::UNREADABLE;
    Bytes in(bytes, at);
    Reading r;
    std::vector<RunItem> items;
    bool found = false;
    while (!in.done()) {
        items.clear();
        if (!read_item(in, r, items)) break;
        for (const RunItem& it : items)
            if (it.type == RunItem::ENTRY) {
                score = it.x;
                level = it.y;
                found = true;
            }
    }
    return found ? EntryMark::MARKED : EntryMark::UNMARKED;
}
