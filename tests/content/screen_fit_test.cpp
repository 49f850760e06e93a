// The shipped texts and the panel on the 640 x 480 screen: every text the game writes at run
// time fits the screen in its font, the top ten's columns line up, and every panel item, the
// tally rows of each level and the bonus timers lie inside the screen without overlapping, the
// tally and the timers each on a backing of their own.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "game/font/font.h"
#include "support/support.h"

namespace {

const std::string DIST = KELPWAR_DIST_DIR;
constexpr int SCREEN_W = 640, SCREEN_H = 480;
// A text line keeps this many pixels from the screen's sides.
constexpr int SIDE_MARGIN = 8;

using test::values_of;
using test::words_of;

struct Picture {
    SDL_Surface* s = nullptr;
    explicit Picture(const std::string& path) : s(SDL_LoadBMP(path.c_str())) {}
    ~Picture() {
        if (s) SDL_FreeSurface(s);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
};

struct Box {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;  // empty when w or h is 0
    bool empty() const { return w <= 0 || h <= 0; }
    Box moved(int dx, int dy) const { return {name, x + dx, y + dy, w, h}; }
};

Box join(const std::string& name, const Box& a, const Box& b) {
    if (a.empty()) return {name, b.x, b.y, b.w, b.h};
    if (b.empty()) return {name, a.x, a.y, a.w, a.h};
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {name, x0, y0, x1 - x0, y1 - y0};
}

bool overlap(const Box& a, const Box& b) {
    return !a.empty() && !b.empty() && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool inside(const Box& inner, const Box& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

std::string describe(const Box& b) {
    std::ostringstream out;
    out << b.name << " (" << b.x << "," << b.y << " " << b.w << "x" << b.h << ")";
    return out.str();
}

// The box of a picture's drawn pixels (not its transparent colour, taken from the top-left
// pixel), relative to the picture's corner.
Box opaque_box(const std::string& file, const std::string& name) {
    Picture p(DIST + "/" + file);
    if (!p.s || p.s->format->BytesPerPixel != 1) {
        ADD_FAILURE() << file << " cannot be read as an 8-bit picture";
        return {name};
    }
    const uint8_t* px = static_cast<const uint8_t*>(p.s->pixels);
    const uint8_t key = px[0];
    int x0 = p.s->w, y0 = p.s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < p.s->h; ++y)
        for (int x = 0; x < p.s->w; ++x)
            if (px[y * p.s->pitch + x] != key) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return {name};
    return {name, x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

struct Size {
    int w = 0, h = 0;
};
Size size_of(const std::string& file) {
    Picture p(DIST + "/" + file);
    if (!p.s) {
        ADD_FAILURE() << file << " cannot be read";
        return {};
    }
    return {p.s->w, p.s->h};
}

struct Font {
    Picture picture;
    BitmapFont font;
    explicit Font(const std::string& file) : picture(DIST + "/" + file) {
        font.bitmap = picture.s;
        if (picture.s) ScanFont(font);
    }
    int width(const std::string& text) const { return MeasureTextWith(font, text.c_str()); }
};

std::string in_script_value(const std::string& key) {
    std::vector<std::string> v = values_of(DIST + "/SCRIPT/in.scr", key);
    return v.empty() ? "" : v[0];
}

// ---- Texts ----

TEST(ScreenFit, EveryOutroLineFitsTheScreenInTheOutroFont) {
    const std::vector<std::string> lines = values_of(DIST + "/SCRIPT/in.scr", "outro");
    ASSERT_FALSE(lines.empty());
    Font outro(in_script_value("font"));
    ASSERT_NE(outro.picture.s, nullptr);
    for (const std::string& line : lines) {
        // The outro is written centred; its blanks are the font's empty "_".
        EXPECT_LE(outro.width(line), SCREEN_W - 2 * SIDE_MARGIN) << "outro line " << line;
    }
}

struct LevelEntry {
    std::string folder, code;
};
std::vector<LevelEntry> shipped_levels() {
    std::vector<std::string> w = words_of(DIST + "/SCRIPT/levels.scr");
    std::vector<LevelEntry> levels;
    for (size_t i = 0; i + 2 < w.size(); i += 3) levels.push_back({w[i], w[i + 1]});
    return levels;
}

std::string menu_value(const std::string& key) {
    std::vector<std::string> v = values_of(DIST + "/SCRIPT/menu.scr", key);
    return v.empty() ? "" : v[0];
}

std::vector<int> numbers(const std::string& joined) {
    std::vector<int> out;
    std::stringstream in(joined);
    std::string part;
    while (std::getline(in, part, ',')) out.push_back(std::atoi(part.c_str()));
    return out;
}

TEST(ScreenFit, EachLevelCodeFitsThePrepareScreen) {
    Font menu(menu_value("font"));
    ASSERT_NE(menu.picture.s, nullptr);
    const std::vector<LevelEntry> levels = shipped_levels();
    ASSERT_FALSE(levels.empty());
    for (const LevelEntry& level : levels) {
        // images.scr: "misc FILE x,y", the prepare screen second; its x, y is where the code goes.
        std::vector<std::string> w = words_of(DIST + "/SCRIPT/" + level.folder + "/images.scr");
        std::vector<int> at;
        int seen = 0;
        for (size_t i = 0; i + 2 < w.size(); ++i)
            if (w[i] == "misc" && seen++ == 1) at = numbers(w[i + 2]);
        ASSERT_EQ(at.size(), 2u) << level.folder;
        EXPECT_GE(at[0], SIDE_MARGIN) << level.folder;
        EXPECT_LE(at[0] + menu.width(level.code), SCREEN_W - SIDE_MARGIN) << level.folder << " code " << level.code;
        EXPECT_LE(at[1] + menu.font.height, SCREEN_H) << level.folder;
    }
}

TEST(ScreenFit, TypedTextsFitTheScreen) {
    Font menu(menu_value("font"));
    ASSERT_NE(menu.picture.s, nullptr);
    // The code entry: x, y, widest text.
    std::vector<int> code = numbers(menu_value("c_pos"));
    ASSERT_EQ(code.size(), 3u);
    EXPECT_LE(code[0] + code[2], SCREEN_W - SIDE_MARGIN);
    // The high-score name: at most seven characters, the widest the font has.
    std::vector<int> name_at = numbers(menu_value("high_souradnice"));
    ASSERT_EQ(name_at.size(), 2u);
    EXPECT_LE(name_at[0] + menu.width("WWWWWWW"), SCREEN_W - SIDE_MARGIN);
    EXPECT_LE(name_at[1] + menu.font.height, SCREEN_H);
}

// The top ten writes the name at x, the score ("%11d") centred and the level ("%3d") at
// screen width - 10 - x, each row ten_souradnice[2] below the last.
TEST(ScreenFit, TopTenColumnsAlignAndStayApart) {
    Font menu(menu_value("font"));
    ASSERT_NE(menu.picture.s, nullptr);
    std::vector<int> ten = numbers(menu_value("ten_souradnice"));
    ASSERT_EQ(ten.size(), 3u);
    char text[32];
    std::snprintf(text, sizeof text, "%11d", 0);
    const int score_width = menu.width(text);
    std::snprintf(text, sizeof text, "%3d", 0);
    const int level_width = menu.width(text);
    // Every number of the same padded length is as wide as any other: the right edges line up.
    for (int value : {1, 7, 42, 600, 1100, 9500, 12000, 123456, 99999999}) {
        std::snprintf(text, sizeof text, "%11d", value);
        EXPECT_EQ(menu.width(text), score_width) << "score " << value;
    }
    for (int level = 1; level <= 99; ++level) {
        std::snprintf(text, sizeof text, "%3d", level);
        EXPECT_EQ(menu.width(text), level_width) << "level " << level;
    }
    const int score_left = (SCREEN_W - score_width) / 2, score_right = score_left + score_width;
    const int level_left = SCREEN_W - 10 - ten[0];
    // The score is padded with blanks: the widest name ends before the digits of a seven-digit score.
    const int digits_left = score_left + menu.width("    ");  // 11 - 7 blanks
    EXPECT_LT(ten[0] + menu.width("WWWWWWW"), digits_left) << "the widest name runs into the scores";
    EXPECT_LT(score_right, level_left);
    EXPECT_LE(level_left + level_width, SCREEN_W - SIDE_MARGIN);
    EXPECT_LE(ten[1] + 9 * ten[2] + menu.font.height, SCREEN_H);
    EXPECT_GE(ten[2], menu.font.height - 1) << "rows overlap";
}

// ---- The panel ----

// What one level shows at once: its panel file's pictures and points, its weapons' icons, its
// bonus kinds and its monster types.
struct LevelPanel {
    std::vector<std::string> pictures;     // the 13 files of panel.scr
    std::vector<std::vector<int>> points;  // its 9 points
    std::vector<std::string> weapon_icons, bonus_pictures;
    int longest_bonus = 0;
    struct Type {
        std::string icon;
        int count;
    };
    std::vector<Type> types;
};

LevelPanel read_level(const std::string& folder) {
    const std::string scripts = DIST + "/SCRIPT/" + folder + "/";
    LevelPanel level;
    std::vector<std::string> panel = words_of(scripts + "panel.scr");
    if (panel.size() < 22) return level;
    level.pictures.assign(panel.begin(), panel.begin() + 13);
    for (size_t i = 13; i < 22; ++i) level.points.push_back(numbers(panel[i]));
    level.weapon_icons = values_of(scripts + "weapons.scr", "menu");
    level.bonus_pictures = values_of(scripts + "bonusy.scr", "bitmap");
    for (const std::string& v : values_of(scripts + "bonusy.scr", "pouzivani"))
        level.longest_bonus = std::max(level.longest_bonus, std::atoi(v.c_str()));
    std::vector<std::string> icons = values_of(scripts + "potvory.scr", "skore_b");
    std::vector<std::string> counts = values_of(scripts + "potvory.scr", "pocet");
    for (size_t i = 0; i < icons.size() && i < counts.size(); ++i)
        level.types.push_back({icons[i], std::atoi(counts[i].c_str())});
    return level;
}

int laser_units() {
    std::vector<std::string> v = values_of(DIST + "/SCRIPT/misc.scr", "laser");
    return v.empty() ? 0 : std::atoi(v[0].c_str());
}

// panel.scr's pictures and points by their place in the file.
enum PanelPicture { BACKGROUND,
                    HEAT_FRAME,
                    UNUSED,
                    SCORE_LABEL,
                    HEAT_FILL,
                    LAMP,
                    LIFE,
                    LIFE_LOST,
                    PLANE_CALL,
                    DIGITS,
                    TIME_DIGITS,
                    TALLY_ONE,
                    TALLY_TEN };
enum PanelPoint { AT_BACKGROUND,
                  AT_LIFE,
                  AT_PLANES,
                  AT_HEAT_FRAME,
                  AT_UNUSED,
                  AT_HEAT_FILL,
                  AT_LAMP,
                  AT_LABEL,
                  AT_SCORE };
// The widest score the panel is laid out for.
constexpr int SCORE_DIGITS = 7;
// The rivets of every glass plate stand this far in from its corners.
constexpr int RIVET_INSET = 11, RIVET_REACH = 3;

// Bonus timers the backing in the bottom-left corner holds; more stack on above it.
constexpr int BONUS_ROWS_ON_BACKING = 5;

// The drawn pixels of pictures placed on the screen, and the connected parts they form. The
// panel's background is drawn first: its parts are the backings the readouts must sit on.
struct ScreenMask {
    std::vector<int> part = std::vector<int>(size_t(SCREEN_W) * SCREEN_H, -1);  // -1: the sea
    std::vector<Box> parts;                                                     // their boxes

    int at(int x, int y) const {
        return x < 0 || y < 0 || x >= SCREEN_W || y >= SCREEN_H ? -1 : part[size_t(y) * SCREEN_W + x];
    }
};

// The backings of a panel background placed at (x, y): its drawn pixels on the screen, split into
// parts of touching (8-neighbour) pixels.
ScreenMask backings_of(const std::string& file, int at_x, int at_y) {
    ScreenMask mask;
    Picture p(DIST + "/" + file);
    if (!p.s || p.s->format->BytesPerPixel != 1) {
        ADD_FAILURE() << file << " cannot be read as an 8-bit picture";
        return mask;
    }
    const uint8_t* px = static_cast<const uint8_t*>(p.s->pixels);
    std::vector<uint8_t> drawn(mask.part.size(), 0);
    for (int y = 0; y < p.s->h; ++y)
        for (int x = 0; x < p.s->w; ++x) {
            const int sx = at_x + x, sy = at_y + y;
            if (sx >= 0 && sy >= 0 && sx < SCREEN_W && sy < SCREEN_H && px[y * p.s->pitch + x] != px[0])
                drawn[size_t(sy) * SCREEN_W + sx] = 1;
        }
    std::vector<int> stack;
    for (int start = 0; start < SCREEN_W * SCREEN_H; ++start) {
        if (!drawn[size_t(start)] || mask.part[size_t(start)] >= 0) continue;
        const int id = int(mask.parts.size());
        int x0 = SCREEN_W, y0 = SCREEN_H, x1 = -1, y1 = -1;
        mask.part[size_t(start)] = id;
        stack.push_back(start);
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            const int x = i % SCREEN_W, y = i / SCREEN_W;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= SCREEN_W || ny >= SCREEN_H) continue;
                    const size_t n = size_t(ny) * SCREEN_W + nx;
                    if (drawn[n] && mask.part[n] < 0) {
                        mask.part[n] = id;
                        stack.push_back(int(n));
                    }
                }
        }
        mask.parts.push_back({"backing " + std::to_string(id), x0, y0, x1 - x0 + 1, y1 - y0 + 1});
    }
    return mask;
}

// Where a readout lies on the backings: the one backing under all of its pixels, or -1 with a
// failure naming the first pixel that lies over the sea or on another backing.
class Footprint {
public:
    Footprint(const ScreenMask& mask, std::string name) : mask_(mask), name_(std::move(name)) {}

    // Every drawn pixel of a picture with its corner at (x, y).
    void picture(const std::string& file, int x, int y) {
        Picture p(DIST + "/" + file);
        if (!p.s || p.s->format->BytesPerPixel != 1) {
            ADD_FAILURE() << file << " cannot be read as an 8-bit picture";
            return;
        }
        const uint8_t* px = static_cast<const uint8_t*>(p.s->pixels);
        for (int j = 0; j < p.s->h; ++j)
            for (int i = 0; i < p.s->w; ++i)
                if (px[j * p.s->pitch + i] != px[0]) pixel(x + i, y + j);
    }
    // Every pixel of a box (digits, whose cells change as they count).
    void box(const Box& b) {
        for (int j = 0; j < b.h; ++j)
            for (int i = 0; i < b.w; ++i) pixel(b.x + i, b.y + j);
    }
    int backing() const { return failed_ ? -1 : backing_; }

private:
    void pixel(int x, int y) {
        if (failed_) return;
        const int here = mask_.at(x, y);
        if (here < 0 || (backing_ >= 0 && here != backing_)) {
            failed_ = true;
            ADD_FAILURE() << name_ << ": pixel (" << x << "," << y << ") lies "
                          << (here < 0 ? "over the sea" : "on another backing than the rest");
            return;
        }
        backing_ = here;
    }
    const ScreenMask& mask_;
    std::string name_;
    int backing_ = -1;
    bool failed_ = false;
};

class PanelOfLevel : public testing::TestWithParam<std::string> {};

TEST_P(PanelOfLevel, ItemsTallyAndBonusTimersLieInsideTheScreenApartOnTheirBackings) {
    const LevelPanel level = read_level(GetParam());
    ASSERT_EQ(level.pictures.size(), 13u);
    ASSERT_EQ(level.points.size(), 9u);
    for (const auto& p : level.points) ASSERT_EQ(p.size(), 2u);
    auto placed = [&](int picture, int point, const std::string& name) {
        return opaque_box(level.pictures[size_t(picture)], name)
            .moved(level.points[size_t(point)][0], level.points[size_t(point)][1]);
    };
    const ScreenMask backings =
        backings_of(level.pictures[BACKGROUND], level.points[AT_BACKGROUND][0], level.points[AT_BACKGROUND][1]);

    // On the plate: the backing under the score.
    const int plate_part = backings.at(level.points[AT_SCORE][0], level.points[AT_SCORE][1]);
    ASSERT_GE(plate_part, 0) << "the score does not stand on the panel's plate";
    Box plate = backings.parts[size_t(plate_part)];
    plate.name = "panel plate";
    std::vector<Box> on_plate;
    on_plate.push_back(join("life gauge", placed(LIFE, AT_LIFE, ""), placed(LIFE_LOST, AT_LIFE, "")));
    on_plate.push_back(join("heat gauge", placed(HEAT_FRAME, AT_HEAT_FRAME, ""), placed(HEAT_FILL, AT_HEAT_FILL, "")));
    on_plate.push_back(placed(LAMP, AT_LAMP, "fire lamp"));
    on_plate.push_back(placed(SCORE_LABEL, AT_LABEL, "score label"));
    const Size digits = size_of(level.pictures[DIGITS]);
    on_plate.push_back({"score", level.points[AT_SCORE][0], level.points[AT_SCORE][1], digits.w / 10 * SCORE_DIGITS,
                        digits.h});
    Box planes{"plane calls"};
    const Size call = size_of(level.pictures[PLANE_CALL]);
    const Box call_box = opaque_box(level.pictures[PLANE_CALL], "");
    for (int i = 0; i < laser_units(); ++i)
        planes = join("plane calls", planes,
                      call_box.moved(level.points[AT_PLANES][0] + i * (call.w + 1), level.points[AT_PLANES][1]));
    on_plate.push_back(planes);

    std::vector<Box> rivets;
    for (int x : {plate.x + RIVET_INSET, plate.x + plate.w - 1 - RIVET_INSET})
        for (int y : {plate.y + RIVET_INSET, plate.y + plate.h - 1 - RIVET_INSET})
            rivets.push_back({"rivet", x - RIVET_REACH, y - RIVET_REACH, 2 * RIVET_REACH + 1, 2 * RIVET_REACH + 1});
    for (size_t i = 0; i < on_plate.size(); ++i) {
        EXPECT_TRUE(inside(on_plate[i], plate)) << describe(on_plate[i]) << " is not on " << describe(plate);
        for (const Box& rivet : rivets) EXPECT_FALSE(overlap(on_plate[i], rivet)) << describe(on_plate[i]) << " covers a rivet";
        for (size_t j = i + 1; j < on_plate.size(); ++j)
            EXPECT_FALSE(overlap(on_plate[i], on_plate[j])) << describe(on_plate[i]) << " and " << describe(on_plate[j]);
    }

    // Over the sea, each on its own backing.
    std::vector<Box> apart = {plate};
    Box weapon{"weapon icon"};
    for (const std::string& icon : level.weapon_icons) {
        const Size s = size_of(icon);
        weapon = join("weapon icon", weapon, opaque_box(icon, "").moved(SCREEN_W - s.w, 0));
    }
    apart.push_back(weapon);
    // As many bonuses in force as the backing holds, each with the most frames a bonus of the
    // level lasts.
    ASSERT_FALSE(level.bonus_pictures.empty());
    const Size time_digits = size_of(level.pictures[TIME_DIGITS]);
    const int time_width = int(std::to_string(level.longest_bonus).size()) * (time_digits.w / 10);
    std::vector<int> timer_parts;
    for (int n = 1; n <= BONUS_ROWS_ON_BACKING; ++n) {
        const std::string& picture = level.bonus_pictures[size_t(n - 1) % level.bonus_pictures.size()];
        const Size s = size_of(picture);
        const int y = SCREEN_H - s.h * n - 1;
        const Box time{"", 1 + s.w + 1, y, time_width, time_digits.h};
        Box timer = join("bonus timer " + std::to_string(n), opaque_box(picture, "").moved(1, y), time);
        apart.push_back(timer);
        Footprint on(backings, timer.name);
        on.picture(picture, 1, y);
        on.box(time);
        timer_parts.push_back(on.backing());
    }
    // Every monster type's tally row, from the level's start until its last monster is left.
    ASSERT_FALSE(level.types.empty());
    const Size one = size_of(level.pictures[TALLY_ONE]), ten = size_of(level.pictures[TALLY_TEN]);
    const Box one_box = opaque_box(level.pictures[TALLY_ONE], ""), ten_box = opaque_box(level.pictures[TALLY_TEN], "");
    const int last = int(level.types.size()) - 1;
    const int first_height = size_of(level.types[0].icon).h;
    std::vector<int> tally_parts;
    for (int i = 0; i <= last; ++i) {
        const LevelPanel::Type& type = level.types[size_t(i)];
        const Size icon = size_of(type.icon);
        const int y = SCREEN_H / 2 - (first_height * last) / 2 + icon.h * i;
        Box rows{"tally rows of " + type.icon};
        for (int r = type.count; r >= 1; --r) {
            Footprint on(backings, "tally row of " + type.icon + " with " + std::to_string(r) + " left");
            Box row = opaque_box(type.icon, "").moved(1, y);
            on.picture(type.icon, 1, y);
            int x = 1 + icon.w + 1;
            for (int j = 0; j < r / 10; ++j) {
                row = join("", row, ten_box.moved(x + j * ten.w, y));
                on.picture(level.pictures[TALLY_TEN], x + j * ten.w, y);
            }
            x += (r / 10) * ten.w + 1;
            for (int j = 0; j < r % 10; ++j) {
                row = join("", row, one_box.moved(x + j * one.w, y));
                on.picture(level.pictures[TALLY_ONE], x + j * one.w, y);
            }
            rows = join(rows.name, rows, row);
            tally_parts.push_back(on.backing());
        }
        apart.push_back(rows);
    }
    const Box screen_box{"screen", 0, 0, SCREEN_W, SCREEN_H};
    for (size_t i = 0; i < apart.size(); ++i) {
        EXPECT_TRUE(inside(apart[i], screen_box)) << describe(apart[i]) << " is not whole on the screen";
        for (size_t j = i + 1; j < apart.size(); ++j)
            EXPECT_FALSE(overlap(apart[i], apart[j])) << describe(apart[i]) << " and " << describe(apart[j]);
    }
    // The tally on one backing, the timers on another, neither of them the plate.
    ASSERT_FALSE(tally_parts.empty());
    for (int part : tally_parts) EXPECT_EQ(part, tally_parts[0]) << "the tally's rows stand on different backings";
    for (int part : timer_parts) EXPECT_EQ(part, timer_parts[0]) << "the bonus timers stand on different backings";
    EXPECT_NE(tally_parts[0], plate_part) << "the tally stands on the panel's plate";
    EXPECT_NE(timer_parts[0], plate_part) << "the bonus timers stand on the panel's plate";
    EXPECT_NE(tally_parts[0], timer_parts[0]) << "the tally and the bonus timers share a backing";
}

std::vector<std::string> level_folders() {
    std::vector<std::string> folders;
    for (const LevelEntry& level : shipped_levels()) folders.push_back(level.folder);
    return folders;
}

INSTANTIATE_TEST_SUITE_P(Shipped, PanelOfLevel, testing::ValuesIn(level_folders()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// The panel shows the level's number: each level has a panel picture of its own, in the picture
// folder of its place in the level list (the media generator writes that number into it), and no
// two levels' panel pictures look the same.
TEST(ScreenFit, EachLevelShowsItsOwnNumberedPanel) {
    const std::vector<std::string> folders = level_folders();
    ASSERT_FALSE(folders.empty());
    std::vector<std::string> files;
    for (size_t i = 0; i < folders.size(); ++i) {
        const LevelPanel level = read_level(folders[i]);
        ASSERT_EQ(level.pictures.size(), 13u) << folders[i];
        const std::string folder = "GFX/LEVEL" + std::to_string(i + 1) + "/";
        EXPECT_EQ(level.pictures[BACKGROUND].compare(0, folder.size(), folder), 0)
            << folders[i] << " is level " << i + 1 << " but shows the panel " << level.pictures[BACKGROUND];
        files.push_back(level.pictures[BACKGROUND]);
    }
    for (size_t i = 0; i < files.size(); ++i)
        for (size_t j = i + 1; j < files.size(); ++j) {
            Picture a(DIST + "/" + files[i]), b(DIST + "/" + files[j]);
            ASSERT_TRUE(a.s && b.s) << files[i] << ", " << files[j];
            bool same = a.s->w == b.s->w && a.s->h == b.s->h;
            for (int y = 0; same && y < a.s->h; ++y)
                same = std::memcmp(static_cast<uint8_t*>(a.s->pixels) + y * a.s->pitch,
                                   static_cast<uint8_t*>(b.s->pixels) + y * b.s->pitch, size_t(a.s->w)) == 0;
            EXPECT_FALSE(same) << folders[i] << " and " << folders[j] << " show the same panel";
        }
}

// The mean colour of a picture's drawn pixels.
struct Mean {
    double r = 0, g = 0, b = 0;
};
Mean mean_colour(const std::string& file) {
    Picture p(DIST + "/" + file);
    Mean m;
    if (!p.s || p.s->format->BytesPerPixel != 1) return m;
    const uint8_t* px = static_cast<const uint8_t*>(p.s->pixels);
    int n = 0;
    for (int y = 0; y < p.s->h; ++y)
        for (int x = 0; x < p.s->w; ++x) {
            uint8_t i = px[y * p.s->pitch + x];
            if (i == px[0]) continue;
            const SDL_Color& c = p.s->format->palette->colors[i];
            m.r += c.r;
            m.g += c.g;
            m.b += c.b;
            ++n;
        }
    if (n) m = {m.r / n, m.g / n, m.b / n};
    return m;
}

// Marks drawn side by side keep clear columns between them, and a ten-mark does not pass for a
// one-mark: it is at least twice as wide and of another colour.
TEST(ScreenFit, TallyMarksAreCountableAndDistinct) {
    const LevelPanel level = read_level(shipped_levels().at(0).folder);
    ASSERT_EQ(level.pictures.size(), 13u);
    const std::string one_file = level.pictures[TALLY_ONE], ten_file = level.pictures[TALLY_TEN];
    const Size one = size_of(one_file), ten = size_of(ten_file);
    const Box one_box = opaque_box(one_file, ""), ten_box = opaque_box(ten_file, "");
    EXPECT_GE(one.w - one_box.w, 2) << "one-marks side by side run together";
    EXPECT_GE(ten.w - ten_box.w, 2) << "ten-marks side by side run together";
    EXPECT_GE(ten_box.w, 2 * one_box.w);
    const Mean a = mean_colour(one_file), b = mean_colour(ten_file);
    EXPECT_GE(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 80.0) << "the marks share a colour";
}

// The groups of 4-neighbour pixels of a picture that pass a test, counted.
int groups_of(const Picture& p, const std::function<bool(int x, int y)>& in) {
    std::vector<uint8_t> seen(size_t(p.s->w) * p.s->h, 0);
    int groups = 0;
    std::vector<std::pair<int, int>> stack;
    for (int y0 = 0; y0 < p.s->h; ++y0)
        for (int x0 = 0; x0 < p.s->w; ++x0) {
            if (seen[size_t(y0) * p.s->w + x0] || !in(x0, y0)) continue;
            ++groups;
            seen[size_t(y0) * p.s->w + x0] = 1;
            stack.push_back({x0, y0});
            while (!stack.empty()) {
                const auto [x, y] = stack.back();
                stack.pop_back();
                const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
                for (const auto& n : next) {
                    if (n[0] < 0 || n[1] < 0 || n[0] >= p.s->w || n[1] >= p.s->h) continue;
                    uint8_t& mark = seen[size_t(n[1]) * p.s->w + n[0]];
                    if (!mark && in(n[0], n[1])) {
                        mark = 1;
                        stack.push_back({n[0], n[1]});
                    }
                }
            }
        }
    return groups;
}

// The tally is counted, not read: the mark for one is a single pip, and the mark for ten is a
// card holding ten pips apart from each other (dark on the card, under half its brightness).
TEST(ScreenFit, TallyTenMarkHoldsTenPipsAndTheOneMarkIsOne) {
    const LevelPanel level = read_level(shipped_levels().at(0).folder);
    ASSERT_EQ(level.pictures.size(), 13u);
    Picture one(DIST + "/" + level.pictures[TALLY_ONE]), ten(DIST + "/" + level.pictures[TALLY_TEN]);
    ASSERT_TRUE(one.s && ten.s && one.s->format->BytesPerPixel == 1 && ten.s->format->BytesPerPixel == 1);
    auto index = [](const Picture& p, int x, int y) { return static_cast<const uint8_t*>(p.s->pixels)[y * p.s->pitch + x]; };
    auto drawn = [&](const Picture& p) { return [&p, &index](int x, int y) { return index(p, x, y) != index(p, 0, 0); }; };
    EXPECT_EQ(groups_of(one, drawn(one)), 1) << "the mark for one is not a single pip";
    ASSERT_EQ(groups_of(ten, drawn(ten)), 1) << "the mark for ten is not a single card";
    auto brightness = [&](int x, int y) {
        const SDL_Color& c = ten.s->format->palette->colors[index(ten, x, y)];
        return c.r + c.g + c.b;
    };
    int brightest = 0;
    for (int y = 0; y < ten.s->h; ++y)
        for (int x = 0; x < ten.s->w; ++x)
            if (drawn(ten)(x, y)) brightest = std::max(brightest, brightness(x, y));
    EXPECT_EQ(groups_of(ten, [&](int x, int y) { return drawn(ten)(x, y) && 2 * brightness(x, y) < brightest; }), 10)
        << "the card for ten does not show ten separate pips";
}

// Two bonus timers in the stack never look alike: the pictures of any two kinds differ in at
// least a fifth of their pixels.
TEST(ScreenFit, BonusTimerPicturesDifferFromEachOther) {
    std::vector<std::string> files;
    for (const std::string& folder : level_folders())
        for (const std::string& f : read_level(folder).bonus_pictures)
            if (std::find(files.begin(), files.end(), f) == files.end()) files.push_back(f);
    ASSERT_GE(files.size(), 2u);
    for (size_t i = 0; i < files.size(); ++i)
        for (size_t j = i + 1; j < files.size(); ++j) {
            Picture a(DIST + "/" + files[i]), b(DIST + "/" + files[j]);
            ASSERT_TRUE(a.s && b.s);
            if (a.s->w != b.s->w || a.s->h != b.s->h) continue;  // different sizes differ anyway
            int differing = 0;
            for (int y = 0; y < a.s->h; ++y)
                for (int x = 0; x < a.s->w; ++x) {
                    const SDL_Color& ca =
                        a.s->format->palette->colors[static_cast<uint8_t*>(a.s->pixels)[y * a.s->pitch + x]];
                    const SDL_Color& cb =
                        b.s->format->palette->colors[static_cast<uint8_t*>(b.s->pixels)[y * b.s->pitch + x]];
                    if (std::abs(ca.r - cb.r) + std::abs(ca.g - cb.g) + std::abs(ca.b - cb.b) > 96) ++differing;
                }
            EXPECT_GE(differing * 5, a.s->w * a.s->h) << files[i] << " and " << files[j] << " look alike";
        }
}

}  // namespace
