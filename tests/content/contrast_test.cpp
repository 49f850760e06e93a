// Every monster, shot and bonus and the vessel stand out from the seabed wherever they can be, for
// every eye: with normal colour vision and with each of the three kinds of colour blindness.
//
// The measure: a sprite is laid on each seabed picture of the level at each place where the game
// can draw it, and every drawn pixel of it is compared with the seabed pixel under it by the
// CIEDE2000 colour difference (CIE L*a*b*, D65 white). A pixel stands out when the difference is
// STANDS_OUT or more; at every place at least SHARE of the sprite's visible pixels must stand out,
// its dark rim included. So a patch of kelp, coral or rock under the sprite counts, not only the
// seabed as a whole. Pixels under the panel or off the screen are not counted, and a place where
// less than half of the sprite can be seen is left out. With KELPWAR_CONTRAST_REPORT set, the test
// prints every sprite's worst place and share.
//
// Where things can be:
// - the vessel on its track (delo.scr: the ellipse about stred_x, stred_y with half-axes radius and
//   radius x 0.623), every 2 degrees, with the frame it shows there;
// - a monster on the lines it swims (potvory.scr): from the track's centre, where it rises,
//   straight outward in each of its directions until it leaves the screen, every 4 pixels, with
//   the frame of that direction;
// - a bonus where a monster can be shot: on the lines of every monster kind of the level;
// - a shot anywhere on the sea (the vessel's, the monsters' and the planes' shots cross all of
//   it): every 8 pixels, the places taking the shot's direction frames in turn.
//
// The eyes: normal, then protanopia, deuteranopia and tritanopia, each simulated at full severity
// with the matrices of Machado, Oliveira and Fernandes (2009) applied in linear RGB.
//
// Verified once on the pictures before the sprites were mended (the share at the worst place):
//   LEVEL2 ray.bmp, sand-brown on the orange-brown kelp: normal 0.47, protanopia 0.43,
//          deuteranopia 0.49 (tritanopia 0.55 passed)
//   LEVEL3 crab.bmp, red on the red coral: protanopia 0.40, deuteranopia 0.47, tritanopia 0.48
//          (normal 0.52 passed)
//   LEVEL7 submarine.bmp, dark grey in the murk: normal 0.20, deuteranopia 0.19
//   LEVEL1 submarine.bmp, dark grey on the grey rocks: normal 0.17, deuteranopia 0.14
// and, at their worst, the dark bomb (0.00, LEVEL1) and runner (0.03, LEVEL7) at the dark top of
// the sea, the dark leviathan (deuteranopia 0.03, LEVEL12), the vessel (protanopia 0.13, LEVEL12),
// the green pellet (tritanopia 0.13, LEVEL1); of the 24 pictures only the multi, helm and repair
// bonuses passed everywhere.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/support.h"

namespace {

const std::string DIST = KELPWAR_DIST_DIR;
constexpr double STANDS_OUT = 20;  // CIEDE2000 difference from the seabed pixel beneath
constexpr double SHARE = 0.5;      // of the sprite's visible pixels, at every place
constexpr int SCREEN_W = 640, SCREEN_H = 480;
constexpr double SLANT = 0.623, DEGREES = 0.0174;  // the game's own view and angle factors

using test::words_of;

// ---- Colour ----

struct Lab {
    double l = 0, a = 0, b = 0;
};

double linear_of(double v) {
    v /= 255;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

using Matrix = std::array<std::array<double, 3>, 3>;

enum Eye { NORMAL,
           PROTANOPIA,
           DEUTERANOPIA,
           TRITANOPIA,
           EYES };
const char* const EYE_NAMES[EYES] = {"normal", "protanopia", "deuteranopia", "tritanopia"};

// Machado, Oliveira and Fernandes (2009), severity 1.0, on linear RGB.
const Matrix SIMULATION[EYES] = {
    {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
    {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}},
    {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}},
    {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}},
};

Lab lab_of(const SDL_Color& c, Eye eye) {
    const double in[3] = {linear_of(c.r), linear_of(c.g), linear_of(c.b)};
    double rgb[3];
    for (int i = 0; i < 3; ++i) {
        const auto& row = SIMULATION[eye][size_t(i)];
        rgb[i] = std::clamp(row[0] * in[0] + row[1] * in[1] + row[2] * in[2], 0.0, 1.0);
    }
    const double x = (0.4124 * rgb[0] + 0.3576 * rgb[1] + 0.1805 * rgb[2]) / 0.95047;
    const double y = 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
    const double z = (0.0193 * rgb[0] + 0.1192 * rgb[1] + 0.9505 * rgb[2]) / 1.08883;
    auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// CIEDE2000 (Sharma, Wu and Dalal's formulation).
double ciede2000(const Lab& p, const Lab& q) {
    constexpr double PI = 3.14159265358979323846, TO_RAD = PI / 180, POW25_7 = 6103515625.0;
    const double c_bar = (std::hypot(p.a, p.b) + std::hypot(q.a, q.b)) / 2;
    const double c7 = std::pow(c_bar, 7);
    const double g = 0.5 * (1 - std::sqrt(c7 / (c7 + POW25_7)));
    const double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
    const double c1 = std::hypot(a1, p.b), c2 = std::hypot(a2, q.b);
    auto hue = [](double b, double a) {
        if (a == 0 && b == 0) return 0.0;
        const double h = std::atan2(b, a) / TO_RAD;
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
    const double dl = q.l - p.l, dc = c2 - c1;
    double dh = 0;
    if (c1 * c2 != 0) {
        dh = h2 - h1;
        if (dh > 180) dh -= 360;
        else if (dh < -180) dh += 360;
    }
    const double d_big_h = 2 * std::sqrt(c1 * c2) * std::sin(dh / 2 * TO_RAD);
    const double l_mean = (p.l + q.l) / 2, c_mean = (c1 + c2) / 2;
    double h_mean = h1 + h2;
    if (c1 * c2 != 0) {
        if (std::fabs(h1 - h2) <= 180) h_mean = (h1 + h2) / 2;
        else if (h1 + h2 < 360) h_mean = (h1 + h2 + 360) / 2;
        else h_mean = (h1 + h2 - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos((h_mean - 30) * TO_RAD) + 0.24 * std::cos(2 * h_mean * TO_RAD) +
                     0.32 * std::cos((3 * h_mean + 6) * TO_RAD) - 0.20 * std::cos((4 * h_mean - 63) * TO_RAD);
    const double d_theta = 30 * std::exp(-std::pow((h_mean - 275) / 25, 2));
    const double cm7 = std::pow(c_mean, 7);
    const double r_c = 2 * std::sqrt(cm7 / (cm7 + POW25_7));
    const double l50 = (l_mean - 50) * (l_mean - 50);
    const double s_l = 1 + 0.015 * l50 / std::sqrt(20 + l50);
    const double s_c = 1 + 0.045 * c_mean, s_h = 1 + 0.015 * c_mean * t;
    const double r_t = -std::sin(2 * d_theta * TO_RAD) * r_c;
    const double el = dl / s_l, ec = dc / s_c, eh = d_big_h / s_h;
    return std::sqrt(el * el + ec * ec + eh * eh + r_t * ec * eh);
}

// ---- Pictures ----

constexpr uint16_t CLEAR = 0xffff;

// The distinct colours of the pictures of one level; pictures hold their numbers.
class Colours {
public:
    uint16_t number_of(const SDL_Color& c) {
        const uint32_t key = uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
        auto found = numbers_.find(key);
        if (found != numbers_.end()) return found->second;
        const uint16_t n = uint16_t(list_.size());
        numbers_[key] = n;
        list_.push_back(c);
        return n;
    }
    size_t size() const { return list_.size(); }
    // For each pair (sprite colour, seabed colour), whether the two differ by STANDS_OUT or more.
    std::vector<uint8_t> stand_out_table(Eye eye) const {
        std::vector<Lab> lab;
        for (const SDL_Color& c : list_) lab.push_back(lab_of(c, eye));
        std::vector<uint8_t> table(list_.size() * list_.size());
        for (size_t i = 0; i < list_.size(); ++i)
            for (size_t j = i; j < list_.size(); ++j)
                table[i * list_.size() + j] = table[j * list_.size() + i] = ciede2000(lab[i], lab[j]) >= STANDS_OUT;
        return table;
    }

private:
    std::vector<SDL_Color> list_;
    std::map<uint32_t, uint16_t> numbers_;
};

struct Picture {
    std::string file = "";
    int w = 0, h = 0;
    std::vector<uint16_t> colour;  // row by row; CLEAR where the colour key is
};

// An 8-bit picture; keyed ones leave out their transparent colour (the top-left pixel's).
Picture load_picture(const std::string& file, bool keyed, Colours& colours) {
    Picture p;
    p.file = file;
    SDL_Surface* s = SDL_LoadBMP((DIST + "/" + file).c_str());
    if (!s) {
        ADD_FAILURE() << file << " cannot be read";
        return p;
    }
    if (s->format->BytesPerPixel != 1 || !s->format->palette) {
        ADD_FAILURE() << file << " is not an 8-bit picture";
        SDL_FreeSurface(s);
        return p;
    }
    p.w = s->w;
    p.h = s->h;
    const uint8_t* px = static_cast<const uint8_t*>(s->pixels);
    std::vector<uint16_t> palette;
    for (int i = 0; i < s->format->palette->ncolors; ++i) palette.push_back(colours.number_of(s->format->palette->colors[i]));
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const uint8_t i = px[y * s->pitch + x];
            p.colour.push_back((keyed && i == px[0]) || i >= palette.size() ? CLEAR : palette[i]);
        }
    SDL_FreeSurface(s);
    return p;
}

// The drawn pixels of one frame, relative to its top-left corner.
struct Dot {
    int x, y;
    uint16_t colour;
};
using Frame = std::vector<Dot>;

// The frames of a strip of frames fw wide (a single picture when fw is its width).
std::vector<Frame> frames_of(const Picture& p, int fw) {
    std::vector<Frame> frames;
    for (int x0 = 0; fw > 0 && x0 + fw <= p.w; x0 += fw) {
        Frame f;
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < fw; ++x)
                if (p.colour[size_t(y) * p.w + x0 + x] != CLEAR) f.push_back({x, y, p.colour[size_t(y) * p.w + x0 + x]});
        frames.push_back(f);
    }
    return frames;
}

// Where a sprite is drawn: its top-left corner and its frame.
struct Place {
    int x, y, frame;
};

// The sea: the seabed pictures and the pixels the panel hides.
struct Sea {
    std::vector<Picture> beds;
    std::vector<uint8_t> covered = std::vector<uint8_t>(size_t(SCREEN_W) * SCREEN_H);
};

struct Worst {
    double share = 1;
    Place place{0, 0, 0};
    std::string bed;
};

// The place where the smallest share of the sprite's visible pixels stands out.
Worst worst_place(const std::vector<Frame>& frames, const std::vector<Place>& places, const Sea& sea,
                  const std::vector<uint8_t>& stands_out, size_t colours) {
    Worst worst;
    for (const Picture& bed : sea.beds)
        for (const Place& place : places) {
            if (place.frame < 0 || size_t(place.frame) >= frames.size()) continue;
            const Frame& frame = frames[size_t(place.frame)];
            int seen = 0, standing = 0;
            for (const Dot& d : frame) {
                const int x = place.x + d.x, y = place.y + d.y;
                if (x < 0 || y < 0 || x >= bed.w || y >= bed.h || x >= SCREEN_W || y >= SCREEN_H) continue;
                const size_t at = size_t(y) * bed.w + x;
                if (sea.covered[size_t(y) * SCREEN_W + x] || bed.colour[at] == CLEAR) continue;
                ++seen;
                standing += stands_out[size_t(d.colour) * colours + bed.colour[at]];
            }
            if (seen == 0 || seen * 2 < int(frame.size())) continue;
            const double share = double(standing) / seen;
            if (share < worst.share) worst = {share, place, bed.file};
        }
    return worst;
}

// ---- Where things can be ----

// The blocks of a script, each as its words from a word containing "[*" (or "*") to "[END]".
std::vector<std::vector<std::string>> blocks_of(const std::string& path, const std::string& opening) {
    std::vector<std::vector<std::string>> blocks;
    bool inside = false;
    for (const std::string& w : words_of(path)) {
        if (w.find(opening) != std::string::npos) {
            blocks.emplace_back();
            inside = true;
        } else if (w == "[END]") {
            inside = false;
        } else if (inside) {
            blocks.back().push_back(w);
        }
    }
    return blocks;
}

std::string value_in(const std::vector<std::string>& block, const std::string& key) {
    for (size_t i = 0; i + 1 < block.size(); ++i)
        if (block[i] == key) return block[i + 1];
    return "";
}

int number_in(const std::vector<std::string>& block, const std::string& key, int otherwise) {
    const std::string v = value_in(block, key);
    return v.empty() ? otherwise : std::atoi(v.c_str());
}

// The vessel on its track, every 2 degrees, with the frame it shows at that angle.
std::vector<Place> track_places(int cx, int cy, int radius, int frames, int size) {
    std::vector<Place> places;
    if (frames < 1) return places;
    for (int angle = 0; angle < 360; angle += 2) {
        const int x = int(cx + std::cos(angle * DEGREES) * radius);
        const int y = int(cy + std::sin(angle * DEGREES) * radius * SLANT);
        places.push_back({x - size / 2, y - size / 2, angle / std::max(1, 360 / frames)});
    }
    return places;
}

// A monster from the track's centre outward in each of its directions, every 4 pixels, until it
// has left the screen. Frame k heads at k x (360 / directions) degrees.
std::vector<Place> swim_places(int cx, int cy, int directions, int size, int offset_w, int offset_h) {
    std::vector<Place> places;
    if (directions < 1) return places;
    const int step = 360 / directions;
    for (int k = 0; k < directions; ++k) {
        const double dx = std::cos(k * step * DEGREES), dy = std::sin(k * step * DEGREES) * SLANT;
        for (int t = 0;; t += 4) {
            const int x = int(cx + dx * t), y = int(cy + dy * t);
            if (x + size / 2 < 0 || x - size / 2 > SCREEN_W || y + size / 2 < 0 || y - size / 2 > SCREEN_H) break;
            places.push_back({x - offset_w / 2, y - offset_h / 2, k});
        }
    }
    return places;
}

// Every 8 pixels of the screen, the frames in turn.
std::vector<Place> sea_places(int size, int frames) {
    std::vector<Place> places;
    int k = 0;
    for (int y = 0; y < SCREEN_H; y += 8)
        for (int x = 0; x < SCREEN_W; x += 8) places.push_back({x - size / 2, y - size / 2, k++ % std::max(1, frames)});
    return places;
}

// ---- The measure on small cases ----

TEST(ContrastMeasure, Ciede2000GivesThePublishedDifferences) {
    struct Case {
        Lab p, q;
        double difference;
    };
    // Pairs 1, 17 and 25 of Sharma, Wu and Dalal's table of test data.
    const Case cases[] = {
        {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
        {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ciede2000(c.p, c.q), c.difference, 1e-4);
        EXPECT_NEAR(ciede2000(c.q, c.p), c.difference, 1e-4);
    }
}

TEST(ContrastMeasure, ColourBlindEyesSeeGreysAsGreysAndLoseTheirOwnAxis) {
    for (int eye = NORMAL; eye < EYES; ++eye) {
        SCOPED_TRACE(EYE_NAMES[eye]);
        for (uint8_t v : {0, 60, 128, 255})
            EXPECT_LT(ciede2000(lab_of({v, v, v, 0}, NORMAL), lab_of({v, v, v, 0}, Eye(eye))), 0.5) << int(v);
    }
    // A red and a green of about the same lightness: far apart for normal eyes and for
    // tritanopes, close for protanopes and deuteranopes.
    const SDL_Color red{200, 70, 60, 0}, green{100, 130, 60, 0};
    EXPECT_GT(ciede2000(lab_of(red, NORMAL), lab_of(green, NORMAL)), STANDS_OUT);
    EXPECT_GT(ciede2000(lab_of(red, TRITANOPIA), lab_of(green, TRITANOPIA)), STANDS_OUT);
    EXPECT_LT(ciede2000(lab_of(red, PROTANOPIA), lab_of(green, PROTANOPIA)), STANDS_OUT);
    EXPECT_LT(ciede2000(lab_of(red, DEUTERANOPIA), lab_of(green, DEUTERANOPIA)), STANDS_OUT);
    // A blue and a green that tritanopes confuse.
    const SDL_Color blue{60, 110, 200, 0}, teal{40, 160, 140, 0};
    EXPECT_GT(ciede2000(lab_of(blue, NORMAL), lab_of(teal, NORMAL)), STANDS_OUT);
    EXPECT_LT(ciede2000(lab_of(blue, TRITANOPIA), lab_of(teal, TRITANOPIA)), STANDS_OUT);
}

// An 8 x 4 seabed, dark blue with a red patch in its right half, and a red 2 x 2 sprite: on the
// blue all of the sprite stands out, on the patch none of it, and the worst place is the patch.
TEST(ContrastMeasure, APatchOfTheSpritesOwnColourIsItsWorstPlace) {
    Colours colours;
    const uint16_t blue = colours.number_of({10, 30, 70, 0}), red = colours.number_of({200, 40, 30, 0});
    Sea sea;
    Picture bed;
    bed.file = "bed";
    bed.w = 8;
    bed.h = 4;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) bed.colour.push_back(x >= 5 ? red : blue);
    sea.beds.push_back(bed);
    const std::vector<Frame> frames = {{{0, 0, red}, {1, 0, red}, {0, 1, red}, {1, 1, red}}};
    const std::vector<uint8_t> table = colours.stand_out_table(NORMAL);
    const Worst on_blue = worst_place(frames, {{0, 0, 0}, {2, 2, 0}}, sea, table, colours.size());
    EXPECT_EQ(on_blue.share, 1.0);
    const Worst w = worst_place(frames, {{0, 0, 0}, {6, 1, 0}, {2, 2, 0}}, sea, table, colours.size());
    EXPECT_EQ(w.share, 0.0);
    EXPECT_EQ(w.place.x, 6);
    // Half on the patch: half stands out. A place with most of the sprite off the seabed is left out.
    EXPECT_EQ(worst_place(frames, {{4, 0, 0}}, sea, table, colours.size()).share, 0.5);
    EXPECT_EQ(worst_place(frames, {{7, 3, 0}}, sea, table, colours.size()).share, 1.0);
    // Pixels under the panel do not count: with the blue half hidden, only the patch is seen.
    sea.covered[4] = sea.covered[size_t(SCREEN_W) + 4] = 1;
    EXPECT_EQ(worst_place(frames, {{4, 0, 0}}, sea, table, colours.size()).share, 0.0);
}

// ---- The check of a level ----

struct Sprite {
    std::string what;  // "monster", "shot", "bonus", "vessel"
    Picture picture;
    std::vector<Frame> frames;
    std::vector<Place> places;
};

Sprite sprite_of(const std::string& what, const std::string& file, Colours& colours) {
    Sprite s;
    s.what = what;
    s.picture = load_picture(file, true, colours);
    return s;
}

std::vector<std::string> level_folders() {
    std::vector<std::string> w = words_of(DIST + "/SCRIPT/levels.scr"), folders;
    for (size_t i = 0; i + 2 < w.size(); i += 3) folders.push_back(w[i]);
    return folders;
}

class SeabedContrast : public testing::TestWithParam<std::string> {};

TEST_P(SeabedContrast, EverythingStandsOutWhereverItCanBeForEveryEye) {
    const std::string scripts = DIST + "/SCRIPT/" + GetParam() + "/";
    Colours colours;
    Sea sea;
    // The seabed pictures: the words after "[*DNO] frame-time" up to "[END]".
    const std::vector<std::string> image_words = words_of(scripts + "images.scr");
    for (size_t i = 0; i < image_words.size(); ++i)
        if (image_words[i] == "[*DNO]") {
            for (size_t j = i + 2; j < image_words.size() && image_words[j] != "[END]"; ++j)
                sea.beds.push_back(load_picture(image_words[j], false, colours));
            break;
        }
    ASSERT_FALSE(sea.beds.empty());
    // The panel's background hides the sea where it is drawn (its first picture, at its first place).
    const std::vector<std::string> panel = words_of(scripts + "panel.scr");
    if (panel.size() >= 14) {
        const Picture back = load_picture(panel[0], true, colours);
        int px = 0, py = 0;
        if (std::sscanf(panel[13].c_str(), "%d,%d", &px, &py) == 2)
            for (int y = 0; y < back.h; ++y)
                for (int x = 0; x < back.w; ++x)
                    if (back.colour[size_t(y) * back.w + x] != CLEAR && px + x >= 0 && py + y >= 0 && px + x < SCREEN_W &&
                        py + y < SCREEN_H)
                        sea.covered[size_t(py + y) * SCREEN_W + px + x] = 1;
    }

    std::vector<Sprite> sprites;
    const std::vector<std::vector<std::string>> vessels = blocks_of(scripts + "delo.scr", "[*");
    ASSERT_EQ(vessels.size(), 1u);
    const std::vector<std::string>& vessel = vessels[0];
    const int cx = number_in(vessel, "stred_x", 320), cy = number_in(vessel, "stred_y", 262);
    {
        Sprite s = sprite_of("vessel", value_in(vessel, "image"), colours);
        s.frames = frames_of(s.picture, s.picture.h);
        s.places = track_places(cx, cy, number_in(vessel, "radius", 0), number_in(vessel, "pocet_snimku", 0), s.picture.h);
        sprites.push_back(s);
    }
    std::vector<Place> monster_centres;  // where the monsters swim, as centres
    for (const std::vector<std::string>& block : blocks_of(scripts + "potvory.scr", "[*")) {
        Sprite s = sprite_of("monster", value_in(block, "bitmap"), colours);
        const int h = s.picture.h, directions = number_in(block, "pocet_snimku", 0);
        s.frames = frames_of(s.picture, h);
        s.places = swim_places(cx, cy, directions, h, h, h);
        for (const Place& p : swim_places(cx, cy, directions, h, 0, 0)) monster_centres.push_back(p);
        sprites.push_back(s);
    }
    ASSERT_GT(sprites.size(), 1u);
    for (const std::vector<std::string>& block : blocks_of(scripts + "weapons.scr", "*")) {
        Sprite s = sprite_of("shot", value_in(block, "strela"), colours);
        const int h = s.picture.h;
        s.frames = frames_of(s.picture, h);
        s.places = sea_places(h, int(s.frames.size()));
        sprites.push_back(s);
    }
    for (const std::vector<std::string>& block : blocks_of(scripts + "bonusy.scr", "*")) {
        Sprite s = sprite_of("bonus", value_in(block, "bitmap"), colours);
        s.frames = frames_of(s.picture, s.picture.w);
        for (const Place& p : monster_centres) s.places.push_back({p.x - s.picture.w / 2, p.y - s.picture.h / 2, 0});
        sprites.push_back(s);
    }

    for (int eye = NORMAL; eye < EYES; ++eye) {
        const std::vector<uint8_t> table = colours.stand_out_table(Eye(eye));
        for (const Sprite& s : sprites) {
            ASSERT_FALSE(s.frames.empty()) << s.picture.file;
            ASSERT_FALSE(s.places.empty()) << s.picture.file;
            const Worst w = worst_place(s.frames, s.places, sea, table, colours.size());
            if (std::getenv("KELPWAR_CONTRAST_REPORT"))
                std::printf("%s %-28s %-12s %.3f at %d,%d frame %d on %s\n", GetParam().c_str(), s.picture.file.c_str(),
                            EYE_NAMES[eye], w.share, w.place.x, w.place.y, w.place.frame, w.bed.c_str());
            EXPECT_GE(w.share, SHARE) << "the " << s.what << " " << s.picture.file << " (" << EYE_NAMES[eye]
                                      << "): only " << w.share << " of its pixels stand out with frame "
                                      << w.place.frame << " at " << w.place.x << "," << w.place.y << " on " << w.bed;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, SeabedContrast, testing::ValuesIn(level_folders()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
