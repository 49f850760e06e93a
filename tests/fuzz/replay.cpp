// Replays saved inputs through the fuzz targets without libFuzzer: every file in
// <folder>/<target>/ goes through that target. A fault found once and mended stays mended.
// With --repeat N first, every folder's inputs run N times and the processor time per target is
// printed as inputs a second (one core, no mutation, no coverage bookkeeping beyond the build's).
#include <dirent.h>

#include <cstring>
#include <ctime>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/harness.h"

namespace {

std::vector<std::string> entries(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.') names.push_back(entry->d_name);
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool read_whole(const std::string& path, std::string& bytes) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
    std::fclose(file);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    FILE* out = stdout;  // the targets' own output goes to the sinks
    fuzz::setup();
    int replayed = 0;
    int repeat = 1;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--repeat") == 0) {
        repeat = std::atoi(argv[2]);
        first = 3;
    }
    for (int i = first; i < argc; ++i) {
        for (const std::string& name : entries(argv[i])) {
            const fuzz::Target* target = fuzz::find_target(name.c_str());
            if (!target) {
                std::fprintf(out, "replay: %s/%s names no fuzz target\n", argv[i], name.c_str());
                return 1;
            }
            const std::string folder = std::string(argv[i]) + "/" + name;
            std::vector<std::string> inputs;
            for (const std::string& file : entries(folder)) {
                std::string bytes;
                if (!read_whole(folder + "/" + file, bytes)) {
                    std::fprintf(out, "replay: cannot read %s/%s\n", folder.c_str(), file.c_str());
                    return 1;
                }
                inputs.push_back(bytes);
            }
            const std::clock_t start = std::clock();
            for (int round = 0; round < repeat; ++round) {
                for (const std::string& bytes : inputs) {
                    fuzz::run(*target, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
                    ++replayed;
                }
            }
            const double seconds = double(std::clock() - start) / CLOCKS_PER_SEC;
            if (repeat > 1 && !inputs.empty())
                std::fprintf(out, "%s: %zu inputs x %d in %.2f s of processor time: %.0f inputs/s\n", name.c_str(),
                             inputs.size(), repeat, seconds, double(inputs.size()) * repeat / seconds);
        }
    }
    std::fprintf(out, "replay: %d inputs, no fault\n", replayed);
    return 0;
}
