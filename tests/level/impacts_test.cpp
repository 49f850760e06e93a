// Shot impacts: who can hit whom, reach, slowing, kills with score and released bonuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "game/bonuses/bonuses.h"
#include "game/core/core.h"
#include "game/level/level.h"
#include "game/monsters/monsters.h"
#include "game/script/script.h"
#include "game/submarine/submarine.h"
#include "game/weapons/weapons.h"
#include "support/play_state.h"
#include "support/support.h"

namespace {

using test::operator<<;  // failures name the case

using test::square;

class Impacts : public testing::Test {
protected:
    void SetUp() override {
        test::reset_play_state();
        bonus_kind_count = 1;
        last_monster_type = 0;
        image_set.explosions[0] = Animation{};
        image_set.explosions[0].frames = 5;
        settings.bonus_lifetime = 300;
        monsters[0].bitmap = square(32);
        monsters[0].zivoty = 10;
        monsters[0].skore = 250;
        weapons[0].strela = square(16);
        weapons[0].poskozeni = 4;
        sub.alive = 1;
        sub.death_frame = -1;
        sub.lives = 100;
        sub.screen_x = 300;
        sub.screen_y = 300;
        sub.image = square(32);
    }
    void TearDown() override {
        test::reset_play_state();
        SDL_FreeSurface(sub.image);
    }
    Projectile& landing(int slot, int x, int y, int owner = OWNER_PLAYER) {
        Projectile& p = projectiles[slot];
        p.screen_x = x;
        p.screen_y = y;
        p.weapon = 0;
        p.owner = owner;
        p.active = 0;
        p.impact = IMPACT_LANDED;
        return p;
    }
    LiveMonster& monster(int slot, int x, int y) {
        LiveMonster& m = live_monsters[slot];
        m.screen_x = x;
        m.screen_y = y;
        m.active = 1;
        m.health = 10;
        m.dying_frame = -1;
        m.slot = slot;
        m.carried_bonus = NO_BONUS;
        return m;
    }
    test::DummyScreen display;
    Submarine sub;
};

// One shot landing where the vessel, a floating bonus and the monster in slot 3 all are.
struct WhoCase {
    const char* name;
    int typ, active, impact, owner, death_frame;
    bool vessel_hit, bonus_taken, monster_hit;
};

class WhoHitsWhom : public Impacts, public testing::WithParamInterface<WhoCase> {};

TEST_P(WhoHitsWhom, Table) {
    const WhoCase& c = GetParam();
    weapons[0].typ = c.typ;
    sub.death_frame = c.death_frame;
    spawn_bonus(300, 300, 0);
    frame_count = 1;
    monster(3, 300, 300);
    Projectile& p = landing(7, 300, 300, c.owner);
    p.active = c.active;
    p.impact = c.impact;
    resolve_impacts(sub);
    EXPECT_EQ(sub.lives, c.vessel_hit ? 96 : 100);
    EXPECT_EQ(bonus_items[0].taken, c.bonus_taken ? 1 : 0);
    EXPECT_EQ(live_monsters[3].health, c.monster_hit ? 6 : 10);
    EXPECT_EQ(p.hit_target, c.monster_hit ? 1 : 0);
    if (c.vessel_hit || c.monster_hit) {
        EXPECT_EQ(p.active, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WhoHitsWhom,
    testing::Values(WhoCase{"PlayersShell", 0, 0, IMPACT_LANDED, OWNER_PLAYER, -1, false, true, true},
                    WhoCase{"MonstersShellCollectsToo", 0, 0, IMPACT_LANDED, 3, -1, false, true, false},
                    WhoCase{"Bomb", 1, 0, IMPACT_LANDED, OWNER_PLAYER, -1, true, false, true},
                    WhoCase{"BombOnAVesselAlreadyExploding", 1, 0, IMPACT_LANDED, OWNER_PLAYER, 2, false, false, true},
                    WhoCase{"RunnerOnItsWay", 2, 1, IMPACT_RUNNING, OWNER_PLAYER, -1, true, false, true},
                    WhoCase{"RunnerPassesItsShooter", 2, 1, IMPACT_RUNNING, 3, -1, true, false, false},
                    WhoCase{"ShellStillFlying", 0, 1, IMPACT_LANDED, OWNER_PLAYER, -1, false, false, false},
                    WhoCase{"OtherKindNeverReports", 3, 1, IMPACT_NONE, OWNER_PLAYER, -1, false, false, false}),
    [](const testing::TestParamInfo<WhoCase>& info) { return std::string(info.param.name); });

// A 16-pixel shell, tolerance 0, monsters 32 high: reach 8 + 16 = 24 in every direction.
TEST_F(Impacts, ShellBetweenTwoMonstersStrikesBoth) {
    LiveMonster& left = monster(0, 100, 100);
    LiveMonster& right = monster(1, 140, 100);
    LiveMonster& below = monster(2, 120, 124);
    LiveMonster& beyond = monster(4, 120, 75);
    Projectile& p = landing(10, 120, 100);
    resolve_impacts(sub);
    EXPECT_EQ(left.health, 6);
    EXPECT_EQ(right.health, 6);
    EXPECT_EQ(below.health, 6);
    EXPECT_EQ(beyond.health, 10);
    EXPECT_EQ(p.active, 0);
    EXPECT_EQ(p.hit_target, 1);  // no splash is drawn for it
}

TEST_F(Impacts, WoundedMonsterSlowsThenDies) {
    weapons[0].poskozeni = 5;
    LiveMonster& m = monster(0, 100, 100);
    m.vx = 2.0f;
    m.vy = -1.0f;
    landing(0, 100, 100);
    resolve_impacts(sub);
    EXPECT_FLOAT_EQ(m.vx, 1.0f);
    EXPECT_FLOAT_EQ(m.vy, -0.5f);
    EXPECT_EQ(m.dying_frame, -1);
    landing(0, 100, 100);
    resolve_impacts(sub);
    EXPECT_EQ(m.vx, 0.0f);
    EXPECT_EQ(m.dying_frame, 0);
    EXPECT_EQ(score, 250);
    // A dying monster is not struck again.
    landing(0, 100, 100);
    resolve_impacts(sub);
    EXPECT_EQ(m.health, 0);
    EXPECT_EQ(score, 250);
}

// Two shots land on one monster in the same frame: the first kills it, and the second, tested
// after it, finds it dying and strikes the monster behind it alone.
TEST_F(Impacts, MonsterKilledEarlierInTheFrameIsNotStruckAgain) {
    weapons[0].poskozeni = 10;
    LiveMonster& first = monster(0, 100, 100);
    LiveMonster& behind = monster(1, 110, 100);
    landing(3, 80, 100);                        // 20 from the first, 30 from the one behind
    Projectile& second = landing(4, 100, 100);  // on the first, 10 from the one behind
    resolve_impacts(sub);
    EXPECT_EQ(first.health, 0);
    EXPECT_EQ(first.dying_frame, 0);
    EXPECT_EQ(behind.health, 0);
    EXPECT_EQ(behind.dying_frame, 0);
    EXPECT_EQ(score, 500);  // one kill each
    EXPECT_EQ(second.hit_target, 1);
}

TEST_F(Impacts, KillReleasesTheBonusAndScoresInTheSameFrame) {
    weapons[0].poskozeni = 50;
    frame_count = 40;
    score = 1000;
    LiveMonster& m = monster(0, 210, 110);
    m.carried_bonus = 0;
    landing(0, 205, 110);
    resolve_impacts(sub);
    EXPECT_EQ(score, 1250);
    EXPECT_EQ(m.dying_frame, 0);
    EXPECT_EQ(bonus_items[0].active, 1);
    EXPECT_EQ(bonus_items[0].taken, 0);
    EXPECT_EQ(bonus_items[0].screen_x, 210);
    EXPECT_EQ(bonus_items[0].expire_frame, 340);
    // In the same frame the monster update runs the second dying step.
    update_monsters(sub, screen);
    EXPECT_EQ(m.dying_frame, 1);
}

TEST_F(Impacts, EveryOneOfTheFiveHundredSlotsAndOnlyOnce) {
    weapons[0].typ = 1;
    landing(MAX_PROJECTILES - 1, 300, 300);
    resolve_impacts(sub);
    EXPECT_EQ(sub.lives, 96);
    resolve_impacts(sub);  // the landing event was used up
    EXPECT_EQ(sub.lives, 96);
}

// Monsters anywhere, on the screen, far off it and on the edges of its 64-pixel squares, struck
// by shots landing on each of them and between them, with a small and a huge reach: each monster
// is struck exactly when its distance is within reach.
TEST_F(Impacts, StruckWhereverTheMonstersAre) {
    const int64_t places[][2] = {{0, 0}, {63, 64}, {64, 63}, {639, 479}, {-5000, 20}, {20, -5000}, {5000, 5000}, {1023, 1024}, {INT32_MIN, 0}, {0, INT32_MAX}};
    const int count = static_cast<int>(std::size(places));
    for (int tolerance : {0, 100, INT32_MAX}) {
        weapons[0].tolerance = tolerance;
        const int64_t reach = 16 + 8 + int64_t(tolerance);
        for (int i = 0; i < count; ++i) {
            for (int64_t offset : {0, 40}) {
                const int64_t shot_x = std::min<int64_t>(places[i][0] + offset, INT32_MAX);
                const int64_t shot_y = std::min<int64_t>(places[i][1] + offset, INT32_MAX);
                for (int j = 0; j < count; ++j) monster(j, int(places[j][0]), int(places[j][1]));
                landing(0, int(shot_x), int(shot_y));
                resolve_impacts(sub);
                for (int j = 0; j < count; ++j) {
                    const double dx = double(places[j][0] - shot_x), dy = double(places[j][1] - shot_y);
                    const bool in_reach = int64_t(std::sqrt(dx * dx + dy * dy)) <= reach;
                    EXPECT_EQ(live_monsters[j].health, in_reach ? 6 : 10)
                        << "reach " << reach << ", shot at " << shot_x << "," << shot_y << ", monster " << j;
                }
            }
        }
    }
}

// Numbers from scripts at their extremes: nothing wraps, nothing divides by zero.
TEST_F(Impacts, ExtremeValuesStayDefined) {
    monsters[0].zivoty = 0;
    weapons[0].poskozeni = INT32_MIN;
    weapons[0].tolerance = INT32_MAX;
    weapons[0].typ = 1;
    LiveMonster& m = monster(0, -100, 0);
    m.vx = 1.0f;
    landing(0, 2000000000, 0);
    resolve_impacts(sub);
    EXPECT_EQ(sub.lives, INT32_MAX);
    EXPECT_EQ(m.health, INT32_MAX);
    EXPECT_EQ(m.vx, 0.0f);  // a type without health to compare with stops
}

// Around the edge of reach, along an axis, on a slant and at the far ends of the int range, a
// monster is struck exactly when the truncated screen distance is within half its height plus the
// shot's reach: the quick box test in front of the distance never turns away a monster in reach.
struct ReachCase {
    const char* name;
    int tolerance;
    int monster_x, monster_y;  // the shot lands at monster + (dx, dy)
    int dy;                    // dx runs over every value from first_dx to last_dx
    int64_t first_dx, last_dx;
};

class ReachEdge : public Impacts, public testing::WithParamInterface<ReachCase> {};

TEST_P(ReachEdge, StruckExactlyWithinTheDistance) {
    const ReachCase& c = GetParam();
    weapons[0].tolerance = c.tolerance;
    const int64_t reach = 16 + 8 + int64_t(c.tolerance);  // monster's half height + shot's + tolerance
    for (int64_t dx = c.first_dx; dx <= c.last_dx; ++dx) {
        const int64_t shot_x = int64_t(c.monster_x) + dx;
        const int64_t shot_y = int64_t(c.monster_y) + c.dy;
        ASSERT_GE(shot_x, INT32_MIN);
        ASSERT_LE(shot_x, INT32_MAX);
        LiveMonster& m = monster(5, c.monster_x, c.monster_y);
        landing(2, int(shot_x), int(shot_y));
        resolve_impacts(sub);
        const double fx = double(c.monster_x) - double(shot_x), fy = double(c.monster_y) - double(shot_y);
        const bool in_reach = int64_t(std::sqrt(fx * fx + fy * fy)) <= reach;
        EXPECT_EQ(m.health, in_reach ? 6 : 10) << "dx " << dx;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReachEdge,
    testing::Values(ReachCase{"AlongTheAxis", 0, 200, 200, 0, 20, 28},
                    ReachCase{"AlongTheAxisLeft", 0, 200, 200, 0, -28, -20},
                    ReachCase{"Slanted", 0, 200, 200, 17, 12, 22},
                    ReachCase{"SlantedUpLeft", 0, 200, 200, -17, -22, -12},
                    ReachCase{"NegativeToleranceReachesOnlyTheCentre", -24, 200, 200, 0, -3, 3},
                    ReachCase{"ToleranceBelowAnyReach", -30, 200, 200, 0, -3, 3},
                    ReachCase{"HugeReachAlongTheAxis", INT32_MAX, INT32_MAX, 0, 0, -2147483677LL, -2147483663LL},
                    ReachCase{"HugeReachSlanted", INT32_MAX, INT32_MAX, 0, 65536, -2147483677LL, -2147483663LL},
                    ReachCase{"HugeReachFromTheOtherEnd", INT32_MAX, INT32_MIN, INT32_MAX, -1, 2147483663LL,
                              2147483677LL}),
    [](const testing::TestParamInfo<ReachCase>& info) { return std::string(info.param.name); });

}  // namespace
