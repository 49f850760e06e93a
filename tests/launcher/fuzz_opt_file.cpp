// Arbitrary bytes as opt.dat: the launcher reads them without fault, never checks both surfaces,
// reads the file as it reads the same text in memory, and writes back what it read.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "launcher/launcher.h"

namespace {

// One scratch file for the whole run, removed when the fuzzer exits.
struct ScratchFile {
    ScratchFile() {
        char name[] = "/tmp/kelpwar-fuzz-opt-XXXXXX";
        int fd = mkstemp(name);
        if (fd < 0) std::abort();
        close(fd);
        path = name;
    }
    ~ScratchFile() { unlink(path.c_str()); }
    std::string path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ScratchFile scratch;
    const std::string& path = scratch.path;
    const std::string text(reinterpret_cast<const char*>(data), size);
    LauncherOptions in_memory = options_from_text(text);
    if (in_memory.software && in_memory.hardware) std::abort();

    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::abort();
    if (size) std::fwrite(data, 1, size, file);
    std::fclose(file);
    LauncherOptions from_file;
    std::string error;
    if (!read_options_file(path, from_file, error) || from_file != in_memory) std::abort();

    if (options_from_text(options_file_text(in_memory)) != in_memory) std::abort();
    return 0;
}
