// The autoplayer plays the shipped campaign from the first level to the last and must win every
// level within the frame limit: a content change that makes a level unwinnable, or an engine
// change that breaks play, fails here. The report goes to the test's output and to
// artifacts/autoplay.txt beside the game folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "game/autoplay/autoplay.h"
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
        AutoPlayer pilot(FRAME_LIMIT);
        results = autoplay::play_levels(pilot, 0, MAX_LEVELS - 1);
    }
    autoplay::reset_for_run();

    const std::string text = autoplay::report(results, FRAME_LIMIT);
    std::cout << text;
    const fs::path artifacts = fs::path(KELPWAR_DIST_DIR).parent_path() / "artifacts";
    fs::create_directories(artifacts);
    std::ofstream(artifacts / "autoplay.txt") << text;

    // Every level of the shipped list, in its order, however many there are.
    std::vector<std::string> shipped;
    {
        std::ifstream list(fs::path(KELPWAR_DIST_DIR) / "SCRIPT" / "levels.scr");
        std::string folder, code, par;
        while (list >> folder >> code >> par) shipped.push_back(folder);
    }
    ASSERT_FALSE(shipped.empty()) << "no level in the shipped list";
    std::vector<std::string> played;
    for (const autoplay::LevelResult& r : results) played.push_back(r.directory);
    EXPECT_EQ(played, shipped) << "not every shipped level was played";
    for (const autoplay::LevelResult& r : results) {
        EXPECT_EQ(r.result, LEVEL_WON) << r.directory << " was lost after " << r.frames << " frames";
        EXPECT_LE(r.frames, FRAME_LIMIT) << r.directory;
        EXPECT_GT(r.tally.shells, 0) << r.directory;
        ASSERT_EQ(r.killed.size(), r.quota.size());
        EXPECT_FALSE(r.killed.empty()) << r.directory << " has no monster type";
        for (size_t t = 0; t < r.killed.size(); ++t)
            EXPECT_GE(r.killed[t], r.quota[t]) << r.directory << ": type " << t
                                               << (t < r.names.size() ? " (" + r.names[t] + ")" : "")
                                               << " fell short of its quota";
    }
}

}  // namespace
