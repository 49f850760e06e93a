// Bonuses: reading bonusy.scr, catching items with a shell, their time on the sea and in force.
#include <gtest/gtest.h>

#include <string>

#include "game/bonuses/bonuses.h"
#include "game/core/core.h"
#include "support/play_state.h"
#include "support/support.h"

namespace {

using test::operator<<;  // failures name the case

// The loader prints this path back in its summary line, so the expected outputs below spell it out
// and must change together with it.
const char* const PATH = "SCRIPT/L/bonusy.scr";

// The bonus tables, the settings and the frame counter are globals, so they are reset on both
// sides of every test: a test neither inherits items from an earlier one nor leaves its own to a
// later suite.
class Bonuses : public testing::Test {
protected:
    void SetUp() override { test::reset_play_state(); }
    void TearDown() override { test::reset_play_state(); }
    // The capture starts after the file is written, so the returned text is only what the loader
    // itself printed to standard output.
    std::string load(const std::string& text) {
        test::write_file(PATH, text);
        test::CapturedOutput output;
        load_bonuses(PATH);
        return output.out();
    }
    // A kind with a blank picture of the given height (0: no picture).
    void picture(int kind, int height) {
        // The picture is square, so its width follows the height. Zero masks leave the 16-bit
        // pixel layout to SDL's default.
        bonus_kinds[kind].bitmap = SDL_CreateRGBSurface(SDL_SWSURFACE, height, height, 16, 0, 0, 0, 0);
    }
    test::TempFolder folder;
};

TEST_F(Bonuses, TwoKindsWithTheDoubleReadOfShipSpeed) {
    // A leftover item, active and taken, is planted first; the checks on bonus_items[3] then show
    // that loading clears the live items too, not just the kinds.
    bonus_items[3].active = bonus_items[3].taken = 1;
    std::string out = load(
        "dostrel 99 [END]\n"
        "*first* dostrel 20 pouzivani 500 rychlost_lodi 5 zivoty 1 sance 0.25\n"
        "*second* rychlost_lodi 0 5 prodleva -3 rozptyl 2 pocet_strel 1\n"
        "[END]\n");
    EXPECT_EQ(out, "SKRIPT : SCRIPT/L/bonusy.scr : Nahrany 2 polozky\n");
    EXPECT_EQ(bonus_kind_count, 2);
    EXPECT_EQ(bonus_items[3].active, 0);
    EXPECT_EQ(bonus_items[3].taken, 0);

    // "rychlost_lodi 5 zivoty 1": 5 is the speed of shots, the ship's speed finds no number.
    EXPECT_EQ(bonus_kinds[0].dostrel, 20);
    EXPECT_EQ(bonus_kinds[0].rychlost, 5);
    EXPECT_EQ(bonus_kinds[0].rychlost_lodi, 0);
    // The failed read of the ship's speed does not swallow the word it met: zivoty is still
    // recognised as a key and gets its 1.
    EXPECT_EQ(bonus_kinds[0].zivoty, 1);
    EXPECT_EQ(bonus_kinds[0].pouzivani, 500);
    EXPECT_FLOAT_EQ(bonus_kinds[0].sance, 0.25f);
    // "rychlost_lodi 0 5": both numbers.
    EXPECT_EQ(bonus_kinds[1].rychlost, 0);
    EXPECT_EQ(bonus_kinds[1].rychlost_lodi, 5);
    EXPECT_EQ(bonus_kinds[1].prodleva, -3);
    EXPECT_EQ(bonus_kinds[1].dostrel, 0);  // the 99 before the first kind went nowhere
}

struct CountCase {
    const char* name;
    std::string text;
    int count;
};

class BonusCount : public Bonuses, public testing::WithParamInterface<CountCase> {};

TEST_P(BonusCount, SummaryLine) {
    EXPECT_EQ(load(GetParam().text),
              "SKRIPT : SCRIPT/L/bonusy.scr : Nahrany " + std::to_string(GetParam().count) + " polozky\n");
    EXPECT_EQ(bonus_kind_count, GetParam().count);
}

// Entry i carries dostrel i + 1, so a value found in the table tells which entry wrote it.
std::string kinds(int n, const char* ending) {
    std::string text;
    for (int i = 0; i < n; ++i) text += "* dostrel " + std::to_string(i + 1) + "\n";
    return text + ending;
}

// Kinds count only once an [END] follows them: two entries without one give 0, and so does a *
// that comes after the [END]. With 25 entries the count stops at the table size.
INSTANTIATE_TEST_SUITE_P(Cases, BonusCount,
                         testing::Values(CountCase{"WithoutEnd", kinds(2, ""), 0},
                                         CountCase{"EndBeforeAnyKind", "[END] *", 0},
                                         CountCase{"BeyondTheTableIsCapped", kinds(25, "[END]"), MAX_BONUS_KINDS}),
                         [](const testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

TEST_F(Bonuses, KindsBeyondTheTableChangeNothing) {
    load(kinds(25, "[END]"));
    // The last slot must hold the entry that belongs there, numbered MAX_BONUS_KINDS; a surplus
    // entry written over it would leave a larger number.
    EXPECT_EQ(bonus_kinds[MAX_BONUS_KINDS - 1].dostrel, MAX_BONUS_KINDS);
}

// Releasing zeroes dostrel but leaves sance at the loaded 0.5, so a chance outlives the script
// that set it.
TEST_F(Bonuses, ReleaseKeepsChance) {
    load("* sance 0.5 dostrel 3 [END]");
    test::CapturedOutput output;
    free_bonuses();
    EXPECT_EQ(output.out(), "UVOLNEN SKRIPT BONUSU Z PAMETI\n");
    EXPECT_EQ(bonus_kinds[0].dostrel, 0);
    EXPECT_FLOAT_EQ(bonus_kinds[0].sance, 0.5f);
}

// A shell 8 high with tolerance 0 against an item whose picture is 24 high: the whole picture
// height counts, so the reach is 24 + 4.
struct CatchCase {
    const char* name;
    // dx and dy are the shell's offset from the item. Height 0 stands for a kind without a
    // picture, where only the shell's 4 and the tolerance are left as reach.
    int dx, dy, tolerance, height;
    bool caught;
};

class BonusCatch : public Bonuses, public testing::WithParamInterface<CatchCase> {};

TEST_P(BonusCatch, ReachUsesWholePictureHeight) {
    const CatchCase& c = GetParam();
    if (c.height) picture(0, c.height);
    bonus_kinds[0].pouzivani = 500;
    settings.bonus_lifetime = 300;
    frame_count = 100;
    spawn_bonus(200, 200, 0);
    // An item cannot be caught in the frame it appears, so the clock moves on by one before the
    // shell lands.
    frame_count = 101;
    try_pick_up_bonuses(200 + c.dx, 200 + c.dy, 4, c.tolerance);
    EXPECT_EQ(bonus_items[0].taken, c.caught ? 1 : 0);
    // A catch replaces the time on the sea with the time in force: 101 + 500 = 601. A miss leaves
    // the expiry set at spawning, 100 + 300 = 400.
    EXPECT_EQ(bonus_items[0].expire_frame, c.caught ? 601 : 400);
}

// The limit itself still catches. Reach is picture height plus 4 plus tolerance: 24 + 4 + 0 = 28
// takes a shell at 28 but not at 30, tolerance 2 raises it to 30, and without a picture it is 4.
INSTANTIATE_TEST_SUITE_P(Cases, BonusCatch,
                         testing::Values(CatchCase{"At28", 28, 0, 0, 24, true},
                                         CatchCase{"At30", 30, 0, 0, 24, false},
                                         CatchCase{"DiagonalAt28", 20, 20, 0, 24, true},  // 28.28 truncated
                                         CatchCase{"At30WithTolerance2", 0, 30, 2, 24, true},
                                         CatchCase{"NoPictureOnlyTheShell", 4, 0, 0, 0, true},
                                         CatchCase{"NoPictureBeyondTheShell", 5, 0, 0, 0, false}),
                         [](const testing::TestParamInfo<CatchCase>& info) { return std::string(info.param.name); });

TEST_F(Bonuses, NotCaughtInTheFrameItAppears) {
    settings.bonus_lifetime = 300;
    frame_count = 100;
    spawn_bonus(50, 50, 0);
    try_pick_up_bonuses(50, 50, 4, 0);
    EXPECT_EQ(bonus_items[0].taken, 0);
}

// The frame order of the level loop: sums first, then the impacts, then each item's update.
struct Timeline {
    int placed = -1, collected = -1;  // frames where the item appears and where a shell lands on it
    // Here -1 means that it never happened. An effect is noticed through dostrel alone, so the
    // kind under test needs a nonzero one.
    int first_effect = -1, last_effect = -1, freed = -1;
};

// Frames start at 0, so passing -1 for collect_at means that no shell ever lands.
Timeline run_frames(int place_at, int collect_at, int until) {
    Timeline t;
    // The global frame counter is itself the loop variable, because the bonus functions take the
    // current frame from it.
    for (frame_count = 0; frame_count <= until; ++frame_count) {
        sum_bonus_effects();
        if (bonus_effects.dostrel) {
            if (t.first_effect < 0) t.first_effect = frame_count;
            t.last_effect = frame_count;
        }
        if (frame_count == place_at) spawn_bonus(100, 100, 0);
        if (frame_count == collect_at) try_pick_up_bonuses(100, 100, 4, 0);
        // The state is sampled just before the update, so the freeing is credited to the frame
        // whose update did it.
        bool was_active = bonus_items[0].active == 1;
        update_bonus(0, nullptr);
        if (was_active && bonus_items[0].active == 0 && t.freed < 0) t.freed = frame_count;
    }
    return t;
}

// A catch in frame 150 comes after that frame's sum, so it first counts in 151. It expires at 150
// + 500 = 650, and as the sum also precedes the update, frame 650 still counts: 500 frames in all.
TEST_F(Bonuses, CollectedEffectCountsFrom151To650) {
    settings.bonus_lifetime = 300;
    bonus_kinds[0].dostrel = 20;
    bonus_kinds[0].pouzivani = 500;
    Timeline t = run_frames(100, 150, 700);
    EXPECT_EQ(t.first_effect, 151);
    EXPECT_EQ(t.last_effect, 650);
    EXPECT_EQ(t.freed, 650);
}

TEST_F(Bonuses, UncollectedVanishesAfterItsLifetime) {
    settings.bonus_lifetime = 300;
    bonus_kinds[0].dostrel = 20;
    Timeline t = run_frames(100, -1, 500);
    EXPECT_EQ(t.first_effect, -1);
    EXPECT_EQ(t.freed, 400);
}

TEST_F(Bonuses, EffectsOfItemsInForceAddUp) {
    bonus_kinds[1].dostrel = 20;
    bonus_kinds[1].zivoty = 2;
    bonus_kinds[2].dostrel = INT32_MAX;
    // The fourth value selects the kind and the last one is taken. Two items of kind 1 in force
    // give 20 + 20 = 40 and 2 + 2 = 4.
    for (int i : {0, 1}) bonus_items[i] = BonusItem{0, 0, 1, 1, 1000, 1};
    bonus_items[2] = BonusItem{0, 0, 1, 1, 1000, 0};  // still on the sea: no effect
    sum_bonus_effects();
    EXPECT_EQ(bonus_effects.dostrel, 40);
    EXPECT_EQ(bonus_effects.zivoty, 4);
    bonus_items[3] = BonusItem{0, 0, 1, 2, 1000, 1};
    sum_bonus_effects();
    EXPECT_EQ(bonus_effects.dostrel, INT32_MAX);  // saturates instead of wrapping
}

TEST_F(Bonuses, EighthBonusIsLostAndUnknownKindsNeverAppear) {
    settings.bonus_lifetime = 300;
    for (int i = 0; i < MAX_BONUS_ITEMS; ++i) spawn_bonus(i, i, 0);
    // With every slot occupied the new bonus is dropped; the loop after it checks that no earlier
    // item was overwritten.
    spawn_bonus(99, 99, 0);
    for (const BonusItem& item : bonus_items) EXPECT_NE(item.screen_x, 99);
    // A slot is freed first, so that the refusals below can only come from the kind number and not
    // from a full table.
    bonus_items[4].active = 0;
    spawn_bonus(77, 77, MAX_BONUS_KINDS);
    spawn_bonus(77, 77, -1);
    EXPECT_EQ(bonus_items[4].active, 0);
}

TEST_F(Bonuses, DrawnCentredOnlyWhileOnTheSea) {
    test::DummyScreen display;
    picture(0, 4);
    SDL_FillRect(bonus_kinds[0].bitmap, nullptr, 0xFFFF);
    SDL_FillRect(screen, nullptr, 0);
    settings.bonus_lifetime = 300;
    spawn_bonus(10, 20, 0);
    spawn_bonus(-100000, 2000000000, 0);  // far off the screen: nothing drawn, nothing broken
    update_bonus(0, screen);
    update_bonus(1, screen);
    auto pixel = [](int x, int y) {
        // The pitch is in bytes and a pixel takes two, hence the division by 2.
        return static_cast<uint16_t*>(screen->pixels)[y * screen->pitch / 2 + x];
    };
    // A 4 by 4 picture centred on 10,20 covers x 8 to 11 and y 18 to 21: two opposite corners are
    // lit, and the pixels diagonally beyond them stay dark.
    EXPECT_EQ(pixel(8, 18), 0xFFFF);
    EXPECT_EQ(pixel(11, 21), 0xFFFF);
    EXPECT_EQ(pixel(12, 22), 0);
    EXPECT_EQ(pixel(7, 17), 0);
    // The item stays active but is now taken; on a cleared screen even its centre must remain
    // dark.
    bonus_items[0].taken = 1;
    SDL_FillRect(screen, nullptr, 0);
    update_bonus(0, screen);
    EXPECT_EQ(pixel(10, 20), 0);
}

}  // namespace
