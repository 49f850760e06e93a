// The most memory a recording the game accepts can take to read: `write FILE` writes the worst
// one, `read FILE` reads a recording as the game does before playing it. Measure the read with
//   /usr/bin/time -v kelpwar_recording_memory read worst.kwr      (Maximum resident set size)
//
// Reading holds the file's bytes (at most MAX_RECORDING_BYTES) and the parts read back, whose
// memory the reader counts and caps (MAX_RECORDING_MEMORY). The worst recording reaches all three
// caps at once: as many parts as a recording may have, frames of 64 words (the part that holds the
// most memory) until the parts' memory is at its cap, and the bytes left spent on parts that hold
// nothing but are long in the file (every key held changing at once).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/record/record.h"

namespace {

std::string header() {
    RunHeader h;
    h.game_version = "worst";
    h.directory = "L1";
    return header_text(h);
}

int write_worst(const char* path) {
    RunEncoder e;
    const std::vector<uint32_t> words(64, 0xFFFFFFFFu);
    const size_t header_bytes = header().size();
    const size_t frame_memory = sizeof(RunItem) + recording_block_memory(words.size() * sizeof(uint32_t));
    // Room for more parts, each taking at least a part's fixed size, and one byte, after these.
    auto room = [&](size_t more_bytes, size_t more_parts, size_t more_memory) {
        const size_t after = MAX_RECORDING_ITEMS - e.parts() - more_parts;
        return e.parts() + more_parts <= MAX_RECORDING_ITEMS &&
               header_bytes + e.bytes().size() + more_bytes + after <= MAX_RECORDING_BYTES &&
               e.memory() + more_memory + after * sizeof(RunItem) <= MAX_RECORDING_MEMORY;
    };
    size_t frames = 0;
    while (room(300, 1, frame_memory)) e.frame_check(int32_t(frames++), words);
    // Every key held, then none: each change of all the keys is one part of some 600 bytes.
    std::vector<uint8_t> none(SDLK_LAST, 0), all(SDLK_LAST, 1);
    size_t long_parts = 0;
    while (room(1000, 1, sizeof(RunItem))) e.keys(long_parts++ % 2 ? none.data() : all.data());
    // Then two parts in two bytes: a read answered as before, and a change of the open pads.
    int pads = 0;
    while (room(2, 2, 2 * sizeof(RunItem))) {
        e.poll(nullptr);
        e.open_pads(pads = 1 - pads);
    }
    e.settle();
    const std::string bytes = header() + e.bytes();
    FILE* file = std::fopen(path, "wb");
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fclose(file) != 0) {
        std::fprintf(stderr, "Cannot write %s\n", path);
        return 1;
    }
    std::printf("%s: %zu bytes, %zu parts (%zu frames of 64 words, %zu changes of every key), %zu bytes of parts read back\n",
                path, bytes.size(), e.parts(), frames, long_parts, e.memory());
    return 0;
}

int read_back(const char* path) {
    std::string bytes;
    FILE* file = std::fopen(path, "rb");
    if (!file) {
        std::fprintf(stderr, "Cannot read %s\n", path);
        return 1;
    }
    char chunk[1 << 16];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0 && bytes.size() <= MAX_RECORDING_BYTES) bytes.append(chunk, got);
    std::fclose(file);
    Recording r;
    std::string error;
    if (!read_recording(bytes, r, error)) {
        std::fprintf(stderr, "%s: %s\n", path, error.c_str());
        return 1;
    }
    std::printf("%s: %zu parts read back (%zu bytes each)\n", path, r.items.size(), sizeof(RunItem));
    return 0;
}

}  // namespace

int main(int count, char** arguments) {
    if (count == 3 && std::strcmp(arguments[1], "write") == 0) return write_worst(arguments[2]);
    if (count == 3 && std::strcmp(arguments[1], "read") == 0) return read_back(arguments[2]);
    std::fprintf(stderr, "usage: %s write|read FILE\n", count > 0 ? arguments[0] : "kelpwar_recording_memory");
    return 2;
}
