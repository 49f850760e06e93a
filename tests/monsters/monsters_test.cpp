// Monster types: reading potvory.scr, its log lines, the pending values and the release.
#include <gtest/gtest.h>

#include <string>

#include "game/core/core.h"
#include "game/monsters/monsters.h"
#include "support/support.h"

namespace {

using test::operator<<;  // failures name the case

const char* const PATH = "SCRIPT/L/potvory.scr";

// A freshly released table, as at the start of every level load after the first.
void released_table() {
    test::CapturedOutput quiet;
    free_monsters();
}

std::string load(const std::string& text, std::string* errors = nullptr) {
    test::write_file(PATH, text);
    test::CapturedOutput output;
    load_monsters(PATH);
    if (errors) *errors = output.err();
    return output.out();
}

class MonsterScript : public testing::Test {
protected:
    void SetUp() override {
        test::reset_globals();
        released_table();
    }
    void TearDown() override { released_table(); }
    test::TempFolder folder;
};

// Two blocks: the second gives only its quota and health and takes every other value from the
// first. The words "skore_b", "death_sound" and "pocet_snimku" each fire a second key.
TEST_F(MonsterScript, TwoBlocksCarryPendingValuesAndLogEveryRead) {
    monsters[0].killed = 2;
    std::string out = load(
        "free text\n"
        "[*1]\n"
        "bitmap none1.bmp skore_b none2.bmp death_sound NULL.wav 4 create_sound NULL2.wav\n"
        "pocet 5 pocet_snimku 8 rychlost 1.5\n"
        "dolez 100 dolni_interval 50 horni_interval 51 zivoty 10 zbran 3 alfa 30\n"
        "vystrel_prodleva 20 hloubka_max 31 hloubka_min 30 vynorovani 10 sila 7 skore 250\n"
        "[END]\n"
        "[*2]\n pocet 3\n zivoty 4\n[END]\n");
    EXPECT_EQ(out,
              "script: SCRIPT/L/potvory.scr : NALEZENA NOVA POTVORA #0\n"
              "script: SCRIPT/L/potvory.scr : bitmapa : none1.bmp\n"
              "script: SCRIPT/L/potvory.scr : bitmapa skore : none2.bmp\n"
              "script: SCRIPT/L/potvory.scr : skore : 0\n"
              "script: SCRIPT/L/potvory.scr : sound : 4\n"
              "script: SCRIPT/L/potvory.scr : sound : 4\n"
              "script: SCRIPT/L/potvory.scr : pocet : 5\n"
              "script: SCRIPT/L/potvory.scr : pocet_snimku : 8\n"
              "script: SCRIPT/L/potvory.scr : pocet : 5\n"
              "script: SCRIPT/L/potvory.scr : rychlost : 1.500000\n"
              "script: SCRIPT/L/potvory.scr : dolez : 100\n"
              "script: SCRIPT/L/potvory.scr : dolni_interval : 50\n"
              "script: SCRIPT/L/potvory.scr : horni_interval : 51\n"
              "script: SCRIPT/L/potvory.scr : zivoty : 10\n"
              "script: SCRIPT/L/potvory.scr : zbran : 3\n"
              "script: SCRIPT/L/potvory.scr : alfa : 30\n"
              "script: SCRIPT/L/potvory.scr : vystrel_prodleva : 20\n"
              "script: SCRIPT/L/potvory.scr : hloubka_max : 31\n"
              "script: SCRIPT/L/potvory.scr : hloubka_min : 30\n"
              "script: SCRIPT/L/potvory.scr : vynorovani : 10\n"
              "script: SCRIPT/L/potvory.scr : sila : 7\n"
              "script: SCRIPT/L/potvory.scr : skore : 250\n"
              "script: SCRIPT/L/potvory.scr : INICIALIZA POTVORY #0 DOKONCENA\n"
              "script: SCRIPT/L/potvory.scr : NALEZENA NOVA POTVORA #1\n"
              "script: SCRIPT/L/potvory.scr : pocet : 3\n"
              "script: SCRIPT/L/potvory.scr : zivoty : 4\n"
              "script: SCRIPT/L/potvory.scr : INICIALIZA POTVORY #1 DOKONCENA\n");
    EXPECT_EQ(last_monster_type, 1);

    const Monster& first = monsters[0];
    EXPECT_EQ(first.pocet, 5);  // pocet_snimku's second read found no number
    EXPECT_EQ(first.killed, 0);
    EXPECT_EQ(first.pocet_snimku, 8);
    EXPECT_EQ(first.sound, 4);
    EXPECT_EQ(first.zbran, 3);
    EXPECT_EQ(first.skore, 250);
    EXPECT_FLOAT_EQ(first.rychlost, 1.5f);

    const Monster& second = monsters[1];
    EXPECT_EQ(second.pocet, 3);
    EXPECT_EQ(second.zivoty, 4);
    EXPECT_EQ(second.sila, 7);
    EXPECT_EQ(second.dolez, 100);
    EXPECT_EQ(second.hloubka_min, 30);
    EXPECT_EQ(second.vystrel_prodleva, 20);
    EXPECT_FLOAT_EQ(second.rychlost, 1.5f);
    EXPECT_EQ(second.last_spawn, 0);
}

struct EdgeCase {
    const char* name;
    const char* text;
    int last_type;
    const char* errors;
    // Checked on the table after the load.
    int type;
    int pocet, zivoty, zbran;
};

class MonsterScriptEdges : public MonsterScript, public testing::WithParamInterface<EdgeCase> {};

TEST_P(MonsterScriptEdges, TableAndLastType) {
    const EdgeCase& c = GetParam();
    std::string errors;
    load(c.text, &errors);
    EXPECT_EQ(last_monster_type, c.last_type);
    EXPECT_EQ(errors, c.errors);
    const Monster& m = monsters[c.type];
    EXPECT_EQ(m.pocet, c.pocet);
    EXPECT_EQ(m.zivoty, c.zivoty);
    EXPECT_EQ(m.zbran, c.zbran);
}

std::string many_blocks(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "[*] pocet " + std::to_string(i + 1) + " zivoty " + std::to_string(10 + i) + " [END]\n";
    return text;
}
const std::string TWENTY_TWO = many_blocks(22);

const char* const LIMIT = "script: SCRIPT/L/potvory.scr : prilis mnoho potvor\n";
const std::string TWO_LIMITS = std::string(LIMIT) + LIMIT;

INSTANTIATE_TEST_SUITE_P(
    Cases, MonsterScriptEdges,
    testing::Values(
        // Values before the first "[*" go nowhere; "[END]" there builds nothing.
        EdgeCase{"NoBlockAtAll", "pocet 4 zivoty 3 [END]", -1, "", 0, 0, 0, NO_WEAPON},
        // A block without "[END]" keeps what went straight into its record, none of the pending values.
        EdgeCase{"BlockWithoutEnd", "[* pocet 4 zivoty 3 zbran 2", 0, "", 0, 4, 0, NO_WEAPON},
        // A first block that names no weapon does not fire.
        EdgeCase{"NoWeaponGiven", "[* pocet 4 zivoty 3 [END]", 0, "", 0, 4, 3, NO_WEAPON},
        EdgeCase{"ThreeBlocks", "[* [END] [* [END] [* pocet 2 zivoty 6 zbran 1 [END]", 2, "", 2, 2, 6, 1},
        // Blocks 21 and 22 are logged and refused; the last type stays a valid index.
        EdgeCase{"TwentyTwoBlocks", TWENTY_TWO.c_str(), MAX_MONSTER_TYPES - 1, TWO_LIMITS.c_str(), 19, 20, 29,
                 NO_WEAPON}),
    [](const testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

// Numbers before the first "[*" belong to no type: they are read (and logged) and then dropped,
// so the first block does not take them as values carried over.
TEST_F(MonsterScript, NumbersBeforeTheFirstBlockAreDiscarded) {
    std::string out = load("zivoty 3 zbran 2 rychlost 1.5 sila 9 pocet 6\n[*1] pocet 4 [END]\n");
    EXPECT_EQ(out,
              "script: SCRIPT/L/potvory.scr : zivoty : 3\n"
              "script: SCRIPT/L/potvory.scr : zbran : 2\n"
              "script: SCRIPT/L/potvory.scr : rychlost : 1.500000\n"
              "script: SCRIPT/L/potvory.scr : sila : 9\n"
              "script: SCRIPT/L/potvory.scr : pocet : 6\n"
              "script: SCRIPT/L/potvory.scr : NALEZENA NOVA POTVORA #0\n"
              "script: SCRIPT/L/potvory.scr : pocet : 4\n"
              "script: SCRIPT/L/potvory.scr : INICIALIZA POTVORY #0 DOKONCENA\n");
    const Monster& first = monsters[0];
    EXPECT_EQ(first.pocet, 4);
    EXPECT_EQ(first.zivoty, 0);
    EXPECT_EQ(first.zbran, NO_WEAPON);
    EXPECT_EQ(first.sila, 0);
    EXPECT_FLOAT_EQ(first.rychlost, 0.0f);
}

TEST_F(MonsterScript, MissingFileIsReportedOnce) {
    test::CapturedOutput output;
    load_monsters(PATH);
    EXPECT_EQ(output.err(), "Nemohu nahrat soubor : SCRIPT/L/potvory.scr\n");
    EXPECT_EQ(output.out(), "");
    EXPECT_EQ(last_monster_type, -1);
}

TEST_F(MonsterScript, ReleaseClearsNumbersButKeepsSoundValue) {
    load("[* pocet 4 zivoty 3 zbran 2 sound 9 skore 5 sila 1 [END]");
    monsters[0].killed = 3;
    monsters[0].last_spawn = 70;
    test::CapturedOutput output;
    free_monsters();
    EXPECT_EQ(output.out(), "UVOLNEN SKRIPT POTVOR Z PAMETI\n");
    EXPECT_EQ(monsters[0].pocet, 0);
    EXPECT_EQ(monsters[0].killed, 0);
    EXPECT_EQ(monsters[0].zivoty, 0);
    EXPECT_EQ(monsters[0].last_spawn, 0);
    EXPECT_EQ(monsters[0].zbran, NO_WEAPON);
    EXPECT_EQ(monsters[0].sound, 9);
    EXPECT_EQ(last_monster_type, 0);  // release leaves it
}

}  // namespace
