// The bitmap font: scanning marker runs, glyph codes, drawing, measuring, centring.
#include "game/autoplay/autoplay.h"
#include "game/font/font.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/font_fixture.h"
#include "support/support.h"

namespace {

using test::operator<<;  // failures name the case

using font_fixture::Layout;

using font_fixture::FontTest;

// Checks the bitmap font from the scan of its marker row to glyph codes, measuring, drawing and
// centring. Most tests write a small font bitmap with chosen glyph widths, load it and pass it to
// SetCurrentFont, which fills the shared current_font; MeasureText and the writing calls then use
// that font, so it must be set first. The edges come in pairs, the start and end of each marker
// run, and a glyph lies between one run's end and the next run's start, so n runs bound n - 1
// glyphs. This helper copies just the pairs in use, leaving out older values further up the table.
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
        // Starts from the screen's format so that 16 bits keep the screen's own masks. The palette
        // is dropped because only 8-bit surfaces use one.
        SDL_PixelFormat format = *screen->format;
        format.palette = nullptr;
        format.BitsPerPixel = Uint8(GetParam());
        format.BytesPerPixel = Uint8(GetParam() / 8);
        if (GetParam() == 24 || GetParam() == 32) {
            // 24 and 32 bits need masks of their own: eight full bits per channel, hence no loss,
            // with red at bit 16, green at 8 and blue at 0.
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
    // The colour key is the bottom left pixel, row 6 of a font 7 rows high.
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
    // Where char is signed this byte is negative, so the code must come from its unsigned value,
    // 204.
    EXPECT_EQ(GlyphCode(char(0xCC)), 204);  // no upper-case accented letters
}

TEST_F(FontTest, MeasuresGlyphsSpacesAndNothingForMissingGlyphs) {
    // 109 glyphs are the 94 for codes 33 to 126 and the 15 Czech letters at 127 to 141. Glyph k
    // has code 33 + k, so byte EC, code 127, is glyph 94, whose width is 1 + 94 % 4 = 3.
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
    // A wider ! shows that the space takes its width from that glyph and not from a common one.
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
    // 110 marker runs of 2 columns enclose the 109 glyphs: 220 + 3 + 216 = 439 columns.
    EXPECT_EQ(layout.width, 2 * 110 + 3 + 2 * 108);
}

TEST_F(FontTest, CentresAtHalfTheScreenMinusHalfTheWidth) {
    font_fixture::write_complete_font("font.bmp", 3);
    SetCurrentFont(load("font.bmp"));
    // The odd width matters: 9 / 2 rounds down to 4, so the text covers columns 316 to 324.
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
    // Only the ! and the quote count, 2 + 2. The other characters must be rejected by the number
    // of runs, since the edges left by the big font would give them widths.
    EXPECT_EQ(MeasureText("!#~\xEC\"\n"), 4);
    WriteText(screen, 50, 50, "!#~\x01\"");
    EXPECT_EQ(pixel(50, 51), colour(font_fixture::INK));
    EXPECT_EQ(pixel(52, 51), colour(font_fixture::INK)) << "the quote follows the ! directly";
    EXPECT_EQ(pixel(53, 51), colour(font_fixture::INK));
    EXPECT_EQ(pixel(54, 51), 0u);
}

TEST_F(FontTest, KeepsOnlyTheFirst256Runs) {
    // 300 glyphs need 301 runs, more than the table keeps.
    font_fixture::write_font("wide.bmp", std::vector<int>(300, 1), 4, 0, 1, 1);
    SetCurrentFont(load("wide.bmp"));
    EXPECT_EQ(current_font.runs, FONT_MAX_RUNS);
    std::string every_byte;
    // Starts at 1 because a zero byte would end the C string.
    for (int c = 1; c < 256; ++c) every_byte += char(c);
    // The 1 is the space and 255 - 33 + 1 = 223 are the bytes from ! up, 224 pixels in all; the
    // control characters add nothing.
    EXPECT_EQ(MeasureText(every_byte.c_str()), 1 + (255 - 33 + 1))
        << "runs 0..255 give glyphs 0..254, so every byte from the space up is one pixel wide";
    WriteText(screen, 0, 0, every_byte.c_str());
}

TEST(ScanFontDeathTest, WithoutBitmapEndsWithStatusOne) {
    // The statement runs in a child process, so neither its exit nor the redirected output reaches
    // the test program. The pattern is anchored at both ends: the message must be all that is
    // written.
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
    // 640 and 480 are the first column and row outside the screen, so the limits themselves are
    // tested.
    EXPECT_EQ(GetPixel(screen, 640, 0), FONT_NO_PIXEL);
    EXPECT_EQ(GetPixel(screen, 0, 480), FONT_NO_PIXEL);
    output.stop();
    std::string report = " Please report this fault to the Kelpwar maintainers (see README.md).\n";
    // Comparing the whole output fixes the order of the messages and allows one per call.
    EXPECT_EQ(output.out(), "SFONT ERROR: x too small in GetPixel." + report + "SFONT ERROR: x too big in GetPixel." +
                                report + "SFONT ERROR: y out of range in GetPixel." + report);
}

}  // namespace
