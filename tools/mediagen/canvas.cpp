// Canvases, shapes, noise, the sea palette and the BMP and WAV writers.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "tools/mediagen/mediagen.h"

namespace mediagen {

// Shapes describe themselves as signed distances, which fill_sdf turns into coverage and
// Canvas::blend composites onto float pixels with straight alpha. Finished canvases go through
// to_indices, which picks palette entries with nearest_index, and write_bmp8 then packs the
// indices with the same palette. The palette and the table of nearest colours are built on first
// use and kept for the rest of the run. Noise depends on nothing but coordinates and seed, so
// equal arguments repeat the same picture. Both file writers build the whole file in memory and
// leave folders and error checks to write_bytes.
Colour mix(const Colour& x, const Colour& y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

Colour scale(const Colour& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

Canvas::Canvas(int w, int h, Colour fill) : width(w), height(h), pixels(size_t(w) * h, fill) {}

// Source-over compositing for straight alpha: colours are weighted by their alphas and divided by
// the resulting one. Half-covered white over opaque black gives 0.5 grey with alpha 1; over an
// empty pixel it stays pure white with alpha 0.5. Points off the canvas are dropped here, so
// callers may paint across the edges.
void Canvas::blend(int x, int y, const Colour& c, float k) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    float a = clamp01(c.a * k);
    if (a <= 0) return;
    Colour& d = at(x, y);
    float out = a + d.a * (1 - a);
    if (out <= 0) return;
    d.r = (c.r * a + d.r * d.a * (1 - a)) / out;
    d.g = (c.g * a + d.g * d.a * (1 - a)) / out;
    d.b = (c.b * a + d.b * d.a * (1 - a)) / out;
    d.a = out;
}

void Canvas::draw(const Canvas& other, int x, int y) {
    for (int j = 0; j < other.height; ++j)
        for (int i = 0; i < other.width; ++i) blend(x + i, y + j, other.at(i, j));
}

// The box only limits which pixels are tested, so it must enclose the shape. It is widened by a
// pixel for the soft edge and clamped to the canvas.
void fill_sdf(Canvas& c, float x0, float y0, float x1, float y1,
              const std::function<float(float, float)>& sdf,
              const std::function<Colour(float, float)>& colour) {
    int ix0 = std::max(0, int(std::floor(x0)) - 1), iy0 = std::max(0, int(std::floor(y0)) - 1);
    int ix1 = std::min(c.width - 1, int(std::ceil(x1)) + 1), iy1 = std::min(c.height - 1, int(std::ceil(y1)) + 1);
    for (int y = iy0; y <= iy1; ++y)
        for (int x = ix0; x <= ix1; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            float d = sdf(px, py);
            // Coverage falls over one pixel around the outline: a distance of -0.5 gives 1, 0
            // gives 0.5, and 0.5 or more gives nothing.
            float k = clamp01(0.5f - d);
            if (k > 0) c.blend(x, y, colour(px, py), k);
        }
}

void fill_circle(Canvas& c, float cx, float cy, float r, const Colour& colour) {
    fill_sdf(
        c, cx - r, cy - r, cx + r, cy + r,
        [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; },
        [=](float, float) { return colour; });
}

void fill_ellipse(Canvas& c, float cx, float cy, float rx, float ry, const Colour& colour) {
    fill_sdf(
        c, cx - rx, cy - ry, cx + rx, cy + ry,
        [=](float x, float y) {
            float nx = (x - cx) / rx, ny = (y - cy) / ry;
            float k = std::sqrt(nx * nx + ny * ny);
            // An approximate distance: the relative overshoot scaled by the shorter radius. It is
            // exact along the shorter axis; with radii 20 and 5, a point 2 pixels past the long
            // end gives 0.1 * 5 = 0.5. Both radii must be above zero because of the divisions.
            return (k - 1) * std::min(rx, ry);
        },
        [=](float, float) { return colour; });
}

// Measures the distance to the box shrunk by r on each side, then takes r off, which rounds the
// corners. The hypot term counts outside the shrunk box, the min term inside it. For a 20 by 10
// box with r = 3 the centre gives qx = -7 and qy = -2, so -2 - 3 = -5, the depth below the nearest
// edge.
static float round_rect_sdf(float px, float py, float x, float y, float w, float h, float r) {
    float cx = x + w / 2, cy = y + h / 2;
    float qx = std::fabs(px - cx) - (w / 2 - r), qy = std::fabs(py - cy) - (h / 2 - r);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

void fill_round_rect(Canvas& c, float x, float y, float w, float h, float radius, const Colour& colour) {
    fill_sdf(
        c, x, y, x + w, y + h,
        [=](float px, float py) { return round_rect_sdf(px, py, x, y, w, h, radius); },
        [=](float, float) { return colour; });
}

void stroke_round_rect(Canvas& c, float x, float y, float w, float h, float radius, float thickness,
                       const Colour& colour) {
    fill_sdf(
        c, x - thickness, y - thickness, x + w + thickness, y + h + thickness,
        [=](float px, float py) {
            // The absolute distance makes a band centred on the outline, half of the thickness on
            // either side.
            return std::fabs(round_rect_sdf(px, py, x, y, w, h, radius)) - thickness / 2;
        },
        [=](float, float) { return colour; });
}

void draw_line(Canvas& c, float x0, float y0, float x1, float y1, float thickness, const Colour& colour) {
    float t = thickness / 2;
    fill_sdf(
        c, std::min(x0, x1) - t, std::min(y0, y1) - t, std::max(x0, x1) + t, std::max(y0, y1) + t,
        [=](float px, float py) {
            float dx = x1 - x0, dy = y1 - y0;
            float len2 = dx * dx + dy * dy;
            // Projects the point onto the segment; clamping k to the ends gives round caps. A line
            // of zero length takes k = 0 and becomes a dot instead of dividing by zero.
            float k = len2 > 0 ? clamp01(((px - x0) * dx + (py - y0) * dy) / len2) : 0;
            return std::hypot(px - (x0 + k * dx), py - (y0 + k * dy)) - t;
        },
        [=](float, float) { return colour; });
}

void stroke_circle(Canvas& c, float cx, float cy, float r, float thickness, const Colour& colour) {
    fill_sdf(
        c, cx - r - thickness, cy - r - thickness, cx + r + thickness, cy + r + thickness,
        [=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - r) - thickness / 2; },
        [=](float, float) { return colour; });
}

void fill_gradient(Canvas& c, int x, int y, int w, int h, const Colour& top, const Colour& bottom) {
    for (int j = 0; j < h; ++j) {
        // Dividing by h - 1 makes the last row exactly the bottom colour; a single row takes the
        // top colour.
        Colour k = mix(top, bottom, h > 1 ? float(j) / (h - 1) : 0);
        for (int i = 0; i < w; ++i) c.blend(x + i, y + j, k);
    }
}

void paint_shader(Canvas& c, int x0, int y0, int w, int h, int samples,
                  const std::function<Colour(float, float)>& shader) {
    float cx = w / 2.0f, cy = h / 2.0f;
    float n = float(samples * samples);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx) {
                    float px = x + (sx + 0.5f) / samples - cx, py = y + (sy + 0.5f) / samples - cy;
                    Colour s = shader(px, py);
                    // Samples are summed weighted by alpha, so transparent ones do not tint the
                    // edge. If one of four samples is opaque red and the rest are empty, the pixel
                    // is pure red with alpha 0.25.
                    r += s.r * s.a;
                    g += s.g * s.a;
                    b += s.b * s.a;
                    a += s.a;
                }
            if (a <= 0) continue;
            c.blend(x0 + x, y0 + y, {r / a, g / a, b / a, a / n});
        }
}

// ---- Random numbers and noise ----

uint32_t Random::next() {
    // xorshift32: small, fast and the same everywhere.
    state_ ^= state_ << 13;
    // The order and the amounts of the shifts fix the sequence that a seed yields, so changing
    // them changes what is drawn from it. A state of 0 would stay 0.
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

// Unsigned arithmetic wraps by definition, so negative coordinates and overflowing products are
// well defined and give the same hash everywhere.
static uint32_t hash3(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

static float lattice(int x, int y, uint32_t seed) { return (hash3(x, y, seed) & 0xffff) / 65535.0f; }

// Blends the values at the four corners of the cell around the point. A period of 0 means no
// wrapping.
static float noise_at(float x, float y, uint32_t seed, int period) {
    int ix = int(std::floor(x)), iy = int(std::floor(y));
    float fx = x - ix, fy = y - iy;
    // The second modulo brings negative cells into range: with period 4, cell -1 becomes 3. The
    // right corner of cell 3 is cell 0, which makes the tiles meet.
    auto wrap = [period](int v) { return period > 0 ? ((v % period) + period) % period : v; };
    // The smoothed weights have zero slope at cell borders, so the grid does not show as creases.
    float u = fx * fx * (3 - 2 * fx), v = fy * fy * (3 - 2 * fy);
    float a = lattice(wrap(ix), wrap(iy), seed), b = lattice(wrap(ix + 1), wrap(iy), seed);
    float c = lattice(wrap(ix), wrap(iy + 1), seed), d = lattice(wrap(ix + 1), wrap(iy + 1), seed);
    return a + (b - a) * u + (c - a) * v + (a - b - c + d) * u * v;
}

float value_noise(float x, float y, uint32_t seed) { return noise_at(x, y, seed, 0); }

float periodic_noise(float x, float y, int period, uint32_t seed) { return noise_at(x, y, seed, period); }

// Needs at least one octave, since the sum is divided by the total amplitude. Three octaves weigh
// 0.5, 0.25 and 0.125, and dividing by 0.875 keeps the result in 0..1. Each octave has its own
// seed and offset.
float fbm(float x, float y, int octaves, uint32_t seed) {
    float sum = 0, amp = 0.5f, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * value_noise(x, y, seed + i * 101);
        total += amp;
        x = x * 2.03f + 17.1f;
        y = y * 2.03f + 9.7f;
        amp *= 0.5f;
    }
    return sum / total;
}

// ---- The sea palette ----

namespace {

// Appends count colours spread evenly over at least two stops.
void add_ramp(std::vector<Colour>& p, std::initializer_list<Colour> stops, int count) {
    std::vector<Colour> s(stops);
    for (int i = 0; i < count; ++i) {
        float t = count > 1 ? float(i) / (count - 1) * (s.size() - 1) : 0;
        // The cap keeps k + 1 in range at the end: for 69 colours over 7 stops the last one has t
        // = 6, k = 5 and a mix factor of 1, which is the last stop itself.
        int k = std::min(int(t), int(s.size()) - 2);
        p.push_back(mix(s[k], s[k + 1], t - k));
    }
}

// The first three entries must stay in the order of INDEX_BLACK, INDEX_KEY and INDEX_FONT_PAPER.
std::vector<Colour> build_palette() {
    std::vector<Colour> p;
    p.push_back(rgb(0, 0, 0));      // 0 black
    p.push_back(rgb(255, 0, 255));  // 1 key and font markers
    p.push_back(rgb(8, 0, 8));      // 2 font paper
    // The sea: deep navy to foam, the bulk of every background.
    add_ramp(p, {rgb(2, 6, 16), rgb(6, 22, 44), rgb(10, 48, 78), rgb(18, 84, 108), rgb(44, 128, 142), rgb(110, 188, 196), rgb(232, 250, 255)}, 69);
    // Greener water and kelp.
    add_ramp(p, {rgb(4, 20, 16), rgb(14, 54, 36), rgb(38, 96, 48), rgb(96, 150, 60), rgb(190, 216, 120)}, 26);
    // Steel for hulls and planes.
    add_ramp(p, {rgb(12, 14, 18), rgb(50, 56, 66), rgb(100, 110, 122), rgb(168, 178, 188), rgb(240, 244, 248)}, 28);
    // Fire: embers to white heat.
    add_ramp(p, {rgb(40, 6, 2), rgb(140, 24, 6), rgb(222, 86, 12), rgb(255, 176, 48), rgb(255, 244, 200)}, 30);
    // Sand, shells and brass.
    add_ramp(p, {rgb(34, 20, 10), rgb(102, 66, 34), rgb(176, 130, 70), rgb(226, 196, 130), rgb(252, 240, 204)}, 24);
    // Violet for the deep creatures.
    add_ramp(p, {rgb(22, 6, 30), rgb(70, 24, 96), rgb(132, 64, 150), rgb(200, 130, 200), rgb(246, 206, 240)}, 22);
    // Flesh and warning reds.
    add_ramp(p, {rgb(44, 6, 10), rgb(120, 20, 26), rgb(196, 52, 48), rgb(238, 120, 96), rgb(255, 200, 180)}, 22);
    // Stormy and dusky greys with a tint of blue and of rose.
    add_ramp(p, {rgb(20, 24, 34), rgb(58, 64, 84), rgb(102, 106, 126), rgb(156, 156, 170)}, 12);
    add_ramp(p, {rgb(40, 18, 30), rgb(92, 44, 56), rgb(150, 80, 80), rgb(210, 140, 120)}, 10);
    // Accents: signal colours of the instruments.
    p.push_back(rgb(255, 255, 255));
    p.push_back(rgb(40, 255, 90));
    p.push_back(rgb(20, 170, 60));
    p.push_back(rgb(255, 40, 30));
    p.push_back(rgb(255, 220, 40));
    p.push_back(rgb(60, 220, 255));
    p.push_back(rgb(0, 110, 40));
    p.push_back(rgb(160, 255, 200));
    p.push_back(rgb(120, 200, 255));
    p.push_back(rgb(255, 140, 200));
    while (p.size() < PALETTE_SIZE) p.push_back(rgb(0, 0, 0));
    // The entries add up to exactly 256: 3 fixed, 243 in ramps and 10 accents. One more ends up
    // here, so a longer ramp has to be paid for by a shorter one.
    if (p.size() > PALETTE_SIZE) throw std::runtime_error("palette too large");
    return p;
}

}  // namespace

const std::vector<Colour>& sea_palette() {
    static const std::vector<Colour> palette = build_palette();
    return palette;
}

static int quant(float v) { return int(clamp01(v) * 63.0f + 0.5f); }

// The search starts from the colour rounded to 64 levels per channel, not from c itself, so a
// slot's answer does not depend on which colour filled it first. Alpha is ignored. The slots are
// 16 bits wide to hold -1 for "not yet searched" beside the indices 0 to 255.
uint8_t nearest_index(const Colour& c) {
    static std::vector<int16_t> cache(size_t(64) * 64 * 64, -1);
    int qr = quant(c.r), qg = quant(c.g), qb = quant(c.b);
    int16_t& slot = cache[(qr * 64 + qg) * 64 + qb];
    if (slot >= 0) return uint8_t(slot);
    const std::vector<Colour>& p = sea_palette();
    float r = qr / 63.0f, g = qg / 63.0f, b = qb / 63.0f;
    float best = 1e9f;
    int best_index = 0;
    for (int i = 0; i < PALETTE_SIZE; ++i) {
        // A painted magenta or near-black pixel must not land on an entry that the game treats as
        // transparent.
        if (i == INDEX_KEY || i == INDEX_FONT_PAPER) continue;
        float dr = p[i].r - r, dg = p[i].g - g, db = p[i].b - b;
        float mean_r = (p[i].r + r) / 2;
        // Weighted by how the eye sees: green counts 4, while red rises from 2 to 3 and blue falls
        // from 3 to 2 as the mean red grows.
        float d = (2 + mean_r) * dr * dr + 4 * dg * dg + (3 - mean_r) * db * db;
        if (d < best) {
            best = d;
            best_index = i;
        }
    }
    slot = int16_t(best_index);
    return uint8_t(best_index);
}

std::vector<uint8_t> to_indices(const Canvas& c, bool keyed, bool dither) {
    static const float BAYER[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    std::vector<uint8_t> out(size_t(c.width) * c.height);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            Colour p = c.at(x, y);
            uint8_t index;
            if (keyed && p.a < 0.5f) {
                index = INDEX_KEY;
            } else {
                if (!keyed) p = scale(p, p.a);
                if (dither) {
                    // The matrix averages 7.5 / 16, about 0.47, so the offset is centred and
                    // leaves the mean brightness alone. It reaches about 5.6 steps of 255 either
                    // way; quant clamps what leaves 0..1.
                    float d = (BAYER[y & 3][x & 3] / 16.0f - 0.47f) * (3.0f / 255.0f) * 4;
                    p.r += d;
                    p.g += d;
                    p.b += d;
                }
                index = nearest_index(p);
            }
            out[size_t(y) * c.width + x] = index;
        }
    if (keyed && !out.empty()) out[0] = INDEX_KEY;  // the loader takes the key from the top-left pixel
    return out;
}

void make_parent(const std::string& path) {
    // Makes each folder in turn: "a/b/c.bmp" makes "a", then "a/b". Starting at 1 skips the root
    // slash. The result of mkdir is ignored because the folder may exist already; a real failure
    // shows when the file is opened.
    for (size_t i = 1; i < path.size(); ++i)
        if (path[i] == '/') mkdir(path.substr(0, i).c_str(), 0755);
}

// Low byte first, as both BMP and WAV require.
static void put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
static void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}

static void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    make_parent(path);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path);
    size_t written = std::fwrite(bytes.data(), 1, bytes.size(), f);
    // Closing comes first in the test, so the file is closed after a short write too, and buffered
    // data that fails to reach the disk is noticed.
    if (std::fclose(f) != 0 || written != bytes.size()) throw std::runtime_error("cannot write " + path);
}

// Expects width * height indices, row by row from the top.
void write_bmp8(const std::string& path, int width, int height, const std::vector<uint8_t>& indices) {
    // BMP rows are padded to a multiple of 4 bytes: a width of 5 takes 8.
    int stride = (width + 3) & ~3;
    uint32_t offset = 14 + 40 + PALETTE_SIZE * 4;
    uint32_t size = offset + uint32_t(stride) * height;
    std::vector<uint8_t> b;
    b.reserve(size);
    b.push_back('B');
    b.push_back('M');
    put32(b, size);
    put32(b, 0);
    put32(b, offset);
    put32(b, 40);
    put32(b, uint32_t(width));
    put32(b, uint32_t(height));
    put16(b, 1);
    put16(b, 8);
    put32(b, 0);  // no compression
    put32(b, uint32_t(stride) * height);
    put32(b, 2835);
    put32(b, 2835);
    put32(b, PALETTE_SIZE);
    put32(b, 0);
    // Palette entries are stored as blue, green, red and a zero byte.
    for (const Colour& c : sea_palette()) {
        b.push_back(uint8_t(clamp01(c.b) * 255 + 0.5f));
        b.push_back(uint8_t(clamp01(c.g) * 255 + 0.5f));
        b.push_back(uint8_t(clamp01(c.r) * 255 + 0.5f));
        b.push_back(0);
    }
    // A positive height in the header means that the bottom row comes first.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) b.push_back(indices[size_t(y) * width + x]);
        for (int x = width; x < stride; ++x) b.push_back(0);
    }
    write_bytes(path, b);
}

void save_picture(const std::string& path, const Canvas& c, bool keyed, bool dither) {
    write_bmp8(path, c.width, c.height, to_indices(c, keyed, dither));
}

void write_wav8(const std::string& path, const std::vector<float>& input) {
    std::vector<float> samples = input;
    if (samples.size() & 1) samples.push_back(0);  // chunks are even-sized
    std::vector<uint8_t> b;
    uint32_t n = uint32_t(samples.size());
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8 bytes: 36 bytes of header remain, plus the samples.
    put32(b, 36 + n);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, 1);  // mono
    put32(b, SAMPLE_RATE);
    // Bytes per second equal the sample rate, as a sample is one byte.
    put32(b, SAMPLE_RATE);
    put16(b, 1);
    put16(b, 8);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put32(b, n);
    for (float s : samples) {
        float v = std::max(-1.0f, std::min(1.0f, s));
        // Silence is 128; -1 maps to 1 and 1 to 255.
        b.push_back(uint8_t(std::lround(128 + v * 127)));
    }
    write_bytes(path, b);
}

}  // namespace mediagen
