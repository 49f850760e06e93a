// The launcher on a player's desktop: the game window's scale, the game's environment and the
// player's own game folder of an installed game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "launcher/launcher.h"
#include "support/support.h"

namespace {

namespace fs = std::filesystem;

// Tests the decisions the launcher makes before the game runs, then the folder work that follows
// from them. The first tests call plain functions on literal input: screen size and scale choice,
// environment strings, folder names. The PrepareFolder tests build a small installation under a
// temporary folder, run prepare_player_folder on it, change something as a player or an upgrade
// would, and often run it again. What is checked is the state on disk, so links, real folders and
// copied files are told apart by looking at the path itself.
struct ScaleCase {
    const char* name;
    int width, height;
    // nullptr means no scale was asked for. An empty string is a separate input, and it too has to
    // fall back to the scale worked out from the screen.
    const char* forced;
    int scale;
};

// GoogleTest finds this overload through the argument's namespace, so it has to stay beside
// ScaleCase. Failures then show the case's name instead of the raw bytes of the struct.
void PrintTo(const ScaleCase& c, std::ostream* out) { *out << c.name; }

class WindowScale : public testing::TestWithParam<ScaleCase> {};

// KELPWAR_SCALE wins whenever it is set (even when it chooses nothing); otherwise kelpwar.cfg.
TEST(ScaleChoice, IsTheVariableOrTheFilesScale) {
    struct Case {
        const char* variable;
        const char* line;
        const char* choice;
    };
    // A nullptr variable is unset, while "" is set and still hides the file's 3. The "x" row comes
    // back unchanged because the choice is not validated here; window_scale is what turns down
    // text such as "big".
    for (const Case& c : {Case{nullptr, "", ""}, Case{nullptr, "window_scale fit", ""}, Case{nullptr, "window_scale 3", "3"},
                          Case{"2", "window_scale 3", "2"}, Case{"", "window_scale 3", ""}, Case{"x", "window_scale 1", "x"}}) {
        PlayerConfig config;
        // An empty result means the line was accepted, and that includes the empty line of the
        // first row. The assertion stops the test before a refused line could leave the choice
        // resting on defaults.
        ASSERT_EQ(apply_config_line(config, c.line), "");
        EXPECT_EQ(scale_choice(c.variable, config), c.choice) << (c.variable ? c.variable : "(unset)") << " " << c.line;
    }
}

TEST_P(WindowScale, LargestWholeScaleInsideNinetyPercentOrThePlayersChoice) {
    const ScaleCase& c = GetParam();
    EXPECT_EQ(window_scale(c.width, c.height, c.forced), c.scale);
}

// A forced value counts when it is a bare whole number from 1 to 16; "17", "0", "3 " and "1.5"
// give the computed scale instead. For 3840x2160 the limit is 3456x1944: four times 640x480 is
// 2560x1920 and fits, five times is 2400 high and does not. The result does not drop below 1, even
// on 320x200 where a single scale is already too large. The 2000000000 row would overflow a 32-bit
// int if a side were multiplied by 9.
INSTANTIATE_TEST_SUITE_P(
    Screens, WindowScale,
    testing::Values(ScaleCase{"FullHdPlus1920x1200", 1920, 1200, nullptr, 2},      // 1280x960 in 1728x1080
                    ScaleCase{"Xga1024x768", 1024, 768, nullptr, 1},               // 1280 > 921
                    ScaleCase{"FullHd1920x1080", 1920, 1080, nullptr, 2},          // 960 <= 972
                    ScaleCase{"Smallest1423x1067ForTwo", 1423, 1067, nullptr, 2},  // 9 x 1423 >= 12800, 9 x 1067 >= 9600
                    ScaleCase{"OnePixelNarrow1422x1067", 1422, 1067, nullptr, 1},
                    ScaleCase{"OnePixelLow1423x1066", 1423, 1066, nullptr, 1},
                    ScaleCase{"Wqhd2560x1440", 2560, 1440, nullptr, 2},  // 1440 x 0.9 = 1296 < 1440
                    ScaleCase{"Uhd3840x2160", 3840, 2160, nullptr, 4},
                    ScaleCase{"Portrait1200x1920", 1200, 1920, nullptr, 1},
                    ScaleCase{"TinyScreen320x200", 320, 200, nullptr, 1},
                    ScaleCase{"UnknownScreen", 0, 0, nullptr, 1},
                    ScaleCase{"NegativeScreen", -1920, -1200, nullptr, 1},
                    ScaleCase{"HugeScreen", 2000000000, 2000000000, nullptr, MAX_WINDOW_SCALE},
                    ScaleCase{"ForcedThree", 1024, 768, "3", 3},
                    ScaleCase{"ForcedOneOnALargeScreen", 3840, 2160, "1", 1},
                    ScaleCase{"ForcedLargest", 1024, 768, "16", 16},
                    ScaleCase{"ForcedTooLarge", 1920, 1200, "17", 2},
                    ScaleCase{"ForcedZero", 1920, 1200, "0", 2},
                    ScaleCase{"ForcedEmpty", 1920, 1200, "", 2},
                    ScaleCase{"ForcedNegative", 1920, 1200, "-2", 2},
                    ScaleCase{"ForcedWithBlank", 1920, 1200, "3 ", 2},
                    ScaleCase{"ForcedFraction", 1920, 1200, "1.5", 2},
                    ScaleCase{"ForcedText", 1920, 1200, "big", 2},
                    ScaleCase{"ForcedManyDigits", 1920, 1200, "99999999999999999999", 2}),
    [](const testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

TEST(GameEnvironment, AddsTheScaleAndSharpPixelsAndKeepsEverythingElse) {
    // SDL12COMPAT_WINDOW_SCALINGX differs from the real variable by its last letter. A search that
    // compared the name without its "=" would take the scale for already set and add none.
    const std::vector<std::string> own = {"HOME=/home/p", "PATH=/usr/bin", "SDL12COMPAT_WINDOW_SCALINGX=7"};
    std::vector<std::string> expected = own;
    // The vectors are compared element by element, so the order is part of the result: the
    // player's entries first, then the scale, then the method.
    expected.push_back("SDL12COMPAT_WINDOW_SCALING=2");
    expected.push_back("SDL12COMPAT_SCALE_METHOD=nearest");
    EXPECT_EQ(game_environment(own, 2, false), expected);
}

TEST(GameEnvironment, ThePlayersOwnValuesAreKept) {
    const std::vector<std::string> own = {"SDL12COMPAT_SCALE_METHOD=linear", "SDL12COMPAT_WINDOW_SCALING=1.5"};
    EXPECT_EQ(game_environment(own, 3, false), own);
    // Each of the two variables is decided separately: having a method of one's own does not keep
    // the scale from being added behind it.
    std::vector<std::string> only_method = {"SDL12COMPAT_SCALE_METHOD=linear"};
    EXPECT_EQ(game_environment(only_method, 3, false),
              (std::vector<std::string>{"SDL12COMPAT_SCALE_METHOD=linear", "SDL12COMPAT_WINDOW_SCALING=3"}));
}

TEST(GameEnvironment, FullScreenIsLeftAsItIs) {
    const std::vector<std::string> own = {"HOME=/home/p"};
    // The scale of 2 is passed but ignored here, because the last argument says the game runs full
    // screen. Not even the sharp pixel method is added.
    EXPECT_EQ(game_environment(own, 2, true), own);
}

TEST(FirstOptions, SoundAndBothRingsInTheLaunchersFileFormat) {
    // The same text is expected in the opt.dat that a first start makes, so a change to the first
    // options has to be made in both tests.
    EXPECT_EQ(options_file_text(first_options()), "SND\r\nEF1\r\nEF2\r\n");
}

TEST(PlayerFolder, XdgDataHomeFirstThenHome) {
    std::string error;
    EXPECT_EQ(player_folder("/data", "/home/p", error), "/data/kelpwar");
    EXPECT_EQ(player_folder(nullptr, "/home/p", error), "/home/p/.local/share/kelpwar");
    EXPECT_EQ(player_folder("", "/home/p", error), "/home/p/.local/share/kelpwar");
    // A relative XDG_DATA_HOME is skipped like an empty one. Taken as it stands, it would name a
    // different folder for each working directory.
    EXPECT_EQ(player_folder("relative/data", "/home/p", error), "/home/p/.local/share/kelpwar");
    // One string is shared by the calls, so this shows that the four successful ones left it
    // alone. It has to come before the failing call, which fills it.
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(player_folder(nullptr, nullptr, error), "");
    EXPECT_EQ(error, "Cannot find a folder for the game's files: neither XDG_DATA_HOME nor HOME names one.");
}

// An installation in a temporary folder: the programs and a little shipped data.
class PrepareFolder : public testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each starts from this state. Files are
    // written by relative path but installation_ and player_ are absolute, which works because the
    // temporary folder is the working directory. Four programs and four data files make the eight
    // that a later test counts; adding one here changes that number.
    void SetUp() override {
        base_ = folder_.path();
        test::write_file("prefix/lib/kelpwar/kelpwar", "game");
        test::write_file("prefix/lib/kelpwar/launcher", "launcher");
        test::write_file("prefix/lib/kelpwar/kelpwar-check", "checker");
        test::write_file("prefix/lib/kelpwar/kelpwar-text", "lettering");
        test::write_file("prefix/share/kelpwar/SCRIPT/levels.scr", "LEVEL1 PRVNI 0\n");
        test::write_file("prefix/share/kelpwar/SCRIPT/topten.scr", "NEMO 12000 6\n");
        test::write_file("prefix/share/kelpwar/SCRIPT/LEVEL1/delo.scr", "shipped vessel\n");
        test::write_file("prefix/share/kelpwar/GFX/panel.bmp", "BM");
        installation_ = {base_ + "/prefix/lib/kelpwar", base_ + "/prefix/share/kelpwar"};
        // The player's folder is named but not made, so the first prepare() has to create it with
        // its parents.
        player_ = base_ + "/home/.local/share/kelpwar";
    }
    // Clearing first means that a message read after a second call belongs to that call.
    bool prepare() {
        error_.clear();
        return prepare_player_folder(installation_, player_, error_);
    }
    // Reading follows links, so this shows what the game would see and not whether the file is the
    // player's own copy.
    std::string in_player(const std::string& relative) { return test::read_file(player_ + "/" + relative); }
    // read_symlink throws for a path that is not a link, so a copied file fails the test here
    // instead of passing by its contents.
    fs::path link_of(const std::string& relative) { return fs::read_symlink(player_ + "/" + relative); }

    test::TempFolder folder_;
    std::string base_, player_, error_;
    Installation installation_;
};

TEST_F(PrepareFolder, FirstStartLinksProgramsAndDataAndCopiesThePlayersFiles) {
    ASSERT_TRUE(prepare()) << error_;
    EXPECT_EQ(link_of("kelpwar"), fs::path(installation_.programs) / "kelpwar");
    EXPECT_EQ(link_of("launcher"), fs::path(installation_.programs) / "launcher");
    EXPECT_EQ(link_of("kelpwar-check"), fs::path(installation_.programs) / "kelpwar-check");
    EXPECT_EQ(link_of("kelpwar-text"), fs::path(installation_.programs) / "kelpwar-text");
    EXPECT_EQ(link_of("SCRIPT/levels.scr"), fs::path(installation_.data) / "SCRIPT/levels.scr");
    EXPECT_EQ(link_of("SCRIPT/LEVEL1/delo.scr"), fs::path(installation_.data) / "SCRIPT/LEVEL1/delo.scr");
    EXPECT_EQ(link_of("GFX/panel.bmp"), fs::path(installation_.data) / "GFX/panel.bmp");
    // symlink_status does not follow links, so a link to the shipped folder would fail. The
    // folders have to be real, or a file the player adds to one would land in the installation.
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(player_ + "/SCRIPT")));
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(player_ + "/SCRIPT/LEVEL1")));
    // The top ten is rewritten by the game, so it has to be a copy; through a link the new scores
    // would go into the shipped file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(player_ + "/SCRIPT/topten.scr")));
    EXPECT_EQ(in_player("SCRIPT/topten.scr"), "NEMO 12000 6\n");
    EXPECT_EQ(in_player("opt.dat"), "SND\r\nEF1\r\nEF2\r\n");
}

TEST_F(PrepareFolder, SecondStartKeepsThePlayersScoresOptionsAndStatistics) {
    ASSERT_TRUE(prepare()) << error_;
    test::write_file(player_ + "/SCRIPT/topten.scr", "KELP 99 1\n");
    test::write_file(player_ + "/opt.dat", "FS\r\n");
    // The statistics have no shipped counterpart, unlike the top ten, so this checks that a file
    // unknown to the installation is not cleared away.
    test::write_file(player_ + "/fps.txt", "FRAMES : 3\n");
    ASSERT_TRUE(prepare()) << error_;
    EXPECT_EQ(in_player("SCRIPT/topten.scr"), "KELP 99 1\n");
    EXPECT_EQ(in_player("opt.dat"), "FS\r\n");
    EXPECT_EQ(in_player("fps.txt"), "FRAMES : 3\n");
    EXPECT_EQ(in_player("SCRIPT/levels.scr"), "LEVEL1 PRVNI 0\n");
}

TEST_F(PrepareFolder, AnUpgradeReachesThePlayerAndKeepsTheirFiles) {
    ASSERT_TRUE(prepare()) << error_;
    test::write_file(player_ + "/SCRIPT/topten.scr", "KELP 99 1\n");
    // The new version changes a script, adds a picture, drops another and ships a new top ten.
    test::write_file("prefix/share/kelpwar/SCRIPT/levels.scr", "LEVEL1 PRVNI 0\nLEVEL2 DRUHY 10\n");
    test::write_file("prefix/share/kelpwar/GFX/new.bmp", "BM2");
    fs::remove("prefix/share/kelpwar/GFX/panel.bmp");
    test::write_file("prefix/share/kelpwar/SCRIPT/topten.scr", "NEW 1 1\n");
    ASSERT_TRUE(prepare()) << error_;
    // The changed script shows through the link already there, while the added picture needs the
    // second prepare() to get its link.
    EXPECT_EQ(in_player("SCRIPT/levels.scr"), "LEVEL1 PRVNI 0\nLEVEL2 DRUHY 10\n");
    EXPECT_EQ(in_player("GFX/new.bmp"), "BM2");
    // A plain exists would follow the link and report false for a dangling one as well. Asking for
    // the link's own status proves that it was removed.
    EXPECT_FALSE(fs::exists(fs::symlink_status(player_ + "/GFX/panel.bmp"))) << "a link to a file no longer shipped";
    EXPECT_EQ(in_player("SCRIPT/topten.scr"), "KELP 99 1\n");
}

TEST_F(PrepareFolder, AGameInstalledElsewhereIsLinkedAgain) {
    ASSERT_TRUE(prepare()) << error_;
    // The links hold absolute paths, so after the move they point at nothing and have to be
    // replaced, not kept as existing entries.
    fs::rename("prefix", "moved");
    installation_ = {base_ + "/moved/lib/kelpwar", base_ + "/moved/share/kelpwar"};
    ASSERT_TRUE(prepare()) << error_;
    EXPECT_EQ(link_of("kelpwar"), fs::path(installation_.programs) / "kelpwar");
    EXPECT_EQ(in_player("SCRIPT/LEVEL1/delo.scr"), "shipped vessel\n");
}

TEST_F(PrepareFolder, ALevelAuthorsOwnScriptAndFilesStay) {
    ASSERT_TRUE(prepare()) << error_;
    // The link goes first because writing through it would change the shipped script. The last
    // check of this test confirms that the shipped text is intact.
    fs::remove(player_ + "/SCRIPT/LEVEL1/delo.scr");
    test::write_file(player_ + "/SCRIPT/LEVEL1/delo.scr", "my own vessel\n");
    test::write_file(player_ + "/SCRIPT/LEVEL9/potvory.scr", "my own level\n");
    ASSERT_TRUE(prepare()) << error_;
    EXPECT_EQ(in_player("SCRIPT/LEVEL1/delo.scr"), "my own vessel\n");
    EXPECT_EQ(in_player("SCRIPT/LEVEL9/potvory.scr"), "my own level\n");
    EXPECT_EQ(test::read_file("prefix/share/kelpwar/SCRIPT/LEVEL1/delo.scr"), "shipped vessel\n");
}

TEST_F(PrepareFolder, NothingIsWrittenIntoTheInstallation) {
    ASSERT_TRUE(prepare()) << error_;
    // The game writes its top ten through the player's file, never through a link.
    test::write_file(player_ + "/SCRIPT/topten.scr", "KELP 99 1\n");
    EXPECT_EQ(test::read_file("prefix/share/kelpwar/SCRIPT/topten.scr"), "NEMO 12000 6\n");
    size_t files = 0;
    // Each entry adds 1 for a file and 0 for a folder, so a stray file anywhere in the
    // installation raises the sum above the eight of SetUp.
    for (auto& entry : fs::recursive_directory_iterator("prefix")) files += entry.is_regular_file();
    EXPECT_EQ(files, 8u);
}

TEST_F(PrepareFolder, AFileInTheWayIsReportedWithItsPath) {
    test::write_file(base_ + "/home/.local/share/kelpwar", "not a folder");
    EXPECT_FALSE(prepare());
    EXPECT_EQ(error_, "Cannot make the folder " + player_ + ": File exists.");
}

TEST_F(PrepareFolder, AnUnwritableHomeIsReported) {
    // A home that is a file: no folder can be made under it, whoever runs the test.
    test::write_file(base_ + "/home", "a file");
    EXPECT_FALSE(prepare());
    EXPECT_EQ(error_, "Cannot make the folder " + player_ + ": Not a directory.");
    // A home the player may not write to: root writes anywhere, so under root the second try runs
    // as an unprivileged user.
    fs::remove(base_ + "/home");
    fs::create_directory(base_ + "/home");
    fs::permissions(base_ + "/home", fs::perms::owner_read | fs::perms::owner_exec);
    // The lambda hands back a single string, so the outcome and the message are joined in it and
    // compared together.
    const std::string outcome = test::as_unprivileged_user(base_, [this] {
        return std::string(prepare() ? "made" : "refused") + ": " + error_;
    });
    EXPECT_EQ(outcome, "refused: Cannot make the folder " + player_ + ": Permission denied.");
    fs::permissions(base_ + "/home", fs::perms::owner_all);
}

// Watching and timing write nothing: a player who never played watches in the shipped data, one
// who did in their own folder, which is left as it is (its opt.dat and top ten not made again).
TEST_F(PrepareFolder, WatchingUsesTheFolderAsItIsAndMakesNone) {
    EXPECT_EQ(folder_to_watch_in(installation_, player_), installation_.data);
    EXPECT_FALSE(fs::exists(base_ + "/home"));
    // An empty player folder is what player_folder returns when neither variable names one;
    // watching then still works from the shipped data.
    EXPECT_EQ(folder_to_watch_in(installation_, ""), installation_.data);
    ASSERT_TRUE(prepare()) << error_;
    // With both files gone, a call that prepared the folder on the way would make them again. The
    // folder still counts as the player's without them.
    fs::remove(player_ + "/opt.dat");
    fs::remove(player_ + "/SCRIPT/topten.scr");
    EXPECT_EQ(folder_to_watch_in(installation_, player_), player_);
    EXPECT_FALSE(fs::exists(player_ + "/opt.dat"));
    EXPECT_FALSE(fs::exists(player_ + "/SCRIPT/topten.scr"));
}

TEST_F(PrepareFolder, MissingDataIsReported) {
    // The programs' folder stays valid, so the failure comes from the data alone and the message
    // has to name that path.
    installation_.data = base_ + "/nowhere";
    EXPECT_FALSE(prepare());
    EXPECT_EQ(error_, "Cannot read the game's data in " + base_ + "/nowhere: No such file or directory.");
}

}  // namespace
