// The shipped top-ten and high-score screens as the game draws them: every column of the table
// stays inside its row's band for every level number the campaign can reach, and the entry screen
// shows the score inside its plate between the name field and the frame; with a pad connected, the
// code and name fields tell how the pad enters letters below the plate. Each screen drawn is kept
// as a picture in the build's artifacts/screens.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/autoplay/autoplay.h"
#include "game/core/core.h"
#include "game/font/font.h"
#include "game/menu/menu.h"
#include "game/script/script.h"
#include "support/play_state.h"
#include "support/support.h"

namespace {

namespace fs = std::filesystem;

const std::string DIST = KELPWAR_DIST_DIR;
const std::string SHOTS = DIST + "/../artifacts/screens";
// Drawn text keeps at least this many pixels from the edges of the band or plate it stands in.
constexpr int MARGIN = 4;

struct Box {
    int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; empty when right < left
    bool empty() const { return right < left || bottom < top; }
    void add(int x, int y) {
        if (empty()) {
            *this = {x, y, x, y};
            return;
        }
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
    }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "(" << b.left << "," << b.top << ")-(" << b.right << "," << b.bottom << ")";
}

Uint32 pixel_of(SDL_Surface* s, int x, int y) {
    const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    switch (s->format->BytesPerPixel) {
        case 1:
            return row[x];
        case 2:
            return reinterpret_cast<const Uint16*>(row)[x];
        default:
            return reinterpret_cast<const Uint32*>(row)[x];
    }
}

SDL_Color colour_of(SDL_Surface* s, int x, int y) {
    SDL_Color c{};
    SDL_GetRGB(pixel_of(s, x, y), s->format, &c.r, &c.g, &c.b);
    return c;
}

bool is_gold(SDL_Color c) { return c.r > 150 && c.b < 100; }

class MenuScreens : public testing::Test {
protected:
    void SetUp() override {
        fs::copy(DIST, folder_.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        test::reset_play_state();
        screen = surface_;
        test::CapturedOutput quiet;
        load_level_list("SCRIPT/levels.scr");
        load_menu(menu_, "SCRIPT/menu.scr");
    }
    void TearDown() override {
        free_menu(menu_);
        current_font = BitmapFont{};
        test::reset_play_state();
    }
    // The pixels where the screen differs from the picture under it.
    Box drawn_in(SDL_Surface* picture, int x0, int y0, int x1, int y1) const {
        Box box;
        for (int y = std::max(y0, 0); y <= std::min(y1, screen->h - 1); ++y)
            for (int x = std::max(x0, 0); x <= std::min(x1, screen->w - 1); ++x)
                if (pixel_of(screen, x, y) != pixel_of(picture, x, y)) box.add(x, y);
        return box;
    }
    void keep(const std::string& name) const {
        fs::create_directories(SHOTS);
        SDL_SaveBMP(screen, (SHOTS + "/" + name + ".bmp").c_str());
    }

    test::TempFolder folder_;
    test::DummyScreen display_;
    SDL_Surface* surface_ = screen;  // set by display_, declared just above
    Menu menu_;
};

// The bands of the table's picture: the first row's band is found where the picture differs from
// the row below it (which has no band of its own), and every row's band lies ten_souradnice[2]
// lower than the one before.
TEST_F(MenuScreens, TopTenColumnsStayInsideTheirRowBandsForEveryLevelOfTheCampaign) {
    ASSERT_NE(menu_.top_ten, nullptr);
    ASSERT_NE(menu_.font, nullptr);
    ASSERT_GT(level_count, 0);
    const int step = menu_.ten_souradnice[2];
    const int middle = menu_.ten_souradnice[1] + 15;
    SDL_Surface* table = menu_.top_ten;
    auto banded = [&](int x, int y) { return pixel_of(table, x, y) != pixel_of(table, x, y + step); };
    ASSERT_TRUE(banded(320, middle)) << "no band behind the first row";
    Box band;
    band.left = band.right = 320;
    band.top = band.bottom = middle;
    while (band.left > 0 && banded(band.left - 1, middle)) --band.left;
    while (band.right < table->w - 1 && banded(band.right + 1, middle)) ++band.right;
    // Up and down a column clear of the headers: the plate's own colour is that of the row below.
    const Uint32 plate = pixel_of(table, 200, middle + step);
    auto plain = [&](int y) { return pixel_of(table, 200, y) == plate; };
    while (band.top > 0 && !plain(band.top - 1)) --band.top;
    while (band.bottom < table->h - 1 && !plain(band.bottom + 1)) ++band.bottom;
    int frame = band.right;
    while (frame < table->w - 1 && !is_gold(colour_of(table, frame, middle))) ++frame;
    EXPECT_LT(band.right + MARGIN, frame) << "the band reaches the gold frame";

    for (int level = 1; level <= level_count; ++level) {
        for (TopTenEntry& entry : top_ten_table.entries) {
            copy_bounded(entry.name, "WWWWWWW");  // the widest name the table keeps
            entry.score = 9999999;
            entry.level = level;
        }
        ScriptedPlatform key({{{key_down_event(SDLK_SPACE)}, {SDLK_SPACE}}});
        show_top_ten(menu_, screen);
        keep("topten-level" + std::to_string(level));
        for (int row = 0; row < TOP_TEN_SIZE; ++row) {
            const int shift = row * step;
            const Box row_band = {band.left, band.top + shift, band.right, band.bottom + shift};
            // Everything written on the row's lines, across the whole screen.
            const Box ink = drawn_in(table, 0, row_band.top, screen->w - 1, row_band.bottom);
            ASSERT_FALSE(ink.empty()) << "row " << row << " shows nothing";
            EXPECT_GE(ink.left, row_band.left + MARGIN) << "level " << level << ", row " << row << ": " << ink;
            EXPECT_LE(ink.right, row_band.right - MARGIN) << "level " << level << ", row " << row << ": " << ink;
            // The level's digits, right of the score's column, stay off the frame too.
            const Box digits = drawn_in(table, 320 + 100, row_band.top, screen->w - 1, row_band.bottom);
            EXPECT_LE(digits.right, frame - 2 * MARGIN) << "level " << level << " presses on the frame";
        }
        // Row by row the text stands inside its band: nothing is written above the first band or
        // below the last, and each line of text is no taller than a band.
        const Box all = drawn_in(table, 0, 0, screen->w - 1, screen->h - 1);
        EXPECT_GE(all.top, band.top) << all;
        EXPECT_LE(all.bottom, band.bottom + (TOP_TEN_SIZE - 1) * step) << all;
    }
    EXPECT_GE(menu_.ten_souradnice[1], band.top);
    EXPECT_LE(menu_.ten_souradnice[1] + current_font.height - 1, band.bottom + 1) << "a line of text is taller than its band";
}

// The entry screen: the score being entered stands centred below the name field, clear of the
// field's border and of the plate's frame, with the name and its cursor in the field.
TEST_F(MenuScreens, HighScoreEntryShowsTheScoreInsideThePlateBelowTheField) {
    ASSERT_NE(menu_.high_score, nullptr);
    score = 1234567;
    current_level = level_count - 1;
    std::vector<InputFrame> frames = {{{key_up_event(SDLK_RETURN)}, {}}};
    for (char c : std::string("WWWWWWW"))
        frames.push_back({{key_down_event(SDLKey(c), uint16_t(c)), key_up_event(SDLKey(c))}, {}});
    frames.push_back({{key_down_event(SDLK_RETURN, 13)}, {}});
    frames.push_back({{key_up_event(SDLK_RETURN)}, {}});
    ScriptedPlatform input(frames);
    {
        test::CapturedOutput quiet;
        enter_high_score(menu_, screen);
    }
    keep("highscore-entry");
    SDL_Surface* picture = menu_.high_score;
    const int field_y = menu_.high_souradnice[1];
    const int font_height = current_font.height;
    // The field's border: the first light blue row below the name's line, down column 320.
    int border = field_y + font_height - 1;
    while (border < picture->h - 1 && colour_of(picture, 320, border).b < 200) ++border;
    // The plate's frame: the first gold row below that.
    int frame = border + 1;
    while (frame < picture->h - 1 && !is_gold(colour_of(picture, 320, frame))) ++frame;
    const Box ink = drawn_in(picture, 0, border + 1, screen->w - 1, frame);
    ASSERT_FALSE(ink.empty()) << "no score below the field";
    EXPECT_GT(ink.top, border + MARGIN) << ink;
    EXPECT_LT(ink.bottom, frame - MARGIN) << ink;
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 320, 16) << "the score is not centred: " << ink;
    // The name and the cursor after it stay inside the field.
    const Box name = drawn_in(picture, 0, field_y, screen->w - 1, field_y + font_height - 1);
    ASSERT_FALSE(name.empty());
    EXPECT_GE(name.left, menu_.high_souradnice[0]);
    EXPECT_LT(name.bottom, border);
}

// With a pad connected, the code field and the name entry say at the foot of the screen, in the
// menu's font, how the pad enters letters: inside the screen and below the plate of the picture.
enum class Field { CODE,
                   NAME };
const char* name_of(Field field) { return field == Field::CODE ? "CodeField" : "NameEntry"; }
void PrintTo(Field field, std::ostream* out) { *out << name_of(field); }

class PadHintOnScreen : public MenuScreens, public testing::WithParamInterface<Field> {};

TEST_P(PadHintOnScreen, ShowsBelowThePlate) {
    const bool code = GetParam() == Field::CODE;
    SDL_Surface* picture = code ? menu_.code : menu_.high_score;
    ASSERT_NE(picture, nullptr);
    const PadState pad = pad_holding({});
    // The code button chosen with A (its release is the field's first event), or the entry
    // opened after a run; then A takes a letter and Start ends the field.
    std::vector<InputFrame> frames;
    if (code) frames.push_back({{pad_button_down_event(PAD_A)}, {}, 0, 0, pad});
    frames.push_back({{pad_button_up_event(PAD_A)}, {}, 0, 0, pad});
    frames.push_back({{pad_button_down_event(PAD_A)}, {}, 0, 0, pad});
    frames.push_back({{pad_button_down_event(PAD_START)}, {}, 0, 0, pad});
    ScriptedPlatform input(frames);
    {
        test::CapturedOutput quiet;
        if (code) {
            menu_.selected = BUTTON_CODE;
            copy_bounded(level_table[0].code, "A");
            EXPECT_EQ(run_menu(menu_, screen), MENU_START_RUN);
        } else {
            score = 1234567;
            enter_high_score(menu_, screen, TopTenFile::UNTOUCHED);
        }
    }
    EXPECT_FALSE(input.ran_out());
    keep(code ? "code-entry-pad" : "highscore-entry-pad");
    // The plate's lowest row down the middle column: the last light one above the dark sea.
    int plate_bottom = picture->h - 1;
    auto light = [&](int y) {
        const SDL_Color c = colour_of(picture, 320, y);
        return std::max({c.r, c.g, c.b}) > 150;
    };
    while (plate_bottom > 0 && !light(plate_bottom)) --plate_bottom;
    ASSERT_GT(plate_bottom, menu_.c_pos[1]);
    const Box hint = drawn_in(picture, 0, plate_bottom + 1, screen->w - 1, screen->h - 1);
    ASSERT_FALSE(hint.empty()) << "nothing at the foot of the screen";
    EXPECT_GT(hint.top, plate_bottom + MARGIN) << hint;
    EXPECT_GE(hint.left, MARGIN) << hint;
    EXPECT_LE(hint.right, screen->w - 1 - MARGIN) << hint;
    EXPECT_GT(hint.right - hint.left, screen->w / 2) << "not a line of text: " << hint;
}

INSTANTIATE_TEST_SUITE_P(Fields, PadHintOnScreen, testing::Values(Field::CODE, Field::NAME),
                         [](const testing::TestParamInfo<Field>& info) { return std::string(name_of(info.param)); });

}  // namespace
