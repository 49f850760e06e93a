// Shots in flight: launch, the three flight kinds, landing rings, splashes and drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "game/core/core.h"
#include "game/effects/effects.h"
#include "game/weapons/weapons.h"
#include "support/play_state.h"

namespace {

using test::operator<<;  // failures name the case

using Flight = test::ShotsTest;

// The sum counts particles because each test expects active to hold 0 or 1. It covers the whole
// pool, so the totals below also rely on each test starting with an empty pool.
int active_particles() {
    int n = 0;
    for (const Particle& p : particles) n += p.active;
    return n;
}

struct ArcCase {
    const char* name;
    int updates;
    int active;
    int height;  // the sprite's offset above (negative) its shadow
    int impact;
};

// The fixture behind Flight is already a gtest fixture, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second testing::Test base.
class ShellArc : public Flight, public testing::WithParamInterface<ArcCase> {};

// A player's shell aimed 200 px away flies at 10 px per frame: t * (t - 200) / 200 high.
TEST_P(ShellArc, PeaksAtAQuarterOfTheDistanceAndLandsOneUpdateLate) {
    const ArcCase& c = GetParam();
    weapons[0].rychlost_vystreleni = 10;
    weapons[0].maximalni_rychlost = 10;
    // 200 and -200 are the two numbers of the arc formula: the divisor, and the offset that brings
    // the height back to zero at 200 px.
    ASSERT_EQ(launch_projectile(0, 100, 240, 0, 0, 0, 200, -200, 0, OWNER_PLAYER), 1);
    for (int i = 0; i < c.updates; ++i) update_projectile(0);
    EXPECT_EQ(projectiles[0].active, c.active);
    EXPECT_EQ(projectiles[0].height, c.height);
    EXPECT_EQ(projectiles[0].impact, c.impact);
}

// Worked through: after 5 updates t is 50, and 50 * (50 - 200) / 200 = -37.5, kept as -37 because
// the fraction is cut off towards zero. After 20 updates t is 200 and the height is 0, yet the
// shell is still active; only update 21 finds it past the distance and lands it.
INSTANTIATE_TEST_SUITE_P(Cases, ShellArc,
                         testing::Values(ArcCase{"AtLaunch", 0, 1, 0, 0}, ArcCase{"HalfWay", 10, 1, -50, 0},
                                         ArcCase{"QuarterWay", 5, 1, -37, 0},
                                         ArcCase{"ReachesTheDistance", 20, 1, 0, 0},
                                         ArcCase{"LandsOnTheNextUpdate", 21, 0, 0, IMPACT_LANDED}),
                         [](const testing::TestParamInfo<ArcCase>& info) { return std::string(info.param.name); });

TEST_F(Flight, ShellWithoutArcDivisorStaysOnTheWaterAndLandsAtOnce) {
    weapons[0].rychlost_vystreleni = 5;
    weapons[0].maximalni_rychlost = 5;
    // Both arc numbers are zero here, so the height formula would divide by zero if it were
    // applied. The shot has to stay at height 0 and end on its first update, whatever its speed.
    launch_projectile(0, 100, 100, 0, 0, 0, 0, 0, 0, OWNER_PLAYER);
    EXPECT_EQ(projectiles[0].height, 0);
    update_projectile(0);
    EXPECT_EQ(projectiles[0].active, 0);
    EXPECT_EQ(projectiles[0].impact, IMPACT_LANDED);
}

// There is no impact field: a bomb still active must have IMPACT_NONE and an inactive one
// IMPACT_LANDED, so the test derives it from active.
struct BombCase {
    const char* name;
    int updates;
    int active;
    int height;
};

class BombFall : public Flight, public testing::WithParamInterface<BombCase> {};

// From height 100 falling 4 per frame: -96 right after launch, on the water at update 24,
// landed on update 25.
TEST_P(BombFall, FallsByKlesaniAndLandsOnItsTwentyFifthUpdate) {
    const BombCase& c = GetParam();
    weapons[1].typ = WEAPON_BOMB;
    weapons[1].klesani = 4;
    launch_projectile(3, 300, 200, 100, 90, 1, 1, 0, 0, OWNER_PLAYER);
    for (int i = 0; i < c.updates; ++i) update_projectile(3);
    EXPECT_EQ(projectiles[3].active, c.active);
    EXPECT_EQ(projectiles[3].height, c.height);
    EXPECT_EQ(projectiles[3].impact, c.active ? IMPACT_NONE : IMPACT_LANDED);
}

// After n updates the height is 4n - 96, since the launch itself already takes off the first 4 of
// the 100. At n = 24 that gives 0 and the bomb still flies; update 25 lands it and leaves the
// height at 0 instead of moving on to 4.
INSTANTIATE_TEST_SUITE_P(Cases, BombFall,
                         testing::Values(BombCase{"AfterLaunch", 0, 1, -96}, BombCase{"FirstUpdate", 1, 1, -92},
                                         BombCase{"OnTheWater", 24, 1, 0}, BombCase{"Lands", 25, 0, 0}),
                         [](const testing::TestParamInfo<BombCase>& info) { return std::string(info.param.name); });

TEST_F(Flight, SpreadOffsetsRunFromMinusSpreadToSpreadMinusOne) {
    weapons[0].rozptyl = 5;
    std::set<int> angles;
    // Slot 0 is launched again and again without an update between, so a launch into a busy slot
    // named by its number must overwrite the shot there. With ten possible angles, 400 draws are
    // ample for each to turn up, which lets the exact set below check both ends of the range.
    for (int i = 0; i < 400; ++i) {
        launch_projectile(0, 10, 10, 0, 100, 0, 1, 0, 0, OWNER_PLAYER);
        angles.insert(projectiles[0].angle);
    }
    EXPECT_EQ(angles, (std::set<int>{95, 96, 97, 98, 99, 100, 101, 102, 103, 104}));

    // One draw per launch, taken as r mod 2s - s; a spread bonus widens it.
    reset_game_rand(1);
    // Drawing from the same seed first tells the test which number the launch will get, provided
    // the launch takes its spread from the first draw after the reset.
    const int r = game_rand();
    reset_game_rand(1);
    bonus_effects.rozptyl = 2;
    launch_projectile(0, 10, 10, 0, 100, 0, 1, 0, 0, OWNER_PLAYER);
    // The weapon's 5 and the bonus's 2 add up to s = 7, hence the remainder by 14 and offsets from
    // -7 to 6.
    EXPECT_EQ(projectiles[0].angle, 100 + r % 14 - 7);
}

struct WrapCase {
    const char* name;
    int given;
    int expected;
};

class AngleWrap : public Flight, public testing::WithParamInterface<WrapCase> {};

TEST_P(AngleWrap, WrapsOnceEachWay) {
    launch_projectile(0, 10, 10, 0, GetParam().given, 0, 1, 0, 0, OWNER_PLAYER);
    EXPECT_EQ(projectiles[0].angle, GetParam().expected);
}

// One turn at most is added or taken away: 365 - 360 = 5 and -2 + 360 = 358, but 720 only comes
// down to 360. An angle far out of range can therefore stay outside 0..359 after a launch.
INSTANTIATE_TEST_SUITE_P(Cases, AngleWrap,
                         testing::Values(WrapCase{"ThreeFiftyFivePlusTen", 365, 5},
                                         WrapCase{"ThreeMinusFive", -2, 358}, WrapCase{"Inside", 359, 359},
                                         WrapCase{"OnlyOnce", 720, 360}),
                         [](const testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

TEST_F(Flight, OverheatedCannonRefusesEveryLaunchButTakesTheWeapon) {
    settings.max_heat = 50;
    // Heat equal to the maximum already refuses the shot; it need not go above it.
    heat = 50;
    // A weapon number other than the 7 asked for below, so that the write made by the refused
    // launch can be seen.
    projectiles[4].weapon = 2;
    EXPECT_EQ(launch_projectile(4, 10, 10, 0, 0, 7, 1, 0, 0, OWNER_PLAYER), 0);
    EXPECT_EQ(projectiles[4].weapon, 7);
    EXPECT_EQ(projectiles[4].active, 0);
    EXPECT_EQ(launch_projectile(MAX_PROJECTILES, 10, 10, 0, 0, 7, 1, 0, 0, OWNER_PLAYER), 0);
}

TEST_F(Flight, FreeSlotSearchFallsBackToTheLastSlot) {
    EXPECT_EQ(find_free_projectile(), 0);
    for (int i = 0; i < MOVED_PROJECTILES; ++i) projectiles[i].active = 1;
    // The last slot is marked busy too, yet the search still returns it. Its number means that
    // nothing was found, not that the slot is free.
    projectiles[OVERFLOW_PROJECTILE].active = 1;
    EXPECT_EQ(find_free_projectile(), OVERFLOW_PROJECTILE);
    projectiles[321].active = 0;
    EXPECT_EQ(find_free_projectile(), 321);
    // The start slot itself is part of the search, and the search does not wrap round: from 322 it
    // misses the free 321. A negative start still finds 321, and one past the end gives the last
    // slot.
    EXPECT_EQ(find_free_projectile(321), 321);
    EXPECT_EQ(find_free_projectile(322), OVERFLOW_PROJECTILE) << "a search from past the free slot";
    EXPECT_EQ(find_free_projectile(-5), 321);
    EXPECT_EQ(find_free_projectile(MAX_PROJECTILES + 7), OVERFLOW_PROJECTILE);
}

// The last slot is only where the search ends when every moving slot is busy; it is never moved
// or drawn, so a launch into it is refused and leaves it as it was.
TEST_F(Flight, TheOverflowSlotTakesNoShot) {
    for (int i = 0; i < MOVED_PROJECTILES; ++i) projectiles[i].active = 1;
    // Unlike the overheated launch, this refusal must come before the weapon is stored, so the 3
    // has to survive a request for 7.
    projectiles[OVERFLOW_PROJECTILE].weapon = 3;
    const int launched = launched_projectile_count();
    EXPECT_EQ(launch_projectile(find_free_projectile(), 10, 10, 0, 0, 7, 1, 0, 0, OWNER_PLAYER), 0);
    EXPECT_EQ(projectiles[OVERFLOW_PROJECTILE].active, 0);
    EXPECT_EQ(projectiles[OVERFLOW_PROJECTILE].weapon, 3);
    EXPECT_EQ(launched_projectile_count(), launched);
}

TEST_F(Flight, SurfaceRunnerNeverLandsAndLeavesAWake) {
    weapons[0].typ = WEAPON_RUNNER;
    weapons[0].rychlost_vystreleni = 2;
    weapons[0].maximalni_rychlost = 2;
    launch_projectile(0, 100, 100, 0, 0, 0, 1, 0, 0, OWNER_PLAYER);
    for (int i = 0; i < 3; ++i) {
        update_projectile(0);
        EXPECT_EQ(projectiles[0].impact, IMPACT_RUNNING);
        EXPECT_EQ(projectiles[0].active, 1);
    }
    // Eight particles for each of the three updates, 24 in all, so none may have expired yet.
    EXPECT_EQ(active_particles(), 3 * 4 * 2);
    // The bound of 400 only keeps a runner that never leaves from hanging the test. From x = 100
    // at 2 px an update, 642 is reached after 271 updates, counting the three above.
    for (int i = 0; i < 400 && projectiles[0].active; ++i) update_projectile(0);
    EXPECT_EQ(projectiles[0].active, 0);  // left the screen on the right
    // Leaving the screen clears the impact, which sets it apart from a landing.
    EXPECT_EQ(projectiles[0].impact, IMPACT_NONE);
    EXPECT_EQ(projectiles[0].screen_x, 642);  // 2 px a frame from 100: the first point past 640
}

TEST_F(Flight, LandingRingNeedsTheSecondEffect) {
    weapons[0].pocet_castic_vlny = 8;
    weapons[0].dosah_vlny = 20;
    launch_projectile(0, 100, 100, 0, 0, 0, 0, 0, 0, OWNER_PLAYER);
    update_projectile(0);
    EXPECT_EQ(active_particles(), 0);

    settings.effect2 = 1;
    launch_projectile(0, 100, 100, 0, 0, 0, 0, 0, 0, OWNER_PLAYER);
    update_projectile(0);
    // Each of the 8 ring steps makes two particles. They fill the empty pool in order, so step i
    // owns entries 2i and 2i + 1, and the loop checks the first of each pair.
    ASSERT_EQ(active_particles(), 16);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(particles[2 * i].life, 19);
        // 45 is 360 / 8 degrees. The rounded factor 0.0174 has to be the one the game uses: with a
        // more exact pi / 180 the later steps would differ by more than EXPECT_FLOAT_EQ allows.
        EXPECT_FLOAT_EQ(particles[2 * i].vx, static_cast<float>(std::cos(i * 45 * 0.0174)));
    }
}

TEST_F(Flight, HugeBurstCountsStopWhenThePoolIsFull) {
    settings.effect2 = 1;
    // Two particles a step would make four thousand million, more than an int holds, so the burst
    // has to end on the full pool and not on a computed total. INT32_MIN is just as extreme for
    // the reach: taking one from it overflows.
    weapons[0].pocet_castic_vlny = 2000000000;
    weapons[0].dosah_vlny = INT32_MIN;
    launch_projectile(0, 100, 100, 0, 0, 0, 0, 0, 0, OWNER_PLAYER);
    update_projectile(0);
    EXPECT_EQ(active_particles(), MAX_PARTICLES);
}

// What the player sees: the shadow on the water, the shot above it, then the splash.
TEST_F(Flight, ShotShadowAndSplashAreDrawnWhereTheyBelong) {
    const uint32_t red = test::rgb565(255, 0, 0), blue = test::rgb565(0, 0, 255);
    const uint32_t green = test::rgb565(0, 255, 0), yellow = test::rgb565(255, 255, 0);
    weapons[0].strela = test::make_strip(4, 4, {red});
    weapons[0].stin = test::make_strip(4, 4, {blue});
    weapons[0].rychlost_vystreleni = 10;
    weapons[0].maximalni_rychlost = 10;
    // Two frames in different colours, so that one pixel tells which frame is showing.
    image_set.splashes[0].image = test::make_strip(4, 6, {green, yellow});
    image_set.splashes[0].frames = 2;
    image_set.splashes[0].delay = 2;
    launch_projectile(0, 100, 240, 0, 0, 0, 200, -200, 0, OWNER_PLAYER);
    for (int i = 0; i < 10; ++i) update_projectile(0);
    test::clear(screen);
    draw_projectile(0, screen);
    // Ground point (200, 240); the shadow covers 198..201 x 238..241, the shot 50 px higher.
    EXPECT_EQ(test::pixel_at(screen, 198, 238), blue);
    EXPECT_EQ(test::pixel_at(screen, 201, 241), blue);
    EXPECT_EQ(test::pixel_at(screen, 202, 241), 0u);
    EXPECT_EQ(test::pixel_at(screen, 198, 188), red);
    EXPECT_EQ(test::pixel_at(screen, 201, 191), red);
    EXPECT_EQ(test::pixel_at(screen, 200, 192), 0u);

    // Ten updates are already done, so these bring the total to 21, the update on which this arc
    // lands.
    for (int i = 0; i < 11; ++i) update_projectile(0);
    ASSERT_EQ(projectiles[0].active, 0);
    const int x = projectiles[0].screen_x, y = projectiles[0].screen_y;
    // Frame 0 shows on the frame whose number is a multiple of the delay; the picture is
    // centred on the point and its bottom lies half a frame width below it.
    std::string shown;
    // The global frame counter is the loop variable, because draw_splash times its frames by it.
    // With a delay of 2, nothing shows at 1, frame 0 shows at 2 and 3, frame 1 at 4 and 5, and at
    // 6 the splash reports that it is over.
    for (frame_count = 1; frame_count <= 6; ++frame_count) {
        test::clear(screen);
        const int over = draw_splash(0, screen);
        // The top left pixel of the 4 x 6 picture: centring starts it at x - 2, and a bottom edge
        // 2 px below the point puts the top at y + 2 - 6 = y - 4.
        const uint32_t p = test::pixel_at(screen, x - 2, y - 4);
        shown += over ? 'x' : p == green ? 'g'
                          : p == yellow  ? 'y'
                                         : '.';
    }
    EXPECT_EQ(shown, ".ggyyx");
    EXPECT_EQ(projectiles[0].water_played, 1);
}

TEST_F(Flight, SplashesThatTheDataGetsWrongDoNotDivideByZero) {
    image_set.splashes[0].image = test::make_strip(4, 4, {1});
    // A delay or frame count of zero would be a zero divisor if used as it stands. Two draws
    // follow each landing, so the splash code also runs once it has already begun or ended.
    for (uint16_t delay : {uint16_t(0), uint16_t(1)})
        for (uint8_t frames : {uint8_t(0), uint8_t(1)}) {
            image_set.splashes[0].delay = delay;
            image_set.splashes[0].frames = frames;
            launch_projectile(0, 10, 10, 0, 0, 0, 0, 0, 0, OWNER_PLAYER);
            update_projectile(0);
            draw_projectile(0, screen);
            draw_projectile(0, screen);
        }
    weapons[0].zblunk = 99;
    launch_projectile(0, 10, 10, 0, 0, 0, 0, 0, 0, OWNER_PLAYER);
    update_projectile(0);
    // With 99 as zblunk the very first draw already reports the splash as over, and water_played
    // is set all the same.
    EXPECT_EQ(draw_splash(0, screen), 1);
    EXPECT_EQ(projectiles[0].water_played, 1);
}

TEST_F(Flight, DirectionFramesOutsideTheStripDrawNothing) {
    const uint32_t red = test::rgb565(255, 0, 0);
    weapons[0].strela = test::make_strip(4, 4, std::vector<uint32_t>(7, red));
    weapons[0].pocet_snimku = 7;  // step 51: directions 357..359 pick frame 7
    // 360 / 7 gives a step of 51. 356 / 51 is 6, the last frame, while 358 / 51 is 7, one past the
    // strip of frames 0..6.
    for (int angle : {356, 358}) {
        launch_projectile(0, 100, 100, 0, angle, 0, 0, 0, 0, OWNER_PLAYER);
        test::clear(screen);
        draw_projectile(0, screen);
        EXPECT_EQ(test::pixel_at(screen, 100, 100), angle == 356 ? red : 0u);
    }
    // The shot keeps angle 358 from the last launch. Zero frames cannot divide 360, and 361 would
    // make the step 360 / 361 = 0, itself a zero divisor, so such counts must bypass the direction
    // arithmetic.
    for (int frames : {0, 361, -3}) {
        weapons[0].pocet_snimku = frames;  // drawn with the first frame
        test::clear(screen);
        draw_projectile(0, screen);
        EXPECT_EQ(test::pixel_at(screen, 100, 100), red);
    }
}

}  // namespace
