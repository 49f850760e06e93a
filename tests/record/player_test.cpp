// The player against recordings that do not fit the reads the game makes: each stops it with the
// line that says where and what.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/record/record.h"
#include "game/script/script.h"
#include "support/support.h"

namespace {

using test::operator<<;  // failures name the case

// Plays short recordings whose contents clash with the reads made of them, and checks the exact
// message the player stops with. Each case pairs a function that writes items into a RunEncoder
// with one that reads from a RunPlayer, and gives the text expected when they disagree. The one
// test body encodes the items behind a header, parses the bytes back, runs the reads and catches
// GameStopped. The fixture sets up the level and frame globals first, since the messages name
// both; some cases then move the frame count themselves.
struct Misfit {
    const char* name;
    // Fills the encoder only; the test body adds the header and calls settle() afterwards.
    std::function<void(RunEncoder&)> write;
    std::function<void(RunPlayer&)> read;  // the reads the game makes, the last one stopped
    // Compared as a whole, so any change to the player's wording must be made here too.
    const char* stopped;
};

class PlayerStops : public testing::TestWithParam<Misfit> {
protected:
    void SetUp() override {
        // Must come first: it would otherwise undo the level and frame set below.
        test::reset_globals();
        level_count = 1;
        // The same directory as the header in the test body, and the L1 that the expected messages
        // name.
        copy_bounded(level_table[0].directory, std::string("L1"));
        current_level = 0;
        frame_count = 0;
    }
    // Some cases leave frame_count at 3, 5 or 9; the reset keeps that from reaching later tests.
    void TearDown() override { test::reset_globals(); }
};

TEST_P(PlayerStops, WithItsLine) {
    const Misfit& c = GetParam();
    RunEncoder e;
    c.write(e);
    e.settle();
    Recording r;
    std::string error;
    RunHeader header;
    header.game_version = "test";
    header.directory = "L1";
    // The bytes must parse, because the misfit belongs to the playing and not to the file format.
    // A failure here ends the case before any read is made.
    ASSERT_TRUE(read_recording(header_text(header) + e.bytes(), r, error)) << error;
    RunPlayer player(r, PlayMode::FAST, nullptr);
    bool stopped = false;
    try {
        // A throw from any read sets the flag, even one before the last; only the text compared
        // below tells which read was stopped.
        c.read(player);
    } catch (const GameStopped&) {
        stopped = true;
    }
    // Not fatal, so when nothing was thrown the message is still compared and shown.
    EXPECT_TRUE(stopped);
    EXPECT_EQ(player.stopped(), c.stopped);
}

SDL_Event key(SDLKey sym) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = sym;
    return event;
}
// Drops the event and the result: the cases only care whether the call throws. Its signature lets
// it stand directly as a case's read function.
void poll(RunPlayer& p) {
    SDL_Event event;
    p.poll_event(event);
}
void wait(RunPlayer& p) {
    SDL_Event event;
    p.wait_event(event);
}
// One entry per key symbol, all zero: a look at the keyboard with no key held.
const uint8_t NONE[SDLK_LAST] = {};

// No name generator is given, so the tests are numbered, and the order of the cases decides their
// numbers. Frame 0 in a message comes from SetUp.
INSTANTIATE_TEST_SUITE_P(
    Reads, PlayerStops,
    testing::Values(
        Misfit{"PollAnsweredByAWait", [](RunEncoder& e) { e.wait(key(SDLK_a), 5); }, poll,
               "The recording does not fit this game: at frame 0 of L1 it answers a look at the queue with a wait"},
        Misfit{"WaitAnsweredByNothing", [](RunEncoder& e) { e.poll(nullptr); }, wait,
               "The recording does not fit this game: at frame 0 of L1 it answers a wait with nothing"},
        Misfit{"WaitAnsweredByAPoll", [](RunEncoder& e) {
                   // poll() takes a pointer, so the event needs a variable; a null pointer records
                   // a look that found nothing.
                   const SDL_Event a = key(SDLK_a);
                   e.poll(&a);
               },
               wait, "The recording does not fit this game: at frame 0 of L1 it answers a wait with a look at the queue"},
        Misfit{"PointerAnsweredByKeys", [](RunEncoder& e) {
                   uint8_t held[SDLK_LAST] = {};
                   // Indexed by key symbol, so this holds down the space bar alone.
                   held[SDLK_SPACE] = 1;
                   e.keys(held); }, [](RunPlayer& p) { p.mouse_state(nullptr, nullptr); }, "The recording does not fit this game: at frame 0 of L1 it answers a look at the pointer with the keys "
                                                                                                                      "held"},
        Misfit{"PadsAnsweredByThePointer", [](RunEncoder& e) { e.mouse(5, 5, 0); }, [](RunPlayer& p) { p.pad_state(); }, "The recording does not fit this game: at frame 0 of L1 it answers a look at the pads with the pointer"}, Misfit{"OpeningAnsweredByPads", [](RunEncoder& e) {
                   PadState pads;
                   pads.connected = 1;
                   e.pads(pads); }, [](RunPlayer& p) { p.open_pads(); }, "The recording does not fit this game: at frame 0 of L1 it answers the opening of the pads with the pads"}, Misfit{"KeysAnsweredByOpenedPads", [](RunEncoder& e) { e.open_pads(1); }, [](RunPlayer& p) { p.key_state(); }, "The recording does not fit this game: at frame 0 of L1 it answers a look at the keys with the pads "
                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                          "opened"},
        Misfit{"PollAnsweredByTheEnd", [](RunEncoder& e) { e.end(LEVEL_LOST, 9); }, poll, "The recording does not fit this game: at frame 0 of L1 it answers a look at the queue with the run's "
                                                                                          "end"},
        Misfit{"KeysAnsweredByALevel", [](RunEncoder& e) { e.level(0, "L1", 7); }, [](RunPlayer& p) { p.key_state(); }, "The recording does not fit this game: at frame 0 of L1 it answers a look at the keys with a level's "
                                                                                                                        "loading"},
        Misfit{"LevelAnsweredByNothing", [](RunEncoder& e) { e.keys(NONE); }, [](RunPlayer& p) { p.level_loaded(0, "L1", 7); }, "The recording does not fit this game: it has no loading of L1 where the run loads it"}, Misfit{"AnotherLevel", [](RunEncoder& e) { e.level(1, "L2", 7); }, [](RunPlayer& p) { p.level_loaded(0, "L1", 7); }, "The recording does not fit this game: it loads L2 where the run loads L1"}, Misfit{"ALevelOfOtherContent", [](RunEncoder& e) { e.level(0, "L1", 7); }, [](RunPlayer& p) { p.level_loaded(0, "L1", 8); }, "Refused to play L1: its scripts, pictures or sounds differ from those the run was played on"}, Misfit{"TheEndAnsweredByAnEvent", [](RunEncoder& e) {
                   // An event still unread when the run ends is named in the message, while the
                   // next case's leftover empty look gives a more general one.
                   const SDL_Event a = key(SDLK_a);
                   e.poll(&a); }, [](RunPlayer& p) { p.run_ended(LEVEL_LOST, 0, false); }, "The recording does not fit this game: at frame 0 of L1 it answers the run's end with an event"}, Misfit{"TheEndAnsweredByNothing", [](RunEncoder& e) { e.poll(nullptr); }, [](RunPlayer& p) { p.run_ended(LEVEL_LOST, 0, false); }, "The recording does not fit this game: the run ends where the recording goes on"}, Misfit{"AnotherEnd", [](RunEncoder& e) { e.end(LEVEL_WON, 5); }, [](RunPlayer& p) {
                   // No game loop runs here, so the frame is set by hand. Both ends are at frame
                   // 5, which leaves won against lost as the only difference.
                   frame_count = 5;
                   p.run_ended(LEVEL_LOST, 5, false); }, "The recording does not fit this game: the run ended differently at frame 5 of L1"}, Misfit{"ReadsPastTheEnd", [](RunEncoder& e) { e.end(LEVEL_LOST, 3); }, [](RunPlayer& p) {
                   frame_count = 3;
                   // Matches the recorded end, lost at frame 3, so it passes and the look at the
                   // keys after it is what stops.
                   p.run_ended(LEVEL_LOST, 3, false);
                   p.key_state(); }, "The recording goes on past the end of its run at frame 3 of L1"}, Misfit{"ReadsPastTheCut", [](RunEncoder& e) { e.poll(nullptr); }, [](RunPlayer& p) {
                   // Uses up the only item. The recording has no end, so the second look finds it
                   // cut short.
                   poll(p);
                   // The message says 9 although the only item was read at frame 0: it reports the
                   // frame of the failing read.
                   frame_count = 9;
                   poll(p); }, "The recording ends at frame 9 of L1: the run was cut short there"}));

}  // namespace
