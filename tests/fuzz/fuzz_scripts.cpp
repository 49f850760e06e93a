// Arbitrary bytes through every script loader: the first byte picks the loader, the rest is the file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/core/core.h"
#include "game/intro/intro.h"
#include "game/panel/panel.h"
#include "game/planes/planes.h"
#include "game/script/script.h"

namespace {

struct Loader {
    const char* file;  // where the bytes are written, relative to the fuzz folder
    void (*load)(const char* path);
};

void read_every_way(const char* path) {
    ScriptReader script(path);
    std::string word, a, b;
    int32_t x = 0, y = 0, z = 0;
    float f = 0;
    while (script.next_word(word)) {
        switch (word.size() % 6) {
            case 0: script.read_int(x); break;
            case 1: script.read_float(f); break;
            case 2: script.read_pattern("%s %d,%d\n", {&a, &x, &y}); break;
            case 3: script.read_pattern("%s %s %d\n", {&a, &b, &x}); break;
            case 4: script.read_pattern("%d,%d,%d\n", {&x, &y, &z}); break;
            case 5: script.read_pattern("pocet_snimku %d\n", {&x}); break;
        }
    }
}

const Loader LOADERS[] = {
    {"SCRIPT/any.scr", read_every_way},
    {"SCRIPT/misc.scr", load_settings},
    {"SCRIPT/levels.scr", load_level_list},
    {"SCRIPT/L/panel.scr", load_panel},
    {"SCRIPT/L/plane.scr", load_planes},
    {"SCRIPT/in.scr", load_in_script},
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char folder[] = "/tmp/kelpwar-fuzz-XXXXXX";
    if (!mkdtemp(folder) || chdir(folder) != 0) std::abort();
    if (system("mkdir -p SCRIPT/L") != 0) std::abort();
    std::freopen("/dev/null", "w", stdout);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const Loader& loader = LOADERS[data[0] % (sizeof LOADERS / sizeof LOADERS[0])];
    FILE* file = std::fopen(loader.file, "wb");
    if (!file) return 0;
    std::fwrite(data + 1, 1, size - 1, file);
    std::fclose(file);
    loader.load(loader.file);
    return 0;
}
