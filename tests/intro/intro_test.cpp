// Intro and outro: reading in.scr, the pushes between pictures, the slide show's waits and random
// draws, and the rising credits.
#include <gtest/gtest.h>

#include <signal.h>

#include <climits>
#include <string>
#include <vector>

#include "game/autoplay/autoplay.h"
#include "game/core/core.h"
#include "game/intro/intro.h"
#include "game/menu/menu.h"
#include "support/play_state.h"
#include "support/support.h"

namespace {

using test::operator<<;  // failures name the case

using test::pixel;
using test::rgb;
using test::solid;

const char* const PATH = "SCRIPT/in.scr";

class Intro : public testing::Test {
protected:
    void SetUp() override { test::reset_play_state(); }
    void TearDown() override { test::reset_play_state(); }  // releases what a test loaded
    test::TempFolder folder;
    test::DummyScreen display;
};

TEST_F(Intro, ScriptKeysFillPicturesLinesAndSteps) {
    test::write_solid_bmp8("a.bmp", 4, 4, 3);
    std::string text = "krok1 16 krok2 2 krok3 30\nintro a.bmp 70000\nintro missing.bmp 500\n";
    for (int i = 0; i < 10; ++i) text += "intro a.bmp 1\n";
    text += "outro Diky outro " + std::string(150, 'x') + "\n";
    test::write_file(PATH, text);
    test::CapturedOutput output;
    load_in_script(PATH);
    output.stop();
    EXPECT_EQ(krok1, 16);
    EXPECT_EQ(krok2, 2);
    EXPECT_EQ(krok3, 30);
    ASSERT_EQ(intro_count, MAX_INTRO_PICTURES);         // the eleventh and twelfth are ignored
    EXPECT_EQ(intro_pictures[0].delay, 70000 - 65536);  // display times are kept in 16 bits
    EXPECT_EQ(intro_pictures[1].image, nullptr);        // a picture that did not load
    EXPECT_EQ(intro_pictures[1].delay, 500);            // still has its time
    ASSERT_EQ(outro_count, 2);
    EXPECT_STREQ(outro_lines[0], "Diky");
    EXPECT_EQ(std::string(outro_lines[1]), std::string(99, 'x'));
}

TEST_F(Intro, MissingScriptMeansNoPicturesAndNoLines) {
    test::CapturedOutput output;
    load_in_script(PATH);
    EXPECT_EQ(output.err(), "Nemohu nahrat soubor : SCRIPT/in.scr\n");
    EXPECT_EQ(intro_count, 0);
    EXPECT_EQ(outro_count, 0);
}

struct PushCase {
    const char* name;
    int effect;
    int steps;
    bool vertical;
    int boundary;    // first column (or row) of the second colour after the last step
    bool old_first;  // the old picture lies before the boundary
};

class Push : public Intro, public testing::WithParamInterface<PushCase> {};

// At krok1 16 a push takes 40 steps across 640 columns (30 across 480 rows); the last step shows
// the old picture moved by 39 (29) steps, with the new one filling the rest.
TEST_P(Push, StepsAndLastFrame) {
    const PushCase& c = GetParam();
    krok1 = 16;
    Uint32 old_colour = rgb(255, 0, 0), new_colour = rgb(0, 0, 255);
    SDL_Surface* from = solid(640, 480, old_colour);
    SDL_Surface* to = solid(640, 480, new_colour);
    EXPECT_EQ(transition(from, to, screen, c.effect), c.steps);
    Uint32 before = c.old_first ? old_colour : new_colour;
    Uint32 after = c.old_first ? new_colour : old_colour;
    if (c.vertical) {
        EXPECT_EQ(pixel(300, c.boundary - 1), before);
        EXPECT_EQ(pixel(300, c.boundary), after);
    } else {
        EXPECT_EQ(pixel(c.boundary - 1, 200), before);
        EXPECT_EQ(pixel(c.boundary, 200), after);
    }
    krok1 = 0;
    EXPECT_EQ(transition(from, to, screen, c.effect), 0);  // no steps at all
    SDL_FreeSurface(from);
    SDL_FreeSurface(to);
}

INSTANTIATE_TEST_SUITE_P(Effects, Push,
                         testing::Values(PushCase{"Left", PUSH_LEFT, 40, false, 16, true},
                                         PushCase{"Right", PUSH_RIGHT, 40, false, 624, false},
                                         PushCase{"Up", PUSH_UP, 30, true, 16, true},
                                         PushCase{"Down", PUSH_DOWN, 30, true, 464, false}),
                         [](const testing::TestParamInfo<PushCase>& info) { return std::string(info.param.name); });

// Three pictures: each shown for its time, one random draw after each wait, and the last push
// goes into the menu's picture. A picture that did not load still takes its time.
TEST_F(Intro, ThreePicturesThreeWaitsThreeDraws) {
    test::write_solid_bmp8("a.bmp", 640, 480, 7);
    test::write_file(PATH, "krok1 64\nintro a.bmp 1000\nintro missing.bmp 250\nintro a.bmp 40\n");
    {
        test::CapturedOutput quiet;
        load_in_script(PATH);
    }
    ScriptedPlatform clock;
    uint32_t start = clock.now();
    reset_game_rand(1);
    play_intro(screen);
    EXPECT_EQ(clock.now() - start, 1290u);
    uint32_t after_intro = game_rand_state();
    reset_game_rand(1);
    for (int i = 0; i < 3; ++i) game_rand();
    EXPECT_EQ(after_intro, game_rand_state());
}

class Outro : public Intro {
protected:
    // A font bitmap of one glyph, "!": white, three columns wide, `height` rows with the marker row.
    SDL_Surface* one_glyph_font(int height) {
        std::vector<uint8_t> pixels(size_t(5) * height, 0);
        pixels[0] = pixels[4] = 1;  // marker runs around columns 1..3
        for (int y = 1; y < height; ++y)
            for (int x = 1; x <= 3; ++x) pixels[size_t(y) * 5 + x] = 2;
        test::write_bmp8("font.bmp", 5, height, pixels, {{0, 0, 0, 0}, {255, 0, 255, 0}, {255, 255, 255, 0}});
        return load_bitmap("font.bmp", 1);
    }
    // Five lines 30 apart rising 2 a frame under a 20-pixel font: 325 frames in all.
    bool five_rising_lines() {
        outro_font = one_glyph_font(20);
        krok2 = 2;
        krok3 = 30;
        outro_count = 5;
        for (int i = 0; i < 5; ++i) copy_bounded(outro_lines[i], "!");
        return outro_font != nullptr;
    }
};

// Five lines 30 apart rising 2 a frame under a 20-pixel font on a 480-row screen: the first frame
// shows them from y 478, and the last is the first with y + 150 + 20 <= 0, y = 478 - 2 * 324.
TEST_F(Outro, RisesUntilTheLastLineAndOneFontHeightHaveLeft) {
    ASSERT_TRUE(five_rising_lines());
    EXPECT_EQ(play_outro(screen), 325);
    EXPECT_EQ(pixel(320, 240), 0u);  // everything has left the screen
}

TEST_F(Outro, FirstLineStartsTwoPixelsAboveTheBottom) {
    outro_font = one_glyph_font(20);
    ASSERT_NE(outro_font, nullptr);
    krok2 = 2;
    krok3 = -1000;  // the line above the first one has gone at once: a single frame
    outro_count = 2;
    copy_bounded(outro_lines[0], "!");
    copy_bounded(outro_lines[1], "!");
    EXPECT_EQ(play_outro(screen), 1);
    EXPECT_EQ(pixel(320, 477), 0u);
    EXPECT_EQ(pixel(320, 478), rgb(255, 255, 255));
}

// A gap between lines wider than the screen shows only black screens; it is held to the screen's
// height, so a gap from the script cannot keep the credits rolling for millions of frames.
TEST_F(Outro, HugeLineGapIsHeldToTheScreenHeight) {
    outro_font = one_glyph_font(20);
    ASSERT_NE(outro_font, nullptr);
    krok2 = 480;
    krok3 = INT_MAX;
    outro_count = 2;
    copy_bounded(outro_lines[0], "!");
    copy_bounded(outro_lines[1], "!");
    EXPECT_EQ(play_outro(screen), 4);  // y 0, -480, -960, then -1440 + 2 * 480 + 20 <= 0
}

TEST_F(Outro, NothingWhenTheCreditsCouldNeverLeaveOrNoFontWasLoaded) {
    outro_count = 1;
    copy_bounded(outro_lines[0], "!");
    krok2 = 0;
    outro_font = one_glyph_font(20);
    EXPECT_EQ(play_outro(screen), 0);
    krok2 = -3;
    EXPECT_EQ(play_outro(screen), 0);
    free_bitmap(outro_font);
    outro_font = nullptr;
    krok2 = 2;
    test::CapturedOutput output;
    EXPECT_EQ(play_outro(screen), 0);
    EXPECT_EQ(output.err(), "Outro : font neni nahrany, titulky se nezobrazi\n");
}

// ---- A termination signal while they play.

// Raises SIGTERM once: when the screens have shown `at_shown` frames, or at the end of wait
// number `at_wait` (counted from 1). Puts the game's signal handling back as it found it.
class StopAt : public ScriptedPlatform {
public:
    StopAt(int at_shown, int at_wait) : at_shown_(at_shown), at_wait_(at_wait) { install_stop_signals(); }
    ~StopAt() override {
        install_stop_signals();  // clears the request
        restore_stop_signals();
    }
    void frame_shown() override {
        if (++shown == at_shown_) raise(SIGTERM);
    }
    void delay(uint32_t milliseconds) override {
        ScriptedPlatform::delay(milliseconds);
        if (++waits == at_wait_) raise(SIGTERM);
    }
    int shown = 0;
    int waits = 0;

private:
    int at_shown_;
    int at_wait_;
};

TEST_F(Outro, StopsAtTheFrameAfterTheSignal) {
    ASSERT_TRUE(five_rising_lines());
    StopAt input(100, 0);  // 325 frames in all
    EXPECT_THROW(play_outro(screen), GameStopped);
    EXPECT_EQ(input.shown, 100);
    // The frame being drawn when the stop was seen is the 101st: the lines stand at 480 - 2 * 101.
    EXPECT_EQ(pixel(320, 480 - 2 * 101 - 1), 0u);
    EXPECT_EQ(pixel(320, 480 - 2 * 101), rgb(255, 255, 255));
}

TEST_F(Intro, StopsInAPushAtTheStepAfterTheSignal) {
    krok1 = 16;
    SDL_Surface* from = solid(640, 480, rgb(255, 0, 0));
    SDL_Surface* to = solid(640, 480, rgb(0, 0, 255));
    StopAt input(5, 0);  // 40 steps in all
    EXPECT_THROW(transition(from, to, screen, PUSH_LEFT), GameStopped);
    EXPECT_EQ(input.shown, 5);
    // The sixth step, at s = 80, was the last drawn.
    EXPECT_EQ(pixel(639 - 80, 200), rgb(255, 0, 0));
    EXPECT_EQ(pixel(640 - 80, 200), rgb(0, 0, 255));
    SDL_FreeSurface(from);
    SDL_FreeSurface(to);
}

TEST_F(Intro, StopsAfterTheWaitTheSignalCameInWithoutPushingOn) {
    test::write_solid_bmp8("a.bmp", 640, 480, 7);
    test::write_file(PATH, "krok1 64\nintro a.bmp 1000\nintro a.bmp 250\nintro a.bmp 40\n");
    {
        test::CapturedOutput quiet;
        load_in_script(PATH);
    }
    StopAt input(0, 2);  // at the end of the second picture's time
    EXPECT_THROW(play_intro(screen), GameStopped);
    EXPECT_EQ(input.waits, 2);
    EXPECT_EQ(input.shown, 10) << "only the first push, of 640 / 64 steps";
}

}  // namespace
