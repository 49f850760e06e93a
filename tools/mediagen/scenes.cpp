// Full pictures: the seabeds of the six levels, the level screens, the instrument panel, the
// menu's screens, the loading picture and the intro slides.
#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "tools/mediagen/mediagen.h"

namespace mediagen {

namespace {

constexpr int W = 640, H = 480;
constexpr float TRACK_X = 320, TRACK_Y = 262;  // centre of the vessel's track in every level
constexpr float SLANT = 0.623f;

// ---- Seabeds ----

struct Mood {
    Colour deep, shallow, floor, kelp, rock, light, accent;
    float kelp_amount, rock_amount, caustics, accent_amount;
    uint32_t seed;
};

const Mood MOODS[12] = {
    // 1 The shallows: clear teal water over sand.
    {rgb(10, 60, 86), rgb(40, 130, 140), rgb(150, 150, 110), rgb(30, 84, 40), rgb(60, 70, 70), rgb(210, 250, 240),
     rgb(0, 0, 0), 0.35f, 0.25f, 1.0f, 0.0f, 101},
    // 2 The kelp forest: blue water, thick brown kelp (green sea snakes must not vanish in it).
    {rgb(6, 28, 58), rgb(24, 66, 106), rgb(120, 100, 80), rgb(96, 52, 30), rgb(50, 48, 60), rgb(200, 230, 255),
     rgb(0, 0, 0), 0.75f, 0.25f, 0.8f, 0.0f, 202},
    // 3 The reef: blue water, rocks and coral.
    {rgb(8, 36, 78), rgb(26, 92, 140), rgb(120, 110, 100), rgb(30, 80, 60), rgb(70, 64, 80), rgb(190, 230, 255),
     rgb(220, 90, 80), 0.25f, 0.65f, 0.75f, 0.6f, 303},
    // 4 The storm: grey, choppy, dim.
    {rgb(18, 30, 44), rgb(60, 80, 96), rgb(80, 86, 90), rgb(28, 56, 44), rgb(40, 46, 54), rgb(190, 200, 210),
     rgb(230, 240, 245), 0.3f, 0.4f, 0.35f, 0.55f, 404},
    // 5 The vents: dusk-red water over dark rock and glowing cracks.
    {rgb(26, 12, 24), rgb(88, 44, 56), rgb(70, 50, 46), rgb(40, 50, 30), rgb(30, 22, 24), rgb(255, 200, 160),
     rgb(255, 120, 30), 0.15f, 0.8f, 0.45f, 0.7f, 505},
    // 6 The abyss at night: near black, living lights.
    {rgb(2, 8, 20), rgb(10, 30, 56), rgb(30, 40, 56), rgb(10, 40, 40), rgb(14, 18, 28), rgb(140, 190, 255),
     rgb(80, 255, 230), 0.3f, 0.5f, 0.3f, 0.8f, 606},
    // The second act.
    // 7 The wreck field: murky green water over silt and rusting hulls.
    {rgb(8, 30, 32), rgb(40, 72, 64), rgb(100, 96, 74), rgb(36, 64, 38), rgb(56, 52, 46), rgb(190, 225, 205),
     rgb(150, 70, 30), 0.2f, 0.3f, 0.5f, 0.8f, 707},
    // 8 The ice shelf: cold blue water under drifting floes.
    {rgb(8, 30, 66), rgb(40, 86, 130), rgb(90, 120, 150), rgb(30, 60, 70), rgb(60, 80, 104), rgb(220, 240, 255),
     rgb(120, 156, 188), 0.0f, 0.2f, 0.6f, 0.8f, 808},
    // 9 The trench: near black, a chasm across the floor and marine snow falling into it.
    {rgb(3, 8, 18), rgb(16, 34, 54), rgb(64, 66, 78), rgb(16, 40, 40), rgb(34, 38, 50), rgb(150, 180, 220),
     rgb(200, 210, 230), 0.1f, 0.6f, 0.25f, 0.8f, 909},
    // 10 The sunken city: blue-grey flagstones, broken walls and the stumps of columns.
    {rgb(8, 28, 52), rgb(34, 74, 104), rgb(96, 106, 122), rgb(30, 66, 60), rgb(70, 76, 92), rgb(190, 220, 250),
     rgb(140, 150, 170), 0.15f, 0.2f, 0.6f, 0.8f, 1010},
    // 11 The brine lakes: olive mud, dark mirror pools ringed with salt.
    {rgb(16, 18, 14), rgb(62, 62, 44), rgb(90, 80, 54), rgb(50, 60, 30), rgb(46, 40, 30), rgb(230, 220, 180),
     rgb(210, 204, 190), 0.1f, 0.3f, 0.4f, 0.8f, 1111},
    // 12 The maelstrom: dark teal water wound into a spiral of foam around the trench.
    {rgb(2, 12, 22), rgb(12, 38, 56), rgb(30, 44, 56), rgb(12, 36, 38), rgb(20, 28, 36), rgb(170, 220, 235),
     rgb(190, 230, 240), 0.1f, 0.3f, 0.4f, 0.8f, 1212},
};

// The second act's floors: each has a shape of its own laid over the floor, given as a colour
// and a coverage at a point of the picture (frame turns the moving ones).
struct Cover {
    Colour colour;
    float amount = 0;
};

// Distance from a point to the segment a-b.
float segment_distance(float x, float y, float ax, float ay, float bx, float by) {
    float dx = bx - ax, dy = by - ay;
    float t = clamp01(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy));
    return std::hypot(x - ax - t * dx, y - ay - t * dy);
}

Cover second_act_cover(const Mood& m, float x, float y, int frame) {
    Cover out;
    if (m.seed == 707) {  // hulls lying on the silt: rusted sides, a planked deck, a deckhouse, holes
        struct Hull {
            float x, y, angle, length, beam;
        };
        const Hull hulls[] = {{115, 112, 0.5f, 170, 40}, {545, 150, -0.9f, 140, 34}, {125, 398, -0.3f, 190, 44}, {525, 405, 0.35f, 160, 38}, {335, 58, 0.05f, 110, 26}};
        for (const Hull& h : hulls) {
            float c = std::cos(h.angle), s = std::sin(h.angle);
            // Its shadow on the silt, down and to the right.
            for (int pass = 0; pass < 2; ++pass) {
                float dx = x - h.x - (pass == 0 ? 7 : 0), dy = (y - h.y - (pass == 0 ? 5 : 0)) / SLANT;
                float u = dx * c + dy * s, v = -dx * s + dy * c;
                float half = h.length / 2;
                // A pointed bow, a rounded stern.
                float beam = h.beam * (u > half * 0.45f ? std::sqrt(std::max(0.0f, (half - u) / (half * 0.55f))) : 1.0f);
                if (u < -half * 0.85f) beam *= std::sqrt(std::max(0.0f, 1 - ((u + half * 0.85f) / (half * 0.15f)) *
                                                                                ((u + half * 0.85f) / (half * 0.15f))));
                if (std::fabs(u) > half || std::fabs(v) > beam / 2) continue;
                if (pass == 0) {
                    out = {rgb(4, 10, 10), 0.55f};
                    continue;
                }
                float edge = beam / 2 - std::fabs(v);
                float rust = fbm(x / 9.0f, y / 9.0f, 3, 71);
                Colour hull;
                if (edge < 3.5f) {  // the rail and the side, lit on the upper-left
                    hull = mix(rgb(100, 52, 32), m.accent, rust * 0.7f);
                    hull = scale(hull, v < 0 ? 1.3f : 0.55f);
                } else {  // the deck: planks along the ship, rotten in patches
                    float plank = std::fabs(std::fmod(v + 100, 4.0f) - 2);
                    hull = mix(rgb(78, 72, 60), rgb(54, 50, 42), rust);
                    if (plank < 0.45f) hull = rgb(32, 30, 26);
                    if (rust > 0.64f) hull = rgb(14, 20, 18);  // holes into the hold
                }
                // The deckhouse aft of the middle, with its lit roof.
                if (u > -half * 0.45f && u < -half * 0.1f && std::fabs(v) < beam * 0.28f) {
                    hull = rgb(118, 112, 100);
                    if (std::fabs(v) > beam * 0.22f || u < -half * 0.41f) hull = rgb(70, 60, 50);
                    if (std::fabs(std::fmod(u + 100, 7.0f) - 3.5f) < 1 && std::fabs(v) < beam * 0.1f) hull = rgb(20, 24, 24);
                }
                out = {hull, 0.92f};
            }
        }
    } else if (m.seed == 808) {  // floes of ice drifting on dark water, with cracks
        float drift = frame * 1.5f;
        float n = fbm((x + drift) / 70.0f, y / 44.0f, 4, 881);
        if (n > 0.56f) {
            float crack = std::fabs(value_noise((x + drift) / 11.0f, y / 7.0f, 882) - 0.5f);
            Colour ice = mix(rgb(150, 178, 204), rgb(196, 216, 236), smoothstep(0.56f, 0.75f, n));
            if (n < 0.585f) ice = rgb(236, 246, 255);  // the bright edge of the floe
            if (crack < 0.03f) ice = scale(ice, 0.6f);
            out = {ice, 0.85f};
        }
    } else if (m.seed == 909) {  // a chasm crossing the floor, its near wall lit; snow drifting down
        float wave = 24 * std::sin(x * 0.012f + 1.3f) + 12 * std::sin(x * 0.031f);
        float centre = 140 + x * 0.34f + wave;
        float d = y - centre;
        float width = 46 + 14 * std::sin(x * 0.02f);
        if (std::fabs(d) < width) {
            float depth = 1 - std::fabs(d) / width;
            Colour dark = mix(rgb(20, 26, 40), rgb(0, 2, 6), smoothstep(0.0f, 0.5f, depth));
            out = {dark, 0.95f};
            float into = d + width;  // pixels down the near wall from its lip
            if (into < 22) {         // the near wall's face, banded by its layers, fading into the dark
                float strata = 0.5f + 0.5f * std::sin(into * 1.3f + fbm(x / 30.0f, y / 8.0f, 2, 992) * 6);
                Colour wall = mix(rgb(74, 80, 96), rgb(44, 48, 60), strata);
                out = {mix(wall, dark, smoothstep(6, 22, into)), 0.95f};
            }
            if (into < 4) out = {rgb(120, 130, 150), 0.85f};   // the lit lip
            if (d > width - 3) out = {rgb(60, 66, 80), 0.7f};  // the far lip, in shadow
        }
        float snow = value_noise(x * 0.6f, y * 0.6f - frame * 2.0f, 991);
        if (snow > 0.97f) out = {rgb(200, 210, 225), 0.6f};
    } else if (m.seed == 1010) {  // flagstones, walls and column stumps
        float sx = x, sy = y / SLANT;
        float gx = std::fabs(std::fmod(sx + 1000, 48.0f) - 24), gy = std::fabs(std::fmod(sy + 1000, 48.0f) - 24);
        float worn = fbm(x / 60.0f, y / 40.0f, 3, 1011);
        if ((gx > 22.5f || gy > 22.5f) && worn > 0.4f) out = {rgb(40, 44, 56), 0.6f};  // seams
        const float walls[][4] = {{40, 70, 250, 70}, {40, 70, 40, 200}, {420, 60, 600, 60}, {600, 60, 600, 160}, {60, 430, 230, 430}, {430, 420, 610, 420}, {610, 420, 610, 330}};
        for (const auto& w : walls) {
            float d = segment_distance(x, y, w[0], w[1], w[2], w[3]);
            float broken = value_noise(x / 18.0f, y / 18.0f, 1012);
            if (d < 5 && broken > 0.35f) out = {d < 2 ? rgb(160, 170, 190) : rgb(110, 118, 136), 0.95f};
        }
        const float columns[][2] = {{150, 160}, {230, 150}, {470, 130}, {520, 300}, {130, 320}, {400, 400}};
        for (const auto& c : columns) {
            float d = std::hypot(x - c[0], (y - c[1]) / SLANT);
            // The shadow first, thrown down and to the right, then the broken top of the column:
            // a lit rim, fluting around its edge and a rough break in the middle.
            float sd = std::hypot(x - c[0] - 9, (y - c[1] - 7) / SLANT);
            if (sd < 16 && d >= 15) out = {rgb(12, 16, 26), 0.6f};
            if (d < 15) {
                float a = std::atan2(y - c[1], x - c[0]);
                Colour top = mix(rgb(176, 184, 200), rgb(100, 106, 122), clamp01((x - c[0] + y - c[1]) / 24 + 0.5f));
                if (d > 12.5f && std::sin(a * 12) > 0.3f) top = scale(top, 0.7f);                               // fluting
                if (d < 9 && value_noise(x / 3.0f, y / 3.0f, 1013 + int(c[0])) > 0.6f) top = scale(top, 0.8f);  // the break
                out = {top, 0.95f};
            }
        }
    } else if (m.seed == 1111) {  // brine pools: dark and glassy, with salt crusts on their shores
        float n = fbm(x / 90.0f, y / 56.0f, 4, 1121);
        float dx = x - TRACK_X, dy = (y - TRACK_Y) / SLANT;
        float open = smoothstep(150, 190, std::hypot(dx, dy));  // the track's water stays clear
        if (n > 0.6f && open > 0) {
            float glint = std::pow(std::max(0.0f, std::sin((x - y) * 0.05f + frame * 0.8f)), 30.0f);
            Colour pool = mix(rgb(10, 14, 26), rgb(60, 70, 100), glint * 0.6f);
            if (n < 0.625f) pool = m.accent;  // the salt rim
            out = {pool, 0.95f * open};
        }
    } else if (m.seed == 1212) {  // arms of foam wound around the trench, turning from frame to frame
        float dx = x - TRACK_X, dy = (y - TRACK_Y) / SLANT;
        float r = std::hypot(dx, dy), a = std::atan2(dy, dx);
        float arm = std::sin(a * 3 + r * 0.035f - frame * 0.5f);
        float ragged = fbm(x / 14.0f, y / 10.0f, 2, 1213);
        if (r > 60 && arm > 0.9f - ragged * 0.15f) out = {mix(m.deep, m.accent, (arm - 0.85f) * 5), 0.4f};
        if (r > 60 && arm < -0.6f) out = {scale(m.deep, 0.5f), 0.4f};
    }
    return out;
}

Canvas seabed_frame(const Mood& m, int frame, const std::vector<float>& floor_height,
                    const std::vector<float>& kelp, const std::vector<float>& rock, const std::vector<float>& trench) {
    Canvas c(W, H);
    float phase = frame * 0.9f;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            size_t i = size_t(y) * W + x;
            float fh = floor_height[i];
            // The sea floor seen through the water: higher ground is lighter.
            Colour floor = mix(m.floor, scale(m.floor, 0.55f), 1 - fh);
            float ripple = std::sin(x * 0.09f + y * 0.05f + fh * 14) * 0.5f + 0.5f;
            floor = scale(floor, 0.9f + 0.12f * ripple);
            Colour col = mix(m.deep, mix(m.shallow, floor, 0.5f), 0.1f + 0.95f * fh * fh);
            // Rocks with their lit upper-left edge.
            float r = rock[i];
            if (r > 0) {
                float lit = rock[i] - (x > 0 && y > 0 ? rock[i - W - 1] : r);
                Colour stone = scale(m.rock, 0.85f + std::max(-0.4f, std::min(0.6f, lit * 9)));
                col = mix(col, stone, std::min(1.0f, r * 7) * 0.95f);
                if (m.seed == 303) {  // coral heads on the rocks, lit from the upper left
                    float coral = value_noise(x * 0.07f, y * 0.11f, 7);
                    if (coral > 0.68f) {
                        float edge = coral - value_noise((x - 2) * 0.07f, (y - 2) * 0.11f, 7);
                        col = mix(col, scale(m.accent, 0.75f + std::max(-0.3f, std::min(0.5f, edge * 12))),
                                  std::min(1.0f, (coral - 0.68f) * 12));
                    }
                }
                if (m.seed == 505 && std::fabs(value_noise(x * 0.05f, y * 0.08f, 9) - 0.5f) < 0.025f)
                    col = mix(col, m.accent, 0.85f);  // glowing cracks
            }
            // Kelp fronds that sway from frame to frame.
            float k = kelp[i];
            if (k > 0) {
                float leaf = fbm(x / 7.0f + std::sin(y * 0.04f + phase * 0.5f) * 0.8f, y / 13.0f, 2, m.seed + 5);
                Colour green = scale(m.kelp, 0.45f + 1.1f * leaf);
                col = mix(col, green, std::min(1.0f, k * 5) * (leaf > 0.42f ? 1.0f : 0.55f));
            }
            // The trench in the middle, where the monsters come up from.
            float t = trench[i];
            col = mix(col, scale(m.deep, 0.18f), t);
            Cover cover = second_act_cover(m, float(x), float(y), frame);
            if (cover.amount > 0) col = mix(col, cover.colour, cover.amount);
            // Light playing on the floor, moving slowly.
            float n1 = value_noise(x / 19.0f + phase * 0.3f, y / 12.0f, m.seed + 11);
            float n2 = value_noise(x / 23.0f - phase * 0.22f + 5.0f, y / 14.0f + 3.0f, m.seed + 12);
            float caustic = std::pow(1 - std::fabs(n1 - n2), 22.0f) * m.caustics * (1 - t);
            col = mix(col, m.light, caustic * 0.22f * (0.4f + fh));
            // Depth haze: the far water at the top is darker.
            float haze = float(H - y) / H;
            col = mix(col, m.deep, haze * 0.35f);
            // Glints on the surface and, in dark water, living lights.
            float g = value_noise(x * 0.5f + phase * 1.7f, y * 0.8f, m.seed + 13);
            if (g > 0.985f) col = mix(col, m.light, (g - 0.985f) * 25);
            if (m.seed == 606) {  // a few soft living lights drifting in the dark
                float glow = value_noise(x * 0.09f, y * 0.12f + phase * 0.15f, 99);
                if (glow > 0.9f) col = mix(col, m.accent, (glow - 0.9f) * 5);
            }
            if (m.seed == 404) {  // streaks of foam on the choppy surface
                float streak = value_noise(x * 0.012f + phase * 0.1f, y * 0.11f, 44);
                if (streak > 0.84f) col = mix(col, m.accent, (streak - 0.84f) * 1.6f);
            }
            // Vignette.
            float dx = (x - W / 2.0f) / W, dy = (y - H / 2.0f) / H;
            col = scale(col, 1 - (dx * dx + dy * dy) * 0.7f);
            col.a = 1;
            c.at(x, y) = col;
        }
    return c;
}

void make_seabeds(const std::string& dist) {
    for (int level = 0; level < 12; ++level) {
        const Mood& m = MOODS[level];
        std::vector<float> floor_height(size_t(W) * H), kelp(size_t(W) * H), rock(size_t(W) * H),
            trench(size_t(W) * H);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                size_t i = size_t(y) * W + x;
                floor_height[i] = fbm(x / 150.0f, y / 95.0f, 4, m.seed);
                float rk = fbm(x / 90.0f, y / 56.0f, 4, m.seed + 1);
                rock[i] = std::max(0.0f, rk - (0.7f - 0.18f * m.rock_amount));
                float kp = fbm(x / 70.0f, y / 44.0f, 3, m.seed + 2);
                kelp[i] = std::max(0.0f, kp - (0.64f - 0.2f * m.kelp_amount));
                float dx = x - TRACK_X, dy = (y - TRACK_Y) / SLANT;
                float d = std::hypot(dx, dy) + (fbm(x / 25.0f, y / 16.0f, 3, m.seed + 3) - 0.5f) * 40;
                trench[i] = 1 - smoothstep(40, 115, d);
                if (d < 150) kelp[i] = 0;  // the water over the trench stays open
            }
        for (int f = 0; f < 3; ++f) {
            char name[64];
            std::snprintf(name, sizeof name, "/GFX/LEVEL%d/seabed%d.bmp", level + 1, f);
            save_picture(dist + name, seabed_frame(m, f, floor_height, kelp, rock, trench), false, true);
        }
    }
}

// ---- Shared look of panels and captions ----

// A field the player types into.
void input_field(Canvas& c, float x, float y, float w, float h) {
    fill_round_rect(c, x, y, w, h, 6, rgb(60, 200, 255));
    fill_round_rect(c, x + 2, y + 2, w - 4, h - 4, 5, rgb(2, 8, 14));
    fill_gradient(c, int(x + 4), int(y + 4), int(w - 8), int(h / 3), rgb(30, 60, 80, 0.5f), rgb(2, 8, 14, 0));
}

// An underwater backdrop for the menus: rays of light, a dark floor and kelp at the sides.
Canvas backdrop(uint32_t seed, float rays = 1.0f) {
    Canvas c(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            float t = float(y) / H;
            Colour col = mix(rgb(16, 76, 104), rgb(2, 10, 24), std::pow(t, 0.8f));
            float ray = std::pow(std::max(0.0f, std::sin((x + y * 0.45f) * 0.018f + fbm(x / 200.0f, 0, 2, seed) * 4)), 8.0f);
            col = mix(col, rgb(140, 220, 230), ray * (1 - t) * 0.28f * rays);
            float floor = fbm(x / 80.0f, 0, 3, seed + 1) * 50 + 410;
            if (y > floor) col = mix(col, rgb(10, 24, 30), clamp01((y - floor) / 20));
            float kelp_l = 70 + 40 * fbm(y / 50.0f, 1, 2, seed + 2) + std::sin(y * 0.04f) * 14;
            float kelp_r = W - 80 - 40 * fbm(y / 50.0f, 2, 2, seed + 3) + std::sin(y * 0.05f + 1) * 14;
            if (x < kelp_l * (0.4f + t * 0.8f) && std::sin(x * 0.18f + y * 0.03f) > -0.2f)
                col = mix(col, rgb(8, 40, 22), 0.8f * t + 0.2f);
            if (x > kelp_r + (1 - t) * 60 && std::sin(x * 0.2f - y * 0.03f) > -0.2f)
                col = mix(col, rgb(8, 40, 22), 0.8f * t + 0.2f);
            float bubble = value_noise(x * 0.3f, y * 0.3f, seed + 4);
            if (bubble > 0.975f) col = mix(col, rgb(200, 240, 255), 0.5f);
            col.a = 1;
            c.at(x, y) = col;
        }
    return c;
}

void put_art(Canvas& c, const std::string& kind, int size, float heading, float zoom, int cx, int cy) {
    Canvas art = render_art(kind, size, heading, zoom);
    c.draw(art, cx - size / 2, cy - size / 2);
}

void title(Canvas& c, int baseline, const std::string& text, int size = 64) {
    draw_text_centred(c, W / 2, baseline, text, title_style(size, rgb(255, 255, 255), rgb(90, 210, 255)));
}

// ---- Level screens ----

void make_level_screens(const std::string& dist) {
    const Colour cyan = rgb(60, 200, 255), gold = rgb(255, 200, 60), red = rgb(255, 70, 50);
    {
        Canvas c(420, 150);
        glass_plate(c, 0, 0, 420, 150, gold);
        draw_text_centred(c, 210, 72, "LEVEL COMPLETED", title_style(36, rgb(255, 250, 210), rgb(255, 190, 50)));
        draw_text_centred(c, 210, 112, "The sea is clear. Press any key.", body_style(17));
        save_picture(dist + "/GFX/SCREENS/completed.bmp", c, true);
    }
    {
        Canvas c(420, 150);
        glass_plate(c, 0, 0, 420, 150, red);
        draw_text_centred(c, 210, 74, "GAME OVER", title_style(44, rgb(255, 220, 200), rgb(255, 60, 40)));
        draw_text_centred(c, 210, 114, "The deep has won this time. Press any key.", body_style(16));
        save_picture(dist + "/GFX/SCREENS/gameover.bmp", c, true);
    }
    {
        Canvas c(300, 110);
        glass_plate(c, 0, 0, 300, 110, cyan);
        draw_text_centred(c, 150, 58, "PAUSED", title_style(36));
        draw_text_centred(c, 150, 88, "Press P to go on", body_style(16));
        save_picture(dist + "/GFX/SCREENS/pause.bmp", c, true);
    }
    // One prepare picture per level: its name, what it teaches, and the field for its code word,
    // which the game writes at the position given in images.scr.
    struct Brief {
        const char* name;
        const char* line1;
        const char* line2;
        const char* art;
    };
    const Brief briefs[12] = {
        {"LEVEL 1: THE SHALLOWS", "Sea snakes rise from the trench.", "Aim with the mouse, fire with the left button.", "snake"},
        {"LEVEL 2: THE KELP FOREST", "Manta rays join the snakes.", "Shoot the floating buoys they leave for bonuses.", "ray"},
        {"LEVEL 3: THE REEF", "Shell crabs fire torpedoes along the water.", "Change speed with the arrows to dodge them.", "crab"},
        {"LEVEL 4: THE STORM", "An enemy bomber crosses the sea.", "Keep moving when you hear its engines.", "bomber"},
        {"LEVEL 5: THE VENTS", "Krakens and a leviathan: fast and tough.", "Call your own plane with the right button.", "kraken"},
        {"LEVEL 6: THE ABYSS", "Everything the deep has, all at once.", "Hold the ring. Good luck, captain.", "leviathan"},
        // The second act.
        {"LEVEL 7: THE WRECK FIELD", "Dart fish swarm out of the sunken hulls.", "Small and quick: the harpoon reaches far.", "dart"},
        {"LEVEL 8: THE ICE SHELF", "Ironbacks shrug off light shells.", "Save the harpoon and the mortar for them.", "ironback"},
        {"LEVEL 9: THE TRENCH", "Spine urchins throw volleys along the water.", "A raider seaplane lays mines as it flies.", "urchin"},
        {"LEVEL 10: THE SUNKEN CITY", "Swarms among the ruins, bombers above.", "Steer with the helm buoy: it turns you faster.", "bomber"},
        {"LEVEL 11: THE BRINE LAKES", "Armour, spines and krakens together.", "Overdrive buoys fire fast but wild.", "kraken"},
        {"LEVEL 12: THE MAELSTROM", "The whole deep turns around the trench.", "The last water. Hold on, captain.", "leviathan"},
    };
    for (int i = 0; i < 12; ++i) {
        Canvas c(480, 240);
        glass_plate(c, 0, 0, 480, 240, cyan);
        draw_text_centred(c, 240, 52, briefs[i].name, title_style(27));
        draw_text_centred(c, 240, 86, briefs[i].line1, body_style(16));
        draw_text_centred(c, 240, 108, briefs[i].line2, body_style(16));
        draw_text(c, 40, 158, "CODE", title_style(22, rgb(255, 240, 200), rgb(255, 190, 60)));
        input_field(c, 130, 128, 250, 44);
        const std::string art = briefs[i].art;
        put_art(c, art, 64, 300, art == "leviathan" ? 0.8f : art == "dart" ? 2.4f
                                                         : art == "urchin" ? 1.3f
                                                                           : 1.0f,
                424, 150);
        draw_text_centred(c, 240, 214, "Press any key to dive", body_style(15, rgb(150, 210, 230)));
        char name[64];
        std::snprintf(name, sizeof name, "/GFX/LEVEL%d/prepare.bmp", i + 1);
        save_picture(dist + name, c, true);
    }
}

// ---- Panel ----

void digit_strip(const std::string& path, int cell_w, int cell_h, int size, const Colour& top, const Colour& bottom) {
    Canvas c(cell_w * 10, cell_h);
    TextStyle s;
    s.face = Face::SANS_BOLD;
    s.size = size;
    s.top = top;
    s.bottom = bottom;
    s.outline = rgb(0, 10, 20);
    s.outline_width = 1;
    for (int d = 0; d < 10; ++d) {
        std::string text(1, char('0' + d));
        draw_text_centred(c, d * cell_w + cell_w / 2, cell_h - (cell_h - size * 72 / 100) / 2 - 1, text, s);
    }
    save_picture(path, c, true);
}

// The panel's layout; SCRIPT/LEVEL*/panel.scr places the instruments at these points. The plate's
// rivets stand 11 pixels in from each corner, and nothing is placed over them.
constexpr int PANEL_W = 368, PANEL_H = 60;
constexpr int LIFE_X = 22, GAUGE_Y = 6, HEAT_FRAME_X = 46, HEAT_X = 49, GAUGE_H = 36;
constexpr int LAMP_X = 77, LAMP_Y = 7, SCORE_X = 104, PLANES_X = 216, LEVEL_X = 334;

// The readouts the game places by rule at the screen's left edge: a row per monster type centred
// on the screen's height (each type's icon is ICON_H high, marks start one pixel after it), and
// the bonus timers stacked up from the bottom-left corner (buoy pictures BUOY_H high, the digits
// one pixel after them). Their backings are drawn into each level's panel picture.
constexpr int ICON_W = 20, ICON_H = 20, BUOY_W = 26, BUOY_H = 26;
constexpr int ONE_W = 7, TEN_W = 14, TIME_CELL_W = 9;
constexpr int BONUS_ROWS = 5;  // bonus timers the backing holds; more stack on over the sea
constexpr int CAPTION_H = 13;  // the caption line above a backing's rows

// The monster quotas (pocet) of each level's types, in the order of its potvory.scr: the tally's
// backing is as tall as the level's rows and as wide as its widest row ever gets.
const std::vector<std::vector<int>> LEVEL_QUOTAS = {
    {10},
    {10, 8},
    {8, 7},
    {10, 8},
    {6, 2, 6},
    {9, 7, 6, 5, 3},
    {20, 8, 4},
    {5, 16, 6},
    {6, 8, 3},
    {30, 4, 5},
    {5, 7, 5, 20},
    {30, 8, 5, 5, 3},
};

// The width of a tally row for r monsters left: icon, marks per ten, a pixel, marks per one.
int tally_row_width(int r) { return 1 + ICON_W + 1 + (r / 10) * TEN_W + 1 + (r % 10) * ONE_W; }

// A glass backing docked to the screen's left edge (and to its bottom when it reaches it): its
// left side lies off the picture, so only its right corners show rounded. No rivets: the
// readouts run up to its rim.
void edge_backing(Canvas& c, int right, int top, int bottom, const Colour& accent) {
    const float x = -16, w = right + 16.0f, h = float(bottom - top);
    fill_round_rect(c, x, float(top), w, h, 8, rgb(4, 10, 18));
    fill_sdf(
        c, x + 2, top + 2.0f, right - 2.0f, bottom - 2.0f,
        [=](float px, float py) {
            return std::max(std::max(x + 2 - px, px - (right - 2.0f)), std::max(top + 2.0f - py, py - (bottom - 2.0f)));
        },
        [=](float, float py) { return mix(rgb(16, 40, 60), rgb(6, 18, 32), clamp01((py - top) / h)); });
    stroke_round_rect(c, x + 3, top + 3.0f, w - 6, h - 6, 6, 1.5f, accent);
}

// One level's panel picture: the instrument plate with the level's number, the backing of the
// monster tally and the backing of the bonus timers, transparent in between.
Canvas level_panel(int level) {
    const std::vector<int>& quotas = LEVEL_QUOTAS[size_t(level)];
    Canvas c(PANEL_W, H);
    glass_plate(c, 0, 0, PANEL_W, PANEL_H, rgb(60, 200, 255), 10);
    // Gauge slots and the lamp's socket.
    fill_round_rect(c, LIFE_X - 2, GAUGE_Y - 2, 16, GAUGE_H + 4, 3, rgb(0, 4, 8));
    fill_round_rect(c, LAMP_X - 1, LAMP_Y - 1, 18, 18, 9, rgb(0, 4, 8));
    // Every instrument says what it shows: the two gauges under their slots.
    TextStyle small = body_style(9, rgb(150, 200, 220));
    TextStyle life = small, hot = small;
    life.top = rgb(150, 255, 160);
    life.bottom = rgb(90, 200, 110);
    hot.top = rgb(255, 200, 120);
    hot.bottom = rgb(255, 140, 70);
    draw_text_centred(c, LIFE_X + 6, PANEL_H - 6, "LIFE", life);
    draw_text_centred(c, HEAT_X + 6, PANEL_H - 6, "HEAT", hot);
    draw_text_centred(c, LAMP_X + 8, 37, "FIRE", small);
    draw_text(c, PLANES_X, 19, "PLANES", small);
    // The level's number, behind a thin divider after the plane calls.
    draw_line(c, LEVEL_X - 24, 14, LEVEL_X - 24, PANEL_H - 14, 1, rgb(40, 100, 130));
    draw_text_centred(c, LEVEL_X, 19, "LEVEL", small);
    draw_text_centred(c, LEVEL_X, 45, std::to_string(level + 1), title_style(22, rgb(255, 255, 255), rgb(120, 220, 255)));

    // The tally's backing: caption, then the rows as the game places them.
    const Colour coral = rgb(255, 120, 90), gold = rgb(255, 200, 60);
    const int last = int(quotas.size()) - 1;
    const int rows_top = H / 2 - ICON_H * last / 2, rows_bottom = rows_top + ICON_H * (last + 1);
    int widest = 0;
    for (int quota : quotas)
        for (int r = 1; r <= quota; ++r) widest = std::max(widest, tally_row_width(r));
    const int tally_top = rows_top - CAPTION_H - 4;
    const TextStyle tally_caption = body_style(9, rgb(255, 190, 170));
    widest = std::max(widest, 4 + text_width("MONSTERS LEFT", tally_caption));
    edge_backing(c, widest + 10, tally_top, rows_bottom + 4, coral);
    draw_text(c, 4, tally_top + CAPTION_H + 1, "MONSTERS LEFT", tally_caption);

    // The bonus timers' backing, from the bottom corner up: a caption and a socket per row.
    const int rows_top_b = H - 1 - BUOY_H * BONUS_ROWS, bonus_top = rows_top_b - CAPTION_H - 3;
    const TextStyle bonus_caption = body_style(9, rgb(255, 226, 150));
    const int timers_right = std::max(1 + BUOY_W + 1 + 3 * TIME_CELL_W, 4 + text_width("BONUS TIME", bonus_caption));
    edge_backing(c, timers_right + 10, bonus_top, H + 16, gold);
    draw_text(c, 4, bonus_top + CAPTION_H + 1, "BONUS TIME", bonus_caption);
    for (int n = 1; n <= BONUS_ROWS; ++n) {
        const float cy = H - 1 - BUOY_H * n + BUOY_H / 2.0f;
        stroke_circle(c, 1 + BUOY_W / 2.0f, cy, BUOY_H / 2.0f - 2, 1, rgb(50, 70, 80));
    }
    return c;
}

void make_panel(const std::string& dist) {
    const std::string p = dist + "/GFX/PANEL/";
    for (int level = 0; level < int(LEVEL_QUOTAS.size()); ++level) {
        char name[64];
        std::snprintf(name, sizeof name, "/GFX/LEVEL%d/panel.bmp", level + 1);
        save_picture(dist + name, level_panel(level), true);
    }
    {
        Canvas fill(12, GAUGE_H);
        fill_gradient(fill, 0, 0, 12, GAUGE_H, rgb(140, 255, 150), rgb(10, 120, 40));
        for (int y = 3; y < GAUGE_H; y += 4) draw_line(fill, 0, y, 12, y, 1, rgb(0, 60, 20));
        fill_gradient(fill, 0, 0, 3, GAUGE_H, rgb(255, 255, 255, 0.35f), rgb(255, 255, 255, 0.15f));
        save_picture(p + "life.bmp", fill, false);
        Canvas lost(12, GAUGE_H, rgb(60, 8, 8));
        draw_line(lost, 1, 4, 11, GAUGE_H - 4, 2, rgb(255, 60, 40));
        draw_line(lost, 11, 4, 1, GAUGE_H - 4, 2, rgb(255, 60, 40));
        save_picture(p + "life_lost.bmp", lost, false);
    }
    {
        Canvas frame(18, GAUGE_H + 6);
        stroke_round_rect(frame, 1, 1, 16, GAUGE_H + 4, 3, 2, rgb(200, 210, 220));
        save_picture(p + "heat_frame.bmp", frame, true);
        Canvas fill(12, GAUGE_H);
        fill_gradient(fill, 0, 0, 12, GAUGE_H, rgb(255, 60, 30), rgb(255, 220, 60));
        for (int y = 3; y < GAUGE_H; y += 4) draw_line(fill, 0, y, 12, y, 1, rgb(120, 30, 10));
        save_picture(p + "heat.bmp", fill, false);
    }
    {
        Canvas lamp(16, 16);
        fill_circle(lamp, 8, 8, 7.5f, rgb(0, 90, 30));
        fill_circle(lamp, 8, 8, 6, rgb(40, 255, 90));
        fill_circle(lamp, 6.5f, 6.5f, 2.4f, rgb(220, 255, 230));
        save_picture(p + "ready.bmp", lamp, true);
    }
    {
        Canvas icon = render_art("fighter", 16, 270, 16.0f / 48 * 1.3f);
        save_picture(p + "plane_call.bmp", icon, true);
    }
    {
        Canvas label(60, 16);
        TextStyle s = title_style(13, rgb(255, 240, 200), rgb(255, 190, 60));
        s.shadow = rgb(0, 0, 0, 0);
        draw_text(label, 1, 13, "SCORE", s);
        save_picture(p + "score_label.bmp", label, true);
    }
    digit_strip(p + "digits.bmp", 13, 20, 19, rgb(220, 250, 255), rgb(60, 200, 255));
    // The bonus times: as tall as a buoy, the digits on its middle line.
    digit_strip(p + "time_digits.bmp", TIME_CELL_W, BUOY_H, 13, rgb(255, 250, 220), rgb(255, 200, 60));
    {
        // The tally, as tall as a monster icon: a pip per monster, and per ten a gold card
        // holding ten pips in two columns. No numerals: what is left is counted in pips.
        Canvas one(ONE_W, ICON_H);
        fill_circle(one, 2.5f, ICON_H / 2.0f, 2.4f, rgb(150, 240, 255));
        save_picture(p + "tally_one.bmp", one, true);
        // The card's pips are whole pixels, two by two with a pixel of gold between, so that at
        // this size the ten stay apart instead of running into grooves.
        Canvas ten(TEN_W, ICON_H);
        fill_round_rect(ten, 0, 1, 11, ICON_H - 2, 2, rgb(255, 206, 70));
        for (int col = 0; col < 2; ++col)
            for (int row = 0; row < 5; ++row)
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) ten.at(3 + col * 4 + dx, 3 + row * 3 + dy) = rgb(90, 50, 0);
        save_picture(p + "tally_ten.bmp", ten, true);
    }
    // The weapons' icons for the top-right corner.
    struct Icon {
        const char* file;
        const char* name;
        const char* note;
        Colour accent;
    };
    const Icon icons[] = {
        {"shell", "LIGHT GUN", "quick shells", rgb(255, 210, 80)},
        {"pellet", "SPREAD", "four at once", rgb(80, 255, 150)},
        {"mortar", "MORTAR", "slow, heavy", rgb(255, 120, 60)},
        {"runner", "TORPEDO", "", rgb(255, 60, 50)},
        {"bomb", "BOMB", "", rgb(255, 60, 50)},
        {"airstrike", "AIR STRIKE", "", rgb(60, 200, 255)},
        {"harpoon", "HARPOON", "far, heavy", rgb(255, 150, 70)},
        {"spine", "SPINES", "", rgb(220, 80, 255)},
        {"mine", "SEA MINE", "", rgb(255, 60, 50)},
    };
    // The rivets stand 11 pixels in from the plate's corners: the picture's disc and the texts
    // keep clear of them (the texts end 16 pixels before the right edge).
    constexpr int ICON_W = 136, ICON_H = 44, TEXT_X = 40, TEXT_END = ICON_W - 16;
    for (const Icon& icon : icons) {
        Canvas c(ICON_W, ICON_H);
        glass_plate(c, 0, 0, ICON_W, ICON_H, icon.accent, 8);
        fill_circle(c, 24, 22, 13, scale(icon.accent, 0.22f));
        put_art(c, icon.file, 32, 315, 2.1f, 24, 22);
        TextStyle name = title_style(12, rgb(255, 255, 255), icon.accent);
        while (name.size > 8 && TEXT_X + text_width(icon.name, name) > TEXT_END) --name.size;
        draw_text(c, TEXT_X, 21, icon.name, name);
        TextStyle note = body_style(9, rgb(170, 210, 225));
        if (*icon.note) draw_text(c, TEXT_X, 35, icon.note, note);
        if (TEXT_X + text_width(icon.name, name) > TEXT_END || TEXT_X + text_width(icon.note, note) > TEXT_END)
            throw std::runtime_error(std::string("weapon plate text runs onto a rivet: ") + icon.name);
        save_picture(dist + "/GFX/WEAPONS/" + icon.file + "_icon.bmp", c, true);
    }
}

// ---- Menu ----

constexpr int BUTTON_X = 200, BUTTON_Y = 186, BUTTON_W = 240, BUTTON_H = 44, BUTTON_STEP = 56;

void make_menu(const std::string& dist) {
    const std::string p = dist + "/GFX/MENU/";
    Canvas base = backdrop(31);
    put_art(base, "kraken", 150, 200, 2.2f, 94, 336);
    put_art(base, "submarine", 180, 330, 3.6f, 540, 320);
    title(base, 112, "KELPWAR", 82);
    draw_text_centred(base, W / 2, 146, "guns against the deep", body_style(18, rgb(170, 226, 240)));
    const char* labels[5] = {"NEW GAME", "CODE", "TOP TEN", "HELP", "EXIT"};
    for (int highlighted = 0; highlighted < 2; ++highlighted) {
        Canvas c = base;
        for (int i = 0; i < 5; ++i) {
            float y = BUTTON_Y + i * BUTTON_STEP;
            Colour accent = highlighted ? rgb(120, 240, 255) : rgb(40, 120, 160);
            if (highlighted) fill_round_rect(c, BUTTON_X - 4, y - 4, BUTTON_W + 8, BUTTON_H + 8, 14, rgb(40, 200, 255, 0.35f));
            fill_round_rect(c, BUTTON_X, y, BUTTON_W, BUTTON_H, 10, accent);
            fill_sdf(
                c, BUTTON_X + 2, y + 2, BUTTON_X + BUTTON_W - 2, y + BUTTON_H - 2,
                [=](float px, float py) {
                    float cx = BUTTON_X + BUTTON_W / 2.0f, cy = y + BUTTON_H / 2.0f;
                    float qx = std::fabs(px - cx) - (BUTTON_W / 2.0f - 10), qy = std::fabs(py - cy) - (BUTTON_H / 2.0f - 10);
                    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - 8;
                },
                [=](float, float py) {
                    float t = clamp01((py - y) / BUTTON_H);
                    return highlighted ? mix(rgb(40, 150, 190), rgb(10, 60, 100), t)
                                       : mix(rgb(14, 40, 60), rgb(4, 14, 26), t);
                });
            TextStyle s = title_style(24, highlighted ? rgb(255, 255, 255) : rgb(200, 230, 240),
                                      highlighted ? rgb(255, 240, 160) : rgb(90, 170, 200));
            draw_text_centred(c, W / 2, int(y) + 31, labels[i], s);
        }
        draw_text_centred(c, W / 2, 470, "Up and Down to choose, Enter to confirm", body_style(13, rgb(120, 180, 200)));
        save_picture(p + (highlighted ? "main2.bmp" : "main1.bmp"), c, false, true);
    }

    {
        Canvas c = backdrop(32, 0.6f);
        glass_plate(c, 120, 110, 400, 250, rgb(60, 200, 255));
        title(c, 178, "LEVEL CODE", 42);
        draw_text_centred(c, W / 2, 212, "Type the code word of a level", body_style(16));
        draw_text_centred(c, W / 2, 232, "and press Enter to start there.", body_style(16));
        input_field(c, 200, 252, 240, 46);
        draw_text_centred(c, W / 2, 336, "Codes are shown when a level begins.", body_style(13, rgb(150, 200, 220)));
        save_picture(p + "code.bmp", c, false, true);
    }
    {
        Canvas c = backdrop(33, 0.5f);
        // Wider than the other plates: the menu font's widest name, a seven-digit score and a
        // two-digit level all fit a row with room to spare, clear of the gold frame.
        glass_plate(c, 24, 20, 592, 444, rgb(255, 200, 60));
        title(c, 78, "TOP TEN", 46);
        TextStyle head = title_style(15, rgb(255, 240, 200), rgb(255, 190, 60));
        // SCRIPT/menu.scr: ten_souradnice 90,117,32. The game writes the name at x 90, the score
        // centred and the level ("%3d") from x 640 - 10 - 90 = 540.
        draw_text(c, 90, 108, "NAME", head);
        draw_text_centred(c, W / 2, 108, "SCORE", head);
        draw_text_centred(c, 570, 108, "LEVEL", head);
        for (int i = 0; i < 10; ++i)
            if (i % 2 == 0) fill_round_rect(c, 42, 116 + i * 32, 556, 32, 6, rgb(30, 80, 110, 0.35f));
        save_picture(p + "topten.bmp", c, false, true);
    }
    {
        Canvas c = backdrop(34, 0.5f);
        glass_plate(c, 30, 16, 580, 448, rgb(60, 200, 255));
        title(c, 58, "HOW TO PLAY", 38);
        // Three columns: the key or mouse button, the pad's control for the same thing, and what
        // it does. A pad's controls are named as printed on the common pads (A, B, X, Y, LB, RB,
        // LT, RT, Start, Back). An empty cell draws a dim box: that column has no such control.
        constexpr int KEY_X = 48, PAD_X = 180, CELL_W = 124, CELL_H = 20, TEXT_X = 316, TEXT_END = 592;
        constexpr int ROW_STEP = 21, CELL_ABOVE = 15;  // the cell's top above the row's baseline
        const Colour key_cell = rgb(30, 90, 120), pad_cell = rgb(84, 56, 120);
        struct Row {
            const char* key;
            const char* pad;
            const char* text;
        };
        const Row level_rows[] = {
            {"LEFT / RIGHT", "LEFT STICK, D-PAD", "slow down or speed up: it never stops"},
            {"MOUSE", "RIGHT STICK", "aim: move the crosshair"},
            {"LEFT CLICK", "RT or A", "fire, inside the green ring"},
            {"TAB", "Y or RB", "switch to the next weapon"},
            {"RIGHT CLICK", "LT or X", "call your bomber (middle click too)"},
            {"P", "START", "pause the game"},
            {"ESCAPE", "BACK", "leave the level (it counts as lost)"},
        };
        const Row menu_rows[] = {
            {"UP / DOWN", "D-PAD, LEFT STICK", "move to another button"},
            {"ENTER", "A or START", "choose"},
            {"", "B", "go back"},
        };
        TextStyle head = title_style(12, rgb(255, 240, 200), rgb(255, 190, 60));
        auto cell = [&](int x, int baseline, const char* label, const Colour& fill) {
            if (!*label) {
                stroke_round_rect(c, x + 0.5f, baseline - CELL_ABOVE + 0.5f, CELL_W - 1, CELL_H - 1, 6, 1, scale(fill, 0.8f));
                return;
            }
            fill_round_rect(c, x, baseline - CELL_ABOVE, CELL_W, CELL_H, 6, fill);
            TextStyle s = title_style(12, rgb(255, 255, 255), rgb(200, 240, 255));
            s.face = Face::SANS_CONDENSED_BOLD;
            if (text_width(label, s) > CELL_W - 8) throw std::runtime_error(std::string("help: a control's name overflows its box: ") + label);
            draw_text_centred(c, x + CELL_W / 2, baseline, label, s);
        };
        auto rows = [&](const Row* table, int count, int baseline) {
            for (int i = 0; i < count; ++i, baseline += ROW_STEP) {
                cell(KEY_X, baseline, table[i].key, key_cell);
                cell(PAD_X, baseline, table[i].pad, pad_cell);
                TextStyle s = body_style(14);
                if (TEXT_X + text_width(table[i].text, s) > TEXT_END) throw std::runtime_error(std::string("help: a line runs off the plate: ") + table[i].text);
                draw_text(c, TEXT_X, baseline, table[i].text, s);
            }
        };
        draw_text_centred(c, KEY_X + CELL_W / 2, 82, "KEYS AND MOUSE", head);
        draw_text_centred(c, PAD_X + CELL_W / 2, 82, "PAD", head);
        draw_text(c, TEXT_X, 82, "IN A LEVEL", head);
        rows(level_rows, int(sizeof level_rows / sizeof level_rows[0]), 102);
        draw_text(c, TEXT_X, 258, "IN THE MENUS", head);
        rows(menu_rows, int(sizeof menu_rows / sizeof menu_rows[0]), 278);
        // Watching a recorded run (kelpwar --watch FILE): key / pad, then what it does.
        draw_text(c, 56, 340, "WATCHING A RUN", head);
        const TextStyle watch = body_style(13, rgb(210, 235, 245));
        const char* const watch_lines[] = {
            "SPACE / START pause    . and , one frame on or back while paused",
            "LEFT, RIGHT / LB, RB ten seconds back or on    HOME the start",
            "UP, DOWN / D-PAD speed from x0.25 to x8    ESC / BACK or B leave",
        };
        for (int i = 0; i < 3; ++i) {
            if (56 + text_width(watch_lines[i], watch) > TEXT_END)
                throw std::runtime_error(std::string("help: a line runs off the plate: ") + watch_lines[i]);
            draw_text(c, 56, 355 + i * 14, watch_lines[i], watch);
        }
        const TextStyle note = body_style(13, rgb(255, 230, 170));
        draw_text(c, 56, 401, "Destroy every monster kind's quota to clear a level. Monsters that", note);
        draw_text(c, 56, 415, "escape cost points; shoot the buoys they leave to collect bonuses.", note);
        draw_text(c, 56, 429, "Firing heats the cannon: at the top of the gauge nothing fires.", note);
        draw_text(c, 56, 443, "Past the sixth water the harpoon joins your guns: far and heavy.", note);
        draw_text_centred(c, W / 2, 459, "Press any key (B on the pad)", body_style(13, rgb(150, 210, 230)));
        save_picture(p + "help.bmp", c, false, true);
    }
    {
        Canvas c = backdrop(35, 0.8f);
        // The game writes the score being entered centred one font line below the name field
        // (SCRIPT/menu.scr: high_souradnice), at rows 300 to 331; the note goes below it.
        glass_plate(c, 90, 110, 460, 284, rgb(255, 200, 60));
        title(c, 180, "NEW HIGH SCORE", 36);
        draw_text_centred(c, W / 2, 216, "Type your name and press Enter.", body_style(16));
        input_field(c, 170, 244, 300, 46);
        draw_text_centred(c, W / 2, 370, "It goes into the top ten.", body_style(13, rgb(150, 200, 220)));
        save_picture(p + "highscore.bmp", c, false, true);
    }
    {
        Canvas c(360, 130);
        glass_plate(c, 0, 0, 360, 130, rgb(60, 200, 255));
        draw_text_centred(c, 180, 50, "LOADING", title_style(30));
        draw_text_centred(c, 180, 74, "Diving to the next level...", body_style(14));
        fill_round_rect(c, 26, 84, 308, 24, 6, rgb(0, 4, 8));
        stroke_round_rect(c, 26, 84, 308, 24, 6, 1.5f, rgb(60, 130, 160));
        save_picture(p + "loading.bmp", c, true);
        Canvas bar(300, 16);
        fill_round_rect(bar, 0, 0, 300, 16, 4, rgb(60, 200, 255));
        fill_gradient(bar, 2, 2, 296, 5, rgb(220, 250, 255), rgb(100, 220, 255));
        for (int x = 12; x < 300; x += 12) draw_line(bar, x, 2, x - 5, 14, 2, rgb(30, 150, 210));
        bar.at(0, 0) = {0, 0, 0, 0};
        save_picture(p + "load_bar.bmp", bar, true);
    }
}

// ---- Intro ----

void make_intro(const std::string& dist) {
    const std::string p = dist + "/GFX/INTRO/";
    {
        Canvas c = backdrop(41, 1.3f);
        put_art(c, "leviathan", 300, 200, 3.6f, 470, 360);
        put_art(c, "submarine", 200, 20, 4.0f, 190, 300);
        title(c, 150, "KELPWAR", 96);
        draw_text_centred(c, W / 2, 192, "an arcade battle beneath the kelp", body_style(20, rgb(180, 230, 245)));
        save_picture(p + "title.bmp", c, false, true);
    }
    {
        Canvas c = backdrop(42, 0.7f);
        glass_plate(c, 50, 50, 540, 380, rgb(60, 200, 255));
        title(c, 110, "THE MURK HAS WOKEN", 34);
        const char* lines[] = {
            "Something stirs in the trench below the kelp.",
            "Sea snakes, krakens and worse rise to the surface,",
            "and the fishing towns of the coast have gone quiet.",
            "",
            "One gun submarine is left to hold the ring around",
            "the trench. It cannot stop and it cannot turn back:",
            "it can only run faster or slower, and shoot.",
            "",
            "Clear twelve waters, captain: the coast, and then",
            "the wrecks, the ice and the maelstrom beyond.",
        };
        int y = 150;
        for (const char* line : lines) {
            if (*line) draw_text_centred(c, W / 2, y, line, body_style(17));
            y += 24;
        }
        put_art(c, "snake", 90, 330, 1.8f, 110, 404);
        put_art(c, "crab", 80, 200, 1.8f, 540, 404);
        save_picture(p + "story.bmp", c, false, true);
    }
    {
        Canvas c = backdrop(43, 0.7f);
        glass_plate(c, 50, 40, 540, 400, rgb(255, 200, 60));
        title(c, 100, "AT THE HELM", 36);
        struct Row {
            const char* key;
            const char* text;
        };
        const Row rows[] = {
            {"ARROWS", "faster or slower around the ring"},
            {"LEFT CLICK", "fire where the pointer is"},
            {"TAB", "next gun: light, spread, mortar..."},
            {"RIGHT CLICK", "call in your bomber"},
            {"P / ESCAPE", "pause / leave the level"},
        };
        int y = 156;
        for (const Row& r : rows) {
            fill_round_rect(c, 80, y - 21, 170, 30, 7, rgb(30, 90, 120));
            draw_text_centred(c, 165, y, r.key, title_style(15));
            draw_text(c, 266, y, r.text, body_style(17));
            y += 46;
        }
        draw_text_centred(c, W / 2, 404, "Watch the heat gauge. Shoot the buoys.", body_style(17, rgb(255, 230, 170)));
        save_picture(p + "controls.bmp", c, false, true);
    }
}

}  // namespace

void make_scenes(const std::string& dist) {
    make_seabeds(dist);
    make_level_screens(dist);
    make_panel(dist);
    make_menu(dist);
    make_intro(dist);
}

}  // namespace mediagen
