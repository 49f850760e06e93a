// kelpwar-text, run as a program: the prepare picture and the weapon plate come out as 8-bit BMPs
// of the game's sizes, keyed like the shipped ones, in the game's own palette, and carry the words.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/support.h"

namespace {

const std::string TOOL = std::string(KELPWAR_DIST_DIR) + "/kelpwar-text";

// The line goes through the shell, so arguments may hold quoted phrases, and the tool's output is
// thrown away. Returns the exit status, or -1 when there was no normal exit; a missing program
// shows as the shell's 127, which no test here expects.
int run(const std::string& arguments) {
    int status = std::system((TOOL + " " + arguments + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Owns the loaded surface, so pass it by reference or pointer: a copy would free it twice. A
// failed load leaves s null, which must be checked before at or colour; both assume one byte per
// pixel.
struct Picture {
    SDL_Surface* s;
    explicit Picture(const std::string& path) : s(SDL_LoadBMP(path.c_str())) {}
    ~Picture() {
        if (s) SDL_FreeSurface(s);
    }
    uint8_t at(int x, int y) const { return static_cast<uint8_t*>(s->pixels)[y * s->pitch + x]; }
    SDL_Color colour(int x, int y) const { return s->format->palette->colors[at(x, y)]; }
};

// Reads 256 entries from each palette, so both pictures must have a full one.
bool same_palette(const Picture& a, const Picture& b) {
    for (int i = 0; i < 256; ++i) {
        SDL_Color x = a.s->format->palette->colors[i], y = b.s->format->palette->colors[i];
        if (x.r != y.r || x.g != y.g || x.b != y.b) return false;
    }
    return true;
}

// Walks the first picture's area, so the second must be at least as large. It compares palette
// indices, not colours.
int differing_pixels(const Picture& a, const Picture& b) {
    int n = 0;
    for (int y = 0; y < a.s->h; ++y)
        for (int x = 0; x < a.s->w; ++x) n += a.at(x, y) != b.at(x, y);
    return n;
}

TEST(KelpwarText, DrawsThePreparePictureAndTheWeaponPlateInTheGamesPalette) {
    test::TempFolder folder;
    // The temporary folder starts empty, so this path also requires the tool to create GFX/LEVEL7
    // itself.
    ASSERT_EQ(run("prepare GFX/LEVEL7/prepare.bmp 'LEVEL 7: THE WRECKS' 'Sunken hulls.' 'Keep moving.'"), 0);
    ASSERT_EQ(run("prepare other.bmp 'LEVEL 8: THE ICE' 'Sunken hulls.' 'Keep moving.'"), 0);
    ASSERT_EQ(run("weapon plate.bmp HARPOON 'long, precise' --accent 80,255,200"), 0);
    Picture prepare("GFX/LEVEL7/prepare.bmp"), other("other.bmp"), plate("plate.bmp");
    // Stops here if a picture did not load, before the checks below follow its pointer.
    ASSERT_TRUE(prepare.s && other.s && plate.s);
    for (const Picture* p : {&prepare, &plate}) {
        EXPECT_EQ(p->s->format->BitsPerPixel, 8);
        ASSERT_TRUE(p->s->format->palette);
        EXPECT_EQ(p->s->format->palette->ncolors, 256);
        // Keyed like the game's screen pictures: the top-left corner is the transparent magenta.
        SDL_Color corner = p->colour(0, 0);
        EXPECT_TRUE(corner.r == 255 && corner.g == 0 && corner.b == 255);
    }
    EXPECT_EQ(prepare.s->w, 480);
    EXPECT_EQ(prepare.s->h, 240);
    EXPECT_EQ(plate.s->w, 124);
    EXPECT_EQ(plate.s->h, 44);
    // Only the title differs, and it shows.
    EXPECT_GT(differing_pixels(prepare, other), 200);
    EXPECT_TRUE(same_palette(prepare, plate));
    // The shipped picture is optional: when it cannot be loaded, the comparison is skipped and the
    // test can still pass.
    Picture shipped(std::string(KELPWAR_DIST_DIR) + "/GFX/LEVEL1/prepare.bmp");
    if (shipped.s) {
        EXPECT_TRUE(same_palette(prepare, shipped)) << "the media generator's palette";
        EXPECT_EQ(shipped.s->w, prepare.s->w);
        EXPECT_EQ(shipped.s->h, prepare.s->h);
    }
}

TEST(KelpwarText, RefusesAWrongCommandLine) {
    test::TempFolder folder;
    // Status 2 answers a malformed command line, such as no arguments, an unknown kind or a colour
    // part of 300, above 255. A well-formed line naming a picture that does not exist gives 1.
    EXPECT_EQ(run(""), 2);
    EXPECT_EQ(run("poster out.bmp TITLE"), 2);
    EXPECT_EQ(run("weapon out.bmp NAME --accent 300,0,0"), 2);
    EXPECT_EQ(run("weapon out.bmp NAME --picture missing.bmp"), 1);
    EXPECT_EQ(run("--help"), 0);
}

}  // namespace
