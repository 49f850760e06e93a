// Planes: reading plane.scr, the start point of a flight, its end, its shots and its drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/font_fixture.h"
#include "game/autoplay/autoplay.h"
#include "game/core/core.h"
#include "game/font/font.h"
#include "game/level/level.h"
#include "game/menu/menu.h"
#include "game/monsters/monsters.h"
#include "game/planes/planes.h"
#include "game/submarine/submarine.h"
#include "game/weapons/weapons.h"
#include "support/play_state.h"
#include "support/support.h"

namespace {

using test::operator<<;  // failures name the case

using test::pixel;
using test::rgb;

const char* const PATH = "SCRIPT/L/plane.scr";

void released() {
    test::CapturedOutput quiet;
    free_planes();
}

// A strip of `frames` frames of w x h in the screen's format; frame k is filled with colours[k].
SDL_Surface* strip(int frames, int w, int h, const std::vector<Uint32>& colours) {
    SDL_PixelFormat* f = screen->format;
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, frames * w, h, f->BitsPerPixel, f->Rmask, f->Gmask,
                                          f->Bmask, f->Amask);
    for (int k = 0; k < frames; ++k) {
        SDL_Rect r = {Sint16(k * w), 0, Uint16(w), Uint16(h)};
        SDL_FillRect(s, &r, colours[size_t(k) % colours.size()]);
    }
    return s;
}

class Planes : public testing::Test {
protected:
    void SetUp() override {
        SDL_Surface* display_surface = screen;  // reset_globals forgets it
        test::reset_globals();
        screen = display_surface;
        released();
        vessel = Submarine{};
        settings.max_heat = 1000;  // shots are not refused for heat
    }
    void TearDown() override { released(); }

    // One defined type with 8-frame strips (no pictures needed for flying).
    PlaneType& one_type(int typ, int rychlost, int pocet_vystrelu, int prodleva) {
        last_plane_type = 0;
        PlaneType& t = plane_types[0];
        t.bitmap.frames = 8;
        t.shadow.frames = 8;
        t.typ = typ;
        t.rychlost = rychlost;
        t.pocet_vystrelu = pocet_vystrelu;
        t.prodleva = prodleva;
        return t;
    }

    // Flies slot 0 for `frames` frames; returns the frames in which it fired.
    std::vector<int> fly(int frames) {
        std::vector<int> fired;
        for (int f = 0; f < frames && plane_active(0); ++f) {
            frame_count = f;
            int before = planes[0].shots;
            update_plane(0, vessel);
            if (planes[0].shots != before) fired.push_back(f);
        }
        return fired;
    }

    test::TempFolder folder;
    test::DummyScreen display;
};

TEST_F(Planes, ScriptFillsTypesInOrderAndDropsWhatHasNoType) {
    test::write_file(PATH,
                     "vyska 99 enemy_plane 300\n"
                     "*enemy bitmap NULL 8 shadow NULL 8 vyska 40 rychlost 6 pocet_vystrelu 3 zbran 2\n"
                     "typ 1 prodleva 20 tolerance 15 fly_sound NULL.wav 2\n"
                     "*player rychlost 9 typ 0\n");
    test::CapturedOutput output;
    load_planes(PATH);
    EXPECT_EQ(output.out(),
              "skript : SCRIPT/L/plane.scr NALEZENO NOVE LETADLO\n"
              "skript : SCRIPT/L/plane.scr NALEZENO NOVE LETADLO\n");
    EXPECT_EQ(enemy_plane_interval, 300);
    EXPECT_EQ(last_plane_type, 1);
    const PlaneType& enemy = plane_types[0];
    EXPECT_EQ(enemy.bitmap.image, nullptr);
    EXPECT_EQ(enemy.bitmap.frames, 1);  // a "NULL" strip keeps its frame count
    EXPECT_EQ(enemy.vyska, 40);
    EXPECT_EQ(enemy.rychlost, 6);
    EXPECT_EQ(enemy.pocet_vystrelu, 3);
    EXPECT_EQ(enemy.zbran, 2);
    EXPECT_EQ(enemy.typ, 1);
    EXPECT_EQ(enemy.prodleva, 20);
    EXPECT_EQ(enemy.tolerance, 15);
    EXPECT_EQ(enemy.fly_loops, 2);
    EXPECT_EQ(plane_types[1].rychlost, 9);
    EXPECT_EQ(plane_types[1].vyska, 0);  // the 99 before the first type went nowhere

    test::CapturedOutput freeing;
    free_planes();
    EXPECT_EQ(freeing.out(), "UVOLNEN SKRIPT LETADEL Z PAMETI\n");
    EXPECT_EQ(last_plane_type, -1);
    EXPECT_EQ(plane_types[0].vyska, 0);
}

TEST_F(Planes, TypesAfterTheTenthAreDropped) {
    std::string text;
    for (int i = 0; i < 12; ++i) text += "* vyska " + std::to_string(i + 1) + "\n";
    test::write_file(PATH, text);
    test::CapturedOutput quiet;
    load_planes(PATH);
    EXPECT_EQ(last_plane_type, MAX_PLANE_TYPES - 1);
    EXPECT_EQ(plane_types[MAX_PLANE_TYPES - 1].vyska, 10);
}

struct StartCase {
    const char* name;
    int direction, target_x, target_y;
    int start_x, start_y;
};

class PlaneStart : public Planes, public testing::WithParamInterface<StartCase> {};

// The start lies on the far side of the target, 790 pixels back (800 on the sea's diagonal less
// 10), the vertical part foreshortened.
TEST_P(PlaneStart, StartsOnTheFarSideOfTheTarget) {
    const StartCase& c = GetParam();
    one_type(PLANE_FIRES_ALWAYS, 10, 0, 0);
    spawn_plane(0, c.target_x, c.target_y, c.direction, 0, screen);
    ASSERT_TRUE(plane_active(0));
    EXPECT_EQ(planes[0].range, 800);
    EXPECT_EQ(planes[0].screen_x, c.start_x);
    EXPECT_EQ(planes[0].screen_y, c.start_y);
    EXPECT_EQ(planes[0].shots, -1);

    // It crosses the target and ends once it is more than 800 pixels past it.
    fly(1000);
    EXPECT_FALSE(plane_active(0));
    double dx = planes[0].screen_x - c.target_x, dy = planes[0].screen_y - c.target_y;
    EXPECT_GT(dx * dx + dy * dy, 800.0 * 800.0);
    EXPECT_LT(dx * dx + dy * dy, 811.0 * 811.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlaneStart,
                         testing::Values(StartCase{"RightwardsAcross320x400", 0, 320, 400, -469, 404},
                                         StartCase{"DownwardsFromAbove", 2, 320, 240, 320 - 11, 240 - 492}),
                         [](const testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

// The counter starts at -1, so pocet_vystrelu 3 gives four shots, prodleva frames apart.
TEST_F(Planes, FiresPocetVystreluPlusOneTimes) {
    one_type(PLANE_FIRES_ALWAYS, 2, 3, 20);
    int32_t launched = launched_projectile_count();
    spawn_plane(0, 320, 240, 0, 0, screen);
    EXPECT_EQ(fly(1000), (std::vector<int>{0, 20, 40, 60}));
    EXPECT_EQ(launched_projectile_count() - launched, 4);
}

// A typ 1 plane fires only over the ring from the track's radius out to radius + tolerance.
TEST_F(Planes, RingPlaneFiresOnlyJustOutsideTheTrack) {
    PlaneType& t = one_type(PLANE_FIRES_IN_RING, 1, 1000, 0);
    t.tolerance = 20;
    vessel.stred_x = 320;
    vessel.stred_y = 240;
    vessel.radius = 100;
    spawn_plane(0, 320, 240, 0, 0, screen);
    std::vector<int> xs;
    for (int f = 0; f < 2000 && plane_active(0); ++f) {
        frame_count = f;
        int before = planes[0].shots;
        update_plane(0, vessel);
        if (planes[0].shots != before) xs.push_back(planes[0].screen_x);
    }
    ASSERT_FALSE(xs.empty());
    // Level flight at y 244, 4 pixels below the centre: the ring is met on both sides of it.
    for (int x : xs) EXPECT_TRUE((x >= 200 && x <= 219) || (x >= 421 && x <= 440)) << x;
    EXPECT_EQ(xs.front(), 200);
    EXPECT_EQ(xs.back(), 440);
}

struct RefusedCase {
    const char* name;
    int slot, type, frames;
};

class PlaneRefused : public Planes, public testing::WithParamInterface<RefusedCase> {};

TEST_P(PlaneRefused, NothingStarts) {
    const RefusedCase& c = GetParam();
    one_type(PLANE_FIRES_ALWAYS, 5, 0, 0).bitmap.frames = uint8_t(c.frames);
    spawn_plane(c.slot, 320, 240, 3, c.type, screen);
    for (int s = 0; s < MAX_PLANES; ++s) EXPECT_FALSE(plane_active(s));
    EXPECT_FALSE(plane_active(c.slot));
}

INSTANTIATE_TEST_SUITE_P(Cases, PlaneRefused,
                         testing::Values(RefusedCase{"TypeTheFileDidNotDefine", 1, 1, 8},
                                         RefusedCase{"NegativeType", 1, -1, 8},
                                         RefusedCase{"StripOfNoFrames", 0, 0, 0},
                                         RefusedCase{"SlotOutsideTheTable", MAX_PLANES, 0, 8}),
                         [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// The frame drawn is the direction: the shadow centred on the ground point, the plane vyska higher.
TEST_F(Planes, ShadowOnTheSeaAndThePlaneAboveIt) {
    PlaneType& t = one_type(PLANE_FIRES_ALWAYS, 0, 0, 0);
    std::vector<Uint32> shadow_colours, plane_colours;
    for (int k = 0; k < 8; ++k) {
        shadow_colours.push_back(rgb(0, Uint8(k * 30), 0));
        plane_colours.push_back(rgb(Uint8(k * 30), 0, 0));
    }
    t.shadow.image = strip(8, 16, 8, shadow_colours);
    t.bitmap.image = strip(8, 16, 8, plane_colours);
    t.vyska = 50;
    spawn_plane(0, 100, 100, 2, 0, screen);
    planes[0].screen_x = 100;
    planes[0].screen_y = 100;
    SDL_FillRect(screen, nullptr, 0);
    draw_plane(0, screen);
    EXPECT_EQ(pixel(92, 96), shadow_colours[2]);
    EXPECT_EQ(pixel(107, 103), shadow_colours[2]);
    EXPECT_EQ(pixel(91, 96), 0u);
    EXPECT_EQ(pixel(92, 46), plane_colours[2]);
    EXPECT_EQ(pixel(107, 53), plane_colours[2]);
    EXPECT_EQ(pixel(100, 54), 0u);
}

// The level loop's plane calls, driven frame by frame: a level that goes on (one monster still to
// come) until the recording runs out and Escape is held.
class PlaneCalls : public Planes {
protected:
    void SetUp() override {
        Planes::SetUp();
        test::reset_play_state();
        settings.max_heat = 1000;
        init_submarine(vessel, 100, 320, 240, 0, 5, 8, 0, 0, 10, 0);
        last_monster_type = 0;
        monsters[0].pocet = 1;
        monsters[0].dolni_interval = 1000000;
        monsters[0].horni_interval = 1000001;
        // The prepare screen writes the level's code with the menu's font.
        font_fixture::write_complete_font("font.bmp", 3);
        menu.font = load_bitmap("font.bmp", 0);
    }
    void TearDown() override {
        free_bitmap(menu.font);
        menu.font = nullptr;
        current_font = BitmapFont{};
        monsters[0] = Monster{};
        monsters[0].zbran = NO_WEAPON;
        last_monster_type = -1;
        Planes::TearDown();
    }
    // Type `type` defined, hovering (speed 0) so that it stays in the air for the whole test.
    void hovering_type(int type) {
        last_plane_type = type;
        plane_types[type].bitmap.frames = 8;
    }
    void play(std::vector<InputFrame> frames) {
        frames.insert(frames.begin(), InputFrame{{key_down_event(SDLK_SPACE)}, {}, 0, 0});
        ScriptedPlatform input(frames);
        test::CapturedOutput quiet;
        play_level();
    }
};

struct CallCase {
    const char* name;
    int energy;
    bool type_defined;
    std::vector<int> presses;  // one button press per frame, released in the next
    int energy_left;
    bool flying;
};

class PlaneCall : public PlaneCalls, public testing::WithParamInterface<CallCase> {};

// Each call that starts the player's plane costs one unit; a call while it flies, without energy
// or for a type the level does not define costs nothing.
TEST_P(PlaneCall, CostsOneUnitOnlyWhenThePlaneStarts) {
    const CallCase& c = GetParam();
    if (c.type_defined) hovering_type(PLAYER_PLANE_TYPE);
    laser_energy = c.energy;
    std::vector<InputFrame> frames;
    for (int button : c.presses) {
        // The pointer moves in a frame of its own, then a click of two frames.
        frames.push_back({{motion_event(200, 300)}, {}, 200, 300});
        frames.push_back({{button_down_event(button, 200, 300)}, {}, 200, 300});
        frames.push_back({{button_up_event(button, 200, 300)}, {}, 200, 300});
    }
    play(frames);
    EXPECT_EQ(laser_energy, c.energy_left);
    EXPECT_EQ(plane_active(PLAYER_PLANE_SLOT), c.flying);
    if (c.flying) {
        EXPECT_EQ(planes[PLAYER_PLANE_SLOT].target_x, 200);
        EXPECT_EQ(planes[PLAYER_PLANE_SLOT].target_y, 300);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlaneCall,
    testing::Values(CallCase{"OneUnitOneCallThenNothing", 1, true, {SDL_BUTTON_RIGHT, SDL_BUTTON_RIGHT}, 0, true},
                    CallCase{"SecondCallWhileFlyingIsFree", 3, true, {SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE}, 2, true},
                    CallCase{"LeftButtonCallsNothing", 3, true, {SDL_BUTTON_LEFT}, 3, false},
                    CallCase{"NoEnergyNoPlane", 0, true, {SDL_BUTTON_RIGHT}, 0, false},
                    CallCase{"UndefinedTypeCostsNothing", 2, false, {SDL_BUTTON_RIGHT}, 2, false}),
    [](const testing::TestParamInfo<CallCase>& info) { return std::string(info.param.name); });

// A call is not lost when the release of a quick click or the pointer's motion follows the press
// within its frame; the plane heads for where the click was made, not where the pointer went on to.
TEST_F(PlaneCalls, PressFollowedByOtherEventsInItsFrameStillCalls) {
    hovering_type(PLAYER_PLANE_TYPE);
    laser_energy = 3;
    play({{{motion_event(200, 300), button_down_event(SDL_BUTTON_RIGHT, 200, 300),
            button_up_event(SDL_BUTTON_RIGHT, 200, 300), motion_event(210, 310)},
           {},
           210,
           310}});
    EXPECT_EQ(laser_energy, 2);
    ASSERT_TRUE(plane_active(PLAYER_PLANE_SLOT));
    EXPECT_EQ(planes[PLAYER_PLANE_SLOT].target_x, 200);
    EXPECT_EQ(planes[PLAYER_PLANE_SLOT].target_y, 300);
}

TEST_F(PlaneCalls, EnemyPlaneSetsOffInTheFirstFrameAtTheVessel) {
    hovering_type(ENEMY_PLANE_TYPE);
    enemy_plane_interval = 300;
    // It aims where the vessel stands as the frame begins, before the vessel's update moves it.
    vessel.screen_x = 123;
    vessel.screen_y = 234;
    play({});
    ASSERT_TRUE(plane_active(ENEMY_PLANE_SLOT));
    EXPECT_EQ(planes[ENEMY_PLANE_SLOT].target_x, 123);
    EXPECT_EQ(planes[ENEMY_PLANE_SLOT].target_y, 234);
}

TEST_F(PlaneCalls, NoEnemyPlaneAtIntervalZero) {
    hovering_type(ENEMY_PLANE_TYPE);
    enemy_plane_interval = 0;
    play({{}, {}, {}});
    EXPECT_FALSE(plane_active(ENEMY_PLANE_SLOT));
}

}  // namespace
