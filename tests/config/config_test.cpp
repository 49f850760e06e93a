// kelpwar.cfg: every line it may hold and what becomes of it, the file read and written whole, and
// the names of the inputs.
#include <gtest/gtest.h>

#include <SDL.h>
#include <dirent.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "game/config/config.h"
#include "support/support.h"

namespace {

// A line, what is wrong with it (empty: nothing), and the entry it touches as the file would then
// write it: a setting's name or "bind ACTION".
struct LineCase {
    // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores, as GoogleTest demands.
    const char* name;
    std::string line;
    // Compared whole with what apply_config_line returns, so a message that is reworded there must
    // be reworded here too.
    std::string problem;
    std::string entry;
    // What entry_line must give once the line has been applied: the new value if the line was
    // taken, the default if it was refused or sets nothing.
    std::string reads_as;
};

// Looks the entry up among the settings first, then among the actions with "bind " put before
// their names, and returns it in the form the config file uses.
std::string entry_line(const PlayerConfig& config, const std::string& entry) {
    for (int s = 0; s < SETTING_COUNT; ++s)
        if (entry == SETTING_TABLE[s].name) return setting_line(config, s);
    for (int a = 0; a < ACTION_COUNT; ++a)
        if (entry == std::string("bind ") + ACTION_TABLE[a].name) return bind_line(config, a);
    // A misspelt entry in the table ends here. The text equals no reads_as, so such a case fails
    // instead of passing without having tested anything.
    return "no entry " + entry;
}

class ConfigLine : public testing::TestWithParam<LineCase> {};

// Each case starts from a fresh PlayerConfig, so no case depends on another or on their order. The
// returned problem and the changed entry are checked separately: a line that is refused with the
// right words but still alters its setting fails too.
TEST_P(ConfigLine, IsReadOrNamedAndKeepsTheDefault) {
    const LineCase& c = GetParam();
    PlayerConfig config;
    EXPECT_EQ(apply_config_line(config, c.line), c.problem);
    EXPECT_EQ(entry_line(config, c.entry), c.reads_as);
    // Whatever the line, nothing else moved.
    PlayerConfig others = config;
    PlayerConfig defaults;
    // Puts the one entry that was allowed to change back to its default, so that a single
    // comparison covers the rest. After "sound_volume 40" the volume goes back to 100, and the
    // copy equals the defaults only if the line touched nothing else.
    for (int s = 0; s < SETTING_COUNT; ++s)
        if (c.entry == SETTING_TABLE[s].name) others.values[s] = defaults.values[s];
    for (int a = 0; a < ACTION_COUNT; ++a)
        if (c.entry == std::string("bind ") + ACTION_TABLE[a].name) others.bindings[a] = defaults.bindings[a];
    EXPECT_TRUE(others == defaults);
}

// Stands inside the expected messages word for word and in this order, so it has to follow when an
// action is added, renamed or moved.
const std::string ACTIONS = "(slower, faster, fire, plane, weapon, pause, leave, up, down, choose, back)";
const std::string NO_INPUT = " is no input (key:NAME, mouse:NAME or pad:NAME)";

// Some cases turn on their exact size. BinaryBytes passes the length 7 because the text holds a
// zero byte, at which a plain C string would end. LongLine has 14 characters and 400 blanks, 414
// in all, and would be a valid setting but for its length. BindNineInputs is one input over the
// limit of 8. A bind line is taken whole or not at all: in BindUnknownKey the good key:q is
// dropped along with the bad key, and the default inputs stay.
INSTANTIATE_TEST_SUITE_P(
    Lines, ConfigLine,
    testing::Values(
        LineCase{"Empty", "", "", "sound_volume", "sound_volume 100"},
        LineCase{"Comment", "# sound_volume 3", "", "sound_volume", "sound_volume 100"},
        LineCase{"Number", "sound_volume 40", "", "sound_volume", "sound_volume 40"},
        LineCase{"BlanksTabsCaseAndAComment", " \tSOUND_Volume \t 0  # quiet", "", "sound_volume", "sound_volume 0"},
        LineCase{"NumberPastTheTop", "sound_volume 101", "sound_volume takes a whole number from 0 to 100, not '101'",
                 "sound_volume", "sound_volume 100"},
        LineCase{"NegativeNumber", "sound_volume -1", "sound_volume takes a whole number from 0 to 100, not '-1'",
                 "sound_volume", "sound_volume 100"},
        LineCase{"HugeNumber", "pad_aim_speed 99999999999999999999999999999999999999999999999999",
                 "pad_aim_speed takes a whole number from 50 to 200, not "
                 "'9999999999999999999999999999999999999999...'",
                 "pad_aim_speed", "pad_aim_speed 100"},
        LineCase{"NumberWithLetters", "pad_aim_speed 120%", "pad_aim_speed takes a whole number from 50 to 200, not '120%'",
                 "pad_aim_speed", "pad_aim_speed 100"},
        LineCase{"NoValue", "sound_volume", "sound_volume needs a value: a whole number from 0 to 100", "sound_volume",
                 "sound_volume 100"},
        LineCase{"TwoValues", "sound_volume 4 0", "sound_volume takes one value, not 2", "sound_volume",
                 "sound_volume 100"},
        LineCase{"Yes", "fire_toggle yes", "", "fire_toggle", "fire_toggle yes"},
        LineCase{"YesInCapitals", "confirm_leave YES", "", "confirm_leave", "confirm_leave yes"},
        LineCase{"NeitherYesNorNo", "fire_toggle 1", "fire_toggle takes yes or no, not '1'", "fire_toggle",
                 "fire_toggle no"},
        LineCase{"Choice", "window_scale 2", "", "window_scale", "window_scale 2"},
        LineCase{"ChoiceOutside", "window_scale 4", "window_scale takes fit, 1, 2 or 3, not '4'", "window_scale",
                 "window_scale fit"},
        LineCase{"IntroFirst", "intro first", "", "intro", "intro first"},
        LineCase{"IntroOther", "intro never", "intro takes every, first or skippable, not 'never'", "intro",
                 "intro every"},
        LineCase{"UnknownSetting", "volume 4", "no setting is called 'volume'", "sound_volume", "sound_volume 100"},
        LineCase{"BinaryBytes", std::string("\x01\xff\0ab 3", 7), "no setting is called '\\x01\\xff\\x00ab'",
                 "sound_volume", "sound_volume 100"},
        LineCase{"LongLine", "sound_volume 1" + std::string(400, ' '), "the line is longer than 400 characters",
                 "sound_volume", "sound_volume 100"},
        LineCase{"BindLeaveToQ", "bind leave key:q", "", "bind leave", "bind leave key:q"},
        LineCase{"BindToNothing", "bind weapon", "", "bind weapon", "bind weapon"},
        LineCase{"BindEveryKind", "bind fire key:page_up key:Left_Shift key:_ mouse:4 mouse:RIGHT pad:LeftTrigger pad:righty+",
                 "", "bind fire",
                 "bind fire key:page_up key:left_shift key:_ mouse:4 mouse:right pad:lefttrigger pad:righty+"},
        LineCase{"BindTwiceTheSame", "bind pause key:p key:p pad:start", "", "bind pause", "bind pause key:p pad:start"},
        LineCase{"BindNoAction", "bind", "bind needs an action " + ACTIONS + " and its inputs", "bind leave",
                 "bind leave key:escape pad:back"},
        LineCase{"BindUnknownAction", "bind jump key:space", "bind: no action is called 'jump' " + ACTIONS,
                 "bind leave", "bind leave key:escape pad:back"},
        LineCase{"BindUnknownKey", "bind leave key:q key:nosuch", "bind leave: 'key:nosuch'" + NO_INPUT, "bind leave",
                 "bind leave key:escape pad:back"},
        LineCase{"BindKeyWithoutName", "bind leave key:", "bind leave: 'key:'" + NO_INPUT, "bind leave",
                 "bind leave key:escape pad:back"},
        LineCase{"BindUnknownKeyOfTheTable", "bind leave key:unknown_key", "bind leave: 'key:unknown_key'" + NO_INPUT,
                 "bind leave", "bind leave key:escape pad:back"},
        LineCase{"BindMouseZero", "bind fire mouse:0", "bind fire: 'mouse:0'" + NO_INPUT, "bind fire",
                 "bind fire mouse:left pad:a pad:righttrigger"},
        LineCase{"BindMousePastTheLast", "bind fire mouse:17", "bind fire: 'mouse:17'" + NO_INPUT, "bind fire",
                 "bind fire mouse:left pad:a pad:righttrigger"},
        LineCase{"BindNoKind", "bind fire space", "bind fire: 'space'" + NO_INPUT, "bind fire",
                 "bind fire mouse:left pad:a pad:righttrigger"},
        LineCase{"BindUnknownPad", "bind fire pad:z", "bind fire: 'pad:z'" + NO_INPUT, "bind fire",
                 "bind fire mouse:left pad:a pad:righttrigger"},
        LineCase{"BindNineInputs", "bind fire key:a key:b key:c key:d key:e key:f key:g key:h key:i",
                 "bind fire: more than 8 inputs", "bind fire", "bind fire mouse:left pad:a pad:righttrigger"}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(ConfigText, NamesEachBadLineByFileAndLineAndReadsTheRest) {
    const std::string text =
        "# mine\r\n"
        "sound_volume 30\r\n"
        "window_scale huge\n"
        "\n"
        "bind leave key:q\n"
        "fire_toggle yes\n"
        "bind fire mouse:99\n"
        "sound_volume 20";  // no line end; a later line wins
    std::vector<std::string> problems;
    const PlayerConfig config = config_from_text(text, "kelpwar.cfg", problems);
    // Lines count from 1, and comments and empty lines count too: "window_scale huge" is the third
    // line, and "bind fire mouse:99" the seventh, after the empty fourth.
    const std::vector<std::string> expected = {
        "kelpwar.cfg:3: window_scale takes fit, 1, 2 or 3, not 'huge'",
        "kelpwar.cfg:7: bind fire: 'mouse:99'" + NO_INPUT,
    };
    // Comparing the whole list also catches a message too many, or messages out of the file's
    // order.
    EXPECT_EQ(problems, expected);
    EXPECT_EQ(config.value(SETTING_SOUND_VOLUME), 20);
    EXPECT_EQ(config.value(SETTING_WINDOW_SCALE), WINDOW_SCALE_FIT);
    EXPECT_TRUE(config.yes(SETTING_FIRE_TOGGLE));
    EXPECT_EQ(bind_line(config, ACTION_LEAVE), "bind leave key:q");
    EXPECT_EQ(bind_line(config, ACTION_FIRE), "bind fire mouse:left pad:a pad:righttrigger");
}

TEST(ConfigText, OnlyTheFirstPartOfAnOverlongFileIsRead) {
    // This line lies well inside the part that is read. The padding after it consists of comments,
    // so wherever the limit cuts the text, the broken line is still a comment and adds no problem
    // of its own.
    std::string text = "sound_volume 10\n";
    while (text.size() <= MAX_CONFIG_BYTES) text += "# padding padding padding padding padding padding padding\n";
    // The loop stops only when the text is longer than MAX_CONFIG_BYTES, so this line starts past
    // the limit. If it were read, the volume would be 90, as a later line wins.
    text += "sound_volume 90\n";
    std::vector<std::string> problems;
    const PlayerConfig config = config_from_text(text, "kelpwar.cfg", problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "kelpwar.cfg: the file is longer than 65536 bytes; only that much of it is read");
    EXPECT_EQ(config.value(SETTING_SOUND_VOLUME), 10);
}

// Covers a number, a choice, a yes or no, a changed binding, an emptied one and one with each kind
// of input, then the untouched defaults.
TEST(ConfigText, WrittenWholeReadsBackAsItWas) {
    PlayerConfig config;
    // These are assertions because a refused line would leave its default in place, and the round
    // trip would then pass without having tested that value.
    ASSERT_EQ(apply_config_line(config, "sound_volume 35"), "");
    ASSERT_EQ(apply_config_line(config, "intro skippable"), "");
    ASSERT_EQ(apply_config_line(config, "pad_swap_sticks yes"), "");
    ASSERT_EQ(apply_config_line(config, "bind leave key:q pad:back"), "");
    // An action without inputs has to survive the round trip as well. If the writer left its line
    // out, reading would give plane whatever inputs it has by default.
    ASSERT_EQ(apply_config_line(config, "bind plane"), "");
    ASSERT_EQ(apply_config_line(config, "bind fire key:right_ctrl mouse:7 pad:leftshoulder"), "");
    std::vector<std::string> problems;
    EXPECT_TRUE(config_from_text(config_file_text(config), "kelpwar.cfg", problems) == config);
    EXPECT_TRUE(problems.empty());
    EXPECT_TRUE(config_from_text(config_file_text(PlayerConfig()), "kelpwar.cfg", problems) == PlayerConfig());
    EXPECT_TRUE(problems.empty());
}

TEST(ConfigText, EveryBindingOfAFileIsAComment) {
    // The line break at the start of each searched text ties it to the beginning of a line, and
    // the one at its end rules out anything further on that line. The first search also requires
    // the explaining comment directly above its binding.
    const std::string text = config_file_text(PlayerConfig());
    EXPECT_NE(text.find("\n# Leaves the level\nbind leave key:escape pad:back\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nsound_volume 100\n"), std::string::npos) << text;
}

class ConfigFile : public testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each gets its own folder. The tests use
    // bare names such as "kelpwar.cfg" and list ".", so they rely on this object making its folder
    // the current one.
    test::TempFolder folder;
};

// A file that does not exist is no problem to report, unlike something else standing under its
// name, which the next two tests cover.
TEST_F(ConfigFile, MissingMeansTheDefaultsWithoutALine) {
    std::vector<std::string> problems;
    EXPECT_TRUE(read_config_file("kelpwar.cfg", problems) == PlayerConfig());
    EXPECT_TRUE(problems.empty());
}

TEST_F(ConfigFile, AFolderInItsPlaceMeansTheDefaultsWithALine) {
    // Has to succeed, or the path would be missing and the test would examine the case above
    // instead of this one.
    ASSERT_EQ(mkdir("kelpwar.cfg", 0755), 0);
    std::vector<std::string> problems;
    EXPECT_TRUE(read_config_file("kelpwar.cfg", problems) == PlayerConfig());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "Cannot read kelpwar.cfg: it is not a file; the defaults are used");
}

TEST_F(ConfigFile, APipeInItsPlaceDoesNotHang) {
    // Opening a pipe for reading normally waits until someone opens it for writing, which nobody
    // does here. A reader that opened it that way would stop the whole test run rather than fail
    // this test. Only the number of problems is checked, not the wording.
    ASSERT_EQ(mkfifo("kelpwar.cfg", 0644), 0);
    std::vector<std::string> problems;
    EXPECT_TRUE(read_config_file("kelpwar.cfg", problems) == PlayerConfig());
    EXPECT_EQ(problems.size(), 1u);
}

TEST_F(ConfigFile, IsWrittenWholeAndReadBack) {
    PlayerConfig config;
    ASSERT_EQ(apply_config_line(config, "bind leave key:q"), "");
    std::string error;
    // An older file is put there first, so that the write has to replace it and not merely create
    // it.
    test::write_file("kelpwar.cfg", "old\n");
    ASSERT_TRUE(write_config_file("kelpwar.cfg", config, error)) << error;
    std::vector<std::string> problems;
    EXPECT_TRUE(read_config_file("kelpwar.cfg", problems) == config);
    EXPECT_TRUE(problems.empty());
    // Byte for byte, so nothing of "old" may remain, not even where reading would pass over it.
    EXPECT_EQ(test::read_file("kelpwar.cfg"), config_file_text(config));
    // Nothing is left beside it.
    std::vector<std::string> names;
    // Names starting with a dot are skipped, which drops "." and "..", unless they contain ".tmp",
    // so a hidden temporary file still counts. If the folder cannot be opened, the list stays
    // empty and the comparison below fails.
    if (DIR* dir = opendir(".")) {
        while (const dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.' || std::string(entry->d_name).find(".tmp") != std::string::npos)
                names.push_back(entry->d_name);
        closedir(dir);
    }
    EXPECT_EQ(names, std::vector<std::string>{"kelpwar.cfg"});
}

TEST_F(ConfigFile, AFolderThatCannotBeWrittenKeepsTheOldFile) {
    std::string error;
    // The folder in the path does not exist, so the write must return false and fill in the error.
    // The message ends with the system's own text for that failure.
    EXPECT_FALSE(write_config_file("no-such-folder/kelpwar.cfg", PlayerConfig(), error));
    EXPECT_EQ(error, "Cannot write no-such-folder/kelpwar.cfg: No such file or directory");
}

// The key names are SDL 1.2's own, and every one of them reads back as its key. sdl12-compat
// calls the semicolon ");", a slip in its table: SDL 1.2 called it ";", and so does the file.
TEST(KeyNames, AreThoseOfSdl) {
    for (int code = 0; code < SDLK_LAST; ++code) {
        const std::string sdl = SDL_GetKeyName(SDLKey(code));
        // Passes over the semicolon only while SDL gives that odd name. With an SDL that calls it
        // ";", the comparison below applies to it too.
        if (code == SDLK_SEMICOLON && sdl == ");") continue;
        EXPECT_EQ(key_name(code), sdl) << "key code " << code;
    }
    for (int code = 0; code < SDLK_LAST; ++code) {
        // Codes without a key share this one name, so it cannot lead back to a single code. The
        // line table above checks that "key:unknown_key" is refused.
        if (std::string(key_name(code)) == "unknown key") continue;
        Input input;
        // input_word and parse_input must undo each other. Two keys written as the same word would
        // fail here, since that word can only read back as one of them.
        ASSERT_TRUE(parse_input(input_word({InputKind::KEY, uint16_t(code)}), input)) << key_name(code);
        EXPECT_TRUE(input == (Input{InputKind::KEY, uint16_t(code)})) << key_name(code);
    }
    static_assert(KEY_CODE_COUNT == SDLK_LAST, "a name for every key code");
}

TEST(InputNames, EveryMouseButtonAndPadControlReadsBack) {
    // Mouse buttons count from 1, so the last one is included in the loop. Pad controls count from
    // 0, so theirs stops before PAD_INPUT_COUNT.
    for (int button = 1; button <= MOUSE_BUTTON_COUNT; ++button) {
        Input input;
        ASSERT_TRUE(parse_input(input_word({InputKind::MOUSE, uint16_t(button)}), input));
        EXPECT_EQ(input.code, button);
    }
    for (int code = 0; code < PAD_INPUT_COUNT; ++code) {
        Input input;
        ASSERT_TRUE(parse_input(input_word({InputKind::PAD, uint16_t(code)}), input));
        EXPECT_EQ(input.code, code);
    }
    // Labels are what input_label gives, not the words of the file: key 112 is written "key:p"
    // there but labelled "P" here.
    EXPECT_EQ(input_label({InputKind::KEY, 112}), "P");
    EXPECT_EQ(input_label({InputKind::KEY, 27}), "Escape");
    EXPECT_EQ(input_label({InputKind::PAD, 6}), "Start");
    EXPECT_EQ(input_label({InputKind::MOUSE, 3}), "right button");
}

}  // namespace
