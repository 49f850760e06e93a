// The main window's picture and the program icon, painted pixel by pixel: the sea seen from above
// at the game's slant, the submarine with its wake, a surfacing monster under a crosshair, kelp,
// a shell's splash, the framed labels and the close mark. The words come in as coverage masks.
#include "launcher/launcher.h"

#include <algorithm>
#include <cmath>

namespace {

// Vertical distances on the sea are 0.623 of the same horizontal distance.
constexpr float SLANT = 0.623f;

// Channels run from 0 to 1. Nothing here holds them to that range; Canvas::rgb() clamps them when
// it writes bytes.
struct Color {
    float r, g, b;
};

// Takes 0xRRGGBB and shifts each byte down. 0x04121f gives r = 4/255, g = 18/255, b = 31/255.
Color hex(unsigned v) { return {((v >> 16) & 255) / 255.f, ((v >> 8) & 255) / 255.f, (v & 255) / 255.f}; }
// t = 0 gives a, t = 1 gives b. t isn't clamped, so a value outside 0..1 runs past the end
// colours; callers clamp where that could happen.
Color mix(Color a, Color b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// Eased step from 0 at edge0 to 1 at edge1, flat at both ends. The edges must differ, because
// their difference is the divisor. smooth(0.45, 0.85, 0.65) has t = 0.5 and returns 0.5.
float smooth(float edge0, float edge1, float v) {
    float t = clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}
// Coverage of a shape from its signed distance (negative inside), one pixel of soft edge.
float fill(float distance) { return clamp01(0.5f - distance); }
// Coverage of a line of the given width along a shape's outline.
float stroke(float distance, float width) { return clamp01(width * 0.5f + 0.5f - std::fabs(distance)); }

// A float canvas; blending is plain "over".
class Canvas {
public:
    // Starts black with zero alpha. Both sizes are widened to size_t before multiplying, so the
    // product isn't formed in int.
    Canvas(int w, int h) : w_(w), h_(h), px_(size_t(w) * size_t(h), Color{0, 0, 0}), alpha_(size_t(w) * size_t(h), 0) {}
    int width() const { return w_; }
    int height() const { return h_; }
    // No bounds check: blend() tests the coordinates before it comes here, and a new caller must
    // do the same.
    Color& at(int x, int y) { return px_[size_t(y) * size_t(w_) + size_t(x)]; }
    float& alpha(int x, int y) { return alpha_[size_t(y) * size_t(w_) + size_t(x)]; }
    void blend(int x, int y, Color c, float a) {
        // Pixels off the canvas and zero coverage are dropped silently, so painters may reach over
        // the edge.
        if (x < 0 || y < 0 || x >= w_ || y >= h_ || a <= 0) return;
        a = clamp01(a);
        Color& p = at(x, y);
        // The old colour is weighted by 1 - a without regard to its alpha, so colours on a
        // transparent canvas are held premultiplied. White at a = 0.5 on an empty pixel leaves
        // colour 0.5 and alpha 0.5.
        p = mix(p, c, a);
        float& pa = alpha(x, y);
        // Alpha builds up and never falls: 0.5 over 0.5 gives 0.75.
        pa = pa + a * (1 - pa);
    }
    // Runs paint(x, y) -> (colour, coverage) over a box of pixel centres.
    template <typename F>
    void shade(int x0, int y0, int x1, int y1, F paint) {
        // The box is inclusive at both ends and clipped here; one that lies wholly outside leaves
        // the loops empty. The caller's box must hold the shape with its soft edge and glow, or
        // they are cut off straight.
        x0 = std::max(x0, 0);
        y0 = std::max(y0, 0);
        x1 = std::min(x1, w_ - 1);
        y1 = std::min(y1, h_ - 1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                // Reset for each pixel, so a painter that leaves it alone draws nothing.
                float a = 0;
                Color c = paint(x + 0.5f, y + 0.5f, a);
                blend(x, y, c, a);
            }
    }
    // Three bytes per pixel, row by row from the top. lround rounds to the nearest step instead of
    // cutting off, so 0.5 becomes 128 and not 127.
    std::vector<uint8_t> rgb() const {
        std::vector<uint8_t> out;
        out.reserve(px_.size() * 3);
        for (const Color& c : px_) {
            out.push_back(uint8_t(std::lround(clamp01(c.r) * 255)));
            out.push_back(uint8_t(std::lround(clamp01(c.g) * 255)));
            out.push_back(uint8_t(std::lround(clamp01(c.b) * 255)));
        }
        return out;
    }
    // Widens rgb() to four bytes per pixel. The colour isn't divided by alpha, so the bytes stay
    // premultiplied as blend() left them.
    std::vector<uint8_t> rgba() const {
        std::vector<uint8_t> out = rgb(), with_alpha;
        with_alpha.reserve(px_.size() * 4);
        for (size_t i = 0; i < px_.size(); ++i) {
            with_alpha.insert(with_alpha.end(), {out[i * 3], out[i * 3 + 1], out[i * 3 + 2]});
            with_alpha.push_back(uint8_t(std::lround(clamp01(alpha_[i]) * 255)));
        }
        return with_alpha;
    }

private:
    int w_, h_;
    // Colour and alpha are parallel arrays in row order; the pixel at (x, y) has index y * w_ + x
    // in both.
    std::vector<Color> px_;
    std::vector<float> alpha_;
};

// Signed distances (negative inside).
float sd_circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }
// An approximation: zero falls exactly on the outline, but elsewhere the distance is scaled by the
// smaller radius. With radii 22 and 14, a point 2 pixels beyond the long end gives (24/22 - 1) *
// 14, about 1.3. Soft edges and strokes therefore come out wider at the long ends. Both radii must
// be above zero.
float sd_ellipse(float x, float y, float cx, float cy, float rx, float ry) {
    float k = std::hypot((x - cx) / rx, (y - cy) / ry);
    return (k - 1) * std::min(rx, ry);
}
// Symmetry folds the point into one quadrant, measured against a box shrunk by r, and r is taken
// off again at the end. The first term serves points beyond the shrunken box, the second those
// inside it. For a 13 by 13 box with r = 3 the centre gives -3.5 - 3 = -6.5. r must not exceed
// half the shorter side.
float sd_round_box(float x, float y, float left, float top, float w, float h, float r) {
    float hx = w * 0.5f, hy = h * 0.5f;
    float qx = std::fabs(x - (left + hx)) - (hx - r), qy = std::fabs(y - (top + hy)) - (hy - r);
    return std::hypot(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - r;
}
// Distance to the nearest point of the segment, less r, which makes a bar with round ends. With r
// = 0 the result is never negative, so callers draw it with stroke().
float sd_segment(float x, float y, float ax, float ay, float bx, float by, float r) {
    float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    float len2 = dx * dx + dy * dy;
    // Clamping stops the projection at the ends. A segment of zero length would divide by zero, so
    // it counts as a point.
    float t = len2 > 0 ? clamp01((px * dx + py * dy) / len2) : 0;
    return std::hypot(px - dx * t, py - dy * t) - r;
}

// Smooth value noise, the same on every run.
float hash(int x, int y) {
    // Unsigned arithmetic wraps by definition, so negative cells and large products are well
    // defined and give the same value each time.
    unsigned h = unsigned(x) * 374761393u + unsigned(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float(h ^ (h >> 16)) / 4294967295.f;
}
// Blends the hashes of the four surrounding grid corners. floor, unlike a cast, rounds down below
// zero too, so the pattern runs on without a seam at negative coordinates.
float noise(float x, float y) {
    int ix = int(std::floor(x)), iy = int(std::floor(y));
    float fx = x - float(ix), fy = y - float(iy);
    // Eases the weights to zero slope at the cell borders; plain linear weights would show the
    // grid as creases.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    float a = hash(ix, iy), b = hash(ix + 1, iy), c = hash(ix, iy + 1), d = hash(ix + 1, iy + 1);
    return a + (b - a) * fx + (c - a) * fy + (a - b - c + d) * fx * fy;
}
// Four layers of noise, each about twice as fine and half as strong. The weights add up to 0.9375,
// so the result stays between 0 and about 0.94; the thresholds in the painters are set against
// that range. The odd factor and the offsets keep the layers' grids from lining up.
float fbm(float x, float y) {
    float sum = 0, amplitude = 0.5f;
    for (int i = 0; i < 4; ++i) {
        sum += amplitude * noise(x, y);
        x = x * 2.03f + 17.1f;
        y = y * 2.03f + 5.3f;
        amplitude *= 0.5f;
    }
    return sum;
}

// hex() isn't constexpr, so these may be filled in at program start. Painting from another file's
// static initialiser could still find them black.
const Color SEA_TOP = hex(0x04121f), SEA_BOTTOM = hex(0x0a3345), SEA_LIGHT = hex(0x1a6a80);
const Color CAUSTIC = hex(0x7fe0ea), FOAM = hex(0xe8f6f6), INK = hex(0x02080d);
const Color BRASS = hex(0xd8b060), BRASS_DARK = hex(0x6a4a1c), SAND = hex(0xf6eccb);
const Color HULL = hex(0x33434a), HULL_LIGHT = hex(0x7d939a), KELP = hex(0x12402c), KELP_LIGHT = hex(0x3f8a4c);
const Color MONSTER = hex(0x2b1733), MONSTER_LIGHT = hex(0x6c3f7c), EYE = hex(0xffd548), CROSSHAIR = hex(0xff5a40);

// Covers each pixel fully, so it has to run before the other painters. Both coordinates are
// divided by the width, which suits a square canvas.
void paint_sea(Canvas& c) {
    const float size = float(c.width());
    c.shade(0, 0, c.width() - 1, c.height() - 1, [&](float x, float y, float& a) {
        a = 1;
        float u = x / size, v = y / size;
        Color base = mix(SEA_TOP, SEA_BOTTOM, smooth(0.f, 1.f, v));
        // A band of light across the middle, as if the sun stood behind the viewer.
        float light = std::exp(-std::pow((v - 0.55f) * 2.6f, 2.f)) * 0.35f;
        // light peaks at 0.35 at v = 0.55 and has dropped to about 0.05 at the top edge.
        base = mix(base, SEA_LIGHT, light);
        // Depth texture, stretched along the slant.
        float depth = fbm(x / 38.f, y / (38.f * SLANT));
        // Noise below 0.55 darkens the water: 0.35 mixes in 18% ink. Higher values leave the base
        // as it is.
        base = mix(base, INK, clamp01((0.55f - depth) * 0.9f));
        // Caustic web: bright lines where the noise crosses its contour levels.
        float n = fbm(x / 26.f + 3.f, y / (26.f * SLANT) + 9.f);
        // sin(n * 19) is zero at several levels of n, and there the web is 1. The 14th power thins
        // the lines: where the sine is 0.1, 0.9^14 leaves about 0.23.
        float web = std::pow(1 - std::fabs(std::sin(n * 19.f)), 14.f);
        base = mix(base, CAUSTIC, web * (0.10f + 0.10f * light * 3));
        // Darker corners hold the eye on the labels.
        float edge = std::hypot(u - 0.5f, (v - 0.5f) * 1.1f);
        // Nothing changes within 0.45 of the middle. In a top corner edge is about 0.74, which
        // gives roughly 62% ink.
        return mix(base, INK, smooth(0.45f, 0.85f, edge) * 0.75f);
    });
}

// A ring on the water, flattened by the slant.
void paint_ripple(Canvas& c, float cx, float cy, float radius, float width, float strength) {
    int r = int(radius + width + 2);
    c.shade(int(cx) - r, int(cy - r * SLANT) - 2, int(cx) + r, int(cy + r * SLANT) + 2, [&](float x, float y, float& a) {
        float d = sd_ellipse(x, y, cx, cy, radius, radius * SLANT);
        // The far half of the ring is drawn at full strength and the near half at 60%, so it reads
        // as lying flat.
        float shade = y < cy ? 1.f : 0.6f;
        a = stroke(d, width) * strength * shade;
        return FOAM;
    });
}

// A strand of kelp swaying up from below: a chain of short stems with leaves.
void paint_kelp(Canvas& c, float x0, float y0, float length, float sway, float phase) {
    const int steps = 22;
    float px = x0, py = y0;
    for (int i = 1; i <= steps; ++i) {
        float t = float(i) / steps;
        // Sway is multiplied by t, so the root stays put and the tip swings widest. y shrinks
        // towards the tip because rows count downwards; the box below relies on a positive length.
        float nx = x0 + std::sin(t * 5.2f + phase) * sway * t, ny = y0 - length * t;
        float w = 2.6f - 1.6f * t;
        c.shade(int(std::min(px, nx) - 12), int(ny - 4), int(std::max(px, nx) + 12), int(py + 4),
                [&](float x, float y, float& a) {
                    float d = sd_segment(x, y, px, py, nx, ny, w);
                    a = fill(d) * 0.9f;
                    return mix(KELP, KELP_LIGHT, clamp01(-d / 3));
                });
        // Each third stem bears a leaf, seven in all for 22 steps, on alternating sides.
        if (i % 3 == 0) {
            float side = (i / 3) % 2 ? 1.f : -1.f;
            float lx = nx + side * 7, ly = ny - 2;
            c.shade(int(lx - 9), int(ly - 5), int(lx + 9), int(ly + 5), [&](float x, float y, float& a) {
                // Turns the point by about 22 degrees, mirrored by side, so that each leaf's outer
                // end hangs lower than its inner end.
                float rx = (x - lx) * 0.93f + (y - ly) * 0.37f * side, ry = (y - ly) * 0.93f - (x - lx) * 0.37f * side;
                float d = sd_ellipse(rx, ry, 0, 0, 7.5f - 3 * t, 2.6f);
                a = fill(d) * 0.85f;
                return mix(KELP, KELP_LIGHT, 0.35f + clamp01(-d / 2.5f) * 0.5f);
            });
        }
        // The next stem starts where this one ended, which keeps the strand unbroken.
        px = nx;
        py = ny;
    }
}

// The player's submarine seen from above, heading right, with its wake.
void paint_submarine(Canvas& c, float cx, float cy, float scale, bool wake) {
    // Half length and half width of the hull; at scale 1.1 they are 55 and 13.2 pixels. The parts
    // below are painted bottom to top, so their order decides what covers what.
    const float hx = 50 * scale, hy = 12 * scale;
    if (wake) {
        // Two foam lines spreading behind the stern, fading with distance.
        float sx = cx - hx + 4 * scale;
        // The box starts at the canvas's left edge whatever cx is, so the wake is ended by its
        // fade and not by a border.
        c.shade(0, int(cy - 40 * scale), int(sx + 2), int(cy + 40 * scale), [&](float x, float y, float& a) {
            float back = sx - x;
            if (back < 0) {
                a = 0;
                return FOAM;
            }
            // The arms of the wake open at the slant's angle and break up into foam.
            float spread = 4 * scale + back * 0.38f;
            float wobble = (noise(x / 5.f, y / 3.f) - 0.5f) * 3 * scale;
            // fabs folds both sides of the wake into one, so a single stroke draws the two arms.
            // The noise bends that line, and the next step breaks it into patches.
            float arms = stroke(std::fabs(y - cy) - spread + wobble, (1.6f + back * 0.04f) * scale);
            arms *= smooth(0.3f, 0.75f, noise(x / 4.f + 7, y / 2.5f));
            float churn = std::exp(-std::pow((y - cy) / (5 * scale + back * 0.12f), 2.f));
            churn *= smooth(0.25f, 0.85f, fbm(x / 4.f, y / (4.f * SLANT)) + 0.25f * std::exp(-back / (10 * scale)));
            float fade = std::exp(-back / (45 * scale));
            // The sum can pass 1 close to the stern; blend() clamps it.
            a = (arms * 0.5f + churn * 0.8f) * fade;
            return FOAM;
        });
    }
    // Shadow under the hull.
    c.shade(int(cx - hx - 6), int(cy - hy), int(cx + hx + 8), int(cy + hy + 10), [&](float x, float y, float& a) {
        float d = sd_ellipse(x, y, cx + 3 * scale, cy + 4 * scale, hx + 2 * scale, hy + 2 * scale);
        // Darkness grows inwards over 5 * scale pixels, which gives the shadow a softer edge than
        // fill() would.
        a = clamp01(-d / (5 * scale)) * 0.55f;
        return INK;
    });
    // Hull: a long pointed ellipse, lit from above.
    c.shade(int(cx - hx - 2), int(cy - hy - 2), int(cx + hx + 2), int(cy + hy + 2), [&](float x, float y, float& a) {
        float along = (x - cx) / hx;
        // along is -1 at the stern and 1 at the bow, where the height falls to 85% and 65%, so the
        // bow is the sharper end. The lower limit of 0.2 keeps the ellipse's radius positive for
        // pixels well past the tip.
        float taper = along > 0 ? 1 - 0.35f * along * along : 1 - 0.15f * along * along;
        float d = sd_ellipse(x, y, cx, cy, hx, hy * std::max(taper, 0.2f));
        a = fill(d);
        float lit = clamp01(0.5f - (y - cy) / (2 * hy));
        Color body = mix(HULL, HULL_LIGHT, lit * 0.8f);
        // Adding 0.5 to the distance moves the dark line half a pixel inside the outline, where
        // coverage is high enough to show it. The tower and turret do likewise.
        return mix(body, INK, stroke(d + 0.5f, 1.2f) * 0.8f);
    });
    // Deck line.
    c.shade(int(cx - hx), int(cy - 2), int(cx + hx), int(cy + 2), [&](float x, float y, float& a) {
        a = stroke(sd_segment(x, y, cx - hx * 0.75f, cy - hy * 0.15f, cx + hx * 0.7f, cy - hy * 0.15f, 0), 1.f) * 0.35f;
        return HULL_LIGHT;
    });
    // Conning tower.
    float tx = cx - 12 * scale;
    c.shade(int(tx - 14 * scale), int(cy - 10 * scale), int(tx + 14 * scale), int(cy + 8 * scale), [&](float x, float y, float& a) {
        float d = sd_round_box(x, y, tx - 11 * scale, cy - 7.5f * scale, 22 * scale, 11 * scale, 5 * scale);
        a = fill(d);
        return mix(mix(HULL_LIGHT, HULL, clamp01((y - cy + 7 * scale) / (11 * scale))), INK, stroke(d + 0.5f, 1.f) * 0.8f);
    });
    // Cannon turret with its barrel towards the bow.
    float gx = cx + 20 * scale, gy = cy - 1 * scale;
    c.shade(int(gx - 8 * scale), int(gy - 8 * scale), int(gx + 30 * scale), int(gy + 8 * scale), [&](float x, float y, float& a) {
        float barrel = sd_segment(x, y, gx, gy, gx + 26 * scale, gy - 4 * scale, 1.8f * scale);
        float turret = sd_circle(x, y, gx, gy, 6 * scale);
        // The smaller of two distances joins the shapes, so barrel and turret share one outline
        // with no line between them.
        float d = std::min(barrel, turret);
        a = fill(d);
        // -turret is positive inside the turret alone, so the highlight leaves the barrel in the
        // plain hull colour.
        return mix(mix(HULL_LIGHT, hex(0xb9c7c9), clamp01(-turret / (5 * scale)) * 0.6f), INK, stroke(d + 0.5f, 1.f) * 0.8f);
    });
}

// A monster breaking the surface: ripples, tentacles, body, glowing eyes.
void paint_monster(Canvas& c, float cx, float cy) {
    // Radii 30, 45 and 60 with strengths 0.28, 0.21 and 0.14, drawn first so that the body lies
    // over them.
    for (int i = 0; i < 3; ++i) paint_ripple(c, cx, cy, 30.f + i * 15.f, 1.6f, 0.28f - i * 0.07f);
    for (int i = 0; i < 6; ++i) {
        // Six arms from -0.4 to 3.35 radians. y grows downwards, so they fan out mostly below the
        // body, on the viewer's side.
        float angle = -0.4f + i * 0.75f;
        float ex = cx + std::cos(angle) * 40, ey = cy + std::sin(angle) * 40 * SLANT;
        // The middle joint is turned 0.35 radians further than the tip, which puts a bend in each
        // arm.
        float mx = cx + std::cos(angle + 0.35f) * 24, my = cy + std::sin(angle + 0.35f) * 24 * SLANT;
        c.shade(int(std::min(cx, ex) - 6), int(std::min(cy, ey) - 6), int(std::max(cx, ex) + 6), int(std::max(cy, ey) + 6),
                [&](float x, float y, float& a) {
                    float d = std::min(sd_segment(x, y, cx, cy, mx, my, 4.f), sd_segment(x, y, mx, my, ex, ey, 2.2f));
                    a = fill(d) * 0.95f;
                    return mix(MONSTER, MONSTER_LIGHT, clamp01(-d / 3) * 0.6f);
                });
    }
    c.shade(int(cx - 26), int(cy - 18), int(cx + 26), int(cy + 18), [&](float x, float y, float& a) {
        float d = sd_ellipse(x, y, cx, cy, 22, 14);
        a = fill(d);
        float lit = clamp01(0.55f - (y - cy) / 28 - (x - cx) / 60);
        return mix(mix(MONSTER, MONSTER_LIGHT, lit), INK, stroke(d + 0.5f, 1.2f) * 0.7f);
    });
    for (int side = -1; side <= 1; side += 2) {
        float ex = cx + side * 8.f, ey = cy - 3.f;
        c.shade(int(ex - 9), int(ey - 9), int(ex + 9), int(ey + 9), [&](float x, float y, float& a) {
            float d = sd_circle(x, y, ex, ey, 3.f);
            // Full coverage inside the eye; outside, a glow that starts at 0.45 and falls to about
            // 0.17 at 2.5 pixels.
            a = std::max(fill(d), std::exp(-std::max(d, 0.f) / 2.5f) * 0.45f);
            return d < 0 ? mix(EYE, hex(0xfff6c0), clamp01(-d / 2)) : EYE;
        });
    }
}

// The game's crosshair: a ring with four ticks.
void paint_crosshair(Canvas& c, float cx, float cy, float r) {
    c.shade(int(cx - r - 8), int(cy - r - 8), int(cx + r + 8), int(cy + r + 8), [&](float x, float y, float& a) {
        float ring = std::fabs(sd_circle(x, y, cx, cy, r));
        // Each tick runs from 4 pixels inside the ring to 6 outside. These lengths and the line
        // width are fixed in pixels and don't follow r, and the box's margin of 8 has to cover
        // them.
        float ticks = std::min(std::min(sd_segment(x, y, cx - r - 6, cy, cx - r + 4, cy, 0), sd_segment(x, y, cx + r - 4, cy, cx + r + 6, cy, 0)),
                               std::min(sd_segment(x, y, cx, cy - r - 6, cx, cy - r + 4, 0), sd_segment(x, y, cx, cy + r - 4, cx, cy + r + 6, 0)));
        float d = std::min(ring, ticks);
        a = std::max(stroke(d, 1.6f), std::exp(-d / 2.f) * 0.25f);
        return CROSSHAIR;
    });
}

// A shell's splash: rings and a burst of droplets.
void paint_splash(Canvas& c, float cx, float cy) {
    paint_ripple(c, cx, cy, 9, 2.f, 0.55f);
    paint_ripple(c, cx, cy, 18, 1.4f, 0.3f);
    for (int i = 0; i < 9; ++i) {
        // The droplets are scattered by hash(), not a random source, so the burst is the same at
        // each painting. Distances lie between 5 and 17 pixels.
        float angle = i * 0.7f + 0.3f, dist = 5 + hash(i, 7) * 12;
        float dx = cx + std::cos(angle) * dist, dy = cy + std::sin(angle) * dist * SLANT - 3;
        c.shade(int(dx - 3), int(dy - 3), int(dx + 3), int(dy + 3), [&](float x, float y, float& a) {
            a = fill(sd_circle(x, y, dx, dy, 1.1f + hash(i, 3))) * 0.8f;
            return FOAM;
        });
    }
}

// A framed label box: dark glass, a brass rim with a dark inner line, a soft glow around it.
void paint_frame(Canvas& c, const PictureRect& f, bool main_action) {
    const float r = 8;
    // The 10 pixel margin leaves room for the glow, which has faded to about 0.02 there.
    c.shade(f.left - 10, f.top - 10, f.left + f.width + 10, f.top + f.height + 10, [&](float x, float y, float& a) {
        float d = sd_round_box(x, y, f.left, f.top, f.width, f.height, r);
        float glow = std::exp(-std::max(d, 0.f) / 3.5f) * (d > 0 ? 0.35f : 0);
        // The same box shifted by (2, 3) and faded over 5 pixels, so the shadow shows below and to
        // the right. It is left out under the glass, which is translucent.
        float shadow = d > 0 ? clamp01(1 - sd_round_box(x - 2, y - 3, f.left, f.top, f.width, f.height, r) / 5) * 0.5f : 0;
        float inside = fill(d);
        float t = clamp01((y - f.top) / f.height);
        Color glass = mix(main_action ? hex(0x1c4a3a) : hex(0x14324a), hex(0x05111c), t);
        Color rim = mix(BRASS, BRASS_DARK, t * 0.8f);
        // Centred 1.5 pixels inside the edge and 2.6 wide, the rim covers depths of about 0.2 to
        // 2.8; the dark line follows at about 3.1 to 4.1. Change one and the other has to move
        // with it.
        float rim_cover = stroke(d + 1.5f, 2.6f);
        float inner_line = stroke(d + 3.6f, 1.f) * 0.8f;
        float sheen = clamp01(1 - (y - f.top) / (f.height * 0.45f)) * 0.18f * inside;
        Color out = INK;
        float alpha = std::max(shadow, glow);
        // Glow and shadow share one colour and one alpha per pixel, so the stronger of the two
        // decides.
        if (glow > shadow) out = main_action ? hex(0x8fe0a0) : hex(0x5cc8d8);
        if (inside > 0) {
            out = mix(out, glass, inside);
            out = mix(out, hex(0xffffff), sheen);
            // Moves alpha to 0.88 inside, which lets 12% of the sea through the glass. The rim and
            // the dark line raise it again further down.
            alpha = alpha + (0.88f - alpha) * inside;
        }
        out = mix(out, INK, inner_line * inside);
        out = mix(out, rim, rim_cover);
        alpha = std::max(alpha, std::max(rim_cover, inner_line * inside));
        a = alpha;
        return out;
    });
}

void paint_close_mark(Canvas& c) {
    // The same rectangle that label_frame() returns for a close zone without a label; keep the two
    // equal, or the mark and its reported frame drift apart.
    const PictureRect f{305, 2, 13, 13};
    c.shade(f.left - 3, f.top - 3, f.left + f.width + 3, f.top + f.height + 3, [&](float x, float y, float& a) {
        float box = sd_round_box(x, y, f.left, f.top, f.width, f.height, 3);
        float cx = f.left + f.width * 0.5f, cy = f.top + f.height * 0.5f;
        float cross = std::min(sd_segment(x, y, cx - 3.2f, cy - 3.2f, cx + 3.2f, cy + 3.2f, 0.9f),
                               sd_segment(x, y, cx - 3.2f, cy + 3.2f, cx + 3.2f, cy - 3.2f, 0.9f));
        Color out = mix(hex(0x5a1410), hex(0x2a0806), clamp01((y - f.top) / f.height));
        out = mix(out, BRASS, stroke(box + 0.7f, 1.3f));
        out = mix(out, SAND, fill(cross));
        a = fill(box);
        return out;
    });
}

// Box blur of a coverage mask, done twice for a soft bell.
std::vector<float> blur(const std::vector<float>& in, int w, int h, int radius) {
    // Blurs rows into b, then columns back into a, so the cost grows with the radius and not its
    // square. Two passes spread a pixel up to twice the radius: 10 pixels for radius 5.
    std::vector<float> a = in, b(in.size());
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float s = 0;
                // Beyond the border the edge pixel is repeated, so the window always has 2 *
                // radius + 1 samples and the divisor holds.
                for (int k = -radius; k <= radius; ++k) s += a[size_t(y) * w + size_t(std::clamp(x + k, 0, w - 1))];
                b[size_t(y) * w + x] = s / float(2 * radius + 1);
            }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float s = 0;
                for (int k = -radius; k <= radius; ++k) s += b[size_t(std::clamp(y + k, 0, h - 1)) * w + x];
                a[size_t(y) * w + x] = s / float(2 * radius + 1);
            }
    }
    return a;
}

// Grows a mask by a radius in pixels (the outline of the letters).
std::vector<float> grow(const std::vector<float>& in, int w, int h, int radius) {
    std::vector<float> out(in.size(), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float m = 0;
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx) {
                    // The extra 1 rounds the disc out: radius 1 takes in the diagonals, a full 3
                    // by 3 block, while radius 2 keeps (2, 1) and drops (2, 2).
                    if (dx * dx + dy * dy > radius * radius + 1) continue;
                    int sx = x + dx, sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                    // Taking the largest value, not a sum, keeps the letters' soft edges and never
                    // exceeds the input's maximum.
                    m = std::max(m, in[size_t(sy) * w + sx]);
                }
            out[size_t(y) * w + x] = m;
        }
    return out;
}

std::vector<float> to_mask(const std::vector<uint8_t>& bytes, size_t count) {
    std::vector<float> m(count, 0);
    if (bytes.size() != count) return m;  // no words given: the picture without them
    for (size_t i = 0; i < count; ++i) m[i] = bytes[i] / 255.f;
    return m;
}

// Letters with a glow, a drop shadow and a dark outline; their fill runs from top to bottom colour.
void paint_letters(Canvas& c, const std::vector<float>& mask, Color top, Color bottom, Color glow_colour, float glow,
                   int outline, int top_row, int bottom_row) {
    // The mask must hold exactly one value per canvas pixel; to_mask() sees to that. A mask of
    // zeros draws nothing, since blend() drops zero coverage.
    const int w = c.width(), h = c.height();
    std::vector<float> halo = blur(mask, w, h, 5), edge = grow(mask, w, h, outline), shadow = blur(edge, w, h, 2);
    // At least 1, so equal or reversed rows can't make the colour ramp divide by zero.
    float span = float(std::max(bottom_row - top_row, 1));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            size_t i = size_t(y) * w + x;
            c.blend(x, y, glow_colour, halo[i] * glow);
            // Reads the mask 2 pixels left and 3 up, which drops the shadow to the lower right.
            // The test keeps the unsigned index from going below the first row or column.
            if (x >= 2 && y >= 3) c.blend(x, y, INK, shadow[size_t(y - 3) * w + (x - 2)] * 0.7f);
            c.blend(x, y, INK, edge[i]);
            // Fill goes last, over the outline, which is grown from the letters and covers them
            // too. Rows outside the span take the end colours. For the title the span is 14 to 56,
            // so row 35 gets an even mix.
            c.blend(x, y, mix(top, bottom, smooth(0.f, 1.f, (y - top_row) / span)), mask[i]);
        }
}

// The icon: a rounded tile of sea with the submarine and its wake across it.
void paint_icon_tile(Canvas& c) {
    const float s = float(c.width());
    c.shade(0, 0, c.width() - 1, c.height() - 1, [&](float x, float y, float& a) {
        float d = sd_round_box(x, y, 0.5f, 0.5f, s - 1, s - 1, s * 0.2f);
        // The corners outside the rounded tile keep zero alpha, which is why paint_icon() returns
        // rgba().
        a = fill(d);
        Color sea = mix(SEA_LIGHT, SEA_TOP, clamp01(y / s) * 0.9f);
        float n = fbm(x / (s * 0.18f) + 3, y / (s * 0.18f * SLANT));
        sea = mix(sea, CAUSTIC, std::pow(1 - std::fabs(std::sin(n * 14.f)), 10.f) * 0.18f);
        // The rim scales with the tile but is at least one pixel wide. At size 64 it is 3.2 wide,
        // centred 1.9 inside the edge.
        return mix(sea, BRASS, stroke(d + s * 0.03f, std::max(1.f, s * 0.05f)));
    });
    // Dividing by 150 makes the hull, 100 units long, two thirds of the tile at any size.
    paint_submarine(c, s * 0.54f, s * 0.56f, s / 150.f, true);
    paint_crosshair(c, s * 0.72f, s * 0.28f, s * 0.08f);
}

}  // namespace

PictureRect label_frame(const ClickZone& zone) {
    switch (zone.action) {
        // Insets are taken off both sides, so the width shrinks by twice the left inset: a zone
        // 100 wide gets a frame 82 wide. The zone must be larger than the insets.
        case ZoneAction::PLAY: return {zone.left + 9, zone.top + 8, zone.width - 18, zone.height - 16};
        // One frame over both Options zones, kept clear of the rows Play shares with them.
        case ZoneAction::OPTIONS: return {32, 142, 188, 38};
        case ZoneAction::NONE: return {zone.left + 10, zone.top + 6, zone.width - 20, zone.height - 12};
        case ZoneAction::CLOSE:
            if (zone.label[0] == '\0') return {305, 2, 13, 13};
            return {zone.left + 8, zone.top + 8, zone.width - 16, zone.height - 16};
    }
    // Reached for an action value that none of the cases names; the frame is then the whole zone.
    return {zone.left, zone.top, zone.width, zone.height};
}

// Ends at x = 300, clear of the close mark, which starts at 305. paint_picture() also takes the
// title's colour ramp from its top and height.
PictureRect title_area() { return {12, 6, 288, 58}; }

// Paints back to front: sea, scenery, frames, close mark, words, edge. Each mask needs
// PICTURE_SIZE squared bytes; with any other size its words are left out and the rest is still
// painted.
std::vector<uint8_t> paint_picture(const std::vector<uint8_t>& title_mask, const std::vector<uint8_t>& label_mask) {
    Canvas c(PICTURE_SIZE, PICTURE_SIZE);
    paint_sea(c);
    paint_kelp(c, 300, 330, 190, 10, 0.4f);
    paint_kelp(c, 282, 335, 120, 8, 2.1f);
    paint_kelp(c, 12, 330, 95, 7, 1.3f);
    paint_kelp(c, 2, 250, 80, 6, 3.3f);
    paint_splash(c, 262, 212);
    paint_monster(c, 104, 284);
    paint_crosshair(c, 110, 282, 10);
    paint_submarine(c, 84, 104, 1.1f, true);
    bool framed[CLICK_ZONE_COUNT] = {};
    for (int i = 0; i < CLICK_ZONE_COUNT; ++i) {
        const ClickZone& z = click_zones[i];
        // A zone without a label gets no frame. The close mark is painted after the loop in any
        // case.
        if (z.label[0] == '\0') continue;
        bool again = false;  // the two Options zones share one frame
        // Looks back for an Options zone already framed. Both would get the same rectangle, and
        // painting the translucent glass twice would make it denser. Other actions may repeat and
        // get a frame each.
        for (int j = 0; j < i; ++j) again = again || (framed[j] && click_zones[j].action == z.action && z.action == ZoneAction::OPTIONS);
        if (again) continue;
        paint_frame(c, label_frame(z), z.action == ZoneAction::PLAY);
        framed[i] = true;
    }
    paint_close_mark(c);
    const size_t count = size_t(PICTURE_SIZE) * PICTURE_SIZE;
    PictureRect t = title_area();
    paint_letters(c, to_mask(title_mask, count), hex(0xfff1b8), hex(0xe08a2a), hex(0x4fd0e0), 0.55f, 2, t.top + 8,
                  t.top + t.height - 8);
    // Zero glow skips the halo. The ramp spans the whole picture, so a label's colour depends on
    // the row it stands in.
    paint_letters(c, to_mask(label_mask, count), SAND, hex(0xe9d49a), hex(0x000000), 0.f, 1, 0, PICTURE_SIZE);
    // A thin brass edge round the whole picture.
    c.shade(0, 0, PICTURE_SIZE - 1, PICTURE_SIZE - 1, [&](float x, float y, float& a) {
        float d = sd_round_box(x, y, 0, 0, PICTURE_SIZE, PICTURE_SIZE, 0);
        // The outermost pixels have d = -0.5 and get 0.9 ink; the next ring in has d = -1.5 and
        // gets 0.6 dark brass. Further in both strokes are zero.
        a = stroke(d + 1.5f, 1.f) * 0.6f + stroke(d + 0.5f, 1.f) * 0.9f;
        return stroke(d + 0.5f, 1.f) > 0.5f ? INK : BRASS_DARK;
    });
    // The sea made each pixel opaque, so alpha carries nothing and is left out.
    return c.rgb();
}

std::vector<uint8_t> paint_icon(int size) {
    // Zero and negative sizes become 8, so the canvas is never empty, and 512 bounds the memory
    // and time. The result may thus differ in size from what was asked.
    size = std::clamp(size, 8, 512);
    Canvas c(size, size);
    paint_icon_tile(c);
    return c.rgba();
}
