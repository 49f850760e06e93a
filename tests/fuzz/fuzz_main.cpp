// One libFuzzer program per input: KELPWAR_FUZZ_TARGET names the target (see harness.cpp).
#include <cstdlib>

#include "fuzz/harness.h"

namespace {
const fuzz::Target* target = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    target = fuzz::find_target(KELPWAR_FUZZ_TARGET);
    if (!target) std::abort();
    fuzz::setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::run(*target, data, size);
    return 0;
}
