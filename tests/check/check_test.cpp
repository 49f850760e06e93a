// kelpwar-check on a tiny game folder made here: the clean folder passes without a word, and each
// planted fault of the table gives exactly its lines, byte for byte.
#include <gtest/gtest.h>

#include <SDL.h>

#include <sstream>
#include <string>
#include <vector>

#include "game/monsters/monsters.h"
#include "game/script/script.h"
#include "game/submarine/submarine.h"
#include "game/weapons/weapons.h"
#include "support/support.h"
#include "tools/check/check.h"

namespace {

// Writes a short mono sound of 200 eight-bit samples, complete enough to load, so that the clean
// game names a real sound file.
void write_wav(const std::string& path) {
    std::string samples;
    // A square wave, ten samples at 100 and ten at 156, which swings evenly around 128, the silent
    // level of unsigned 8-bit sound.
    for (int i = 0; i < 200; ++i) samples += char(i % 20 < 10 ? 100 : 156);
    // Both helpers put the low byte first. They build the string from a list of characters rather
    // than from a C string, so zero bytes stay in it and count towards its length.
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // The first size covers everything after itself: 36 bytes of header plus 200 samples, 236. The
    // byte rate equals the sample rate because one sample is one byte.
    std::string b = "RIFF" + u32(36 + samples.size()) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(11025) +
                    u32(11025) + u16(1) + u16(8) + "data" + u32(samples.size()) + samples;
    test::write_file(path, b);
}

// Serves the case of a picture that loads but is not 8-bit; the masks put red in the high byte of
// each 24-bit pixel.
void write_bmp24(const std::string& path, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0xff0000, 0xff00, 0xff, 0);
    SDL_SaveBMP(s, path.c_str());
    SDL_FreeSurface(s);
}

// A font of 94 glyphs, each two pixels wide between one-pixel markers: "FIRST" measures 10.
void write_font(const std::string& path) {
    // Each glyph takes one marker and two pixels, and one last marker closes the final glyph: 3 *
    // 94 + 1 = 283.
    const int width = 3 * 94 + 1, height = 4;
    std::vector<uint8_t> pixels(size_t(width * height), 0);
    for (int x = 0; x < width; x += 3) pixels[size_t(x)] = 1;
    // Ink goes into the second row only, at offset width, in the two columns between markers; the
    // first row is left to the markers, and the remaining rows stay paper.
    for (int x = 1; x < width; ++x)
        if (x % 3 != 0) pixels[size_t(width + x)] = 2;
    const SDL_Color marker = {255, 0, 255, 0}, ink = {255, 255, 255, 0}, paper = {0, 0, 0, 0};
    // The palette order must match the indexes written above: 0 paper, 1 marker, 2 ink.
    test::write_bmp8(path, width, height, pixels, {paper, marker, ink});
}

// One level, ONE, that loads clean: every script the game reads, every picture and sound it names.
void write_clean_game() {
    // No clean script names this font. The cases about the width of the code word switch the menu
    // to it, since its glyph widths are known.
    write_font("P/f.bmp");
    test::write_solid_bmp8("P/sea.bmp", 640, 480, 3);
    test::write_solid_bmp8("P/m.bmp", 4, 4, 5);
    test::write_solid_bmp8("P/s4.bmp", 16, 4, 5);  // four square frames of 4
    test::write_solid_bmp8("P/p8.bmp", 32, 4, 5);  // eight frames
    test::write_solid_bmp8("P/d.bmp", 40, 4, 5);   // ten digit cells
    write_wav("S/a.wav");
    test::write_file("SCRIPT/misc.scr",
                     "max_teplota 200\nchlazeni 1\nzivot_bonusu 300\nodpor_vzduchu 0.98\nlaser 3\nefekt01 1\n"
                     "efekt02 1\nsound 1\n");
    test::write_file("SCRIPT/menu.scr", "main1 P/m.bmp\nfont P/m.bmp\nmenu_sound S/a.wav\nb_new_game 1,2,3,4\n");
    test::write_file("SCRIPT/in.scr", "font P/m.bmp\nintro P/m.bmp 100\nkrok1 16\nkrok2 1\nkrok3 40\noutro HELLO\n");
    // The fields are the level's folder, its code word and its par score. The single level keeps
    // the expected lines of a planted fault free of repeats from other levels.
    test::write_file("SCRIPT/levels.scr", "ONE FIRST 100\n");
    // Two explosions and one splash make vybuch 1 and zblunk 0 the last valid numbers, so the
    // cases plant 2 and 1. The second misc line differs from the rest so that a search for two
    // equal neighbouring lines finds the last pair, numbers 2 and 3.
    test::write_file("SCRIPT/ONE/images.scr",
                     "[*DNO] 12\nP/sea.bmp\n[END]\n[*BARVA]\nP/s4.bmp 4\n[END]\n[*ZBLUNK]\nP/s4.bmp 4 2\n[END]\n"
                     "[*VYBUCH]\nP/s4.bmp\npocet_snimku 4\ndoba 4\nP/s4.bmp\npocet_snimku 4\ndoba 4\n[END]\n"
                     "zamerovac P/m.bmp\nzamerovac P/m.bmp\n"
                     "misc P/m.bmp 0,0\nmisc P/m.bmp 1,1\nmisc P/m.bmp 0,0\nmisc P/m.bmp 0,0\n");
    // The only weapon is number 0 and has typ 0, so it is also the player's gun: changing its typ
    // leaves the player with none. The zbran 0 of both planes refers to it.
    test::write_file("SCRIPT/ONE/weapons.scr",
                     "*GUN\nstrela P/s4.bmp\nstin P/s4.bmp\nmenu P/m.bmp\nexploze NULL\npocet_snimku 4\n"
                     "dostrel 200\nposkozeni 10\ntyp 0\nzblunk 0\nfire_sound S/a.wav\n");
    test::write_file("SCRIPT/ONE/delo.scr",
                     "[*SUB]\nimage P/s4.bmp\npocet_snimku 4\nzivoty 100\nvybuch 1\nrychlost_otaceni 3\n"
                     "radius 100\n[END]\n");
    // The quota pocet 5 can be met only because vynorovani is 1. This is also the only kind with a
    // quota, so dropping either value, or its [END], makes the level unplayable and must be
    // reported.
    test::write_file("SCRIPT/ONE/potvory.scr",
                     "[*FISH]\nbitmap P/s4.bmp\nskore_b P/m.bmp\ndeath_sound S/a.wav\npocet_snimku 4\n"
                     "rychlost 1.5\nzivoty 10\ndolni_interval 10\nhorni_interval 20\nhloubka_min 10\n"
                     "hloubka_max 20\nvynorovani 1\nzbran -1\npocet 5\n[END]\n");
    std::string panel;
    for (int k = 0; k < 13; ++k) panel += k == 2 ? "NULL\n" : k == 9 || k == 10 ? "P/d.bmp\n"
                                                                                : "P/m.bmp\n";
    for (int k = 0; k < 9; ++k) panel += "1,2\n";
    test::write_file("SCRIPT/ONE/panel.scr", panel);
    // The order of entries carries the meaning: entry 0 is the enemy's plane and entry 1 the
    // player's, so removing the second block leaves no player's plane.
    test::write_file("SCRIPT/ONE/plane.scr",
                     "enemy_plane 0\n*ENEMY\nbitmap P/p8.bmp 8\nshadow P/p8.bmp 8\nrychlost 5\nzbran 0\n"
                     "*MINE\nbitmap P/p8.bmp 8\nrychlost 5\nzbran 0\n");
    // The word rychlost_lodi needs two numbers, because it also holds the key rychlost. With only
    // one, the second read runs into sance on the next line.
    test::write_file("SCRIPT/ONE/bonusy.scr",
                     "create_sound S/a.wav\n*FIX\nbitmap P/m.bmp\npouzivani 100\nrychlost_lodi 0 2\nsance 0.5\n[END]\n");
}

// Replaces the first `from` of a file with `to`.
void change(const std::string& path, const std::string& from, const std::string& to) {
    std::string text = test::read_file(path);
    size_t at = text.find(from);
    // Without this check a change to the clean scripts could leave a case with nothing planted.
    // ASSERT returns only from this function, so the calling test goes on and also reports its own
    // mismatch.
    ASSERT_NE(at, std::string::npos) << from << " in " << path;
    test::write_file(path, text.replace(at, from.size(), to));
}

// Called without options it checks the whole game in the current folder. The order of the problems
// is kept, so the comparisons in the tests cover the order as well as the text.
std::vector<std::string> lines_of_check(const kelpcheck::Options& options = {}) {
    std::vector<std::string> lines;
    for (const kelpcheck::Problem& p : kelpcheck::check(options)) lines.push_back(kelpcheck::format(p));
    return lines;
}

class Checker : public ::testing::Test {
protected:
    // The tests that call check directly need SDL audio already running; a failed start ends the
    // test here, before its body runs.
    void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError(); }
    void TearDown() override { SDL_Quit(); }
};

// This is the control for the fault table: as long as it holds, each line reported there comes
// from the planted change and not from the scripts above.
TEST_F(Checker, TheCleanFolderPassesWithoutAWord) {
    test::TempFolder folder;
    write_clean_game();
    EXPECT_EQ(lines_of_check(), std::vector<std::string>{});
}

struct Fault {
    // The name becomes part of the test's name, so it must be unique and made of letters and
    // digits. The last two cases are also recognised by it in the test body and must be renamed in
    // both places.
    const char* name;
    const char* file;
    // Only the first occurrence is replaced, so the text must be long enough to hit the intended
    // place.
    const char* from;
    const char* to;
    // The full output in order. No lines at all means that the change must stay without complaint,
    // except for the two cases that build their expectation in the test.
    std::vector<std::string> lines;
};

const Fault FAULTS[] = {
    {"TwoNumbersWhereOneIsGiven", "SCRIPT/ONE/bonusy.scr", "rychlost_lodi 0 2", "rychlost_lodi 3", {"SCRIPT/ONE/bonusy.scr:5: error: rychlost_lodi expects a whole number, found \"sance\" (\"rychlost_lodi\" "
                                                                                                    "holds two keys and reads a value for each)"}},
    {"UnknownWords", "SCRIPT/ONE/potvory.scr", "rychlost 1.5", "rychlst 1.5", {"SCRIPT/ONE/potvory.scr:6: warning: \"rychlst\" holds no key: the loader skips it", "SCRIPT/ONE/potvory.scr:6: warning: \"1.5\" holds no key: the loader skips it"}},
    {"KeyInsideALongerWordReadsANumber", "SCRIPT/ONE/potvory.scr", "death_sound S/a.wav", "death_sound S/a.wav 3", {"SCRIPT/ONE/potvory.scr:4: warning: \"death_sound\" holds the key sound, which reads \"3\" too"}},
    {"FrameCountFollowedByANumber", "SCRIPT/ONE/potvory.scr", "pocet_snimku 4", "pocet_snimku 4 9", {"SCRIPT/ONE/potvory.scr:5: warning: \"pocet_snimku\" holds the key pocet, which reads \"9\" too"}},
    {"NotANumber", "SCRIPT/ONE/weapons.scr", "dostrel 200", "dostrel far", {"SCRIPT/ONE/weapons.scr:1: error: weapon #0: dostrel 0: the gun reaches nothing", "SCRIPT/ONE/weapons.scr:7: error: dostrel expects a whole number, found \"far\""}},
    {"ValueMissingAtTheEnd", "SCRIPT/misc.scr", "sound 1", "sound", {"SCRIPT/misc.scr:8: error: sound expects a whole number, found the end of the file"}},
    {"MissingPicture", "SCRIPT/ONE/weapons.scr", "menu P/m.bmp", "menu P/gone.bmp", {"SCRIPT/ONE/weapons.scr:4: error: \"P/gone.bmp\" is not in the game folder"}},
    {"MissingSound", "SCRIPT/ONE/bonusy.scr", "create_sound S/a.wav", "create_sound S/gone.wav", {"SCRIPT/ONE/bonusy.scr:1: error: \"S/gone.wav\" is not in the game folder"}},
    {"PictureThatDoesNotLoad", "SCRIPT/ONE/weapons.scr", "menu P/m.bmp", "menu SCRIPT/misc.scr", {"SCRIPT/ONE/weapons.scr:4: error: \"SCRIPT/misc.scr\" does not load as a picture: File is not a Windows BMP "
                                                                                                  "file"}},
    {"SoundThatDoesNotLoad", "SCRIPT/ONE/bonusy.scr", "create_sound S/a.wav", "create_sound P/m.bmp", {"SCRIPT/ONE/bonusy.scr:1: error: \"P/m.bmp\" does not load as a sound"}},
    {"PictureNotEightBit", "SCRIPT/ONE/weapons.scr", "menu P/m.bmp", "menu P/rgb.bmp", {"SCRIPT/ONE/weapons.scr:4: warning: \"P/rgb.bmp\" is a 24-bit picture: the game's pictures are 8-bit with a "
                                                                                        "palette"}},
    {"StripNarrowerThanItsFrames", "SCRIPT/ONE/delo.scr", "pocet_snimku 4", "pocet_snimku 5", {"SCRIPT/ONE/delo.scr:2: error: \"P/s4.bmp\" is 16 pixels wide: 5 square frames of 4 need 20"}},
    {"StripOfUnequalFrames", "SCRIPT/ONE/images.scr", "P/s4.bmp 4 2", "P/s4.bmp 3 2", {"SCRIPT/ONE/images.scr:8: warning: \"P/s4.bmp\" is 16 pixels wide: not 3 equal frames"}},
    {"WeaponNumberOutsideTheTable", "SCRIPT/ONE/potvory.scr", "zbran -1", "zbran 7", {"SCRIPT/ONE/potvory.scr:13: warning: monster kind #0: zbran 7 names no weapon (weapons.scr has 1): it never "
                                                                                      "fires"}},
    {"ExplosionNumberOutsideTheTable", "SCRIPT/ONE/delo.scr", "vybuch 1", "vybuch 2", {"SCRIPT/ONE/delo.scr:5: warning: vybuch 2 names no explosion (images.scr has 2): the vessel sinks without "
                                                                                       "one"}},
    {"SplashNumberOutsideTheTable", "SCRIPT/ONE/weapons.scr", "zblunk 0", "zblunk 1", {"SCRIPT/ONE/weapons.scr:10: warning: weapon #0: zblunk 1 names no splash (images.scr has 1): it lands "
                                                                                       "without one"}},
    {"VesselWithoutLives", "SCRIPT/ONE/delo.scr", "zivoty 100", "zivoty 0", {"SCRIPT/ONE/delo.scr:4: error: zivoty 0: the vessel sinks as the level starts"}},
    {"FrameCountZero", "SCRIPT/ONE/images.scr", "P/s4.bmp 4\n", "P/s4.bmp 0\n", {"SCRIPT/ONE/images.scr:5: warning: \"P/s4.bmp\" has 0 frames: it is never drawn"}},
    {"IntroStepZero", "SCRIPT/in.scr", "krok1 16", "krok1 0", {"SCRIPT/in.scr:3: warning: krok1 0: the intro's pictures are not pushed off, they just change"}},
    {"NoHeatToFireAt", "SCRIPT/misc.scr", "max_teplota 200", "max_teplota 0", {"SCRIPT/misc.scr:1: error: max_teplota 0: the cannon refuses to fire at any heat"}},
    {"QuotaOfAMonsterThatNeverSurfaces", "SCRIPT/ONE/potvory.scr", "vynorovani 1", "vynorovani 0", {"SCRIPT/ONE/potvory.scr:14: error: monster kind #0: pocet 5 cannot be met: with vynorovani 0 it never "
                                                                                                    "surfaces"}},
    {"NoQuotaAtAll", "SCRIPT/ONE/potvory.scr", "pocet 5", "pocet 0", {"SCRIPT/ONE/potvory.scr: error: no monster kind has a quota (pocet above 0): the level is won before "
                                                                      "anything comes"}},
    {"MonsterWithoutHealth", "SCRIPT/ONE/potvory.scr", "zivoty 10", "zivoty 0", {"SCRIPT/ONE/potvory.scr:7: warning: monster kind #0: zivoty 0: it dies as it appears, scoring nothing"}},
    {"MonsterKindWithoutEnd", "SCRIPT/ONE/potvory.scr", "[END]", "", {"SCRIPT/ONE/potvory.scr:1: error: monster kind #0 has no [END]: its numbers never take effect", "SCRIPT/ONE/potvory.scr: error: no monster kind has a quota (pocet above 0): the level is won before "
                                                                                                                                                                      "anything comes"}},
    {"LevelWithoutFolder", "SCRIPT/levels.scr", "ONE FIRST 100\n", "ONE FIRST 100\nTWO SECOND 200\n", {"SCRIPT/levels.scr:2: error: level \"TWO\" has no folder SCRIPT/TWO"}},
    {"CodeUsedTwice", "SCRIPT/levels.scr", "ONE FIRST 100\n", "ONE FIRST 100\nONE FIRST 200\n", {"SCRIPT/levels.scr:2: error: the code word \"FIRST\" is already used by ONE (line 1): typing it starts ONE"}},
    {"CodeWiderThanItsField", "SCRIPT/menu.scr", "font P/m.bmp\n", "font P/f.bmp\nc_pos 1,2,9\n", {"SCRIPT/levels.scr:1: warning: the code word \"FIRST\" is 10 pixels wide in the menu font: the code field (c_pos in SCRIPT/menu.scr) takes 9, so it cannot be typed whole"}},
    {"CodeFillsItsFieldExactly", "SCRIPT/menu.scr", "font P/m.bmp\n", "font P/f.bmp\nc_pos 1,2,10\n", {}},
    {"ParScoreNotANumber", "SCRIPT/levels.scr", "ONE FIRST 100", "ONE FIRST lots", {"SCRIPT/levels.scr:1: error: the par score of ONE must be a whole number, found \"lots\""}},
    {"PanelCutShort", "SCRIPT/ONE/panel.scr", "1,2\n1,2\n1,2\n", "", {"SCRIPT/ONE/panel.scr:19: error: ends before position 7 of 9"}},
    {"PanelPositionNotAPair", "SCRIPT/ONE/panel.scr", "1,2\n", "12\n", {"SCRIPT/ONE/panel.scr:14: error: position 1 of 9 must be x,y, found \"12\""}},
    {"NoPlayerGun", "SCRIPT/ONE/weapons.scr", "typ 0", "typ 1", {"SCRIPT/ONE/weapons.scr: error: no weapon of typ 0: the player has no gun"}},
    {"NoPlayersPlane", "SCRIPT/ONE/plane.scr", "*MINE\nbitmap P/p8.bmp 8\nrychlost 5\nzbran 0\n", "", {"SCRIPT/ONE/plane.scr: error: no player's plane (entry 1): the plane calls do nothing"}},
    {"ValueBeforeTheFirstKind", "SCRIPT/ONE/bonusy.scr", "*FIX\n", "pouzivani 50\n*FIX\n", {"SCRIPT/ONE/bonusy.scr:2: warning: pouzivani comes before the first entry: it belongs to none and is "
                                                                                            "dropped"}},
    {"BonusThatNeverAppears", "SCRIPT/ONE/bonusy.scr", "sance 0.5", "sance 1.0", {"SCRIPT/ONE/bonusy.scr:6: warning: bonus kind #0: sance 1.0: it never appears"}},
    {"TooFewScreens", "SCRIPT/ONE/images.scr", "misc P/m.bmp 0,0\nmisc P/m.bmp 0,0\n", "", {"SCRIPT/ONE/images.scr: warning: no misc picture number 2: the game over screen shows nothing", "SCRIPT/ONE/images.scr: warning: no misc picture number 3: the pause screen shows nothing"}},
    // Made below: the file removed, or a folder in its place.
    {"ScriptMissing", "SCRIPT/ONE/plane.scr", "", "", {}},
    {"FolderWhereAScriptShouldBe", "SCRIPT/ONE/plane.scr", "", "", {}},
};

class Faults : public Checker, public ::testing::WithParamInterface<Fault> {};

TEST_P(Faults, EachPlantedFaultGivesExactlyItsLines) {
    const Fault& fault = GetParam();
    test::TempFolder folder;
    write_clean_game();
    // Written for every case though only one names it: the exact comparisons also show that a
    // picture no script mentions draws no message.
    write_bmp24("P/rgb.bmp", 4, 4);
    std::vector<std::string> expected = fault.lines;
    const std::string name = fault.name;
    // These two faults lie in the folder and not in the text of a script, so they cannot be made
    // by change.
    if (name == "ScriptMissing" || name == "FolderWhereAScriptShouldBe") {
        std::remove("SCRIPT/ONE/plane.scr");
        // Writing a file below that path turns plane.scr itself into a folder.
        if (name != "ScriptMissing") test::write_file("SCRIPT/ONE/plane.scr/x", "");
        // The reason is the system's own error text, so these words depend on the platform. The
        // second line follows from the first: with nothing read there is no entry 1.
        expected = {std::string("SCRIPT/ONE/plane.scr: error: cannot be read: ") +
                        (name == "ScriptMissing" ? "No such file or directory" : "Is a directory"),
                    "SCRIPT/ONE/plane.scr: error: no player's plane (entry 1): the plane calls do nothing"};
    } else {
        change(fault.file, fault.from, fault.to);
    }
    EXPECT_EQ(lines_of_check(), expected);
}

INSTANTIATE_TEST_SUITE_P(Table, Faults, ::testing::ValuesIn(FAULTS),
                         [](const ::testing::TestParamInfo<Fault>& info) { return info.param.name; });

TEST_F(Checker, NamedLevelsAreCheckedAloneAndTheFolderPrefixesEveryFile) {
    test::TempFolder folder;
    write_clean_game();
    change("SCRIPT/ONE/delo.scr", "zivoty 100", "zivoty 0");
    // A second fault, outside the level, that must not show up: when levels are named, the shared
    // scripts are not reported on.
    change("SCRIPT/misc.scr", "max_teplota 200", "max_teplota 0");
    {
        // From the parent folder: the game folder is named, and only the level is read.
        test::TempFolder outside;
        // The current folder is now a different one, so the game is reachable only through the
        // path kept here.
        const std::string game = folder.path();
        kelpcheck::Options options;
        // The slash at the end must not be doubled: the expected line has a single one between the
        // folder and SCRIPT.
        options.folder = game + "/";
        options.levels = {"ONE"};
        EXPECT_EQ(lines_of_check(options),
                  std::vector<std::string>{game + "/SCRIPT/ONE/delo.scr:4: error: zivoty 0: the vessel sinks as the "
                                                  "level starts"});
    }
}

// Warnings alone leave the status at 0, an error makes it 1, and an unknown option gives 2. The
// changes pile up, so the third run reports the new error together with the warning planted before
// it.
TEST_F(Checker, TheExitStatusTellsErrorsFromWarnings) {
    test::TempFolder folder;
    write_clean_game();
    SDL_Quit();  // the program starts SDL itself
    auto run = [](std::vector<std::string> words, std::string* text = nullptr) {
        std::vector<char*> argv;
        // The program name goes in before the pointers are taken, because inserting may move the
        // strings. The list is passed by value, so it can be altered and outlives the call to run.
        words.insert(words.begin(), "kelpwar-check");
        for (std::string& w : words) argv.push_back(w.data());
        std::ostringstream out, err;
        int status = kelpcheck::run(int(argv.size()), argv.data(), out, err);
        // Both streams are joined, output first, so the comparisons do not tell which stream a
        // line went to.
        if (text) *text = out.str() + err.str();
        return status;
    };
    std::string text;
    EXPECT_EQ(run({}, &text), 0);
    EXPECT_EQ(text, "0 errors, 0 warnings\n");
    change("SCRIPT/ONE/bonusy.scr", "sance 0.5", "sance 1.0");
    // A folder can be given as a plain argument, here the current one; the run with ONE further
    // down names a level the same way.
    EXPECT_EQ(run({"."}, &text), 0);
    EXPECT_EQ(text, "SCRIPT/ONE/bonusy.scr:6: warning: bonus kind #0: sance 1.0: it never appears\n0 errors, 1 warning\n");
    change("SCRIPT/ONE/bonusy.scr", "rychlost_lodi 0 2", "rychlost_lodi 3");
    EXPECT_EQ(run({"ONE"}, &text), 1);
    EXPECT_EQ(text,
              "SCRIPT/ONE/bonusy.scr:5: error: rychlost_lodi expects a whole number, found \"sance\" (\"rychlost_lodi\" "
              "holds two keys and reads a value for each)\n"
              "SCRIPT/ONE/bonusy.scr:6: warning: bonus kind #0: sance 1.0: it never appears\n1 error, 1 warning\n");
    EXPECT_EQ(run({"--bogus"}), 2);
    EXPECT_EQ(run({"--play"}, &text), 1) << "this build has no autoplayer to hand the levels to";
    // SDL was shut down above to let the program start it, so it is started again to match the
    // SDL_Quit of TearDown.
    SDL_Init(SDL_INIT_AUDIO);
}

// The checker's key tables against the loaders themselves: every key the checker lists for a
// script that writes what it reads makes that loader read the value after it (and a word that is
// no key makes it read nothing).
TEST(CheckerKeys, EveryListedKeyIsReadByItsLoader) {
    struct Loader {
        const char* kind;
        // before and after wrap the tested word in an entry, since a loader files a value under
        // the entry that is open; for monsters the numbers take effect only at the closing [END].
        const char* before;
        const char* after;
        // A plain function pointer, so the lambdas in the table cannot capture anything. Those
        // that load weapons, a vessel or monsters also release them, as the loader runs once per
        // word.
        void (*load)(const char* path);
    };
    const Loader loaders[] = {
        {"misc.scr", "", "", load_settings},
        {"weapons.scr", "*GUN\n", "", [](const char* path) { load_weapons(path); free_weapons(); }},
        {"delo.scr", "[*SUB]\n", "\n[END]\n",
         [](const char* path) {
             Submarine record;
             load_submarines(path, &record);
             free_submarine(record);
         }},
        {"potvory.scr", "[*FISH]\n", "\n[END]\n", [](const char* path) { load_monsters(path); free_monsters(); }},
    };
    test::TempFolder folder;
    int tried = 0;
    for (const Loader& loader : loaders) {
        const kelpcheck::Script& script = *kelpcheck::keyed_script(loader.kind);
        // The control word comes first: 4242 is written after it too, and must not turn up in what
        // the loader says.
        std::vector<std::pair<std::string, std::string>> words = {{"nokeyhere", ""}};  // the control
        for (const kelpcheck::Key& key : script.keys) {
            // The first character of values gives the type of the key's first value; a key that
            // reads no value has nothing to show and is skipped.
            const char kind = key.values[0];
            if (kind == '\0') continue;
            // The monsters' sounds write nothing of their own: their names cannot be seen.
            if (kind == 'S' && std::string(loader.kind) == "potvory.scr") continue;
            // Each value is one that can be recognised in the output. 42.5 would lose its half if
            // read as a whole number, and the name of the missing picture contains 4242, so the
            // same search finds it in the loader's complaint.
            words.push_back({key.key, kind == 'F' ? "42.5" : kind == 'I' ? "4242"
                                                                         : "NOSUCH_4242.bmp"});
        }
        for (const auto& [key, value] : words) {
            // The previous word's values are wiped, so each load starts from the same state.
            test::reset_globals();
            test::write_file("t.scr", std::string(loader.before) + key + " " + (value.empty() ? "4242" : value) +
                                          loader.after);
            test::CapturedOutput captured;
            loader.load("t.scr");
            // The capture ends before the checks, so that a failure message reaches the real
            // output.
            captured.stop();
            // Both streams are searched, because a value may be echoed as loaded or named in a
            // complaint.
            const std::string said = captured.out() + captured.err();
            const std::string expected = value == "42.5" ? "42.5" : "4242";
            if (value.empty()) {
                EXPECT_EQ(said.find(expected), std::string::npos) << loader.kind << ": " << said;
            } else {
                EXPECT_NE(said.find(expected), std::string::npos) << loader.kind << " " << key << ":\n"
                                                                  << said;
                ++tried;
            }
        }
    }
    // Guards against passing with nothing tested: if the key tables shrank or most keys were
    // skipped, the loops above would still succeed. At least 61 keys must have been tried.
    EXPECT_GT(tried, 60);
    // The last load leaves its values in the globals, and this test has no fixture to clear them
    // for the next one.
    test::reset_globals();
}

}  // namespace
