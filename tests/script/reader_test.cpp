// The script reader's conventions and the settings file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/core/core.h"
#include "game/script/script.h"
#include "support/support.h"

namespace {

using test::operator<<;  // failures name the case

// Reads the whole fixture with one call sequence and records what each step saw.
struct ReadCase {
    // Becomes the last part of the test's name, so it must be unique within the table and use only
    // letters and digits.
    const char* name;
    const char* text;
    const char* steps;     // i = read_int, f = read_float, w = next_word, n = read_name
    const char* expected;  // what the steps saw, separated by '|'; '-' for a failed read
};

// Runs one read per letter of steps on the same reader, so each step starts where the one before
// it stopped. The variables are preset afresh for every step, which makes a read that stores
// nothing visible.
std::string run_steps(ScriptReader& script, const char* steps) {
    std::string seen;
    for (const char* s = steps; *s; ++s) {
        if (!seen.empty()) seen += '|';
        int32_t i = -7;
        float f = -7.0f;
        // The result of next_word and read_name is not looked at; a failed read shows as this
        // preset. A real word "-" in the fixture looks the same, as in MinusAloneIsNotANumber.
        std::string w = "-";
        switch (*s) {
            // A failed read adds the variable after the dash, so "--7" means that read_int failed
            // and also left the preset -7 alone.
            case 'i': seen += script.read_int(i) ? std::to_string(i) : "-" + std::to_string(i); break;
            // A failed float shows as a bare dash, so these cases do not check what f holds
            // afterwards.
            case 'f': seen += script.read_float(f) ? std::to_string(f) : "-"; break;
            case 'w':
                script.next_word(w);
                seen += w;
                break;
            case 'n':
                script.read_name(w);
                seen += w;
                break;
        }
    }
    return seen;
}

class Reader : public testing::TestWithParam<ReadCase> {};

TEST_P(Reader, Conventions) {
    test::TempFolder folder;
    test::write_file("a.scr", GetParam().text);
    ScriptReader script("a.scr");
    EXPECT_EQ(run_steps(script, GetParam().steps), GetParam().expected);
}

// A number read that fails takes nothing from the file. In "key abc 3" the first i fails at abc,
// the next w still gets abc, and the last i gets 3. In "inf nan 2" both f steps stop at inf, w
// takes it, and the last f fails at nan, so the 2 is never reached. Digits are taken as far as
// they go: "12abc" gives 12 and then the word abc. Integers out of range are clamped to the
// int32_t limits.
INSTANTIATE_TEST_SUITE_P(
    Cases, Reader,
    testing::Values(
        ReadCase{"WordsAcrossLinesAndTabs", "  a\tbb\n\n ccc  ", "www", "a|bb|ccc"},
        ReadCase{"EndLeavesWordUnchanged", "a", "ww", "a|-"},
        ReadCase{"IntThenWord", "key 12 next", "wiw", "key|12|next"},
        ReadCase{"SignedInts", "-5 +6", "ii", "-5|6"},
        ReadCase{"NotANumberStaysInFile", "key abc 3", "wiwi", "key|--7|abc|3"},
        ReadCase{"MinusAloneIsNotANumber", "- 3", "iwi", "--7|-|3"},
        ReadCase{"NumberThenLettersSplits", "12abc", "iw", "12|abc"},
        ReadCase{"ValueOnNextLine", "key\n\n  42\n", "wi", "key|42"},
        ReadCase{"IntSaturates", "99999999999999999999 -99999999999", "ii", "2147483647|-2147483648"},
        ReadCase{"FloatForms", "0.5 -2 1e3 1", "ffff", "0.500000|-2.000000|1000.000000|1.000000"},
        ReadCase{"FloatNotFinite", "inf nan 2", "ffwf", "-|-|inf|-"},
        ReadCase{"IntAtEnd", "", "i", "--7"},
        ReadCase{"NameIsOneWord", "pic/a.bmp rest", "nn", "pic/a.bmp|rest"}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// Opening a missing file is no hard failure: the reader is usable and acts as if at the end of the
// file, and the error is printed once, on stderr.
TEST(Reader, MissingFileReadsAsEmptyWithOneLine) {
    test::TempFolder folder;
    test::CapturedOutput output;
    ScriptReader script("SCRIPT/none.scr");
    std::string word = "x";
    EXPECT_FALSE(script.next_word(word));
    EXPECT_EQ(word, "x");
    EXPECT_EQ(output.err(), "Nemohu nahrat soubor : SCRIPT/none.scr\n");
    EXPECT_EQ(output.out(), "");
}

// The reader puts no limit on a word; the cut comes only when it is copied into a fixed field. The
// key sits behind 5000 other letters, so has_key finds it only if the whole word of 5005 was kept.
TEST(Reader, LongWordsAreReadWholeAndStoredBounded) {
    test::TempFolder folder;
    std::string long_word(5000, 'q');
    test::write_file("a.scr", long_word + "sound 1");
    ScriptReader script("a.scr");
    std::string word;
    ASSERT_TRUE(script.next_word(word));
    EXPECT_EQ(word.size(), 5005u);
    EXPECT_TRUE(has_key(word, "sound"));
    char field[200];
    // The 200-byte field takes 199 letters and the closing NUL, which the std::string built from
    // it below needs in order to stop.
    copy_bounded(field, word);
    EXPECT_EQ(std::string(field), std::string(199, 'q'));
}

// A word is text up to its first NUL byte: a key written after one is not found.
TEST(Reader, AWordEndsAtItsFirstNul) {
    // The explicit length 7 carries the NUL and what follows it into the string; built from the
    // literal alone, it would end at the NUL.
    EXPECT_FALSE(has_key(std::string("x\0sound", 7), "sound"));
    EXPECT_TRUE(has_key(std::string("sound\0x", 7), "sound"));

    test::TempFolder folder;
    test::reset_globals();
    // The 24 bytes include the NUL. The first word does not count as the key sound, so its 7 is
    // passed over and only max_teplota is logged and stored.
    test::write_file("SCRIPT/misc.scr", std::string("x\0sound 7 max_teplota 5\n", 24));
    test::CapturedOutput output;
    load_settings("SCRIPT/misc.scr");
    EXPECT_EQ(output.out(), "Skript : SCRIPT/misc.scr : max_teplota = 5\n");
    EXPECT_EQ(settings.sound_enabled, 0);
    EXPECT_EQ(settings.max_heat, 5);
}

// The key anywhere in the word, as a C string search would find it.
TEST(Reader, HasKeyFindsTheKeyAnywhereInTheWord) {
    // "ssound" and "sosound" catch a search that does not step back after a partial match: in
    // "sosound" the match breaks at the second s, which is itself the start of the key. An empty
    // key is found in every word, even an empty one.
    const struct {
        const char* word;
        const char* key;
        bool found;
    } cases[] = {
        {"sound", "sound", true},
        {"sound2", "sound", true},
        {"xsound", "sound", true},
        {"ssound", "sound", true},
        {"sosound", "sound", true},
        {"soun", "sound", false},
        {"sounD", "sound", false},
        {"", "sound", false},
        {"abc", "", true},
        {"", "", true},
        {"[END]", "[END]", true},
        {"[EN", "[END]", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(has_key(c.word, c.key), c.found) << c.word << " / " << c.key;
        // Checking strstr as well guards the table itself: a wrong value in the found column fails
        // here even if has_key shares the mistake.
        EXPECT_EQ(has_key(c.word, c.key), std::strstr(c.word, c.key) != nullptr) << c.word << " / " << c.key;
    }
}

// The file hook stands in front of the disk: its bytes, or its word that a file does not exist,
// are what the script reader and the picture loader see, even where the disk holds the file.
namespace hooked {
// Lives at namespace scope because the hook hands out a pointer to these bytes, which must stay
// valid after answer returns.
const std::string script_bytes = "key 5";
// Returning true means the hook has settled the matter, with either bytes or a null pointer for a
// file that does not exist. Returning false passes the path on to the disk.
bool answer(const char* path, const char** data, size_t* size) {
    if (std::strcmp(path, "given.scr") == 0) {
        *data = script_bytes.data();
        *size = script_bytes.size();
        return true;
    }
    if (std::strcmp(path, "gone.scr") == 0 || std::strcmp(path, "gone.bmp") == 0) {
        *data = nullptr;
        *size = 0;
        return true;
    }
    return false;  // everything else: the disk
}
}  // namespace hooked

TEST(Reader, FileHookAnswersBeforeTheDisk) {
    test::TempFolder folder;
    // All three scripts exist on disk with the same text, so "key|5" and the missing file can only
    // come from the hook.
    for (const char* name : {"given.scr", "gone.scr", "disk.scr"}) test::write_file(name, "disk 1");
    test::write_solid_bmp8("gone.bmp", 4, 4, 1);
    set_file_hook(hooked::answer);
    test::CapturedOutput output;
    ScriptReader given("given.scr");
    ScriptReader gone("gone.scr");
    ScriptReader disk("disk.scr");
    SDL_Surface* picture = load_bitmap("gone.bmp", 0);
    // The hook is removed before the checks so that it cannot reach later tests. The readers still
    // give the right words below, because they asked for their file when they were constructed.
    set_file_hook(nullptr);

    EXPECT_EQ(run_steps(given, "wi"), "key|5");
    EXPECT_EQ(run_steps(gone, "w"), "-");
    EXPECT_EQ(run_steps(disk, "wi"), "disk|1");
    EXPECT_EQ(picture, nullptr);
    EXPECT_EQ(output.err(),
              "Nemohu nahrat soubor : gone.scr\n"
              "Nemohu nahrat soubor : gone.bmp. Chyba: Couldn't open gone.bmp\n");
    // EXPECT_EQ does not end the test, so a picture loaded by mistake is still released here.
    free_bitmap(picture);
}

struct PatternCase {
    const char* name;
    const char* text;
    // Must be one of the three formats compared in the test body, or one that stores a single
    // integer.
    const char* format;
    // The number of values stored, or SCAN_EOF if the text ends before the first one; a mismatch
    // before the first value gives 0.
    int result;
    const char* expected;  // s1 s2 d1 d2 d3 after the read, then the next word
};

class Pattern : public testing::TestWithParam<PatternCase> {};

TEST_P(Pattern, CompoundReads) {
    test::TempFolder folder;
    test::write_file("a.scr", GetParam().text);
    ScriptReader script("a.scr");
    std::string s1 = "s1", s2 = "s2";
    // Presets that no fixture contains, so the expected string shows which variables the read left
    // alone.
    int32_t a = -1, b = -1, c = -1;
    std::string format = GetParam().format;
    int result;
    // The pointers must agree with the format in number and type, so each shape has its own call.
    // A format with a new shape needs its own branch, or it falls through to the single integer at
    // the end.
    if (format == "%s %d,%d\n") result = script.read_pattern(format.c_str(), {&s1, &a, &b});
    else if (format == "%s %s %d\n") result = script.read_pattern(format.c_str(), {&s1, &s2, &a});
    else if (format == "%d,%d,%d\n") result = script.read_pattern(format.c_str(), {&a, &b, &c});
    else result = script.read_pattern(format.c_str(), {&a});
    // The word after the read shows where it stopped; "(end)" remains when nothing is left.
    std::string next = "(end)";
    script.next_word(next);
    EXPECT_EQ(result, GetParam().result);
    EXPECT_EQ(s1 + " " + s2 + " " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c) + " " + next,
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Pattern,
    testing::Values(PatternCase{"WordAndTwoNumbers", "pic.bmp 10,20 x", "%s %d,%d\n", 3, "pic.bmp s2 10 20 -1 x"},
                    PatternCase{"SpaceBeforeCommaStops", "pic.bmp 10 ,20", "%s %d,%d\n", 2, "pic.bmp s2 10 -1 -1 ,20"},
                    PatternCase{"TwoWordsAndANumber", "dir code 120\nd2", "%s %s %d\n", 3, "dir code 120 -1 -1 d2"},
                    PatternCase{"EndBeforeTheNumber", "dir code", "%s %s %d\n", 2, "dir code -1 -1 -1 (end)"},
                    PatternCase{"OnlySpaces", "   ", "%s %s %d\n", SCAN_EOF, "s1 s2 -1 -1 -1 (end)"},
                    PatternCase{"ThreeNumbers", "1,2,3", "%d,%d,%d\n", 3, "s1 s2 1 2 3 (end)"},
                    PatternCase{"KeyMatchesThenNumber", "pocet_snimku 4\ndoba", "pocet_snimku %d\n", 1, "s1 s2 4 -1 -1 doba"},
                    PatternCase{"KeyDiffersStops", "pocet 4", "pocet_snimku %d\n", 0, "s1 s2 -1 -1 -1 4"},
                    PatternCase{"KeyCutShort", "poc", "pocet_snimku %d\n", SCAN_EOF, "s1 s2 -1 -1 -1 (end)"}),
    [](const testing::TestParamInfo<PatternCase>& info) { return std::string(info.param.name); });

// Lines are logged in the order of the file, and a repeated key wins over the earlier one:
// max_teplota ends at 310. For "chlazeni x" no number can be read, so the old value 2 stays and is
// logged again.
TEST(Settings, LogLinesInKeyOrder) {
    test::TempFolder folder;
    test::reset_globals();
    settings.sound_enabled = 1;
    test::write_file("SCRIPT/misc.scr",
                     "max_teplota 300 chlazeni 2 zivot_bonusu 500\nodpor_vzduchu 1\n"
                     "laser_energie 3 efekt01 1 efekt02 0 sound 0 chlazeni x max_teplota 310\n");
    test::CapturedOutput output;
    load_settings("SCRIPT/misc.scr");
    EXPECT_EQ(output.out(),
              "Skript : SCRIPT/misc.scr : max_teplota = 300\n"
              "Skript : SCRIPT/misc.scr : chlazeni = 2\n"
              "Skript : SCRIPT/misc.scr : zivot_bonusu = 500\n"
              "Skript : SCRIPT/misc.scr : odpor_vzduchu = 1.000000\n"
              "Skript : SCRIPT/misc.scr : laser_energie = 3\n"
              "Skript : SCRIPT/misc.scr : efekt01 = 1\n"
              "Skript : SCRIPT/misc.scr : efekt02 = 0\n"
              "Skript : SCRIPT/misc.scr : sound = 0\n"
              "Skript : SCRIPT/misc.scr : chlazeni = 2\n"
              "Skript : SCRIPT/misc.scr : max_teplota = 310\n");
    EXPECT_EQ(output.err(), "");
    EXPECT_EQ(settings.max_heat, 310);
    // One key fills two variables, the current energy and the starting value kept in settings.
    EXPECT_EQ(laser_energy, 3);
    EXPECT_EQ(settings.laser_energy_start, 3);
    EXPECT_EQ(settings.sound_enabled, 0);
}

TEST(Settings, MissingFileKeepsDefaults) {
    test::TempFolder folder;
    test::reset_globals();
    settings.sound_enabled = 1;
    // Set away from the default, so the 1.0 below proves that load_settings assigns it even
    // without a file, while sound_enabled keeps the caller's value.
    settings.air_resistance = 0.0f;
    test::CapturedOutput output;
    load_settings("SCRIPT/misc.scr");
    EXPECT_EQ(output.err(), "Nemohu nahrat soubor : SCRIPT/misc.scr\n");
    EXPECT_EQ(output.out(), "");
    EXPECT_EQ(settings.air_resistance, 1.0f);
    EXPECT_EQ(settings.sound_enabled, 1);
}

// The last line has no score but still counts as a level. Loading also sets current_level back to
// 0, hence the 5 it starts with.
TEST(LevelList, RecordsPartialLastLineAndPaths) {
    test::TempFolder folder;
    test::reset_globals();
    current_level = 5;
    test::write_file("SCRIPT/levels.scr", "a CODEA 0\nlevel2 CODEB 1200\nlevel3 CODEC\n");
    load_level_list("SCRIPT/levels.scr");
    EXPECT_EQ(level_count, 3);
    EXPECT_EQ(current_level, 0);
    EXPECT_STREQ(level_table[1].code, "CODEB");
    EXPECT_EQ(level_table[1].par_score, 1200);
    EXPECT_STREQ(level_table[2].directory, "level3");

    char buffer[LEVEL_PATH_SIZE] = "untouched";
    EXPECT_EQ(build_level_path("plane.scr", buffer, 0), 0);
    EXPECT_STREQ(buffer, "SCRIPT/a/plane.scr");
    std::strcpy(buffer, "untouched");
    test::CapturedOutput output;
    // Levels are numbered from 0, so with three loaded the index 3 is the first one refused.
    EXPECT_EQ(build_level_path("plane.scr", buffer, 3), LEVEL_PATH_MISSING);
    EXPECT_EQ(output.err(), "Pokus o nahrani neexistujiciho levelu\n");
    EXPECT_STREQ(buffer, "untouched");
}

// The file has 121 lines, of which the first 100 are kept, with a single warning. The long first
// line is cut to 199 and 31 letters, and the rest of its directory does not spill into the code
// field.
TEST(LevelList, LongFieldsAndTooManyLinesAreBounded) {
    test::TempFolder folder;
    test::reset_globals();
    std::string text = std::string(300, 'd') + " " + std::string(50, 'c') + " 7\n";
    for (int i = 0; i < 120; ++i) text += "l" + std::to_string(i) + " C 1\n";
    test::write_file("SCRIPT/levels.scr", text);
    test::CapturedOutput output;
    load_level_list("SCRIPT/levels.scr");
    EXPECT_EQ(level_count, MAX_LEVELS);
    EXPECT_EQ(std::string(level_table[0].directory), std::string(199, 'd'));
    EXPECT_EQ(std::string(level_table[0].code), std::string(31, 'c'));
    EXPECT_EQ(output.err(), "Prilis mnoho levelu v SCRIPT/levels.scr : hraji prvnich 100\n");
}

}  // namespace
