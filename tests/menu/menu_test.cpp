// The main menu: its script, the highlight and its wrap-around, new game, level codes, loading bar.
#include "game/autoplay/autoplay.h"
#include "game/menu/menu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/font_fixture.h"
#include "game/core/core.h"
#include "game/font/font.h"
#include "game/script/script.h"
#include "support/play_state.h"
#include "support/support.h"

namespace {

using test::operator<<;  // failures name the case

// The second brace lists the keys held down while the event is read. The highlight moves by held
// keys, so a press has to name its key in both places. The unicode argument matters for the code
// field; the other cases leave it at 0.
InputFrame press(SDLKey key, uint16_t unicode = 0) { return {{key_down_event(key, unicode)}, {key}}; }
// The held list is empty, so the key already reads as up when its release arrives.
InputFrame release(SDLKey key) { return {{key_up_event(key)}, {}}; }
// An event that is no key event, read while the key is still down. In HeldKeyMovesOnEveryEvent one
// press of Down and three of these move the highlight four steps, from 0 to 4.
InputFrame held_motion(SDLKey key) { return {{motion_event(5, 5)}, {key}}; }

// Base of the menu cases. The code under test works on globals (menu, current_font, screen), so
// each case starts from a reset state and leaves nothing behind for the next one.
class MenuTest : public testing::Test {
protected:
    // An empty Menu has null pictures and zero rectangles; a case fills in just the parts it looks
    // at.
    void SetUp() override {
        test::reset_play_state();
        screen_ = std::make_unique<test::DummyScreen>();
        menu = Menu{};
    }
    // The surfaces in made_ are freed here, once. The menu may still point at them, so it is
    // emptied right after, and a case that puts such surfaces into the menu must not pass it to
    // free_menu as well. The dummy screen goes last.
    void TearDown() override {
        for (SDL_Surface* s : made_) SDL_FreeSurface(s);
        menu = Menu{};
        current_font = BitmapFont{};
        screen_.reset();
    }
    // Makes a one-colour surface that the fixture owns: the caller may store the pointer but must
    // not free it.
    SDL_Surface* solid(int w, int h, Uint8 r, Uint8 g, Uint8 b) {
        SDL_Surface* s = test::solid(w, h, test::rgb(r, g, b));
        made_.push_back(s);
        return s;
    }
    // Writes a font with glyphs 3 pixels wide and loads it back. The surface joins made_, so
    // TearDown frees it; a failed load adds a null, which SDL_FreeSurface ignores.
    SDL_Surface* fixture_font() {
        font_fixture::write_complete_font("font.bmp", 3);
        SDL_Surface* s = SDL_LoadBMP("font.bmp");
        made_.push_back(s);
        return s;
    }

    // Declared first, so it is built before SetUp runs and destroyed after the other members.
    test::TempFolder folder_;
    std::unique_ptr<test::DummyScreen> screen_;
    std::vector<SDL_Surface*> made_;
};

// The script gives its keys in another order than the menu keeps its buttons, and one key sits in
// the middle of other text, so the numbers must be placed by key and not by line.
TEST_F(MenuTest, ScriptNumbersInKeyOrder) {
    // "xb_exitx" has letters on both sides of the key and words before it, yet its four numbers
    // must still reach the exit button. The last line breaks off at "x" after one good number.
    test::write_file("SCRIPT/menu.scr",
                     "b_new_game 1,2,3,4\nb_kod 5,6,7,8\nload_souradnice 9,10\nhigh_souradnice 11,12\n"
                     "ten_souradnice 13,14,15\nb_top-ten 16,17,18,19\nb_pomoc 20,21,22,23\n"
                     "the exit: xb_exitx 24,25,26,27\nc_pos 28,29,30\nc_pos 31,x\n");
    test::CapturedOutput output;
    load_menu(menu, "SCRIPT/menu.scr");
    output.stop();
    // No picture is named in this script, so nothing is logged.
    EXPECT_EQ(output.out(), "");
    EXPECT_EQ(output.err(), "");
    // Five buttons of four numbers lie one after another, so 20 values starting at the first cover
    // the whole table.
    std::vector<int> buttons(&menu.buttons[0][0], &menu.buttons[0][0] + 20);
    // The rows are new game, code, top ten, help and exit. That is why 16 to 19 from b_top-ten
    // follow directly on 5 to 8 from b_kod: the numbers 9 to 15 went to the other keys.
    EXPECT_EQ(buttons, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27}));
    EXPECT_EQ(menu.load_souradnice[0], 9);
    EXPECT_EQ(menu.load_souradnice[1], 10);
    EXPECT_EQ(menu.high_souradnice[1], 12);
    EXPECT_EQ(menu.ten_souradnice[2], 15);
    // A second c_pos that breaks off after its first number keeps the rest.
    EXPECT_EQ(menu.c_pos[0], 31);
    EXPECT_EQ(menu.c_pos[1], 29);
    EXPECT_EQ(menu.c_pos[2], 30);
}

// A script that cannot be opened is reported on the error stream and does not stop the program;
// the menu stays as empty as SetUp made it.
TEST_F(MenuTest, MissingScriptLeavesEverythingEmpty) {
    test::CapturedOutput output;
    load_menu(menu, "SCRIPT/menu.scr");
    output.stop();
    EXPECT_EQ(output.err(), "Nemohu nahrat soubor : SCRIPT/menu.scr\n");
    EXPECT_EQ(menu.main1, nullptr);
    EXPECT_EQ(menu.c_pos[2], 0);
}

TEST_F(MenuTest, PicturesAreLoggedAndFreed) {
    test::write_solid_bmp8("DATA/a.bmp", 4, 4, 7);
    // Loads the fixture once without the menu. If the bitmap itself were unreadable, the checks on
    // the menu's pictures below would fail for a reason that has nothing to do with the menu.
    SDL_Surface* probe = load_bitmap("DATA/a.bmp", 0);
    ASSERT_NE(probe, nullptr) << "the bitmap loader cannot read the fixture";
    free_bitmap(probe);
    // Four pictures that exist, one that does not, and a sound given as NULL.
    test::write_file("SCRIPT/menu.scr",
                     "main1 DATA/a.bmp\nmain2 DATA/a.bmp\nloading DATA/a.bmp\nfont DATA/a.bmp\n"
                     "help DATA/missing.bmp\nmenu_sound NULL\n");
    test::CapturedOutput output;
    load_menu(menu, "SCRIPT/menu.scr");
    output.stop();
    // One line for each picture that was loaded; neither the missing help picture nor the NULL
    // sound adds one.
    EXPECT_EQ(output.out(),
              "SKRIPT : SCRIPT/menu.scr : Nahrana bitmapa DATA/a.bmp\n"
              "SKRIPT : SCRIPT/menu.scr : Nahrana bitmapa DATA/a.bmp\n"
              "SKRIPT : SCRIPT/menu.scr : Nahrana bitmapa DATA/a.bmp\n"
              "SKRIPT : SCRIPT/menu.scr : Nahrana bitmapa DATA/a.bmp\n");
    EXPECT_NE(menu.main1, nullptr);
    EXPECT_NE(menu.font, nullptr);
    // A picture that fails to load leaves its pointer null and does not keep the others from
    // loading.
    EXPECT_EQ(menu.help, nullptr);
    // Set to something other than 0 before freeing, so that a free_menu which simply wiped the
    // whole struct would be caught.
    menu.selected = 3;
    free_menu(menu);
    EXPECT_EQ(menu.main1, nullptr);
    EXPECT_EQ(menu.font, nullptr);
    EXPECT_EQ(menu.loading, nullptr);
    EXPECT_EQ(menu.selected, 3) << "the highlight survives reloading";
}

// Ends the menu with GameStopped, instead of the endless Escape presses, once the recording is
// used up, so a case that goes astray into a screen that ignores Escape fails instead of hanging.
class StopsWhenUsedUp : public ScriptedPlatform {
public:
    using ScriptedPlatform::ScriptedPlatform;
    // The base class delivers the event first and the check comes after it. The last recorded
    // event still reaches the menu, because ran_out turns true only when something is asked for
    // beyond it.
    bool wait_event(SDL_Event& event) override {
        const bool got = ScriptedPlatform::wait_event(event);
        if (ran_out()) throw GameStopped{};
        return got;
    }
    // A screen may also pass time without reading events, so the same check is needed here.
    void delay(uint32_t milliseconds) override {
        ScriptedPlatform::delay(milliseconds);
        if (ran_out()) throw GameStopped{};
    }
};

// The menu's result, or MENU_NONE when the recording was used up before it ended.
int menu_result(SDL_Surface* surface) {
    // The exception is turned into a result that no case expects. A stray case then fails on a
    // plain comparison, and the checks after it still run.
    try {
        return run_menu(menu, surface);
    } catch (const GameStopped&) {
        return MENU_NONE;
    }
}

// One walk through the menu: the button highlighted at the start, the recorded input, the button
// highlighted at the end and what run_menu returns.
struct HighlightCase {
    const char* name;
    int start;
    std::vector<InputFrame> frames;  // ends on a Return that confirms the last highlight
    int selected;
    int result;
};

// Looks at the screen when the menu first waits for an event.
class ScreenAtFirstWait : public ScriptedPlatform {
public:
    using ScriptedPlatform::ScriptedPlatform;
    // Samples the screen before handing out the first event, so the pixels show what the menu drew
    // unprompted. Later calls must not overwrite them, hence the flag.
    bool wait_event(SDL_Event& event) override {
        if (!looked_) {
            looked_ = true;
            // With the rectangles of the case below, (15, 15) lies in button 0, which covers y 10
            // to 29, and (15, 45) in button 1, which covers y 40 to 59.
            highlight_ = GetPixel(screen, 15, 15);
            other_ = GetPixel(screen, 15, 45);
        }
        return ScriptedPlatform::wait_event(event);
    }
    uint32_t highlight_ = 0, other_ = 0;

private:
    bool looked_ = false;
};

// A menu that drew only in answer to an event would leave both samples in the green of the stale
// frame.
TEST_F(MenuTest, IsOnTheScreenBeforeTheFirstEvent) {
    menu.main1 = solid(640, 480, 0, 0, 255);
    menu.main2 = solid(640, 480, 255, 0, 0);
    for (int b = 0; b < MENU_BUTTONS; ++b) {
        int32_t* r = menu.buttons[b];
        // The numbers are x, y, width and height. Buttons start 30 pixels apart and are 20 high,
        // so a gap of 10 rows belongs to no button.
        r[0] = 10, r[1] = 10 + 30 * b, r[2] = 100, r[3] = 20;
    }
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 255, 0));  // a stale frame
    menu.selected = BUTTON_NEW_GAME;
    ScreenAtFirstWait input({{{key_down_event(SDLK_RETURN)}, {SDLK_RETURN}}});
    EXPECT_EQ(run_menu(menu, screen), MENU_START_RUN);
    // Red comes from main2, the picture with all buttons highlighted; blue comes from main1, the
    // plain one.
    EXPECT_EQ(input.highlight_, SDL_MapRGB(screen->format, 255, 0, 0));
    EXPECT_EQ(input.other_, SDL_MapRGB(screen->format, 0, 0, 255));
}

// Shared by the keyboard cases and by the pad and mouse cases further down, so all of them pass
// through the same checks.
class Highlight : public MenuTest, public testing::WithParamInterface<HighlightCase> {};

// Runs the menu on the recorded input, then checks the result, the highlight and the pixels of two
// buttons.
TEST_P(Highlight, MovesWithHeldKeysAndWraps) {
    const HighlightCase& c = GetParam();
    // The level, the score and the starting energy differ from what a new game sets, so that the
    // reset at the end can be told from values left alone.
    settings.laser_energy_start = 3;
    current_level = 5;
    score = 77;
    menu.selected = c.start;
    menu.main1 = solid(640, 480, 0, 0, 255);
    menu.main2 = solid(640, 480, 255, 0, 0);
    for (int b = 0; b < MENU_BUTTONS; ++b) {
        int32_t* r = menu.buttons[b];
        r[0] = 10, r[1] = 10 + 30 * b, r[2] = 100, r[3] = 20;
    }
    menu.font = fixture_font();  // for the code screen, should a case stray there
    StopsWhenUsedUp input(c.frames);
    EXPECT_EQ(menu_result(screen), c.result);
    // The menu must have ended on the confirming event itself and not because the recording ran
    // dry.
    EXPECT_FALSE(input.ran_out());
    EXPECT_EQ(menu.selected, c.selected);
    // The highlighted button is copied from the highlighted picture.
    EXPECT_EQ(GetPixel(screen, 15, 15 + 30 * c.selected), SDL_MapRGB(screen->format, 255, 0, 0));
    // The button after the highlighted one must show the plain picture. The remainder wraps as the
    // highlight does: after exit, 4, it looks at (4 + 1) % 5 = 0.
    EXPECT_EQ(GetPixel(screen, 15, 15 + 30 * ((c.selected + 1) % 5)), SDL_MapRGB(screen->format, 0, 0, 255));
    // Choosing new game clears the level and the score and refills the energy from the settings.
    // The cases that leave the menu make no claim about these.
    if (c.result == MENU_START_RUN) {
        EXPECT_EQ(current_level, 0);
        EXPECT_EQ(score, 0);
        EXPECT_EQ(laser_energy, 3);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Highlight,
    testing::Values(
        HighlightCase{"UpFromNewGameWrapsToExit", 0, {press(SDLK_UP), press(SDLK_RETURN)}, 4, MENU_LEAVE},
        HighlightCase{"DownFromExitWrapsToNewGame", 4, {press(SDLK_DOWN), press(SDLK_RETURN)}, 0, MENU_START_RUN},
        HighlightCase{"HeldKeyMovesOnEveryEvent",
                      0,
                      {press(SDLK_DOWN), held_motion(SDLK_DOWN), held_motion(SDLK_DOWN), held_motion(SDLK_DOWN),
                       release(SDLK_DOWN), press(SDLK_RETURN)},
                      4,
                      MENU_LEAVE},
        HighlightCase{"EventsWithoutKeysLeaveItAlone",
                      1,
                      {release(SDLK_UP), {{motion_event(1, 1)}, {}}, press(SDLK_UP), press(SDLK_RETURN)},
                      0,
                      MENU_START_RUN}),
    [](const testing::TestParamInfo<HighlightCase>& info) { return std::string(info.param.name); });

// ---- The pad and the mouse ----

// The menu comes back after a run with the pointer still resting over exit, where the player left
// it: the motion the window sends again picks nothing there either, and the next level's
// crosshair starts where the pointer rests.
TEST_F(MenuTest, PointerRestingOverAButtonPicksNothingWhenTheMenuComesBack) {
    // The rectangles place exit, button 4, at y 130 to 149, so (60, 140) lies inside it.
    menu.main1 = solid(640, 480, 0, 0, 255);
    menu.main2 = solid(640, 480, 255, 0, 0);
    for (int b = 0; b < MENU_BUTTONS; ++b) {
        int32_t* r = menu.buttons[b];
        r[0] = 10, r[1] = 10 + 30 * b, r[2] = 100, r[3] = 20;
    }
    menu.selected = BUTTON_NEW_GAME;
    // The second pass enters the menu again with whatever the first one left behind, as happens
    // after a run.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE("menu " + std::to_string(pass + 1));
        // Reset on each pass to values unlike the pointer's, so that 60 and 140 below can only
        // have been set during this pass.
        mouse_x = 1;
        mouse_y = 2;
        // The two numbers after the held keys are where the pointer is while the frame is read.
        // They equal the motion's own position, which makes this a pointer at rest and not a move.
        ScriptedPlatform input({{{motion_event(60, 140)}, {}, 60, 140},
                                {{key_down_event(SDLK_RETURN)}, {SDLK_RETURN}, 60, 140}});
        EXPECT_EQ(run_menu(menu, screen), MENU_START_RUN);
        EXPECT_FALSE(input.ran_out());
        EXPECT_EQ(menu.selected, BUTTON_NEW_GAME);
        EXPECT_EQ(mouse_x, 60);
        EXPECT_EQ(mouse_y, 140);
    }
}

// Press and release in one frame with nothing held: the choice has to come from the event, unlike
// the arrow keys, which work by being held.
InputFrame pad_press(PadButton b) { return {{pad_button_down_event(b), pad_button_up_event(b)}, {}}; }
// A step needs a push past half way, and the next one a return towards the middle. In
// StickStepsOncePerPush the first 20000 moves 2 to 3; 32767 is the same push; 10000 is not far
// enough back, so the next 20000 does nothing; after 0, 20000 moves 3 to 4.
InputFrame stick(PadAxis axis, int16_t value) { return {{pad_axis_event(axis, value)}, {}}; }
// Wraps any single event, pad releases included. The frame's pointer position stays at its
// default, so a motion to (60, 20) counts as a real move.
InputFrame pointer(SDL_Event e) { return {{e}, {}}; }
// Press and release at the same spot. Edges matter in the cases: (109, 149) is the last pixel of
// exit and is accepted, while x 110 and x 9 are just outside the buttons on either side.
InputFrame click(int x, int y, int button = SDL_BUTTON_LEFT) {
    return {{button_down_event(button, x, y), button_up_event(button, x, y)}, {}};
}

// Button b covers x 10..109 and y 10+30b..29+30b.
INSTANTIATE_TEST_SUITE_P(
    PadAndMouse, Highlight,
    testing::Values(
        HighlightCase{"DpadUpWrapsAndAChooses", 0, {pad_press(PAD_DPAD_UP), pad_press(PAD_A)}, 4, MENU_LEAVE},
        HighlightCase{"DpadDownWrapsAndStartChooses", 4, {pad_press(PAD_DPAD_DOWN), pad_press(PAD_START)}, 0, MENU_START_RUN},
        HighlightCase{"ReleasesBAndOtherButtonsDoNothing",
                      3,
                      {pointer(pad_button_up_event(PAD_DPAD_DOWN)), pointer(pad_button_up_event(PAD_A)), pad_press(PAD_B),
                       pad_press(PAD_X), pad_press(PAD_DPAD_LEFT), pad_press(PAD_BACK), pad_press(PAD_DPAD_DOWN), pad_press(PAD_A)},
                      4,
                      MENU_LEAVE},
        HighlightCase{"StickStepsOncePerPush",
                      2,
                      {stick(PAD_LEFT_Y, 20000), stick(PAD_LEFT_Y, 32767), stick(PAD_LEFT_Y, 10000), stick(PAD_LEFT_Y, 20000),
                       stick(PAD_LEFT_Y, 0), stick(PAD_LEFT_Y, 20000), pad_press(PAD_A)},
                      4,
                      MENU_LEAVE},
        HighlightCase{"StickPushedOverToTheOtherSideStepsAtOnce",
                      1,
                      {stick(PAD_LEFT_Y, -32768), stick(PAD_LEFT_Y, 32767), stick(PAD_LEFT_Y, -32768), pad_press(PAD_A)},
                      0,
                      MENU_START_RUN},
        HighlightCase{"StickBelowHalfAndOtherAxesDoNothing",
                      0,
                      {stick(PAD_LEFT_Y, 16000), stick(PAD_LEFT_Y, 0), stick(PAD_LEFT_Y, -16000), stick(PAD_LEFT_X, 30000),
                       stick(PAD_RIGHT_Y, 30000), stick(PAD_LEFT_TRIGGER, 32767), pad_press(PAD_A)},
                      0,
                      MENU_START_RUN},
        HighlightCase{"StickHeldWhenTheMenuOpensMustComeBackFirst",
                      4,
                      {{{pad_axis_event(PAD_LEFT_Y, 30000)}, {}, 0, 0, pad_holding({}, {{PAD_LEFT_Y, 30000}})},
                       stick(PAD_LEFT_Y, 0),
                       stick(PAD_LEFT_Y, 30000),
                       pad_press(PAD_A)},
                      0,
                      MENU_START_RUN},
        HighlightCase{"StickLetGoWhileHelpWasUpStepsAgainAfterIt",
                      4,
                      {stick(PAD_LEFT_Y, -20000), pad_press(PAD_A), stick(PAD_LEFT_Y, 0), pad_press(PAD_B),
                       stick(PAD_LEFT_Y, -20000), stick(PAD_LEFT_Y, 0), stick(PAD_LEFT_Y, -20000), stick(PAD_LEFT_Y, 0),
                       stick(PAD_LEFT_Y, -20000), pad_press(PAD_A)},
                      0,
                      MENU_START_RUN},
        HighlightCase{"PointerHighlightsTheButtonUnderItAndReturnChoosesIt",
                      4,
                      {pointer(motion_event(60, 20)), pointer(motion_event(300, 300)), pointer(motion_event(110, 20)), press(SDLK_RETURN)},
                      0,
                      MENU_START_RUN},
        HighlightCase{"ClickChoosesTheButtonUnderIt", 0, {click(109, 149)}, 4, MENU_LEAVE},
        // The window appearing under a pointer that rests over exit sends a motion to where the
        // pointer already was when the menu came up: that picks nothing. The first move does.
        HighlightCase{"PointerRestingOverAButtonPicksNothing",
                      0,
                      {{{motion_event(60, 140)}, {}, 60, 140}, {{motion_event(60, 140)}, {}, 60, 140}, press(SDLK_RETURN)},
                      0,
                      MENU_START_RUN},
        HighlightCase{"RestingPointerPicksOnceItMoves",
                      0,
                      {{{motion_event(60, 140)}, {}, 60, 140}, {{motion_event(61, 140)}, {}, 61, 140}, press(SDLK_RETURN)},
                      4,
                      MENU_LEAVE},
        HighlightCase{"RestingPointerPicksOnceItMovesAndComesBack",
                      0,
                      {{{motion_event(60, 140)}, {}, 60, 140}, {{motion_event(60, 20)}, {}, 60, 20}, {{motion_event(60, 140)}, {}, 60, 140}, press(SDLK_RETURN)},
                      4,
                      MENU_LEAVE},
        HighlightCase{"ClicksOutsideOrOfOtherButtonsDoNothing",
                      4,
                      {click(110, 15), click(50, 30), click(9, 15), click(60, 20, SDL_BUTTON_RIGHT), click(60, 20, SDL_BUTTON_MIDDLE),
                       press(SDLK_RETURN)},
                      4,
                      MENU_LEAVE}),
    [](const testing::TestParamInfo<HighlightCase>& info) { return std::string(info.param.name); });

// The help and the top ten, chosen with the pad, end on the next press of a key or a pad button;
// releases, pointer moves and sticks before it are not presses. Had any of them ended the screen,
// the menu would have read the rest (the pointer over exit, the closing press) and gone elsewhere.
struct AnyKeyCase {
    const char* name;
    // The button that opens the screen, and also the place from which the highlight walks on to
    // exit afterwards.
    int button;
    // The one event that may end the screen.
    SDL_Event closing;
};

class AnyKeyScreen : public MenuTest, public testing::WithParamInterface<AnyKeyCase> {};

// Opens a screen, feeds it events that must not end it, closes it, then walks down to exit. Since
// the walk is counted from the opening button, any event leaking into the menu would make it end
// somewhere else or run out of input.
TEST_P(AnyKeyScreen, EndsOnAKeyOrPadButtonPress) {
    const AnyKeyCase& c = GetParam();
    menu.font = fixture_font();
    menu.selected = c.button;
    std::vector<InputFrame> frames = {
        pad_press(PAD_A),
        {{motion_event(60, 140), key_up_event(SDLK_a), pad_axis_event(PAD_LEFT_Y, 30000), pad_button_up_event(PAD_B)}, {}},
        {{c.closing}, {}}};
    // One step down from help, two from top ten.
    for (int b = c.button; b < BUTTON_EXIT; ++b) frames.push_back(pad_press(PAD_DPAD_DOWN));
    frames.push_back(pad_press(PAD_A));
    StopsWhenUsedUp input(frames);
    EXPECT_EQ(menu_result(screen), MENU_LEAVE);
    EXPECT_FALSE(input.ran_out());
    // Frames count from 0. Help takes 3 + 1 + 1 = 5 frames, so the menu must leave while reading
    // frame 4; top ten takes one more.
    EXPECT_EQ(input.frame(), frames.size() - 1) << "every frame was read";
}

INSTANTIATE_TEST_SUITE_P(Cases, AnyKeyScreen,
                         testing::Values(AnyKeyCase{"HelpOnB", BUTTON_HELP, pad_button_down_event(PAD_B)},
                                         AnyKeyCase{"HelpOnDpadUp", BUTTON_HELP, pad_button_down_event(PAD_DPAD_UP)},
                                         AnyKeyCase{"TopTenOnStart", BUTTON_TOP_TEN, pad_button_down_event(PAD_START)},
                                         AnyKeyCase{"TopTenOnAKey", BUTTON_TOP_TEN, key_down_event(SDLK_a, 'a')}),
                         [](const testing::TestParamInfo<AnyKeyCase>& info) { return std::string(info.param.name); });

// Counts the times the pads are looked for.
class CountsPadOpenings : public ScriptedPlatform {
public:
    using ScriptedPlatform::ScriptedPlatform;
    // Counts the call and still lets the recording answer it, so the menu behaves as in the other
    // cases.
    int open_pads() override {
        ++openings;
        return ScriptedPlatform::open_pads();
    }
    int openings = 0;
};

// One recording serves all three passes. Each pass ends on a Return, so its release becomes the
// first event of the next pass, where it must not choose anything. No pictures are set, so the
// menu also has to run without them.
TEST_F(MenuTest, EachPassLooksForPadsAndShowsThePointer) {
    CountsPadOpenings input({press(SDLK_RETURN), release(SDLK_RETURN), press(SDLK_RETURN), release(SDLK_RETURN), press(SDLK_RETURN)});
    for (int pass = 1; pass <= 3; ++pass) {
        // Hidden before each pass, so the pointer found visible afterwards was shown by that pass.
        SDL_ShowCursor(SDL_DISABLE);  // as a level leaves it
        EXPECT_EQ(run_menu(menu, screen), MENU_START_RUN);
        EXPECT_EQ(input.openings, pass);
        // SDL_QUERY reports the pointer's state without changing it.
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    }
    EXPECT_FALSE(input.ran_out());
}

// ---- Level codes ----

struct CodeCase {
    const char* name;
    // One par score per level; the test reads three, so a case must give at least that many.
    std::vector<int> pars;
    std::string typed;
    // One line for each level compared, up to and including the one that matches.
    std::string log;
    int result;
    // Counted from 0, so the code of the third level gives 2.
    int level;
    int score;
};

class LevelCode : public MenuTest, public testing::WithParamInterface<CodeCase> {};

// The score at the start is the sum of the par scores of the levels before the chosen one. For
// GAMMA that is 100 + 250 = 350; its own 400 is left out. For BETA with -1 before it the score is
// -1, which is kept as an ordinary value.
TEST_P(LevelCode, StartsAtTheLevelWithTheEarlierParScores) {
    const CodeCase& c = GetParam();
    const char* codes[] = {"ALPHA", "BETA", "GAMMA"};
    for (int i = 0; i < 3; ++i) {
        copy_bounded(level_table[i].code, codes[i]);
        level_table[i].par_score = c.pars[i];
    }
    level_count = 3;
    // Leftovers of an earlier run. WrongCodeOneNoPerLevel expects both nines again, because a
    // failed code must not touch them.
    current_level = 9;
    score = 9;
    laser_energy = 1;
    settings.laser_energy_start = 3;
    menu.selected = BUTTON_CODE;
    menu.font = fixture_font();
    menu.c_pos[0] = 100, menu.c_pos[1] = 100, menu.c_pos[2] = 200;

    // Return on the code button; its release is the code screen's first event; the code, Return.
    std::vector<InputFrame> frames = {{{key_down_event(SDLK_RETURN), key_up_event(SDLK_RETURN)}, {SDLK_RETURN}}};
    // Each letter is a frame of its own, with the character passed as the unicode value. Case
    // counts: "gamma" does not match the stored "GAMMA".
    for (char ch : c.typed) frames.push_back({{key_down_event(SDLKey(ch), uint16_t(ch)), key_up_event(SDLKey(ch))}, {}});
    // 13 is the carriage return that the Return key sends as its character.
    frames.push_back(press(SDLK_RETURN, 13));
    frames.push_back(release(SDLK_RETURN));
    // When the code fails the menu goes on: up twice from the code button reaches exit.
    if (c.result == MENU_LEAVE) {
        // From the code button, 1, the first Up reaches new game, 0, and the second wraps round to
        // exit, 4.
        frames.push_back(press(SDLK_UP));
        frames.push_back(press(SDLK_UP));
        frames.push_back(press(SDLK_RETURN));
    }
    ScriptedPlatform input(frames);
    test::CapturedOutput output;
    int result = run_menu(menu, screen);
    output.stop();
    EXPECT_EQ(result, c.result);
    EXPECT_FALSE(input.ran_out());
    EXPECT_EQ(output.out(), c.log);
    EXPECT_EQ(current_level, c.level);
    EXPECT_EQ(score, c.score);
    // A run started by code begins with a new game's plane calls, whatever the last run left;
    // a code that fails leaves them alone.
    EXPECT_EQ(laser_energy, c.result == MENU_START_RUN ? 3 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelCode,
    testing::Values(CodeCase{"ThirdLevel", {100, 250, 400}, "GAMMA", "...NO\n...NO\n...OK\n", MENU_START_RUN, 2, 350},
                    CodeCase{"FirstLevelStartsAtZero", {100, 250, 400}, "ALPHA", "...OK\n", MENU_START_RUN, 0, 0},
                    CodeCase{"WrongCodeOneNoPerLevel", {100, 250, 400}, "gamma", "...NO\n...NO\n...NO\n", MENU_LEAVE, 9, 9},
                    CodeCase{"ParScoresAddingUpToMinusOne", {-1, 5, 0}, "BETA", "...NO\n...OK\n", MENU_START_RUN, 1, -1}),
    [](const testing::TestParamInfo<CodeCase>& info) { return std::string(info.param.name); });

// The same way in without a keyboard: the letters are picked one at a time with the pad and taken
// with A, and Start confirms the code.
TEST_F(MenuTest, APadChoosesTheCodeButtonAndPicksTheCode) {
    copy_bounded(level_table[0].code, "ALPHA");
    copy_bounded(level_table[1].code, "BA");
    level_table[0].par_score = 100;
    level_count = 2;
    menu.font = fixture_font();
    menu.c_pos[0] = 100, menu.c_pos[1] = 100, menu.c_pos[2] = 200;
    // No button is listed as held, so what the pad does here comes from the events alone.
    const PadState pad = pad_holding({});
    std::vector<InputFrame> frames;
    // Down to the code button and A; in the field: up to B, take it, then A (each new letter
    // starts at A), take it, Start.
    for (PadButton b : {PAD_DPAD_DOWN, PAD_A, PAD_DPAD_UP, PAD_A, PAD_A, PAD_START}) {
        frames.push_back({{pad_button_down_event(b), pad_button_up_event(b)}, {}, 0, 0, pad});
    }
    ScriptedPlatform input(frames);
    test::CapturedOutput output;
    EXPECT_EQ(run_menu(menu, screen), MENU_START_RUN);
    output.stop();
    EXPECT_FALSE(input.ran_out());
    // The first level's code is tried and refused before the second one matches.
    EXPECT_EQ(output.out(), "...NO\n...OK\n");
    EXPECT_EQ(current_level, 1);
    // The par score of the one level that was skipped.
    EXPECT_EQ(score, 100);
}

// ---- Loading screen ----

struct LoadingCase {
    const char* name;
    int percent;
    int bar_width;
    // How many columns of the bar must be visible, counted from its left end.
    int drawn;
};

class LoadingBar : public MenuTest, public testing::WithParamInterface<LoadingCase> {};

// Draws the loading screen once and measures the bar by reading pixels back.
TEST_P(LoadingBar, DrawsThePercentOfTheBar) {
    const LoadingCase& c = GetParam();
    menu.loading = solid(400, 100, 0, 255, 0);
    menu.load_bar = solid(c.bar_width, 10, 255, 255, 0);
    // The bar's place is relative to the loading picture, not to the screen.
    menu.load_souradnice[0] = 50, menu.load_souradnice[1] = 40;
    // A dark grey that is not black, so the clearing can be seen in the corner.
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 9, 9, 9));
    show_loading(menu, c.percent, screen);
    const uint32_t green = SDL_MapRGB(screen->format, 0, 255, 0), bar = SDL_MapRGB(screen->format, 255, 255, 0);
    EXPECT_EQ(GetPixel(screen, 0, 0), 0u) << "the screen is cleared to black";
    // A picture of 400 by 100 centred on 640 by 480 starts at (120, 190) and ends at (519, 289);
    // both corners are checked.
    EXPECT_EQ(GetPixel(screen, 120, 190), green) << "the picture is centred";
    EXPECT_EQ(GetPixel(screen, 519, 289), green);
    int bar_x = 120 + 50, bar_y = 190 + 40;
    // Counts bar-coloured pixels from the left end until the first other colour, and stops at the
    // bar's full width so that a complete bar ends the count too.
    int drawn = 0;
    while (drawn < c.bar_width && GetPixel(screen, bar_x + drawn, bar_y) == bar) ++drawn;
    // Fractions are dropped: 50 percent of 300 is 150, while 1 percent of 99 is 0.99 and draws
    // nothing.
    EXPECT_EQ(drawn, c.drawn);
    // Looks at the bar's bottom row, just right of the drawn part: the picture must show there
    // untouched. At 100 percent that is x 170 + 300 = 470, still inside the picture.
    EXPECT_EQ(GetPixel(screen, bar_x + c.drawn, bar_y + 9), green);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoadingBar,
                         testing::Values(LoadingCase{"Percent50Of300", 50, 300, 150}, LoadingCase{"Percent0Of300", 0, 300, 0},
                                         LoadingCase{"Percent100Of300", 100, 300, 300},
                                         LoadingCase{"Percent1Of99", 1, 99, 0}),
                         [](const testing::TestParamInfo<LoadingCase>& info) { return std::string(info.param.name); });

}  // namespace
