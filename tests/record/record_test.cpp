// A run written down by the recorder and played again from the file: the same state in every
// frame, and the answers exactly as they were given.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "autoplay/autoplayer.h"
#include "autoplay/campaign.h"
#include "autoplay/state_hash.h"
#include "game/record/record.h"
#include "support/scripted_platform.h"
#include "support/support.h"

namespace {

using autoplay::frame_state;

constexpr int PLAYED_FRAMES = 600;  // then the autoplayer leaves with Escape

// Notes the state at the end of every frame (the level waits for its next frame then).
template <typename Input>
class Hashed : public Input {
public:
    using Input::Input;
    void delay(uint32_t milliseconds) override {
        states.push_back(frame_state());
        Input::delay(milliseconds);
    }
    std::vector<uint64_t> states;
};

class RecordedLevel : public testing::Test {
protected:
    void SetUp() override { autoplay::reset_for_run(); }
    void TearDown() override {
        set_platform(nullptr);
        autoplay::reset_for_run();
    }

    // Loads what a level needs and plays the last shipped level with the tape as the input.
    int play(RunTape& tape) {
        autoplay::reset_for_run();
        autoplay::InFolder folder(KELPWAR_DIST_DIR);
        EXPECT_TRUE(folder.entered());
        test::CapturedOutput quiet;
        load_settings("SCRIPT/misc.scr");
        load_level_list("SCRIPT/levels.scr");
        load_menu(menu, "SCRIPT/menu.scr");
        current_level = level_count - 1;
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
    Hashed<autoplay::Autoplayer> pilot(PLAYED_FRAMES);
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

}  // namespace
