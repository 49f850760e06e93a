// The level list: the path of a level's script.
#include <gtest/gtest.h>

#include <string>

#include "game/core/core.h"
#include "game/script/script.h"
#include "support/support.h"

namespace {

// An index below zero is refused even though the list holds one level: the caller gets
// LEVEL_PATH_MISSING, one line goes to stderr and the buffer keeps its text.
TEST(LevelPath, NegativeLevelIsRefused) {
    test::reset_globals();
    level_count = 1;
    char buffer[LEVEL_PATH_SIZE] = "untouched";
    test::CapturedOutput output;
    EXPECT_EQ(build_level_path("images.scr", buffer, -1), LEVEL_PATH_MISSING);
    EXPECT_EQ(output.err(), "Pokus o nahrani neexistujiciho levelu\n");
    EXPECT_STREQ(buffer, "untouched");
}

}  // namespace
