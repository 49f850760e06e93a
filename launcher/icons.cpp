// Writes the program icon as PNG files for the desktop's icon theme, from the same painter the
// launcher's window uses: OUTDIR/<size>x<size>/kelpwar.png for every installed size.
#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "launcher/launcher.h"

namespace {

constexpr int THEME_SIZES[] = {32, 48, 64, 128, 256};
// A stored block gives its length in 16 bits, hence the limit. The rows of the 64 pixel icon take
// 16448 bytes, one block; those of the 128 pixel icon take 65664, two blocks.
constexpr size_t STORED_BLOCK_MAX = 65535;  // bytes in one uncompressed deflate block

uint32_t crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
    // Inverting on the way in and out lets a call go on from an earlier result passed as crc; 0
    // starts a new one.
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void put32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}

// type must have four characters. The length counts the data alone, while the checksum covers type
// and data, so those two are joined in body first.
void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    put32(out, uint32_t(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    put32(out, crc32(body.data(), body.size()));
}

// An RGBA picture as PNG: the rows unfiltered, in a zlib stream of stored (uncompressed) blocks.
std::vector<uint8_t> png(const std::vector<uint8_t>& rgba, int size) {
    std::vector<uint8_t> raw;
    for (int y = 0; y < size; ++y) {
        raw.push_back(0);  // no filter
        raw.insert(raw.end(), rgba.begin() + ptrdiff_t(y) * size * 4, rgba.begin() + ptrdiff_t(y + 1) * size * 4);
    }
    std::vector<uint8_t> zlib = {0x78, 0x01};
    for (size_t at = 0; at < raw.size(); at += STORED_BLOCK_MAX) {
        const size_t length = raw.size() - at < STORED_BLOCK_MAX ? raw.size() - at : STORED_BLOCK_MAX;
        // The first byte is 1 on the last block only. The length follows low byte first, unlike in
        // put32, and then its complement: 129 bytes give 81 00 7E FF in hexadecimal.
        zlib.push_back(at + length == raw.size() ? 1 : 0);
        zlib.push_back(uint8_t(length));
        zlib.push_back(uint8_t(length >> 8));
        zlib.push_back(uint8_t(~length));
        zlib.push_back(uint8_t(~length >> 8));
        zlib.insert(zlib.end(), raw.begin() + ptrdiff_t(at), raw.begin() + ptrdiff_t(at + length));
    }
    // Adler-32 over the uncompressed rows, filter bytes included, closes the zlib stream; taking
    // the remainder at each step keeps both sums within 16 bits for the packing below.
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    put32(zlib, (b << 16) | a);

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    put32(header, uint32_t(size));
    put32(header, uint32_t(size));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter kinds, no interlace
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", zlib);
    chunk(out, "IEND", {});
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    // The result is ignored because the folder may already be there; one that cannot be made shows
    // when fopen fails. Missing parents of OUTDIR are not made.
    mkdir(folder.c_str(), 0755);
    for (int size : THEME_SIZES) {
        const std::string sized = folder + "/" + std::to_string(size) + "x" + std::to_string(size);
        mkdir(sized.c_str(), 0755);
        const std::string path = sized + "/kelpwar.png";
        const std::vector<uint8_t> bytes = png(paint_icon(size), size);
        FILE* file = std::fopen(path.c_str(), "wb");
        // fclose counts too, since buffered bytes may only be written there. The first failure
        // ends the run with status 1 and leaves the sizes already written.
        if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fclose(file) != 0) {
            std::fprintf(stderr, "Cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
