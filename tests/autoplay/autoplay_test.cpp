// The autoplayer plays the shipped campaign from the first level to the last and must win every
// level within the frame limit: a content change that makes a level unwinnable, or an engine
// change that breaks play, fails here. The report goes to the test's output and to
// artifacts/autoplay.txt beside the game folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>

#include "autoplay/autoplayer.h"
#include "autoplay/campaign.h"
#include "support/support.h"

namespace {

namespace fs = std::filesystem;

// About four minutes of play per level; the hardest shipped level takes the autoplayer well
// under that.
constexpr int FRAME_LIMIT = 10000;

TEST(Autoplay, WinsEveryShippedLevelWithinTheFrameLimit) {
    test::reset_globals();
    test::DummyScreen display;
    autoplay::reset_for_run();
    std::vector<autoplay::LevelResult> results;
    {
        autoplay::InFolder folder(KELPWAR_DIST_DIR);
        ASSERT_TRUE(folder.entered()) << KELPWAR_DIST_DIR;
        autoplay::Autoplayer pilot(FRAME_LIMIT);
        results = autoplay::play_levels(pilot, 0, MAX_LEVELS - 1);
    }
    autoplay::reset_for_run();

    const std::string text = autoplay::report(results, FRAME_LIMIT);
    std::cout << text;
    const fs::path artifacts = fs::path(KELPWAR_DIST_DIR).parent_path() / "artifacts";
    fs::create_directories(artifacts);
    std::ofstream(artifacts / "autoplay.txt") << text;

    ASSERT_GE(results.size(), 1u) << "no level was played";
    for (const autoplay::LevelResult& r : results) {
        EXPECT_EQ(r.result, LEVEL_WON) << r.directory << " was lost after " << r.frames << " frames";
        EXPECT_LE(r.frames, FRAME_LIMIT) << r.directory;
        EXPECT_GT(r.tally.shells, 0) << r.directory;
    }
}

}  // namespace
