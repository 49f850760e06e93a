// The player's vessel: delo.scr, steering, aiming, firing, the weapon switch, the wake, drawing,
// the range ring and the destruction sequence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "game/core/core.h"
#include "game/level/level.h"
#include "game/sound/sound.h"
#include "game/submarine/submarine.h"
#include "support/play_state.h"

namespace {

using test::operator<<;  // failures name the case

// Fixture for tests that drive the real game functions and then read the globals they change: the
// vessel, weapons, projectiles, particles, turn_speed, heat and frame_count. Play state is reset
// before and after each test, so a value set in one cannot reach the next. GoogleTest builds the
// members before SetUp and destroys them after TearDown, so the display and folder exist during
// both resets.
class Vessel : public testing::Test {
protected:
    void SetUp() override { test::reset_play_state(); }
    void TearDown() override { test::reset_play_state(); }
    test::DummyScreen display;
    test::TempFolder folder;
};

// Sums the active flags instead of testing them, so the result is a count as long as each flag is
// 0 or 1.
int active_particles() {
    int n = 0;
    for (const Particle& p : particles) n += p.active;
    return n;
}

// ---- delo.scr ----

TEST_F(Vessel, OneEntryLogsEveryKeyAndInitialises) {
    // The image has to exist before the script is loaded. boom.wav is deliberately not created:
    // its line still reads as loaded, and nothing goes to the error stream.
    test::write_solid_bmp8("sub.bmp", 64, 8, 3);
    test::write_file("d.scr",
                     "[*PONORKA]\nimage sub.bmp\ndeath_sound NULL\ncollision_sound boom.wav\nradius 100\n"
                     "stred_x 320\nstred_y 240\nrychlost_otaceni 3\npocet_snimku 8\nuhel 45\nvybuch 1\n"
                     "zivoty 10\nalpha 5\nstit 2\n[END]\n");
    test::CapturedOutput output;
    EXPECT_EQ(load_submarines("d.scr", &vessel), 0);
    EXPECT_EQ(output.out(),
              "script: d.scr : NALEZENA NOVA PONORKA #0\n"
              "script: d.scr : bitmapa : sub.bmp ... nahrana\n"
              "script: d.scr : zvuk : NULL ... nahran\n"
              "script: d.scr : zvuk : boom.wav ... nahran\n"
              "script: d.scr : radius : 100\n"
              "script: d.scr : stred_x : 320\n"
              "script: d.scr : stred_y : 240\n"
              "script: d.scr : rychlost_otaceni : 3\n"
              "script: d.scr : pocet_snimku : 8\n"
              "script: d.scr : uhel : 45\n"
              "script: d.scr : vybuch : 1\n"
              "script: d.scr : zivoty : 10\n"
              "script: d.scr : alpha : 5\n"
              "script: d.scr : stit : 2\n"
              "script: d.scr : INICIALIZUJI PONORKU ... #0 ...OK\n");
    EXPECT_EQ(output.err(), "");
    ASSERT_NE(vessel.image, nullptr);
    EXPECT_EQ(vessel.image->h, 8);
    // The entry gives lives once, through zivoty, and initialisation copies the number into
    // max_lives as well. A death_frame of -1 means that no explosion is running.
    EXPECT_EQ(vessel.lives, 10);
    EXPECT_EQ(vessel.max_lives, 10);
    EXPECT_EQ(vessel.alive, 1);
    EXPECT_EQ(vessel.death_frame, -1);
    EXPECT_FLOAT_EQ(vessel.angle, 45.0f);
    EXPECT_EQ(vessel.radius, 100);
    EXPECT_EQ(vessel.stred_y, 240);
    EXPECT_EQ(vessel.vybuch, 1);
    EXPECT_EQ(vessel.stit, 2);
    EXPECT_EQ(vessel.alpha, 5);
}

// One script and what loading it must give. The result is the index of the last entry found, so -1
// stands for none, 0 for one entry and 1 for two.
struct EntryCase {
    const char* name;
    const char* text;
    int result;
    int lives;
    const char* err;
};

class VesselEntries : public Vessel, public testing::WithParamInterface<EntryCase> {};

// Checks the return value, the vessel and the error stream together, because they can disagree:
// with two entries the result is 1 while the lives are still those of entry 0.
TEST_P(VesselEntries, OnlyTheFirstEntryIsBuilt) {
    const EntryCase& c = GetParam();
    test::write_file("d.scr", c.text);
    test::CapturedOutput output;
    EXPECT_EQ(load_submarines("d.scr", &vessel), c.result);
    EXPECT_EQ(vessel.lives, c.lives);
    EXPECT_EQ(output.err(), c.err);
}

// In NoEntry the zivoty line comes before any "[*" header, so the 4 reaches nothing and lives stay
// 0. A repeated [END] leaves the lives at 6. A frame count of 0 is reported but does not reject
// the entry, which still loads with its 2 lives.
INSTANTIATE_TEST_SUITE_P(
    Cases, VesselEntries,
    testing::Values(
        EntryCase{"NoEntry", "zivoty 4 [END]", -1, 0, ""},
        EntryCase{"EndTwiceRestoresLives", "[* zivoty 6 pocet_snimku 1 [END] [END]", 0, 6, ""},
        EntryCase{"SecondEntryIgnored", "[*A zivoty 5 pocet_snimku 1 [END] [*B zivoty 9 [END]", 1, 5,
                  "script: d.scr : prilis mnoho ponorek\n"},
        EntryCase{"FrameCountOutsideTheCircle", "[* zivoty 2 pocet_snimku 0 [END]", 0, 2,
                  "script: d.scr : pocet_snimku 0 mimo 1..360 : ponorka se kresli prvnim snimkem\n"}),
    [](const testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

// A second entry has no storage: its lines are written, its [END] included, and it builds nothing.
TEST_F(Vessel, LaterEntryWritesItsLinesAndBuildsNothing) {
    // The second entry asks for 9 lives and an image that does not exist. The vessel must keep the
    // 5 lives of the first entry and a null image, although the log shows the same kind of lines
    // for both.
    test::write_file("d.scr", "[*A] zivoty 5 pocet_snimku 1 [END] [*B] zivoty 9 image none.bmp [END]");
    test::CapturedOutput output;
    EXPECT_EQ(load_submarines("d.scr", &vessel), 1);
    EXPECT_EQ(output.out(),
              "script: d.scr : NALEZENA NOVA PONORKA #0\n"
              "script: d.scr : zivoty : 5\n"
              "script: d.scr : pocet_snimku : 1\n"
              "script: d.scr : INICIALIZUJI PONORKU ... #0 ...OK\n"
              "script: d.scr : NALEZENA NOVA PONORKA #1\n"
              "script: d.scr : zivoty : 9\n"
              "script: d.scr : bitmapa : none.bmp ... nahrana\n"
              "script: d.scr : INICIALIZUJI PONORKU ... #1 ...OK\n");
    EXPECT_EQ(vessel.lives, 5);
    EXPECT_EQ(vessel.max_lives, 5);
    EXPECT_EQ(vessel.image, nullptr);
}

TEST_F(Vessel, ReleaseClearsEverythingButTheFrameCountAndLivesCeiling) {
    // Each field gets a value different from the one expected after release, so a field that
    // release skipped would show up. turn_speed is a global outside the vessel, which is why it
    // can survive.
    vessel.image = test::make_strip(4, 4, {1});
    vessel.current_weapon = 3;
    vessel.reload_until[42] = 9;
    vessel.death_frame = 5;
    turn_speed = 1.5f;
    test::CapturedOutput output;
    free_submarine(vessel);
    char line[64];
    // The log line contains the vessel's address, which differs between runs, so the expected text
    // is formatted here with the same %p.
    std::snprintf(line, sizeof line, "UVOLNENO DELO(%p) Z PAMETI\n", static_cast<void*>(&vessel));
    EXPECT_EQ(output.out(), line);
    EXPECT_EQ(vessel.image, nullptr);
    EXPECT_EQ(vessel.pocet_snimku, 1);
    EXPECT_EQ(vessel.max_lives, 1);
    EXPECT_EQ(vessel.death_frame, -1);
    EXPECT_EQ(vessel.current_weapon, 0);
    EXPECT_EQ(vessel.reload_until[42], 0);
    EXPECT_FLOAT_EQ(turn_speed, 1.5f);  // the speed carries over to the next level
}

// ---- Control ----

// A vessel standing at (320, 240): a track of radius 0 about that point.
void place_still_vessel() {
    // The arguments include the centre (320, 240), radius 0, turning speed 3, 8 frames, 10 lives
    // and explosion 0. The turning speed of 3 is what the steering and wake numbers below are
    // derived from.
    init_submarine(vessel, 0, 320, 240, 0, 3, 8, 0, 0, 10, 0);
    // Position is set by hand because a shot is aimed from x and y as they stand when the update
    // is called. The range of 1000 and heat ceiling of 1000 keep both limits out of the way unless
    // a test lowers them.
    vessel.x = 320;
    vessel.y = 240;
    weapons[0].dostrel = 1000;
    weapon_count = 1;
    settings.max_heat = 1000;
}

// Each frame with the right arrow adds a tenth of the turning speed, 3 / 10 = 0.3, until the speed
// reaches 3.0 on the tenth frame and stays there. With no key it is multiplied by 0.98: 3.0 gives
// 2.94, then 2.8812. The comparison has a tolerance because the float sums are not exact.
TEST_F(Vessel, SteeringBuildsUpByTenthsThenDecays) {
    place_still_vessel();
    std::vector<float> seen;
    for (int i = 0; i < 12; ++i) {
        update_submarine(vessel, 0, 1, 0, 0, 1);
        seen.push_back(turn_speed);
    }
    update_submarine(vessel, 0, 0, 0, 0, 1);
    seen.push_back(turn_speed);
    update_submarine(vessel, 0, 0, 0, 0, 1);
    seen.push_back(turn_speed);
    const std::vector<float> expected = {0.3f, 0.6f, 0.9f, 1.2f, 1.5f, 1.8f, 2.1f, 2.4f, 2.7f, 3.0f, 3.0f, 3.0f,
                                         2.94f, 2.8812f};
    // The sizes are asserted first because the loop below indexes both vectors by the same i.
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-4) << "frame " << i;
}

// Speed and heading before one frame, the two arrow keys, and the speed and heading after it.
struct SteerCase {
    const char* name;
    float start_speed, start_angle;
    int left, right;
    float speed, angle;
};

class Steering : public Vessel, public testing::WithParamInterface<SteerCase> {};

TEST_P(Steering, OneFrame) {
    const SteerCase& c = GetParam();
    place_still_vessel();
    turn_speed = c.start_speed;
    vessel.angle = c.start_angle;
    update_submarine(vessel, c.left, c.right, 0, 0, 1);
    EXPECT_NEAR(turn_speed, c.speed, 1e-5);
    EXPECT_NEAR(vessel.angle, c.angle, 1e-4);
}

// The heading grows by 0.1 plus the new speed each frame. Both keys together cancel out and also
// prevent the decay, so 10 + 0.1 + 1.0 gives 11.1. Left from 0.1 would reach -0.2 and is held at
// 0. At the wrap, 359.95 + 0.1 = 360.05 becomes 0.05.
INSTANTIATE_TEST_SUITE_P(
    Cases, Steering,
    testing::Values(SteerCase{"IdleMovesATenth", 0.0f, 10.0f, 0, 0, 0.0f, 10.1f},
                    SteerCase{"BothKeysKeepTheSpeed", 1.0f, 10.0f, 1, 1, 1.0f, 11.1f},
                    SteerCase{"LeftNeverGoesBackwards", 0.1f, 10.0f, 1, 0, 0.0f, 10.1f},
                    SteerCase{"WrapsPastAFullTurn", 0.0f, 359.95f, 0, 0, 0.0f, 0.05f}),
    [](const testing::TestParamInfo<SteerCase>& info) { return std::string(info.param.name); });

// The turn adds 0.1 + turn_speed in double precision to the float angle: with the right arrow
// from a standstill (turn_speed 0.3f) at 0.5 degrees the angle is the float nearest 0.9000000119,
// where a single-precision 0.1 would give the float below it. Over a long level the two drift apart.
TEST_F(Vessel, TurnIsAddedInDoublePrecision) {
    place_still_vessel();
    vessel.angle = 0.5f;
    update_submarine(vessel, 0, 1, 0, 0, 1);
    // Exact comparison is intended here: the two candidate results are neighbouring floats, and a
    // tolerance would accept either. The hexadecimal literals name one float each.
    EXPECT_EQ(turn_speed, 0x1.333334p-2f);
    EXPECT_EQ(vessel.angle, 0x1.cccccep-1f);

    // A thousand frames of a decaying speed follow the same arithmetic frame by frame.
    turn_speed = 0.3f;
    vessel.angle = 0.0f;
    float speed = 0.3f, expected = 0.0f;
    // The order matters: the speed decays first, the heading then uses the decayed speed, and the
    // wrap comes last. The first frame therefore turns by 0.1 + 0.294. Each step is narrowed to
    // float again, so rounding builds up as in the game. The wrap needs more than 360, so a
    // heading of exactly 360 is kept.
    for (int frame = 0; frame < 1000; ++frame) {
        update_submarine(vessel, 0, 0, 0, 0, 1);
        speed = static_cast<float>(speed * 0.98);
        expected = static_cast<float>(expected + (0.1 + speed));
        if (expected > 360.0f) expected = static_cast<float>(expected - 360.0);
        ASSERT_EQ(vessel.angle, expected) << "frame " << frame;
    }
}

// A pointer position and the shot it must produce from (320, 240). Angles are whole degrees that
// grow clockwise on the screen, since y points down: 0 is right, 90 below, 180 left and 270 above.
struct AimCase {
    const char* name;
    int mouse_x, mouse_y;
    int angle;
    int distance;
};

class Aim : public Vessel, public testing::WithParamInterface<AimCase> {};

TEST_P(Aim, FiresTowardsThePointer) {
    const AimCase& c = GetParam();
    place_still_vessel();
    mouse_x = c.mouse_x;
    mouse_y = c.mouse_y;
    // The click launches into slot 0, the first one free after the reset. The distance becomes
    // both half-axes of the shot's arc, with opposite signs, and aim_distance returns to 0 once
    // the shot has left.
    update_submarine(vessel, 0, 0, 1, 0, 1);
    ASSERT_EQ(projectiles[0].active, 1);
    EXPECT_EQ(projectiles[0].angle, c.angle);
    EXPECT_EQ(projectiles[0].arc_a, c.distance);
    EXPECT_EQ(projectiles[0].arc_b, -c.distance);
    EXPECT_EQ(projectiles[0].owner, OWNER_PLAYER);
    EXPECT_EQ(vessel.aim_distance, 0);
}

// Horizontal distances count as they are, while vertical ones are stretched to match the flattened
// view by a division by 0.623. So 140 pixels up give 224.7, kept as 224, and 160 down give 256.8,
// kept as 256. A pointer right on the vessel is still a valid shot, with distance 0 and angle 180.
INSTANTIATE_TEST_SUITE_P(Cases, Aim,
                         testing::Values(AimCase{"AtTheVessel", 320, 240, 180, 0},
                                         AimCase{"Above", 320, 100, 270, 224},
                                         AimCase{"Below", 320, 400, 90, 256},
                                         AimCase{"Left", 100, 240, 180, 220},
                                         AimCase{"Right", 500, 240, 0, 180}),
                         [](const testing::TestParamInfo<AimCase>& info) { return std::string(info.param.name); });

// dx and dy are floats, but their quotient is taken in double precision before the arc tangent:
// from x 200.5 towards (471, 358) the aim is 34.99999 degrees (a single-precision quotient would
// round it up to 35).
TEST_F(Vessel, AimQuotientIsTakenInDoublePrecision) {
    // Here dx is 270.5 and dy is 118 / 0.623, about 189.4. The angle is cut to whole degrees, so
    // the tiny difference between 34.99999 and 35 becomes a full degree. The distance of about
    // 330.2 is cut to 330.
    place_still_vessel();
    vessel.x = 200.5f;
    mouse_x = 471;
    mouse_y = 358;
    update_submarine(vessel, 0, 0, 1, 0, 1);
    ASSERT_EQ(projectiles[0].active, 1);
    EXPECT_EQ(projectiles[0].angle, 34);
    EXPECT_EQ(projectiles[0].arc_a, 330);
}

TEST_F(Vessel, ClickOutOfRangeFiresNothingAndKeepsTheDistance) {
    place_still_vessel();
    weapons[0].dostrel = 224;  // the point is 224 away: in range only when nearer
    mouse_x = 320;
    mouse_y = 100;
    update_submarine(vessel, 0, 0, 1, 0, 1);
    EXPECT_EQ(projectiles[0].active, 0);
    // Unlike after a shot, the measured distance stays in the vessel when the target is out of
    // range. One unit of the range bonus is then enough to let the same click fire.
    EXPECT_EQ(vessel.aim_distance, 224);
    bonus_effects.dostrel = 1;
    update_submarine(vessel, 0, 0, 1, 0, 1);
    EXPECT_EQ(projectiles[0].active, 1);
}

// The shot that would bring the heat to the ceiling is refused and adds no heat; it still starts
// the reload.
TEST_F(Vessel, ShotsPerClickHeatTheCannonAndOneThatWouldReachTheCeilingIsRefusedWithoutHeat) {
    // Three shots of 10 heat each against a ceiling of 25: the first two bring the heat to 10 and
    // 20, and the third would make 30, so it is refused and its slot stays untouched. The reload
    // ends at frame 0 + 5.
    place_still_vessel();
    weapons[0].pocet_strel_na_vystrel = 3;
    weapons[0].zahrivani = 10;
    weapons[0].prodleva = 5;
    settings.max_heat = 25;
    mouse_x = 400;
    mouse_y = 240;
    update_submarine(vessel, 0, 0, 1, 0, 1);
    EXPECT_EQ(projectiles[0].active, 1);
    EXPECT_EQ(projectiles[1].active, 1);
    EXPECT_EQ(projectiles[2].active, 0);
    EXPECT_EQ(projectiles[2].weapon, 0);
    EXPECT_EQ(heat, 20);
    EXPECT_EQ(vessel.reload_until[0], 5);

    // Reloading: nothing fires and the distance is dropped.
    heat = 0;
    // Frame 4 is the last one still blocked and frame 5 the first that may fire, so reload_until
    // is the first allowed frame. Heat was set back to 0 so that the reload alone decides. Slots 0
    // and 1 are still busy, hence the new shot in slot 2, and the next reload ends at 5 + 5 = 10.
    frame_count = 4;
    update_submarine(vessel, 0, 0, 1, 0, 1);
    EXPECT_EQ(projectiles[2].active, 0);
    EXPECT_EQ(vessel.aim_distance, 0);
    frame_count = 5;
    update_submarine(vessel, 0, 0, 1, 0, 1);
    EXPECT_EQ(projectiles[2].active, 1);
    EXPECT_EQ(vessel.reload_until[0], 10);
}

// With every moving slot busy there is no slot for a shot: the click launches nothing, adds no
// heat and makes no sound. The reload still starts, as for a launch the heat refuses.
TEST_F(Vessel, NoFreeShotSlotFiresNothingAndAddsNoHeat) {
    place_still_vessel();
    weapons[0].zahrivani = 10;
    weapons[0].prodleva = 5;
    // The mixer is opened for real because Mix_Playing is how the test tells a silent refusal from
    // a shot that was heard. Sound must also be enabled in the settings, or play_sound would start
    // nothing in either case.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(11025, AUDIO_U8, 2, 1024), 0) << Mix_GetError();
    settings.sound_enabled = 1;
    // The buffer is static because Mix_QuickLoad_RAW keeps a pointer to the samples and does not
    // copy them. At 11025 stereo 8-bit frames per second, 1048576 bytes last about 47 seconds.
    static Uint8 silence[1 << 20];  // long enough to be still playing when looked at
    std::fill(std::begin(silence), std::end(silence), Uint8(128));
    weapons[0].fire_sound = Mix_QuickLoad_RAW(silence, sizeof silence);
    ASSERT_NE(weapons[0].fire_sound, nullptr);

    for (int i = 0; i < MOVED_PROJECTILES; ++i) projectiles[i].active = 1;
    // A copy taken before the click, to show that a shot without a slot does not end up in the
    // overflow entry.
    const Projectile before = projectiles[OVERFLOW_PROJECTILE];
    const int launched = launched_projectile_count();
    mouse_x = 400;
    mouse_y = 240;
    update_submarine(vessel, 0, 0, 1, 0, 1);
    EXPECT_EQ(heat, 0);
    EXPECT_EQ(launched_projectile_count(), launched);
    EXPECT_EQ(projectiles[OVERFLOW_PROJECTILE].active, before.active);
    EXPECT_EQ(projectiles[OVERFLOW_PROJECTILE].weapon, before.weapon);
    EXPECT_EQ(projectiles[OVERFLOW_PROJECTILE].splash_frame, before.splash_frame);
    EXPECT_EQ(Mix_Playing(CHANNEL_SHOTS), 0);
    EXPECT_EQ(vessel.reload_until[0], 5);

    // A freed slot takes the next shot, with its heat and its sound.
    projectiles[7].active = 0;
    // The first click set the reload to frame 5 even though it launched nothing, so the clock must
    // move there before the freed slot can be used.
    frame_count = 5;
    update_submarine(vessel, 0, 0, 1, 0, 1);
    EXPECT_EQ(projectiles[7].active, 1);
    EXPECT_EQ(heat, 10);
    EXPECT_EQ(Mix_Playing(CHANNEL_SHOTS), 1);

    // Cleanup runs in dependency order: playback stops before its chunk is freed, the weapon's
    // pointer is cleared so the reset in TearDown cannot meet a freed chunk, and the device closes
    // last.
    Mix_HaltChannel(-1);
    Mix_FreeChunk(weapons[0].fire_sound);
    weapons[0].fire_sound = nullptr;
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    settings.sound_enabled = 0;
}

// A weapon table, given as one typ per weapon, and the switches it must lead to.
struct SwitchCase {
    const char* name;
    std::vector<int> types;
    const char* switches;  // "frame:weapon" for every switch over 100 frames of Tab
};

class WeaponSwitch : public Vessel, public testing::WithParamInterface<SwitchCase> {};

TEST_P(WeaponSwitch, TabHeldStepsEveryTwentyFourFramesToTheGunsOwnWeapons) {
    const SwitchCase& c = GetParam();
    place_still_vessel();
    // Replaces the count of 1 set by place_still_vessel, and may be 0 for the empty table.
    weapon_count = static_cast<int>(c.types.size());
    for (size_t i = 0; i < c.types.size(); ++i) weapons[i].typ = c.types[i];
    std::string seen;
    // The loop counter is the game's own frame_count, which the update reads to time the switches.
    // A switch is recognised by last_switch_frame and not by the weapon number, so one that ends
    // on the same weapon is recorded too.
    for (frame_count = 0; frame_count < 100; ++frame_count) {
        const int before = vessel.last_switch_frame;
        update_submarine(vessel, 0, 0, 0, 1, 1);
        if (vessel.last_switch_frame != before)
            seen += std::to_string(frame_count) + ":" + std::to_string(vessel.current_weapon) + " ";
    }
    EXPECT_EQ(seen, c.switches);
}

// With types 0, 1, 0, 2, 0 the gun may use weapons 0, 2 and 4, so the steps go 2, 4, round to 0,
// then 2 again. If no other weapon fits, the current one stays selected but the switch time still
// advances, which gives the repeated 0 every 24 frames.
INSTANTIATE_TEST_SUITE_P(
    Cases, WeaponSwitch,
    testing::Values(SwitchCase{"SkipsOtherKinds", {0, 1, 0, 2, 0}, "24:2 48:4 72:0 96:2 "},
                    SwitchCase{"OnlyOneShellWeapon", {0, 1, 1}, "24:0 48:0 72:0 96:0 "},
                    SwitchCase{"NoShellWeaponKeepsTheCurrent", {1, 2, 1}, "24:0 48:0 72:0 96:0 "},
                    SwitchCase{"EmptyTable", {}, "24:0 48:0 72:0 96:0 "}),
    [](const testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

TEST_F(Vessel, WakeThrowsEightParticlesOutwardAndInward) {
    place_still_vessel();
    // The frame's own turn of 0.1 brings the heading to exactly 90, the angle used in the sines
    // below.
    vessel.angle = 89.9f;
    update_submarine(vessel, 0, 0, 0, 0, 1);
    ASSERT_EQ(active_particles(), 8);
    // The wake's strength is 1 / (turning speed - turn_speed + 1), so it grows as the vessel turns
    // faster. Particle 2 leaves opposite to particle 0, at 90 + 180 degrees, and particle 4 has
    // half the speed. The factor 0.623 flattens vertical motion, and 0.0174 is the rounded
    // degree-to-radian factor.
    const float k = 1.0f / 4.0f;  // 1 / (3 - 0 + 1)
    EXPECT_FLOAT_EQ(particles[0].vy, static_cast<float>(std::sin(90 * 0.0174) * k * 0.623));
    EXPECT_FLOAT_EQ(particles[2].vy, static_cast<float>(std::sin(270 * 0.0174) * k * 0.623));
    EXPECT_FLOAT_EQ(particles[4].vy, static_cast<float>(std::sin(90 * 0.0174) * k * 0.5 * 0.623));
    EXPECT_EQ(particles[0].life, 19);
    EXPECT_EQ(particles[6].life, 29);
}

TEST_F(Vessel, WakeAtTheTopWithASpeedBonusLeavesAtOnceOrTurnsBack) {
    place_still_vessel();
    // Each unit of the speed bonus raises the cap of 3 by one, so turn_speed can stay at 4 and the
    // divisor becomes 3 - 4 + 1 = 0. The right arrow must be held, because without it the speed
    // would decay to 3.92 before the wake is thrown.
    bonus_effects.rychlost_lodi = 1;
    turn_speed = 4.0f;
    update_submarine(vessel, 0, 1, 0, 0, 1);  // speed held at 4: the wake's divisor is 0
    EXPECT_TRUE(std::isinf(particles[0].vx));
    // An infinite velocity carries the particles off the screen in a single step, so all eight are
    // dropped at once.
    update_particles(screen);
    EXPECT_EQ(active_particles(), 0);

    bonus_effects.rychlost_lodi = 2;
    turn_speed = 5.0f;
    // Near heading 0 the cosine is positive, so a negative vx can come only from the divisor 3 - 5
    // + 1 = -1.
    vessel.angle = 0.0f;
    update_submarine(vessel, 0, 1, 0, 0, 1);  // divisor -1: the wake moves the other way
    EXPECT_LT(particles[0].vx, 0.0f);
}

// ---- Drawing ----

struct FrameCase {
    const char* name;
    float angle;
    int frame;  // -1: nothing drawn
};

class VesselFrame : public Vessel, public testing::WithParamInterface<FrameCase> {};

TEST_P(VesselFrame, HeadingPicksTheStripFrame) {
    // Every frame has its own colour with full green, so none equals the cleared background value
    // 0 and one pixel is enough to identify the frame.
    std::vector<uint32_t> colours;
    for (int k = 0; k < 8; ++k) colours.push_back(test::rgb565(32 * k, 255, 8 * k));
    vessel.image = test::make_strip(32, 32, colours);
    init_submarine(vessel, 0, 100, 50, 0, 3, 8, 0, 0, 10, 0);
    // Drawing reads the screen position, and no update runs here to set it. A 32 by 32 frame
    // centred on (100, 50) has its corner at (84, 34), and the pixels left of and above that
    // corner must stay clear.
    vessel.screen_x = 100;
    vessel.screen_y = 50;
    vessel.angle = GetParam().angle;
    test::clear(screen);
    draw_submarine(vessel, screen);
    const uint32_t top_left = test::pixel_at(screen, 84, 34);
    EXPECT_EQ(top_left, GetParam().frame < 0 ? 0u : colours[GetParam().frame]);
    EXPECT_EQ(test::pixel_at(screen, 83, 34), 0u);
    EXPECT_EQ(test::pixel_at(screen, 84, 33), 0u);
}

// Eight frames cover 45 degrees each and the quotient is cut: 44.9 gives 0, 45 gives 1 and 359
// gives 7. A heading of exactly 360, which the turn can leave behind, gives 8, one past the last
// frame, and nothing is drawn.
INSTANTIATE_TEST_SUITE_P(Cases, VesselFrame,
                         testing::Values(FrameCase{"JustBelowAStep", 44.9f, 0}, FrameCase{"OnAStep", 45.0f, 1},
                                         FrameCase{"LastFrame", 359.0f, 7}, FrameCase{"FullTurnIsPastTheStrip", 360.0f, -1}),
                         [](const testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

// A pixel that must lie on the ring at a given frame, and its green value before conversion to the
// surface's format.
struct RingCase {
    const char* name;
    int frame_count;
    int x, y;
    int green;
};

class RangeRing : public Vessel, public testing::WithParamInterface<RingCase> {};

// Range 100 around (300, 200): the ellipse the shots reach, shimmering in green, on the screen
// and on a 32-bit surface, where every step of the green shows.
TEST_P(RangeRing, DotsLieOnTheEllipseInShiftingGreens) {
    const RingCase& c = GetParam();
    weapons[0].dostrel = 100;
    vessel.screen_x = 300;
    vessel.screen_y = 200;
    frame_count = c.frame_count;
    test::clear(screen);
    draw_range_ring(vessel, screen);
    EXPECT_EQ(test::pixel_at(screen, c.x, c.y), SDL_MapRGB(screen->format, 0, c.green, 0));

    // The 16-bit screen keeps six bits of green, so 228, 230 and 231 look the same there. On the
    // 32-bit surface all eight bits survive, and the shift from one frame to the next can be
    // checked.
    SDL_Surface* deep = SDL_CreateRGBSurface(SDL_SWSURFACE, SCREEN_WIDTH, SCREEN_HEIGHT, 32, 0xff0000, 0xff00, 0xff, 0);
    ASSERT_NE(deep, nullptr);
    draw_range_ring(vessel, deep);
    // The pitch is in bytes, so it is divided by 4 to index 32-bit pixels. Green sits in the
    // second byte of the mask, hence the shift by 8.
    EXPECT_EQ(static_cast<const Uint32*>(deep->pixels)[c.y * deep->pitch / 4 + c.x], Uint32(c.green) << 8);
    SDL_FreeSurface(deep);
}

// The ellipse has half-axes 100 and 100 * 0.623 = 62.3, which puts its ends at x 400 and at rows
// 262 and 138. Frame -1 checks that a negative frame count also gives a valid green.
INSTANTIATE_TEST_SUITE_P(Cases, RangeRing,
                         testing::Values(RingCase{"RightmostAtFrameZero", 0, 400, 200, 230},
                                         RingCase{"LowestAtFrameZero", 0, 300, 262, 130},
                                         RingCase{"TopWrapsItsGreen", 0, 299, 138, 73},
                                         RingCase{"RightmostOneFrameLater", 1, 400, 200, 228},
                                         RingCase{"RightmostOneFrameBeforeZero", -1, 400, 200, 231}),
                         [](const testing::TestParamInfo<RingCase>& info) { return std::string(info.param.name); });

TEST_F(Vessel, DestructionRunsItsExplosionThenTheVesselIsGone) {
    std::vector<uint32_t> colours = {test::rgb565(255, 0, 0), test::rgb565(0, 255, 0), test::rgb565(0, 0, 255)};
    // The last argument of init_submarine below is 2 and selects this entry, so its three frames
    // set how long the destruction lasts.
    image_set.explosions[2].image = test::make_strip(8, 8, colours);
    image_set.explosions[2].frames = 3;
    vessel.image = test::make_strip(16, 16, {test::rgb565(255, 255, 255)});
    init_submarine(vessel, 0, 100, 100, 0, 3, 1, 0, 0, 10, 2);
    vessel.screen_x = 100;
    vessel.screen_y = 100;
    settings.effect1 = 1;
    vessel.lives = 0;

    std::string shown;
    for (int frame = 1; frame <= 4; ++frame) {
        test::clear(screen);
        draw_submarine(vessel, screen);
        // An 8 by 8 frame centred on (100, 100) covers 96 to 103 both ways, so (97, 97) lies
        // inside the explosion.
        const uint32_t p = test::pixel_at(screen, 97, 97);
        shown += p == colours[0] ? '0' : p == colours[1] ? '1'
                                     : p == colours[2]   ? '2'
                                                         : '.';
        if (frame == 1) {
            EXPECT_EQ(active_particles(), 360);
        }
        shown += std::to_string(vessel.alive);
    }
    // Read the string in pairs of frame shown and alive flag: 01, 11, 21, then a dot and 0. The
    // vessel stays alive while its explosion is on screen.
    EXPECT_EQ(shown, "011121.0");  // frames 0..2 on the first three frames, gone on the fourth
    EXPECT_EQ(vessel.death_frame, -1);
    EXPECT_EQ(vessel.death_sound_played, 1);
    EXPECT_EQ(active_particles(), 360);  // the ring is thrown once
}

// A vessel repaired during its explosion is whole again: drawn, and hit by enemy shots. Destroyed
// once more, it explodes from the first frame with its sound and ring.
TEST_F(Vessel, RepairedVesselIsWholeAgainAndCanBeHit) {
    // Four frames leave the explosion unfinished after the two draws below, which is the moment at
    // which the repair has to arrive. Lives of -1 count as destroyed just as 0 does.
    image_set.explosions[0].image = test::make_strip(8, 8, {1, 2, 3, 4});
    image_set.explosions[0].frames = 4;
    vessel.image = test::make_strip(16, 16, {test::rgb565(255, 255, 255)});
    init_submarine(vessel, 0, 100, 100, 0, 3, 1, 0, 0, 10, 0);
    vessel.screen_x = 100;
    vessel.screen_y = 100;
    settings.effect1 = 1;
    vessel.lives = -1;
    draw_submarine(vessel, screen);
    draw_submarine(vessel, screen);
    EXPECT_EQ(vessel.death_frame, 1);
    EXPECT_EQ(active_particles(), 360);

    vessel.lives = 3;  // the level loop's repair
    test::clear(screen);
    // Drawing is where the repair takes effect: seeing positive lives, it clears the explosion
    // frame and the sound flag, without which a second destruction would not start afresh.
    draw_submarine(vessel, screen);
    EXPECT_EQ(vessel.death_frame, -1);
    EXPECT_EQ(vessel.death_sound_played, 0);
    EXPECT_EQ(test::pixel_at(screen, 100, 100), test::rgb565(255, 255, 255));

    // An enemy bomb lands on it and does its damage.
    weapons[1].typ = WEAPON_BOMB;
    // A landed impact at the vessel's own screen position takes the weapon's damage from its
    // lives: 3 - 2 = 1.
    weapons[1].poskozeni = 2;
    weapon_count = 2;
    projectiles[0].weapon = 1;
    projectiles[0].screen_x = 100;
    projectiles[0].screen_y = 100;
    projectiles[0].impact = IMPACT_LANDED;
    resolve_impacts(vessel);
    EXPECT_EQ(vessel.lives, 1);

    // The first ring is still active, so it is cleared by hand. The 360 counted afterwards must
    // then come from the second destruction.
    for (Particle& p : particles) p.active = 0;
    vessel.lives = 0;
    draw_submarine(vessel, screen);
    EXPECT_EQ(vessel.death_frame, 0);
    EXPECT_EQ(vessel.death_sound_played, 1);
    EXPECT_EQ(active_particles(), 360);
    EXPECT_EQ(vessel.alive, 1);
}

// In the first level of a program run nothing was ever loaded into the image set: an explosion
// entry the level does not define has no frames, so the vessel is gone on the first frame of its
// destruction, with no line.
TEST_F(Vessel, UndefinedExplosionInTheFirstLevelEndsAtOnce) {
    // A default-constructed set must have zero frames throughout. The explosions and colours are
    // checked in full, the other tables by one entry each.
    const ImageSet at_start;
    for (const Animation& entry : at_start.explosions) EXPECT_EQ(entry.frames, 0);
    for (const Animation& entry : at_start.colours) EXPECT_EQ(entry.frames, 0);
    EXPECT_EQ(at_start.splashes[9].frames, 0);
    EXPECT_EQ(at_start.seabed[0].frames, 0);
    EXPECT_EQ(at_start.crosshairs[0].frames, 0);
    EXPECT_EQ(at_start.misc_images[3].picture.frames, 0);

    // Puts the global set into that same starting state, so explosion 3 has no frames to show and
    // the first draw already ends the destruction.
    image_set = ImageSet{};
    init_submarine(vessel, 0, 100, 100, 0, 3, 1, 0, 0, 10, 3);
    vessel.lives = 0;
    test::CapturedOutput output;
    draw_submarine(vessel, screen);
    EXPECT_EQ(vessel.alive, 0);
    EXPECT_EQ(vessel.death_frame, -1);
    EXPECT_EQ(output.err(), "");
}

// An explosion number outside the table behaves differently from an empty entry: the vessel
// survives the first draw and is gone on the second. The error text is compared after both draws,
// so the line must appear exactly once.
TEST_F(Vessel, ExplosionNumberOutsideTheTableEndsAfterOneFrame) {
    init_submarine(vessel, 0, 100, 100, 0, 3, 1, 0, 0, 10, 57);
    vessel.lives = 0;
    test::CapturedOutput output;
    draw_submarine(vessel, screen);
    EXPECT_EQ(vessel.alive, 1);
    draw_submarine(vessel, screen);
    EXPECT_EQ(vessel.alive, 0);
    EXPECT_EQ(output.err(), "Pokus o vykresleni nenahrane bitmapy vybuchu #57 !!!\n");
}

}  // namespace
