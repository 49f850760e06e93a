// The golden replay file: a recording of the game's own format, written by its recorder, whose
// frame checks and end read back as they were written; one that is not a whole golden replay is
// refused with what is wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "autoplay/golden_replay.h"

namespace {

RunHeader golden_header() {
    RunHeader h;
    h.game_version = KELPWAR_VERSION;
    h.content = 0x0123456789abcdefull;
    h.effect1 = h.effect2 = 1;
    h.start = RunStart::CODE;
    h.level = 1;
    h.directory = "LEVEL2";
    h.score = 2500;
    h.planes = 5;
    return h;
}

// A level of three frames written as record_golden writes one: the load, each frame's input and
// its check, the end.
std::string three_frames(bool with_end = true, int words = STATE_PART_COUNT) {
    ScriptedPlatform input({InputFrame{}, InputFrame{}, InputFrame{}});
    RunRecorder recorder(input, golden_header());
    recorder.level_loaded(1, "LEVEL2", 0xfeedull);
    for (int32_t frame = 1; frame <= 3; ++frame) {
        SDL_Event event;
        recorder.poll_event(event);
        recorder.key_state();
        std::vector<uint32_t> check;
        for (int p = 0; p < words; ++p) check.push_back(0x11111111u * static_cast<uint32_t>(frame) + p);
        recorder.frame_check(frame, check);
    }
    if (with_end) recorder.run_ended(LEVEL_WON, 3, false);
    return recorder.text();
}

TEST(GoldenReplayFile, FrameChecksAndEndReadBackAsWritten) {
    autoplay::GoldenReplay g;
    std::string error;
    ASSERT_TRUE(autoplay::read_golden(three_frames(), g, error)) << error;
    EXPECT_EQ(g.directory(), "LEVEL2");
    EXPECT_EQ(g.header().score, 2500);
    EXPECT_EQ(g.header().planes, 5);
    EXPECT_EQ(g.level_digest, 0xfeedull);
    EXPECT_TRUE(g.won);
    EXPECT_EQ(g.last_frame, 3);
    ASSERT_EQ(g.checks.size(), 3u);
    for (int32_t frame = 1; frame <= 3; ++frame) {
        const autoplay::FrameSample& s = g.checks[static_cast<size_t>(frame - 1)];
        EXPECT_EQ(s.frame, frame);
        for (int p = 0; p < STATE_PART_COUNT; ++p)
            EXPECT_EQ(s.parts[static_cast<size_t>(p)], 0x11111111u * static_cast<uint32_t>(frame) + p);
    }
}

TEST(GoldenReplayFile, WhatIsNoWholeGoldenReplayIsRefused) {
    const std::string whole = three_frames();
    std::string started_new = whole;
    started_new.replace(started_new.find("start code"), 10, "start new-game");
    struct Case {
        const char* what;
        std::string bytes;
        std::string error;
    };
    const Case cases[] = {
        {"no end", three_frames(false), "the recording has no end"},
        {"cut short", whole.substr(0, whole.size() - 20), "the recording is cut short after "},
        {"eight words", three_frames(true, 8), "the check of frame 1 holds 8 words, not one per part"},
        {"a new game", started_new, "a golden replay starts its level by the level's code"},
        {"not a recording", "golden-replay 1\n", "not a Kelpwar recording"},
    };
    for (const Case& c : cases) {
        autoplay::GoldenReplay g;
        std::string error;
        EXPECT_FALSE(autoplay::read_golden(c.bytes, g, error)) << c.what;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.what << ": " << error;
    }
}

// The game's own player stops a golden replay where its level ended and the run would go on (the
// next level's loading, or the name entry after the last level), as a recording cut short there;
// asked on at another frame, the recording does not fit.
TEST(GoldenReplayFile, ThePlayerEndsItWhereTheRunGoesOn) {
    Recording recording;
    std::string error;
    ASSERT_TRUE(read_recording(three_frames(), recording, error)) << error;
    const int32_t before = frame_count;
    for (const int32_t at : {3, 2}) {
        RunPlayer player(recording, PlayMode::FAST, nullptr);
        player.level_loaded(1, "LEVEL2", 0xfeedull);
        for (int32_t frame = 1; frame <= 3; ++frame) {
            SDL_Event event;
            EXPECT_FALSE(player.poll_event(event));
            player.key_state();
        }
        frame_count = at;
        EXPECT_THROW(player.level_loaded(2, "LEVEL3", 0), GameStopped);
        frame_count = before;
        if (at == 3)
            EXPECT_EQ(player.stopped(), "The recording ends at frame 3 of LEVEL2: the run was cut short there");
        else
            EXPECT_EQ(player.stopped().rfind("The recording does not fit this game: at frame 2", 0), 0u)
                << player.stopped();
    }
}

}  // namespace
