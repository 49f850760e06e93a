// The recording's one reader against what the encoder writes and against what no encoder writes:
// files cut at every length, other formats, broken header lines, nonsense input. The reader must
// never crash, never read past its bytes, and say in one line what is wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "game/autoplay/autoplay.h"
#include "game/record/record.h"
#include "support/support.h"

namespace {

using test::operator<<;  // failures name the case

// A header with every field away from its default.
RunHeader sample_header() {
    // The values here and the lines of SAMPLE_HEADER_TEXT must agree, since
    // HeaderTextIsExactAndReadsBack compares the two as text. The controls are not set, so the
    // control lines of that text are the ones a fresh RunHeader writes.
    RunHeader h;
    h.game_version = "1.2.3";
    h.content = 0x0123456789abcdefull;
    h.effect1 = 1;
    h.effect2 = 0;
    h.sound = 1;
    h.start = RunStart::CODE;
    h.level = 1;
    h.directory = "L2";
    h.score = 150;
    h.planes = 3;
    h.random = 0xdeadbeefu;
    h.pointer_x = 321;
    // A negative place shows that the pointer line carries a sign.
    h.pointer_y = -4;
    // Names go into the header as hex: A, d, a are 0x41, 0x64, 0x61, hence "416461". The eight
    // entries left unset come out as "top 0 0 -".
    std::strcpy(h.top_ten.entries[0].name, "Ada");  // NOLINT: a literal that fits
    h.top_ten.entries[0].score = 900;
    h.top_ten.entries[0].level = 3;
    std::strcpy(h.top_ten.entries[1].name, "Bo");  // NOLINT: a literal that fits
    h.top_ten.entries[1].score = 500;
    h.top_ten.entries[1].level = 2;
    return h;
}

// The broken-header cases name lines of this text by number, counted from 1: 2 to 7 are game to
// pointer, 8 to 17 the ten top lines, 18 to 33 the controls, 34 is input. Adding or moving a line
// shifts those numbers and the messages expected for them.
const char* const SAMPLE_HEADER_TEXT =
    "kelpwar-run 3\n"
    "game 1.2.3\n"
    "content 0123456789abcdef\n"
    "options effects 1 0 sound 1\n"
    "start code 1 L2 score 150 planes 3\n"
    "random deadbeef\n"
    "pointer 321 -4\n"
    "top 900 3 416461\n"
    "top 500 2 426f\n"
    "top 0 0 -\ntop 0 0 -\ntop 0 0 -\ntop 0 0 -\ntop 0 0 -\ntop 0 0 -\ntop 0 0 -\ntop 0 0 -\n"
    "control pad_aim_speed 100\n"
    "control pad_aim_invert no\n"
    "control pad_swap_sticks no\n"
    "control fire_toggle no\n"
    "control confirm_leave no\n"
    "control bind slower key:left pad:dpleft pad:leftx-\n"
    "control bind faster key:right pad:dpright pad:leftx+\n"
    "control bind fire mouse:left pad:a pad:righttrigger\n"
    "control bind plane mouse:right mouse:middle pad:x pad:lefttrigger\n"
    "control bind weapon key:tab pad:y pad:rightshoulder\n"
    "control bind pause key:p pad:start\n"
    "control bind leave key:escape pad:back\n"
    "control bind up key:up pad:dpup pad:lefty-\n"
    "control bind down key:down pad:dpdown pad:lefty+\n"
    "control bind choose key:return pad:a pad:start\n"
    "control bind back key:escape pad:b\n"
    "input\n";

// An event whose every byte is first set to rubbish, so that only what is assigned counts.
SDL_Event dirty(uint8_t type) {
    SDL_Event e;
    std::memset(&e, 0xA5, sizeof e);
    // Set after the fill, which covers the type as well.
    e.type = type;
    return e;
}

// Spells out an item field by field, so that same() can compare two items as text and a failing
// test can print both. A field added to RunItem has to be added here too, or a difference in it
// goes unnoticed.
std::string describe(const RunItem& item) {
    std::string text = "type " + std::to_string(item.type) + " waited " + std::to_string(item.waited) + " count " +
                       std::to_string(item.count) + " frame " + std::to_string(item.frame) + " x " +
                       std::to_string(item.x) + " y " + std::to_string(item.y) + " buttons " +
                       std::to_string(item.buttons) + " dir '" + item.directory + "' keys";
    for (uint16_t k : item.keys.list()) text += " " + std::to_string(k);
    text += " words";
    for (uint32_t w : item.words) text += " " + std::to_string(w);
    text += " pads " + std::to_string(item.pads.connected);
    for (int16_t a : item.pads.axes) text += " " + std::to_string(a);
    text += " /";
    for (uint8_t b : item.pads.buttons) text += " " + std::to_string(b);
    text += " event";
    // The whole event union is compared byte by byte, not just the member its type uses, so a
    // stray byte that the recorded form should have dropped makes two items differ.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&item.event);
    for (size_t i = 0; i < sizeof item.event; ++i) text += " " + std::to_string(bytes[i]);
    return text + " digest " + std::to_string(item.digest);
}

bool same(const RunItem& a, const RunItem& b) { return describe(a) == describe(b); }

// Puts the two states into otherwise equal items, so that describe() does the comparing of the
// count, the axes and the buttons.
bool same_pads(const PadState& a, const PadState& b) {
    RunItem x, y;
    x.pads = a;
    y.pads = b;
    return describe(x) == describe(y);
}

// Writes answers into the encoder and notes, beside each, the item the reader must give back.
class Both {
public:
    // A poll that finds nothing is a default answer. It is only counted here; the item for the run
    // is made when something else follows or at settle(), so default answers of different kinds in
    // a row join into one run.
    void poll_nothing(int times = 1) {
        for (int i = 0; i < times; ++i) encoder.poll(nullptr);
        defaults_ += uint32_t(times);
    }
    void poll(const SDL_Event& e) {
        encoder.poll(&e);
        event_item(e, false, 0);
    }
    // The item differs from a polled one by its waited flag and by count, which here holds the
    // milliseconds waited.
    void wait(const SDL_Event& e, uint32_t waited) {
        encoder.wait(e, waited);
        event_item(e, true, waited);
    }
    // Takes the keys in any order, repeats allowed, but each must be below SDLK_LAST because it
    // indexes the state array. Sorting and removing repeats makes the comparison with the last
    // answer one of sets: {LEFT, SPACE} followed by {SPACE, LEFT} is a default answer.
    void keys(std::vector<uint16_t> held) {
        uint8_t state[SDLK_LAST] = {};
        for (uint16_t k : held) state[k] = 1;
        encoder.keys(state);
        std::sort(held.begin(), held.end());
        held.erase(std::unique(held.begin(), held.end()), held.end());
        if (held == held_) return default_read();
        held_ = held;
        RunItem it = started(RunItem::KEYS);
        // The expected item holds the full set of keys held, although the input stores just the
        // keys that changed; the reader has to rebuild the set.
        for (uint16_t k : held) it.keys.set(k, true);
        push(it);
    }
    // The place is compared with the last one known from a look or from a mouse event, so a look
    // just after a motion to the same place is a default answer. The buttons are compared with the
    // last look alone, as event_item() leaves buttons_ untouched.
    void mouse(int x, int y, uint8_t buttons) {
        encoder.mouse(x, y, buttons);
        if (x == x_ && y == y_ && buttons == buttons_) return default_read();
        x_ = x;
        y_ = y;
        buttons_ = buttons;
        RunItem it = started(RunItem::MOUSE);
        it.x = x;
        it.y = y;
        it.buttons = buttons;
        push(it);
    }
    // The state is brought to the form the reader returns before it is compared: the count is held
    // between 0 and MAX_OPEN_PADS and a pressed button becomes 1. A button given as 7 therefore
    // equals one given as 1.
    void pads(const PadState& p) {
        encoder.pads(p);
        PadState seen = p;
        seen.connected = std::clamp(p.connected, 0, MAX_OPEN_PADS);
        for (uint8_t& b : seen.buttons) b = b != 0;
        if (same_pads(seen, pads_)) return default_read();
        pads_ = seen;
        RunItem it = started(RunItem::PADS);
        it.pads = seen;
        push(it);
    }
    // The count before the first call is 0, so a first open_pads(0) is a default answer and makes
    // no item of its own.
    void open_pads(int count) {
        encoder.open_pads(count);
        if (count == open_) return default_read();
        open_ = count;
        RunItem it = started(RunItem::OPEN_PADS);
        it.count = uint32_t(count);
        push(it);
    }
    // Marks such as this one, frame_check() and end() make an item even when they repeat the last
    // one; there is no default for them to match.
    void level(int index, const std::string& directory, uint64_t digest) {
        encoder.level(index, directory, digest);
        RunItem it = started(RunItem::LEVEL);
        it.count = uint32_t(index);
        it.directory = directory;
        it.digest = digest;
        push(it);
    }
    void frame_check(int32_t frame, const std::vector<uint32_t>& words) {
        encoder.frame_check(frame, words);
        RunItem it = started(RunItem::FRAME_CHECK);
        it.frame = frame;
        it.words = words;
        push(it);
    }
    void end(int result, int32_t frame) {
        encoder.end(result, frame);
        RunItem it = started(RunItem::END);
        it.count = uint32_t(result);
        it.frame = frame;
        push(it);
    }
    // Call it last, before the bytes are read: default answers still waiting at the end have no
    // later item to bring them out, in the encoder or in the expected list.
    void settle() {
        encoder.settle();
        flush_defaults();
        ends.push_back({encoder.bytes().size(), expected.size()});
    }

    RunEncoder encoder;
    // The items in the order the reader must return them, runs of defaults included. It is
    // complete once settle() has been called.
    std::vector<RunItem> expected;
    // Where each item's bytes end in the input, and how many items are whole there.
    std::vector<std::pair<size_t, size_t>> ends;

private:
    void default_read() { ++defaults_; }
    // Does nothing when no default is waiting, so two items in direct succession get no empty run
    // between them.
    void flush_defaults() {
        if (defaults_ == 0) return;
        RunItem run;
        run.type = RunItem::DEFAULTS;
        run.count = defaults_;
        expected.push_back(run);
        defaults_ = 0;
    }
    // Begins an item by first closing the run of defaults before it, which keeps the expected list
    // in the order of the answers. The callers return early on a default answer, before they get
    // here.
    RunItem started(RunItem::Type type) {
        flush_defaults();
        RunItem it;
        it.type = type;
        return it;
    }
    void push(const RunItem& it) {
        expected.push_back(it);
        // Taken after the encoder has written the item. A run of defaults in front of it gets no
        // entry of its own: 14 empty polls and a motion add two expected items but one end, whose
        // count covers both.
        ends.push_back({encoder.bytes().size(), expected.size()});
    }
    // Expects the event as as_recorded() makes it, not as it was given, and follows what the event
    // does to the pointer and the pads. Without that, a later mouse() or pads() would be judged
    // against an outdated state and the wrong kind of item expected.
    void event_item(const SDL_Event& e, bool waited, uint32_t ms) {
        RunItem it = started(RunItem::EVENT);
        it.waited = waited;
        it.count = ms;
        it.event = as_recorded(e);
        if (e.type == SDL_MOUSEMOTION) {
            x_ = e.motion.x;
            y_ = e.motion.y;
        }
        if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
            x_ = e.button.x;
            y_ = e.button.y;
        }
        // Mouse events also carry the pointer's place in the item itself, beside the event. Other
        // events leave x and y of the item at their defaults.
        if (e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
            it.x = x_;
            it.y = y_;
        }
        // A pad's events say what the next look at the pads will find.
        if (e.type == SDL_JOYAXISMOTION && e.jaxis.axis < PAD_AXIS_COUNT) pads_.axes[e.jaxis.axis] = e.jaxis.value;
        // As with the axes, a button number past the known ones changes nothing, which also keeps
        // the index inside the array. The pad's own number is not looked at: events of pad 0 and
        // pad 1 go into the same state.
        if ((e.type == SDL_JOYBUTTONDOWN || e.type == SDL_JOYBUTTONUP) && e.jbutton.button < PAD_BUTTON_COUNT)
            pads_.buttons[e.jbutton.button] = e.type == SDL_JOYBUTTONDOWN;
        push(it);
    }

    // Default answers counted since the last item and not yet in expected.
    uint32_t defaults_ = 0;
    // The keys of the last answer that was not a default, sorted and without repeats, so that ==
    // compares sets.
    std::vector<uint16_t> held_;
    int x_ = 0, y_ = 0;
    uint8_t buttons_ = 0;
    // The pads as last seen, in the form pads() makes, with the axis and button events since then
    // applied on top.
    PadState pads_;
    int open_ = 0;
};

// Fields not assigned here keep the 0xA5 bytes of dirty(). The modifiers come as an int so that a
// test can pass bits that no SDL name stands for, such as 0xFFFF.
SDL_Event key(uint8_t type, SDLKey sym, uint16_t unicode, int mod) {
    SDL_Event e = dirty(type);
    e.key.keysym.sym = sym;
    e.key.keysym.unicode = unicode;
    e.key.keysym.mod = SDLMod(mod);
    e.key.keysym.scancode = 77;
    return e;
}
// The place is cut to sixteen bits, so -1 would arrive as 65535. The relative move and the button
// state stay rubbish and must not show up in the recorded form.
SDL_Event motion(int x, int y) {
    SDL_Event e = dirty(SDL_MOUSEMOTION);
    e.motion.x = Uint16(x);
    e.motion.y = Uint16(y);
    return e;
}
// Whether the button went down or up is told by the event type alone; the state field keeps its
// rubbish. The same goes for pad_button().
SDL_Event button(uint8_t type, int which, int x, int y) {
    SDL_Event e = dirty(type);
    e.button.button = Uint8(which);
    e.button.x = Uint16(x);
    e.button.y = Uint16(y);
    return e;
}
SDL_Event axis(int pad, int which, int value) {
    SDL_Event e = dirty(SDL_JOYAXISMOTION);
    e.jaxis.which = Uint8(pad);
    e.jaxis.axis = Uint8(which);
    e.jaxis.value = Sint16(value);
    return e;
}
SDL_Event pad_button(uint8_t type, int pad, int which) {
    SDL_Event e = dirty(type);
    e.jbutton.which = Uint8(pad);
    e.jbutton.button = Uint8(which);
    return e;
}
SDL_Event hat(int pad, int which, int value) {
    SDL_Event e = dirty(SDL_JOYHATMOTION);
    e.jhat.which = Uint8(pad);
    e.jhat.hat = Uint8(which);
    e.jhat.value = Uint8(value);
    return e;
}
SDL_Event active(int gain, int state) {
    SDL_Event e = dirty(SDL_ACTIVEEVENT);
    e.active.gain = Uint8(gain);
    e.active.state = Uint8(state);
    return e;
}
SDL_Event ball(int pad, int which, int dx, int dy) {
    SDL_Event e = dirty(SDL_JOYBALLMOTION);
    e.jball.which = Uint8(pad);
    e.jball.ball = Uint8(which);
    e.jball.xrel = Sint16(dx);
    e.jball.yrel = Sint16(dy);
    return e;
}
SDL_Event resize(int w, int h) {
    SDL_Event e = dirty(SDL_VIDEORESIZE);
    e.resize.w = w;
    e.resize.h = h;
    return e;
}

// Every kind of answer, in one run of the encoder.
void write_every_kind(Both& w) {
    // The steps depend on one another: each answer is an item or a default according to what came
    // before it. Moving a line can turn an item into a default answer and leave the case it stood
    // for untested.
    w.level(0, "L1", 0x1122334455667788ull);
    // Equal to the starting count, so this is a default answer; the call with 2 below then gives a
    // run of one default followed by an OPEN_PADS item.
    w.open_pads(0);
    w.open_pads(2);
    w.poll_nothing();
    w.poll(key(SDL_KEYDOWN, SDLK_a, 'a', KMOD_LSHIFT));
    w.poll(key(SDL_KEYUP, SDLK_a, 'a', KMOD_LSHIFT));
    // The upper ends together: the last key below SDLK_LAST, and unicode and modifiers with all
    // sixteen bits set.
    w.poll(key(SDL_KEYDOWN, SDLKey(SDLK_LAST - 1), 0xFFFF, 0xFFFF));
    w.poll_nothing(14);
    // The pointer starts at 0, 0, so this is a move of 3 and 2, and the distances of the next
    // moves are counted from the place before them.
    w.poll(motion(3, 2));    // a small move
    w.poll(motion(10, 10));  // a move of 7 and 8: too far for a small one
    w.poll(motion(2, 17));   // the farthest small move: -8 and 7
    w.poll_nothing(15);
    w.poll(motion(640, 480));  // a big move
    w.poll(motion(0, 0));      // and a big one back
    w.poll_nothing(16);
    // The farthest place a sixteen-bit mouse event can hold.
    w.poll(motion(65535, 65535));
    w.poll(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20));
    w.poll(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 10, 20));
    w.poll_nothing(300);
    // This and the next line take the two ends of a signed sixteen-bit axis.
    w.poll(axis(0, PAD_LEFT_X, -32768));
    w.poll(axis(1, PAD_RIGHT_Y, 32767));
    w.poll(pad_button(SDL_JOYBUTTONDOWN, 0, PAD_A));
    w.poll(pad_button(SDL_JOYBUTTONUP, 1, PAD_START));
    w.poll(hat(0, 0, SDL_HAT_LEFTUP));
    w.poll(ball(0, 1, -5, 700));
    w.poll(active(1, SDL_APPINPUTFOCUS | SDL_APPACTIVE));
    w.poll(active(0, SDL_APPMOUSEFOCUS));
    w.poll(resize(800, 600));
    w.poll(dirty(SDL_QUIT));
    w.poll(dirty(SDL_USEREVENT));
    w.poll(dirty(SDL_VIDEOEXPOSE));
    w.wait(key(SDL_KEYDOWN, SDLK_RETURN, 13, 0), 1234);
    w.wait(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 200, 100), 5);  // a click taken by a wait
    w.wait(motion(201, 99), 0);
    w.mouse(201, 99, 0);  // where the waited click and move left the pointer: nothing new
    // No key has been held so far, so this is a default answer too; with the look at the pointer
    // above it makes a run of two before the next item.
    w.keys({});
    w.keys({SDLK_LEFT, SDLK_SPACE});
    // The same keys in another order: a default answer.
    w.keys({SDLK_SPACE, SDLK_LEFT});
    // One key is let go and two are pressed in a single answer, while SPACE stays held.
    w.keys({SDLK_SPACE, SDLK_RIGHT, SDLK_LCTRL});
    w.keys({});
    w.mouse(201, 99, 1);
    w.mouse(-3, 70000, 0);  // the pointer as the platform gives it, wherever that is
    w.mouse(-3, 70000, 0);
    w.pads(PadState{});
    w.pads(pad_holding({PAD_A, PAD_BACK}, {{PAD_LEFT_X, -20000}, {PAD_RIGHT_TRIGGER, 32767}}));
    // The state just given, a second time: a default answer.
    w.pads(pad_holding({PAD_A, PAD_BACK}, {{PAD_LEFT_X, -20000}, {PAD_RIGHT_TRIGGER, 32767}}));
    PadState pulled = pad_holding({}, {{PAD_LEFT_X, 32767}});
    // No pad is connected, yet an axis is still pushed over. The count and the axes are recorded
    // apart, so the axis must come back as given.
    pulled.connected = 0;
    w.pads(pulled);
    PadState many = pad_holding({PAD_START}, {{PAD_LEFT_X, -32768}, {PAD_LEFT_Y, 32767}});
    many.buttons[PAD_START] = 7;  // any non-zero is down
    many.connected = 3;
    w.pads(many);
    // A frame number below zero and an empty list of words, the small end of a frame check.
    w.frame_check(-1, {});
    w.frame_check(42, {0, 0xFFFFFFFFu, 12345});
    // The longest folder name that leaves room for its ending zero in LEVEL_DIRECTORY_SIZE, with
    // every bit of the digest set.
    w.level(99, std::string(LEVEL_DIRECTORY_SIZE - 1, 'D'), ~0ull);
    // These stand right before the end mark, so a run of 17 must come back as the item before END.
    w.poll_nothing(17);
    w.end(LEVEL_WON, 100000);
    w.settle();
}

class RecordingReader : public testing::Test {
protected:
    void SetUp() override {
        header = header_text(sample_header());
        write_every_kind(written);
        // The input starts at header.size() in the file. The tests that count bytes of input
        // subtract that.
        bytes = header + written.encoder.bytes();
    }
    std::string header;
    Both written;
    std::string bytes;
};

TEST_F(RecordingReader, HeaderTextIsExactAndReadsBack) {
    EXPECT_EQ(header, SAMPLE_HEADER_TEXT);
    Recording r;
    std::string error;
    ASSERT_TRUE(read_recording(header, r, error)) << error;
    const RunHeader want = sample_header();
    // Writing the header read back must give the same text. This also covers what the checks below
    // leave out, such as the options, the score, the planes and the controls.
    EXPECT_EQ(header_text(r.header), header);
    EXPECT_EQ(r.header.format, RUN_FORMAT_VERSION);
    EXPECT_EQ(r.header.game_version, want.game_version);
    EXPECT_EQ(r.header.content, want.content);
    EXPECT_EQ(r.header.start, RunStart::CODE);
    EXPECT_EQ(r.header.directory, "L2");
    EXPECT_EQ(r.header.random, want.random);
    EXPECT_EQ(r.header.pointer_x, want.pointer_x);
    EXPECT_EQ(r.header.pointer_y, want.pointer_y);
    // Compares the whole table as bytes, so the characters behind the end of each name count too
    // and not just the visible text.
    EXPECT_EQ(std::memcmp(&r.header.top_ten, &want.top_ten, sizeof want.top_ten), 0);
    // A header with no input after it is a whole recording of nothing: no items, no end, and no
    // complaint of a cut.
    EXPECT_TRUE(r.items.empty());
    EXPECT_FALSE(r.ended);
    EXPECT_EQ(r.cut, "");
}

// Every answer comes back as written, every event as as_recorded makes it (nothing else of the
// event survives: the rubbish around its fields is gone).
TEST_F(RecordingReader, EveryKindOfAnswerComesBack) {
    Recording r;
    std::string error;
    ASSERT_TRUE(read_recording(bytes, r, error)) << error;
    EXPECT_TRUE(r.ended);
    EXPECT_EQ(r.cut, "");
    // Must stop the test when it fails, as the loop below indexes both lists by the size of one.
    ASSERT_EQ(r.items.size(), written.expected.size());
    for (size_t i = 0; i < r.items.size(); ++i)
        EXPECT_TRUE(same(r.items[i], written.expected[i])) << "item " << i << "\n got " << describe(r.items[i])
                                                           << "\nwant " << describe(written.expected[i]);
}

TEST_F(RecordingReader, RunsOfDefaultsOfEveryLengthAreCounted) {
    // Neighbouring lengths such as 14, 15, 16 and 127, 128 are tried so that a count wrong by one
    // shows where a length needs another form or another byte. A single long run of 100000 must
    // still be one item.
    for (uint32_t run : {1u, 14u, 15u, 16u, 30u, 127u, 128u, 142u, 143u, 100000u}) {
        RunEncoder e;
        for (uint32_t i = 0; i < run; ++i) e.poll(nullptr);
        // Nothing follows the run that would bring it out, so it has to be settled before the
        // bytes are taken.
        e.settle();
        Recording r;
        std::string error;
        ASSERT_TRUE(read_recording(header + e.bytes(), r, error)) << error;
        ASSERT_EQ(r.items.size(), 1u) << run;
        EXPECT_EQ(r.items[0].type, RunItem::DEFAULTS);
        EXPECT_EQ(r.items[0].count, run);
        EXPECT_EQ(r.cut, "");
    }
}

// A file cut at any byte: in its header it is no recording; in its input it keeps every item
// before the cut and says where the cut item started.
TEST_F(RecordingReader, CutAtEveryLength) {
    Recording whole;
    std::string error;
    ASSERT_TRUE(read_recording(bytes, whole, error));
    // The length of the first line with its newline, 14 bytes for "kelpwar-run 3". A file of 13
    // bytes is not yet known to be a recording; one of 14 is a recording whose header is cut
    // short.
    const size_t first_line = header.find('\n') + 1;
    // Runs up to and including the full size, so the uncut file goes through the same checks.
    for (size_t length = 0; length <= bytes.size(); ++length) {
        Recording r;
        error.clear();
        const bool read = read_recording(bytes.substr(0, length), r, error);
        if (length < header.size()) {
            EXPECT_FALSE(read) << length;
            EXPECT_EQ(error, length < first_line ? "not a Kelpwar recording" : "the recording's header is cut short")
                << length;
            continue;
        }
        ASSERT_TRUE(read) << length << ": " << error;
        const size_t input = length - header.size();
        size_t whole_items = 0, item_start = 0;
        // A cut right after the header falls between items as well, though no entry of ends says
        // so.
        bool on_boundary = input == 0;
        // The ends come in rising order, so the last one at or before the cut stays in whole_items
        // and item_start. With ends at 5 and 9 and a cut at 7, the message must name 5; with a cut
        // at 9 there must be none.
        for (const auto& [end, count] : written.ends) {
            if (end <= input) {
                whole_items = count;
                item_start = end;
            }
            on_boundary = on_boundary || end == input;
        }
        EXPECT_EQ(r.cut, on_boundary ? "" : "the recording is cut short after " + std::to_string(item_start) + " bytes of input")
            << length;
        // The end mark is the last item of the input, so a file shorter by even one byte has not
        // ended.
        EXPECT_EQ(r.ended, length == bytes.size()) << length;
        ASSERT_LE(r.items.size(), whole.items.size()) << length;
        // The reader may hold more than whole_items: a run of defaults in front of the cut item
        // can be kept, and ends has no entry for such a run. What it holds must still match the
        // whole recording, item by item.
        EXPECT_GE(r.items.size(), whole_items) << length;
        for (size_t i = 0; i < r.items.size(); ++i) ASSERT_TRUE(same(r.items[i], whole.items[i])) << length << " item " << i;
    }
}

TEST_F(RecordingReader, InputAfterTheEndIsNotRead) {
    Recording r;
    std::string error;
    // The extra bytes would make no sense as input, and still neither an error nor an item may
    // come of them.
    ASSERT_TRUE(read_recording(bytes + "\x0F\x0F garbage", r, error)) << error;
    EXPECT_TRUE(r.ended);
    EXPECT_EQ(r.items.size(), written.expected.size());
}

struct NotOurs {
    const char* name;
    // The whole file, header included; error below is the complete message, not a part of it.
    std::string text;
    std::string error;
};

class NotARecording : public testing::TestWithParam<NotOurs> {};

TEST_P(NotARecording, IsRefusedWithItsLine) {
    Recording r;
    std::string error;
    EXPECT_FALSE(read_recording(GetParam().text, r, error));
    EXPECT_EQ(error, GetParam().error);
}

std::string with_header_line(int line, const std::string& text) {
    std::string h = SAMPLE_HEADER_TEXT;
    size_t from = 0;
    for (int i = 1; i < line; ++i) from = h.find('\n', from) + 1;
    return h.replace(from, h.find('\n', from) - from, text);
}

std::string without_header_line(int line) {
    std::string h = SAMPLE_HEADER_TEXT;
    size_t from = 0;
    for (int i = 1; i < line; ++i) from = h.find('\n', from) + 1;
    return h.erase(from, h.find('\n', from) + 1 - from);
}

const char* const TOP = "line 8 of the header should read: top <score> <level> <name in hex>";

// Most cases break one line and expect the message to name it. BinaryFirstLine gives its length of
// 11 because it holds zero bytes, which would otherwise end the string early, and its literal is
// split because the E after \x7f would be read as one more hex digit. StartScorePastInt is one
// more than the largest 32-bit int.
INSTANTIATE_TEST_SUITE_P(
    Files, NotARecording,
    testing::Values(
        NotOurs{"Empty", "", "not a Kelpwar recording"},
        NotOurs{"Text", "hello\nworld\n", "not a Kelpwar recording"},
        NotOurs{"OtherMagic", with_header_line(1, "kelpwar-rum 1"), "not a Kelpwar recording"},
        NotOurs{"NoVersion", with_header_line(1, "kelpwar-run"), "not a Kelpwar recording"},
        NotOurs{"VersionNotANumber", with_header_line(1, "kelpwar-run one"), "not a Kelpwar recording"},
        NotOurs{"VersionZero", with_header_line(1, "kelpwar-run 0"), "not a Kelpwar recording"},
        NotOurs{"BinaryFirstLine", std::string("\x7f"
                                               "ELF\x02\x01\x01\0\0\0\n",
                                               11),
                "not a Kelpwar recording"},
        NotOurs{"FirstLineTooLong", std::string(600, 'k') + "\n", "not a Kelpwar recording"},
        // Format 1 read the same lines in another order and held other answers; format 2 played
        // every run under the controls of the one who watched it.
        NotOurs{"FormatOne", with_header_line(1, "kelpwar-run 1"),
                "the recording is of format 1; this game reads format 3"},
        NotOurs{"FormatTwo", with_header_line(1, "kelpwar-run 2"),
                "the recording is of format 2; this game reads format 3"},
        NotOurs{"FormatFour", with_header_line(1, "kelpwar-run 4"),
                "the recording is of format 4; this game reads format 3"},
        NotOurs{"FormatNineHundred", with_header_line(1, "kelpwar-run 900"),
                "the recording is of format 900; this game reads format 3"},
        NotOurs{"GameWithoutVersion", with_header_line(2, "game"), "line 2 of the header should read: game <version>"},
        NotOurs{"GameTwoWords", with_header_line(2, "game 1 2"), "line 2 of the header should read: game <version>"},
        NotOurs{"LinesInTheWrongOrder", with_header_line(2, "content 0123456789abcdef"),
                "line 2 of the header should read: game <version>"},
        NotOurs{"ContentShort", with_header_line(3, "content 0123"),
                "line 3 of the header should read: content <16 hex digits>"},
        NotOurs{"ContentUpperCase", with_header_line(3, "content 0123456789ABCDEF"),
                "line 3 of the header should read: content <16 hex digits>"},
        NotOurs{"EffectTwo", with_header_line(4, "options effects 2 0 sound 1"),
                "line 4 of the header should read: options effects <0|1> <0|1> sound <0|1>"},
        NotOurs{"NoSound", with_header_line(4, "options effects 1 0"),
                "line 4 of the header should read: options effects <0|1> <0|1> sound <0|1>"},
        NotOurs{"StartOtherKind", with_header_line(5, "start bonus 1 L2 score 150 planes 3"),
                "line 5 of the header should read: start new-game|code <level> <folder> score <n> planes <n>"},
        NotOurs{"StartLevelPastTheList", with_header_line(5, "start code 100 L2 score 150 planes 3"),
                "line 5 of the header should read: start new-game|code <level> <folder> score <n> planes <n>"},
        NotOurs{"StartLevelNegative", with_header_line(5, "start code -1 L2 score 150 planes 3"),
                "line 5 of the header should read: start new-game|code <level> <folder> score <n> planes <n>"},
        NotOurs{"StartScoreOverLong", with_header_line(5, "start code 1 L2 score 1234567890123 planes 3"),
                "line 5 of the header should read: start new-game|code <level> <folder> score <n> planes <n>"},
        NotOurs{"StartScorePastInt", with_header_line(5, "start code 1 L2 score 2147483648 planes 3"),
                "line 5 of the header should read: start new-game|code <level> <folder> score <n> planes <n>"},
        NotOurs{"StartFolderTooLong", with_header_line(5, "start code 1 " + std::string(LEVEL_DIRECTORY_SIZE, 'D') + " score 1 planes 3"),
                "line 5 of the header should read: start new-game|code <level> <folder> score <n> planes <n>"},
        NotOurs{"StartNoFolder", with_header_line(5, "start code 1 score 150 planes 3"),
                "line 5 of the header should read: start new-game|code <level> <folder> score <n> planes <n>"},
        NotOurs{"RandomShort", with_header_line(6, "random 1"), "line 6 of the header should read: random <8 hex digits>"},
        NotOurs{"TopNameOdd", with_header_line(8, "top 900 3 41646"), TOP},
        NotOurs{"TopNameNotHex", with_header_line(8, "top 900 3 4g"), TOP},
        NotOurs{"TopNameWithAZero", with_header_line(8, "top 900 3 4100"), TOP},
        NotOurs{"TopNameTooLong", with_header_line(8, "top 900 3 4142434445464748"), TOP},
        NotOurs{"TopScoreNotANumber", with_header_line(8, "top many 3 41"), TOP},
        NotOurs{"TopMissingAWord", with_header_line(8, "top 900 41"), TOP},
        NotOurs{"BlankLine", with_header_line(6, ""), "line 6 of the header should read: a header line"},
        NotOurs{"OtherWord", with_header_line(6, "seed 00000001"), "line 6 of the header should read: random <state>"},
        NotOurs{"PointerOneNumber", with_header_line(7, "pointer 321"), "line 7 of the header should read: pointer <x> <y>"},
        NotOurs{"PointerNotANumber", with_header_line(7, "pointer here -4"), "line 7 of the header should read: pointer <x> <y>"},
        NotOurs{"NoPointer", without_header_line(7), "line 7 of the header should read: pointer <x> <y>"},
        NotOurs{"NineTopLines", without_header_line(17), "line 17 of the header should read: top <score> <level> <name>"},
        NotOurs{"NineTopLinesNoControls",
                [] {
                    const std::string h = without_header_line(17);
                    return h.substr(0, h.find("control ")) + "input\n";
                }(),
                "line 17 of the header should read: the whole header before input"},
        NotOurs{"InputFirst", with_header_line(2, "input"), "line 2 of the header should read: the whole header before input"},
        NotOurs{"InputWithAWord", with_header_line(18, "input now"),
                "line 18 of the header should read: the whole header before input"},
        NotOurs{"ElevenTopLines", with_header_line(18, "top 0 0 -"), "line 18 of the header should read: control <setting> or input"},
        NotOurs{"ControlOfNoSetting", with_header_line(20, "control bind jump key:j"),
                "line 20 of the header: bind: no action is called 'jump' (slower, faster, fire, plane, weapon, pause, leave, "
                "up, down, choose, back)"},
        NotOurs{"ControlOutOfRange", with_header_line(18, "control pad_aim_speed 900"),
                "line 18 of the header: pad_aim_speed takes a whole number from 50 to 200, not '900'"},
        NotOurs{"ControlLinesPastTheMost", [] {
                    std::string h = SAMPLE_HEADER_TEXT;
                    const size_t input = h.rfind("input\n");
                    std::string more;
                    for (int i = 0; i < MAX_CONTROL_LINES; ++i) more += "control fire_toggle no\n";
                    return h.insert(input, more);
                }(),
                "line " + std::to_string(18 + MAX_CONTROL_LINES) + " of the header should read: input"},
        NotOurs{"LineTooLong", with_header_line(2, "game " + std::string(600, '1')), "line 2 of the header is longer than any line of a recording"}, NotOurs{"CutInTheHeader", std::string(SAMPLE_HEADER_TEXT).substr(0, 40), "the recording's header is cut short"}));

TEST(TooLargeFile, IsNotARecording) {
    Recording r;
    std::string error;
    // One byte past the limit. The text is no recording either, so getting this message shows that
    // the size is checked before the first line.
    EXPECT_FALSE(read_recording(std::string(MAX_RECORDING_BYTES + 1, 'k'), r, error));
    EXPECT_EQ(error, "the file is too large to be a recording");
}

// A few megabytes of small parts would take gigabytes read back: the count of parts is bounded.
// As many parts as the most is a recording; one more is not: a few megabytes of small parts
// would take gigabytes read back.
TEST(TooManyParts, IsRefusedBeforeMemoryRunsOut) {
    RunEncoder encoder;
    SDL_Event motion;
    std::memset(&motion, 0, sizeof motion);
    motion.type = SDL_MOUSEMOTION;
    for (size_t i = 0; i < MAX_RECORDING_ITEMS; ++i) {
        // The place swaps between 0 and 1, so each motion is a small move and the file stays at
        // about two bytes for each part.
        motion.motion.x = Uint16(i % 2);  // two bytes a part
        encoder.poll(&motion);
    }
    EXPECT_EQ(encoder.parts(), MAX_RECORDING_ITEMS);
    Recording r;
    std::string error;
    EXPECT_TRUE(read_recording(SAMPLE_HEADER_TEXT + encoder.bytes(), r, error)) << error;
    EXPECT_EQ(r.items.size(), MAX_RECORDING_ITEMS);
    // Goes on with the swapping of the loop, so that the part too many is like the others and
    // differs from them in number alone.
    motion.motion.x = Uint16(MAX_RECORDING_ITEMS % 2);
    encoder.poll(&motion);
    EXPECT_FALSE(read_recording(SAMPLE_HEADER_TEXT + encoder.bytes(), r, error));
    EXPECT_EQ(error, "the recording is longer than any this game plays back (more than 1000000 parts)");
    // The recording still held the items of the successful read before; a refusal must leave none
    // of them behind.
    EXPECT_TRUE(r.items.empty());
}

// Parts that hold blocks take more memory read back than their bytes in the file: frames of 64
// words (259 bytes of file each) among small parts fill the memory cap well inside the other two.
// As much as the cap is a recording; one frame more is refused before any part is kept.
TEST(TooMuchMemory, IsRefusedBeforeAnyPartIsKept) {
    // What a part costs in memory: a plain one is the item itself, a frame is the item and the
    // block for its 64 words of 4 bytes.
    const size_t small = sizeof(RunItem), frame = sizeof(RunItem) + recording_block_memory(64 * sizeof(uint32_t));
    // The most frames that fit when the total is held at MAX_RECORDING_ITEMS - 1 parts. With a cap
    // of 2000, 10 parts, 100 for a small one and 400 for a frame, (2000 - 1000) / 300 gives 3: 3
    // frames and 7 small parts take 1900, and one more frame would make 2300.
    const size_t frames = (MAX_RECORDING_MEMORY - (MAX_RECORDING_ITEMS - 1) * small) / (frame - small);
    RunEncoder encoder;
    const std::vector<uint32_t> words(64, 0x12345678u);
    for (size_t i = 0; i < frames; ++i) encoder.frame_check(int32_t(i), words);
    SDL_Event motion;
    std::memset(&motion, 0, sizeof motion);
    motion.type = SDL_MOUSEMOTION;
    // Starts at frames, not 0, so that frames and motions together make one part fewer than the
    // limit. The frame added later then reaches that limit without passing it, and memory is the
    // one bound broken.
    for (size_t i = frames; i < MAX_RECORDING_ITEMS - 1; ++i) {
        motion.motion.x = Uint16(i % 2);  // two bytes a part
        encoder.poll(&motion);
    }
    EXPECT_EQ(encoder.parts(), MAX_RECORDING_ITEMS - 1);
    EXPECT_LE(encoder.memory(), MAX_RECORDING_MEMORY);
    // Leaves 300 bytes to spare for the last frame of 259, so the limit on the file's size cannot
    // be what refuses it.
    ASSERT_LT(std::strlen(SAMPLE_HEADER_TEXT) + encoder.bytes().size() + 300, MAX_RECORDING_BYTES);
    Recording r;
    std::string error;
    EXPECT_TRUE(read_recording(SAMPLE_HEADER_TEXT + encoder.bytes(), r, error)) << error;
    EXPECT_EQ(r.items.size(), MAX_RECORDING_ITEMS - 1);
    // The count of memory takes a frame's block to hold exactly 64 words. A vector grown step by
    // step could reserve more, and the reader would then use more memory than it counted.
    ASSERT_EQ(r.items.front().words.capacity(), 64u) << "a frame's words take the block counted";
    encoder.frame_check(int32_t(frames), words);
    EXPECT_GT(encoder.memory(), MAX_RECORDING_MEMORY);
    EXPECT_FALSE(read_recording(SAMPLE_HEADER_TEXT + encoder.bytes(), r, error));
    EXPECT_EQ(error, "the recording would take more memory to read than any this game plays back (more than 224 MB)");
    EXPECT_TRUE(r.items.empty());
}

// Input that no encoder writes, each after the sample header: the byte named is the file's.
struct Nonsense {
    const char* name;
    std::string input;
    // Where the senseless item starts, not the byte within it that is wrong. It is 0 when that
    // item comes first, and the test adds the size of the header.
    size_t at;  // in the input
};

class NonsenseInput : public testing::TestWithParam<Nonsense> {};

// A valid item to put before a senseless one. It is taken from the encoder so that the expected
// place follows its real length.
std::string level_mark() {
    RunEncoder e;
    e.level(0, "L1", 1);
    return e.bytes();
}

TEST_P(NonsenseInput, IsRefusedAtItsByte) {
    const Nonsense& c = GetParam();
    const std::string h = SAMPLE_HEADER_TEXT;
    Recording r;
    std::string error;
    EXPECT_FALSE(read_recording(h + c.input, r, error));
    EXPECT_EQ(error, "the recording's input makes no sense at byte " + std::to_string(h.size() + c.at));
}

// The lengths are given because many inputs hold zero bytes, at which a plain literal would end.
// In the cases with a valid item in front, the place expected is where the senseless one begins,
// so 1 after a run of one byte, and not the start of the input.
INSTANTIATE_TEST_SUITE_P(
    Inputs, NonsenseInput,
    testing::Values(
        Nonsense{"FarPadAxisPastItsRange", std::string("\x0F\x09\x00\x80\x80\x04", 6), 0},
        Nonsense{"FarPadAxisPastItsRangeAfterRuns", std::string("\x30\x0F\x09\x00\x80\x80\x04", 7), 1},
        Nonsense{"FarPadAxisPastItsRangeAfterALevel", level_mark() + std::string("\x0F\x09\x00\x80\x80\x04", 6),
                 level_mark().size()},
        Nonsense{"KeyPastTheLast", std::string("\x01\x90\x03\x00\x00", 5), 0},
        // The keys held are written as the keys that changed, each once, lowest first.
        Nonsense{"KeysOfNoChange", std::string("\x0a\x00", 2), 0},
        Nonsense{"AKeyChangedTwice", std::string("\x0a\x02\x20\x20", 4), 0},
        Nonsense{"KeysHighestFirst", std::string("\x0a\x02\x21\x20", 4), 0},
        Nonsense{"KeysPastTheirCountAfterRuns", std::string("\x3a\x02\x20\x20", 4), 0},
        Nonsense{"ARunOfNoReads", std::string(1, '\0'), 0},
        Nonsense{"ARunOfNoReadsAfterARun", std::string("\x10\0", 2), 1},
        Nonsense{"KeyUnicodePastSixteenBits", std::string("\x01\x61\x80\x80\x04\x00", 6), 0},
        Nonsense{"PointerLeftOfZero", std::string("\x04\x01\x00", 3), 0},
        Nonsense{"SmallMoveLeftOfZero", std::string("\x03\x10", 2), 0},
        Nonsense{"PointerMovePastItsRange", std::string("\x04\x80\x80\x08\x00", 5), 0},
        Nonsense{"PadAxisPastItsRange", std::string("\x06\x00\x80\x80\x04", 5), 0},
        Nonsense{"PadButtonNeitherUpNorDown", std::string("\x07\x00\x00\x02", 4), 0},
        Nonsense{"KeyEventAsAnOtherEvent", std::string("\x08\x02", 2), 0},
        Nonsense{"EventTypePastTheLast", std::string("\x08\x20", 2), 0},
        Nonsense{"WaitWithReadsBefore", std::string("\x09\x05\x11\x61\x00\x00", 6), 0},
        Nonsense{"WaitForAMark", std::string("\x09\x05\x0e\x03\x00\x00", 6), 0},
        Nonsense{"WaitForNothing", std::string("\x09\x05\x00", 3), 0},
        Nonsense{"KeysCountPastAllKeys", std::string("\x0a\x90\x03", 3), 0},
        Nonsense{"KeysHeldPastTheLast", std::string("\x0a\x01\xc3\x02", 4), 0},
        Nonsense{"MouseButtonsPastAByte", std::string("\x0b\x00\x00\x80\x02", 5), 0},
        Nonsense{"PadsOpenPastTheMost", std::string("\x0c\x01\x41", 3), 0},
        Nonsense{"PadButtonsPastTheCount", std::string("\x0c\x02\x80\x80\x02", 5), 0},
        Nonsense{"PadStickPastItsRange", std::string("\x0c\x04\x80\x80\x04", 5), 0},
        Nonsense{"OpenPadsPastTheMost", std::string("\x0d\x41", 2), 0},
        Nonsense{"OverLongNumber", std::string("\x0d\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\x01", 12), 0},
        Nonsense{"OverLongRunCount", std::string("\xf0\xff\xff\xff\xff\xff\xff\xff\x7f", 9), 0},
        Nonsense{"MarkOfNoKind", std::string("\x0e\x05", 2), 0}, Nonsense{"MarkZero", std::string("\x0e\x00", 2), 0},
        Nonsense{"LevelPastTheMost", std::string("\x0e\x01\x64\x00", 4), 0},
        Nonsense{"LevelFolderTooLong", std::string("\x0e\x01\x00\xc8\x01", 5), 0},
        Nonsense{"FrameWithTooManyWords", std::string("\x0e\x02\x00\x41", 4), 0},
        Nonsense{"EndResultPastInt", std::string("\x0e\x03\x80\x80\x80\x80\x10\x00", 8), 0}));

// A click and a move that a wait took leave the pointer where they were: a look at the pointer
// answered "nothing new" afterwards gives that place back.
TEST(RecordedPointer, WaitedClickMovesThePointerForLaterLooks) {
    // The calls to the player further down follow the order of these answers: a wait, a look, a
    // wait, a look.
    RunEncoder e;
    e.wait(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 200, 100), 5);
    // The same place as the click and no button held, so this is written as a default answer and
    // the input does not repeat the place.
    e.mouse(200, 100, 0);
    e.wait(motion(300, 50), 5);
    e.mouse(300, 50, 0);
    e.end(LEVEL_LOST, 0);
    Recording r;
    std::string error;
    ASSERT_TRUE(read_recording(header_text(sample_header()) + e.bytes(), r, error)) << error;
    RunPlayer player(r, PlayMode::FAST, nullptr);
    SDL_Event event;
    // Places that the recording does not hold, so a look that left them unset would fail the
    // checks.
    int x = -1, y = -1;
    ASSERT_TRUE(player.wait_event(event));
    EXPECT_EQ(event.type, SDL_MOUSEBUTTONDOWN);
    // The recording has just a default answer here, so 200, 100 can come only from the click the
    // player gave out before.
    player.mouse_state(&x, &y);
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 100);
    // The second wait moves the pointer by a motion instead of a click, and the look after it must
    // give the new place, not the click's.
    ASSERT_TRUE(player.wait_event(event));
    player.mouse_state(&x, &y);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 50);
}

}  // namespace
