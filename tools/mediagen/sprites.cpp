// Things seen from above at a slant: the submarine, the monsters, shots and their shadows, the
// planes, bonuses, particles, splashes, explosions and crosshairs. Turning things are strips of
// square frames; every shape is painted in the sea plane and squashed by the view's 0.623.
#include <algorithm>

#include "tools/mediagen/mediagen.h"

namespace mediagen {

namespace {

constexpr float SLANT = 0.623f;  // a vertical distance on screen is 0.623 of the same on the sea
constexpr float LIFT = 0.78f;    // screen pixels per pixel of height above the water
constexpr float DEG = 0.01745329f;
const Colour CLEAR = {0, 0, 0, 0};
const Colour OUTLINE = rgb(6, 12, 20);

// Where a screen point lies in a sprite's own frame: u forward along its heading, v to its right.
struct View {
    float c, s, scale;
    View(float heading_degrees, float scale_ = 1.0f)
        : c(std::cos(heading_degrees * DEG)), s(std::sin(heading_degrees * DEG)), scale(scale_) {}
    void local(float px, float py, float lift, float& u, float& v) const {
        float wx = px / scale, wy = (py / scale + lift * LIFT) / SLANT;
        u = wx * c + wy * s;
        v = -wx * s + wy * c;
    }
    // The light comes from the upper left of the screen and from above.
    void light(float& lu, float& lv, float& lz) const {
        const float lx = -0.55f, ly = -0.45f, l_up = 0.70f;
        lu = lx * c + ly * s;
        lv = -lx * s + ly * c;
        lz = l_up;
    }
};

// Lambert light with a touch of highlight on a local normal (nu, nv, nz).
Colour shade(const View& view, const Colour& base, float nu, float nv, float nz, float shine = 0.35f) {
    float len = std::sqrt(nu * nu + nv * nv + nz * nz);
    if (len <= 0) return base;
    nu /= len, nv /= len, nz /= len;
    float lu, lv, lz;
    view.light(lu, lv, lz);
    float d = std::max(0.0f, nu * lu + nv * lv + nz * lz);
    float spec = std::pow(std::max(0.0f, 2 * d * nz - lz), 12.0f) * shine;
    Colour out = scale(base, 0.38f + 0.85f * d);
    out.r = clamp01(out.r + spec);
    out.g = clamp01(out.g + spec);
    out.b = clamp01(out.b + spec);
    return out;
}

// A dark rim around every shape so it reads on any water; only inside the frame at (x0, y0).
void outline_frame(Canvas& c, int x0, int y0, int w, int h, const Colour& colour = OUTLINE) {
    std::vector<char> solid(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) solid[size_t(y) * w + x] = c.at(x0 + x, y0 + y).a >= 0.5f ? 1 : 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (solid[size_t(y) * w + x]) continue;
            bool edge = (x > 0 && solid[size_t(y) * w + x - 1]) || (x + 1 < w && solid[size_t(y) * w + x + 1]) ||
                        (y > 0 && solid[size_t(y - 1) * w + x]) || (y + 1 < h && solid[size_t(y + 1) * w + x]);
            if (edge) c.at(x0 + x, y0 + y) = colour;
        }
    // Keep the frame's border clear so neighbouring frames never touch.
    for (int x = 0; x < w; ++x) c.at(x0 + x, y0) = c.at(x0 + x, y0 + h - 1) = CLEAR;
    for (int y = 0; y < h; ++y) c.at(x0, y0 + y) = c.at(x0 + w - 1, y0 + y) = CLEAR;
}

// A light rim outside the dark one, for the things of play: on dark water the light rim reads, on
// sand, ice, salt or grey rock the dark one, and over kelp or coral of the creature's own colour
// both. Each frame of a strip fw wide keeps its border clear.
Canvas with_light_rim(Canvas strip, int fw, const Colour& colour) {
    const int w = strip.width, h = strip.height;
    std::vector<char> solid(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) solid[size_t(y) * w + x] = strip.at(x, y).a >= 0.5f ? 1 : 0;
    for (int y = 1; y + 1 < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int fx = x % fw;
            if (fx == 0 || fx == fw - 1 || solid[size_t(y) * w + x]) continue;
            if (solid[size_t(y) * w + x - 1] || solid[size_t(y) * w + x + 1] || solid[size_t(y - 1) * w + x] ||
                solid[size_t(y + 1) * w + x])
                strip.at(x, y) = colour;
        }
    return strip;
}

using Shader = std::function<Colour(const View&, float, float)>;

// A strip of square frames; frame k faces heading_of(k).
Canvas turning_strip(int size, int frames, const std::function<float(int)>& heading_of, const Shader& shader,
                     bool outline = true, float scale_factor = 1.0f) {
    Canvas strip(size * frames, size);
    for (int k = 0; k < frames; ++k) {
        View view(heading_of(k), scale_factor);
        paint_shader(strip, k * size, 0, size, size, 3,
                     [&](float px, float py) { return shader(view, px, py); });
        if (outline) outline_frame(strip, k * size, 0, size, size);
    }
    return strip;
}

// Frame k of an n-frame strip covers headings from k * 360 / n: draw the middle of that range.
std::function<float(int)> middle_of_step(int frames) {
    return [frames](int k) { return (k + 0.5f) * 360.0f / frames; };
}
std::function<float(int)> start_of_step(int frames) {
    return [frames](int k) { return k * 360.0f / frames; };
}

// Silhouette only: every covered point in one flat colour (shadows on the water).
Shader flat(const Shader& shape, const Colour& colour) {
    return [shape, colour](const View& view, float px, float py) {
        Colour c = shape(view, px, py);
        if (c.a <= 0) return CLEAR;
        Colour out = colour;
        out.a = c.a;
        return out;
    };
}

// ---- The submarine ----

float hull_half_width(float u) {
    const float a = 20.0f, b = 6.6f;
    if (std::fabs(u) >= a) return -1;
    float w = b * std::sqrt(1 - (u / a) * (u / a));
    if (u > 0) w *= 1 - 0.35f * (u / a) * (u / a);
    return w;
}

Colour submarine(const View& view, float px, float py) {
    float u, v;
    // Cannon barrel and turret, on the foredeck, 4 pixels up.
    view.local(px, py, 4.5f, u, v);
    if (u > 9 && u < 19 && std::fabs(v) < 0.9f) return shade(view, rgb(70, 76, 86), 0, v, 1);
    float tr = std::hypot(u - 8.5f, v);
    if (tr < 3.2f) return shade(view, rgb(236, 220, 170), (u - 8.5f) / 3.2f, v / 3.2f, 1.2f);
    // Conning tower: its top, then its walls.
    view.local(px, py, 7.0f, u, v);
    if (std::fabs(u + 2) < 4.6f - std::fabs(v) * 0.3f && std::fabs(v) < 2.5f) {
        Colour top = shade(view, rgb(250, 226, 140), 0, 0, 1);
        if (std::fabs(u + 4.5f) < 1.0f && std::fabs(v) < 1.0f) top = rgb(20, 26, 34);  // hatch
        return top;
    }
    for (float z = 5.5f; z > 0.5f; z -= 1.5f) {
        view.local(px, py, z, u, v);
        if (std::fabs(u + 2) < 4.6f - std::fabs(v) * 0.3f && std::fabs(v) < 2.5f)
            return shade(view, rgb(214, 170, 60), (u + 2) / 4.6f, v / 2.5f, 0.2f);
    }
    // Rudder and hydroplanes at the stern.
    view.local(px, py, 1.0f, u, v);
    if (u < -15 && u > -22 && std::fabs(v) < 4.5f - (u + 22) * 0.5f && std::fabs(v) < 4.2f &&
        (std::fabs(v) < 0.8f || u < -18))
        return shade(view, rgb(150, 110, 40), 0, v, 1);
    // The hull, lit as a long rounded body.
    view.local(px, py, 1.2f, u, v);
    float w = hull_half_width(u);
    if (w > 0 && std::fabs(v) < w) {
        float nv = v / w;
        float nz = std::sqrt(std::max(0.0f, 1 - nv * nv));
        // A yellow hull: the grey one vanished in the murk and on grey rock.
        Colour base = rgb(222, 176, 58);
        if (std::fabs(v) < 1.2f && u > -14 && u < 14) base = rgb(246, 222, 140);  // deck
        if (std::fabs(std::fmod(u + 40, 6.0f) - 3) < 0.4f && std::fabs(v) < 1.2f) base = rgb(120, 90, 40);
        if (u > 15.5f) base = mix(base, rgb(150, 40, 36), 0.55f);  // painted bow
        return shade(view, base, u / 20.0f * 0.6f, nv, nz, 0.45f);
    }
    return CLEAR;
}

// ---- Monsters ----

Colour sea_snake(const View& view, float px, float py) {
    float u, v;
    view.local(px, py, 1.5f, u, v);
    // Head with eyes.
    float hu = (u - 16.5f) / 5.8f, hv = (v - 4.0f * std::sin(16.5f * 0.33f + 0.6f) * 0.25f) / 4.3f;
    float head = hu * hu + hv * hv;
    if (head < 1) {
        float ev = std::fabs(hv * 4.3f);
        if (std::fabs(u - 19) < 1.3f && std::fabs(ev - 2.3f) < 1.1f) return rgb(255, 60, 30);
        return shade(view, rgb(96, 184, 96), hu, hv, std::sqrt(1 - head), 0.5f);
    }
    if (u < -22 || u > 13) return CLEAR;
    float taper = smoothstep(-22, 6, u);
    float centre = 4.5f * std::sin(u * 0.33f + 0.6f) * (0.25f + 0.75f * (1 - taper * 0.6f)) * 0.9f;
    float w = 1.0f + 3.4f * taper;
    float d = (v - centre) / w;
    if (std::fabs(d) >= 1) return CLEAR;
    Colour base = rgb(70, 160, 80);
    if (std::sin(u * 1.25f) > 0.55f) base = rgb(34, 100, 46);             // dark bands
    if (std::fabs(d) < 0.25f) base = mix(base, rgb(220, 210, 90), 0.7f);  // yellow spine
    return shade(view, base, 0, d, std::sqrt(1 - d * d), 0.5f);
}

Colour kraken(const View& view, float px, float py) {
    float u, v;
    // Mantle first (it rides highest), then the head and the trailing arms.
    view.local(px, py, 3.0f, u, v);
    float mu = (u - 8) / 14.5f, mv = v / 10.5f;
    float m = mu * mu + mv * mv;
    if (m < 1) {
        float mottled = fbm(u * 0.35f, v * 0.35f, 3, 77);
        Colour base = mix(rgb(176, 64, 126), rgb(240, 128, 178), mottled);
        if (mu > 0.55f) base = mix(base, rgb(140, 40, 96), 0.5f);
        return shade(view, base, mu, mv, std::sqrt(1 - m), 0.55f);
    }
    view.local(px, py, 1.5f, u, v);
    float hu = (u + 5) / 6.5f, hv = v / 9.0f;
    float hd = hu * hu + hv * hv;
    if (hd < 1) {
        float ev = std::fabs(v);
        if (std::fabs(u + 4) < 1.6f && std::fabs(ev - 6.3f) < 1.7f)
            return std::fabs(ev - 6.3f) < 0.4f ? rgb(10, 10, 10) : rgb(250, 220, 60);
        return shade(view, rgb(200, 84, 140), hu, hv, std::sqrt(1 - hd), 0.4f);
    }
    view.local(px, py, 0.5f, u, v);
    if (u < -31 || u > -6) return CLEAR;
    float t = (-6 - u) / 25.0f;  // 0 at the head, 1 at the tips
    for (int i = 0; i < 8; ++i) {
        float spread = (i - 3.5f) * 2.3f;
        float centre = spread * (1 + t * 0.9f) + 2.2f * std::sin(u * 0.33f + i * 1.7f) * t;
        float w = 2.4f * (1 - t) + 0.5f;
        float d = (v - centre) / w;
        if (std::fabs(d) < 1) {
            Colour base = rgb(210, 90, 146);
            if (std::sin(u * 1.6f + i) > 0.7f && std::fabs(d) < 0.4f) base = rgb(240, 170, 200);  // suckers
            return shade(view, base, 0, d, std::sqrt(1 - d * d));
        }
    }
    return CLEAR;
}

Colour manta(const View& view, float px, float py) {
    float u, v;
    view.local(px, py, 1.0f, u, v);
    // Tail.
    if (u < -9 && u > -27 && std::fabs(v) < 0.8f) return rgb(70, 46, 26);
    float t = std::fabs(v) / 26.0f;
    if (t < 1) {
        float front = 11.0f * (1 - std::pow(t, 2.2f)) - 9 * t * t * t;
        float back = -8.0f * std::pow(1 - t, 0.6f) - 9 * t * t;
        if (u < front && u > back) {
            float mid = (front + back) / 2, half = (front - back) / 2;
            float du = half > 0 ? (u - mid) / half : 0;
            float h = (1 - t * t) * (1 - du * du * 0.5f);
            float spots = value_noise(u * 0.5f + 3, std::fabs(v) * 0.5f, 311);
            // A sand-brown back: the grey-blue one vanished on the grey and blue sea floors.
            Colour base = mix(rgb(120, 84, 44), rgb(172, 128, 72), h);
            if (spots > 0.86f) base = rgb(230, 200, 140);
            if (t > 0.86f) base = rgb(70, 46, 26);
            if (std::fabs(u - 9) < 1.2f && std::fabs(std::fabs(v) - 4.5f) < 1.0f) base = rgb(240, 240, 200);
            float nv = (v > 0 ? 1 : -1) * t * 0.9f;
            return shade(view, base, -du * 0.3f, nv, 0.5f + h, 0.5f);
        }
    }
    // Horn fins in front of the mouth.
    if (u > 10 && u < 16 && std::fabs(std::fabs(v) - 3.5f) < 1.4f - (u - 10) * 0.15f)
        return shade(view, rgb(130, 92, 50), 0.5f, 0, 1);
    return CLEAR;
}

Colour shell_crab(const View& view, float px, float py) {
    float u, v;
    // Carapace, a ridged dome.
    view.local(px, py, 3.5f, u, v);
    float cu = (u + 1) / 9.5f, cv = v / 11.5f;
    float cd = cu * cu + cv * cv;
    if (cd < 1) {
        Colour base = rgb(230, 112, 56);
        float ridge = std::sin(std::atan2(cv, cu) * 7);
        if (ridge > 0.8f) base = rgb(232, 170, 100);
        if (cd < 0.18f) base = rgb(190, 76, 40);
        return shade(view, base, cu, cv, std::sqrt(1 - cd) * 1.2f, 0.6f);
    }
    view.local(px, py, 1.0f, u, v);
    // Claws held forward.
    for (int side = -1; side <= 1; side += 2) {
        float ku = (u - 13) / 4.6f, kv = (v - side * 7.5f) / 3.4f;
        if (ku * ku + kv * kv < 1) {
            if (u > 14.5f && std::fabs(v - side * 7.5f) < 0.7f) return rgb(60, 20, 10);  // the pincer gap
            return shade(view, rgb(240, 128, 70), ku, kv, 1, 0.6f);
        }
        // Arm from the body to the claw.
        float au = u - 6, av = v - side * (5 + au * 0.35f);
        if (au > 0 && au < 6 && std::fabs(av) < 1.6f) return shade(view, rgb(206, 96, 52), 0, av, 1);
        // Three legs to each side.
        for (int i = 0; i < 3; ++i) {
            float lu0 = 2 - i * 4.2f;
            float lv = side * v - 9;
            if (lv > 0 && lv < 7) {
                float lu = u - (lu0 - lv * 0.55f);
                if (std::fabs(lu) < 1.1f) return shade(view, rgb(196, 90, 50), lu, 0.3f, 1);
            }
        }
        // Eye stalks.
        if (std::hypot(u - 8.5f, v - side * 2.6f) < 1.3f) return rgb(12, 12, 12);
    }
    return CLEAR;
}

Colour leviathan(const View& view, float px, float py) {
    float u, v;
    // Dorsal spines ride above the back.
    view.local(px, py, 9.0f, u, v);
    for (int i = 0; i < 5; ++i) {
        float su = -22 + i * 9.0f;
        float du = u - su;
        if (du > -3 && du < 1.5f && std::fabs(v) < (1.5f - du) * 0.55f)
            return shade(view, rgb(210, 200, 170), du, v, 1);
    }
    view.local(px, py, 3.0f, u, v);
    // Tail flukes.
    if (u < -30 && u > -41) {
        float span = (u + 30) * -0.9f;
        if (std::fabs(v) < span && std::fabs(v) > (u + 41) * 0.3f)
            return shade(view, rgb(40, 118, 124), 0, v / 10, 1);
    }
    float a = 33.0f;
    float x = (u + 1) / a;
    if (std::fabs(x) < 1) {
        float w = 12.5f * std::sqrt(1 - x * x) * (u > 10 ? 1 - (u - 10) * 0.012f : 1);
        if (std::fabs(v) < w) {
            float nv = v / w;
            float glow = value_noise(u * 0.45f, v * 0.6f, 911);
            Colour base = mix(rgb(40, 118, 124), rgb(96, 186, 180), 1 - std::fabs(nv));
            if (glow > 0.82f && std::fabs(nv) > 0.35f) base = rgb(220, 255, 250);  // lights along the flanks
            if (std::fabs(std::fabs(v) - 6.5f) < 1.6f && std::fabs(u - 24) < 1.8f) base = rgb(255, 180, 40);
            if (u > 27 && std::fabs(v) < 7 && std::fabs(v) > 1.5f && std::fabs(u - 29.5f) < 0.6f)
                base = rgb(8, 14, 18);  // jaw line
            return shade(view, base, x * 0.5f, nv, std::sqrt(std::max(0.0f, 1 - nv * nv)), 0.5f);
        }
    }
    return CLEAR;
}

// ---- Shots ----

Colour light_shell(const View& view, float px, float py) {
    float u, v;
    view.local(px, py, 0, u, v);
    float x = u / 4.6f, y = v / 2.2f;
    float d = x * x + y * y;
    if (d >= 1) return CLEAR;
    Colour base = u > 2.2f ? rgb(255, 230, 150) : rgb(200, 150, 60);
    return shade(view, base, x * 0.3f, y, std::sqrt(1 - d), 0.8f);
}

Colour pellet(const View& view, float px, float py) {
    float u, v;
    view.local(px, py, 0, u, v);
    float x = u / 3.6f, y = v / 2.1f;
    float d = x * x + y * y;
    if (d >= 1) return CLEAR;
    Colour base = u > 1.4f ? rgb(255, 220, 170) : rgb(250, 110, 50);
    return shade(view, base, x * 0.3f, y, std::sqrt(1 - d), 0.8f);
}

Colour mortar(const View& view, float px, float py) {
    float u, v;
    view.local(px, py, 0, u, v);
    float d = (u * u + v * v) / (6.2f * 6.2f);
    if (d < 1) {
        Colour base = rgb(250, 220, 120);                        // a pale brass shell: grey steel vanished on dark floors
        if (std::fabs(u - 1) < 0.8f) base = rgb(255, 250, 200);  // bright band
        return shade(view, base, u / 6.2f, v / 6.2f, std::sqrt(1 - d), 0.9f);
    }
    if (u < -4 && u > -8.5f && (std::fabs(v) < 0.8f || std::fabs(v) > 4.5f - (-4 - u)) && std::fabs(v) < 4.2f)
        return rgb(130, 80, 36);  // fins
    return CLEAR;
}

Colour torpedo(const View& view, float px, float py) {
    float u, v;
    view.local(px, py, 0.5f, u, v);
    if (u < -6.5f && u > -8.5f && std::fabs(v) < 2.6f) return rgb(140, 140, 150);  // propeller
    if (std::fabs(u) < 6.8f && std::fabs(v) < 1.9f) {
        float nv = v / 1.9f;
        Colour base = u > 4.2f ? rgb(230, 50, 40) : rgb(236, 196, 60);
        return shade(view, base, 0, nv, std::sqrt(1 - nv * nv), 0.7f);
    }
    return CLEAR;
}

Colour runner_wake(const View& view, float px, float py) {
    float u, v;
    view.local(px, py, 0, u, v);
    // Two trails of foam spreading behind the runner.
    if (u < 2 && u > -8) {
        float spread = 1.6f + (-u) * 0.35f;
        if (std::fabs(std::fabs(v) - spread) < 0.9f) return rgb(200, 235, 240);
        if (std::fabs(v) < spread && u < -1) return rgb(70, 140, 160);
    }
    return CLEAR;
}

Colour bomb(const View& view, float px, float py, const Colour& body, const Colour& stripe) {
    float u, v;
    view.local(px, py, 0, u, v);
    float x = (u - 0.5f) / 5.6f, y = v / 2.8f;
    float d = x * x + y * y;
    if (d < 1) {
        Colour base = std::fabs(u - 2.5f) < 0.7f ? stripe : body;
        return shade(view, base, x * 0.4f, y, std::sqrt(1 - d), 0.7f);
    }
    if (u < -4 && u > -7.5f && std::fabs(v) < 3.6f) return scale(body, 0.8f);  // tail fins
    return CLEAR;
}

// ---- Planes ----

Colour plane_shape(const View& view, float px, float py, float size, const Colour& body, const Colour& mark,
                   bool twin) {
    float u, v;
    view.local(px, py, 0, u, v);
    float k = size / 64.0f;
    u /= k;
    v /= k;
    // Propeller discs.
    if (twin) {
        for (int side = -1; side <= 1; side += 2)
            if (std::fabs(u - 13.5f) < 1.0f && std::fabs(v - side * 12) < 5.0f) return rgb(190, 196, 204);
    } else if (std::fabs(u - 25) < 1.0f && std::fabs(v) < 6.0f) {
        return rgb(190, 196, 204);
    }
    // Fuselage.
    float len = 24.0f;
    if (std::fabs(u) < len && std::fabs(v) < 4.2f * std::sqrt(std::max(0.0f, 1 - std::pow(u / len, 4.0f)))) {
        float nv = v / 4.2f;
        Colour base = body;
        if (u > len - 9 && u < len - 4 && std::fabs(v) < 2.2f) base = rgb(120, 200, 240);  // cockpit glass
        return shade(view, base, 0, nv, std::sqrt(std::max(0.0f, 1 - nv * nv)), 0.6f);
    }
    // Engine nacelles of the bomber.
    if (twin)
        for (int side = -1; side <= 1; side += 2) {
            float nv = (v - side * 12) / 3.0f;
            if (u > -4 && u < 13 && std::fabs(nv) < 1)
                return shade(view, scale(body, 0.85f), 0, nv, std::sqrt(1 - nv * nv), 0.6f);
        }
    // Wings: swept for the fighter, straight for the bomber.
    float span = twin ? 31.0f : 27.0f;
    float av = std::fabs(v);
    if (av < span) {
        float sweep = twin ? 0.08f : 0.35f;
        float front = (twin ? 7.0f : 6.0f) - av * sweep;
        float back = (twin ? -5.0f : -4.0f) - av * sweep * 0.8f + av * (twin ? 0.05f : 0.1f);
        if (u < front && u > back) {
            Colour base = av > span - 5 ? mark : body;
            if (!twin && av > 12 && av < 17 && u < front - 1.5f && u > back + 1.5f) base = mark;
            return shade(view, base, 0, 0, 1, 0.4f);
        }
    }
    // Tailplane and fin.
    float tail_span = twin ? 11.0f : 9.0f;
    if (u < -len + 7 && u > -len + 1 && av < tail_span - (-len + 7 - u) * 0.4f) return shade(view, body, 0, 0, 1);
    return CLEAR;
}

// ---- The second act's creatures ----

// Dart fish: a slim, bright yellow swimmer with a black stripe and a forked tail; it comes in
// swarms, so it is small and must read at a glance.
Colour dart_fish(const View& view, float px, float py) {
    float u, v;
    view.local(px, py, 1.0f, u, v);
    // Forked tail.
    if (u < -6 && u > -13) {
        float k = (-6 - u) / 7.0f;
        if (std::fabs(std::fabs(v) - k * 4.2f) < 1.3f) return shade(view, rgb(255, 150, 30), 0, v / 4, 1, 0.4f);
    }
    float x = u / 9.5f;
    if (std::fabs(x) < 1) {
        float w = 3.1f * std::sqrt(1 - x * x) * (u > 0 ? 1 - 0.3f * x : 1);
        if (std::fabs(v) < w) {
            float nv = v / w;
            Colour base = rgb(255, 226, 60);
            if (std::fabs(u + 1) < 1.1f) base = rgb(20, 20, 24);                                              // stripe
            if (std::fabs(nv) < 0.3f && u < 6) base = mix(base, rgb(255, 250, 200), 0.5f);                    // pale spine
            if (std::fabs(u - 6.5f) < 1.0f && std::fabs(std::fabs(v) - 1.4f) < 0.8f) base = rgb(10, 10, 10);  // eyes
            return shade(view, base, x * 0.4f, nv, std::sqrt(std::max(0.0f, 1 - nv * nv)), 0.6f);
        }
    }
    // Side fins.
    if (u > -1 && u < 3 && std::fabs(v) < 5.2f - (u + 1) * 0.6f) return shade(view, rgb(255, 180, 40), 0, v / 5, 1);
    return CLEAR;
}

// Ironback: a slow turtle under riveted bronze plates; only heavy fire cracks it.
Colour ironback(const View& view, float px, float py) {
    float u, v;
    // The shell, a plated dome.
    view.local(px, py, 5.0f, u, v);
    float su = (u + 1) / 17.0f, sv = v / 14.0f;
    float sd = su * su + sv * sv;
    if (sd < 1) {
        // Plates: rings and spokes of seams, a rivet at each plate's middle.
        float r = std::sqrt(sd), a = std::atan2(sv, su);
        float ring = r * 3.0f;
        float seam_r = std::fabs(ring - std::round(ring));
        float spoke = std::fabs(std::sin(a * 3.0f + (std::floor(ring) * 0.5f)));
        Colour base = mix(rgb(214, 160, 70), rgb(150, 100, 40), r);
        if (r > 0.86f) base = rgb(90, 170, 150);  // verdigris rim
        if (seam_r < 0.07f || (spoke < 0.08f && r > 0.34f)) base = rgb(60, 40, 20);
        float mid_r = std::fabs(ring - std::floor(ring) - 0.5f);
        if (mid_r < 0.1f && std::fabs(std::sin(a * 3.0f + std::floor(ring) * 0.5f + 1.5708f)) < 0.25f && r > 0.34f)
            base = rgb(255, 236, 170);  // rivet heads
        return shade(view, base, su, sv, std::sqrt(1 - sd) * 1.3f, 0.7f);
    }
    view.local(px, py, 1.5f, u, v);
    // Head, stretched forward.
    float hu = (u - 20) / 5.5f, hv = v / 4.2f;
    if (hu * hu + hv * hv < 1) {
        if (std::fabs(u - 22) < 1.1f && std::fabs(std::fabs(v) - 2.2f) < 0.9f) return rgb(255, 80, 30);
        return shade(view, rgb(110, 130, 100), hu, hv, 1, 0.3f);
    }
    // Four flippers and a stub of tail.
    for (int side = -1; side <= 1; side += 2) {
        float fu = (u - 9) / 9.0f, fv = (v - side * 15) / 4.0f;
        if (fu * fu + fv * fv < 1) return shade(view, rgb(96, 118, 90), fu, fv, 1, 0.3f);
        float bu = (u + 13) / 5.0f, bv = (v - side * 12) / 3.2f;
        if (bu * bu + bv * bv < 1) return shade(view, rgb(96, 118, 90), bu, bv, 1, 0.3f);
    }
    if (u < -17 && u > -23 && std::fabs(v) < 1.5f - (-17 - u) * 0.2f) return rgb(80, 100, 76);
    return CLEAR;
}

// Spine urchin: a violet ball of spines that throws them in volleys along the water.
Colour spine_urchin(const View& view, float px, float py) {
    float u, v;
    view.local(px, py, 4.0f, u, v);
    float r = std::hypot(u, v);
    float a = std::atan2(v, u);
    // The spines, long and short by turns, lit towards their tips.
    float spikes = std::fabs(std::sin(a * 9.0f));
    float reach = 10.5f + 9.0f * std::pow(spikes, 10.0f) * (std::fmod(std::floor((a + 4) * 9 / 3.14159f), 2.0f) != 0.0f ? 1.0f : 0.6f);
    if (r < 10.5f) {
        float nz = std::sqrt(std::max(0.0f, 1 - (r / 10.5f) * (r / 10.5f)));
        Colour base = mix(rgb(236, 150, 248), rgb(180, 96, 214), r / 10.5f);
        float pores = value_noise(u * 0.9f + 20, v * 0.9f, 515);
        if (pores > 0.78f) base = rgb(255, 190, 255);
        if (r < 2.2f) base = rgb(40, 10, 50);  // the mouth on top
        return shade(view, base, u / 10.5f, v / 10.5f, nz * 1.2f, 0.6f);
    }
    if (r < reach) {
        float t = (r - 10.5f) / (reach - 10.5f + 0.01f);
        return mix(rgb(170, 60, 200), rgb(255, 220, 255), t);
    }
    return CLEAR;
}

// The urchin's thrown spine: a slim orange dart with a white point (violet vanished on the ice
// shelf's blue, hot pink on the dark water of colour-blind eyes).
Colour spine_dart(const View& view, float px, float py) {
    float u, v;
    view.local(px, py, 0.5f, u, v);
    if (std::fabs(u) < 6.5f && std::fabs(v) < 1.6f - std::fabs(u) * 0.12f) {
        Colour base = u > 3 ? rgb(255, 240, 230) : rgb(250, 120, 30);
        return shade(view, base, 0, v / 1.6f, 1, 0.7f);
    }
    return CLEAR;
}

// Harpoon: a long brass-headed bolt with a red line trailing from its end.
Colour harpoon_bolt(const View& view, float px, float py) {
    float u, v;
    view.local(px, py, 0, u, v);
    // Barbed head.
    if (u > 3 && u < 9.5f && std::fabs(v) < (9.5f - u) * 0.42f) return shade(view, rgb(255, 210, 90), 0.4f, v, 1, 0.9f);
    if (u > 1 && u < 4.5f && std::fabs(std::fabs(v) - (4.5f - u) * 0.9f) < 0.6f && std::fabs(v) < 3)
        return rgb(255, 180, 60);
    // Shaft.
    if (u > -7 && u <= 3.5f && std::fabs(v) < 0.9f) return shade(view, rgb(255, 246, 220), 0, v, 1, 0.8f);
    // The line.
    if (u > -9.5f && u <= -7 && std::fabs(v) < 0.8f) return rgb(255, 60, 50);
    return CLEAR;
}

// Sea mine: a light red sphere with yellow horns, dropped by the second act's raiders.
Colour sea_mine(const View& view, float px, float py) {
    float u, v;
    view.local(px, py, 0, u, v);
    float r = std::hypot(u, v);
    if (r < 4.6f) {
        float nz = std::sqrt(std::max(0.0f, 1 - (r / 4.6f) * (r / 4.6f)));
        return shade(view, rgb(250, 130, 90), u / 4.6f, v / 4.6f, nz, 0.8f);
    }
    float a = std::atan2(v, u);
    if (r < 6.8f && std::fabs(std::sin(a * 3)) > 0.93f) return rgb(255, 220, 60);
    return CLEAR;
}

// The raider: a seaplane on two floats, white with orange wingtips.
Colour raider(const View& view, float px, float py) {
    float u, v;
    view.local(px, py, 0, u, v);
    float k = 56.0f / 64.0f;
    float fu = u / k, fv = v / k;
    for (int side = -1; side <= 1; side += 2) {
        float nv = (fv - side * 8) / 1.8f;
        if (fu > -10 && fu < 14 && std::fabs(nv) < 1)
            return shade(view, rgb(240, 120, 30), 0, nv, std::sqrt(1 - nv * nv), 0.6f);
    }
    return plane_shape(view, px, py, 56, rgb(222, 226, 230), rgb(255, 120, 30), false);
}

// ---- Effects ----

// Splash: water leaps up from the point (at the bottom, half a frame width above the edge) and
// falls back while a ring spreads.
Canvas splash_strip(int fw, int h, int frames, int droplets, uint32_t seed, const Colour& water, bool fire) {
    Canvas strip(fw * frames, h);
    struct Drop {
        float vx, vy, r;
    };
    Random rnd(seed);
    std::vector<Drop> drops;
    drops.reserve(size_t(std::max(droplets, 0)));
    for (int i = 0; i < droplets; ++i)
        drops.push_back({rnd.range(-1, 1) * fw * 0.05f, rnd.range(0.6f, 1.0f) * h * 0.17f, rnd.range(0.8f, 1.9f)});
    for (int f = 0; f < frames; ++f) {
        float t = float(f) / (frames - 1);
        float cx = f * fw + fw / 2.0f, cy = h - fw / 2.0f;
        // Ripple ring on the water.
        float rx = fw * (0.16f + 0.32f * t), ry = rx * SLANT;
        Colour ring = mix(rgb(230, 250, 255), rgb(90, 160, 180), t);
        fill_sdf(
            strip, cx - rx - 2, cy - ry - 2, cx + rx + 2, cy + ry + 2,
            [=](float x, float y) {
                float nx = (x - cx) / rx, ny = (y - cy) / ry;
                return std::fabs(std::sqrt(nx * nx + ny * ny) - 1) * ry - 0.9f;
            },
            [=](float, float) { return ring; });
        if (fire && f < frames / 2) {
            float r = fw * 0.3f * (1 - t * 1.6f) + 2;
            fill_circle(strip, cx, cy - 2, r, rgb(255, 200, 60));
            fill_circle(strip, cx, cy - 2, r * 0.55f, rgb(255, 250, 220));
        }
        // The column rises in the first half and sinks in the second.
        float column = std::sin(std::min(1.0f, t * 1.4f) * 3.14159f) * (h - fw * 0.7f);
        float cw = fw * 0.13f * (1 + t);
        if (column > 2)
            fill_sdf(
                strip, cx - cw - 1, cy - column - 1, cx + cw + 1, cy + 1,
                [=](float x, float y) {
                    float k = clamp01((cy - y) / column);
                    float half = cw * (1 - 0.6f * k);
                    float side = std::fabs(x - cx) - half;
                    return std::max(side, std::max(y - cy, (cy - column) - y));
                },
                [=](float, float y) {
                    return mix(water, rgb(245, 252, 255), clamp01((cy - y) / column));
                });
        // Droplets on their arcs.
        float time = t * 8.0f;
        for (const Drop& d : drops) {
            float x = cx + d.vx * time * 2.2f, y = cy - (d.vy * time - 0.5f * h * 0.045f * time * time);
            if (y > cy) continue;
            fill_circle(strip, x, y, d.r * (1 - t * 0.4f), rgb(220, 245, 255));
        }
    }
    for (int f = 0; f < frames; ++f) outline_frame(strip, f * fw, 0, fw, h, rgb(20, 60, 80));
    return strip;
}

// Particles of the pool are drawn opaque, top-left placed: small squares whose frames run from the
// strip's end (newest) to its start (oldest).
Canvas particle_strip(int size, int frames, const Colour& young, const Colour& old) {
    Canvas strip(size * frames, size);
    for (int f = 0; f < frames; ++f) {
        Colour c = mix(old, young, float(f) / (frames - 1));
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                bool corner = (x == 0 || x == size - 1) && (y == 0 || y == size - 1);
                strip.at(f * size + x, y) = corner ? mix(c, old, 0.6f) : c;
            }
    }
    return strip;
}

struct Spark {
    float x, y, vx, vy, r;
    Colour colour;
};

// Explosion: a burst of fire or gore, debris flying outward along the sea, and smoke to finish.
Canvas explosion_strip(int size, int frames, uint32_t seed, const Colour& core, const Colour& flame,
                       const Colour& debris, float power) {
    Canvas strip(size * frames, size);
    Random rnd(seed);
    std::vector<Spark> sparks;
    for (int i = 0; i < int(40 * power); ++i) {
        float a = rnd.range(0, 6.2832f), sp = rnd.range(0.3f, 1.0f) * size * 0.035f;
        sparks.push_back({0, 0, std::cos(a) * sp, std::sin(a) * sp * SLANT, rnd.range(0.8f, 2.2f),
                          rnd.unit() < 0.5f ? debris : flame});
    }
    std::vector<Spark> puffs;
    for (int i = 0; i < 9; ++i) {
        float a = rnd.range(0, 6.2832f), d = rnd.range(0.0f, 0.22f) * size;
        puffs.push_back({std::cos(a) * d, std::sin(a) * d * SLANT - size * 0.05f, 0, 0, rnd.range(0.06f, 0.11f) * size, {}});
    }
    for (int f = 0; f < frames; ++f) {
        float t = float(f) / (frames - 1);
        float cx = f * size + size / 2.0f, cy = size / 2.0f;
        Canvas frame(size, size);
        // Shock ring on the water.
        float rx = size * (0.12f + 0.36f * t), ry = rx * SLANT;
        if (t < 0.85f)
            fill_sdf(
                frame, size / 2.0f - rx - 2, cy - ry - 2, size / 2.0f + rx + 2, cy + ry + 2,
                [=](float x, float y) {
                    float nx = (x - size / 2.0f) / rx, ny = (y - cy) / ry;
                    return std::fabs(std::sqrt(nx * nx + ny * ny) - 1) * ry - 1.0f;
                },
                [=](float, float) { return mix(rgb(230, 250, 255), rgb(120, 170, 190), t); });
        // Smoke puffs darken and grow as the fire dies.
        for (const Spark& p : puffs) {
            float r = p.r * (0.6f + 1.1f * t) * (t < 0.2f ? t / 0.2f : 1) * (1 - smoothstep(0.8f, 1.0f, t) * 0.7f);
            if (r < 1) continue;
            Colour smoke = mix(mix(flame, rgb(80, 84, 96), smoothstep(0.1f, 0.5f, t)), rgb(150, 164, 176), smoothstep(0.5f, 1.0f, t));
            fill_circle(frame, size / 2.0f + p.x * (1 + t), cy + p.y * (1 + t) - t * size * 0.08f, r, smoke);
        }
        // The fireball.
        float fire = size * 0.28f * std::sin(std::min(1.0f, t * 2.2f) * 3.14159f) * power;
        if (fire > 1) {
            fill_circle(frame, size / 2.0f, cy, fire, flame);
            fill_circle(frame, size / 2.0f, cy - fire * 0.1f, fire * 0.62f, core);
            fill_circle(frame, size / 2.0f, cy - fire * 0.15f, fire * 0.3f, rgb(255, 255, 235));
        }
        // Debris.
        float time = t * frames;
        for (const Spark& s : sparks) {
            float x = size / 2.0f + s.vx * time * 1.3f, y = cy + s.vy * time * 1.3f - (time * 0.9f - 0.05f * time * time);
            if (t > 0.9f) continue;
            fill_circle(frame, x, y, s.r * (1 - t * 0.5f), s.colour);
        }
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) strip.blend(f * size + x, y, frame.at(x, y));
        (void)cx;
        outline_frame(strip, f * size, 0, size, size, rgb(30, 14, 10));
    }
    return strip;
}

// Swirl of a rising monster: frame 0 is the moment before it breaks the surface (strongest), the
// last frame the first faint rings far below.
Canvas swirl_strip(int size, int frames) {
    Canvas strip(size * frames, size);
    for (int f = 0; f < frames; ++f) {
        float strength = 1 - float(f) / frames;
        float radius = size * 0.47f * (0.55f + 0.45f * strength);
        paint_shader(strip, f * size, 0, size, size, 2, [=](float px, float py) -> Colour {
            float x = px, y = py / SLANT;
            float r = std::hypot(x, y);
            if (r > radius) return CLEAR;
            float a = std::atan2(y, x);
            float arms = std::sin(3 * a + r * 0.32f - f * 0.9f);
            float edge = r / radius;
            if (r < radius * 0.32f * strength && strength > 0.4f) return rgb(6, 18, 28);  // the shape below
            if (arms > 0.55f - 0.25f * strength && edge < 0.95f)
                return mix(rgb(210, 245, 250), rgb(60, 130, 150), edge * (1.2f - strength));
            if (arms < -0.6f && edge < 0.8f && strength > 0.3f) return rgb(10, 40, 60);
            return CLEAR;
        });
    }
    return strip;
}

Canvas crosshair(bool in_range) {
    Canvas c(32, 32);
    Colour ink = in_range ? rgb(60, 255, 110) : rgb(255, 70, 50);
    Colour dark = rgb(0, 20, 10);
    for (int pass = 0; pass < 2; ++pass) {
        Colour col = pass == 0 ? dark : ink;
        float th = pass == 0 ? 3.4f : 1.6f;
        if (in_range) {
            stroke_circle(c, 16, 16, 10, th, col);
            draw_line(c, 16, 1.5f, 16, 8, th, col);
            draw_line(c, 16, 24, 16, 30.5f, th, col);
            draw_line(c, 1.5f, 16, 8, 16, th, col);
            draw_line(c, 24, 16, 30.5f, 16, th, col);
            fill_circle(c, 16, 16, pass == 0 ? 2.4f : 1.3f, col);
        } else {
            stroke_circle(c, 16, 16, 10, th, col);
            draw_line(c, 10, 10, 22, 22, th, col);
            draw_line(c, 22, 10, 10, 22, th, col);
        }
    }
    // Cut out the gaps of the ring of the in-range mark.
    return c;
}

// ---- Bonuses: floating buoys with a sign ----

// Each kind has its own float shape and colour as well as its own sign, so that two timers of
// the panel's stack never look alike: range a round buoy with target rings, rapid fire a square
// one with chevrons, more shots a diamond with three balls, repair a red round one with a white
// cross. The picture keeps clear rows below the float: the timer stack at the screen's
// bottom-left corner stays off the edge.
Canvas bonus_picture(int kind) {
    const Colour rims[6] = {rgb(30, 100, 210), rgb(255, 200, 40), rgb(40, 255, 90), rgb(255, 70, 60),
                            rgb(200, 120, 255), rgb(255, 130, 20)};
    Canvas c(26, 26);
    const float cx = 13, cy = 12;
    fill_ellipse(c, cx, cy + 2.5f, 11, 7, rgb(10, 30, 40));  // the float's shadow in the water
    Colour ink = scale(rims[kind], 0.75f);
    if (kind == 0) {  // range: target rings on a round buoy
        fill_circle(c, cx, cy, 10.5f, rims[kind]);
        fill_circle(c, cx, cy, 9.0f, rgb(255, 214, 50));  // a gold face: a white one vanished on the ice
        stroke_circle(c, cx, cy, 5.4f, 1.4f, ink);
        fill_circle(c, cx, cy, 2, ink);
    } else if (kind == 1) {  // rapid fire: chevrons on a square buoy
        fill_round_rect(c, cx - 10, cy - 10, 20, 20, 3, rims[kind]);
        fill_round_rect(c, cx - 7.5f, cy - 7.5f, 15, 15, 2, rgb(250, 240, 214));
        for (int i = 0; i < 2; ++i) {
            draw_line(c, 8 + i * 4, 8, 11 + i * 4, 12, 1.8f, rgb(150, 90, 0));
            draw_line(c, 11 + i * 4, 12, 8 + i * 4, 16, 1.8f, rgb(150, 90, 0));
        }
    } else if (kind == 2) {  // more shots: three balls on a diamond
        auto diamond = [=](float r) {
            return [=](float x, float y) { return (std::fabs(x - cx) + std::fabs(y - cy) - r) * 0.7071f; };
        };
        fill_sdf(c, 0, 0, 26, 26, diamond(11.5f), [&](float, float) { return rims[kind]; });
        fill_sdf(c, 0, 0, 26, 26, diamond(8.5f), [](float, float) { return rgb(245, 245, 240); });
        fill_circle(c, cx - 3.5f, cy + 2, 2, ink);
        fill_circle(c, cx, cy - 3, 2, ink);
        fill_circle(c, cx + 3.5f, cy + 2, 2, ink);
    } else if (kind == 4) {  // helm: a ship's wheel on a violet hexagon
        auto hexagon = [=](float r) {
            return [=](float x, float y) {
                float ax = std::fabs(x - cx), ay = std::fabs(y - cy);
                return std::max(ax * 0.866f + ay * 0.5f, ay) - r;
            };
        };
        fill_sdf(c, 0, 0, 26, 26, hexagon(10.5f), [&](float, float) { return rims[kind]; });
        fill_sdf(c, 0, 0, 26, 26, hexagon(8.0f), [](float, float) { return rgb(245, 245, 240); });
        stroke_circle(c, cx, cy, 4.6f, 1.5f, ink);
        for (int i = 0; i < 6; ++i) {
            float a = i * 1.0472f;
            draw_line(c, cx, cy, cx + std::cos(a) * 6.8f, cy + std::sin(a) * 6.8f, 1.2f, ink);
        }
        fill_circle(c, cx, cy, 1.6f, ink);
    } else if (kind == 5) {  // overdrive: a lightning bolt on an orange warning triangle
        auto triangle = [=](float r) {
            return [=](float x, float y) {
                float dx = std::fabs(x - cx), dy = y - cy;
                return std::max(dy - r * 0.6f, (dx * 0.866f - dy * 0.5f) - r * 0.5f);
            };
        };
        fill_sdf(c, 0, 0, 26, 26, triangle(13.0f), [&](float, float) { return rims[kind]; });
        fill_sdf(c, 0, 0, 26, 26, triangle(9.0f), [](float, float) { return rgb(250, 240, 214); });
        draw_line(c, cx + 1.5f, cy - 4.5f, cx - 1.5f, cy + 1, 1.6f, rgb(200, 60, 10));
        draw_line(c, cx - 1.5f, cy + 1, cx + 1.5f, cy + 1, 1.6f, rgb(200, 60, 10));
        draw_line(c, cx + 1.5f, cy + 1, cx - 1, cy + 6, 1.6f, rgb(200, 60, 10));
    } else {  // repair: a white cross on a red buoy
        fill_circle(c, cx, cy, 10.5f, rgb(255, 235, 230));
        fill_circle(c, cx, cy, 9, rims[kind]);
        fill_round_rect(c, cx - 2, cy - 6.5f, 4, 13, 1, rgb(255, 255, 255));
        fill_round_rect(c, cx - 6.5f, cy - 2, 13, 4, 1, rgb(255, 255, 255));
    }
    fill_circle(c, cx - 3, cy - 3.5f, 2.5f, rgb(255, 255, 255, 0.5f));
    outline_frame(c, 0, 0, 26, 26);
    return c;
}

void save(const std::string& dist, const std::string& name, const Canvas& c) {
    save_picture(dist + "/" + name, c, true);
}

}  // namespace

Canvas render_art(const std::string& kind, int size, float heading, float zoom) {
    Shader s = submarine;
    if (kind == "snake") s = sea_snake;
    else if (kind == "kraken") s = kraken;
    else if (kind == "ray") s = manta;
    else if (kind == "crab") s = shell_crab;
    else if (kind == "leviathan") s = leviathan;
    else if (kind == "shell") s = light_shell;
    else if (kind == "pellet") s = pellet;
    else if (kind == "mortar") s = mortar;
    else if (kind == "runner") s = torpedo;
    else if (kind == "bomb")
        s = [](const View& v, float x, float y) { return bomb(v, x, y, rgb(250, 140, 60), rgb(255, 236, 150)); };
    else if (kind == "airstrike")
        s = [](const View& v, float x, float y) { return bomb(v, x, y, rgb(214, 184, 70), rgb(240, 70, 40)); };
    else if (kind == "dart") s = dart_fish;
    else if (kind == "ironback") s = ironback;
    else if (kind == "urchin") s = spine_urchin;
    else if (kind == "harpoon") s = harpoon_bolt;
    else if (kind == "spine") s = spine_dart;
    else if (kind == "mine") s = sea_mine;
    else if (kind == "raider") s = raider;
    else if (kind == "bomber")
        s = [](const View& v, float x, float y) { return plane_shape(v, x, y, 64, rgb(96, 90, 78), rgb(200, 40, 36), true); };
    else if (kind == "fighter")
        s = [](const View& v, float x, float y) { return plane_shape(v, x, y, 48, rgb(150, 170, 190), rgb(40, 200, 255), false); };
    return turning_strip(
        size, 1, [heading](int) { return heading; }, s, true, zoom);
}

void make_sprites(const std::string& dist) {
    // The submarine: 36 frames, frame k while its place on the track is between 10k and 10k + 10
    // degrees; it runs at right angles to that, towards higher angles.
    save(dist, "GFX/VESSEL/submarine.bmp",
         with_light_rim(turning_strip(
                            48, 36, [](int k) { return k * 10.0f + 5 + 90; }, submarine),
                        48, rgb(236, 242, 236)));

    struct MonsterArt {
        const char* name;
        int size;
        Shader shader;
        float icon_zoom;
        Colour rim;
    };
    const MonsterArt monsters[] = {
        {"snake", 48, sea_snake, 1.0f, rgb(226, 244, 196)},
        {"kraken", 64, kraken, 1.15f, rgb(252, 216, 232)},
        {"ray", 56, manta, 1.0f, rgb(248, 234, 204)},
        {"crab", 40, shell_crab, 1.05f, rgb(255, 228, 204)},
        {"leviathan", 80, leviathan, 1.2f, rgb(196, 250, 244)},
        // The second act's kinds.
        {"dart", 28, dart_fish, 0.95f, rgb(255, 246, 206)},
        {"ironback", 60, ironback, 1.1f, rgb(242, 232, 204)},
        {"urchin", 44, spine_urchin, 1.0f, rgb(242, 218, 255)},
    };
    for (const MonsterArt& m : monsters) {
        save(dist, std::string("GFX/MONSTERS/") + m.name + ".bmp",
             with_light_rim(turning_strip(m.size, 16, start_of_step(16), m.shader), m.size, m.rim));
        // The tally icon: the creature small, heading up and to the right.
        float zoom = 20.0f / m.size * m.icon_zoom * 1.2f;
        save(dist, std::string("GFX/MONSTERS/") + m.name + "_icon.bmp",
             turning_strip(
                 20, 1, [](int) { return 300.0f; }, m.shader, true, zoom));
    }

    // Shots and their shadows: 16 frames, frame k for directions from 22.5k degrees.
    const Colour shadow = rgb(6, 20, 32);
    auto shot = [&](const char* name, int size, const Shader& s, const Colour& rim) {
        save(dist, std::string("GFX/WEAPONS/") + name + ".bmp",
             with_light_rim(turning_strip(size, 16, middle_of_step(16), s), size, rim));
        save(dist, std::string("GFX/WEAPONS/") + name + "_shadow.bmp",
             turning_strip(size, 16, middle_of_step(16), flat(s, shadow), false));
    };
    shot("shell", 12, light_shell, rgb(255, 246, 214));
    shot("pellet", 10, pellet, rgb(255, 232, 222));
    shot("mortar", 18, mortar, rgb(255, 236, 200));
    shot(
        "bomb", 16, [](const View& v, float x, float y) { return bomb(v, x, y, rgb(250, 140, 60), rgb(255, 236, 150)); },
        rgb(236, 240, 232));
    shot(
        "airstrike", 16,
        [](const View& v, float x, float y) { return bomb(v, x, y, rgb(214, 184, 70), rgb(240, 70, 40)); },
        rgb(255, 244, 206));
    shot("harpoon", 20, harpoon_bolt, rgb(255, 240, 214));
    shot("mine", 16, sea_mine, rgb(255, 226, 214));
    save(dist, "GFX/WEAPONS/spine.bmp", with_light_rim(turning_strip(16, 16, middle_of_step(16), spine_dart), 16, rgb(255, 222, 240)));
    save(dist, "GFX/WEAPONS/runner.bmp", with_light_rim(turning_strip(16, 16, middle_of_step(16), torpedo), 16, rgb(236, 240, 244)));
    save(dist, "GFX/WEAPONS/runner_wake.bmp", turning_strip(16, 16, middle_of_step(16), runner_wake, false));

    // Planes: 8 directions, frame k flying at 45k degrees, each with its shadow on the sea.
    auto bomber = [](const View& v, float x, float y) {
        return plane_shape(v, x, y, 64, rgb(96, 90, 78), rgb(200, 40, 36), true);
    };
    auto fighter = [](const View& v, float x, float y) {
        return plane_shape(v, x, y, 48, rgb(150, 170, 190), rgb(40, 200, 255), false);
    };
    save(dist, "GFX/PLANES/bomber.bmp", turning_strip(64, 8, start_of_step(8), bomber));
    save(dist, "GFX/PLANES/bomber_shadow.bmp", turning_strip(64, 8, start_of_step(8), flat(bomber, shadow), false));
    save(dist, "GFX/PLANES/fighter.bmp", turning_strip(48, 8, start_of_step(8), fighter));
    save(dist, "GFX/PLANES/fighter_shadow.bmp", turning_strip(48, 8, start_of_step(8), flat(fighter, shadow), false));

    save(dist, "GFX/PLANES/raider.bmp", turning_strip(56, 8, start_of_step(8), raider));
    save(dist, "GFX/PLANES/raider_shadow.bmp", turning_strip(56, 8, start_of_step(8), flat(raider, shadow), false));

    const char* bonus_names[6] = {"range", "rapid", "multi", "repair", "helm", "overdrive"};
    for (int k = 0; k < 6; ++k) save(dist, std::string("GFX/BONUS/") + bonus_names[k] + ".bmp", bonus_picture(k));

    // Particle colours (drawn opaque): wake foam, spray, sparks.
    save_picture(dist + "/GFX/EFFECTS/foam.bmp", particle_strip(3, 6, rgb(235, 252, 255), rgb(60, 130, 150)), false);
    save_picture(dist + "/GFX/EFFECTS/spray.bmp", particle_strip(3, 6, rgb(170, 230, 255), rgb(30, 90, 130)), false);
    save_picture(dist + "/GFX/EFFECTS/sparks.bmp", particle_strip(3, 6, rgb(255, 240, 160), rgb(160, 40, 10)), false);

    save(dist, "GFX/EFFECTS/splash_small.bmp", splash_strip(24, 34, 8, 10, 11, rgb(120, 200, 220), false));
    save(dist, "GFX/EFFECTS/splash_big.bmp", splash_strip(40, 58, 8, 18, 12, rgb(110, 190, 215), false));
    save(dist, "GFX/EFFECTS/splash_fire.bmp", splash_strip(40, 50, 8, 14, 13, rgb(140, 200, 210), true));

    save(dist, "GFX/EFFECTS/monster_death.bmp",
         explosion_strip(64, 12, 21, rgb(255, 200, 220), rgb(190, 40, 90), rgb(120, 20, 60), 1.0f));
    save(dist, "GFX/EFFECTS/rising.bmp", swirl_strip(64, 12));
    save(dist, "GFX/EFFECTS/vessel_death.bmp",
         explosion_strip(96, 20, 22, rgb(255, 230, 120), rgb(240, 110, 20), rgb(80, 84, 90), 1.2f));

    save(dist, "GFX/EFFECTS/aim_in.bmp", crosshair(true));
    save(dist, "GFX/EFFECTS/aim_out.bmp", crosshair(false));
}

}  // namespace mediagen
