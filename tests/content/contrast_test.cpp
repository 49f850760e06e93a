// Monsters and shots stand out from the seabed of every level that uses them.
//
// The measure, in CIE L*a*b* (D65) of the pictures' palette colours: a sprite's body is its drawn
// pixels without the dark outline (L* of 25 or more); a seabed's light end is the L* that 90 per
// cent of its pixels stay below, its colour the mean a*, b* of all its pixels. A sprite stands out
// when its body's mean L* is at least 25 above the seabed's light end (lighter than nearly all of
// the sea floor, its kelp and sand included), or when its body has a colour (chroma 10 or more)
// whose hue is at least 60 degrees away from the seabed's. A sprite that is only somewhat lighter
// than the floor and of the floor's own hue, like green snakes on a green kelp bed, fails both.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/support.h"

namespace {

const std::string DIST = KELPWAR_DIST_DIR;
constexpr double LIGHTER_BY = 25, HUE_APART = 60, COLOURED = 10, OUTLINE_BELOW = 25;

using test::values_of;
using test::words_of;

struct Lab {
    double l = 0, a = 0, b = 0;
};

Lab to_lab(const SDL_Color& c) {
    auto linear = [](double v) {
        v /= 255;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const double r = linear(c.r), g = linear(c.g), b = linear(c.b);
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// Every pixel of an 8-bit picture as L*a*b*; keyed pictures leave out their transparent colour
// (the top-left pixel's).
std::vector<Lab> pixels_of(const std::string& file, bool keyed) {
    std::vector<Lab> out;
    SDL_Surface* s = SDL_LoadBMP((DIST + "/" + file).c_str());
    if (!s) {
        ADD_FAILURE() << file << " cannot be read";
        return out;
    }
    if (s->format->BytesPerPixel == 1) {
        const uint8_t* px = static_cast<const uint8_t*>(s->pixels);
        std::vector<Lab> palette;
        for (int i = 0; i < s->format->palette->ncolors; ++i) palette.push_back(to_lab(s->format->palette->colors[i]));
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                const uint8_t i = px[y * s->pitch + x];
                if (keyed && i == px[0]) continue;
                if (i < palette.size()) out.push_back(palette[i]);
            }
    } else {
        ADD_FAILURE() << file << " is not an 8-bit picture";
    }
    SDL_FreeSurface(s);
    return out;
}

double hue_of(double a, double b) { return std::atan2(b, a) * 180 / M_PI; }
double hue_apart(double h1, double h2) {
    double d = std::fmod(std::fabs(h1 - h2), 360.0);
    return d > 180 ? 360 - d : d;
}

struct Seabed {
    std::string file;
    double light_end = 0, hue = 0;
};

Seabed measure_seabed(const std::string& file) {
    std::vector<Lab> px = pixels_of(file, false);
    Seabed s{file};
    if (px.empty()) return s;
    std::vector<double> lightness;
    double a = 0, b = 0;
    for (const Lab& p : px) {
        lightness.push_back(p.l);
        a += p.a;
        b += p.b;
    }
    std::sort(lightness.begin(), lightness.end());
    s.light_end = lightness[lightness.size() * 9 / 10];
    s.hue = hue_of(a / px.size(), b / px.size());
    return s;
}

struct Body {
    double l = 0, hue = 0, chroma = 0;
};

Body measure_body(const std::string& file) {
    Body body;
    double l = 0, a = 0, b = 0;
    int n = 0;
    for (const Lab& p : pixels_of(file, true)) {
        if (p.l < OUTLINE_BELOW) continue;
        l += p.l;
        a += p.a;
        b += p.b;
        ++n;
    }
    if (n == 0) return body;
    body.l = l / n;
    body.hue = hue_of(a / n, b / n);
    body.chroma = std::hypot(a / n, b / n);
    return body;
}

// The seabed pictures of images.scr: the words after "[*DNO] frame-time" up to "[END]".
std::vector<std::string> seabeds_of(const std::string& folder) {
    std::vector<std::string> w = words_of(DIST + "/SCRIPT/" + folder + "/images.scr"), files;
    for (size_t i = 0; i < w.size(); ++i)
        if (w[i] == "[*DNO]") {
            for (size_t j = i + 2; j < w.size() && w[j] != "[END]"; ++j) files.push_back(w[j]);
            break;
        }
    return files;
}

std::vector<std::string> level_folders() {
    std::vector<std::string> w = words_of(DIST + "/SCRIPT/levels.scr"), folders;
    for (size_t i = 0; i + 2 < w.size(); i += 3) folders.push_back(w[i]);
    return folders;
}

class SeabedContrast : public testing::TestWithParam<std::string> {};

TEST_P(SeabedContrast, MonstersAndShotsStandOutFromEverySeabed) {
    const std::string scripts = DIST + "/SCRIPT/" + GetParam() + "/";
    std::set<std::string> sprites;
    for (const std::string& f : values_of(scripts + "potvory.scr", "bitmap")) sprites.insert(f);
    for (const std::string& f : values_of(scripts + "weapons.scr", "strela")) sprites.insert(f);
    ASSERT_FALSE(sprites.empty());
    const std::vector<std::string> seabeds = seabeds_of(GetParam());
    ASSERT_FALSE(seabeds.empty());
    for (const std::string& bed_file : seabeds) {
        const Seabed bed = measure_seabed(bed_file);
        for (const std::string& sprite : sprites) {
            const Body body = measure_body(sprite);
            const double lighter = body.l - bed.light_end;
            const double apart = hue_apart(body.hue, bed.hue);
            const bool stands_out = lighter >= LIGHTER_BY || (body.chroma >= COLOURED && apart >= HUE_APART);
            EXPECT_TRUE(stands_out) << sprite << " on " << bed_file << ": " << lighter
                                    << " L* above the floor's light end, hue " << apart << " degrees from it, chroma "
                                    << body.chroma;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, SeabedContrast, testing::ValuesIn(level_folders()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
