// The bitmap font: scanning marker runs, glyph codes, drawing, measuring, centring, text input.
#include "game/font/font.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "font/font_fixture.h"
#include "support/scripted_platform.h"
#include "support/support.h"

namespace {

using test::operator<<;  // failures name the case

using font_fixture::Layout;

class FontTest : public testing::Test {
protected:
    void SetUp() override {
        test::reset_globals();
        screen_ = std::make_unique<test::DummyScreen>();
        SDL_FillRect(screen, nullptr, 0);
    }
    void TearDown() override {
        for (SDL_Surface* s : loaded_) SDL_FreeSurface(s);
        current_font = BitmapFont{};
        screen_.reset();
    }
    SDL_Surface* load(const std::string& path) {
        SDL_Surface* s = SDL_LoadBMP(path.c_str());
        EXPECT_NE(s, nullptr) << path;
        loaded_.push_back(s);
        return s;
    }
    uint32_t pixel(int x, int y) { return GetPixel(screen, x, y); }
    uint32_t colour(uint8_t index) {
        SDL_Color c = font_fixture::palette()[index];
        return SDL_MapRGB(screen->format, c.r, c.g, c.b);
    }

    test::TempFolder folder_;
    std::unique_ptr<test::DummyScreen> screen_;
    std::vector<SDL_Surface*> loaded_;
};

std::vector<int> edges_of(const BitmapFont& font) {
    return std::vector<int>(font.edges, font.edges + 2 * font.runs);
}

// Scanning gives the same runs whatever the depth the font bitmap was converted to.
class ScanByDepth : public FontTest, public testing::WithParamInterface<int> {};

TEST_P(ScanByDepth, FindsRunsEdgesHeightAndColourKey) {
    Layout layout = font_fixture::write_font("font.bmp", {3, 1, 2}, 7, /*lead=*/1, /*run=*/2, /*last_run=*/1);
    SDL_Surface* raw = load("font.bmp");
    SDL_Surface* font = raw;
    if (GetParam() != 8) {
        SDL_PixelFormat format = *screen->format;
        format.palette = nullptr;
        format.BitsPerPixel = Uint8(GetParam());
        format.BytesPerPixel = Uint8(GetParam() / 8);
        if (GetParam() == 24 || GetParam() == 32) {
            format.Rmask = 0xFF0000, format.Gmask = 0xFF00, format.Bmask = 0xFF, format.Amask = 0;
            format.Rshift = 16, format.Gshift = 8, format.Bshift = 0;
            format.Rloss = format.Gloss = format.Bloss = 0;
        }
        font = SDL_ConvertSurface(raw, &format, SDL_SWSURFACE);
        ASSERT_NE(font, nullptr);
        loaded_.push_back(font);
    }
    SetCurrentFont(font);
    EXPECT_EQ(current_font.runs, 4);
    // A one-column run at the right edge starts and ends at the last column.
    EXPECT_EQ(edges_of(current_font), (std::vector<int>{1, 3, 6, 8, 9, 11, 13, 13}));
    EXPECT_EQ(layout.edges, edges_of(current_font));
    EXPECT_EQ(current_font.height, 7);
    EXPECT_TRUE(font->flags & SDL_SRCCOLORKEY);
    EXPECT_EQ(font->format->colorkey, GetPixel(font, 0, 6));
    EXPECT_EQ(MeasureText("!\"#"), 3 + 1 + 2);
}

INSTANTIATE_TEST_SUITE_P(Depths, ScanByDepth, testing::Values(8, 16, 24, 32),
                         [](const testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "Bit"; });

TEST(GlyphCode, CzechLettersThenOwnValue) {
    const unsigned char czech[] = {0xEC, 0x9A, 0xE8, 0xF8, 0x9E, 0xFD, 0xE1, 0xED,
                                   0xE9, 0xEF, 0xF2, 0xF3, 0x9D, 0xFA, 0xF9};
    for (int i = 0; i < 15; ++i) EXPECT_EQ(GlyphCode(char(czech[i])), 127 + i) << i;
    EXPECT_EQ(GlyphCode('A'), 65);
    EXPECT_EQ(GlyphCode('\n'), 10);  // the list's own end is not a letter
    EXPECT_EQ(GlyphCode(char(0x7F)), 127);
    EXPECT_EQ(GlyphCode(char(0xCC)), 204);  // no upper-case accented letters
}

TEST_F(FontTest, MeasuresGlyphsSpacesAndNothingForMissingGlyphs) {
    std::vector<int> widths(109);
    for (int k = 0; k < 109; ++k) widths[k] = 1 + k % 4;
    font_fixture::write_font("font.bmp", widths);
    SetCurrentFont(load("font.bmp"));
    EXPECT_EQ(MeasureText(""), 0);
    EXPECT_EQ(MeasureText("!"), 1);
    EXPECT_EQ(MeasureText(" "), 1) << "a space is as wide as the ! glyph";
    EXPECT_EQ(MeasureText("\"#$"), 2 + 3 + 4);
    EXPECT_EQ(MeasureText("\xEC"), widths[94]);
    EXPECT_EQ(MeasureText("\x7F"), widths[94]) << "byte 127 is the glyph with code 127";
    EXPECT_EQ(MeasureText("\x01\n\t"), 0) << "control characters have no glyph";
    EXPECT_EQ(MeasureText("\xCC\xFF"), 0) << "codes beyond the last glyph";
}

TEST_F(FontTest, DrawsGlyphsBelowTheMarkerRowWithTransparentBackground) {
    std::vector<int> widths(109, 2);
    widths[0] = 3;
    Layout layout = font_fixture::write_font("font.bmp", widths, 6);
    SetCurrentFont(load("font.bmp"));
    WriteText(screen, 10, 20, "! \xEC");
    // "!" at the pen: columns 10..12, rows 20..23 (font rows 1..4); the font's last row is
    // background and stays transparent, and so do the overhanging marker columns.
    for (int x = 10; x <= 12; ++x) {
        EXPECT_EQ(pixel(x, 20), colour(font_fixture::INK)) << x;
        EXPECT_EQ(pixel(x, 23), colour(font_fixture::INK)) << x;
        EXPECT_EQ(pixel(x, 24), 0u) << x;
        EXPECT_EQ(pixel(x, 19), 0u) << x;
    }
    EXPECT_EQ(pixel(9, 20), 0u);
    // The space moves the pen by the ! glyph's width and draws nothing.
    for (int x = 13; x <= 15; ++x) EXPECT_EQ(pixel(x, 21), 0u) << x;
    // Byte EC draws glyph 94.
    EXPECT_EQ(pixel(16, 21), colour(font_fixture::CZECH_INK));
    EXPECT_EQ(pixel(17, 21), colour(font_fixture::CZECH_INK));
    EXPECT_EQ(pixel(18, 21), 0u);
    EXPECT_EQ(layout.width, 2 * 110 + 3 + 2 * 108);
}

TEST_F(FontTest, CentresAtHalfTheScreenMinusHalfTheWidth) {
    font_fixture::write_complete_font("font.bmp", 3);
    SetCurrentFont(load("font.bmp"));
    WriteCentred(screen, 100, "!!!");  // 9 pixels wide: starts at 320 - 4
    EXPECT_EQ(pixel(315, 101), 0u);
    EXPECT_EQ(pixel(316, 101), colour(font_fixture::INK));
    EXPECT_EQ(pixel(324, 101), colour(font_fixture::INK));
    EXPECT_EQ(pixel(325, 101), 0u);
}

TEST_F(FontTest, CharactersWithoutGlyphNeitherDrawNorMoveThePen) {
    font_fixture::write_complete_font("big.bmp", 3);
    font_fixture::write_font("small.bmp", {2, 2});  // only "!" and '"'
    SetCurrentFont(load("big.bmp"));
    SetCurrentFont(load("small.bmp"));  // the big font's edges stay in the table beyond the runs
    EXPECT_EQ(MeasureText("!#~\xEC\"\n"), 4);
    WriteText(screen, 50, 50, "!#~\x01\"");
    EXPECT_EQ(pixel(50, 51), colour(font_fixture::INK));
    EXPECT_EQ(pixel(52, 51), colour(font_fixture::INK)) << "the quote follows the ! directly";
    EXPECT_EQ(pixel(53, 51), colour(font_fixture::INK));
    EXPECT_EQ(pixel(54, 51), 0u);
}

TEST_F(FontTest, KeepsOnlyTheFirst256Runs) {
    font_fixture::write_font("wide.bmp", std::vector<int>(300, 1), 4, 0, 1, 1);
    SetCurrentFont(load("wide.bmp"));
    EXPECT_EQ(current_font.runs, FONT_MAX_RUNS);
    std::string every_byte;
    for (int c = 1; c < 256; ++c) every_byte += char(c);
    EXPECT_EQ(MeasureText(every_byte.c_str()), 1 + (255 - 33 + 1))
        << "runs 0..255 give glyphs 0..254, so every byte from the space up is one pixel wide";
    WriteText(screen, 0, 0, every_byte.c_str());
}

TEST(ScanFontDeathTest, WithoutBitmapEndsWithStatusOne) {
    EXPECT_EXIT(
        {
            dup2(2, 1);  // the message goes to standard output; show it to the matcher
            SetCurrentFont(nullptr);
        },
        testing::ExitedWithCode(1), "^The font has not been loaded!\n$");
}

TEST_F(FontTest, GetPixelOutsideWritesSfontErrorsAndReadsNothing) {
    test::CapturedOutput output;
    EXPECT_EQ(GetPixel(screen, -1, 0), FONT_NO_PIXEL);
    EXPECT_EQ(GetPixel(screen, 640, 0), FONT_NO_PIXEL);
    EXPECT_EQ(GetPixel(screen, 0, 480), FONT_NO_PIXEL);
    output.stop();
    std::string report = " Please report this fault to the Kelpwar maintainers (see README.md).\n";
    EXPECT_EQ(output.out(), "SFONT ERROR: x too small in GetPixel." + report + "SFONT ERROR: x too big in GetPixel." +
                                report + "SFONT ERROR: y out of range in GetPixel." + report);
}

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
std::vector<test::InputFrame> typing(const std::vector<uint16_t>& typed) {
    std::vector<test::InputFrame> frames(1);
    for (uint16_t c : typed) {
        SDLKey sym = c < 128 ? SDLKey(c) : SDLK_WORLD_0;
        frames.push_back({{test::key_down(sym, c), test::key_up(sym)}, {}});
    }
    frames.push_back({{test::key_down(SDLK_RETURN, RET)}, {}});
    frames.push_back({{test::key_up(SDLK_RETURN)}, {}});
    return frames;
}

TEST_P(ReadTextInput, EditsThroughTheInputSeam) {
    const InputCase& c = GetParam();
    font_fixture::write_complete_font("font.bmp", 3);
    SetCurrentFont(load("font.bmp"));
    test::ScriptedPlatform input(typing(c.typed));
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
    std::vector<test::InputFrame> frames = typing({'!'});
    // Idle long enough for the cursor to blink on, off and on again (one millisecond a pass).
    frames.insert(frames.begin() + 2, 1200, test::InputFrame{});
    test::ScriptedPlatform input(frames);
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
    EXPECT_EQ(std::string(letters, 36), "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    EXPECT_EQ(letters[FONT_GLYPHS - 1], '\xF9') << "the last Czech letter closes the round";
}

TEST(StickStep, OnePushOneStepWithAGapBetweenPushedAndCentred) {
    struct Case {
        std::vector<int> values;
        std::vector<int> steps;
    };
    const Case cases[] = {
        {{0, 16383, 16384, 32767, 16384}, {0, 0, 1, 0, 0}},         // half way counts, once
        {{-20000, 10000, -20000, 8193, -20000}, {-1, 0, 0, 0, 0}},  // not back near the centre yet
        {{-20000, -8192, -20000}, {-1, 0, -1}},                     // a quarter is near enough
        {{-32768, 32767, -32768}, {-1, 1, -1}},                     // over to the other side at once
    };
    for (const Case& c : cases) {
        StickAxis axis;
        std::vector<int> steps;
        for (int v : c.values) steps.push_back(stick_step(axis, v));
        EXPECT_EQ(steps, c.steps) << testing::PrintToString(c.values);
    }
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

SDL_Event pressed(PadButton b) { return test::pad_button_down(b); }
SDL_Event stick_y(int16_t v) { return test::pad_axis(PAD_LEFT_Y, v); }
SDL_Event stick_x(int16_t v) { return test::pad_axis(PAD_LEFT_X, v); }

// The field opening (with or without a pad), one pad event a frame, Start, and then, in case Start
// did not end the input, a typed "z" and Return.
std::vector<test::InputFrame> picking(const std::vector<SDL_Event>& events, bool pad_at_open) {
    const PadState pad = test::pad_holding({});
    std::vector<test::InputFrame> frames = {{{}, {}, 0, 0, pad_at_open ? pad : PadState{}}};
    for (const SDL_Event& e : events) frames.push_back({{e}, {}, 0, 0, pad});
    frames.push_back({{pressed(PAD_START), test::pad_button_up(PAD_START)}, {}, 0, 0, pad});
    frames.push_back({{test::key_down(SDLK_z, 'z'), test::key_up(SDLK_z)}, {}});
    frames.push_back({{test::key_down(SDLK_RETURN, RET)}, {}});
    return frames;
}

class LetterPicker : public FontTest, public testing::WithParamInterface<PickerCase> {};

TEST_P(LetterPicker, PicksAcceptsRemovesAndEndsWithStart) {
    const PickerCase& c = GetParam();
    font_fixture::write_complete_font("font.bmp", 3);
    SetCurrentFont(load("font.bmp"));
    test::ScriptedPlatform input(picking(c.events, c.pad_at_open));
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
        PickerCase{"UpTurnsToTheNextAndTheLetterStaysAfterAccepting", "", {UP, A, RIGHT}, 50, 100, "BB"},
        PickerCase{"DownFromTheFirstWrapsToTheLast", "", {DOWN, A}, 50, 100, "\xF9"},
        PickerCase{"UpFromTheLastWrapsToTheFirst", "", {DOWN, UP, A}, 50, 100, "A"},
        PickerCase{"BAndLeftRemoveAsBackspace", "wxyz", {B, LEFT}, 50, 100, "wx"},
        PickerCase{"RemovingFromNothingDoesNothing", "", {B, LEFT, A}, 50, 100, "A"},
        PickerCase{"ReleasesAndOtherButtonsDoNothing", "", {test::pad_button_up(PAD_A), pressed(PAD_X), pressed(PAD_Y), pressed(PAD_BACK), A}, 50, 100, "A"},
        PickerCase{"CapacityHoldsTheTerminator", "", {A, A, A, A}, 3, 100, "AA"},
        PickerCase{"TooWideIsDroppedAtOnce", "", {A, A, A}, 50, 8, "AA"},
        PickerCase{"StickStepsOncePerPush", "", {stick_y(-20000), stick_y(-30000), stick_y(-10000), stick_y(0), stick_y(-20000), A}, 50, 100, "C"},
        PickerCase{"StickDownStepsBack", "", {stick_y(20000), stick_y(0), stick_y(20000), A}, 50, 100, "\xFA"},
        PickerCase{"StickBelowHalfDoesNothing", "", {stick_y(-16000), stick_y(0), stick_y(16000), A}, 50, 100, "A"},
        PickerCase{"StickRightAcceptsAndLeftRemoves", "", {stick_x(20000), stick_x(0), stick_x(20000), stick_x(-20000)}, 50, 100, "A"},
        PickerCase{"OtherSticksDoNothing", "", {test::pad_axis(PAD_RIGHT_Y, -30000), test::pad_axis(PAD_RIGHT_X, 30000), A}, 50, 100, "A"},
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
                   joined({then_idle(UP, 799), then_idle(test::pad_button_up(PAD_DPAD_UP), 600), {A}}),
                   50,
                   100,
                   "E"},
        PickerCase{"UpLetGoBeforeTheDelayStepsOnce",
                   "",
                   joined({then_idle(UP, 450), then_idle(test::pad_button_up(PAD_DPAD_UP), 600), {A}}),
                   50,
                   100,
                   "B"},
        PickerCase{"DownHeldRepeatsBack",
                   "",
                   joined({then_idle(DOWN, 599), then_idle(test::pad_button_up(PAD_DPAD_DOWN), 600), {A}}),
                   50,
                   100,
                   "\xFA"},
        PickerCase{"StickHeldRepeatsUntilItComesBack",
                   "",
                   joined({then_idle(stick_y(-20000), 799), then_idle(stick_y(0), 600), {A}}),
                   50,
                   100,
                   "E"},
        PickerCase{"OtherButtonsLetGoDoNotStopTheRepeat",
                   "",
                   joined({then_idle(UP, 10), then_idle(test::pad_button_up(PAD_DPAD_DOWN), 649), then_idle(test::pad_button_up(PAD_DPAD_UP), 600), {A}}),
                   50,
                   100,
                   "D"}),
    [](const testing::TestParamInfo<PickerCase>& info) { return std::string(info.param.name); });

// With a pad connected the field says, at the foot of the screen, how the pad enters letters;
// without one it says nothing there.
TEST_F(FontTest, APadsPlayerIsToldHowItEntersLetters) {
    font_fixture::write_complete_font("font.bmp", 3);
    SetCurrentFont(load("font.bmp"));
    for (const bool pad_at_open : {true, false}) {
        SCOPED_TRACE(pad_at_open ? "a pad connected" : "no pad");
        SDL_FillRect(screen, nullptr, 0);
        test::ScriptedPlatform input(picking({}, pad_at_open));
        char text[10] = "";
        ReadText(screen, 100, 200, 100, text, sizeof text);
        int inked = 0;
        for (int y = screen->h - current_font.height - 4; y < screen->h; ++y)
            for (int x = 0; x < screen->w; ++x) inked += pixel(x, y) == colour(font_fixture::INK) ? 1 : 0;
        if (pad_at_open)
            EXPECT_GT(inked, 100) << "a line of text at the foot of the screen";
        else
            EXPECT_EQ(inked, 0);
    }
}

TEST_F(FontTest, TypingHidesTheLetterUntilTheNextPadPress) {
    font_fixture::write_complete_font("font.bmp", 3);
    SetCurrentFont(load("font.bmp"));
    const PadState pad = test::pad_holding({});
    std::vector<test::InputFrame> frames = {{{}, {}, 0, 0, pad},
                                            {{UP}, {}, 0, 0, pad},
                                            {{test::key_down(SDLK_x, 'x'), test::key_up(SDLK_x)}, {}, 0, 0, pad},
                                            {{A}, {}, 0, 0, pad},  // only shows the letter again
                                            {{A}, {}, 0, 0, pad},
                                            {{pressed(PAD_START)}, {}, 0, 0, pad}};
    test::ScriptedPlatform input(frames);
    char text[10] = "";
    ReadText(screen, 100, 200, 100, text, sizeof text);
    EXPECT_STREQ(text, "xB") << "the letter picked before typing is kept";
    EXPECT_FALSE(input.ran_out());
}

// The waiting letter stands where the cursor bar would be and blinks as it does. The font's "A" is
// 5 pixels wide and its "|" 1, so the two are told apart on the screen.
struct ShownCase {
    const char* name;
    std::vector<test::InputFrame> middle;  // between the field opening and Start
    std::vector<int> ink;                  // columns from the field's x on row 1 of the text: inked or not
};

class WaitingLetter : public FontTest, public testing::WithParamInterface<ShownCase> {};

TEST_P(WaitingLetter, StandsInForTheCursorBar) {
    const ShownCase& c = GetParam();
    std::vector<int> widths(FONT_GLYPHS, 3);
    widths['A' - FONT_FIRST_CODE] = 5;
    widths['|' - FONT_FIRST_CODE] = 1;
    font_fixture::write_font("font.bmp", widths);
    SetCurrentFont(load("font.bmp"));
    const PadState pad = test::pad_holding({});
    std::vector<test::InputFrame> frames = {{{}, {}, 0, 0, pad}};
    frames.insert(frames.end(), c.middle.begin(), c.middle.end());
    frames.push_back({{pressed(PAD_START)}, {}, 0, 0, pad});
    test::ScriptedPlatform input(frames);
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
        ShownCase{"AfterTheTextAndBackAfterTurning", {{{UP}, {}}, {{A}, {}}, {{DOWN}, {}}}, {1, 1, 1, 1, 1, 1, 1, 1, 0}},
        ShownCase{"BlinksOff", std::vector<test::InputFrame>(600), {0, 0, 0, 0, 0, 0}},
        ShownCase{"TypingBringsBackTheBar", {{{test::key_down(SDLK_x, 'x'), test::key_up(SDLK_x)}, {}}}, {1, 1, 1, 1, 0}}),
    [](const testing::TestParamInfo<ShownCase>& info) { return std::string(info.param.name); });

}  // namespace
