// Deterministic replays of a shipped level: the autoplayer plays six hundred frames of the last
// level (firing monsters, the enemy plane, a weapon change) and records its input;
// that recording played twice from the same start gives the same state in every frame, and the
// same as the game the autoplayer played. The state of a frame is a hash over the vessel, the
// monsters, the shots, the planes, the bonuses, the particles, the run's numbers, the random
// generator and the pixels of the screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "autoplay/autoplayer.h"
#include "autoplay/campaign.h"
#include "game/bonuses/bonuses.h"
#include "game/effects/effects.h"
#include "game/planes/planes.h"
#include "support/scripted_platform.h"
#include "support/support.h"

namespace {

// FNV-1a over the values fed to it, one by one (never whole records: their padding is not state).
class StateHash {
public:
    template <typename T>
    void add(const T& value) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes) hash_ = (hash_ ^ b) * 1099511628211ull;
    }
    // A surface's pixels, row by row (the pitch may hold bytes that are not pixels).
    void add_pixels(SDL_Surface* s) {
        if (!s) return;
        SDL_LockSurface(s);
        const int row = s->w * s->format->BytesPerPixel;
        for (int y = 0; y < s->h; ++y) {
            const auto* p = static_cast<const unsigned char*>(s->pixels) + y * s->pitch;
            uint64_t word = 0;
            for (int x = 0; x + 8 <= row; x += 8) {
                std::memcpy(&word, p + x, 8);
                hash_ = (hash_ ^ word) * 1099511628211ull;
            }
        }
        SDL_UnlockSurface(s);
    }
    uint64_t value() const { return hash_; }

private:
    uint64_t hash_ = 14695981039346656037ull;
};

uint64_t frame_state() {
    StateHash h;
    h.add(frame_count);
    h.add(score);
    h.add(heat);
    h.add(laser_energy);
    h.add(mouse_x);
    h.add(mouse_y);
    h.add(game_rand_state());
    h.add(turn_speed);
    h.add(vessel.x);
    h.add(vessel.y);
    h.add(vessel.angle);
    h.add(vessel.lives);
    h.add(vessel.alive);
    h.add(vessel.death_frame);
    h.add(vessel.current_weapon);
    h.add(vessel.last_switch_frame);
    for (int32_t until : vessel.reload_until) h.add(until);
    for (const LiveMonster& m : live_monsters) {
        h.add(m.active);
        if (!m.active) continue;
        for (float f : {m.x, m.y, m.vx, m.vy}) h.add(f);
        for (int32_t i : {m.kind, m.heading, m.health, m.depth, m.dying_frame, m.carried_bonus}) h.add(i);
    }
    for (int t = 0; t <= last_monster_type; ++t) h.add(monsters[t].killed);
    for (const Projectile& p : projectiles) {
        h.add(p.active);
        h.add(p.splash_frame);
        if (!p.active) continue;
        for (float f : {p.x, p.y, p.vx, p.vy}) h.add(f);
        for (int32_t i : {p.height, p.weapon, p.angle, p.owner, p.travelled}) h.add(i);
    }
    for (const Plane& p : planes) {
        h.add(p.active);
        if (!p.active) continue;
        for (float f : {p.x, p.y}) h.add(f);
        for (int32_t i : {p.direction, p.shots, p.next_shot_frame}) h.add(i);
    }
    for (const BonusItem& b : bonus_items) {
        h.add(b.active);
        if (!b.active) continue;
        for (int32_t i : {b.kind, b.taken, b.expire_frame, b.screen_x, b.screen_y}) h.add(i);
    }
    for (const Particle& p : particles) {
        h.add(p.active);
        if (!p.active) continue;
        for (float f : {p.x, p.y, p.vx, p.vy}) h.add(f);
        h.add(p.end_frame);
    }
    h.add_pixels(screen);
    return h.value();
}

// The autoplayer, noting the state at the end of every frame before it plans the next.
class HashedAutoplayer : public autoplay::Autoplayer {
public:
    using Autoplayer::Autoplayer;
    void delay(uint32_t milliseconds) override {
        states.push_back(frame_state());
        Autoplayer::delay(milliseconds);
    }
    std::vector<uint64_t> states;
};

// A recording played back, noting the state at the end of every frame.
class HashedPlayback : public test::ScriptedPlatform {
public:
    using ScriptedPlatform::ScriptedPlatform;
    void delay(uint32_t milliseconds) override {
        states.push_back(frame_state());
        ScriptedPlatform::delay(milliseconds);
    }
    std::vector<uint64_t> states;
};

// The first frame at which two runs differ, or -1.
int first_difference(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b) {
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i]) return static_cast<int>(i);
    return a.size() == b.size() ? -1 : static_cast<int>(std::min(a.size(), b.size()));
}

constexpr int REPLAY_FRAMES = 600;  // then the autoplayer leaves with Escape

class ShippedReplay : public testing::Test {
protected:
    void SetUp() override { autoplay::reset_for_run(); }
    void TearDown() override { autoplay::reset_for_run(); }

    // Plays the last shipped level from a fresh start with input.
    autoplay::LevelResult play(test::ScriptedPlatform& input) {
        autoplay::reset_for_run();
        autoplay::InFolder folder(KELPWAR_DIST_DIR);
        EXPECT_TRUE(folder.entered());
        std::vector<autoplay::LevelResult> results = autoplay::play_levels(input, last_level(), last_level());
        return results.empty() ? autoplay::LevelResult{} : results.front();
    }
    int last_level() {
        autoplay::InFolder folder(KELPWAR_DIST_DIR);
        test::CapturedOutput quiet;
        load_level_list("SCRIPT/levels.scr");
        return level_count - 1;
    }
    test::DummyScreen display;
};

TEST_F(ShippedReplay, TheSameInputGivesTheSameStateInEveryFrame) {
    HashedAutoplayer live(REPLAY_FRAMES);
    const autoplay::LevelResult played = play(live);
    const std::vector<test::InputFrame> recording = live.recording();

    ASSERT_GE(played.frames, REPLAY_FRAMES);
    EXPECT_GT(played.tally.shells, 10) << "the recording should hold some fighting";
    EXPECT_GT(played.tally.weapon_switches, 0);
    std::printf("recorded %d frames: %d clicks, %d shells, %d weapon changes, %d steered frames, %d plane calls\n",
                played.frames, played.tally.clicks, played.tally.shells, played.tally.weapon_switches,
                played.tally.steered, played.tally.plane_calls);
    ASSERT_GE(live.states.size(), size_t(REPLAY_FRAMES));

    HashedPlayback first(recording);
    const autoplay::LevelResult once = play(first);
    EXPECT_FALSE(first.ran_out());
    HashedPlayback second(recording);
    const autoplay::LevelResult twice = play(second);
    EXPECT_FALSE(second.ran_out());

    EXPECT_EQ(first_difference(first.states, second.states), -1) << "two playbacks part at this frame";
    EXPECT_EQ(first_difference(live.states, first.states), -1) << "the playback parts from the live game here";
    EXPECT_EQ(once.score, twice.score);
    EXPECT_EQ(once.frames, played.frames);
    EXPECT_EQ(once.killed, played.killed);
    // The hash follows the game: it changes from frame to frame.
    int changes = 0;
    for (size_t i = 1; i < first.states.size(); ++i) changes += first.states[i] != first.states[i - 1];
    EXPECT_GT(changes, REPLAY_FRAMES - 10);
}

// A replay holds only while nothing reseeds the generator: the same input from another state of
// it plays another game.
TEST_F(ShippedReplay, AnotherRandomStartPlaysAnotherGame) {
    HashedAutoplayer live(REPLAY_FRAMES);
    play(live);
    const std::vector<test::InputFrame> recording = live.recording();

    HashedPlayback other(recording);
    autoplay::reset_for_run();
    {
        autoplay::InFolder folder(KELPWAR_DIST_DIR);
        reset_game_rand(12345);
        autoplay::play_levels(other, last_level(), last_level());
    }
    EXPECT_NE(first_difference(live.states, other.states), -1);
}

}  // namespace
