// tools/layers.py, run on a small tree of two rooms: every include of a file of game/ that climbs
// a floor is found, however it is written and however deep in its room the including file lies.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "support/support.h"

namespace {

// Rooms are listed from the highest to the lowest, so an include from top to bottom is allowed and
// one from bottom to top is a fault.
const char* const FLOORS = "# top down\ntop\nbottom\n";
const char* const HACKING = "# Hacking\n\n## The floors of game/\n\n- `top`: above.\n- `bottom`: below.\n\n## More\n";

// The status stays -1 when the pipe can't be opened or the command doesn't exit normally, so it
// matches neither the 0 nor the 1 the tests expect.
struct LayersRun {
    int status = -1;
    std::string out;
};

// The tool checks the current directory, so the relative paths the fixture writes must lie there.
// Its error stream is merged into the output, so a Python error also shows up in the compared
// text.
LayersRun run_layers() {
    LayersRun run;
    const std::string command = std::string("python3 ") + KELPWAR_SOURCE_DIR + "/tools/layers.py . 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char chunk[512];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) run.out.append(chunk, got);
    // The value from pclose is a wait status, not an exit code, and has to be decoded before it is
    // compared.
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class Layers : public testing::Test {
protected:
    void SetUp() override {
        test::write_file("game/floors.txt", FLOORS);
        test::write_file("HACKING.md", HACKING);
        // This is the tree's one include that crosses rooms, and it goes downward; the passing
        // test's count of 1 comes from it.
        test::write_file("game/top/top.h", "#pragma once\n#include \"game/bottom/bottom.h\"\n");
        test::write_file("game/top/top.cpp", "#include \"game/top/top.h\"\n#include <SDL.h>\n#include \"launch_words.h\"\n");
        test::write_file("game/bottom/bottom.h", "#pragma once\n#include <cstdint>\n");
        test::write_file("game/bottom/bottom.cpp", "#include \"game/bottom/bottom.h\"\n#include \"bottom.h\"\n");
        // From game/bottom/parts, "../bottom.h" resolves to game/bottom/bottom.h, so both includes
        // stay in their own room.
        test::write_file("game/bottom/parts/part.cpp", "#include \"../bottom.h\"\n#include <game/bottom/bottom.h>\n");
    }

    test::TempFolder folder_;
};

TEST_F(Layers, ATreeThatKeepsItsFloorsPasses) {
    const LayersRun run = run_layers();
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out, "layers: 2 rooms in the order of game/floors.txt; 1 includes between rooms, none of a room above.\n");
}

struct UpwardCase {
    const char* name;
    const char* file;     // in the bottom room
    const char* include;  // the line that climbs to the top room
};

void PrintTo(const UpwardCase& c, std::ostream* out) { *out << c.name; }

class UpwardInclude : public Layers, public testing::WithParamInterface<UpwardCase> {};

TEST_P(UpwardInclude, FailsWithTheArrowAndTheLine) {
    const UpwardCase& c = GetParam();
    const std::string path = std::string("game/bottom/") + c.file;
    test::write_file(path, std::string("// the bottom room\n") + c.include + "\n");
    const LayersRun run = run_layers();
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, path + ":2: bottom -> top, a room above it: " + c.include +
                           "\nFAIL: the floors of game/ are not kept: 1 faults (game/floors.txt lists them).\n");
}

// Relative forms resolve from the including file's folder: from game/bottom/parts,
// "../../../game/top/top.h" climbs to the root and comes down into top. The case names become test
// names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Forms, UpwardInclude,
    testing::Values(UpwardCase{"FromTheRoot", "up.cpp", "#include \"game/top/top.h\""},
                    UpwardCase{"Angled", "up.cpp", "#include <game/top/top.h>"},
                    UpwardCase{"Relative", "up.cpp", "#include \"../top/top.h\""},
                    UpwardCase{"RelativeToAFileNotThere", "up.h", "#include \"../top/gone.h\""},
                    UpwardCase{"FromASubfolder", "parts/up.cpp", "#include \"game/top/top.h\""},
                    UpwardCase{"AngledFromASubfolder", "parts/deeper/up.cpp", "#  include <game/top/top.h>"},
                    UpwardCase{"RelativeFromASubfolder", "parts/up.cpp", "#include \"../../top/top.h\""},
                    UpwardCase{"RelativeThroughTheRoot", "parts/up.cpp", "#include \"../../../game/top/top.h\""}),
    [](const testing::TestParamInfo<UpwardCase>& info) { return std::string(info.param.name); });

}  // namespace
