// The bitmap font: scanning marked font bitmaps, drawing, measuring and centring text.
#include "game/font/font.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/core/core.h"

BitmapFont current_font;

namespace {

// The Czech letters in glyph order (Windows-1250 bytes), ended by a line feed: the search stops
// there, so the line feed itself is never a letter.
const char CZECH_LETTERS[] = "\xEC\x9A\xE8\xF8\x9E\xFD\xE1\xED\xE9\xEF\xF2\xF3\x9D\xFA\xF9\n";
static_assert(sizeof CZECH_LETTERS == FONT_CZECH_LETTERS + 2, "15 letters, the line feed and the zero");
static_assert(FONT_CZECH_CODE - FONT_FIRST_CODE + FONT_CZECH_LETTERS == FONT_GLYPHS,
              "the Czech glyphs follow the 94 printable ASCII glyphs");
static_assert(FONT_CZECH_CODE + FONT_CZECH_LETTERS - 1 <= 255, "glyph codes fit in a byte");

const char* const REPORT_FAULT =
    " Please report this fault to the Kelpwar maintainers (see README.md).\n";

constexpr int SPACE = 32;

// Index o = 2k+1 into the edges for the glyph of c, or -1 when the font has no glyph for it
// (control characters, codes beyond the last run found). Glyph k needs runs k and k+1.
int glyph_edge(const BitmapFont& font, char c) {
    int code = GlyphCode(c);
    if (code < FONT_FIRST_CODE) return -1;
    int k = code - FONT_FIRST_CODE;
    int runs = std::min(std::max(font.runs, 0), FONT_MAX_RUNS);
    if (k + 1 >= runs) return -1;
    return 2 * k + 1;
}

// How far the pen moves for c: the "!" glyph's width for a space, the glyph's own width
// otherwise, nothing for a character without a glyph.
int64_t pen_advance(const BitmapFont& font, char c) {
    if (c == SPACE) {
        if (glyph_edge(font, '!') < 0) return 0;
        return int64_t(font.edges[2]) - font.edges[1];
    }
    int o = glyph_edge(font, c);
    if (o < 0) return 0;
    return int64_t(font.edges[o + 1]) - font.edges[o];
}

}  // namespace

uint32_t GetPixel(SDL_Surface* surface, int32_t x, int32_t y) {
    if (!surface) return FONT_NO_PIXEL;
    if (x < 0) {
        std::printf("SFONT ERROR: x too small in GetPixel.%s", REPORT_FAULT);
        return FONT_NO_PIXEL;
    }
    if (x >= surface->w) {
        std::printf("SFONT ERROR: x too big in GetPixel.%s", REPORT_FAULT);
        return FONT_NO_PIXEL;
    }
    if (y < 0 || y >= surface->h) {
        std::printf("SFONT ERROR: y out of range in GetPixel.%s", REPORT_FAULT);
        return FONT_NO_PIXEL;
    }
    if (!surface->pixels) return FONT_NO_PIXEL;
    const SDL_PixelFormat* format = surface->format;
    int b = format->BytesPerPixel;
    const uint8_t* p = static_cast<const uint8_t*>(surface->pixels) + size_t(y) * surface->pitch + size_t(x) * b;
    switch (b) {
        case 1:
            return *p;
        case 2: {
            uint16_t v;
            std::memcpy(&v, p, sizeof v);
            return v;
        }
        case 3: {
            int r = format->Rshift / 8, g = format->Gshift / 8, bl = format->Bshift / 8;
            if (r > 2 || g > 2 || bl > 2) return FONT_NO_PIXEL;
            return SDL_MapRGB(surface->format, p[r], p[g], p[bl]);
        }
        case 4: {
            uint32_t v;
            std::memcpy(&v, p, sizeof v);
            return v;
        }
        default:
            return FONT_NO_PIXEL;
    }
}

int GlyphCode(char c) {
    for (int i = 0; CZECH_LETTERS[i] != '\n'; ++i) {
        if (c == CZECH_LETTERS[i]) return FONT_CZECH_CODE + i;
    }
    return static_cast<unsigned char>(c);
}

void ScanFont(BitmapFont& font) {
    if (!font.bitmap) {
        std::printf("The font has not been loaded!\n");
        std::fflush(stdout);
        std::exit(1);
    }
    SDL_Surface* bitmap = font.bitmap;
    bool locked = false;
    if (SDL_MUSTLOCK(bitmap)) locked = SDL_LockSurface(bitmap) == 0;

    const int width = bitmap->w;
    const int height = bitmap->h;
    int found = 0;  // edges found, stored or not
    bool key_known = false;
    uint32_t key = 0;
    if (height > 0 && width > 0 && (locked || !SDL_MUSTLOCK(bitmap))) {
        const uint32_t marker = SDL_MapRGB(bitmap->format, 255, 0, 255);
        int x = 0;
        while (x < width) {
            if (GetPixel(bitmap, x, 0) == marker) {
                if (found < FONT_EDGES) font.edges[found] = x;
                ++found;
                while (x < width - 1 && GetPixel(bitmap, x, 0) == marker) ++x;
                if (found < FONT_EDGES) font.edges[found] = x;
                ++found;
            }
            ++x;
        }
        key = GetPixel(bitmap, 0, height - 1);
        key_known = true;
    }
    if (locked) SDL_UnlockSurface(bitmap);

    font.runs = std::min(found / 2, FONT_MAX_RUNS);
    font.height = height;
    if (key_known) SDL_SetColorKey(bitmap, SDL_SRCCOLORKEY, key);
}

void SetCurrentFont(SDL_Surface* bitmap) {
    current_font.bitmap = bitmap;
    ScanFont(current_font);
}

void WriteTextWith(SDL_Surface* dest, const BitmapFont& font, int x, int y, const char* text) {
    if (!dest || !font.bitmap || !text) return;
    const int32_t* e = font.edges;
    int64_t pen = x;
    for (const char* c = text; *c; ++c) {
        if (*c == SPACE) {
            pen = clamp_to_int(pen + pen_advance(font, *c));
            continue;
        }
        int o = glyph_edge(font, *c);
        if (o < 0) continue;
        // The source reaches from the middle of the run before the glyph to the middle of the run
        // after it, so overhanging pixels are drawn too; the glyph's own first column lands on
        // the pen.
        int64_t left = (int64_t(e[o]) + e[o - 1]) / 2;
        int64_t width = (int64_t(e[o + 2]) + e[o + 1]) / 2 - left;
        int64_t target_x = trunc_to_int(double(pen) - (int64_t(e[o]) - e[o - 1]) / 2.0);
        SDL_Rect source, target;
        if (make_rect(left, 1, width, int64_t(font.bitmap->h) - 1, source) &&
            make_rect(target_x, y, 1, 1, target)) {
            SDL_BlitSurface(font.bitmap, &source, dest, &target);
        }
        pen = clamp_to_int(pen + pen_advance(font, *c));
    }
}

void WriteText(SDL_Surface* dest, int x, int y, const char* text) { WriteTextWith(dest, current_font, x, y, text); }

int MeasureTextWith(const BitmapFont& font, const char* text) {
    if (!text) return 0;
    int64_t width = 0;
    for (const char* c = text; *c; ++c) width = clamp_to_int(width + pen_advance(font, *c));
    return int(width);
}

int MeasureText(const char* text) { return MeasureTextWith(current_font, text); }

void WriteCentredWith(SDL_Surface* dest, const BitmapFont& font, int y, const char* text) {
    if (!dest) return;
    int x = dest->w / 2 - MeasureTextWith(font, text) / 2;
    WriteTextWith(dest, font, x, y, text);
}

void WriteCentred(SDL_Surface* dest, int y, const char* text) { WriteCentredWith(dest, current_font, y, text); }

bool has_glyph(const BitmapFont& font, char c) { return glyph_edge(font, c) >= 0; }
