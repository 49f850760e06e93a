// Loading and freeing one level: the scripts in order, the loading bar, the closing pause.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/autoplay/autoplay.h"
#include "game/core/core.h"
#include "game/level/level.h"
#include "game/script/script.h"
#include "support/support.h"

namespace {

// Loads and frees a level inside a temporary folder with a dummy screen and a scripted platform,
// and checks the order of the work. A trace hook appends each step to one list, which the tests
// compare whole, so an added, missing or swapped step fails. The level list must be loaded and the
// current level chosen before the load.
class LevelLoading : public testing::Test {
protected:
    void SetUp() override {
        test::reset_globals();
        set_level_trace([this](const std::string& step) { steps_.push_back(step); });
    }
    void TearDown() override {
        // The hook captures this fixture, so it is removed before the fixture goes away; the
        // freeing below then adds no steps.
        set_level_trace(nullptr);
        test::CapturedOutput quiet;
        free_image_set();
    }

    test::TempFolder folder_;
    test::DummyScreen screen_;
    ScriptedPlatform platform_;
    std::vector<std::string> steps_;
};

TEST_F(LevelLoading, ScriptsInOrderUnderTheBarThenOneSecond) {
    test::write_file("SCRIPT/levels.scr", "first ONE 0\nsecond TWO 100\n");
    test::write_solid_bmp8("sea.bmp", 4, 4, 60);
    // Only this one of the seven scripts is written, yet the trace below expects a load step for
    // each.
    test::write_file("SCRIPT/second/images.scr", "[*DNO] -1 sea.bmp [END]\n");
    {
        test::CapturedOutput quiet;
        load_level_list("SCRIPT/levels.scr");
    }
    // Levels count from 0, so 1 picks "second".
    current_level = 1;
    const uint32_t before = platform_.now();

    test::CapturedOutput output;
    load_level();
    EXPECT_EQ(steps_, (std::vector<std::string>{
                          "bar 0", "load SCRIPT/second/images.scr", "bar 20", "load SCRIPT/second/weapons.scr",
                          "bar 20", "load SCRIPT/second/delo.scr", "bar 60", "load SCRIPT/second/potvory.scr",
                          "bar 80", "load SCRIPT/second/panel.scr", "bar 85", "load SCRIPT/second/plane.scr",
                          "bar 95", "load SCRIPT/second/bonusy.scr", "bar 100"}));
    EXPECT_EQ(platform_.now() - before, 1000u);
    EXPECT_NE(output.out().find("script: SCRIPT/second/images.scr : bitmapa : sea.bmp ... nahrana do dno[0]\n"),
              std::string::npos);
    EXPECT_NE(image_set.seabed[0].image, nullptr);

    // Drops the loading steps so that the next comparison sees only the freeing.
    steps_.clear();
    output.stop();
    test::CapturedOutput quiet;
    free_level();
    EXPECT_EQ(steps_, (std::vector<std::string>{"free bonuses", "free planes", "free monsters", "free image set",
                                                "free vessel", "free panel", "free weapons"}));
    // TearDown frees the image set again, so the slot must not keep its old pointer.
    EXPECT_EQ(image_set.seabed[0].image, nullptr);
}

// With no level list, every script request is refused with its line; nothing is read, the bar
// still runs to the end, and freeing the empty level is harmless.
TEST_F(LevelLoading, EmptyListReadsNothing) {
    test::CapturedOutput output;
    load_level();
    std::string seven;
    // One line for each script: images, weapons, delo, potvory, panel, plane, bonusy.
    for (int i = 0; i < 7; ++i) seven += "Pokus o nahrani neexistujiciho levelu\n";
    EXPECT_EQ(output.err(), seven);
    EXPECT_EQ(steps_, (std::vector<std::string>{"bar 0", "bar 20", "bar 20", "bar 60", "bar 80", "bar 85",
                                                "bar 95", "bar 100"}));
    test::CapturedOutput quiet;
    free_level();
}

}  // namespace
