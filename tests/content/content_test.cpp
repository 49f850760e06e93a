// The shipped game content: every script reads the way its loader reads it, every file a script
// names was generated, the pictures are 8-bit palettized, the fonts carry their marker row, and
// the campaign's numbers agree with the pictures they describe.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/support.h"
#include "tools/check/check.h"

namespace {

// Has no slash at its end, unlike SOURCE_SCRIPTS below, so a "/" must be put between it and a
// file's name.
const std::string DIST = KELPWAR_DIST_DIR;
const std::string SOURCE_SCRIPTS = std::string(KELPWAR_SOURCE_DIR) + "/data/SCRIPT/";

using test::words_of;

// True if strtol uses up the whole word: "-12" passes, while "12x" stops at the x and fails. The
// empty word needs its own test, because strtol would stop at its end at once and it would look
// like a number.
bool is_int(const std::string& s) {
    if (s.empty()) return false;
    char* end = nullptr;
    std::strtol(s.c_str(), &end, 10);
    return *end == '\0';
}

// Checks for `count` whole numbers joined by commas. With a count of 2, "12,34" passes, "12" fails
// for want of a second part, and "12,34,5" fails because a third is left over.
bool is_pair(const std::string& s, int count) {
    std::stringstream in(s);
    for (int i = 0; i < count; ++i) {
        std::string part;
        if (!std::getline(in, part, ',') || !is_int(part)) return false;
    }
    std::string rest;
    return !std::getline(in, rest);
}

// Owns the loaded picture and frees it at the end of its scope, so it must not be copied. If
// loading fails, s is null, and callers have to test it before they ask for pixels.
struct Surface {
    SDL_Surface* s;
    explicit Surface(const std::string& path) : s(SDL_LoadBMP(path.c_str())) {}
    ~Surface() {
        if (s) SDL_FreeSurface(s);
    }
    // Rows are `pitch` bytes apart, which can be more than the width because rows are padded. One
    // byte per pixel is assumed, so this holds only for 8-bit pictures, and x and y must lie
    // inside the picture.
    uint8_t pixel(int x, int y) const { return static_cast<uint8_t*>(s->pixels)[y * s->pitch + x]; }
    // Looks the pixel's number up in the palette, so the marker is recognised by its colour,
    // whatever number it has in a given picture.
    bool magenta(int x, int y) const {
        SDL_Color c = s->format->palette->colors[pixel(x, y)];
        return c.r == 255 && c.g == 0 && c.b == 255;
    }
};

// ---- Reading a keyed script the way the loaders do ----
//
// The key tables and the walk are kelpwar-check's (tools/check): the checker and this test read
// every script the same way.

using kelpcheck::Key;
using kelpcheck::Script;
using kelpcheck::Value;

// The kind is a script's bare file name, such as "delo.scr". It must be one the checker has a key
// table for, since the pointer is dereferenced at once.
const Script& script_of(const std::string& kind) { return *kelpcheck::keyed_script(kind); }

// Walks a keyed script; problems go to `problems`, values to the result.
std::vector<Value> read_keyed(const std::string& path, const Script& script, std::vector<std::string>& problems) {
    // The checker's problems are turned into text and added to the caller's list, which is not
    // cleared, so one list can gather the problems of many scripts.
    std::vector<kelpcheck::Problem> found;
    std::vector<Value> values = kelpcheck::read_keyed(kelpcheck::words_of(path), script, path, found);
    for (const kelpcheck::Problem& p : found) problems.push_back(kelpcheck::format(p));
    return values;
}

std::vector<std::string> level_directories() {
    std::vector<std::string> dirs;
    std::vector<std::string> w = words_of(SOURCE_SCRIPTS + "levels.scr");
    // The list is made of groups of three words, of which the first is the level's folder. The
    // bound keeps an incomplete group at the end out.
    for (size_t i = 0; i + 2 < w.size(); i += 3) dirs.push_back(w[i]);
    return dirs;
}

// Every script of the game: global ones and the seven of each level.
std::vector<std::pair<std::string, std::string>> all_scripts() {
    // Pairs of a path below SOURCE_SCRIPTS and the kind that selects the key table. For a level
    // the two differ: "LEVEL1/delo.scr" goes with "delo.scr". With twelve levels this gives 3 + 12
    // x 5 = 63 scripts. images.scr and panel.scr have no place here, as the tests read them word
    // by word.
    std::vector<std::pair<std::string, std::string>> out = {
        {"misc.scr", "misc.scr"}, {"menu.scr", "menu.scr"}, {"in.scr", "in.scr"}};
    for (const std::string& d : level_directories())
        for (const char* f : {"weapons.scr", "delo.scr", "potvory.scr", "plane.scr", "bonusy.scr"})
            out.push_back({d + "/" + f, f});
    return out;
}

bool exists_in_dist(const std::string& file) {
    FILE* f = std::fopen((DIST + "/" + file).c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

class Content : public ::testing::Test {
protected:
    // Starts SDL without any subsystem, so loading pictures and sounds needs no window or sound
    // device. If it fails, the test's body is not run.
    void SetUp() override { ASSERT_EQ(SDL_Init(0), 0); }
    void TearDown() override { SDL_Quit(); }
};

// The checker's warnings that the shipped content means, each with its reason. Any other warning
// fails the content test, and so does an entry here that the checker no longer gives.
struct AllowedWarning {
    const char* warning;  // as kelpwar-check prints it, after the game folder's path
    const char* reason;
};
// The text is compared whole, with the line number in it, so an entry must be updated when lines
// are added or removed above the place it names.
const AllowedWarning ALLOWED_WARNINGS[] = {
    {"SCRIPT/LEVEL1/bonusy.scr:7: warning: bonus kind #0: sance 1.0: it never appears",
     "the first level drops no bonus, but a level needs at least one kind: its one kind never appears"},
};

// kelpwar-check on the built game folder: the shipped content and the checker agree. An error
// fails, and so does a warning that is not on the allow-list above.
TEST_F(Content, TheCheckerFindsNothingUnmeantInTheGameFolder) {
    // SetUp started no subsystem, so audio is started here for the check. SDL_Quit in TearDown
    // shuts it down again.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    kelpcheck::Options options;
    options.folder = DIST;
    std::vector<kelpcheck::Problem> problems = kelpcheck::check(options);
    // One flag for each allowed warning, set when the checker gives it. Flags still false at the
    // end reveal entries that are out of date.
    std::vector<bool> seen(std::size(ALLOWED_WARNINGS), false);
    for (const kelpcheck::Problem& p : problems) {
        const std::string shown = kelpcheck::format(p);
        bool allowed = false;
        for (size_t i = 0; i < std::size(ALLOWED_WARNINGS); ++i) {
            // The severity is compared as well as the text, so an error can never be excused by
            // the list.
            if (p.severity == kelpcheck::Severity::WARNING && shown == DIST + "/" + ALLOWED_WARNINGS[i].warning) {
                allowed = seen[i] = true;
            }
        }
        if (!allowed) ADD_FAILURE() << shown;
    }
    for (size_t i = 0; i < std::size(ALLOWED_WARNINGS); ++i)
        EXPECT_TRUE(seen[i]) << "allowed, but no longer given: " << ALLOWED_WARNINGS[i].warning;
}

TEST_F(Content, KeyedScriptsReadAsTheirLoadersReadThem) {
    std::vector<std::string> problems;
    for (const auto& [path, kind] : all_scripts()) {
        std::vector<Value> values = read_keyed(SOURCE_SCRIPTS + path, script_of(kind), problems);
        // A script that yields no values at all would have little to complain about, so emptiness
        // counts as a failure of its own.
        EXPECT_FALSE(values.empty()) << path;
    }
    for (const std::string& p : problems) ADD_FAILURE() << p;
}

TEST_F(Content, EveryNamedFileWasGeneratedAndLoads) {
    std::vector<std::string> problems;
    // A set, because levels may share files: each file is then loaded and judged once, however
    // many scripts name it.
    std::set<std::string> named;
    for (const auto& [path, kind] : all_scripts()) {
        const Script& script = script_of(kind);
        // The key table decides which values are files: those whose format starts with P or S. A
        // value containing "NULL" stands for no file and is left out.
        for (const Value& v : read_keyed(SOURCE_SCRIPTS + path, script, problems))
            for (const Key& k : script.keys)
                if (v.key == k.key && (k.values[0] == 'P' || k.values[0] == 'S') && v.text.find("NULL") == std::string::npos)
                    named.insert(v.text);
    }
    // images.scr, panel.scr: every word that is a path.
    for (const std::string& d : level_directories())
        for (const char* f : {"images.scr", "panel.scr"})
            for (const std::string& w : words_of(SOURCE_SCRIPTS + d + "/" + f))
                if (w.find('/') != std::string::npos) named.insert(w);
    // Guards against a walk that finds few names or none, in which case the loop below would pass
    // with hardly anything checked.
    EXPECT_GT(named.size(), 80u);
    for (const std::string& file : named) {
        if (!exists_in_dist(file)) {
            problems.push_back("missing in the game folder: " + file);
        } else if (file.size() > 4 && file.substr(file.size() - 4) == ".bmp") {
            Surface s(DIST + "/" + file);
            if (!s.s) problems.push_back("not a loadable BMP: " + file);
        } else if (file.size() > 4 && file.substr(file.size() - 4) == ".wav") {
            SDL_AudioSpec spec;
            Uint8* buffer = nullptr;
            Uint32 length = 0;
            if (!SDL_LoadWAV((DIST + "/" + file).c_str(), &spec, &buffer, &length)) {
                problems.push_back("not a loadable WAV: " + file);
            } else {
                if (spec.freq != 11025 || spec.format != AUDIO_U8) problems.push_back("not 8-bit 11025 Hz: " + file);
                // The lowest and highest sample start at the opposite ends, so the first sample
                // sets both. A sound without samples keeps 255 and 0, a difference of -255, and is
                // therefore reported as nearly silent.
                Uint8 low = 255, high = 0;
                for (Uint32 i = 0; i < length; ++i) low = std::min(low, buffer[i]), high = std::max(high, buffer[i]);
                // Unsigned 8-bit samples run from 0 to 255 around 128, so a sample at either end
                // counts as clipped. A sound between 100 and 155 spans only 55, less than 60, and
                // is reported below.
                if (low == 0 || high == 255) problems.push_back("clipped: " + file);
                if (high - low < 60) problems.push_back("nearly silent: " + file);
                SDL_FreeWAV(buffer);
            }
        } else {
            problems.push_back("neither a picture nor a sound: " + file);
        }
    }
    for (const std::string& p : problems) ADD_FAILURE() << p;
}

TEST_F(Content, EveryGeneratedPictureIsEightBitWithThePalette) {
    FILE* list = popen(("find " + DIST + "/GFX -name '*.bmp'").c_str(), "r");
    ASSERT_TRUE(list);
    char line[512];
    int count = 0;
    while (std::fgets(line, sizeof line, list)) {
        std::string path(line);
        // fgets keeps the line break, which is not part of the file's name and would make loading
        // fail.
        path.erase(path.find_last_not_of("\n") + 1);
        Surface s(path);
        ASSERT_TRUE(s.s) << path;
        EXPECT_EQ(s.s->format->BitsPerPixel, 8) << path;
        ASSERT_TRUE(s.s->format->palette) << path;
        EXPECT_EQ(s.s->format->palette->ncolors, 256) << path;
        ++count;
    }
    // pclose gives the exit status of find, so a missing folder is reported as such and not only
    // as too few pictures.
    EXPECT_EQ(pclose(list), 0) << "find over " << DIST << "/GFX failed";
    EXPECT_GT(count, 90);
}

TEST_F(Content, FontsHaveTheirMarkerRowOf109Glyphs) {
    for (const char* font : {"GFX/FONTS/menu.bmp", "GFX/FONTS/outro.bmp"}) {
        Surface s(DIST + "/" + font);
        ASSERT_TRUE(s.s) << font;
        // Run r of magenta columns fills edges[2r] and edges[2r + 1], so glyph g lies from
        // edges[2g + 1] up to, but not including, edges[2g + 2]. The 109 glyphs need 110 runs,
        // which makes 220 edges, and the last glyph, 108, lies between edges 217 and 218.
        std::vector<int> edges;  // first column of each run, then the first column after it
        for (int x = 0; x < s.s->w; ++x)
            if (s.magenta(x, 0) && (x == 0 || !s.magenta(x - 1, 0))) {
                edges.push_back(x);
                int end = x;
                while (end < s.s->w && s.magenta(end, 0)) ++end;
                edges.push_back(end);
            }
        // Has to stop the test on a mismatch, because the glyph loop below indexes edges on the
        // strength of this count.
        ASSERT_EQ(edges.size(), 2u * 110) << font;  // a run before every glyph and one after the last
        for (size_t i = 1; i < edges.size(); ++i) EXPECT_LT(edges[i - 1], edges[i]) << font << " edge " << i;
        EXPECT_FALSE(s.magenta(0, s.s->h - 1)) << font << ": the transparent colour is not the marker";
        // Every glyph but the gap of the outro's "_" draws something.
        uint8_t paper = s.pixel(0, s.s->h - 1);
        for (int g = 0; g < 109; ++g) {
            bool ink = false;
            // Starts at row 1, since row 0 holds the markers. Any pixel that differs from the
            // bottom-left one counts as ink, and the first found ends both loops.
            for (int x = edges[2 * g + 1]; x < edges[2 * g + 2] && !ink; ++x)
                for (int y = 1; y < s.s->h && !ink; ++y) ink = s.pixel(x, y) != paper;
            // Glyph numbers start at character 33, so "_", character 95, is glyph 62.
            bool gap = std::string(font) == "GFX/FONTS/outro.bmp" && g == '_' - 33;
            if (!gap) {
                EXPECT_TRUE(ink) << font << " glyph " << g;
            }
        }
    }
}

TEST_F(Content, LevelListAndTopTenAreWellFormed) {
    std::vector<std::string> w = words_of(SOURCE_SCRIPTS + "levels.scr");
    // Fixes the count before the loop reads words in threes, so w[i + 1] and w[i + 2] exist in
    // each round.
    ASSERT_EQ(w.size(), 36u);  // twelve levels in two acts: directory, code, par score
    std::set<std::string> codes;
    for (size_t i = 0; i < w.size(); i += 3) {
        EXPECT_TRUE(codes.insert(w[i + 1]).second) << "code used twice: " << w[i + 1];
        EXPECT_LT(w[i + 1].size(), 32u);
        EXPECT_TRUE(is_int(w[i + 2]) && std::atoi(w[i + 2].c_str()) > 0) << w[i + 2];
    }
    std::vector<std::string> t = words_of(SOURCE_SCRIPTS + "topten.scr");
    // Ten rows of three words: a name of at most 7 characters, a score, and a level from 1 to 12,
    // the number of groups in levels.scr.
    ASSERT_EQ(t.size(), 30u);
    // Starts at 1073741824, so the first score passes if it is no higher than that. Equal scores
    // may follow each other.
    long previous = 1L << 30;
    for (size_t i = 0; i < t.size(); i += 3) {
        EXPECT_LE(t[i].size(), 7u) << t[i];
        ASSERT_TRUE(is_int(t[i + 1]) && is_int(t[i + 2]));
        EXPECT_LE(std::atol(t[i + 1].c_str()), previous) << "the table is sorted, best first";
        previous = std::atol(t[i + 1].c_str());
        EXPECT_GE(std::atoi(t[i + 2].c_str()), 1);
        EXPECT_LE(std::atoi(t[i + 2].c_str()), int(w.size() / 3));
    }
}

// ---- The numbers of each level agree with the pictures and with each other ----

int strip_frames(const std::string& file) {
    // Frames are as wide as the picture is high: a strip of 320 x 40 has 8. A picture that is
    // missing or does not divide evenly gives -1, which equals no frame count, not even the 0 that
    // atoi makes of a missing value.
    Surface s(DIST + "/" + file);
    if (!s.s || s.s->h == 0 || s.s->w % s.s->h != 0) return -1;
    return s.s->w / s.s->h;  // square frames
}

// Collects one entry's values by key; if a key comes twice, the later value wins. Callers look
// keys up with [], so a missing key reads as an empty text, and atoi makes 0 of it.
std::map<std::string, std::string> entry_values(const std::vector<Value>& values, int entry) {
    std::map<std::string, std::string> out;
    for (const Value& v : values)
        if (v.entry == entry) out[v.key] = v.text;
    return out;
}

int count_entries(const std::vector<Value>& values) {
    // Entries count from 0, so the highest number plus one is their count. Without any values the
    // result is 0.
    int last = -1;
    for (const Value& v : values) last = std::max(last, v.entry);
    return last + 1;
}

class Level : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override { ASSERT_EQ(SDL_Init(0), 0); }
    void TearDown() override { SDL_Quit(); }
    std::vector<Value> read(const char* file) {
        std::vector<std::string> problems;
        // The problems are dropped here because KeyedScriptsReadAsTheirLoadersReadThem already
        // reports them for the same scripts.
        return read_keyed(SOURCE_SCRIPTS + GetParam() + "/" + file, script_of(file), problems);
    }
};

TEST_P(Level, NumbersMatchThePictures) {
    // The image set: sections and their counts.
    std::vector<std::string> img = words_of(SOURCE_SCRIPTS + GetParam() + "/images.scr");
    // Counted first because the other scripts refer to splashes and explosions by number, and
    // those numbers are checked against these counts further down.
    int splashes = 0, explosions = 0, colours = 0;
    std::string section;
    for (size_t i = 0; i < img.size(); ++i) {
        const std::string& w = img[i];
        if (w.find("[*") == 0) {
            section = w;
            if (w == "[*DNO]") ++i;
            continue;
        }
        if (w.find("[END]") != std::string::npos) {
            section.clear();
            continue;
        }
        // Each section has its own record length, and the loop's own ++i takes one word of it.
        // Here a record is a picture and its frame count, so i moves on by 1 more; a splash adds a
        // delay and moves by 2; an explosion has five words, two of them fixed labels, and moves
        // by 4.
        if (section == "[*BARVA]") {
            int frames = std::atoi(img[i + 1].c_str());
            Surface s(DIST + "/" + w);
            ASSERT_TRUE(s.s) << w;
            EXPECT_EQ(s.s->w % frames, 0) << w;
            ++colours, i += 1;
        } else if (section == "[*ZBLUNK]") {
            int frames = std::atoi(img[i + 1].c_str());
            Surface s(DIST + "/" + w);
            ASSERT_TRUE(s.s) << w;
            EXPECT_EQ(s.s->w % frames, 0) << w;
            EXPECT_GE(std::atoi(img[i + 2].c_str()), 1) << "splash delay of " << w;
            ++splashes, i += 2;
        } else if (section == "[*VYBUCH]") {
            EXPECT_EQ(img[i + 1], "pocet_snimku");
            EXPECT_EQ(img[i + 3], "doba");
            EXPECT_EQ(strip_frames(w), std::atoi(img[i + 2].c_str())) << w;
            ++explosions, i += 4;
        }
    }
    EXPECT_GE(colours, 1);
    EXPECT_GE(explosions, 3) << "0 monster death, 1 rising swirl, and the vessel's";

    std::vector<Value> weapons = read("weapons.scr");
    int weapon_count = count_entries(weapons), player_weapons = 0;
    for (int k = 0; k < weapon_count; ++k) {
        auto w = entry_values(weapons, k);
        int frames = std::atoi(w["pocet_snimku"].c_str());
        // The shot and its shadow are held to the same frame count.
        EXPECT_EQ(strip_frames(w["strela"]), frames) << w["strela"];
        EXPECT_EQ(strip_frames(w["stin"]), frames) << w["stin"];
        // An index from 0 into the splashes counted above: with 2 splashes, 1 is the highest that
        // passes.
        EXPECT_LT(std::atoi(w["zblunk"].c_str()), splashes);
        if (w["typ"] == "0") ++player_weapons;
    }
    EXPECT_GE(player_weapons, 3) << "light gun, spread and mortar";

    auto vessel = entry_values(read("delo.scr"), 0);
    EXPECT_EQ(strip_frames(vessel["image"]), std::atoi(vessel["pocet_snimku"].c_str()));
    EXPECT_LT(std::atoi(vessel["vybuch"].c_str()), explosions);
    EXPECT_GE(std::atoi(vessel["zivoty"].c_str()), 1);

    std::vector<Value> monsters = read("potvory.scr");
    int kinds = count_entries(monsters);
    EXPECT_GE(kinds, 1);
    for (int k = 0; k < kinds; ++k) {
        auto m = entry_values(monsters, k);
        EXPECT_EQ(strip_frames(m["bitmap"]), std::atoi(m["pocet_snimku"].c_str())) << m["bitmap"];
        // Strictly greater, so an interval whose two ends are equal fails, and likewise the depths
        // below.
        EXPECT_GT(std::atoi(m["horni_interval"].c_str()), std::atoi(m["dolni_interval"].c_str()));
        EXPECT_GT(std::atoi(m["hloubka_max"].c_str()), std::atoi(m["hloubka_min"].c_str()));
        EXPECT_GE(std::atoi(m["dolez"].c_str()), 1);
        EXPECT_GE(std::atoi(m["pocet"].c_str()), 1);
        // Either an index into weapons.scr or -1, which is accepted for monsters but not for the
        // planes below.
        int weapon = std::atoi(m["zbran"].c_str());
        EXPECT_TRUE(weapon == -1 || (weapon >= 0 && weapon < weapon_count)) << "zbran " << weapon;
    }

    std::vector<Value> planes = read("plane.scr");
    EXPECT_EQ(count_entries(planes), 2) << "the enemy bomber and the player's plane";
    for (int k = 0; k < 2; ++k) {
        auto p = entry_values(planes, k);
        EXPECT_EQ(p["bitmap#2"], "8");
        EXPECT_EQ(strip_frames(p["bitmap"]), 8);
        EXPECT_EQ(strip_frames(p["shadow"]), 8);
        int weapon = std::atoi(p["zbran"].c_str());
        EXPECT_TRUE(weapon >= 0 && weapon < weapon_count);
    }

    std::vector<Value> bonuses = read("bonusy.scr");
    EXPECT_GE(count_entries(bonuses), 1) << "monsters draw a bonus kind: at least one must exist";
    // The last value read must be the key that closes a kind, so a final kind cut off after an
    // earlier key is noticed.
    EXPECT_EQ(std::string(bonuses.back().key), "sance");  // the file ends with a complete kind
    std::vector<std::string> tail = words_of(SOURCE_SCRIPTS + GetParam() + "/bonusy.scr");
    EXPECT_EQ(tail.back(), "[END]");

    // The panel: 13 pictures (the third may be NULL), then 9 positions.
    std::vector<std::string> panel = words_of(SOURCE_SCRIPTS + GetParam() + "/panel.scr");
    ASSERT_EQ(panel.size(), 22u);
    // Words 13 to 21 are the positions, each written as two whole numbers with a comma between
    // them, such as "10,20".
    for (size_t i = 13; i < 22; ++i) EXPECT_TRUE(is_pair(panel[i], 2)) << panel[i];
    // The tenth picture holds the digits side by side, so its width must divide by ten: 100 pixels
    // give cells of 10.
    Surface digits(DIST + "/" + panel[9]);
    ASSERT_TRUE(digits.s);
    EXPECT_EQ(digits.s->w % 10, 0) << "ten equal digit cells";
}

// levels.scr is read when GoogleTest registers the tests, before any of them runs. A new level in
// the list is thus tested without a change here, but its folder's name becomes part of the test's
// name and may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Campaign, Level, ::testing::ValuesIn(level_directories()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
