// Entry, switches, fps.txt and the refused start.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "game/core/core.h"
#include "game/session/session.h"
#include "launch_words.h"
#include "support/support.h"

namespace {

using test::operator<<;  // failures name the case

struct OptionCase {
    const char* name;
    // Laid out like argv: the first entry is the program path, so the token belongs in the second.
    std::vector<std::string> arguments;
    bool accepted;
    uint32_t video_flags;
    int sound, effect1, effect2;
};

class ParseOptions : public testing::TestWithParam<OptionCase> {};

// The two calls are independent: parse_options applies the switches even where the token is
// refused, as TokenInArgumentTwo shows with sound set to 1.
TEST_P(ParseOptions, TokenAndSwitches) {
    const OptionCase& c = GetParam();
    test::reset_globals();
    settings.sound_enabled = 1;  // parse_options turns sound off before it looks at the switches
    std::vector<char*> argv;
    // The pointers borrow the strings of the test case, so neither call may write through them. No
    // null pointer closes the list as in a real argv; only the count marks its end.
    for (const std::string& a : c.arguments) argv.push_back(const_cast<char*>(a.c_str()));
    EXPECT_EQ(launch_token_accepted(int(argv.size()), argv.data()), c.accepted);
    parse_options(int(argv.size()), argv.data());
    EXPECT_EQ(launch_options.video_flags, c.video_flags);
    EXPECT_EQ(settings.sound_enabled, c.sound);
    EXPECT_EQ(launch_options.effect1, c.effect1);
    EXPECT_EQ(launch_options.effect2, c.effect2);
}

const std::string T = KELPWAR_LAUNCH_TOKEN;

// Switches are found anywhere inside any argument, including the program path and the token's own
// word, so "-FS-DB" sets both flags. Case matters. -SW adds no flag bit, which is why -SW with -HW
// equals SDL_HWSURFACE alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseOptions,
    testing::Values(
        OptionCase{"NoArguments", {"./kelpwar"}, false, 0, 0, 0, 0},
        OptionCase{"TokenOnly", {"./kelpwar", T}, true, 0, 0, 0, 0},
        OptionCase{"TokenInsideLongerWord", {"./kelpwar", "xx" + T + "yy"}, true, 0, 0, 0, 0},
        OptionCase{"TokenInArgumentTwo", {"./kelpwar", "-SND", T}, false, 0, 1, 0, 0},
        OptionCase{"AllSwitches", {"./kelpwar", T, "-SND", "-EF1", "-EF2", "-DB", "-FS", "-SW"}, true, SDL_DOUBLEBUF | SDL_FULLSCREEN, 1, 1, 1},
        OptionCase{"FullScreenAndDoubleBufferInOneWord", {"./kelpwar", T, "-FS-DB"}, true, SDL_FULLSCREEN | SDL_DOUBLEBUF, 0, 0, 0},
        OptionCase{"SoftwareAloneIsZero", {"./kelpwar", T, "-SW"}, true, 0, 0, 0, 0},
        OptionCase{"SoftwareAndHardwareIsHardware", {"./kelpwar", T, "-SW", "-HW"}, true, SDL_HWSURFACE, 0, 0, 0},
        OptionCase{"LowerCaseIgnored", {"./kelpwar", T, "-snd", "-ef1", "-fs"}, true, 0, 0, 0, 0},
        OptionCase{"SwitchInProgramPath", {"/games/x-EF2/kelpwar", T}, true, 0, 0, 0, 1},
        OptionCase{"SwitchInTokenArgument", {"./kelpwar", T + "-SND"}, true, 0, 1, 0, 0},
        OptionCase{"RepeatedSwitch", {"./kelpwar", T, "-EF1", "-EF1"}, true, 0, 0, 1, 0}),
    [](const testing::TestParamInfo<OptionCase>& info) { return std::string(info.param.name); });

// With no level played the time is written as 1, not 0, and the rate as 0.
TEST(FpsFile, ExactTextAndNoLevelPlayed) {
    test::TempFolder folder;
    test::reset_globals();
    ASSERT_TRUE(write_fps_file("fps.txt"));
    EXPECT_EQ(test::read_file("fps.txt"),
              "KELPWAR v0.2 -= Murkel software =-\n--------------------------\nfps : 0.000000\n\n"
              "TIME : 1\nFRAMES : 0\n");

    // The ticks are milliseconds: 80 frames in 3000 - 1000 = 2000 ms give 40 frames per second.
    level_start_ticks = 1000;
    level_end_ticks = 3000;
    frame_count = 80;
    ASSERT_TRUE(write_fps_file("fps.txt"));
    EXPECT_EQ(test::read_file("fps.txt"),
              "KELPWAR v0.2 -= Murkel software =-\n--------------------------\nfps : 40.000000\n\n"
              "TIME : 2000\nFRAMES : 80\n");
    EXPECT_FALSE(write_fps_file("no/such/folder/fps.txt"));
}

// Runs the real program through the shell, which splits arguments into words, and returns what it
// wrote to stderr. Both streams go to files in the current folder, so callers need a TempFolder
// first.
std::string run_game(const std::string& arguments, int& status, std::string* out = nullptr) {
    std::string command = std::string(KELPWAR_BINARY) + " " + arguments + " 2>err.txt >out.txt";
    status = std::system(command.c_str());
    if (out) *out = test::read_file("out.txt");
    return test::read_file("err.txt");
}

TEST(Entry, WithoutTokenOneLineAndExitZero) {
    test::TempFolder folder;
    // The last entry puts the token in the second argument, where it does not count.
    for (const char* arguments : {"", "-SND -FS", "abc " KELPWAR_LAUNCH_TOKEN}) {
        int status = -1;
        std::string out;
        EXPECT_EQ(run_game(arguments, status, &out), "Spustte program pomoci LAUNCHER.EXE\n") << arguments;
        // The status from std::system is a raw wait status; WEXITSTATUS means something only after
        // a normal exit, so this check must stop the test.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(out, "");
        EXPECT_FALSE(std::ifstream("fps.txt").good()) << "a refused start writes no statistics";
    }
}

}  // namespace
