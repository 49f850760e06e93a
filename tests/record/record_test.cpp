// A run written down by the recorder and played again from the file: the same state in every
// frame, and the answers exactly as they were given.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "autoplay/campaign.h"
#include "autoplay/difficulty.h"
#include "game/autoplay/autoplay.h"
#include "game/level/level.h"
#include "game/record/record.h"
#include "game/session/session.h"
#include "support/support.h"

namespace {

constexpr int PLAYED_FRAMES = 600;  // then the autoplayer leaves with Escape

// Notes the state at the end of every frame: the first time the level looks at the clock after
// it (whether or not the frame then waits).
template <typename Input>
class Hashed : public Input {
public:
    using Input::Input;
    uint32_t ticks() override {
        note();
        return Input::ticks();
    }
    void delay(uint32_t milliseconds) override {
        note();
        Input::delay(milliseconds);
    }
    std::vector<uint64_t> states;

private:
    void note() {
        // Frames 1, 2, ... of the level in turn: not the frame count the level before left.
        if (frame_count != int32_t(states.size()) + 1) return;
        states.push_back(frame_state_hash());
        parts.push_back(frame_state_parts());
    }

public:
    std::vector<FrameStateParts> parts;
};

class RecordedLevel : public testing::Test {
protected:
    void SetUp() override { autoplay::reset_for_run(); }
    void TearDown() override {
        set_platform(nullptr);
        autoplay::reset_for_run();
    }

    // Loads what a level needs and plays the last shipped level with the tape as the input; a
    // later run of the same session (fresh false) starts from whatever the run before it left.
    int play(RunTape& tape, bool fresh = true, int level = -1) {
        if (fresh) autoplay::reset_for_run();
        autoplay::InFolder folder(KELPWAR_DIST_DIR);
        EXPECT_TRUE(folder.entered());
        test::CapturedOutput quiet;
        load_settings("SCRIPT/misc.scr");
        load_level_list("SCRIPT/levels.scr");
        load_menu(menu, "SCRIPT/menu.scr");
        current_level = level < 0 ? level_count - 1 : level;
        score = 0;
        laser_energy = settings.laser_energy_start;
        set_platform(&tape);
        int result = LEVEL_LOST;
        try {
            load_level_on_tape(&tape);
            result = play_level();
            tape.run_ended(result, frame_count, false);
        } catch (const GameStopped&) {
        }
        set_platform(nullptr);
        free_level();
        free_menu(menu);
        return result;
    }

    RunHeader header() {
        RunHeader h;
        h.game_version = "test";
        h.directory = "LEVEL";
        return h;
    }
    test::DummyScreen display;
};

TEST_F(RecordedLevel, PlaysBackWithTheSameStateInEveryFrame) {
    Hashed<AutoPlayer> pilot(PLAYED_FRAMES);
    std::string bytes;
    {
        RunRecorder recorder(pilot, header());
        pilot.begin_level();
        play(recorder);
        bytes = recorder.text();
    }
    ASSERT_GE(pilot.states.size(), size_t(PLAYED_FRAMES));
    Recording recording;
    std::string error;
    ASSERT_TRUE(read_recording(bytes, recording, error)) << error;
    EXPECT_TRUE(recording.ended);
    EXPECT_TRUE(recording.cut.empty()) << recording.cut;
    std::printf("%zu frames recorded in %zu bytes\n", pilot.states.size(), bytes.size());

    Hashed<RunPlayer> player(recording, PlayMode::FAST, nullptr);
    play(player);
    EXPECT_TRUE(player.finished()) << player.stopped();
    ASSERT_EQ(player.states.size(), pilot.states.size());
    for (size_t i = 0; i < pilot.states.size(); ++i) ASSERT_EQ(player.states[i], pilot.states[i]) << "frame " << i + 1;
}

// The second run of a session starts from what the first left behind (the random generator, the
// crosshair, the cannon's heat, ...): its recording alone, played in a fresh game, plays it.
TEST_F(RecordedLevel, ALaterRunOfASessionPlaysBackFromItsRecordingAlone) {
    {
        AutoPlayer first(300);
        RunRecorder recorder(first, header());
        first.begin_level();
        play(recorder);
    }
    Hashed<AutoPlayer> pilot(400);
    std::string bytes;
    {
        RunHeader h = header();
        h.random = game_rand_state();
        h.pointer_x = mouse_x;
        h.pointer_y = mouse_y;
        begin_run(h.pointer_x, h.pointer_y);
        RunRecorder recorder(pilot, h);
        pilot.begin_level();
        play(recorder, false, 0);
        bytes = recorder.text();
    }
    Recording recording;
    std::string error;
    ASSERT_TRUE(read_recording(bytes, recording, error)) << error;
    autoplay::reset_for_run();
    reset_game_rand(recording.header.random);
    begin_run(recording.header.pointer_x, recording.header.pointer_y);
    Hashed<RunPlayer> player(recording, PlayMode::FAST, nullptr);
    play(player, false, 0);
    EXPECT_TRUE(player.finished()) << player.stopped();
    for (size_t i = 0; i < pilot.states.size() && i < player.states.size(); ++i) {
        std::string parts;
        for (int p = 0; p < STATE_PART_COUNT; ++p)
            if (player.parts[i][p] != pilot.parts[i][p]) parts += std::string(" ") + state_part_name(p);
        ASSERT_EQ(player.states[i], pilot.states[i]) << "frame " << i + 1 << ", differing in" << parts;
    }
    EXPECT_EQ(player.states.size(), pilot.states.size());
}

// A pad as SDL gives it: every axis that moves also sends its motion as an event, and the
// player's own input only says where the axes are.
class PadWithEvents : public Platform {
public:
    explicit PadWithEvents(Platform& inner) : inner_(inner) {}
    uint32_t ticks() override { return inner_.ticks(); }
    void delay(uint32_t milliseconds) override {
        inner_.delay(milliseconds);
        const PadState& now = inner_.pad_state();
        for (int axis = 0; axis < PAD_AXIS_COUNT; ++axis)
            if (now.axes[axis] != last_.axes[axis]) queued_.push_back(pad_axis_event(PadAxis(axis), now.axes[axis]));
        last_ = now;
    }
    bool poll_event(SDL_Event& event) override {
        if (queued_.empty()) return inner_.poll_event(event);
        event = queued_.front();
        queued_.erase(queued_.begin());
        return true;
    }
    bool wait_event(SDL_Event& event) override { return poll_event(event) || inner_.wait_event(event); }
    const uint8_t* key_state() override { return inner_.key_state(); }
    uint8_t mouse_state(int* x, int* y) override { return inner_.mouse_state(x, y); }
    const PadState& pad_state() override { return inner_.pad_state(); }
    int open_pads() override { return inner_.open_pads(); }

private:
    Platform& inner_;
    PadState last_;
    std::vector<SDL_Event> queued_;
};

// What a run costs on disk: the human-like player, who moves the mouse or the sticks most of the
// time, over the first levels, with a pad's axis motions arriving as events as they do from SDL.
// Every recording plays back with the same state in every frame, pads and all.
// Several levels played twice: a campaign case, run in the normal build only.
class HumanLikeRecording : public RecordedLevel {};

TEST_F(HumanLikeRecording, TenMinutesOfPlayTakeWellUnder100KBAndPlayBack) {
    for (const HumanPlayer::Hand hand : {HumanPlayer::Hand::mouse, HumanPlayer::Hand::pad}) {
        const char* name = hand == HumanPlayer::Hand::pad ? "pad" : "mouse";
        size_t bytes = 0;
        int64_t frames = 0;
        for (int level = 0; level < 3; ++level) {
            autoplay::InFolder folder(KELPWAR_DIST_DIR);
            {
                test::CapturedOutput quiet;
                load_menu(menu, "SCRIPT/menu.scr");
            }
            Hashed<HumanPlayer> player(7 + uint32_t(level), autoplay::DIFFICULTY_FRAME_LIMIT, hand);
            std::string text;
            autoplay::Try played;
            {
                PadWithEvents pad(player);
                RunRecorder recorder(pad, header());
                set_platform(&recorder);
                played = autoplay::play_from_start(level, 1, player);
                set_platform(nullptr);
                recorder.run_ended(played.won ? LEVEL_WON : LEVEL_LOST, played.frames, false);
                text = recorder.text();
            }
            frames += played.frames;
            bytes += text.size() - header_text(header()).size();

            Recording recording;
            std::string error;
            ASSERT_TRUE(read_recording(text, recording, error)) << error;
            struct Replay : Hashed<RunPlayer> {
                using Hashed<RunPlayer>::Hashed;
                void begin_level() {}
                PlayTally tally() const { return {}; }
            } replay(recording, PlayMode::FAST, nullptr);
            set_platform(&replay);
            const autoplay::Try again = autoplay::play_from_start(level, 1, replay);
            replay.run_ended(again.won ? LEVEL_WON : LEVEL_LOST, again.frames, false);
            set_platform(nullptr);
            EXPECT_TRUE(replay.finished()) << name << " level " << level << ": " << replay.stopped();
            EXPECT_EQ(replay.states, player.states) << name << " level " << level;
            {
                test::CapturedOutput quiet;
                free_menu(menu);
            }
        }
        const double per_ten_minutes = double(bytes) / double(frames) * 24000.0;
        std::printf("%s: %lld frames in %zu bytes: %.0f bytes for ten minutes\n", name, (long long)frames, bytes,
                    per_ten_minutes);
        // A stick held off centre moves two axes almost every frame: that costs most.
        EXPECT_LT(per_ten_minutes, hand == HumanPlayer::Hand::pad ? 80000.0 : 50000.0);
    }
}

}  // namespace
