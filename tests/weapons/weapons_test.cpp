// weapons.scr: every key and its log line, per-block defaults, the table's limit, and the release.
#include <gtest/gtest.h>

#include <string>

#include "game/core/core.h"
#include "game/weapons/weapons.h"
#include "support/play_state.h"

namespace {

// Resets the play state on both sides of each test, because the tests write straight into the
// globals weapons, projectiles, weapon_count and image_set, and a leftover value would change what
// the next test sees.
class WeaponScript : public testing::Test {
protected:
    void SetUp() override { test::reset_play_state(); }
    void TearDown() override { test::reset_play_state(); }
    test::DummyScreen display;
    test::TempFolder folder;
};

// Compares the whole log text, so a changed word, order or number format shows up. The key stin is
// logged as "strin", and zblunk 2 is logged as 2.000000 although it is stored as the whole number
// 2.
TEST_F(WeaponScript, EveryKeyLogsItsLineInTestOrder) {
    test::write_solid_bmp8("shot.bmp", 8, 4, 5);
    // "nothing here" stands before the first block and holds no key, so it leaves no log line.
    // "**" opens one block, not two, and "abc" reads as 0.
    test::write_file("w.scr",
                     "nothing here\n*\nstrela shot.bmp\nstin NULL\nmenu NULL\nexploze NULL\nposkozeni 5\n"
                     "rozptyl 3\nmaximalni_rychlost 10\nzrychleni 0.5\nzblunk 2\nuhel_vystreleni -4\n"
                     "rychlost_vystreleni 4\nprodleva 10\npocet_strel_na_vystrel 2\npocet_snimku 2\n"
                     "dostrel 300\nzpomaleni 1\nzahrivani 7\ntolerance 2\ntyp 1\nklesani 3\n"
                     "pocet_castic_vlny 8\ndosah_vlny 20\nzamerovani_rychlost 3\nfire_sound a.wav\n"
                     "hit_sound NULL\nwater_sound b.wav\n"
                     "**\ndostrel abc\n");
    test::CapturedOutput output;
    load_weapons("w.scr");
    EXPECT_EQ(output.out(),
              "script: w.scr : NALEZENA ZBRAN #0\n"
              "script: w.scr : strela : shot.bmp\n"
              "script: w.scr : strin : NULL --> Mohou nastat problemy : nevykresleni stinu, padani programu\n"
              "script: w.scr : menu : NULL --> Mohou nastat problemy : nevykresleni zbrane v menu, padani programu\n"
              "script: w.scr : exploze : NULL\n"
              "script: w.scr : poskozeni : 5\n"
              "script: w.scr : rozptyl : 3\n"
              "script: w.scr : maximalni_rychlost : 10\n"
              "script: w.scr : zrychleni : 0.500000\n"
              "script: w.scr : zblunk : 2.000000\n"
              "script: w.scr : uhel_vystreleni : -4\n"
              "script: w.scr : rychlost_vystreleni : 4\n"
              "script: w.scr : prodleva : 10\n"
              "script: w.scr : pocet_strel_na_vystrel : 2\n"
              "script: w.scr : pocet_snimku : 2\n"
              "script: w.scr : dostrel : 300\n"
              "script: w.scr : zpomaleni : 1\n"
              "script: w.scr : zahrivani : 7\n"
              "script: w.scr : tolerance : 2\n"
              "script: w.scr : typ : 1\n"
              "script: w.scr : klesani : 3\n"
              "script: w.scr : pocet_castic_vlny : 8\n"
              "script: w.scr : dosah_vlny : 20\n"
              "script: w.scr : zamerovani_rychlost : 3\n"
              "script: w.scr : NALEZENA ZBRAN #1\n"
              "script: w.scr : dostrel : 0\n");
    // Sound is off: every sound key says so with its word.
    EXPECT_EQ(output.err(),
              "Nepodarilo se nahrat zvuk : a.wav\n"
              "Nepodarilo se nahrat zvuk : NULL\n"
              "Nepodarilo se nahrat zvuk : b.wav\n");
    EXPECT_EQ(weapon_count, 2);
    const Weapon& w = weapons[0];
    // ASSERT stops the test on a null picture, since the next line dereferences it.
    ASSERT_NE(w.strela, nullptr);
    EXPECT_EQ(w.strela->h, 4);
    EXPECT_EQ(w.stin, nullptr);
    EXPECT_EQ(w.zblunk, 2);
    EXPECT_FLOAT_EQ(w.zrychleni, 0.5f);
    EXPECT_EQ(w.uhel_vystreleni, -4);
    EXPECT_EQ(w.typ, 1);
    EXPECT_EQ(w.dosah_vlny, 20);
    // Defaults are per block, not carried over.
    EXPECT_EQ(weapons[1].dostrel, 0);
    // Block 0 set this to 2 and dosah_vlny to 20; block 1 names neither and must still come out as
    // 1.
    EXPECT_EQ(weapons[1].pocet_snimku, 1);
    EXPECT_EQ(weapons[1].pocet_strel_na_vystrel, 1);
    EXPECT_EQ(weapons[1].dosah_vlny, 1);
}

TEST_F(WeaponScript, MissingFileDefinesNoWeapon) {
    // A count that is not zero beforehand proves that the failed load itself writes the 0.
    weapon_count = 7;
    test::CapturedOutput output;
    load_weapons("none.scr");
    EXPECT_EQ(output.err(), "Nemohu nahrat soubor : none.scr\n");
    EXPECT_EQ(weapon_count, 0);
}

TEST_F(WeaponScript, BlocksPastTheTableAreReadAndIgnored) {
    std::string text = "dostrel 9\n";  // before the first block: belongs to no weapon
    for (int i = 0; i < 100; ++i) text += "*\ntyp 0\n";
    // The loop has filled weapons 0 to 99. This adds block 100, with values that would be noticed
    // if they landed anywhere, and the empty block 101, so the refusal is expected twice.
    text += "*\ntyp 2\ndostrel 77\nstrela NULL\n*\n";
    test::write_file("w.scr", text);
    test::CapturedOutput output;
    load_weapons("w.scr");
    EXPECT_EQ(output.err(),
              "script: w.scr : Prilis mnoho zbrani (nejvic 100), zbran #100 se nenahraje\n"
              "script: w.scr : Prilis mnoho zbrani (nejvic 100), zbran #101 se nenahraje\n");
    // A refused block still has its values read and logged; they just reach no record.
    EXPECT_NE(output.out().find("script: w.scr : dostrel : 77\n"), std::string::npos);
    EXPECT_EQ(weapon_count, MAX_WEAPONS);
    // The 9 given before the first block must not slip into weapon 0.
    EXPECT_EQ(weapons[0].dostrel, 0);
    // The last kept record must not take over typ 2 and dostrel 77 from the refused block that
    // follows it.
    EXPECT_EQ(weapons[99].typ, 0);
    EXPECT_EQ(weapons[99].dostrel, 0);
}

TEST_F(WeaponScript, ReleaseResetsRecordsAndLeavesEverySlotIdle) {
    test::write_solid_bmp8("shot.bmp", 4, 4, 5);
    // Words may share a line. The three markers make weapon 0 with a picture, weapon 1 with
    // defaults and weapon 2 with typ 2.
    test::write_file("w.scr", "* strela shot.bmp dostrel 50 zblunk 3 * * typ 2\n");
    image_set.splashes[0].frames = 4;
    load_weapons("w.scr");
    // Slot 7 gets the opposite of the idle values, so the checks below can tell a real reset from
    // untouched memory.
    projectiles[7].active = 1;
    projectiles[7].weapon = 1;
    projectiles[7].water_played = 0;
    test::CapturedOutput output;
    free_weapons();
    EXPECT_EQ(output.out(), "UVOLNEN SKRIPT ZBRANI Z PAMETI\n");
    EXPECT_EQ(weapons[0].strela, nullptr);
    EXPECT_EQ(weapons[0].dostrel, 0);
    EXPECT_EQ(weapons[2].typ, 0);
    EXPECT_EQ(weapon_count, 3);  // the count of the last load stays
    // Samples slot 0, the slot that was in use and slot 499, because the release has to reach them
    // all.
    for (const Projectile& p : {projectiles[0], projectiles[7], projectiles[499]}) {
        EXPECT_EQ(p.active, 0);
        EXPECT_EQ(p.water_played, 1);
        EXPECT_EQ(p.splash_frame, 14);  // entry 0's frames + 10
    }
}

TEST_F(WeaponScript, NumbersOutsideTheTableReadAsAnUndefinedWeapon) {
    weapons[5].dostrel = 1;
    // Comparing addresses shows that a valid number gives the table's own record, not a copy.
    EXPECT_EQ(&weapon_at(5), &weapons[5]);
    // One below the table, the first number past it and one far beyond.
    for (int index : {-1, MAX_WEAPONS, 1 << 30}) {
        EXPECT_EQ(weapon_at(index).dostrel, 0);
        EXPECT_EQ(weapon_at(index).pocet_snimku, 1);
        EXPECT_EQ(weapon_at(index).strela, nullptr);
    }
}

}  // namespace
