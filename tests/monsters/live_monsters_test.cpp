// Live monsters: spawn timing and draws, rising, firing window, ramming, escaping, dying, quotas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/bonuses/bonuses.h"
#include "game/core/core.h"
#include "game/effects/effects.h"
#include "game/monsters/monsters.h"
#include "game/script/script.h"
#include "game/submarine/submarine.h"
#include "game/weapons/weapons.h"
#include "support/play_state.h"
#include "support/support.h"

namespace {

using test::operator<<;  // failures name the case

using test::square;

// Shared starting point for the tests below. The game keeps its monsters, shots, score and frame
// counter in globals, so the fixture resets them before and after each test, and a test then
// changes just the fields it is about. The vessel is the exception: it is a member passed to the
// game's functions by reference.
class LiveMonsters : public testing::Test {
protected:
    void SetUp() override {
        test::reset_play_state();
        // This is the index of the last type, not a count, so 0 means that one type exists.
        last_monster_type = 0;
        sub.alive = 1;
        // -1 means that no destruction sequence is running; 0 would already be its first frame.
        sub.death_frame = -1;
        sub.lives = 100;
        sub.screen_x = 320;
        sub.screen_y = 240;
        sub.angle = 200;
        type().pocet_snimku = 8;
        // The spawn distance is a draw modulo this value, so 1 puts a monster exactly on the point
        // given to the spawn.
        type().dolez = 1;
        type().zivoty = 10;
        type().pocet = 100;
        type().zbran = NO_WEAPON;
        type().hloubka_min = 0;
        // The upper depth is exclusive: 0 and 1 leave depth 0 as the single possible draw, so
        // monsters spawn at the surface unless a test deepens them.
        type().hloubka_max = 1;
        type().vynorovani = 10;
    }
    void TearDown() override {
        test::reset_play_state();
        // The picture belongs to the fixture's own vessel, so a test may assign one to sub.image
        // and leave the release to this line.
        if (sub.image) SDL_FreeSurface(sub.image);
    }
    Monster& type() { return monsters[0]; }
    // A surfaced, living monster of type 0 in the slot.
    LiveMonster& surfaced(int slot, int x, int y, int heading = 0) {
        LiveMonster& m = live_monsters[slot];
        // The slot is wiped first so that nothing from an earlier use survives. The fields whose
        // idle value is not zero are then set by hand: dying_frame 0 would mean a death in
        // progress, and carried_bonus 0 is a real bonus kind.
        m = LiveMonster{};
        m.x = float(x);
        m.y = float(y);
        m.screen_x = x;
        m.screen_y = y;
        m.active = 1;
        m.heading = heading;
        m.health = type().zivoty;
        m.dying_frame = -1;
        m.slot = slot;
        m.carried_bonus = NO_BONUS;
        return m;
    }
    test::DummyScreen display;
    Submarine sub;
};

// ---- Spawn timers ----

struct IntervalCase {
    const char* name;
    // The wait runs from dolni up to, but not including, horni: 50 and 60 give gaps of 50 to 59
    // frames.
    int dolni, horni;
    int shortest, longest;  // bounds of the gaps between appearances, frames
};

class SpawnInterval : public LiveMonsters, public testing::WithParamInterface<IntervalCase> {};

TEST_P(SpawnInterval, GapsBetweenAppearances) {
    const IntervalCase& c = GetParam();
    type().dolni_interval = c.dolni;
    type().horni_interval = c.horni;
    std::vector<int> spawns;
    // The global frame counter is itself the loop variable, because the spawn timer reads its time
    // from there.
    for (frame_count = 0; frame_count < 2000; ++frame_count) {
        // An appearance is recognised by the change of last_spawn, so the test does not depend on
        // which slot the monster took.
        int before = type().last_spawn;
        tick_monster_spawns(320, 240);
        if (type().last_spawn != before) spawns.push_back(frame_count);
        for (LiveMonster& m : live_monsters) m.active = 0;  // keep the table from filling up
    }
    // Two appearances are needed for one gap. With fewer, the loop below would not run and the
    // starting values of shortest and longest would pass both checks unnoticed.
    ASSERT_GE(spawns.size(), 2u);
    // The first appearance also has to wait: no monster comes at frame 0.
    EXPECT_GE(spawns[0], c.shortest);
    int shortest = 1 << 30, longest = 0;
    for (size_t i = 1; i < spawns.size(); ++i) {
        shortest = std::min(shortest, spawns[i] - spawns[i - 1]);
        longest = std::max(longest, spawns[i] - spawns[i - 1]);
    }
    EXPECT_GE(shortest, c.shortest);
    EXPECT_LE(longest, c.longest);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpawnInterval,
                         testing::Values(IntervalCase{"Exactly50", 50, 51, 50, 50},
                                         IntervalCase{"From50To59", 50, 60, 50, 59},
                                         // A span below 1 from the script: the shortest wait alone.
                                         IntervalCase{"EqualBounds", 30, 30, 30, 30},
                                         IntervalCase{"ReversedBounds", 30, 10, 30, 30}),
                         [](const testing::TestParamInfo<IntervalCase>& info) { return std::string(info.param.name); });

// Bounds 0 and 1 make the wait 0 frames, so both ticks spawn. The first finds slot 7 as the single
// free one; by the second all slots are busy, and the kind 3 planted in slot 99 turning into 0
// shows the overwrite.
TEST_F(LiveMonsters, SpawnFillsFirstFreeSlotAndFallsBackToTheLast) {
    for (int i = 0; i < MAX_LIVE_MONSTERS; ++i) live_monsters[i].active = 1;
    live_monsters[7].active = 0;
    type().dolni_interval = 0;
    type().horni_interval = 1;
    frame_count = 5;
    tick_monster_spawns(100, 100);
    EXPECT_EQ(live_monsters[7].slot, 7);
    EXPECT_EQ(live_monsters[7].active, 1);
    frame_count = 6;
    live_monsters[99].kind = 3;
    tick_monster_spawns(100, 100);
    EXPECT_EQ(live_monsters[99].kind, 0);  // the busy last slot is overwritten
    EXPECT_EQ(live_monsters[99].slot, 99);
}

// ---- Spawning: six draws in a fixed order ----

struct DrawCase {
    const char* name;
    int kinds;
    float sance;
};

class SpawnDraws : public LiveMonsters, public testing::WithParamInterface<DrawCase> {};

// Replays the generator by hand from the same seed and compares the monster with the draws. The
// order is heading, distance, depth, bonus kind, then whether a bonus is considered; a sixth draw
// is taken only when the fifth modulo 1000 is above 500.
TEST_P(SpawnDraws, HeadingDistanceDepthAndBonusInOrder) {
    type().dolez = 100;
    type().hloubka_min = 30;
    type().hloubka_max = 40;
    type().rychlost = 2.0f;
    bonus_kind_count = GetParam().kinds;
    // All kinds get the same sance, so the expected result does not depend on which kind was
    // drawn.
    for (Bonus& b : bonus_kinds) b.sance = GetParam().sance;
    for (int seed = 1; seed < 40; ++seed) {
        reset_game_rand(seed);
        int r1 = game_rand(), r2 = game_rand(), r3 = game_rand(), r4 = game_rand(), r5 = game_rand();
        int expected_bonus = NO_BONUS;
        if (r5 % 1000 > 500) {
            int r6 = game_rand() % 1000;
            // A larger sance makes the bonus rarer: 0.2 needs a sixth draw above 200, 0.9 one
            // above 900. With no kinds the draw has still been taken, and the first condition
            // keeps the modulo from dividing by zero.
            if (GetParam().kinds > 0 && 1000.0 * GetParam().sance < r6) expected_bonus = r4 % GetParam().kinds;
        }
        // Comparing this state after the real spawn shows that it used up the same draws,
        // including those whose result is thrown away. An extra or missing draw would shift every
        // later random event.
        uint32_t after = game_rand_state();

        reset_game_rand(seed);
        LiveMonster m{};
        spawn_monster(m, 0, 300, 200, 12);
        // Eight direction frames give steps of 360 / 8 = 45 degrees.
        EXPECT_EQ(m.heading, (r1 % 8) * 45);
        EXPECT_EQ(m.depth, 30 + r3 % 10);
        EXPECT_EQ(m.start_depth, m.depth);
        EXPECT_EQ(m.carried_bonus, expected_bonus);
        EXPECT_EQ(game_rand_state(), after);
        EXPECT_EQ(m.screen_x, 300);
        EXPECT_EQ(m.slot, 12);
        EXPECT_EQ(m.health, 10);
        EXPECT_EQ(m.dying_frame, -1);
        EXPECT_EQ(m.active, 1);
        double dist = r2 % 100;
        // The rounded factor 0.0174 has to be the game's own. At 315 degrees and distance 99, a
        // more exact pi / 180 would move the point by more than a pixel, far outside the
        // tolerance.
        EXPECT_NEAR(m.x, 300 + std::cos(m.heading * 0.0174) * dist, 1e-3);
        EXPECT_NEAR(m.y, 200 + std::sin(m.heading * 0.0174) * dist * 0.623, 1e-3);
        // Vertical speed is flattened by the same 0.623 as vertical distance: at heading 90 and
        // rychlost 2 it is about 1.246.
        EXPECT_NEAR(m.vy, std::sin(m.heading * 0.0174) * 2.0 * 0.623, 1e-5);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SpawnDraws,
                         testing::Values(DrawCase{"TwoKinds", 2, 0.2f}, DrawCase{"RareKinds", 3, 0.9f},
                                         DrawCase{"NoKindsNoBonusSameDraws", 0, 0.0f}),
                         [](const testing::TestParamInfo<DrawCase>& info) { return std::string(info.param.name); });

struct QuotaCase {
    const char* name;
    int pocet, killed, active_after;
};

class SpawnQuota : public LiveMonsters, public testing::WithParamInterface<QuotaCase> {};

// Spawning stops only when killed exceeds pocet: with a quota of 3, a monster still comes at 3
// killed and not at 4. This differs from monster_quota_pending, which is already false when the
// two are equal.
TEST_P(SpawnQuota, ComesUntilOneMoreThanTheQuota) {
    type().pocet = GetParam().pocet;
    type().killed = GetParam().killed;
    LiveMonster m{};
    spawn_monster(m, 0, 100, 100, 0);
    EXPECT_EQ(m.active, GetParam().active_after);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpawnQuota,
                         testing::Values(QuotaCase{"Below", 3, 2, 1}, QuotaCase{"Met", 3, 3, 1},
                                         QuotaCase{"OneMore", 3, 4, 0}),
                         [](const testing::TestParamInfo<QuotaCase>& info) { return std::string(info.param.name); });

// Divisors from a script that would be zero or negative: spawning stays defined.
TEST_F(LiveMonsters, BadDivisorsGiveDefinedMonsters) {
    // Each of these would be a divisor of 0 or below: the direction count, the distance, and the
    // depth span 7 - 7. The results fall back to heading 0, distance 0 and the lower depth,
    // whatever was drawn.
    type().pocet_snimku = 0;
    type().dolez = -5;
    type().hloubka_min = 7;
    type().hloubka_max = 7;
    for (int i = 0; i < 20; ++i) {
        LiveMonster m{};
        spawn_monster(m, 0, 100, 100, 0);
        EXPECT_EQ(m.heading, 0);
        EXPECT_EQ(m.x, 100.0f);
        EXPECT_EQ(m.depth, 7);
    }
    type().pocet_snimku = 1000;  // taken as 360 directions
    LiveMonster m{};
    spawn_monster(m, 0, 100, 100, 0);
    EXPECT_GE(m.heading, 0);
    EXPECT_LT(m.heading, 360);
    spawn_monster(m, MAX_MONSTER_TYPES, 100, 100, 0);  // no such type: the slot is left as it was
    EXPECT_EQ(m.kind, 0);
}

// ---- Rising ----

struct RiseCase {
    const char* name;
    int hloubka_min, vynorovani;
    std::vector<int> depths;  // after each update
    int sound_update;         // the update whose subtraction first goes below 0 (1-based)
};

class Rising : public LiveMonsters, public testing::WithParamInterface<RiseCase> {};

// Each update subtracts vynorovani and stops at 0. From 30 by 10 the third update lands exactly on
// 0, which is not below it, so the sound waits for the fourth; from 25 the third update reaches
// -5, which is stored as 0 and plays the sound at once.
TEST_P(Rising, DepthsAndTheSurfacingSound) {
    const RiseCase& c = GetParam();
    type().hloubka_min = c.hloubka_min;
    // A span of one makes the starting depth exactly hloubka_min.
    type().hloubka_max = c.hloubka_min + 1;
    type().vynorovani = c.vynorovani;
    // The speed must not be zero, or the travel check below could not tell moving from standing.
    // The heading is random, so that check accepts a change in either coordinate.
    type().rychlost = 1.0f;
    LiveMonster& m = live_monsters[0];
    spawn_monster(m, 0, 320, 100, 0);
    for (size_t i = 0; i < c.depths.size(); ++i) {
        float x = m.x, y = m.y;
        int depth = m.depth;
        update_monster(m, sub, screen);
        EXPECT_EQ(m.depth, c.depths[i]) << "update " << i + 1;
        EXPECT_EQ(m.create_played, int(i) + 1 >= c.sound_update ? 1 : 0) << "update " << i + 1;
        // It travels only in updates that begin at the surface.
        EXPECT_EQ(m.x != x || m.y != y, depth == 0) << "update " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Rising,
                         testing::Values(RiseCase{"ThirtyByTen", 30, 10, {20, 10, 0, 0}, 4},
                                         RiseCase{"TwentyFiveByTen", 25, 10, {15, 5, 0, 0}, 3},
                                         RiseCase{"AtTheSurface", 0, 10, {0, 0}, 1}),
                         [](const testing::TestParamInfo<RiseCase>& info) { return std::string(info.param.name); });

// ---- Firing ----

struct FireCase {
    const char* name;
    int heading, alfa;
    float angle;
    bool fires;
};

class FiringWindow : public LiveMonsters, public testing::WithParamInterface<FireCase> {};

// The window is open at both ends: heading - alfa < angle < heading. For heading 90 and alfa 30,
// 60 and 90 are refused while 61 and 89.9 fire. For heading 0 it spans -30 to 0, and 350 is not
// taken as -10.
TEST_P(FiringWindow, VesselAboutToCrossTheLine) {
    const FireCase& c = GetParam();
    type().zbran = 0;
    type().alfa = c.alfa;
    type().vystrel_prodleva = 20;
    frame_count = 10;
    sub.angle = c.angle;
    // Leaves room below the heat ceiling; a launch is refused once heat reaches it.
    settings.max_heat = 100;
    LiveMonster& m = surfaced(4, 320, 240, c.heading);
    monster_fire(m, sub);
    // The next shot is allowed at the current frame plus vystrel_prodleva: 10 + 20 = 30.
    EXPECT_EQ(monster_fire_ready, c.fires ? 30 : 0);
    // The shot leaves along the heading, tagged with the monster's slot.
    EXPECT_EQ(projectiles[0].active, c.fires ? 1 : 0);
    if (c.fires) {
        EXPECT_EQ(projectiles[0].owner, 4);
        EXPECT_EQ(projectiles[0].angle, c.heading);
        EXPECT_EQ(projectiles[0].start_x, 320);
        EXPECT_EQ(projectiles[0].arc_a, 300);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FiringWindow,
                         testing::Values(FireCase{"At60", 90, 30, 60.0f, false},
                                         FireCase{"At61", 90, 30, 61.0f, true},
                                         FireCase{"At89_9", 90, 30, 89.9f, true},
                                         FireCase{"At90", 90, 30, 90.0f, false},
                                         FireCase{"HeadingZeroNever", 0, 30, 0.0f, false},
                                         FireCase{"NoWrapAt360", 0, 30, 350.0f, false}),
                         [](const testing::TestParamInfo<FireCase>& info) { return std::string(info.param.name); });

// Monster a fires at frame 10 and holds b back too: at 29 nothing changes, and at 30 b may fire
// and moves the shared mark to 50.
TEST_F(LiveMonsters, OneWaitSharedByAllMonsters) {
    type().zbran = 0;
    type().alfa = 30;
    type().vystrel_prodleva = 20;
    sub.angle = 80;
    frame_count = 10;
    LiveMonster& a = surfaced(0, 100, 100, 90);
    LiveMonster& b = surfaced(1, 200, 100, 90);
    monster_fire(a, sub);
    EXPECT_EQ(monster_fire_ready, 30);
    frame_count = 29;
    monster_fire(b, sub);
    EXPECT_EQ(monster_fire_ready, 30);
    frame_count = 30;
    monster_fire(b, sub);
    EXPECT_EQ(monster_fire_ready, 50);
}

TEST_F(LiveMonsters, RefusedLaunchStillStartsTheWait) {
    type().zbran = 0;
    type().alfa = 30;
    type().vystrel_prodleva = 20;
    sub.angle = 80;
    settings.max_heat = 100;
    heat = 100;  // the player's cannon at its ceiling stops every launcher
    monster_fire(surfaced(0, 100, 100, 90), sub);
    EXPECT_EQ(projectiles[0].active, 0);
    // The wait starts at frame 0 and runs to 20 although no projectile appeared, so a refused
    // launch is not retried on the next frame.
    EXPECT_EQ(monster_fire_ready, 20);
}

// The vessel is inside the window, so only the weapon number stops the shot. MAX_WEAPONS is the
// first index past the table. Unlike a refused launch, this does not start the wait either.
TEST_F(LiveMonsters, WeaponOutsideTheTableNeverFires) {
    type().alfa = 30;
    type().vystrel_prodleva = 20;
    sub.angle = 80;
    for (int zbran : {NO_WEAPON, -7, MAX_WEAPONS}) {
        type().zbran = zbran;
        monster_fire(surfaced(0, 100, 100, 90), sub);
        EXPECT_EQ(monster_fire_ready, 0) << zbran;
    }
}

// ---- Ramming ----

struct RamCase {
    const char* name;
    // Offset of the monster from the vessel in screen pixels; the vertical part is divided by
    // 0.623 before it is compared with the limit.
    int dx, dy;
    bool rams;
};

class Ramming : public LiveMonsters, public testing::WithParamInterface<RamCase> {};

// Two pictures 32 pixels high: s = 32, limit = 22 on the sea plane.
TEST_P(Ramming, LimitForTwo32PixelPictures) {
    const RamCase& c = GetParam();
    type().bitmap = square(32);
    sub.image = square(32);
    type().sila = 15;
    type().skore = 500;
    LiveMonster& m = surfaced(2, sub.screen_x + c.dx, sub.screen_y + c.dy);
    // The monster carries a valid bonus and its type is worth 500, so the two zero checks at the
    // end would notice a ram being treated as a kill by a shot.
    m.carried_bonus = 0;
    bonus_kind_count = 1;
    monster_ram(m, sub);
    EXPECT_EQ(sub.lives, c.rams ? 85 : 100);
    // A ram kills the monster whatever its health was, and starts its death in the same call, so
    // dying_frame is already 0.
    EXPECT_EQ(m.health, c.rams ? -1 : 10);
    EXPECT_EQ(m.dying_frame, c.rams ? 0 : -1);
    EXPECT_EQ(score, 0);                  // only a shot's kill scores
    EXPECT_EQ(bonus_items[0].active, 0);  // and releases a bonus
}

INSTANTIATE_TEST_SUITE_P(Cases, Ramming,
                         testing::Values(RamCase{"Across21", 21, 0, true}, RamCase{"Across22", 22, 0, false},
                                         RamCase{"Down13", 0, 13, true},    // 13 / 0.623 = 20.9
                                         RamCase{"Down14", 0, 14, false}),  // 22.5
                         [](const testing::TestParamInfo<RamCase>& info) { return std::string(info.param.name); });

TEST_F(LiveMonsters, NoRamWhileRisingOrAfterTheVesselIsGone) {
    type().bitmap = square(32);
    // Both stand on the same point, so distance cannot be what prevents the ram. The first call is
    // stopped by depth alone and the second by alive alone.
    LiveMonster& m = surfaced(0, sub.screen_x, sub.screen_y);
    type().sila = 5;
    m.depth = 3;
    monster_ram(m, sub);
    m.depth = 0;
    sub.alive = 0;
    monster_ram(m, sub);
    EXPECT_EQ(sub.lives, 100);
    sub.alive = 1;
    sub.death_frame = 4;  // the destruction sequence does not protect it
    monster_ram(m, sub);
    EXPECT_EQ(sub.lives, 95);
}

// ---- Escaping ----

TEST_F(LiveMonsters, EscapingCostsOneHundredOnce) {
    type().bitmap = square(16);
    type().rychlost = 2.0f;
    // A kill counted beforehand shows at the end that an escape neither adds to the count nor
    // takes from it.
    type().killed = 1;
    score = 1000;
    // The position is the picture's centre: with a width of 16, 648 puts the left edge at 656 - 16
    // = 640, just past the last visible column. At 647 one column still shows, as the next test
    // checks.
    LiveMonster& m = surfaced(5, 640 + 8, 200, 0);
    m.vx = 2.0f;
    update_monsters(sub, screen);
    EXPECT_EQ(m.active, 0);
    EXPECT_EQ(score, 900);
    // The slot is free by now, so a second update must not charge the 100 again.
    update_monsters(sub, screen);
    EXPECT_EQ(score, 900);
    EXPECT_EQ(type().killed, 1);
}

TEST_F(LiveMonsters, StillOnScreenWhileAnyOfThePictureShows) {
    type().bitmap = square(16);
    LiveMonster& m = surfaced(5, 640 + 7, 200, 0);
    update_monsters(sub, screen);
    EXPECT_EQ(m.active, 1);
    LiveMonster& far = surfaced(6, -2000000000, 200, 0);  // far away positions stay defined
    // This is beyond the range of a 32-bit int, where a plain conversion from float is undefined.
    far.x = -3e9f;
    update_monsters(sub, screen);
    EXPECT_EQ(far.active, 0);
}

// ---- Dying ----

TEST_F(LiveMonsters, DeathExplosionRunsItsFramesThenCounts) {
    // With three frames, the first update starts the death at frame 0 and stops the monster, the
    // next two show frames 1 and 2, and the fourth frees the slot. The kill counts only then, not
    // when health runs out.
    image_set.explosions[0].frames = 3;
    settings.effect1 = 0;
    LiveMonster& m = surfaced(0, 100, 100);
    m.vx = 3.0f;
    m.health = 0;
    update_monster(m, sub, screen);
    EXPECT_EQ(m.dying_frame, 0);
    EXPECT_EQ(m.vx, 0.0f);
    update_monster(m, sub, screen);
    update_monster(m, sub, screen);
    EXPECT_EQ(m.dying_frame, 2);
    EXPECT_EQ(m.active, 1);
    EXPECT_EQ(type().killed, 0);
    update_monster(m, sub, screen);
    EXPECT_EQ(m.active, 0);
    EXPECT_EQ(m.dying_frame, -1);
    EXPECT_EQ(type().killed, 1);
}

TEST_F(LiveMonsters, RingOfParticlesWhenTheExplosionEnds) {
    settings.effect1 = 1;
    LiveMonster& m = surfaced(0, 100, 100);
    m.health = 0;
    monster_dying_step(m);
    int active = 0;
    for (const Particle& p : particles) active += p.active;
    EXPECT_EQ(active, 0);
    monster_dying_step(m);  // the default explosion has one frame: over on the second step
    // Adds to the same counter, which the check above has shown to be 0.
    for (const Particle& p : particles) active += p.active;
    EXPECT_EQ(active, 2 * 180);
}

// Four direction frames of different colours: heading 90 shows frame 1, centred on the monster.
TEST_F(LiveMonsters, DrawnWithTheFrameOfItsHeading) {
    const uint32_t colours[] = {test::rgb565(255, 0, 0), test::rgb565(0, 255, 0), test::rgb565(0, 0, 255),
                                test::rgb565(255, 255, 0)};
    type().bitmap = test::make_strip(8, 8, {colours[0], colours[1], colours[2], colours[3]});
    // Four frames divide the circle into steps of 90 degrees, so heading 90 picks index 90 / 90 =
    // 1.
    type().pocet_snimku = 4;
    test::clear(screen);
    surfaced(0, 100, 50, 90);
    update_monsters(sub, screen);
    // An 8 by 8 picture centred on (100, 50) covers 96 to 103 across and 46 to 53 down. The first
    // two checks take its opposite corners, the last two the pixels diagonally just outside them.
    EXPECT_EQ(test::pixel_at(screen, 96, 46), colours[1]);
    EXPECT_EQ(test::pixel_at(screen, 103, 53), colours[1]);
    EXPECT_EQ(test::pixel_at(screen, 104, 54), 0u);
    EXPECT_EQ(test::pixel_at(screen, 95, 45), 0u);
}

// A death explosion without frames: a ram frees the slot at once and counts it once.
TEST_F(LiveMonsters, RamWithAnEmptyExplosionCountsOnce) {
    image_set.explosions[0].frames = 0;
    type().bitmap = square(32);
    LiveMonster& m = surfaced(0, sub.screen_x, sub.screen_y);
    // The ram and the end of the death both fall within this one update, so the kill must not be
    // counted by each.
    update_monster(m, sub, screen);
    EXPECT_EQ(m.active, 0);
    EXPECT_EQ(type().killed, 1);
}

// One unmet type keeps the quota pending: type 0 is done at 2 of 2 while type 1 still lacks its
// one kill.
TEST_F(LiveMonsters, QuotaAndLiveMonsterTests) {
    last_monster_type = 1;
    type().pocet = 2;
    type().killed = 2;
    monsters[1].pocet = 1;
    EXPECT_TRUE(monster_quota_pending());
    monsters[1].killed = 1;
    EXPECT_FALSE(monster_quota_pending());
    monsters[2].pocet = 5;  // beyond the last type read: ignored
    EXPECT_FALSE(monster_quota_pending());
    EXPECT_FALSE(any_live_monster());
    // The last slot is used to show that the search covers the table to its end.
    live_monsters[99].active = 1;
    EXPECT_TRUE(any_live_monster());
}

}  // namespace
