// The particle pool: bursts, the order of random draws, the animation walk, the screen edges,
// stamping, and the vector clamp.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/core/core.h"
#include "game/effects/effects.h"
#include "support/play_state.h"

namespace {

using test::operator<<;  // failures name the case

// Drives the particle pool through bursts, walks, screen exits and stamping, and checks the vector
// clamp and one-pixel fills. The particle tests act on the game's globals: the particles array,
// the frame_count clock, the image set, the screen and the random generator. A test fills slots
// with init_particle or spawn_particles, sets the clock by hand, then calls update_particles for
// the pool or update_particle for one slot. Because that state outlives a test, the fixture resets
// it on both sides, and the parameterised particle suites derive from it to get the same start.
class Particles : public testing::Test {
protected:
    void SetUp() override { test::reset_play_state(); }
    void TearDown() override { test::reset_play_state(); }
    // As a member it is built before SetUp and destroyed after TearDown, so both resets run while
    // it exists.
    test::DummyScreen display;
};

// Sums the flags themselves, so the result is a count only while active holds nothing but 0 or 1.
int active_count() {
    int n = 0;
    for (const Particle& p : particles) n += p.active;
    return n;
}

TEST_F(Particles, BurstFillsCountPlusOneSlotsWithTwoDrawsEachInOrder) {
    // A count of 2 gives three particles. The life bounds 20 and 10 and the spread of 7 are the
    // divisors and offsets replayed below.
    spawn_particles(100, 50, 40, 2.0f, 20, 10, 3, 2, 7, 0);
    ASSERT_EQ(active_count(), 3);

    // Replays the burst's random sequence from its seed, which works only if the burst itself
    // started from the state that seed 1 gives. The life must be drawn before the direction:
    // swapping the two draws in the game would change every particle after a given seed.
    reset_game_rand(1);
    for (int i = 0; i < 3; ++i) {
        const int life = 10 + game_rand() % 10;
        // A spread of 7 gives offsets from -3 to 3, so directions run from 37 to 43.
        const int dir = 40 + game_rand() % 7 - 3;
        const Particle& p = particles[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(p.life, life);
        // The end frame is the birth frame plus the life; the two are equal here because the burst
        // happens at frame 0.
        EXPECT_EQ(p.end_frame, life);
        EXPECT_FLOAT_EQ(p.vx, static_cast<float>(std::cos(dir * 0.0174) * 2.0));
        EXPECT_FLOAT_EQ(p.vy, static_cast<float>(std::sin(dir * 0.0174) * 2.0 * 0.623));
        EXPECT_EQ(p.screen_x, 100);
        EXPECT_EQ(p.screen_y, 50);
        EXPECT_EQ(p.image, 3);
    }
}

TEST_F(Particles, LastFreeSlotTakesTheBurstAndTheRestIsDropped) {
    for (Particle& p : particles) p.active = 1;
    particles[1234].active = 0;
    // The burst asks for 51 particles but finds one slot. Life bounds of 20 and 19 leave a range
    // of 1, so the life is 19 whatever is drawn, which marks the slot as newly filled.
    spawn_particles(1, 1, 0, 1.0f, 20, 19, 0, 50, 1, 0);
    EXPECT_EQ(active_count(), MAX_PARTICLES);
    EXPECT_EQ(particles[1234].life, 19);
}

// The frame's walk covers the pool up to its highest used slot, however far up that is, and then
// forgets the free slots above the last one still alive; a clear frees exactly the used part.
TEST_F(Particles, TheWalkReachesTheHighestUsedSlotAndForgetsTheFreedTop) {
    clear_particles();
    EXPECT_EQ(particle_slots_used(), 0);
    init_particle(particles[3], 10, 10, 0, 1.0f, 5, 0, 0);
    // A life of 2 ends at frame 2, while slot 3 with its life of 5 is still alive, so the used
    // part can shrink from the whole pool to four slots.
    init_particle(particles[MAX_PARTICLES - 1], 10, 10, 0, 1.0f, 2, 0, 0);
    EXPECT_EQ(particle_slots_used(), MAX_PARTICLES);
    frame_count = 1;
    update_particles(screen);
    EXPECT_EQ(particles[MAX_PARTICLES - 1].screen_x, 11) << "the last slot moves like any other";
    EXPECT_EQ(particle_slots_used(), MAX_PARTICLES);
    frame_count = 2;
    update_particles(screen);
    EXPECT_EQ(particles[MAX_PARTICLES - 1].active, 0);
    EXPECT_EQ(particles[3].screen_x, 12);
    EXPECT_EQ(particle_slots_used(), 4);

    spawn_particles(1, 1, 0, 1.0f, 20, 19, 0, 5, 1, 0);  // slots 0-2 and 4-6
    EXPECT_EQ(particle_slots_used(), 7);
    clear_particles();
    EXPECT_EQ(active_count(), 0);
    EXPECT_EQ(particle_slots_used(), 0);
    update_particles(screen);
    EXPECT_EQ(particle_slots_used(), 0);
}

// 90 * 0.0174 is 1.566, slightly less than a right angle, so the cosine leaves 0.0048 in vx
// instead of 0. The sine is almost 1, and the vertical factor 0.623 brings vy to 0.62299.
TEST_F(Particles, DirectionNinetyIsForeshortened) {
    init_particle(particles[0], 0, 0, 90, 1.0f, 5, 0, 0);
    EXPECT_NEAR(particles[0].vx, 0.0048, 0.0001);
    EXPECT_NEAR(particles[0].vy, 0.62299, 0.00001);
}

// The strip walks from its last frame to its first as the particle ages.
TEST_F(Particles, AnimationFrameCountsDownOverItsLife) {
    const std::vector<uint32_t> colours = {test::rgb565(255, 0, 0), test::rgb565(0, 255, 0), test::rgb565(0, 0, 255),
                                           test::rgb565(255, 255, 0), test::rgb565(0, 255, 255)};
    image_set.colours[0].image = test::make_strip(1, 1, colours);
    image_set.colours[0].frames = 5;
    init_particle(particles[0], 10, 10, 0, 0.0f, 20, 0, 0);

    std::string shown;
    // The loop variable is the game's own clock, which the walk reads to find each particle's age.
    for (frame_count = 0; frame_count <= 20; ++frame_count) {
        // Without the clear, a frame that draws nothing would still show the pixel of the frame
        // before.
        test::clear(screen);
        update_particles(screen);
        const uint32_t pixel = test::pixel_at(screen, 10, 10);
        char frame = '.';
        for (size_t k = 0; k < colours.size(); ++k)
            if (pixel == colours[k]) frame = static_cast<char>('0' + k);
        shown += frame;
    }
    // The digits agree with remaining life * 5 / 20, rounded down: frame 1 has 19 left and shows
    // 4, frame 5 has 15 left and shows 3, frame 19 has 1 left and shows 0. At birth the result is
    // 5, one past the strip, so nothing is drawn; at frame 20 the particle ends.
    EXPECT_EQ(shown, ".4444333322221111000.");
    EXPECT_EQ(particles[0].active, 0);
}

struct EdgeCase {
    const char* name;
    int x, y, direction;
    int updates;
    int expected_screen;  // screen_x or screen_y after the updates
    int expected_active;
};

// WithParamInterface adds only the parameter, since Particles already brings testing::Test as a
// base.
class ParticleEdges : public Particles, public testing::WithParamInterface<EdgeCase> {};

// A particle exactly on the right or bottom edge stays; one pixel beyond, it goes.
TEST_P(ParticleEdges, LeavesOnlyPastTheEdge) {
    const EdgeCase& c = GetParam();
    init_particle(particles[0], c.x, c.y, c.direction, c.direction == 90 ? 1.0f / 0.623f : 1.0f, 100, 0, 0);
    for (int i = 0; i < c.updates; ++i) update_particle(particles[0], screen);
    EXPECT_EQ(c.direction == 90 ? particles[0].screen_y : particles[0].screen_x, c.expected_screen);
    EXPECT_EQ(particles[0].active, c.expected_active);
}

// On the left, one step from 0 gives about -0.99995, which truncates to 0 and stays; the second
// gives about -1.9999, which truncates to -1 and goes. The case names become test names, so they
// must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ParticleEdges,
                         testing::Values(EdgeCase{"RightEdgeStays", 639, 5, 0, 1, 640, 1},
                                         EdgeCase{"PastRightEdgeGoes", 639, 5, 0, 2, 641, 0},
                                         EdgeCase{"LeftTruncatesTowardZero", 0, 5, 180, 1, 0, 1},
                                         EdgeCase{"PastLeftEdgeGoes", 0, 5, 180, 2, -1, 0}),
                         [](const testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

// A particle placed at (x, y) and standing still: its screen position truncates toward zero and
// saturates at the ends of the int range (not a number gives 0), and it stays while the position
// is within [0, 640] x [0, 480].
struct PlaceCase {
    const char* name;
    float x, y;
    int32_t screen_x, screen_y;
    int active;
};

class ParticlePlaces : public Particles, public testing::WithParamInterface<PlaceCase> {};

TEST_P(ParticlePlaces, PositionAndScreenBounds) {
    const PlaceCase& c = GetParam();
    // Zero speed keeps the update from moving the particle off the position written next.
    init_particle(particles[0], 0, 0, 0, 0.0f, 100, 0, 0);
    particles[0].x = c.x;
    particles[0].y = c.y;
    update_particle(particles[0], screen);
    EXPECT_EQ(particles[0].screen_x, c.screen_x);
    EXPECT_EQ(particles[0].screen_y, c.screen_y);
    EXPECT_EQ(particles[0].active, c.active);
}

// The large values are neighbouring floats around the int limits: 2147483520 is the last float
// below 2^31, and -2147483904 the first one below -2^31. Converting a float outside the int range
// directly is undefined in C++, hence the expected saturation.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParticlePlaces,
    testing::Values(PlaceCase{"BottomEdgeStays", 5.0f, 480.0f, 5, 480, 1},
                    PlaceCase{"PastBottomEdgeGoes", 5.0f, 481.0f, 5, 481, 0},
                    PlaceCase{"JustAboveTheTopTruncatesToZeroAndStays", 5.0f, -0.5f, 5, 0, 1},
                    PlaceCase{"AboveTheTopGoes", 5.0f, -1.0f, 5, -1, 0},
                    PlaceCase{"LargestBelowTheIntRange", 2147483520.0f, 5.0f, 2147483520, 5, 0},
                    PlaceCase{"TopOfTheIntRangeSaturates", 2147483648.0f, 5.0f, INT32_MAX, 5, 0},
                    PlaceCase{"BottomOfTheIntRange", 5.0f, -2147483648.0f, 5, INT32_MIN, 0},
                    PlaceCase{"BelowTheIntRangeSaturates", 5.0f, -2147483904.0f, 5, INT32_MIN, 0},
                    PlaceCase{"InfinitelyFarSaturates", -INFINITY, 5.0f, INT32_MIN, 5, 0},
                    PlaceCase{"NotANumberGivesZeroAndStays", NAN, 5.0f, 0, 5, 1}),
    [](const testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

TEST_F(Particles, InfiniteSpeedLeavesAtOnceWithoutConvertingInfinity) {
    // Direction 10 makes both speed components infinite. Direction 0 would multiply infinity by a
    // sine of 0 and give not a number for vy, which counts as position 0.
    init_particle(particles[0], 320, 240, 10, INFINITY, 20, 0, 0);
    update_particle(particles[0], screen);
    EXPECT_EQ(particles[0].active, 0);
}

TEST_F(Particles, StampPrintsThePictureOntoTheFirstSeabedWhenLifeEnds) {
    image_set.seabed[0].image = test::make_strip(8, 8, {0});
    image_set.colours[2].image = test::make_strip(2, 2, {test::rgb565(255, 255, 255)});
    // The life of 1 ends at frame 1, the 2 picks the picture and the final 1 asks for the stamp.
    // The picture's top left corner lands on (3, 4), so its 2x2 pixels end at (4, 5) and (5, 4)
    // stays untouched.
    init_particle(particles[0], 3, 4, 0, 0.0f, 1, 2, 1);
    frame_count = 1;
    update_particle(particles[0], screen);
    EXPECT_EQ(particles[0].active, 0);
    EXPECT_EQ(test::pixel_at(image_set.seabed[0].image, 3, 4), test::rgb565(255, 255, 255));
    EXPECT_EQ(test::pixel_at(image_set.seabed[0].image, 4, 5), test::rgb565(255, 255, 255));
    EXPECT_EQ(test::pixel_at(image_set.seabed[0].image, 5, 4), 0u);
}

// Data-driven values outside what callers should pass: no division by zero, nothing drawn.
TEST_F(Particles, ZeroLifeRangeSpreadAndFramesAreHarmless) {
    const auto drawn_pixels = [] {
        int n = 0;
        for (int y = 0; y < screen->h; ++y)
            for (int x = 0; x < screen->w; ++x) n += test::pixel_at(screen, x, y) != 0;
        return n;
    };
    test::clear(screen);
    // Both frame colours are non-zero, so drawn_pixels would notice either of them on the cleared
    // screen.
    image_set.colours[0].image = test::make_strip(4, 4, {1, 2});
    image_set.colours[0].frames = 0;
    // Equal life bounds and a spread of 0 would each be a remainder by zero if used as they are.
    // The count of 0 still makes one particle.
    spawn_particles(5, 5, 0, 0.0f, 7, 7, 0, 0, 0, 0);
    EXPECT_EQ(particles[0].life, 7);
    init_particle(particles[1], 5, 5, 0, 0.0f, 0, 0, 0);
    // With its own end frame the particle would end at once. Moving it to 10 keeps it alive, so
    // that the walk has to choose a frame for a life of 0.
    particles[1].end_frame = 10;
    update_particles(screen);
    EXPECT_EQ(drawn_pixels(), 0) << "a strip of no frames draws nothing";
    image_set.colours[0].frames = 2;
    update_particles(screen);
    EXPECT_EQ(drawn_pixels(), 0) << "a life of 0 draws nothing, nor does the frame of a birth";
    frame_count = 4;  // particle 0 is half-way through its life: its first frame is drawn
    update_particles(screen);
    // Particle 0 has 3 of its 7 frames left, and 3 * 2 / 7 rounds down to frame 0: a 4x4 block of
    // colour 1.
    EXPECT_EQ(drawn_pixels(), 16);
    EXPECT_EQ(test::pixel_at(screen, 5, 5), 1u);
}

struct ClampCase {
    const char* name;
    float vx, vy;
    int max_length;
    float ex, ey;
};

class Clamp : public testing::TestWithParam<ClampCase> {};

TEST_P(Clamp, ScalesOnlyLongerVectors) {
    const ClampCase& c = GetParam();
    // The clamp changes its arguments in place, so it works on copies of the constant case.
    float vx = c.vx, vy = c.vy;
    clamp_vector_length(vx, vy, c.max_length);
    EXPECT_NEAR(vx, c.ex, 1e-5);
    EXPECT_NEAR(vy, c.ey, 1e-5);
}

// The vector (3, 4) has length 5, so a limit of 2 scales it by 0.4 to (1.2, 1.6). The zero vector
// must not be scaled at all, as 0 / 0 would give not a number.
INSTANTIATE_TEST_SUITE_P(Cases, Clamp,
                         testing::Values(ClampCase{"ShorterStays", 3, 4, 10, 3, 4},
                                         ClampCase{"EqualStays", 3, 4, 5, 3, 4},
                                         ClampCase{"LongerScaled", 3, 4, 2, 1.2f, 1.6f},
                                         ClampCase{"ZeroLimitStops", 3, 4, 0, 0, 0},
                                         ClampCase{"ZeroVectorStays", 0, 0, 0, 0, 0}),
                         [](const testing::TestParamInfo<ClampCase>& info) { return std::string(info.param.name); });

}  // namespace

TEST_F(Particles, AFrameOfTheLevelLoopFindsTheSameFreeSlots) {
    for (Particle& p : particles) p.active = 1;
    particles[10].active = 0;
    particles[4000].active = 0;
    begin_particle_frame();
    spawn_particles(1, 1, 0, 1.0f, 20, 19, 0, 0, 1, 0);  // slot 10
    spawn_particles(1, 1, 0, 1.0f, 20, 19, 0, 0, 1, 0);  // slot 4000, searched from past slot 10
    // Ending the particle through update_particle, not by clearing its flag, lets the running
    // search learn that slot 5 is free although it has already passed it.
    particles[5].end_frame = frame_count;
    update_particle(particles[5], screen);               // a slot in front of the search is freed
    spawn_particles(1, 1, 0, 1.0f, 20, 19, 0, 0, 1, 0);  // and found again
    spawn_particles(1, 1, 0, 1.0f, 20, 19, 0, 0, 1, 0);  // the pool is full: nothing happens
    end_particle_frame();
    EXPECT_EQ(active_count(), MAX_PARTICLES);
    EXPECT_EQ(particles[10].life, 19);
    EXPECT_EQ(particles[4000].life, 19);
    EXPECT_EQ(particles[5].life, 19);
    EXPECT_EQ(game_rand_state(), [] {
        reset_game_rand(1);
        // Six draws are two for each of the three bursts that find a slot; the burst on the full
        // pool adds none.
        for (int i = 0; i < 6; ++i) game_rand();
        return game_rand_state();
    }());

    // Outside a frame a search starts at slot 0 again, whatever was changed in between.
    particles[2].active = 0;
    // Bounds of 18 and 17 fix the life at 17, which tells this burst from the earlier ones with
    // 19.
    spawn_particles(1, 1, 0, 1.0f, 18, 17, 0, 0, 1, 0);
    EXPECT_EQ(particles[2].life, 17);
}

TEST_F(Particles, OnePixelFillsStayInsideTheClippingRectangle) {
    test::clear(screen);
    // The rectangle covers columns and rows 10 to 14, so column 15 is the first one outside.
    SDL_Rect clip = {10, 10, 5, 5};
    SDL_SetClipRect(screen, &clip);
    fill_pixel(screen, 12, 12, 0xF800);
    fill_pixel(screen, 9, 12, 0x07E0);   // left of the clipping rectangle
    fill_pixel(screen, 15, 14, 0x07E0);  // just right of it
    // A null rectangle makes SDL clip to the whole surface again, so the last pixel at (639, 479)
    // can be filled.
    SDL_SetClipRect(screen, nullptr);
    fill_pixel(screen, 639, 479, 0x001F);
    fill_pixel(screen, 640, 0, 0x07E0);  // off the screen
    EXPECT_EQ(test::pixel_at(screen, 12, 12), 0xF800u);
    EXPECT_EQ(test::pixel_at(screen, 9, 12), 0u);
    EXPECT_EQ(test::pixel_at(screen, 15, 14), 0u);
    EXPECT_EQ(test::pixel_at(screen, 639, 479), 0x001Fu);
}
