// The bitmap font: fonts cut from marked bitmaps, drawing, measuring and centring.
//
// A font bitmap's top row is its marker row: every glyph stands between two runs of magenta
// (255, 0, 255) pixels. The glyphs are "!" to "~" (glyphs 0 to 93), then the 15 Czech lower-case
// letters of GlyphCode (glyphs 94 to 108). Rows 1 to height-1 hold the pictures; the colour of the
// bottom-left pixel is transparent. The module loads nothing: callers hand over loaded bitmaps and
// keep owning them.
#pragma once

#include <SDL.h>

#include <cstdint>

constexpr int FONT_MAX_RUNS = 256;             // marker runs kept per font
constexpr int FONT_EDGES = 2 * FONT_MAX_RUNS;  // two edges per run
constexpr int FONT_FIRST_CODE = 33;            // "!" is glyph 0
constexpr int FONT_CZECH_CODE = 127;           // first Czech glyph code ("ě")
constexpr int FONT_CZECH_LETTERS = 15;
constexpr int FONT_GLYPHS = 94 + FONT_CZECH_LETTERS;  // a complete font
constexpr uint32_t FONT_NO_PIXEL = 0xFFFFFFFFu;       // GetPixel: no such pixel or depth

// One scanned font.
struct BitmapFont {
    SDL_Surface* bitmap = nullptr;  // not owned
    // Column positions, a pair per marker run in left-to-right order: 2r is the run's first
    // column, 2r+1 the first column after it (or width-1 when the run reaches the right edge).
    // Glyph k spans columns edges[2k+1] to edges[2k+2]-1.
    int32_t edges[FONT_EDGES] = {};
    int32_t height = 0;  // pixels, marker row included
    // Marker runs the latest scan found (at most FONT_MAX_RUNS). Glyph k exists when runs k and
    // k+1 were both found; characters without a glyph draw nothing and measure 0.
    int32_t runs = 0;
};

// The font of the short forms; SetCurrentFont rescans it.
extern BitmapFont current_font;

// Raw pixel value at (x, y). Outside the surface it writes an "SFONT ERROR" line to standard
// output and returns FONT_NO_PIXEL without reading anything.
uint32_t GetPixel(SDL_Surface* surface, int32_t x, int32_t y);
// The glyph code of a Windows-1250 byte: the 15 Czech letters map to 127..141, every other
// byte to its own value.
int GlyphCode(char c);
// Finds the marker runs, sets height and the colour key. Without a bitmap it prints
// "The font has not been loaded!" and ends the program with status 1.
void ScanFont(BitmapFont& font);
void SetCurrentFont(SDL_Surface* bitmap);

void WriteTextWith(SDL_Surface* dest, const BitmapFont& font, int x, int y, const char* text);
void WriteText(SDL_Surface* dest, int x, int y, const char* text);
// Width in pixels: the sum of the pen advances WriteText would make.
int MeasureTextWith(const BitmapFont& font, const char* text);
int MeasureText(const char* text);
// Writes text centred on the destination's width.
void WriteCentredWith(SDL_Surface* dest, const BitmapFont& font, int y, const char* text);
void WriteCentred(SDL_Surface* dest, int y, const char* text);
// True when font has a glyph for c (the space has none: it moves the pen by the "!" glyph's width).
bool has_glyph(const BitmapFont& font, char c);
