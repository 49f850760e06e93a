// The golden replay file: what is written reads back the same, and a damaged file is refused with
// the number of its line.
#include <gtest/gtest.h>

#include <string>

#include "autoplay/golden_replay.h"

namespace {

autoplay::GoldenReplay sample_replay() {
    autoplay::GoldenReplay g;
    g.directory = "LEVEL2";
    g.code = "KELPWOOD";
    g.start_score = 900;
    g.start_laser = 5;
    g.random = 0x89abcdefu;
    g.effect1 = 1;
    g.effect2 = 0;
    g.won = true;
    g.last_frame = 3;
    test::InputFrame quiet;
    quiet.mouse_x = 320;
    quiet.mouse_y = 240;
    test::InputFrame press = quiet;
    press.events.push_back(test::key_down(SDLK_SPACE, ' '));
    test::InputFrame play = quiet;
    play.held = {SDLK_LEFT, SDLK_TAB};
    play.events = {test::motion(17, 400), test::button_down(SDL_BUTTON_LEFT, 17, 400)};
    test::InputFrame release = quiet;
    release.held = {SDLK_ESCAPE};
    release.events = {test::button_up(SDL_BUTTON_RIGHT, 639, 0), test::key_up(SDLK_p)};
    g.steps = {quiet, press, play, release, quiet};
    for (int32_t frame = 1; frame <= 3; ++frame) {
        autoplay::FrameSample s;
        s.frame = frame;
        s.step = frame == 3 ? 3 : 2;  // two frames end in the same step
        for (int p = 0; p < autoplay::PART_COUNT; ++p) s.parts[p] = 0x11111111u * static_cast<uint32_t>(frame) + p;
        g.samples.push_back(s);
    }
    return g;
}

bool same_event(const SDL_Event& a, const SDL_Event& b) {
    if (a.type != b.type) return false;
    switch (a.type) {
        case SDL_MOUSEMOTION:
            return a.motion.x == b.motion.x && a.motion.y == b.motion.y;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return a.button.button == b.button.button && a.button.x == b.button.x && a.button.y == b.button.y &&
                   a.button.state == b.button.state;
        default:
            return a.key.keysym.sym == b.key.keysym.sym && a.key.keysym.unicode == b.key.keysym.unicode &&
                   a.key.state == b.key.state;
    }
}

TEST(GoldenReplayFile, WhatIsWrittenReadsBackTheSame) {
    const autoplay::GoldenReplay g = sample_replay();
    std::string error;
    const std::string text = autoplay::write_golden(g, error);
    ASSERT_FALSE(text.empty()) << error;
    autoplay::GoldenReplay back;
    ASSERT_TRUE(autoplay::read_golden(text, back, error)) << error << "\n"
                                                          << text;
    EXPECT_EQ(back.directory, g.directory);
    EXPECT_EQ(back.code, g.code);
    EXPECT_EQ(back.start_score, g.start_score);
    EXPECT_EQ(back.start_laser, g.start_laser);
    EXPECT_EQ(back.random, g.random);
    EXPECT_EQ(back.effect1, g.effect1);
    EXPECT_EQ(back.effect2, g.effect2);
    EXPECT_EQ(back.won, g.won);
    EXPECT_EQ(back.last_frame, g.last_frame);
    ASSERT_EQ(back.steps.size(), g.steps.size());
    for (size_t i = 0; i < g.steps.size(); ++i) {
        EXPECT_EQ(back.steps[i].held, g.steps[i].held) << "step " << i;
        EXPECT_EQ(back.steps[i].mouse_x, g.steps[i].mouse_x);
        EXPECT_EQ(back.steps[i].mouse_y, g.steps[i].mouse_y);
        ASSERT_EQ(back.steps[i].events.size(), g.steps[i].events.size()) << "step " << i;
        for (size_t e = 0; e < g.steps[i].events.size(); ++e)
            EXPECT_TRUE(same_event(back.steps[i].events[e], g.steps[i].events[e])) << "step " << i << " event " << e;
    }
    ASSERT_EQ(back.samples.size(), g.samples.size());
    for (size_t i = 0; i < g.samples.size(); ++i) {
        EXPECT_EQ(back.samples[i].frame, g.samples[i].frame);
        EXPECT_EQ(back.samples[i].step, g.samples[i].step);
        EXPECT_EQ(back.samples[i].parts, g.samples[i].parts);
    }
    // The same text again: nothing is lost or reordered.
    EXPECT_EQ(autoplay::write_golden(back, error), text);
}

TEST(GoldenReplayFile, ALineOfFrameHoldsItsNumberItsHashesAndItsInput) {
    std::string error;
    const std::string text = autoplay::write_golden(sample_replay(), error);
    EXPECT_NE(text.find("\nlevel LEVEL2 KELPWOOD\nstart score 900 laser 5 random 89abcdef effects 1 0\nend won 3\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\n    1 11111111 11111112"), std::string::npos) << text;
    EXPECT_NE(text.find(" LT 320,240 m17,400 b1@17,400\n+   2 22222222"), std::string::npos) << text;
    EXPECT_NE(text.find(" E 320,240 u3@639,0 K112\n    - - 320,240\n"), std::string::npos) << text;
    EXPECT_NE(text.find("    - - 320,240 k32:32\n"), std::string::npos) << text;
}

TEST(GoldenReplayFile, InputTheFormatCannotHoldIsNotWritten) {
    autoplay::GoldenReplay g = sample_replay();
    g.steps[2].held.push_back(SDLK_a);
    std::string error;
    EXPECT_EQ(autoplay::write_golden(g, error), "");
    EXPECT_EQ(error, "held key 97 has no letter");
}

TEST(GoldenReplayFile, ADamagedFileIsRefusedWithItsLine) {
    std::string error;
    const std::string good = autoplay::write_golden(sample_replay(), error);
    struct Case {
        std::string from, to;  // the first occurrence of from becomes to
        std::string error;
    };
    const Case cases[] = {
        {"golden-replay 1", "golden-replay 2", "line 3: not a golden replay of version 1"},
        {"level LEVEL2 KELPWOOD", "level LEVEL2", "line 4: expected: level <folder> <code>"},
        {"random 89abcdef", "random 89abcde", "line 5: expected: start score <n> laser <n> random <8 hex digits> effects <0|1> <0|1>"},
        {"end won 3", "end drawn 3", "line 6: expected: end won|lost <last frame>"},
        {"columns frame vessel monsters", "columns frame vessel creatures", "line 7: column 3 should be monsters"},
        {"    1 11111111", "    1 1111111x", "line 10: expected a frame and nine hashes"},
        {"b1@17,400", "b1@17;400", "line 10: unreadable input"},
        {"m17,400", "q17,400", "line 10: unreadable input"},
        {" LT 320", " LZ 320", "line 10: unreadable input"},
        {"k32:32", "k99999:32", "line 9: unreadable input"},
        {"+   2 22222222", "+   2 2222222", "line 11: expected: + <frame> and nine hashes"},
        {"golden-replay 1\n", "", "line 3: expected the \"golden-replay\" line"},
    };
    for (const Case& c : cases) {
        std::string text = good;
        const size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, c.from.size(), c.to);
        autoplay::GoldenReplay g;
        EXPECT_FALSE(autoplay::read_golden(text, g, error)) << c.from;
        EXPECT_EQ(error, c.error) << c.from;
    }
    autoplay::GoldenReplay g;
    EXPECT_FALSE(autoplay::read_golden("# nothing\n", g, error));
    EXPECT_EQ(error, "line 1: the header is incomplete");
}

}  // namespace
