// The instrument panel: reading panel.scr and every instrument, checked as pixels on the screen.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "game/bonuses/bonuses.h"
#include "game/core/core.h"
#include "game/monsters/monsters.h"
#include "game/panel/panel.h"
#include "game/submarine/submarine.h"
#include "game/weapons/weapons.h"
#include "support/play_state.h"
#include "support/support.h"

namespace {

using test::operator<<;  // failures name the case

using test::pixel;
using test::rgb;
using test::solid;

const char* const PATH = "SCRIPT/L/panel.scr";

// Multiples of 25 keep all ten digits apart and within a byte: 0 gives (0, 80, 255) and 9 gives
// (225, 80, 30). The fixed green of 80 means no digit is black, so a drawn digit never looks like
// the cleared screen.
Uint32 digit_colour(int d) { return rgb(Uint8(d * 25), 80, Uint8(255 - d * 25)); }

// A strip of ten 10-pixel cells, 8 high, cell d in digit_colour(d).
SDL_Surface* digit_strip() {
    SDL_Surface* s = solid(100, 8, 0);
    for (int d = 0; d < 10; ++d) {
        SDL_Rect cell = {Sint16(d * 10), 0, 10, 8};
        SDL_FillRect(s, &cell, digit_colour(d));
    }
    return s;
}

// Fills the panel by hand instead of from a script, giving the instruments plain colours and
// places well apart, so that a single pixel tells which instrument was drawn there. A test changes
// the game's globals, calls draw() and reads the screen back.
class PanelTest : public testing::Test {
protected:
    void SetUp() override {
        // Has to come first: the values set below would not be dependable if the reset ran after
        // them.
        test::reset_play_state();
        vessel.alive = 1;
        vessel.lives = vessel.max_lives = 10;
        settings.max_heat = 100;
        panel.life_pos = {100, 100};
        panel.heat_fill_pos = {200, 100};
        panel.fire_ready_pos = {300, 100};
        panel.laser_pos = {400, 100};
        panel.score_pos = {500, 10};
        panel.life_pictures[LIFE_FILL].image = solid(10, 20, LIFE);
        panel.life_pictures[LIFE_LOST].image = solid(10, 20, LOST);
        panel.heat_fill = solid(10, 20, HEAT);
        panel.fire_ready = solid(6, 6, LAMP);
        panel.laser_icon = solid(4, 4, LASER);
        panel.score_digits = digit_strip();
        panel.time_digits = digit_strip();
        panel.tally_ten = solid(5, 6, TEN);
        panel.tally_one = solid(3, 6, ONE);
    }
    void TearDown() override { test::reset_play_state(); }

    void draw() {
        // Clearing to 0 lets the tests read 0 as "nothing drawn here". It also matters for tests
        // that draw twice, where a lamp or tally from the first pass would otherwise still be on
        // the screen.
        SDL_FillRect(screen, nullptr, 0);
        draw_panel(screen, 0, vessel);
    }

    // Rows of a 20-row gauge at (x, y) that show `colour`, counted from the bottom; the rows
    // above them must be empty.
    int filled_rows(int x, int y, Uint32 colour) {
        // Climbs from row 19 while the colour matches, then requires 0 in every row above. With 10
        // filled, rows 19 to 10 match and rows 9 to 0 are checked; with 20 the second loop starts
        // at -1 and does nothing. A gap in the fill therefore fails the test instead of merely
        // lowering the count.
        int filled = 0;
        for (int r = 19; r >= 0 && pixel(x + 1, y + r) == colour; --r) ++filled;
        for (int r = 19 - filled; r >= 0; --r) EXPECT_EQ(pixel(x + 1, y + r), 0u) << "row " << r;
        return filled;
    }

    test::DummyScreen display;
    // Members are initialised in the order they are declared, so the display above already exists
    // when rgb() works out these colours.
    const Uint32 LIFE = rgb(255, 0, 0), LOST = rgb(255, 255, 0), HEAT = rgb(0, 255, 0),
                 LAMP = rgb(255, 255, 255), LASER = rgb(0, 255, 255), TEN = rgb(255, 0, 255),
                 ONE = rgb(0, 0, 255);
};

TEST_F(PanelTest, ScriptGivesThirteenPicturesThenNinePositions) {
    test::TempFolder folder;
    test::write_solid_bmp8("p.bmp", 4, 4, 9);
    std::string words;
    // The third picture is the one that ends up in unused_picture, so NULL there must leave it
    // null while the other twelve load.
    for (int place = 1; place <= PANEL_PICTURES; ++place) words += place == 3 ? "NULL\n" : "p.bmp\n";
    test::write_file(PATH, words + "1,2\n3,4\n5,6\n7,8\n9,10\n11,12\n13,14\n15,16\n17,18\n");
    // SetUp has already put hand-made pictures and positions in the panel, and those could satisfy
    // the checks below without the script being read.
    test::reset_play_state();
    load_panel(PATH);
    EXPECT_EQ(panel.unused_picture, nullptr);
    for (SDL_Surface* picture : {panel.background, panel.heat_frame, panel.score_label, panel.heat_fill,
                                 panel.fire_ready, panel.life_pictures[LIFE_FILL].image,
                                 panel.life_pictures[LIFE_LOST].image, panel.laser_icon, panel.score_digits,
                                 panel.time_digits, panel.tally_one, panel.tally_ten}) {
        EXPECT_NE(picture, nullptr);
    }
    // All eighteen numbers differ, so swapping x with y, or one position with another, shows up.
    // The list below follows the order of the script: the third pair, 5,6, belongs to laser_pos.
    const PanelPoint expected[PANEL_POSITIONS] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}, {13, 14}, {15, 16}, {17, 18}};
    const PanelPoint* got[PANEL_POSITIONS] = {&panel.background_pos, &panel.life_pos, &panel.laser_pos,
                                              &panel.heat_frame_pos, &panel.unused_pos, &panel.heat_fill_pos,
                                              &panel.fire_ready_pos, &panel.score_label_pos, &panel.score_pos};
    for (int i = 0; i < PANEL_POSITIONS; ++i) {
        EXPECT_EQ(got[i]->x, expected[i].x) << i;
        EXPECT_EQ(got[i]->y, expected[i].y) << i;
    }
    test::CapturedOutput output;
    free_panel();
    EXPECT_EQ(output.out(), "UVOLNEN SKRIPT PANEL Z PAMETI\n");
    EXPECT_EQ(panel.background, nullptr);
    EXPECT_EQ(panel.life_pictures[LIFE_FILL].image, nullptr);
}

TEST_F(PanelTest, MissingScriptKeepsThePositions) {
    test::TempFolder folder;
    // The script is never written here, so the load must report the missing file and leave what
    // SetUp put in the panel.
    test::CapturedOutput output;
    load_panel(PATH);
    EXPECT_EQ(output.err(), "Nemohu nahrat soubor : SCRIPT/L/panel.scr\n");
    EXPECT_EQ(panel.score_pos.x, 500);
    EXPECT_NE(panel.heat_fill, nullptr);
}

// The expected rows are value / maximum of 20, held between 0 and 20: 5 of 10 gives 10 rows, 150
// of 100 stays at 20. A maximum of 0 gives an empty gauge, whatever the value.
struct GaugeCase {
    const char* name;
    bool life;  // else the heat gauge
    int value, maximum;
    int filled;  // rows of 20, from the bottom
};

class Gauge : public PanelTest, public testing::WithParamInterface<GaugeCase> {};

TEST_P(Gauge, FillsFromTheBottom) {
    const GaugeCase& c = GetParam();
    if (c.life) {
        vessel.lives = c.value;
        vessel.max_lives = c.maximum;
    } else {
        heat = c.value;
        settings.max_heat = c.maximum;
    }
    draw();
    if (c.life) EXPECT_EQ(filled_rows(100, 100, LIFE), c.filled);
    else EXPECT_EQ(filled_rows(200, 100, HEAT), c.filled);
}

// INT_MAX of INT_MAX must still fill all 20 rows, although INT_MAX times 20 does not fit in an
// int.
INSTANTIATE_TEST_SUITE_P(Cases, Gauge,
                         testing::Values(GaugeCase{"LifeFull", true, 10, 10, 20},
                                         GaugeCase{"LifeHalf", true, 5, 10, 10},
                                         GaugeCase{"LifeZero", true, 0, 10, 0},
                                         GaugeCase{"LifeBelowZeroWhileDying", true, -4, 10, 0},
                                         GaugeCase{"LifeMaximumZero", true, 5, 0, 0},
                                         GaugeCase{"LifeHugeValues", true, INT_MAX, INT_MAX, 20},
                                         GaugeCase{"HeatFull", false, 100, 100, 20},
                                         GaugeCase{"HeatHalf", false, 50, 100, 10},
                                         GaugeCase{"HeatZero", false, 0, 100, 0},
                                         GaugeCase{"HeatAboveTheCeiling", false, 150, 100, 20},
                                         GaugeCase{"HeatCeilingZero", false, 5, 0, 0}),
                         [](const testing::TestParamInfo<GaugeCase>& info) { return std::string(info.param.name); });

TEST_F(PanelTest, VesselOutOfTheLevelShowsTheLostPicture) {
    // Lives stay at 10 of 10, so alive alone decides between the pictures. The two pixels are
    // opposite corners of the 10 x 20 picture, which must appear whole.
    vessel.alive = 0;
    draw();
    EXPECT_EQ(pixel(100, 100), LOST);
    EXPECT_EQ(pixel(109, 119), LOST);
}

// The lamp is lit only while the next shot stays strictly below the ceiling.
TEST_F(PanelTest, FireReadyLampUsesAStrictTest) {
    // With a ceiling of 100, heat 89 plus 10 makes 99 and lights the lamp; 90 plus 10 reaches 100
    // exactly and leaves it dark.
    weapons[0].zahrivani = 10;
    heat = 89;
    draw();
    EXPECT_EQ(pixel(300, 100), LAMP);
    heat = 90;
    draw();
    EXPECT_EQ(pixel(300, 100), 0u);
}

TEST_F(PanelTest, WeaponIconTopRightAndLaserIconsOnePixelApart) {
    // A 20-pixel icon against the right edge of a 640-pixel screen starts at 620. The laser icons
    // are 4 wide and step by 5, so three of them start at 400, 405 and 410 with gaps at 404, 409
    // and 414.
    weapons[0].menu = solid(20, 10, rgb(128, 128, 0));
    laser_energy = 3;
    draw();
    EXPECT_EQ(pixel(620, 0), rgb(128, 128, 0));
    EXPECT_EQ(pixel(619, 0), 0u);
    for (int x : {400, 403, 405, 408, 410, 413}) EXPECT_EQ(pixel(x, 100), LASER) << x;
    for (int x : {404, 409, 414, 415}) EXPECT_EQ(pixel(x, 100), 0u) << x;
}

TEST_F(PanelTest, ScoreDigitsInTenPixelCells) {
    score = 1234;
    draw();
    // Checks the first and last pixel of each 10 x 8 cell, which catches a digit cut from the
    // wrong offset in the strip.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pixel(500 + i * 10, 10), digit_colour(i + 1)) << i;
        EXPECT_EQ(pixel(509 + i * 10, 17), digit_colour(i + 1)) << i;
    }
    EXPECT_EQ(pixel(540, 10), 0u);
}

TEST_F(PanelTest, NegativeScoreIsDrawnAndStoredAsZero) {
    score = -75;
    draw();
    // Drawing writes the corrected score back to the global, and zero still shows one digit
    // instead of a blank.
    EXPECT_EQ(score, 0);
    EXPECT_EQ(pixel(500, 10), digit_colour(0));
    EXPECT_EQ(pixel(510, 10), 0u);
}

// Bonuses in force stack up from the bottom-left corner, each with its frames left beside it.
TEST_F(PanelTest, ThreeBonusesStackUpwardsWithTheirTimes) {
    const Uint32 kind_colour[3] = {rgb(200, 0, 0), rgb(0, 200, 0), rgb(0, 0, 200)};
    for (int k = 0; k < 3; ++k) bonus_kinds[k].bitmap = solid(12, 10, kind_colour[k]);
    frame_count = 100;
    // The time shown is the end frame less frame_count: 105, 130 and 200 at frame 100 give 5, 30
    // and 100. Skipped slots must leave no hole, so the pictures' tops lie at 469, 459 and 449,
    // and the digits start at 14, one pixel past the 12-pixel picture.
    bonus_items[0] = BonusItem{0, 0, 1, 0, 105, 1};
    bonus_items[1] = BonusItem{0, 0, 1, 2, 900, 0};  // on the sea, not collected: not listed
    bonus_items[2] = BonusItem{0, 0, 1, 1, 130, 1};
    bonus_items[4] = BonusItem{0, 0, 1, 2, 200, 1};
    bonus_items[5] = BonusItem{0, 0, 0, 0, 900, 1};  // over
    draw();
    EXPECT_EQ(pixel(1, 469), kind_colour[0]);
    EXPECT_EQ(pixel(12, 478), kind_colour[0]);
    EXPECT_EQ(pixel(1, 479), 0u);
    EXPECT_EQ(pixel(0, 469), 0u);
    EXPECT_EQ(pixel(14, 469), digit_colour(5));
    EXPECT_EQ(pixel(24, 469), 0u);
    EXPECT_EQ(pixel(1, 459), kind_colour[1]);
    EXPECT_EQ(pixel(14, 459), digit_colour(3));
    EXPECT_EQ(pixel(24, 459), digit_colour(0));
    EXPECT_EQ(pixel(1, 449), kind_colour[2]);
    EXPECT_EQ(pixel(14, 449), digit_colour(1));
    EXPECT_EQ(pixel(34, 449), digit_colour(0));
    EXPECT_EQ(pixel(1, 439), 0u);
}

// Three types with 20-pixel pictures: the rows start at 240 - 20. 23 left of type 0 are two
// tens and three ones with a pixel between the groups; type 1 has none left and shows nothing.
TEST_F(PanelTest, MonsterTallyInTensAndOnes) {
    const Uint32 type_colour = rgb(90, 90, 90);
    for (int i = 0; i < 3; ++i) monsters[i].skore_b = solid(8, 20, type_colour);
    last_monster_type = 2;
    monsters[0].pocet = 23;
    monsters[1].pocet = 5;
    monsters[1].killed = 5;
    monsters[2].pocet = 4;
    monsters[2].killed = 3;
    show_remaining = 1;
    draw();
    // Each picture covers x 1 to 8, tens start at 10 and are 5 wide, and ones are 3 wide. Two tens
    // end at 19, so the ones start at 21; with no tens, as for type 2, they start at 11. Type 1
    // keeps its empty row, which is why type 2 is at 260 and not 240.
    EXPECT_EQ(pixel(1, 219), 0u);
    EXPECT_EQ(pixel(1, 220), type_colour);
    EXPECT_EQ(pixel(9, 220), 0u);
    for (int x : {10, 14, 15, 19}) EXPECT_EQ(pixel(x, 220), TEN) << x;
    EXPECT_EQ(pixel(20, 220), 0u);
    for (int x : {21, 23, 24, 27, 29}) EXPECT_EQ(pixel(x, 220), ONE) << x;
    EXPECT_EQ(pixel(30, 220), 0u);
    EXPECT_EQ(pixel(1, 240), 0u);  // type 1: nothing, not even its picture
    EXPECT_EQ(pixel(1, 260), type_colour);
    EXPECT_EQ(pixel(10, 260), 0u);
    EXPECT_EQ(pixel(11, 260), ONE);

    show_remaining = 0;
    draw();
    EXPECT_EQ(pixel(1, 220), 0u);
}

// Counts that come from scripts are drawn only as far as the screen reaches.
TEST_F(PanelTest, HugeCountsEndAtTheScreenEdge) {
    laser_energy = INT_MAX;
    monsters[0].pocet = INT_MAX;
    // The number left, INT_MAX - INT_MIN, is 4294967295 and does not fit in an int, so the
    // subtraction needs a wider type.
    monsters[0].killed = INT_MIN;
    last_monster_type = 0;
    show_remaining = 1;
    score = INT_MAX;
    draw();
    // Icons step by 5 from 400, so the last one on the screen covers 635 to 638 and leaves 639 as
    // its gap.
    EXPECT_EQ(pixel(635, 100), LASER);
    EXPECT_EQ(pixel(639, 100), 0u);
    EXPECT_EQ(pixel(630, 240), TEN);
}

}  // namespace
