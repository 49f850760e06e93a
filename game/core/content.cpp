// The digest of the content files a run loads.
#include <cstdio>
#include <cstring>

#include "game/core/core.h"

namespace {

bool taking = false;
uint64_t digest = 0;

// 64-bit mixing, eight bytes at a time: a level's pictures are a few megabytes and are folded in
// as it loads.
constexpr uint64_t MULTIPLIER = 0x9E3779B97F4A7C15ull;

uint64_t mix(uint64_t h, uint64_t word) {
    h ^= word + MULTIPLIER + (h << 6) + (h >> 2);
    h *= 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 31);
}

uint64_t fold(uint64_t h, const unsigned char* bytes, size_t size) {
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        h = mix(h, word);
    }
    uint64_t tail = 0;
    std::memcpy(&tail, bytes + i, size - i);
    return mix(h, tail ^ (uint64_t(size - i) << 56));
}

}  // namespace

void begin_content_digest() {
    taking = true;
    digest = 0x6B656C7077617221ull;
}

uint64_t end_content_digest() {
    taking = false;
    return digest;
}

void note_content_file(const char* path) {
    if (!taking || path == nullptr) return;
    const size_t name_length = std::strlen(path);
    uint64_t h = fold(digest, reinterpret_cast<const unsigned char*>(path), name_length);
    FILE* file = std::fopen(path, "rb");
    if (!file) {
        digest = mix(h, 0x6D697373696E6721ull);  // a missing file is part of the content too
        return;
    }
    unsigned char chunk[1 << 16];
    uint64_t total = 0;
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        h = fold(h, chunk, got);
        total += got;
    }
    std::fclose(file);
    digest = mix(h, total);
}
