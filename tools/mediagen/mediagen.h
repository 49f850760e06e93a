// Kelpwar's media generator: draws every picture and synthesizes every sound the shipped scripts
// name. Pictures are painted in full colour on float canvases and then mapped onto the one shared
// sea palette; everything random comes from seeded generators, so every build writes the same bytes.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace mediagen {

// ---- Colours and canvases ----

struct Colour {
    float r = 0, g = 0, b = 0, a = 1;  // straight (not premultiplied) alpha, 0..1
};

inline Colour rgb(int r, int g, int b, float a = 1.0f) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a};
}
Colour mix(const Colour& x, const Colour& y, float t);
Colour scale(const Colour& c, float k);  // brightness, alpha kept
inline float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float smoothstep(float e0, float e1, float x) {
    float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

struct Canvas {
    int width = 0, height = 0;
    std::vector<Colour> pixels;  // row by row from the top

    Canvas() = default;
    Canvas(int w, int h, Colour fill = {0, 0, 0, 0});
    Colour& at(int x, int y) { return pixels[size_t(y) * width + x]; }
    const Colour& at(int x, int y) const { return pixels[size_t(y) * width + x]; }
    // Composites c over the pixel with extra coverage k (0..1).
    void blend(int x, int y, const Colour& c, float k = 1.0f);
    // Copies (composites) another canvas with its top-left corner at (x, y).
    void draw(const Canvas& other, int x, int y);
};

// Fills every pixel whose centre lies in the shape: sdf(x, y) is a signed distance in pixels
// (negative inside); the colour may vary over the shape. Edges are anti-aliased.
void fill_sdf(Canvas& c, float x0, float y0, float x1, float y1,
              const std::function<float(float, float)>& sdf,
              const std::function<Colour(float, float)>& colour);
void fill_circle(Canvas& c, float cx, float cy, float r, const Colour& colour);
void fill_ellipse(Canvas& c, float cx, float cy, float rx, float ry, const Colour& colour);
void fill_round_rect(Canvas& c, float x, float y, float w, float h, float radius, const Colour& colour);
void stroke_round_rect(Canvas& c, float x, float y, float w, float h, float radius, float thickness,
                       const Colour& colour);
void draw_line(Canvas& c, float x0, float y0, float x1, float y1, float thickness, const Colour& colour);
void stroke_circle(Canvas& c, float cx, float cy, float r, float thickness, const Colour& colour);
// A vertical gradient over a rectangle.
void fill_gradient(Canvas& c, int x, int y, int w, int h, const Colour& top, const Colour& bottom);

// Supersampled painting of a whole area by a shader that returns a colour for a point (sub-pixel
// coordinates, relative to the area's centre); used for sprites seen from above at a slant.
void paint_shader(Canvas& c, int x0, int y0, int w, int h, int samples,
                  const std::function<Colour(float, float)>& shader);

// ---- Noise and random numbers (fixed seeds) ----

class Random {
public:
    explicit Random(uint32_t seed) : state_(seed * 2654435761u + 0x9e3779b9u) {}
    uint32_t next();
    float unit() { return (next() >> 8) * (1.0f / 16777216.0f); }  // 0..1
    float range(float a, float b) { return a + (b - a) * unit(); }
    int below(int n) { return n <= 0 ? 0 : int(next() % uint32_t(n)); }

private:
    uint32_t state_;
};

float value_noise(float x, float y, uint32_t seed);                 // 0..1
float fbm(float x, float y, int octaves, uint32_t seed);            // 0..1
float periodic_noise(float x, float y, int period, uint32_t seed);  // tiles every period

// ---- Palette, pictures and sounds on disk ----

constexpr int PALETTE_SIZE = 256;
constexpr uint8_t INDEX_BLACK = 0;
constexpr uint8_t INDEX_KEY = 1;         // magenta 255,0,255: transparent colour and font markers
constexpr uint8_t INDEX_FONT_PAPER = 2;  // background of font bitmaps (their transparent colour)
const std::vector<Colour>& sea_palette();
uint8_t nearest_index(const Colour& c);

// Palette indices of a canvas: keyed pictures map weak alpha to INDEX_KEY (and put it at the
// top-left pixel); opaque ones composite over black. Dithering softens the gradients of large
// pictures.
std::vector<uint8_t> to_indices(const Canvas& c, bool keyed, bool dither);
// Writes an 8-bit palettized BMP with the sea palette.
void write_bmp8(const std::string& path, int width, int height, const std::vector<uint8_t>& indices);
void save_picture(const std::string& path, const Canvas& c, bool keyed, bool dither = false);

// Mono samples -1..1 at 11025 Hz, written as 8-bit unsigned WAV.
constexpr int SAMPLE_RATE = 11025;
void write_wav8(const std::string& path, const std::vector<float>& samples);

// ---- Text (FreeType with the DejaVu fonts) ----

enum class Face { SANS_BOLD,
                  SANS,
                  SERIF_BOLD,
                  SANS_CONDENSED_BOLD };

struct TextStyle {
    Face face = Face::SANS_BOLD;
    int size = 20;                                                 // pixels per em
    Colour top = rgb(255, 255, 255), bottom = rgb(200, 220, 240);  // vertical gradient of the ink
    Colour outline = rgb(0, 0, 0, 0);                              // alpha 0: none
    int outline_width = 0;
    Colour shadow = rgb(0, 0, 0, 0);
    int shadow_dx = 0, shadow_dy = 0;
};

bool text_init();
void text_done();
// Width of a UTF-8 text in pixels.
int text_width(const std::string& text, const TextStyle& style);
// Draws text with its baseline at y, starting at x.
void draw_text(Canvas& c, int x, int baseline, const std::string& text, const TextStyle& style);
void draw_text_centred(Canvas& c, int cx, int baseline, const std::string& text, const TextStyle& style);

// A bitmap font for the game: 94 ASCII glyphs then the 15 Czech letters, marker row on top.
struct FontSpec {
    TextStyle style;
    int ascent_pad = 0;     // extra rows above the ascender
    bool blank_underscore;  // draw "_" as an empty gap (the outro joins words with it)
    // Digits all as wide as the widest, and "!" (whose width the game's pen moves on for a
    // blank) as wide again: numbers padded with blanks ("%11d") line up in columns.
    bool tabular_digits = false;
};
void write_font(const std::string& path, const FontSpec& spec);

// ---- Shared look of panels and captions ----

// Bold, outlined and shadowed lettering for titles, its ink a gradient from top to bottom.
TextStyle title_style(int size, const Colour& top = rgb(255, 255, 255), const Colour& bottom = rgb(120, 220, 255));
// Plain lettering with a soft shadow for body text.
TextStyle body_style(int size, const Colour& ink = rgb(214, 236, 246));
// A plate of dark glass with a lit rim and rivets 11 pixels in from its corners, the frame of every
// screen and of the panel.
void glass_plate(Canvas& c, float x, float y, float w, float h, const Colour& accent, float radius = 14);

// ---- The content ----

// A creature or the vessel drawn large for the menus and the intro ("submarine", "snake",
// "kraken", "ray", "crab", "leviathan", "bomber", "fighter"); size is the square's side.
Canvas render_art(const std::string& kind, int size, float heading, float zoom);

void make_sprites(const std::string& dist);  // vessel, monsters, shots, planes, bonuses, effects
void make_scenes(const std::string& dist);   // seabeds, screens, panel, menu, intro
void make_sounds(const std::string& dist);
void make_fonts(const std::string& dist);

// Creates the folders of path.
void make_parent(const std::string& path);

}  // namespace mediagen
