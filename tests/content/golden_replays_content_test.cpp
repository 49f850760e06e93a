// Every shipped level has its golden replay in tests/replays, and every golden replay belongs to a
// shipped level: a level added to SCRIPT/levels.scr without one fails here until
// tools/record_replays.sh has recorded it. (The replays themselves are played by kelpwar_replays.)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "autoplay/golden_replay.h"

namespace {

namespace fs = std::filesystem;

const fs::path REPLAYS = fs::path(KELPWAR_SOURCE_DIR) / "tests" / "replays";

// Binary mode keeps the bytes of a replay unchanged. A file that cannot be opened gives an empty
// string, not an error, so callers must check what they get.
std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Listed {
    std::string folder, code;
};

// Reads folder, code and a number per level until a group fails to parse, so a malformed entry
// ends the list there. File order is kept because the first test compares each position with the
// replay's header.
std::vector<Listed> shipped_levels() {
    std::vector<Listed> levels;
    std::istringstream list(read_text(fs::path(KELPWAR_SOURCE_DIR) / "data" / "SCRIPT" / "levels.scr"));
    Listed l;
    int par = 0;
    while (list >> l.folder >> l.code >> par) levels.push_back(l);
    return levels;
}

TEST(GoldenReplayFiles, EveryShippedLevelHasOneThatStartsAtItsPlace) {
    const std::vector<Listed> levels = shipped_levels();
    // An unreadable or empty list would skip the loop below and pass without checking anything.
    ASSERT_FALSE(levels.empty());
    for (int index = 0; index < static_cast<int>(levels.size()); ++index) {
        const Listed& level = levels[static_cast<size_t>(index)];
        const fs::path path = REPLAYS / (level.folder + ".kwr");
        if (!fs::exists(path)) {
            ADD_FAILURE() << level.folder << " has no golden replay (" << path.string()
                          << "): record it with tools/record_replays.sh";
            // Moving on to the next level lets one run report every level that fails.
            continue;
        }
        autoplay::GoldenReplay g;
        std::string error;
        if (!autoplay::read_golden(read_text(path), g, error)) {
            ADD_FAILURE() << path.string() << ": " << error;
            continue;
        }
        EXPECT_EQ(g.directory(), level.folder) << path.string();
        // Levels count from zero here, so the first one listed must carry level 0 in its header.
        EXPECT_EQ(g.header().level, index) << path.string() << ": the level has moved in the list; record it again";
        // Every frame from the first to the level's last, in order.
        for (size_t i = 0; i < g.checks.size(); ++i)
            if (g.checks[i].frame != static_cast<int32_t>(i) + 1) {
                // Checks for frames 1, 2, 4 stop at i = 2 and report frame 3; going on would
                // report the later, shifted entries too.
                ADD_FAILURE() << path.string() << ": frame " << i + 1 << " is missing";
                break;
            }
        EXPECT_EQ(g.checks.back().frame, g.last_frame) << path.string();
    }
}

TEST(GoldenReplayFiles, EveryOneBelongsToAShippedLevel) {
    std::set<std::string> folders;
    for (const Listed& level : shipped_levels()) folders.insert(level.folder);
    // Iterating over a missing directory would throw, so this fails with a plain assertion first.
    ASSERT_TRUE(fs::is_directory(REPLAYS));
    for (const fs::directory_entry& entry : fs::directory_iterator(REPLAYS)) {
        if (entry.path().extension() != ".kwr") continue;
        // The stem drops ".kwr", undoing how the first test builds its file names.
        EXPECT_TRUE(folders.count(entry.path().stem().string()))
            << entry.path().string() << " belongs to no level of levels.scr";
    }
}

}  // namespace
