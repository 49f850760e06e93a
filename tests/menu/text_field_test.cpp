// The text field of the code and name screens: typing, the cursor, the pad's letter picker.
#include "game/autoplay/autoplay.h"
#include "game/menu/menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/core/core.h"
#include "game/font/font.h"
#include "support/font_fixture.h"
#include "support/support.h"

namespace {

using test::operator<<;  // failures name the case

using font_fixture::FontTest;

// ---- Text input ----

struct InputCase {
    const char* name;
    std::string initial;
    std::vector<uint16_t> typed;
    int max_width;
    int capacity;
    std::string expected;
};

class ReadTextInput : public FontTest, public testing::WithParamInterface<InputCase> {};

constexpr uint16_t BS = 8, ESC = 27, RET = 13;

// One key per press-and-release, then Return; the first frame is the field opening.
std::vector<InputFrame> typing(const std::vector<uint16_t>& typed) {
    std::vector<InputFrame> frames(1);
    for (uint16_t c : typed) {
        SDLKey sym = c < 128 ? SDLKey(c) : SDLK_WORLD_0;
        frames.push_back({{key_down_event(sym, c), key_up_event(sym)}, {}});
    }
    frames.push_back({{key_down_event(SDLK_RETURN, RET)}, {}});
    frames.push_back({{key_up_event(SDLK_RETURN)}, {}});
    return frames;
}

TEST_P(ReadTextInput, EditsThroughTheInputSeam) {
    const InputCase& c = GetParam();
    font_fixture::write_complete_font("font.bmp", 3);
    SetCurrentFont(load("font.bmp"));
    ScriptedPlatform input(typing(c.typed));
    // The buffer lies inside a larger block whose guard bytes must survive.
    std::vector<char> block(c.capacity + 16, '#');
    std::memcpy(block.data(), c.initial.c_str(), c.initial.size() + 1);
    ReadText(screen, 100, 200, c.max_width, block.data(), c.capacity);
    EXPECT_EQ(std::string(block.data()), c.expected);
    EXPECT_FALSE(input.ran_out());
    size_t guard = std::max(size_t(c.capacity), c.initial.size() + 1);
    for (size_t i = guard; i < block.size(); ++i) ASSERT_EQ(block[i], '#') << "byte " << i << " overwritten";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadTextInput,
    testing::Values(InputCase{"TypesAndBackspaces", "", {'a', 'b', BS, 'c'}, 100, 50, "ac"},
                    InputCase{"BackspaceOnEmptyDoesNothing", "", {BS, BS, 'x'}, 100, 50, "x"},
                    InputCase{"EscapeControlAndHighCodesIgnored", "", {ESC, 'x', 0, 200, 1, 'y'}, 100, 50, "xy"},
                    InputCase{"TooWideIsDroppedAtOnce", "", {'a', 'b', 'c', 'd'}, 8, 50, "ab"},
                    InputCase{"CapacityHoldsTheTerminator", "", {'a', 'b', 'c', 'd', 'e'}, 100, 4, "abc"},
                    InputCase{"KeepsInitialText", "hi", {'!', ' ', '~', 127}, 100, 50, "hi! ~\x7F"},
                    InputCase{"TooLongInitialTextIsCut", "abcdef", {BS}, 100, 4, "ab"}),
    [](const testing::TestParamInfo<InputCase>& info) { return std::string(info.param.name); });

TEST_F(FontTest, CursorBlinksAfterTheText) {
    font_fixture::write_complete_font("font.bmp", 3);
    SetCurrentFont(load("font.bmp"));
    std::vector<InputFrame> frames = typing({'!'});
    // Idle long enough for the cursor to blink on, off and on again (one millisecond a pass).
    frames.insert(frames.begin() + 2, 1200, InputFrame{});
    ScriptedPlatform input(frames);
    char text[10] = "";
    ReadText(screen, 100, 200, 100, text, sizeof text);
    EXPECT_STREQ(text, "!");
    EXPECT_EQ(pixel(100, 201), colour(font_fixture::INK));
    EXPECT_EQ(pixel(103, 201), colour(font_fixture::INK)) << "the | glyph right after the text";
    EXPECT_EQ(pixel(106, 201), 0u);
}

// ---- The pad's letter picker ----

TEST_F(FontTest, PickerOffersCapitalsDigitsSignsOfTheGlyphsTheFontHas) {
    char letters[FONT_GLYPHS];
    // Glyphs "!" to "H" only: the capitals stop at H, no small letter, no Czech one.
    font_fixture::write_font("short.bmp", std::vector<int>(40, 3));
    BitmapFont short_font;
    short_font.bitmap = load("short.bmp");
    ScanFont(short_font);
    EXPECT_EQ(std::string(letters, picker_letters(short_font, letters)), "ABCDEFGH0123456789!\"#$%&'()*+,-./:;<=>?@");

    // A complete font: every glyph once.
    font_fixture::write_complete_font("font.bmp", 3);
    BitmapFont complete;
    complete.bitmap = load("font.bmp");
    ScanFont(complete);
    ASSERT_EQ(picker_letters(complete, letters), FONT_GLYPHS);
    std::vector<int> codes;
    for (char c : letters) codes.push_back(GlyphCode(c));
    std::sort(codes.begin(), codes.end());
    for (int k = 0; k < FONT_GLYPHS; ++k) ASSERT_EQ(codes[k], FONT_FIRST_CODE + k) << "glyph " << k;
    EXPECT_EQ(std::string(letters, 52), "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(std::string(letters + 67, 10), "0123456789") << "the Czech letters, then the digits";
    EXPECT_EQ(letters[FONT_GLYPHS - 1], '~') << "the last of the rest closes the round";
}

struct PickerCase {
    const char* name;
    std::string initial;
    std::vector<SDL_Event> events;  // one a frame, between the field opening and Start
    int capacity;
    int max_width;
    std::string expected;
    bool pad_at_open = true;  // a pad is connected when the field opens
};

SDL_Event pressed(PadButton b) { return pad_button_down_event(b); }
SDL_Event stick_y(int16_t v) { return pad_axis_event(PAD_LEFT_Y, v); }
SDL_Event stick_x(int16_t v) { return pad_axis_event(PAD_LEFT_X, v); }

// The field opening (with or without a pad), one pad event a frame, Start, and then, in case Start
// did not end the input, a typed "z" and Return.
std::vector<InputFrame> picking(const std::vector<SDL_Event>& events, bool pad_at_open) {
    const PadState pad = pad_holding({});
    std::vector<InputFrame> frames = {{{}, {}, 0, 0, pad_at_open ? pad : PadState{}}};
    for (const SDL_Event& e : events) frames.push_back({{e}, {}, 0, 0, pad});
    frames.push_back({{pressed(PAD_START), pad_button_up_event(PAD_START)}, {}, 0, 0, pad});
    frames.push_back({{key_down_event(SDLK_z, 'z'), key_up_event(SDLK_z)}, {}});
    frames.push_back({{key_down_event(SDLK_RETURN, RET)}, {}});
    return frames;
}

class LetterPicker : public FontTest, public testing::WithParamInterface<PickerCase> {};

TEST_P(LetterPicker, PicksAcceptsRemovesAndEndsWithStart) {
    const PickerCase& c = GetParam();
    font_fixture::write_complete_font("font.bmp", 3);
    SetCurrentFont(load("font.bmp"));
    ScriptedPlatform input(picking(c.events, c.pad_at_open));
    std::vector<char> block(c.capacity + 16, '#');
    std::memcpy(block.data(), c.initial.c_str(), c.initial.size() + 1);
    ReadText(screen, 100, 200, c.max_width, block.data(), c.capacity);
    EXPECT_EQ(std::string(block.data()), c.expected);
    EXPECT_FALSE(input.ran_out());
    for (size_t i = c.capacity; i < block.size(); ++i) ASSERT_EQ(block[i], '#') << "byte " << i << " overwritten";
}

const SDL_Event A = pressed(PAD_A), B = pressed(PAD_B), UP = pressed(PAD_DPAD_UP), DOWN = pressed(PAD_DPAD_DOWN),
                LEFT = pressed(PAD_DPAD_LEFT), RIGHT = pressed(PAD_DPAD_RIGHT);

INSTANTIATE_TEST_SUITE_P(
    Cases, LetterPicker,
    testing::Values(
        PickerCase{"StartAloneEndsWithTheTextAsItWas", "hi", {}, 50, 100, "hi"},
        PickerCase{"AAcceptsTheFirstLetter", "", {A}, 50, 100, "A"},
        PickerCase{"UpTurnsToTheNextAndEachNewLetterStartsAtA", "", {UP, A, RIGHT}, 50, 100, "BA"},
        PickerCase{"DownFromTheFirstWrapsToTheLast", "", {DOWN, A}, 50, 100, "~"},
        PickerCase{"UpFromTheLastWrapsToTheFirst", "", {DOWN, UP, A}, 50, 100, "A"},
        PickerCase{"BAndLeftRemoveAsBackspace", "wxyz", {B, LEFT}, 50, 100, "wx"},
        PickerCase{"RemovingFromNothingDoesNothing", "", {B, LEFT, A}, 50, 100, "A"},
        PickerCase{"ReleasesAndOtherButtonsDoNothing", "", {pad_button_up_event(PAD_A), pressed(PAD_X), pressed(PAD_Y), pressed(PAD_BACK), A}, 50, 100, "A"},
        PickerCase{"CapacityHoldsTheTerminator", "", {A, A, A, A}, 3, 100, "AA"},
        PickerCase{"TooWideIsDroppedAtOnce", "", {A, A, A}, 50, 8, "AA"},
        PickerCase{"StickStepsOncePerPush", "", {stick_y(-20000), stick_y(-30000), stick_y(-10000), stick_y(0), stick_y(-20000), A}, 50, 100, "C"},
        PickerCase{"StickDownStepsBack", "", {stick_y(20000), stick_y(0), stick_y(20000), A}, 50, 100, "}"},
        PickerCase{"StickBelowHalfDoesNothing", "", {stick_y(-16000), stick_y(0), stick_y(16000), A}, 50, 100, "A"},
        PickerCase{"StickRightAcceptsAndLeftRemoves", "", {stick_x(20000), stick_x(0), stick_x(20000), stick_x(-20000)}, 50, 100, "A"},
        PickerCase{"OtherSticksDoNothing", "", {pad_axis_event(PAD_RIGHT_Y, -30000), pad_axis_event(PAD_RIGHT_X, 30000), A}, 50, 100, "A"},
        PickerCase{"WithoutAPadAtOpenTheFirstPressOnlyShowsTheLetter", "", {A, A}, 50, 100, "A", false},
        PickerCase{"RemovingActsAtOnceAndShowsTheLetter", "xy", {B, A}, 50, 100, "xA", false}),
    [](const testing::TestParamInfo<PickerCase>& info) { return std::string(info.param.name); });

// ---- The picker held: each frame of the field is a millisecond ----

// `event`, then `frames` frames with nothing new.
std::vector<SDL_Event> then_idle(SDL_Event event, int frames) {
    SDL_Event nothing;
    std::memset(&nothing, 0, sizeof nothing);
    nothing.type = SDL_NOEVENT;
    std::vector<SDL_Event> events = {event};
    events.insert(events.end(), size_t(frames), nothing);
    return events;
}

std::vector<SDL_Event> joined(std::initializer_list<std::vector<SDL_Event>> parts) {
    std::vector<SDL_Event> events;
    for (const std::vector<SDL_Event>& part : parts) events.insert(events.end(), part.begin(), part.end());
    return events;
}

// Held up or down, the picker turns on by itself after half a second, then ten letters a second,
// until it is let go; the stick held past half way does the same.
INSTANTIATE_TEST_SUITE_P(
    Held, LetterPicker,
    testing::Values(
        PickerCase{"UpHeldRepeatsAfterADelay",
                   "",
                   joined({then_idle(UP, 799), then_idle(pad_button_up_event(PAD_DPAD_UP), 600), {A}}),
                   50,
                   100,
                   "E"},
        PickerCase{"UpLetGoBeforeTheDelayStepsOnce",
                   "",
                   joined({then_idle(UP, 450), then_idle(pad_button_up_event(PAD_DPAD_UP), 600), {A}}),
                   50,
                   100,
                   "B"},
        PickerCase{"DownHeldRepeatsBack",
                   "",
                   joined({then_idle(DOWN, 599), then_idle(pad_button_up_event(PAD_DPAD_DOWN), 600), {A}}),
                   50,
                   100,
                   "}"},
        PickerCase{"StickHeldRepeatsUntilItComesBack",
                   "",
                   joined({then_idle(stick_y(-20000), 799), then_idle(stick_y(0), 600), {A}}),
                   50,
                   100,
                   "E"},
        PickerCase{"OtherButtonsLetGoDoNotStopTheRepeat",
                   "",
                   joined({then_idle(UP, 10), then_idle(pad_button_up_event(PAD_DPAD_DOWN), 649), then_idle(pad_button_up_event(PAD_DPAD_UP), 600), {A}}),
                   50,
                   100,
                   "D"},
        // Each source holds its own repeat: what another one sends meanwhile (a resting stick's
        // small motions near its centre, a button or key let go) does not end it.
        PickerCase{"DpadHeldOutlastsAStickRestingNearItsCentre",
                   "",
                   joined({then_idle(UP, 99), then_idle(stick_y(300), 699), then_idle(pad_button_up_event(PAD_DPAD_UP), 600), {A}}),
                   50,
                   100,
                   "E"},
        PickerCase{"StickHeldOutlastsTheDpadLetGo",
                   "",
                   joined({then_idle(stick_y(-20000), 99), then_idle(pad_button_up_event(PAD_DPAD_UP), 699), then_idle(stick_y(0), 600), {A}}),
                   50,
                   100,
                   "E"},
        PickerCase{"DpadStillHeldTurnsOnWhenTheStickLetsGo",
                   "",
                   joined({then_idle(UP, 99), then_idle(stick_y(20000), 99), then_idle(stick_y(0), 599), then_idle(pad_button_up_event(PAD_DPAD_UP), 600), {A}}),
                   50,
                   100,
                   "C"},
        PickerCase{"DpadHeldOutlastsAKeyLetGo",
                   "",
                   joined({then_idle(UP, 99), then_idle(key_up_event(SDLK_UP), 699), then_idle(pad_button_up_event(PAD_DPAD_UP), 600), {A}}),
                   50,
                   100,
                   "E"}),
    [](const testing::TestParamInfo<PickerCase>& info) { return std::string(info.param.name); });

// With a pad connected the field says, at the foot of the screen, how the pad enters letters: on
// one line where the font is narrow enough, on two where it is as wide as the game's menu font (a
// letter 18 pixels wide, 32 high); without a pad it says nothing there.
struct HintCase {
    const char* name;
    int glyph_width, glyph_height;
    int lines;
};

class PadHint : public FontTest, public testing::WithParamInterface<HintCase> {};

TEST_P(PadHint, TellsAPadsPlayerHowItEntersLetters) {
    const HintCase& c = GetParam();
    font_fixture::write_complete_font("font.bmp", c.glyph_width, c.glyph_height);
    SetCurrentFont(load("font.bmp"));
    const int line_height = current_font.height + 2;  // a line and the gap above the next
    for (const bool pad_at_open : {true, false}) {
        SCOPED_TRACE(pad_at_open ? "a pad connected" : "no pad");
        SDL_FillRect(screen, nullptr, 0);
        ScriptedPlatform input(picking({}, pad_at_open));
        char text[10] = "";
        ReadText(screen, 100, 100, 100, text, sizeof text);
        // The ink in each line's band, counted up from the foot, and above the hint.
        std::vector<int> inked(3, 0);
        for (int y = 150; y < screen->h; ++y) {
            const int band = std::min((screen->h - 4 - y + line_height - 1) / line_height, 3) - 1;
            for (int x = 0; x < screen->w; ++x)
                if (pixel(x, y) == colour(font_fixture::INK)) inked[size_t(band < 0 ? 0 : band)] += 1;
        }
        for (int line = 0; line < 2; ++line) {
            if (pad_at_open && line < c.lines)
                EXPECT_GT(inked[size_t(line)], 100) << "no text on line " << line << " from the foot";
            else
                EXPECT_EQ(inked[size_t(line)], 0) << "text on line " << line << " from the foot";
        }
        EXPECT_EQ(inked[2], 0) << "text above the hint";
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, PadHint,
                         testing::Values(HintCase{"NarrowOnOneLine", 3, 6, 1}, HintCase{"AsWideAsTheMenuFontOnTwo", 16, 32, 2}),
                         [](const testing::TestParamInfo<HintCase>& info) { return std::string(info.param.name); });

TEST_F(FontTest, TypingHidesTheLetterUntilTheNextPadPress) {
    font_fixture::write_complete_font("font.bmp", 3);
    SetCurrentFont(load("font.bmp"));
    const PadState pad = pad_holding({});
    std::vector<InputFrame> frames = {{{}, {}, 0, 0, pad},
                                      {{UP}, {}, 0, 0, pad},
                                      {{key_down_event(SDLK_x, 'x'), key_up_event(SDLK_x)}, {}, 0, 0, pad},
                                      {{A}, {}, 0, 0, pad},  // only shows the letter again
                                      {{A}, {}, 0, 0, pad},
                                      {{pressed(PAD_START)}, {}, 0, 0, pad}};
    ScriptedPlatform input(frames);
    char text[10] = "";
    ReadText(screen, 100, 200, 100, text, sizeof text);
    EXPECT_STREQ(text, "xB") << "the letter picked before typing is kept";
    EXPECT_FALSE(input.ran_out());
}

// The waiting letter stands where the cursor bar would be and blinks as it does. The font's "A" is
// 5 pixels wide and its "|" 1, so the two are told apart on the screen.
struct ShownCase {
    const char* name;
    std::vector<InputFrame> middle;  // between the field opening and Start
    std::vector<int> ink;            // columns from the field's x on row 1 of the text: inked or not
};

class WaitingLetter : public FontTest, public testing::WithParamInterface<ShownCase> {};

TEST_P(WaitingLetter, StandsInForTheCursorBar) {
    const ShownCase& c = GetParam();
    std::vector<int> widths(FONT_GLYPHS, 3);
    widths['A' - FONT_FIRST_CODE] = 5;
    widths['|' - FONT_FIRST_CODE] = 1;
    font_fixture::write_font("font.bmp", widths);
    SetCurrentFont(load("font.bmp"));
    const PadState pad = pad_holding({});
    std::vector<InputFrame> frames = {{{}, {}, 0, 0, pad}};
    frames.insert(frames.end(), c.middle.begin(), c.middle.end());
    frames.push_back({{pressed(PAD_START)}, {}, 0, 0, pad});
    ScriptedPlatform input(frames);
    char text[10] = "";
    ReadText(screen, 100, 200, 100, text, sizeof text);
    std::vector<int> ink;
    for (size_t i = 0; i < c.ink.size(); ++i) ink.push_back(pixel(100 + int(i), 201) == colour(font_fixture::INK));
    EXPECT_EQ(ink, c.ink);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WaitingLetter,
    testing::Values(
        ShownCase{"ShownAtOnceWhenAPadIsConnected", {}, {1, 1, 1, 1, 1, 0}},
        // Up to B, taken: the next letter waits after it, at A again.
        ShownCase{"AfterTheTextAndAtAAgainAfterTaking", {{{UP}, {}}, {{A}, {}}}, {1, 1, 1, 1, 1, 1, 1, 1, 0}},
        ShownCase{"BlinksOff", std::vector<InputFrame>(600), {0, 0, 0, 0, 0, 0}},
        ShownCase{"TypingBringsBackTheBar", {{{key_down_event(SDLK_x, 'x'), key_up_event(SDLK_x)}, {}}}, {1, 1, 1, 1, 0}}),
    [](const testing::TestParamInfo<ShownCase>& info) { return std::string(info.param.name); });

}  // namespace
