// A whole session played with a pad alone, on the real path: a virtual pad inside SDL 2, read by
// the game through sdl12-compat and its own platform, from the intro to the credits. The shipped
// game (a copy of the game folder) runs in this process; the clock is virtual, so the frames run
// as fast as they compute, and the player acts whenever the game waits or a frame ends: it starts
// a new game from the menu, answers every screen with a pad button, plays two levels with the
// right stick and the trigger (pausing and resuming once with Start), leaves the third with Back,
// picks its name for the top ten with the letter picker and leaves the menu by EXIT.
//
// Where the machine's SDL 2 has no virtual joysticks the program fails with one line saying so.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "game/autoplay/autoplay.h"
#include "game/core/core.h"
#include "game/level/level.h"
#include "game/menu/menu.h"
#include "game/session/session.h"
#include "game/submarine/submarine.h"
#include "game/weapons/weapons.h"
#include "launch_words.h"
#include "support/support.h"
#include "virtual_pad.h"

namespace {

namespace fs = std::filesystem;

test::VirtualPads pads;
int player_pad = -1;

// A screen that has waited this often with nothing left to press waits for ever.
constexpr int MOST_IDLE_WAITS = 2000;
constexpr int LEVELS_WON = 2;        // then Back leaves the next one
constexpr int PAUSE_AT_FRAME = 200;  // of the first level
constexpr int LEAVE_AT_FRAME = 100;  // of the level after the won ones
constexpr int ON_TARGET = 6;         // pixels: near enough to pull the trigger

enum class Phase { start,
                   levels,
                   name,
                   after };

// The game's clock and the pad player: the game's events, keys and pads are SDL's own; only time is
// virtual, and each wait or frame end lets the player move the pad.
class PadPlayer : public Platform {
public:
    explicit PadPlayer(Platform& real) : real_(real) {}

    uint32_t ticks() override { return now_; }
    void delay(uint32_t milliseconds) override {
        now_ += milliseconds;
        if (phase_ == Phase::levels) play_frame();
        if (phase_ == Phase::name) act();  // the name entry reads the pad between short delays
    }
    bool poll_event(SDL_Event& event) override { return real_.poll_event(event); }
    bool wait_event(SDL_Event& event) override {
        for (int idle = 0; idle < MOST_IDLE_WAITS; ++idle) {
            if (real_.poll_event(event)) return true;
            now_ += 10;
            if (actions_.empty()) answer_screen();
            act();
        }
        ADD_FAILURE() << "a screen waited for ever (phase " << int(phase_) << ", level " << levels_started << ")";
        // Leave the game the way a stop does.
        throw GameStopped{};
    }
    const uint8_t* key_state() override { return real_.key_state(); }
    uint8_t mouse_state(int* x, int* y) override { return real_.mouse_state(x, y); }
    const PadState& pad_state() override { return real_.pad_state(); }
    int open_pads() override {
        const int opened = real_.open_pads();
        pads_opened.push_back(opened);
        return opened;
    }
    void warp_mouse(int x, int y) override { real_.warp_mouse(x, y); }

    // What happened, for the checks.
    int levels_started = 0;
    int aimed_frames = 0;    // frames in which the right stick moved the crosshair
    int trigger_frames = 0;  // frames with the right trigger held
    int pauses = 0;
    int32_t frame_at_pause = -1, frame_at_resume = -1;
    bool left_with_back = false;
    std::vector<int> pads_opened;

private:
    void tap(PadButton button) {
        actions_.push_back({button, true});
        actions_.push_back({button, false});
    }
    void act() {
        if (actions_.empty()) return;
        const auto [button, down] = actions_.front();
        actions_.pop_front();
        pads.set_button(player_pad, button, down);
    }

    // A screen waits with nothing left to press: what it wants depends on where the run is.
    void answer_screen() {
        switch (phase_) {
            case Phase::start:  // the menu, NEW GAME highlighted
                tap(PAD_A);
                phase_ = Phase::levels;
                break;
            case Phase::levels:
                if (pausing_) {
                    // The pause: let go of the Start that opened it, then press it again.
                    pausing_ = false;
                    ++pauses;
                    frame_at_resume = frame_count;
                    actions_.push_back({PAD_START, false});
                    tap(PAD_START);
                } else if (left_with_back || vessel.alive == 0) {
                    // The game-over screen; the name entry follows for a score in the top ten.
                    release_play();
                    tap(PAD_A);
                    phase_ = top_ten_qualifies(score) ? Phase::name : Phase::after;
                    if (phase_ == Phase::name) {
                        // The letter shown first is A: up twice to C, take it; the next starts at A
                        // again: up once to B, take it, and Start.
                        for (PadButton b : {PAD_DPAD_UP, PAD_DPAD_UP, PAD_A, PAD_DPAD_UP, PAD_A, PAD_START}) tap(b);
                    }
                } else {
                    // The prepare screen or the level-completed one.
                    release_play();
                    tap(PAD_A);
                }
                break;
            case Phase::name:
                phase_ = Phase::after;
                [[fallthrough]];
            case Phase::after:
                // The top ten if it is shown (B ends it; in the menu it does nothing), then up from
                // NEW GAME round to EXIT, and A.
                if (!leaving_) {
                    for (PadButton b : {PAD_B, PAD_DPAD_UP, PAD_A}) tap(b);
                    leaving_ = true;
                }
                break;
        }
    }

    void release_play() {
        pads.set_axis(player_pad, PAD_RIGHT_X, 0);
        pads.set_axis(player_pad, PAD_RIGHT_Y, 0);
        pads.set_axis(player_pad, PAD_RIGHT_TRIGGER, test::VirtualPads::TRIGGER_AT_REST);
        pads.set_button(player_pad, PAD_BACK, false);
    }

    // The end of a level frame: the player reads the game and sets the pad for the next one.
    void play_frame() {
        if (frame_count < last_frame_) ++levels_started;  // a new level has begun
        const bool moved = last_frame_ != INT32_MAX && frame_count != last_frame_;
        if (moved && (mouse_x != last_x_ || mouse_y != last_y_) && stick_pushed_) ++aimed_frames;
        last_frame_ = frame_count;
        last_x_ = mouse_x;
        last_y_ = mouse_y;
        if (!moved) return;  // the loading pause, not a frame of play

        if (levels_started > LEVELS_WON && frame_count >= LEAVE_AT_FRAME) {
            pads.set_button(player_pad, PAD_BACK, true);
            left_with_back = true;
            return;
        }
        if (levels_started == 1 && frame_count == PAUSE_AT_FRAME && pauses == 0) {
            pads.set_button(player_pad, PAD_START, true);
            pausing_ = true;
            frame_at_pause = frame_count;
            return;
        }
        // The nearest monster on the surface, aimed at with the stick; the trigger once on it.
        const HumanPlayer::Sight s = HumanPlayer::look();
        const HumanPlayer::Sight::Monster* target = nullptr;
        double nearest = 1e18;
        for (const HumanPlayer::Sight::Monster& m : s.monsters) {
            if (m.depth > 0) continue;
            const double d = std::hypot(m.x - s.vessel_x, m.y - s.vessel_y);
            if (d < nearest) {
                nearest = d;
                target = &m;
            }
        }
        int16_t stick_x = 0, stick_y = 0;
        bool fire = false;
        if (target) {
            const int tx = std::clamp(int(std::lround(target->x)), 0, SCREEN_WIDTH - 1);
            const int ty = std::clamp(int(std::lround(target->y)), 0, SCREEN_HEIGHT - 1);
            fire = std::hypot(tx - mouse_x, ty - mouse_y) <= ON_TARGET;
            const HumanPlayer::StickPush push = HumanPlayer::stick_towards(mouse_x, mouse_y, tx, ty);
            stick_x = push.x;
            stick_y = push.y;
        }
        stick_pushed_ = stick_x != 0 || stick_y != 0;
        pads.set_axis(player_pad, PAD_RIGHT_X, stick_x);
        pads.set_axis(player_pad, PAD_RIGHT_Y, stick_y);
        pads.set_axis(player_pad, PAD_RIGHT_TRIGGER, fire ? int16_t(32767) : test::VirtualPads::TRIGGER_AT_REST);
        if (fire) ++trigger_frames;
    }

    Platform& real_;
    uint32_t now_ = 1000;
    Phase phase_ = Phase::start;
    std::deque<std::pair<PadButton, bool>> actions_;
    bool pausing_ = false, leaving_ = false, stick_pushed_ = false;
    int32_t last_frame_ = INT32_MAX, last_x_ = 0, last_y_ = 0;
};

TEST(PadSession, IntroMenuTwoLevelsPauseGameOverNameTopTenWithThePadAlone) {
    test::TempFolder folder;
    for (const fs::directory_entry& entry : fs::directory_iterator(KELPWAR_DIST_DIR))
        fs::copy(entry.path(), fs::path(folder.path()) / entry.path().filename(),
                 fs::copy_options::recursive | fs::copy_options::copy_symlinks);

    Platform& real = platform();
    PadPlayer player(real);
    set_platform(&player);
    std::string program = "kelpwar", token = KELPWAR_LAUNCH_TOKEN;
    std::vector<char*> argv = {program.data(), token.data()};
    int status = -1;
    {
        test::CapturedOutput quiet;
        status = kelpwar_main(int(argv.size()), argv.data());
    }
    set_platform(nullptr);
    // The game's SDL_Quit stopped all of SDL 2 and freed the virtual pads with it.
    pads.forget();

    std::printf("pad session: %d levels started, %d frames aimed with the stick, %d with the trigger held, paused "
                "at frame %d, score %d\n",
                player.levels_started, player.aimed_frames, player.trigger_frames, player.frame_at_pause, score);
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(player.pads_opened.empty());
    for (int opened : player.pads_opened) EXPECT_GE(opened, 1) << "the menu found no pad";
    EXPECT_EQ(player.levels_started, LEVELS_WON + 1) << "the pad player did not win two levels";
    EXPECT_TRUE(player.left_with_back);
    EXPECT_GT(player.aimed_frames, 100) << "the right stick hardly moved the crosshair";
    EXPECT_GT(player.trigger_frames, 0);
    EXPECT_EQ(player.pauses, 1);
    // Start, pressed at the end of a frame, pauses the next one before it is counted.
    EXPECT_EQ(player.frame_at_resume, player.frame_at_pause) << "the level went on while paused";
    const std::string top_ten = "\n" + test::read_file("SCRIPT/topten.scr");
    EXPECT_NE(top_ten.find("\nCB "), std::string::npos) << "no name picked with the pad in the top ten:" << top_ten;
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::string error;
    player_pad = pads.start_with_a_pad(error);
    if (player_pad < 0) {
        std::printf("FAIL: %s\n", error.c_str());
        return 1;
    }
    return RUN_ALL_TESTS();
}
