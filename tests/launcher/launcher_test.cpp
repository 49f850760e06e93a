// The launcher without its window: opt.dat, the parameter string, the click zones, the forms'
// state and starting the game.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "launch_words.h"
#include "launcher/launcher.h"
#include "support/support.h"

namespace fs = std::filesystem;

namespace {

using test::operator<<;  // failures name the case

LauncherOptions make(std::initializer_list<bool LauncherOptions::*> set) {
    LauncherOptions o;
    for (auto field : set) o.*field = true;
    return o;
}

// Hardware is left out because the two surfaces exclude each other: the reader keeps whichever of
// SW and HW comes last, so a set holding both could not survive being written and read back.
const LauncherOptions EVERY_BOX_SOFTWARE =
    make({&LauncherOptions::sound, &LauncherOptions::effect1, &LauncherOptions::effect2, &LauncherOptions::software,
          &LauncherOptions::double_buffer, &LauncherOptions::fullscreen});

// The order of a directory listing is unspecified. The callers compare with a list of one name, so
// nothing is sorted here; a test expecting several names would have to sort them.
std::vector<std::string> files_in_folder() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename().string());
    return names;
}

// ---- Reading opt.dat ----

struct ReadCase {
    const char* name;
    bool file;  // false: no opt.dat at all
    // A std::string and not a char pointer, because one row holds a NUL byte in the middle of its
    // text.
    std::string text;
    bool ok;
    // Checked for failed reads too: without a file the result has to be the defaults, not whatever
    // the options held before.
    LauncherOptions expected;
};

class ReadOptionsFile : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadOptionsFile, OnlyTheExactWordsCount) {
    const ReadCase& c = GetParam();
    test::TempFolder folder;
    if (c.file) test::write_file(OPTIONS_FILE, c.text);
    LauncherOptions read = make({&LauncherOptions::fullscreen});  // whatever it held is forgotten
    std::string error;
    EXPECT_EQ(read_options_file(OPTIONS_FILE, read, error), c.ok);
    EXPECT_EQ(read, c.expected);
    // The message and the result have to agree: a failed read gives a reason, and a successful one
    // leaves the string empty.
    EXPECT_EQ(error.empty(), c.ok) << error;
}

// A line counts when it equals a word exactly after its line feed and one carriage return are
// dropped, so "FS\r\r\n" still carries a carriage return and is ignored. SW and HW each clear the
// other, which makes the later one win. The NUL row gives its length, 11, since a char pointer
// would end the text after "SND"; a reader that stopped at the NUL would wrongly switch sound on.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadOptionsFile,
    testing::Values(
        ReadCase{"NoFile", false, "", false, {}},
        ReadCase{"EmptyFile", true, "", true, {}},
        ReadCase{"EveryWordInFileOrder", true, "SW\r\nSND\r\nEF1\r\nEF2\r\nDB\r\nFS\r\n", true, EVERY_BOX_SOFTWARE},
        ReadCase{"WordsInAnotherOrder", true, "FS\r\nEF2\r\nSND\r\nSW\r\nDB\r\nEF1\r\n", true, EVERY_BOX_SOFTWARE},
        ReadCase{"BlankLowerCaseAndOtherLinesIgnored", true, "\r\nsnd\r\nSnd\r\n SND\r\nSND \r\nXYZ\r\n\r\nDB\r\n", true,
                 make({&LauncherOptions::double_buffer})},
        ReadCase{"LineFeedOnlyAndNoLastLineEnd", true, "EF1\nHW", true, make({&LauncherOptions::effect1, &LauncherOptions::hardware})},
        ReadCase{"HardwareThenSoftwareSoftwareWins", true, "HW\r\nSW\r\n", true, make({&LauncherOptions::software})},
        ReadCase{"SoftwareThenHardwareHardwareWins", true, "SW\r\nDB\r\nHW\r\n", true,
                 make({&LauncherOptions::hardware, &LauncherOptions::double_buffer})},
        ReadCase{"RepeatedWord", true, "EF2\r\nEF2\r\n", true, make({&LauncherOptions::effect2})},
        ReadCase{"WordWithTwoCarriageReturns", true, "FS\r\r\nDB\r\n", true, make({&LauncherOptions::double_buffer})},
        ReadCase{"WordInsideLongerLine", true, "-SND\r\nSNDX\r\nEF12\r\n", true, {}},
        ReadCase{"NulInsideLine", true, std::string("SND\0x\r\nFS\r\n", 11), true, make({&LauncherOptions::fullscreen})}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(ReadOptionsFile, OverlongLinesAreIgnoredAndTheNextLineStillCounts) {
    test::TempFolder folder;
    // The second line ends in "SW" after 100000 other letters. A reader that cut long lines into
    // pieces could take such a tail for a line of its own, so software has to stay off while the
    // FS after it still counts.
    std::string text = std::string(OPTION_LINE_MAX, 'x') + "\r\n" + std::string(100000, 'S') + "SW\r\nFS\r\n";
    test::write_file(OPTIONS_FILE, text);
    LauncherOptions read;
    std::string error;
    ASSERT_TRUE(read_options_file(OPTIONS_FILE, read, error));
    EXPECT_EQ(read, make({&LauncherOptions::fullscreen}));
}

TEST(ReadOptionsFile, FolderOrPipeInItsPlaceIsReportedNotRead) {
    test::TempFolder folder;
    fs::create_directory(OPTIONS_FILE);
    LauncherOptions read;
    std::string error;
    EXPECT_FALSE(read_options_file(OPTIONS_FILE, read, error));
    EXPECT_EQ(error, "Cannot read opt.dat: it is not a file.");
    fs::remove(OPTIONS_FILE);
    ASSERT_EQ(mkfifo(OPTIONS_FILE, 0600), 0);  // nobody writes: a blocking read would hang
    EXPECT_FALSE(read_options_file(OPTIONS_FILE, read, error));
    // Neither refusal may leave anything behind in the options, so they still equal a fresh set
    // after both calls.
    EXPECT_EQ(read, LauncherOptions());
}

TEST(ReadOptionsFile, MissingFileMessageNamesFileAndReason) {
    test::TempFolder folder;
    LauncherOptions read;
    std::string error;
    EXPECT_FALSE(read_options_file(OPTIONS_FILE, read, error));
    // The message is built from the path as it was passed and the system's reason, which is why it
    // says opt.dat without a folder.
    EXPECT_EQ(error, "Cannot read opt.dat: No such file or directory.");
}

// ---- Writing opt.dat ----

struct WriteCase {
    const char* name;
    LauncherOptions options;
    // The exact bytes of the file, line ends included.
    const char* text;
};

class WriteOptionsFile : public testing::TestWithParam<WriteCase> {};

TEST_P(WriteOptionsFile, FixedOrderCrLfAndReadsBack) {
    const WriteCase& c = GetParam();
    test::TempFolder folder;
    // The old text is longer than what any row writes, so a write that did not replace the whole
    // file would leave its tail behind and fail the comparison.
    test::write_file(OPTIONS_FILE, "something much longer that was there before\r\n");
    std::string error;
    ASSERT_TRUE(write_options_file(OPTIONS_FILE, c.options, error)) << error;
    EXPECT_EQ(test::read_file(OPTIONS_FILE), c.text);
    EXPECT_EQ(files_in_folder(), std::vector<std::string>{OPTIONS_FILE});  // no temporary file left
    LauncherOptions back;
    // Reading back through the real reader ties the two formats together: a word changed on one
    // side alone breaks this even if the expected text is updated.
    ASSERT_TRUE(read_options_file(OPTIONS_FILE, back, error));
    EXPECT_EQ(back, c.options);
}

// The order in the file is fixed by the writer: surface, sound, the two effects, double buffer,
// full screen. EffectsOnly names effect2 first and still gets EF1 first. The parameter string uses
// another order, with the surface last.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriteOptionsFile,
    testing::Values(WriteCase{"NothingCheckedEmptyFile", {}, ""},
                    WriteCase{"EveryBoxSoftware", EVERY_BOX_SOFTWARE, "SW\r\nSND\r\nEF1\r\nEF2\r\nDB\r\nFS\r\n"},
                    WriteCase{"HardwareAndSound", make({&LauncherOptions::hardware, &LauncherOptions::sound}), "HW\r\nSND\r\n"},
                    WriteCase{"EffectsOnly", make({&LauncherOptions::effect2, &LauncherOptions::effect1}), "EF1\r\nEF2\r\n"}),
    [](const testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

TEST(WriteOptionsFile, FailureLeavesOldStateAndNoTemporaryFile) {
    test::TempFolder folder;
    fs::create_directory(OPTIONS_FILE);  // rename cannot put a file over a folder, not even as root
    std::string error;
    EXPECT_FALSE(write_options_file(OPTIONS_FILE, EVERY_BOX_SOFTWARE, error));
    EXPECT_EQ(error, "Cannot write opt.dat: Is a directory.");
    EXPECT_TRUE(fs::is_directory(OPTIONS_FILE));
    // The folder's own name is the single entry left, so the temporary file was removed when the
    // rename failed.
    EXPECT_EQ(files_in_folder(), std::vector<std::string>{OPTIONS_FILE});

    // Here the failure comes earlier than in the first half: with no folder to write in, not even
    // a temporary file can be made.
    EXPECT_FALSE(write_options_file("no-such-folder/opt.dat", {}, error));
    EXPECT_EQ(error, "Cannot write no-such-folder/opt.dat: No such file or directory.");
}

// ---- The forms' state: start, Options, OK ----

TEST(LauncherForms, NoFileReportsOnceThenOkCreatesEmptyFile) {
    test::TempFolder folder;
    LauncherState state;
    std::string error;
    // A missing file is reported but does not stop the launcher: the state after it holds the
    // default options, with the main window reacting and the dialog closed.
    EXPECT_FALSE(create_options(state, OPTIONS_FILE, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(state.options, LauncherOptions());
    EXPECT_TRUE(state.main_enabled);
    EXPECT_FALSE(state.options_visible);

    // Opening the dialog switches the main window off, and a successful OK turns both back. The
    // two flags change together, so that the windows do not react at the same time.
    open_options(state);
    EXPECT_FALSE(state.main_enabled);
    EXPECT_TRUE(state.options_visible);
    // OK with nothing checked still has to write a file. It is empty, which the reader accepts, so
    // the next start has nothing to report.
    EXPECT_TRUE(press_ok(state, LauncherOptions(), OPTIONS_FILE, error));
    EXPECT_TRUE(state.main_enabled);
    EXPECT_FALSE(state.options_visible);
    EXPECT_TRUE(fs::exists(OPTIONS_FILE));
    EXPECT_EQ(test::read_file(OPTIONS_FILE), "");
}

TEST(LauncherForms, FailedSaveKeepsDialogOpenUntilALaterOkSucceeds) {
    test::TempFolder folder;
    test::write_file(OPTIONS_FILE, "DB\r\n");
    LauncherState state;
    std::string error;
    ASSERT_TRUE(create_options(state, OPTIONS_FILE, error));
    ASSERT_EQ(state.options, make({&LauncherOptions::double_buffer}));
    open_options(state);
    fs::remove(OPTIONS_FILE);
    // A folder in place of opt.dat makes the save fail at its last step, whatever rights the user
    // running the test has.
    fs::create_directory(OPTIONS_FILE);
    // The boxes passed to a failed OK are not taken over: the state keeps the options read from
    // the file, and the dialog stays open for another try.
    EXPECT_FALSE(press_ok(state, EVERY_BOX_SOFTWARE, OPTIONS_FILE, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(state.options_visible);
    EXPECT_FALSE(state.main_enabled);
    EXPECT_EQ(state.options, make({&LauncherOptions::double_buffer}));  // Play would still use the saved ones

    fs::remove(OPTIONS_FILE);
    // The second OK comes without opening the dialog again, which shows that the failed one left
    // the state ready to be used.
    EXPECT_TRUE(press_ok(state, EVERY_BOX_SOFTWARE, OPTIONS_FILE, error));
    EXPECT_FALSE(state.options_visible);
    EXPECT_TRUE(state.main_enabled);
    EXPECT_EQ(state.options, EVERY_BOX_SOFTWARE);
}

// ---- Keys on the main window ----

struct KeyCase {
    const char* name;
    int key;
    bool dialog_open;
    ZoneAction action;
};

class LauncherKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(LauncherKeys, ReturnPlaysEscapeClosesOnlyWhileTheMainWindowReacts) {
    const KeyCase& c = GetParam();
    LauncherState state;
    // The dialog is opened through open_options instead of setting flags, so the test follows
    // whatever that function does to the state.
    if (c.dialog_open) open_options(state);
    EXPECT_EQ(key_action(state, c.key), c.action);
}

// Both Enter keys start the game. The last two rows repeat keys that act in the first rows, so the
// open dialog alone is what turns their result into NONE.
INSTANTIATE_TEST_SUITE_P(
    Cases, LauncherKeys,
    testing::Values(KeyCase{"ReturnPlays", 0xff0d, false, ZoneAction::PLAY},
                    KeyCase{"KeypadEnterPlays", 0xff8d, false, ZoneAction::PLAY},
                    KeyCase{"EscapeCloses", 0xff1b, false, ZoneAction::CLOSE},
                    KeyCase{"SpaceDoesNothing", ' ', false, ZoneAction::NONE},
                    KeyCase{"LetterDoesNothing", 'p', false, ZoneAction::NONE},
                    KeyCase{"ReturnWhileDialogOpen", 0xff0d, true, ZoneAction::NONE},
                    KeyCase{"EscapeWhileDialogOpen", 0xff1b, true, ZoneAction::NONE}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST(LauncherKeys, ReturnPlaysAgainOnceOkHasClosedTheDialog) {
    test::TempFolder folder;
    LauncherState state;
    std::string error;
    // The result is ignored on purpose of this test: there is no opt.dat yet, so the call reports
    // that, and the state is usable all the same.
    create_options(state, OPTIONS_FILE, error);
    open_options(state);
    // Checked before OK is pressed, so the PLAY that follows can only come from press_ok enabling
    // the main window again.
    ASSERT_EQ(key_action(state, KEY_RETURN), ZoneAction::NONE);
    ASSERT_TRUE(press_ok(state, LauncherOptions(), OPTIONS_FILE, error));
    EXPECT_EQ(key_action(state, KEY_RETURN), ZoneAction::PLAY);
    EXPECT_EQ(key_action(state, KEY_ESCAPE), ZoneAction::CLOSE);
}

// ---- The parameter string ----

struct ParameterCase {
    const char* name;
    LauncherOptions options;
    std::string switches;  // what follows the token and its blank
};

class ParameterString : public testing::TestWithParam<ParameterCase> {};

TEST_P(ParameterString, TokenBlankThenSwitchesInOrder) {
    const ParameterCase& c = GetParam();
    // A blank follows the token even when no switch does, and each switch brings a blank after it,
    // so the string always ends in one.
    EXPECT_EQ(parameter_string(c.options), std::string(KELPWAR_LAUNCH_TOKEN) + " " + c.switches);
    // With every box checked the switches take 27 characters: three of 5 and three of 4, blanks
    // included. With the blank after the token that leaves at most 24 characters for the token
    // itself.
    EXPECT_LE(parameter_string(c.options).size(), 52u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParameterString,
    testing::Values(ParameterCase{"NothingChecked", {}, ""},
                    ParameterCase{"EveryBoxSoftware", EVERY_BOX_SOFTWARE, "-SND -EF1 -EF2 -DB -FS -SW "},
                    ParameterCase{"HardwareLast", make({&LauncherOptions::hardware, &LauncherOptions::sound}), "-SND -HW "},
                    ParameterCase{"FullScreenBeforeSurface", make({&LauncherOptions::software, &LauncherOptions::fullscreen}),
                                  "-FS -SW "}),
    [](const testing::TestParamInfo<ParameterCase>& info) { return std::string(info.param.name); });

TEST(ParameterString, GameArgumentsSplitAtBlanks) {
    // The program's name stands first because the list becomes the argument vector of the game,
    // where argument 0 is the program. The token therefore arrives as argument 1, ahead of the
    // switches.
    EXPECT_EQ(game_arguments({}), (std::vector<std::string>{KELPWAR_GAME_PROGRAM, KELPWAR_LAUNCH_TOKEN}));
    EXPECT_EQ(game_arguments(EVERY_BOX_SOFTWARE),
              (std::vector<std::string>{KELPWAR_GAME_PROGRAM, KELPWAR_LAUNCH_TOKEN, "-SND", "-EF1", "-EF2", "-DB", "-FS", "-SW"}));
    // Runs of blanks and those at either end yield no empty pieces. The parameter string ends in a
    // blank, so without this rule the game would get an empty last argument.
    EXPECT_EQ(split_at_blanks("  a  b c "), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(split_at_blanks(""), std::vector<std::string>{});
}

// ---- The click zones ----

struct ZoneCase {
    const char* name;
    int x, y;
    const char* control;  // nullptr: no zone
    ZoneAction action;
};

class ClickZones : public testing::TestWithParam<ZoneCase> {};

TEST_P(ClickZones, PointFindsItsZone) {
    const ZoneCase& c = GetParam();
    const ClickZone* z = zone_at(c.x, c.y);
    if (!c.control) {
        EXPECT_EQ(z, nullptr);
        // Leaves before the checks below, which read the zone through the pointer.
        return;
    }
    // An assertion and not an expectation, since a null zone would be dereferenced on the next
    // line.
    ASSERT_NE(z, nullptr);
    EXPECT_STREQ(z->control, c.control);
    EXPECT_EQ(z->action, c.action);
}

// The right and bottom edges belong to a zone: x 264 still hits Play, and 265 hits nothing. At
// 160,136 Play and Options overlap and Play has to win, so the order in which zones are tried
// matters. Image7 is a zone whose action is NONE, which differs from the title, where no zone is
// found at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClickZones,
    testing::Values(ZoneCase{"PlayTopLeft", 152, 72, "Image6", ZoneAction::PLAY},
                    ZoneCase{"PlayBottomRight", 264, 136, "Image6", ZoneAction::PLAY},
                    ZoneCase{"JustRightOfPlay", 265, 100, nullptr, ZoneAction::NONE},
                    ZoneCase{"OptionsLeft", 24, 128, "Image4", ZoneAction::OPTIONS},
                    ZoneCase{"OptionsRight", 224, 184, "Image5", ZoneAction::OPTIONS},
                    ZoneCase{"PlayWinsWhereItMeetsOptions", 160, 136, "Image6", ZoneAction::PLAY},
                    ZoneCase{"IntroDoesNothing", 100, 220, "Image7", ZoneAction::NONE},
                    ZoneCase{"Exit", 240, 300, "Image2", ZoneAction::CLOSE},
                    ZoneCase{"CloseMark", 319, 0, "Image3", ZoneAction::CLOSE},
                    ZoneCase{"Title", 160, 30, nullptr, ZoneAction::NONE},
                    ZoneCase{"OutsideTheWindow", -1, -1, nullptr, ZoneAction::NONE}),
    [](const testing::TestParamInfo<ZoneCase>& info) { return std::string(info.param.name); });

TEST(ClickZones, EveryLabelFrameSitsInsideItsZone) {
    for (const ClickZone& z : click_zones) {
        PictureRect f = label_frame(z);
        // The last pixel inside the frame is left + width - 1; left + width would already be one
        // past it. Testing the four corners is enough for a rectangle inside a rectangle.
        for (int x : {f.left, f.left + f.width - 1})
            for (int y : {f.top, f.top + f.height - 1}) {
                const ClickZone* hit = zone_at(x, y);
                ASSERT_NE(hit, nullptr) << z.control;
                // The action is compared and not the zone, because zones can overlap and two of
                // them, Image4 and Image5, both open the options. What matters is that a click on
                // a label does what that label's zone does.
                EXPECT_EQ(hit->action, z.action) << z.control << " at " << x << "," << y;
            }
    }
}

// ---- Starting the game ----

// A stand-in game that writes its arguments, one per line, to args.txt.
void write_stand_in(const std::string& path) {
    // printf repeats its format for each argument, so the program name and the arguments land on
    // one line each. The quotes around $@ keep an argument with blanks in one piece, and args.txt
    // appears in the script's working directory.
    test::write_file(path, "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > args.txt\n");
    // Without the execute bit the starter refuses the file, as a later test shows. A failed
    // assertion in a helper leaves the helper alone, not the test that called it.
    ASSERT_EQ(chmod(path.c_str(), 0755), 0);
}

TEST(GameStarter, StartsProgramWithSplitArgumentsAndReapsIt) {
    test::TempFolder folder;
    write_stand_in("kelpwar");
    GameStarter starter;
    pid_t pid = starter.start(KELPWAR_GAME_PROGRAM, game_arguments(EVERY_BOX_SOFTWARE));
    ASSERT_GT(pid, 0);
    EXPECT_EQ(starter.running(), 1);
    // reap(true) waits, and its result is the number of games still running. It has to come before
    // args.txt is read, or the script might not have written it yet.
    EXPECT_EQ(starter.reap(true), 0);
    EXPECT_EQ(test::read_file("args.txt"),
              std::string(KELPWAR_GAME_PROGRAM) + "\n" + KELPWAR_LAUNCH_TOKEN + "\n-SND\n-EF1\n-EF2\n-DB\n-FS\n-SW\n");
    // Collected: no zombie is left behind.
    EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST(GameStarter, ArgumentsReachTheGameUntouchedByAnyShell) {
    test::TempFolder folder;
    write_stand_in("kelpwar");
    GameStarter starter;
    // A shell would expand $HOME and *, and would end the command at the semicolon. Finding them
    // unchanged in args.txt shows that the arguments went straight to the program.
    ASSERT_GT(starter.start("./kelpwar", {"./kelpwar", "$HOME", "a;b", "*"}), 0);
    starter.reap(true);
    EXPECT_EQ(test::read_file("args.txt"), "./kelpwar\n$HOME\na;b\n*\n");
}

TEST(GameStarter, MissingOrNotRunnableProgramStartsNothing) {
    test::TempFolder folder;
    GameStarter starter;
    EXPECT_EQ(starter.start(KELPWAR_GAME_PROGRAM, game_arguments({})), -1);
    test::write_file("kelpwar", "not a program");  // not executable
    // The file exists now but has no execute bit, so this failure has another cause than the one
    // above and must give the same -1.
    EXPECT_EQ(starter.start(KELPWAR_GAME_PROGRAM, game_arguments({})), -1);
    EXPECT_EQ(starter.running(), 0);
    // If a child is created before the failure is known, it has to be collected inside start,
    // because the caller gets no process id to wait for.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);  // no child of ours is waiting to be collected
}

TEST(GameStarter, CanStartTheGameAgain) {
    test::TempFolder folder;
    write_stand_in("kelpwar");
    GameStarter starter;
    ASSERT_GT(starter.start(KELPWAR_GAME_PROGRAM, game_arguments({})), 0);
    // The second game is started before the first is collected, so the starter has to keep track
    // of both, and reap(true) has to wait for both before it returns 0. Both scripts write the
    // same args.txt, so its contents are not checked here.
    ASSERT_GT(starter.start(KELPWAR_GAME_PROGRAM, game_arguments(EVERY_BOX_SOFTWARE)), 0);
    EXPECT_EQ(starter.reap(true), 0);
    EXPECT_EQ(starter.running(), 0);
}

// ---- A recorded run from the command line ----

struct PlaybackCase {
    const char* name;
    std::vector<std::string> command_line;  // the launcher's arguments, argument 0 included
    LauncherOptions options;                // opt.dat in the game folder
    bool installed;
    std::vector<std::string> game;  // what the game is started with
};

// Keeps a failure message to the row's name; the struct's vectors and options would otherwise be
// printed as raw bytes.
void PrintTo(const PlaybackCase& c, std::ostream* out) { *out << c.name; }

class PlaybackCommand : public testing::TestWithParam<PlaybackCase> {};

// The launcher was started in /home/p/saved; the game folder is wherever it goes afterwards.
TEST_P(PlaybackCommand, GameGetsPlaysSwitchesThenTheWordAndTheAbsoluteFileAsTwoArguments) {
    const PlaybackCase& c = GetParam();
    // The second argument is the folder the launcher was started in. It is passed in as text, so
    // relative recordings resolve the same way on any machine and none of the folders has to
    // exist.
    const LauncherCommand command = read_command_line(c.command_line, "/home/p/saved");
    EXPECT_EQ(command.error, "");
    EXPECT_EQ(command.installed, c.installed);
    if (c.installed) {
        EXPECT_EQ(command.installation.programs, "/usr/lib/kelpwar");
        EXPECT_EQ(command.installation.data, "/usr/share/kelpwar");
    }
    EXPECT_EQ(playback_arguments(c.options, command), c.game);
}

// The path is added after the switches as one argument and is not split at blanks, so "/tmp/my -FS
// run.kwr" cannot turn into a -FS switch. A leading "./" is dropped, but "../" stays in the joined
// path. --at is passed on with --watch and left out with --time. In the last row "junk" is
// skipped, --watch takes the next word, "--time", as its file, and the rest is ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaybackCommand,
    testing::Values(
        PlaybackCase{"Plain",
                     {"./launcher", "--watch", "/home/p/runs/run-20261217-101500.kwr"},
                     {},
                     false,
                     {KELPWAR_GAME_PROGRAM, KELPWAR_LAUNCH_TOKEN, "--watch", "/home/p/runs/run-20261217-101500.kwr"}},
        PlaybackCase{"TimeWithTheOptionsSwitches",
                     {"./launcher", "--time", "/r.kwr"},
                     make({&LauncherOptions::sound, &LauncherOptions::fullscreen}),
                     false,
                     {KELPWAR_GAME_PROGRAM, KELPWAR_LAUNCH_TOKEN, "-SND", "-FS", "--time", "/r.kwr"}},
        PlaybackCase{"Installed",
                     {"/usr/lib/kelpwar/launcher", "--installed", "/usr/lib/kelpwar", "/usr/share/kelpwar", "--watch",
                      "top-20261217-101500.kwr"},
                     {},
                     true,
                     {KELPWAR_GAME_PROGRAM, KELPWAR_LAUNCH_TOKEN, "--watch", "/home/p/saved/top-20261217-101500.kwr"}},
        PlaybackCase{"PathHoldingFullScreenWordAndBlanks",
                     {"./launcher", "--watch", "/tmp/my -FS run.kwr"},
                     make({&LauncherOptions::effect1}),
                     false,
                     {KELPWAR_GAME_PROGRAM, KELPWAR_LAUNCH_TOKEN, "-EF1", "--watch", "/tmp/my -FS run.kwr"}},
        PlaybackCase{"RelativeMadeAbsolute",
                     {"./launcher", "--time", "../runs/-FS"},
                     {},
                     false,
                     {KELPWAR_GAME_PROGRAM, KELPWAR_LAUNCH_TOKEN, "--time", "/home/p/saved/../runs/-FS"}},
        PlaybackCase{"DotSlashDropped",
                     {"./launcher", "--watch", "./runs/a.kwr"},
                     {},
                     false,
                     {KELPWAR_GAME_PROGRAM, KELPWAR_LAUNCH_TOKEN, "--watch", "/home/p/saved/runs/a.kwr"}},
        PlaybackCase{"WatchFromATime",
                     {"./launcher", "--watch", "runs/a.kwr", "--at", "1:30"},
                     {},
                     false,
                     {KELPWAR_GAME_PROGRAM, KELPWAR_LAUNCH_TOKEN, "--watch", "/home/p/saved/runs/a.kwr", "--at", "1:30"}},
        PlaybackCase{"TimedRunsStartAtTheirStart",
                     {"./launcher", "--time", "a.kwr", "--at", "1:30"},
                     {},
                     false,
                     {KELPWAR_GAME_PROGRAM, KELPWAR_LAUNCH_TOKEN, "--time", "/home/p/saved/a.kwr"}},
        PlaybackCase{"FirstWordWinsAndTheRestIsIgnored",
                     {"./launcher", "junk", "--watch", "--time", "--watch", "b.kwr"},
                     {},
                     false,
                     {KELPWAR_GAME_PROGRAM, KELPWAR_LAUNCH_TOKEN, "--watch", "/home/p/saved/--time"}}),
    [](const testing::TestParamInfo<PlaybackCase>& info) { return std::string(info.param.name); });

TEST(PlaybackCommand, WithoutAPlaybackWordTheWindowOpensAsAlways) {
    // The last line gives --installed a single folder where it needs two. That is not an error:
    // the launcher then counts as not installed and opens its window.
    for (const std::vector<std::string>& line : std::vector<std::vector<std::string>>{
             {"./launcher"}, {"./launcher", "anything", "-FS"}, {"./launcher", "--installed", "/p"}}) {
        const LauncherCommand command = read_command_line(line, "/home/p");
        EXPECT_EQ(command.playback, "") << line.size();
        EXPECT_FALSE(command.installed) << line.size();
        EXPECT_EQ(command.error, "") << line.size();
    }
    const LauncherCommand installed = read_command_line({"l", "--installed", "/p", "/d", "extra"}, "/home/p");
    EXPECT_TRUE(installed.installed);
    EXPECT_EQ(installed.playback, "");
}

TEST(PlaybackCommand, AWordWithoutItsFileIsAUsageError) {
    EXPECT_EQ(read_command_line({"./launcher", "--watch"}, "/home/p").error, "--watch needs the file of a recording after it.");
    EXPECT_EQ(read_command_line({"l", "--installed", "/p", "/d", "--time"}, "/home/p").error,
              "--time needs the file of a recording after it.");
    // An empty file name is treated like a missing one; joined to the start folder it would name
    // the folder itself.
    EXPECT_EQ(read_command_line({"./launcher", "--time", ""}, "/home/p").error, "--time needs the file of a recording after it.");
    EXPECT_EQ(USAGE_STATUS, 2);
}

TEST(PlaybackCommand, AbsolutePathKeepsAbsoluteOnesAndJoinsRelativeOnes) {
    EXPECT_EQ(absolute_path("/a/b.kwr", "/home/p"), "/a/b.kwr");
    EXPECT_EQ(absolute_path("b.kwr", "/"), "/b.kwr");
    // Each leading "./" goes, and the slash at the end of the folder is not doubled. The root
    // folder in the row above needs the same care.
    EXPECT_EQ(absolute_path("././b.kwr", "/home/p/"), "/home/p/b.kwr");
    // Made absolute, the name starts with a slash, so a recording called -FS can no longer be
    // taken for a switch.
    EXPECT_EQ(absolute_path("-FS", "/home/p"), "/home/p/-FS");
}

TEST(PlaybackCommand, AnUnreadableRecordingIsNamedWithTheReason) {
    test::TempFolder folder;
    std::string error;
    EXPECT_FALSE(recording_readable(folder.path() + "/missing.kwr", error));
    EXPECT_EQ(error, "Cannot read the recording " + folder.path() + "/missing.kwr: No such file or directory.");
    ASSERT_EQ(mkdir("runs", 0755), 0);
    EXPECT_FALSE(recording_readable(folder.path() + "/runs", error));
    EXPECT_EQ(error, "Cannot read the recording " + folder.path() + "/runs: it is not a file.");
    test::write_file("run.kwr", "KELPWAR RUN\n");
    // Cleared by hand so that the empty string checked below shows that a successful call writes
    // no message.
    error.clear();
    EXPECT_TRUE(recording_readable(folder.path() + "/run.kwr", error));
    EXPECT_EQ(error, "");
    // A file its reader may not read; root reads any file, so under root this runs as an
    // unprivileged user.
    ASSERT_EQ(chmod("run.kwr", 0), 0);
    // The lambda returns one string, so the answer and the reason are joined in it. It keeps a
    // message of its own instead of the test's error variable.
    const std::string outcome = test::as_unprivileged_user(folder.path(), [&] {
        std::string why;
        return std::string(recording_readable(folder.path() + "/run.kwr", why) ? "readable" : "refused") + ": " + why;
    });
    EXPECT_EQ(outcome, "refused: Cannot read the recording " + folder.path() + "/run.kwr: Permission denied.");
}

TEST(GameStarter, WaitForGivesTheGamesExitStatus) {
    test::TempFolder folder;
    test::write_file("kelpwar", "#!/bin/sh\nprintf '%s\\n' \"$@\" > args.txt\nexit 3\n");
    ASSERT_EQ(chmod("kelpwar", 0755), 0);
    // $$ is the script's own process id, so it ends by a signal and has no exit status to report.
    test::write_file("killed", "#!/bin/sh\nkill -TERM $$\n");
    ASSERT_EQ(chmod("killed", 0755), 0);
    GameStarter starter;
    const pid_t game = starter.start(KELPWAR_GAME_PROGRAM, playback_arguments({}, read_command_line({"l", "--watch", "a b.kwr"}, "/x")));
    ASSERT_GT(game, 0);
    EXPECT_EQ(starter.wait_for(game), 3);
    EXPECT_EQ(starter.running(), 0);
    EXPECT_EQ(test::read_file("args.txt"), std::string(KELPWAR_LAUNCH_TOKEN) + "\n--watch\n/x/a b.kwr\n");
    // -1 cannot be mistaken for a result, because exit statuses run from 0 to 255.
    EXPECT_EQ(starter.wait_for(game), -1);  // already collected
    const pid_t killed = starter.start("./killed", {"./killed"});
    ASSERT_GT(killed, 0);
    // A game ended by a signal gives 128 plus the signal's number, as shells do: 143 for SIGTERM,
    // which is 15. That keeps it apart from the 3 of a normal exit above.
    EXPECT_EQ(starter.wait_for(killed), 128 + SIGTERM);
}

// ---- The picture ----

TEST(Picture, SizesAndTheWordsShowWhereTheMaskSaysSo) {
    const size_t count = size_t(PICTURE_SIZE) * PICTURE_SIZE;
    // Both masks are empty, so this is the picture without any words. It serves as the reference
    // for the marked picture and for the mask of the wrong size.
    std::vector<uint8_t> plain = paint_picture({}, {});
    ASSERT_EQ(plain.size(), count * 3);
    std::vector<uint8_t> label_mask(count, 0);
    PictureRect f = label_frame(click_zones[0]);
    int cx = f.left + f.width / 2, cy = f.top + f.height / 2;
    // A mask holds one byte per pixel, row after row, so the index is y * PICTURE_SIZE + x.
    // Setting only the middle of the first zone's label is enough to see whether the mask is
    // applied there.
    label_mask[size_t(cy) * PICTURE_SIZE + cx] = 255;
    std::vector<uint8_t> marked = paint_picture({}, label_mask);
    // The picture holds three bytes per pixel, so the mask's index is multiplied by 3 to reach the
    // first byte of the same pixel.
    size_t i = (size_t(cy) * PICTURE_SIZE + cx) * 3;
    EXPECT_GT(marked[i], 200);  // a letter's pixel is light sand on the dark glass
    EXPECT_LT(plain[i], 100);
    EXPECT_EQ(paint_picture(std::vector<uint8_t>(5, 255), {}), plain);  // a mask of the wrong size is no words
    EXPECT_EQ(paint_icon(32).size(), 32u * 32u * 4u);
}

}  // namespace
