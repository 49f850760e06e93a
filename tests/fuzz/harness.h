// The fuzz targets' shared side: one entry per input the game reads, fed from memory. Used by the
// libFuzzer programs (fuzz_main.cpp) and by the replay test (replay.cpp), so a saved input runs
// through exactly the code the fuzzer ran.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz {

struct Target {
    const char* name;  // "misc" for fuzz_misc
    const char* path;  // the path the game reads this input from; the input stands in for it
    void (*run)(const char* path);
};

// nullptr for an unknown name.
const Target* find_target(const char* name);
// Every target, ended by an entry with a null name.
const Target* all_targets();

// Once per process: the in-memory files, the log sinks, a dummy screen.
void setup();
// One input through one target.
void run(const Target& target, const uint8_t* data, size_t size);

}  // namespace fuzz
