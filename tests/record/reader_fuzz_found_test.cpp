// Recordings the reader once refused or mishandled, kept so that it never does again.
#include <gtest/gtest.h>

#include <string>

#include "game/autoplay/autoplay.h"
#include "game/record/record.h"

namespace {

RunHeader any_header() {
    RunHeader h;
    h.game_version = "test";
    h.directory = "LEVEL";
    return h;
}

// A look at the pointer may find it off the window (a test's player aims there); a motion after
// it moves from there back to a place an event can hold: further than one event's range.
TEST(RecordingReaderFuzzFinds, AMotionFromAPointerOffTheWindowReadsBack) {
    struct Case {
        int from_x, from_y;  // where the look at the pointer found it
        int to_x, to_y;      // the event's place
    };
    for (const Case c : {Case{0, -4, 10, 65535}, Case{-70000, 20, 65535, 0}, Case{2000000000, 5, 0, 5}}) {
        InputFrame look;
        look.mouse_x = c.from_x;
        look.mouse_y = c.from_y;
        InputFrame moved = look;
        moved.events.push_back(motion_event(c.to_x, c.to_y));
        moved.events.push_back(button_down_event(SDL_BUTTON_LEFT, c.to_x, c.to_y));
        ScriptedPlatform input({look, moved});
        RunRecorder recorder(input, any_header());
        int x = 0, y = 0;
        recorder.mouse_state(&x, &y);
        input.delay(40);
        SDL_Event first, second;
        ASSERT_TRUE(recorder.poll_event(first));
        ASSERT_TRUE(recorder.poll_event(second));
        recorder.run_ended(LEVEL_LOST, 1, false);

        Recording recording;
        std::string error;
        ASSERT_TRUE(read_recording(recorder.text(), recording, error)) << c.from_x << "," << c.from_y << ": " << error;
        ASSERT_EQ(recording.items.size(), 4u);
        EXPECT_EQ(recording.items[0].x, c.from_x);
        EXPECT_EQ(recording.items[0].y, c.from_y);
        EXPECT_EQ(recording.items[1].event.motion.x, c.to_x);
        EXPECT_EQ(recording.items[1].event.motion.y, c.to_y);
        EXPECT_EQ(recording.items[2].event.button.x, c.to_x);
        EXPECT_EQ(recording.items[2].event.button.y, c.to_y);
        EXPECT_TRUE(recording.ended);
    }
}

// A zero byte is a run of no reads, which no recorder writes: it is refused at its byte, alone or
// after a part, and the reader never looks at the last item of an empty list to see whether the
// run ended.
TEST(RecordingReaderFuzzFinds, ARunOfNoReadsIsRefused) {
    const std::string header = header_text(any_header());
    struct Case {
        std::string input;
        size_t at;
    };
    for (const Case& c : {Case{std::string(1, '\0'), 0}, Case{std::string(3, '\0'), 0}, Case{std::string("\x10\0", 2), 1}}) {
        Recording recording;
        std::string error;
        EXPECT_FALSE(read_recording(header + c.input, recording, error));
        EXPECT_EQ(error, "the recording's input makes no sense at byte " + std::to_string(header.size() + c.at));
    }
}

}  // namespace
