// The top ten: reading, order, the entry rule, names that read back unchanged, safe saving.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cctype>
#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "support/font_fixture.h"
#include "game/autoplay/autoplay.h"
#include "game/core/core.h"
#include "game/font/font.h"
#include "game/menu/menu.h"
#include "support/stop_in_wait.h"
#include "support/support.h"

namespace {

const char* const PATH = "SCRIPT/topten.scr";

// The table as its file would show it, one "name score level" line per entry.
std::string table_text() {
    std::string text;
    for (const TopTenEntry& e : top_ten_table.entries) {
        text += std::string(e.name) + " " + std::to_string(e.score) + " " + std::to_string(e.level) + "\n";
    }
    return text;
}

// Ten entries scoring 1000, 944, ... down to 500.
const char* const FILE_DOWN_TO_500 =
    "A 1000 9\nB 944 8\nC 888 7\nD 833 6\nE 777 5\nF 722 4\nG 666 3\nH 611 2\nI 555 1\nJ 500 1\n";

class TopTenTest : public testing::Test {
protected:
    void SetUp() override {
        test::reset_globals();
        top_ten_table = TopTen{};
    }
    test::TempFolder folder_;
};

TEST_F(TopTenTest, ReadsTenEntriesScoreBeforeLevel) {
    test::write_file(PATH, "Anna 500 3 Bohumila 400\n2\nC 300 1 D 1 1 E 1 1 F 1 1 G 1 1 H 1 1 I 1 1 J 1 1 K 999 9\n");
    load_top_ten(PATH);
    EXPECT_EQ(table_text(),
              "Anna 500 3\nBohumil 400 2\nC 300 1\nD 1 1\nE 1 1\nF 1 1\nG 1 1\nH 1 1\nI 1 1\nJ 1 1\n")
        << "line breaks do not matter, names keep 7 characters, an eleventh entry is not read";
}

TEST_F(TopTenTest, ShortFileLeavesEmptyEntriesAndMissingFileIsReported) {
    test::write_file(PATH, "Anna 500 3\n");
    load_top_ten(PATH);
    EXPECT_EQ(table_text(), "Anna 500 3\n 0 0\n 0 0\n 0 0\n 0 0\n 0 0\n 0 0\n 0 0\n 0 0\n 0 0\n");
    test::CapturedOutput output;
    load_top_ten("SCRIPT/none.scr");
    output.stop();
    EXPECT_EQ(output.err(), "Nemohu otevrit soubor SCRIPT/none.scr !!!\n");
    EXPECT_EQ(top_ten_table.entries[0].score, 0) << "the table starts empty again";
}

// Whether the file read whole: the game always writes ten entries of a name and two numbers, so a
// file with fewer, or with an entry that is not one, was damaged; only a whole table says which
// kept recordings' entries have left it.
struct LoadCase {
    const char* name;
    const char* file;  // nullptr: none; "/": a folder in its place
    TopTenLoad outcome;
};

class TopTenLoads : public TopTenTest, public testing::WithParamInterface<LoadCase> {};

TEST_P(TopTenLoads, SaysWhetherTheFileReadWhole) {
    const LoadCase& c = GetParam();
    if (c.file && std::string(c.file) == "/")
        test::write_file(std::string(PATH) + "/x", "");
    else if (c.file)
        test::write_file(PATH, c.file);
    test::CapturedOutput output;
    EXPECT_EQ(load_top_ten(PATH), c.outcome);
    output.stop();
}

INSTANTIATE_TEST_SUITE_P(
    Files, TopTenLoads,
    testing::Values(LoadCase{"Whole", FILE_DOWN_TO_500, TopTenLoad::WHOLE},
                    LoadCase{"TheGamesEmptyTable", "% 0 0\n% 0 0\n% 0 0\n% 0 0\n% 0 0\n% 0 0\n% 0 0\n% 0 0\n% 0 0\n% 0 0\n", TopTenLoad::WHOLE},
                    LoadCase{"AnEleventhEntry", "A 1 1 B 1 1 C 1 1 D 1 1 E 1 1 F 1 1 G 1 1 H 1 1 I 1 1 J 1 1 K 9 9\n", TopTenLoad::WHOLE},
                    LoadCase{"Missing", nullptr, TopTenLoad::MISSING},
                    LoadCase{"Empty", "", TopTenLoad::DAMAGED},
                    LoadCase{"NineEntries", "A 1000 9\nB 944 8\nC 888 7\nD 833 6\nE 777 5\nF 722 4\nG 666 3\nH 611 2\nI 555 1\n", TopTenLoad::DAMAGED},
                    LoadCase{"CutInTheLastEntry", "A 1000 9\nB 944 8\nC 888 7\nD 833 6\nE 777 5\nF 722 4\nG 666 3\nH 611 2\nI 555 1\nJ 500\n", TopTenLoad::DAMAGED},
                    LoadCase{"NotANumber", "A 1000 9\nB 944 8\nC 888 7\nD 833 6\nE 7x7 5\nF 722 4\nG 666 3\nH 611 2\nI 555 1\nJ 500 1\n", TopTenLoad::DAMAGED},
                    LoadCase{"AFolder", "/", TopTenLoad::DAMAGED}),
    [](const testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST_F(TopTenTest, SortsBestFirstKeepingTheOrderOfEqualScores) {
    test::write_file(PATH, "a 1 1 b 5 1 c 3 1 d 5 2 e 3 2 f 9 1 g 0 1 h 5 3 i -4 1 j 3 3\n");
    load_top_ten(PATH);
    sort_top_ten();
    EXPECT_EQ(table_text(), "f 9 1\nb 5 1\nd 5 2\nh 5 3\nc 3 1\ne 3 2\nj 3 3\na 1 1\ng 0 1\ni -4 1\n");
}

TEST_F(TopTenTest, OnlyAStrictlyGreaterScoreQualifies) {
    test::write_file(PATH, FILE_DOWN_TO_500);
    load_top_ten(PATH);
    EXPECT_FALSE(top_ten_qualifies(500));
    EXPECT_TRUE(top_ten_qualifies(501));
    insert_score("Late", 500, 0);
    EXPECT_STREQ(top_ten_table.entries[9].name, "J") << "equal to the last: not entered";
    insert_score("Next", 501, 0);
    EXPECT_STREQ(top_ten_table.entries[9].name, "Next");
    EXPECT_EQ(top_ten_table.entries[9].score, 501);
}

TEST_F(TopTenTest, InsertsBelowEqualScoresWithTheLevelCountedFromOne) {
    test::write_file(PATH, FILE_DOWN_TO_500);
    load_top_ten(PATH);
    insert_score("Equal to best", 1000, 2);
    EXPECT_EQ(table_text(),
              "A 1000 9\nEqual t 1000 3\nB 944 8\nC 888 7\nD 833 6\nE 777 5\nF 722 4\nG 666 3\nH 611 2\nI 555 1\n")
        << "the name keeps 7 characters, reaching the third level stores 3, the last entry drops out";
}

TEST_F(TopTenTest, SavedTableReadsBackTheSameIncludingEmptyAndBlankNames) {
    const char* names[] = {"Petr", "", "Sea Dog", " ", "%", "%41", "50%", "a%2", "%%", "~\x7F\xEC"};
    for (int i = 0; i < 10; ++i) insert_score(names[i], 100 - i, i);
    std::string before = table_text();
    test::write_file(PATH, "");
    save_top_ten(PATH);
    EXPECT_EQ(test::read_file(PATH),
              "Petr 100 1\n% 99 2\nSea%20Dog 98 3\n%20 97 4\n%25 96 5\n%2541 95 6\n50% 94 7\na%2 93 8\n"
              "%% 92 9\n~\x7F\xEC 91 10\n")
        << "ordinary one-word names are stored exactly as they are";
    top_ten_table = TopTen{};
    load_top_ten(PATH);
    EXPECT_EQ(table_text(), before);
    for (int i = 0; i < 10; ++i) EXPECT_STREQ(top_ten_table.entries[i].name, names[i]) << i;
}

TEST_F(TopTenTest, FolderThatCannotBeWrittenIsReported) {
    test::CapturedOutput output;
    save_top_ten("no/such/folder/topten.scr");
    output.stop();
    EXPECT_EQ(output.err(), "Nemohu zapsat do souboru no/such/folder/topten.scr !!!\n");
}

void save_with_file_size_limit(rlim_t bytes) {
    rlimit limit;
    limit.rlim_cur = limit.rlim_max = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
    save_top_ten(PATH);
    std::exit(0);
}

// The game killed while it writes the table (here: by a file size limit that stops the process
// part of the way through the file) leaves the previous table whole.
TEST_F(TopTenTest, InterruptedSaveLeavesTheOldFileIntact) {
    test::write_file(PATH, FILE_DOWN_TO_500);
    load_top_ten(PATH);
    insert_score("New", 2000, 4);
    EXPECT_EXIT(save_with_file_size_limit(20), testing::KilledBySignal(SIGXFSZ), "");
    EXPECT_EQ(test::read_file(PATH), FILE_DOWN_TO_500);
    save_top_ten(PATH);
    EXPECT_EQ(test::read_file(PATH).substr(0, 13), "New 2000 5\nA ");
}

TEST_F(TopTenTest, HighScoreEntryInsertsAndSavesAtOnce) {
    test::DummyScreen dummy;
    test::write_file(PATH, FILE_DOWN_TO_500);
    load_top_ten(PATH);
    font_fixture::write_complete_font("font.bmp", 3);
    Menu m;
    m.font = SDL_LoadBMP("font.bmp");
    m.high_souradnice[0] = 200, m.high_souradnice[1] = 300;
    score = 700;
    current_level = 1;
    // Its first event, then a name of ten letters: the field is 8 font heights (48 pixels) wide,
    // so 16 glyphs of 3 pixels would fit, but the table keeps seven.
    std::vector<InputFrame> frames = {{{key_up_event(SDLK_RETURN)}, {}}};
    for (char c : std::string("Nautilus12")) {
        frames.push_back({{key_down_event(SDLKey(c), uint16_t(c)), key_up_event(SDLKey(c))}, {}});
    }
    frames.push_back({{key_down_event(SDLK_RETURN, 13)}, {}});
    frames.push_back({{key_up_event(SDLK_RETURN)}, {}});
    ScriptedPlatform input(frames);
    enter_high_score(m, screen);
    EXPECT_FALSE(input.ran_out());
    EXPECT_EQ(test::read_file(PATH),
              "A 1000 9\nB 944 8\nC 888 7\nD 833 6\nE 777 5\nF 722 4\nNautilu 700 2\nG 666 3\nH 611 2\nI 555 1\n");
    SDL_FreeSurface(m.font);
    current_font = BitmapFont{};
}

// ---- The entry screen: what it shows, and a stop while the name is typed.

// The fixture font's glyphs are 3 columns of ink on the first 4 rows drawn; the field is at
// (200, 300), so the score's line starts at 300 + 6 + 16.
class HighScoreScreen : public TopTenTest {
protected:
    void SetUp() override {
        TopTenTest::SetUp();
        screen = surface_;                 // the reset of the globals let go of it
        SDL_FillRect(screen, nullptr, 0);  // nothing left from an earlier test
        test::write_file(PATH, FILE_DOWN_TO_500);
        load_top_ten(PATH);
        font_fixture::write_complete_font("font.bmp", 3);
        m_.font = SDL_LoadBMP("font.bmp");
        m_.high_souradnice[0] = 200, m_.high_souradnice[1] = 300;
        score = 700;
        current_level = 1;
        ink_ = SDL_MapRGB(screen->format, 255, 255, 255);
    }
    void TearDown() override {
        SDL_FreeSurface(m_.font);
        current_font = BitmapFont{};
    }
    bool ink(int x, int y) const { return test::pixel(x, y) == ink_; }
    static constexpr int FIELD_X = 200, FIELD_Y = 300, SCORE_Y = 322;
    test::DummyScreen dummy_;
    SDL_Surface* surface_ = screen;  // set by dummy_, declared just above
    Menu m_;
    Uint32 ink_ = 0;
};

// Notes whether the field showed its cursor at its first wait, before anything was typed.
class FirstWaitWatch : public ScriptedPlatform {
public:
    FirstWaitWatch(std::vector<InputFrame> frames, int x, int y, Uint32 ink)
        : ScriptedPlatform(std::move(frames)), x_(x), y_(y), ink_(ink) {}
    void delay(uint32_t milliseconds) override {
        if (waits_++ == 0) cursor_at_once = test::pixel(x_, y_) == ink_;
        ScriptedPlatform::delay(milliseconds);
    }
    bool cursor_at_once = false;

private:
    int x_, y_;
    Uint32 ink_;
    int waits_ = 0;
};

TEST_F(HighScoreScreen, ShowsTheScoreCentredBelowTheFieldAndACursorWhereTheNextLetterGoes) {
    std::vector<InputFrame> frames = {{{key_up_event(SDLK_RETURN)}, {}}};
    for (char c : std::string("Orc")) frames.push_back({{key_down_event(SDLKey(c), uint16_t(c)), key_up_event(SDLKey(c))}, {}});
    frames.push_back({{key_down_event(SDLK_RETURN, 13)}, {}});
    frames.push_back({{key_up_event(SDLK_RETURN)}, {}});
    FirstWaitWatch input(frames, FIELD_X, FIELD_Y, ink_);
    enter_high_score(m_, screen);
    EXPECT_FALSE(input.ran_out());
    // "SCORE 700": nine glyphs of 3 columns, 27 in all, centred: columns 307 to 333, the blank at
    // 322 to 324, four rows of ink from the line's top.
    for (int y = SCORE_Y; y < SCORE_Y + 4; ++y) {
        EXPECT_FALSE(ink(306, y));
        EXPECT_TRUE(ink(307, y));
        EXPECT_TRUE(ink(321, y));
        EXPECT_FALSE(ink(322, y)) << "the blank between SCORE and the number";
        EXPECT_TRUE(ink(325, y));
        EXPECT_TRUE(ink(333, y));
        EXPECT_FALSE(ink(334, y));
    }
    EXPECT_FALSE(ink(320, SCORE_Y - 1));
    EXPECT_FALSE(ink(320, SCORE_Y + 4));
    EXPECT_TRUE(input.cursor_at_once) << "no cursor when the field opened";
    // After "Orc" the cursor stands right after the third letter, and nothing beyond it.
    EXPECT_TRUE(ink(FIELD_X + 8, FIELD_Y));
    EXPECT_TRUE(ink(FIELD_X + 9, FIELD_Y));
    EXPECT_TRUE(ink(FIELD_X + 11, FIELD_Y));
    EXPECT_FALSE(ink(FIELD_X + 12, FIELD_Y));
    EXPECT_EQ(top_ten_table.entries[6].score, 700);
    EXPECT_STREQ(top_ten_table.entries[6].name, "Orc");
}

// The field stops at the seven letters the table keeps: what it shows is what is stored. The
// field is 48 pixels wide, room for sixteen of the fixture's glyphs.
TEST_F(HighScoreScreen, NameFieldStopsAtWhatTheTableKeeps) {
    std::vector<InputFrame> frames = {{{key_up_event(SDLK_RETURN)}, {}}};
    for (char c : std::string("Maximilian"))
        frames.push_back({{key_down_event(SDLKey(std::tolower(c)), uint16_t(c)), key_up_event(SDLKey(std::tolower(c)))}, {}});
    frames.push_back({{key_down_event(SDLK_RETURN, 13)}, {}});
    frames.push_back({{key_up_event(SDLK_RETURN)}, {}});
    ScriptedPlatform input(frames);
    enter_high_score(m_, screen);
    EXPECT_FALSE(input.ran_out());
    EXPECT_STREQ(top_ten_table.entries[6].name, "Maximil");
    // Nothing is drawn past the seventh letter and the cursor after it.
    const int shown_to = FIELD_X + MeasureText("Maximil") + MeasureText("|");
    ASSERT_LT(shown_to, FIELD_X + MeasureText("Maximilian"));
    for (int x = shown_to; x < FIELD_X + 8 * current_font.height; ++x)
        for (int y = FIELD_Y; y < FIELD_Y + 4; ++y) EXPECT_FALSE(ink(x, y)) << "ink at " << x << "," << y;
}

using test::StopInWait;

struct StopCase {
    const char* name;
    const char* typed;
    const char* stored;  // as the file holds it
};

class StopDuringEntry : public HighScoreScreen, public testing::WithParamInterface<StopCase> {};

// The run's result is kept, with the name typed so far, and saved before the stop goes on; an
// empty name is stored as any empty name is.
TEST_P(StopDuringEntry, SavesTheScoreWithTheNameTypedSoFar) {
    const StopCase& c = GetParam();
    std::vector<InputFrame> frames = {{{key_up_event(SDLK_RETURN)}, {}}};
    for (const char* t = c.typed; *t; ++t)
        frames.push_back({{key_down_event(SDLKey(*t), uint16_t(*t)), key_up_event(SDLKey(*t))}, {}});
    // The signal comes in the screen's first wait, or in the wait after the last letter.
    StopInWait input(frames, frames.size() - 1);
    EXPECT_THROW(enter_high_score(m_, screen), GameStopped);
    EXPECT_TRUE(input.raised);
    EXPECT_EQ(test::read_file(PATH), std::string("A 1000 9\nB 944 8\nC 888 7\nD 833 6\nE 777 5\nF 722 4\n") +
                                         c.stored + " 700 2\nG 666 3\nH 611 2\nI 555 1\n");
}

INSTANTIATE_TEST_SUITE_P(Names, StopDuringEntry,
                         testing::Values(StopCase{"BeforeAnyLetter", "", "%"},
                                         StopCase{"AfterTwoLetters", "Or", "Or"},
                                         StopCase{"AfterAFullName", "Nautilus", "Nautilu"}),
                         [](const testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

}  // namespace
