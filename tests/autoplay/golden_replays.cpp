// The golden replays of the shipped levels (tests/replays), played frame by frame: every frame's
// state must match the recording. On a difference the test names the level, the first frame that
// differs and the parts of the state that differ, and leaves pictures of the screen in
// artifacts/replays beside the game folder.
//
// The same program records them anew (tools/record_replays.sh runs it), and plays any recording
// through the game itself:
//   kelpwar_replays --record <replays folder> <level folder>...   one file per level, <folder>.kwr
//   kelpwar_replays --screen <replay file> <frame> <picture.bmp>  the screen of one frame as BMP
//   kelpwar_replays --play <recording> [--game <game folder>]     the game's own timed playback,
//       headless, in the game folder (the build's dist folder when not given): a player's run
//       from a fault report, or a golden replay; prints the game's lines, returns its status
// Without these it runs its tests (GoogleTest's options apply).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "autoplay/golden_replay.h"
#include "support/support.h"

namespace {

namespace fs = std::filesystem;

const fs::path REPLAYS = fs::path(KELPWAR_SOURCE_DIR) / "tests" / "replays";
const fs::path ARTIFACTS = fs::path(KELPWAR_DIST_DIR).parent_path() / "artifacts" / "replays";

std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The folders of the shipped levels, in the order of the level list.
std::vector<std::string> shipped_levels() {
    std::vector<std::string> folders;
    std::istringstream list(read_text(fs::path(KELPWAR_SOURCE_DIR) / "data" / "SCRIPT" / "levels.scr"));
    std::string line;
    while (std::getline(list, line)) {
        std::istringstream words(line);
        std::string folder;
        if (words >> folder) folders.push_back(folder);
    }
    return folders;
}

// A level's folder as a test name (letters, digits and underscores only).
std::string test_name(const std::string& folder) {
    std::string name;
    for (char c : folder) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name.empty() ? "unnamed" : name;
}

bool load(const fs::path& path, autoplay::GoldenReplay& g, std::string& error) {
    if (!fs::exists(path)) {
        error = path.string() + " is missing";
        return false;
    }
    if (!autoplay::read_golden(read_text(path), g, error)) {
        error = path.string() + ": " + error;
        return false;
    }
    return true;
}

// Plays g and, on a difference, leaves the pictures; the failure message, or empty.
std::string check(const autoplay::GoldenReplay& g, const std::string& name) {
    fs::create_directories(ARTIFACTS);
    // Pictures of an earlier failure would only mislead.
    for (const fs::directory_entry& old : fs::directory_iterator(ARTIFACTS))
        if (old.path().filename().string().rfind(g.directory() + "_frame", 0) == 0) fs::remove(old.path());
    const fs::path played = ARTIFACTS / (name + "_played.bmp");
    fs::remove(played);
    bool written = false;
    const autoplay::Difference d = autoplay::play_back_golden(g, played.string(), written);
    if (!d.any) return {};

    std::string message = g.directory() + ": " + d.what + ".";
    const std::string frame = std::to_string(d.frame);
    if (written) {
        const fs::path now = ARTIFACTS / (g.directory() + "_frame" + frame + "_played.bmp");
        fs::rename(played, now);
        message += "\nThe screen of frame " + frame + " as played now: " + now.string();
        if (d.screen_agrees) {
            // The screen still agrees: the picture is also the recorded one.
            const fs::path recorded = ARTIFACTS / (g.directory() + "_frame" + frame + "_recorded.bmp");
            fs::copy_file(now, recorded, fs::copy_options::overwrite_existing);
            message += "\nIts screen agrees with the recording: " + recorded.string();
        }
    }
    if (d.frame > 1) {
        const std::string before = std::to_string(d.frame - 1);
        const fs::path agreed = ARTIFACTS / (g.directory() + "_frame" + before + "_agreed.bmp");
        if (autoplay::golden_screen(g, d.frame - 1, agreed.string()))
            message += "\nThe screen of frame " + before + ", the last that agrees: " + agreed.string();
    }
    if (d.frame > 0 && !d.screen_agrees)
        message += "\nThe recorded screen of frame " + frame + " comes from a build that still agrees:\n  kelpwar_replays --screen " +
                   (REPLAYS / (g.directory() + ".kwr")).string() + " " + frame + " recorded.bmp";
    message += "\nWhen play moved on purpose, record again with tools/record_replays.sh, in a commit that says why.";
    return message;
}

class GoldenReplays : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override { autoplay::reset_for_run(); }
    void TearDown() override { autoplay::reset_for_run(); }
    test::DummyScreen display;
};

TEST_P(GoldenReplays, EveryFrameMatchesTheRecording) {
    const std::string folder = GetParam();
    autoplay::GoldenReplay g;
    std::string error;
    ASSERT_TRUE(load(REPLAYS / (folder + ".kwr"), g, error))
        << folder << ": " << error << "; record it with tools/record_replays.sh";
    ASSERT_EQ(g.directory(), folder) << "the file names another level";
    autoplay::InFolder game(KELPWAR_DIST_DIR);
    ASSERT_TRUE(game.entered()) << KELPWAR_DIST_DIR;
    const std::string failure = check(g, test_name(folder));
    EXPECT_TRUE(failure.empty()) << failure;
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, GoldenReplays, testing::ValuesIn(shipped_levels()),
                         [](const testing::TestParamInfo<std::string>& info) { return test_name(info.param); });

// The check itself: one value changed in a recording is found at its frame, in its part.
class GoldenReplayCheck : public testing::Test {
protected:
    void SetUp() override { autoplay::reset_for_run(); }
    void TearDown() override { autoplay::reset_for_run(); }
    test::DummyScreen display;
};

TEST_F(GoldenReplayCheck, AChangedValueIsFoundAtItsFrameAndPart) {
    const std::vector<std::string> levels = shipped_levels();
    ASSERT_FALSE(levels.empty());
    autoplay::GoldenReplay g;
    std::string error;
    ASSERT_TRUE(load(REPLAYS / (levels.front() + ".kwr"), g, error)) << error;
    ASSERT_GT(g.checks.size(), 60u);
    autoplay::InFolder game(KELPWAR_DIST_DIR);
    ASSERT_TRUE(game.entered());

    struct Case {
        size_t check;  // the frame check changed, counted from 0
        int part;
    };
    for (const Case c : {Case{40, STATE_MONSTERS}, Case{12, STATE_SCREEN}}) {
        Recording changed = g.recording;
        size_t seen = 0;
        for (RunItem& item : changed.items)
            if (item.type == RunItem::FRAME_CHECK && seen++ == c.check) item.words[c.part] ^= 1;
        autoplay::GoldenReplay golden;
        ASSERT_TRUE(autoplay::golden_from(changed, golden, error)) << error;
        bool written = false;
        const fs::path picture = ARTIFACTS / "check_played.bmp";
        fs::create_directories(ARTIFACTS);
        const autoplay::Difference d = autoplay::play_back_golden(golden, picture.string(), written);
        ASSERT_TRUE(d.any) << "part " << state_part_name(c.part);
        EXPECT_EQ(d.frame, g.checks[c.check].frame);
        EXPECT_EQ(d.parts, std::vector<int>{c.part});
        EXPECT_NE(d.what.find(std::string("differs first in ") + state_part_name(c.part)), std::string::npos)
            << d.what;
        EXPECT_EQ(d.screen_agrees, c.part != STATE_SCREEN);
        EXPECT_TRUE(written);
        fs::remove(picture);
    }
}

// Where the game asks for input the recording does not have, the check says so in the player's
// words, at the frame that could not be played.
TEST_F(GoldenReplayCheck, InputThatRunsOutIsFoundAtItsFrame) {
    const std::vector<std::string> levels = shipped_levels();
    ASSERT_FALSE(levels.empty());
    autoplay::GoldenReplay g;
    std::string error;
    ASSERT_TRUE(load(REPLAYS / (levels.front() + ".kwr"), g, error)) << error;
    autoplay::InFolder game(KELPWAR_DIST_DIR);
    ASSERT_TRUE(game.entered());
    // Everything after the check of frame 30 is lost.
    size_t seen = 0, at = 0;
    while (at < g.recording.items.size() && seen < 30)
        if (g.recording.items[at++].type == RunItem::FRAME_CHECK) ++seen;
    g.recording.items.erase(g.recording.items.begin() + static_cast<std::ptrdiff_t>(at), g.recording.items.end());
    g.recording.ended = false;
    bool written = false;
    const autoplay::Difference d = autoplay::play_back_golden(g, "", written);
    ASSERT_TRUE(d.any);
    EXPECT_EQ(d.frame, 31);
    EXPECT_EQ(d.what, "The recording ends at frame 30 of " + levels.front() +
                          ": the run was cut short there (the recording goes on to frame " +
                          std::to_string(g.last_frame) + ")");
}

// ---- The program's own commands ----

int record(const std::string& folder, const std::vector<std::string>& levels) {
    test::reset_globals();
    test::DummyScreen display;
    int status = 0;
    for (const std::string& level : levels) {
        autoplay::GoldenReplay g;
        std::string error, bytes;
        bool recorded = false;
        {
            autoplay::InFolder game(KELPWAR_DIST_DIR);
            if (!game.entered()) {
                std::fprintf(stderr, "cannot enter the game folder %s\n", KELPWAR_DIST_DIR);
                return 1;
            }
            recorded = autoplay::record_golden(level, bytes, g, error);
        }
        autoplay::reset_for_run();
        if (!recorded) {
            std::fprintf(stderr, "%s: %s\n", level.c_str(), error.c_str());
            status = 1;
            continue;
        }
        const fs::path path = fs::path(folder) / (level + ".kwr");
        std::ofstream(path, std::ios::binary) << bytes;
        std::printf("%s: %s at frame %d, %zu bytes -> %s\n", level.c_str(), g.won ? "won" : "lost", g.last_frame,
                    bytes.size(), path.string().c_str());
    }
    return status;
}

int screen_of(const std::string& file, const std::string& frame_text, const std::string& picture) {
    autoplay::GoldenReplay g;
    std::string error;
    int32_t frame = 0;
    char* end = nullptr;
    const long number = std::strtol(frame_text.c_str(), &end, 10);
    if (frame_text.empty() || *end != '\0' || number < 1 || number > INT32_MAX) {
        std::fprintf(stderr, "not a frame number: %s\n", frame_text.c_str());
        return 2;
    }
    frame = static_cast<int32_t>(number);
    if (!load(fs::absolute(file), g, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const std::string target = fs::absolute(picture).string();
    test::reset_globals();
    test::DummyScreen display;
    bool ok = false;
    {
        autoplay::InFolder game(KELPWAR_DIST_DIR);
        ok = game.entered() && autoplay::golden_screen(g, frame, target);
    }
    autoplay::reset_for_run();
    if (!ok) {
        std::fprintf(stderr, "%s: no screen of frame %d\n", file.c_str(), frame);
        return 1;
    }
    std::printf("%s\n", target.c_str());
    return 0;
}

// The game's own timed playback of a recording, headless, in the game folder: what a developer
// runs on a player's fault report. The game's lines are printed; its status is returned.
int play(const std::string& file, const std::string& game_folder) {
    const std::string path = fs::absolute(file).string();
    if (chdir(game_folder.c_str()) != 0) {
        std::fprintf(stderr, "cannot enter the game folder %s\n", game_folder.c_str());
        return 1;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<std::string> words = {"kelpwar", KELPWAR_LAUNCH_TOKEN, "--time", path};
    std::vector<char*> arguments;
    for (std::string& word : words) arguments.push_back(word.data());
    arguments.push_back(nullptr);
    return kelpwar_main(static_cast<int>(words.size()), arguments.data());
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "--record") {
        if (args.size() < 3) {
            std::fprintf(stderr, "usage: %s --record <replays folder> <level folder>...\n", argv[0]);
            return 2;
        }
        const std::string folder = fs::absolute(args[1]).string();
        return record(folder, std::vector<std::string>(args.begin() + 2, args.end()));
    }
    if (!args.empty() && args[0] == "--screen") {
        if (args.size() != 4) {
            std::fprintf(stderr, "usage: %s --screen <replay file> <frame> <picture.bmp>\n", argv[0]);
            return 2;
        }
        return screen_of(args[1], args[2], args[3]);
    }
    if (!args.empty() && args[0] == "--play") {
        const bool folder_given = args.size() == 4 && args[2] == "--game";
        if (args.size() != 2 && !folder_given) {
            std::fprintf(stderr, "usage: %s --play <recording> [--game <game folder>]\n", argv[0]);
            return 2;
        }
        return play(args[1], folder_given ? args[3] : std::string(KELPWAR_DIST_DIR));
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
