// Compares a grab of the launcher's main window (a binary PPM, 320 x 320) with what the painter
// draws: outside the places of the words every pixel must be the painter's, and inside each of
// them some pixels must differ (the words were set). The end-to-end test of the launcher runs it.
// Usage: launcher_picture_check GRAB.ppm
// Exit status: 0 when the grab is the painter's picture, 1 when not, 2 when the grab is unreadable.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "launcher/launcher.h"

namespace {

// Letters are drawn with a glow and a shadow: a few pixels around the area may change too.
constexpr int WORD_MARGIN = 4;
// The window shows the picture as it is; a channel may be off by rounding in the X server.
constexpr int CHANNEL_TOLERANCE = 2;

bool read_ppm(const char* path, std::vector<uint8_t>& pixels) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    if (!(in >> magic >> width >> height >> maximum) || magic != "P6" || width != PICTURE_SIZE ||
        height != PICTURE_SIZE || maximum != 255)
        return false;
    in.get();  // the one white-space character before the pixels
    pixels.resize(size_t(PICTURE_SIZE) * PICTURE_SIZE * 3);
    return bool(in.read(reinterpret_cast<char*>(pixels.data()), std::streamsize(pixels.size())));
}

bool inside(const PictureRect& r, int x, int y) {
    return x >= r.left - WORD_MARGIN && x < r.left + r.width + WORD_MARGIN && y >= r.top - WORD_MARGIN &&
           y < r.top + r.height + WORD_MARGIN;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<uint8_t> grab;
    if (argc != 2 || !read_ppm(argv[1], grab)) {
        std::fprintf(stderr, "launcher_picture_check: %s is not a %dx%d binary PPM\n", argc > 1 ? argv[1] : "(none)",
                     PICTURE_SIZE, PICTURE_SIZE);
        return 2;
    }
    const std::vector<uint8_t> painted = paint_picture({}, {});
    std::vector<PictureRect> words = {title_area()};
    for (int i = 0; i < CLICK_ZONE_COUNT; ++i)
        if (click_zones[i].label[0] != '\0') words.push_back(label_frame(click_zones[i]));
    std::vector<int> changed_in_words(words.size(), 0);
    int wrong = 0;
    for (int y = 0; y < PICTURE_SIZE; ++y) {
        for (int x = 0; x < PICTURE_SIZE; ++x) {
            const size_t i = (size_t(y) * PICTURE_SIZE + x) * 3;
            bool same = true;
            for (int c = 0; c < 3; ++c) same = same && std::abs(grab[i + c] - painted[i + c]) <= CHANNEL_TOLERANCE;
            bool in_words = false;
            for (size_t w = 0; w < words.size(); ++w) {
                if (!inside(words[w], x, y)) continue;
                in_words = true;
                if (!same) ++changed_in_words[w];
            }
            if (in_words || same) continue;
            if (++wrong <= 5)
                std::fprintf(stderr, "pixel %d,%d is %d,%d,%d; the painter draws %d,%d,%d\n", x, y, grab[i], grab[i + 1],
                             grab[i + 2], painted[i], painted[i + 1], painted[i + 2]);
        }
    }
    int status = 0;
    if (wrong > 0) {
        std::fprintf(stderr, "%d pixels outside the words differ from the painter's picture\n", wrong);
        status = 1;
    }
    for (size_t w = 0; w < words.size(); ++w) {
        if (changed_in_words[w] > 0) continue;
        std::fprintf(stderr, "no letter drawn in the words' place %d,%d %dx%d\n", words[w].left, words[w].top,
                     words[w].width, words[w].height);
        status = 1;
    }
    if (status == 0) std::printf("the grab is the painter's picture, with the words in their places\n");
    return status;
}
