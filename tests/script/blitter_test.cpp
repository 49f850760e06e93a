// The game's own copy of the pictures of play (blit_part) against SDL's colour-keyed blit: a table
// of pictures, parts, places and clip rectangles drawn both ways and compared byte for byte, and
// the frames of strips wider than SDL's 16-bit rectangles reach.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/core/core.h"
#include "game/planes/planes.h"
#include "game/script/script.h"
#include "support/support.h"

namespace {

// A picture of the table: an 8-bit BMP with its top-left pixel as the key (index 0) unless opaque.
struct PictureCase {
    const char* name;
    int width, height, frames;
    int colour_key;
    std::vector<uint8_t> pixels;
    std::vector<SDL_Color> palette;
};

const std::vector<SDL_Color> COLOURS = {{0, 0, 0, 0}, {255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}, {255, 255, 0, 0}, {0, 0, 3, 0}, {200, 120, 40, 0}, {255, 255, 255, 0}};

void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.name; }

std::vector<uint8_t> pattern(int width, int height, int (*index)(int x, int y)) {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.push_back(uint8_t(index(x, y)));
    return pixels;
}

std::vector<PictureCase> picture_cases() {
    return {
        // Three 4x7 frames with holes, runs of one pixel and runs that touch the frame edges.
        {"Sprite", 12, 7, 3, 1,
         pattern(12, 7, [](int x, int y) { return (x * 7 + y * 3) % 5 == 0 || (x + y) % 4 == 1 ? 0 : 1 + (x + y) % 7; }),
         COLOURS},
        // 0,0,3 differs from the black key in the file but is black on the 16-bit screen: it must
        // stay visible.
        {"NearKey", 8, 4, 2, 1, {0, 5, 5, 1, 0, 5, 2, 0,  //
                                 5, 0, 5, 0, 5, 5, 5, 5,  //
                                 0, 0, 0, 0, 0, 0, 0, 0,  //
                                 5, 3, 0, 5, 0, 0, 5, 5},
         COLOURS},
        // The particles: opaque frames of 3x3.
        {"Opaque", 18, 3, 6, 0, pattern(18, 3, [](int x, int y) { return (x + 2 * y) % 8; }), COLOURS},
        // Runs longer than the column index's steps, and rows of single pixels.
        {"LongRuns", 80, 5, 2, 1,
         pattern(80, 5,
                 [](int x, int y) {
                     if (x == 0 && y == 0) return 0;
                     if (y == 1) return x % 2 ? 3 : 0;
                     if (y == 3) return 0;
                     return x % 37 < 30 ? 1 + (x / 5) % 7 : 0;
                 }),
         COLOURS},
        // Nothing but the key.
        {"AllKey", 6, 6, 1, 1, std::vector<uint8_t>(36, 0), COLOURS},
        // Square frames, as the turning pictures have them: runs that cross from one frame into
        // the next, a frame with nothing but the key, rows left empty.
        {"SquareFrames", 24, 6, 4, 1,
         pattern(24, 6,
                 [](int x, int y) {
                     if (x >= 12 && x < 18) return 0;
                     if (y == 2 || (x == 0 && y == 0)) return 0;
                     return (x * 3 + y) % 7 == 0 ? 0 : 1 + (x + 2 * y) % 7;
                 }),
         COLOURS},
        // One picture higher than wide, whole (the panel's plate is drawn so).
        {"Tall", 5, 9, 1, 1, pattern(5, 9, [](int x, int y) { return (x + y) % 3 == 0 ? 0 : 1 + x; }), COLOURS},
    };
}

// A part of a picture, as the callers ask for it.
struct Part {
    const char* name;
    int64_t x, y, w, h;
};

std::vector<Part> parts_of(int width, int height, int frames) {
    const int fw = width / frames;
    // The game keeps square cells when the width is a whole number of them (else one cell, the
    // whole picture): a part of a cell's size and full height that starts off a cell's edge is
    // no cell, however much it looks like one.
    const int cell = width % height == 0 ? height : width;
    return {{"Whole", 0, 0, width, height},
            {"LastFrame", int64_t(frames - 1) * fw, 0, fw, height},
            {"Overhanging", -2, -1, width + 5, height + 3},
            {"LowerRows", 1, height / 2, fw, height},
            {"CellOffItsEdge", 1, 0, cell, height}};
}

// Places along one axis: off before, cut by the near edge, inside, cut by the far edge, off after.
std::vector<int64_t> places(int extent, int size) {
    return {-size - 1, -size, -size + 1, -2, 0, 5, extent - size, extent - 2, extent - 1, extent, extent + 3};
}

// Two surfaces of the screen's format with the same busy pattern, drawn the two ways.
class TwoTargets {
public:
    TwoTargets(int w, int h) {
        for (auto& s : s_) s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, screen->format->Rmask,
                                                    screen->format->Gmask, screen->format->Bmask, 0);
    }
    ~TwoTargets() {
        for (SDL_Surface* s : s_) SDL_FreeSurface(s);
    }
    SDL_Surface* ours() const { return s_[0]; }
    SDL_Surface* sdls() const { return s_[1]; }
    void reset(const SDL_Rect* clip) {
        for (SDL_Surface* s : s_) {
            SDL_SetClipRect(s, nullptr);
            for (int y = 0; y < s->h; ++y)
                for (int x = 0; x < s->w; ++x)
                    static_cast<Uint16*>(s->pixels)[y * (s->pitch / 2) + x] = Uint16(x * 2731 + y * 40503 + 17);
            SDL_SetClipRect(s, clip);
        }
    }
    bool same() const { return same_pixels(s_[0], s_[1]); }

    static bool same_pixels(const SDL_Surface* a, const SDL_Surface* b) {
        if (a->w != b->w || a->h != b->h) return false;
        const size_t row = size_t(a->w) * a->format->BytesPerPixel;
        for (int y = 0; y < a->h; ++y)
            if (std::memcmp(static_cast<const Uint8*>(a->pixels) + size_t(y) * a->pitch,
                            static_cast<const Uint8*>(b->pixels) + size_t(y) * b->pitch, row) != 0)
                return false;
        return true;
    }

private:
    SDL_Surface* s_[2] = {};
};

// SDL's own blit of the part, through its 16-bit rectangles.
void sdl_blit(SDL_Surface* picture, const Part& part, SDL_Surface* target, int64_t x, int64_t y) {
    SDL_Rect source = {Sint16(part.x), Sint16(part.y), Uint16(part.w), Uint16(part.h)};
    SDL_Rect place = {Sint16(x), Sint16(y), 0, 0};
    SDL_BlitSurface(picture, &source, target, &place);
}

class Blitter : public testing::Test {
protected:
    void SetUp() override {
        test::reset_globals();
        display_ = std::make_unique<test::DummyScreen>();
    }
    void TearDown() override { display_.reset(); }

    test::TempFolder folder_;
    std::unique_ptr<test::DummyScreen> display_;
};

class BlitterTable : public Blitter, public testing::WithParamInterface<PictureCase> {};

// Every part at every place, with and without a clip rectangle: the game's copy writes exactly
// the bytes SDL's blit writes, of the converted picture and of the picture as loaded (whose
// 8-bit key holds no 16-bit merging).
TEST_P(BlitterTable, DrawsWhatSdlDraws) {
    const PictureCase& c = GetParam();
    test::write_bmp8("pic.bmp", c.width, c.height, c.pixels, c.palette);
    SDL_Surface* picture = load_display_bitmap("pic.bmp", c.colour_key);
    SDL_Surface* as_loaded = load_bitmap("pic.bmp", c.colour_key);
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(as_loaded, nullptr);

    constexpr int W = 40, H = 30;
    TwoTargets targets(W, H);
    TwoTargets loaded_targets(W, H);
    ASSERT_TRUE(blits_directly(picture, targets.ours()));
    ASSERT_FALSE(blits_directly(as_loaded, targets.ours())) << "pictures from load_bitmap are SDL's";
    const SDL_Rect inner = {7, 5, 20, 13};
    int compared = 0, drawn = 0;
    for (const SDL_Rect* clip : {static_cast<const SDL_Rect*>(nullptr), &inner}) {
        for (const Part& part : parts_of(c.width, c.height, c.frames)) {
            for (int64_t y : places(H, int(part.h))) {
                for (int64_t x : places(W, int(part.w))) {
                    SCOPED_TRACE(testing::Message() << part.name << " at " << x << "," << y
                                                    << (clip ? " inside a clip rectangle" : ""));
                    targets.reset(clip);
                    loaded_targets.reset(clip);
                    blit_part(picture, part.x, part.y, part.w, part.h, targets.ours(), x, y);
                    sdl_blit(picture, part, targets.sdls(), x, y);
                    sdl_blit(as_loaded, part, loaded_targets.sdls(), x, y);
                    ASSERT_TRUE(targets.same());
                    ASSERT_TRUE(TwoTargets::same_pixels(targets.ours(), loaded_targets.sdls()));
                    targets.reset(clip);
                    drawn += !TwoTargets::same_pixels(targets.sdls(), loaded_targets.sdls());
                    ++compared;
                }
            }
        }
    }
    EXPECT_EQ(compared, 2 * 5 * 11 * 11);
    if (std::string(c.name) != "AllKey") {
        EXPECT_GT(drawn, compared / 10) << "many places show some of the picture";
    }
    free_bitmap(picture);
    free_bitmap(as_loaded);
}

// The particles' way: a strip's frames looked up once, then copied by number, write what SDL's
// blit of the frame writes, for frames inside the strip and past both of its ends.
TEST_P(BlitterTable, CellsCopyWhatSdlDraws) {
    const PictureCase& c = GetParam();
    test::write_bmp8("pic.bmp", c.width, c.height, c.pixels, c.palette);
    SDL_Surface* picture = load_display_bitmap("pic.bmp", c.colour_key);
    ASSERT_NE(picture, nullptr);
    constexpr int W = 40, H = 30;
    TwoTargets targets(W, H);
    TwoTargets blank(W, H);  // as the targets are before a copy
    const int fw = c.width / c.frames;
    const SDL_Rect inner = {7, 5, 20, 13};
    int drawn = 0;
    for (const SDL_Rect* clip : {static_cast<const SDL_Rect*>(nullptr), &inner}) {
        for (int64_t frame : {int64_t(-1), int64_t(0), int64_t(c.frames - 1), int64_t(c.frames), int64_t(1) << 40}) {
            for (int64_t y : places(H, c.height)) {
                for (int64_t x : places(W, fw)) {
                    SCOPED_TRACE(testing::Message() << "frame " << frame << " at " << x << "," << y
                                                    << (clip ? " inside a clip rectangle" : ""));
                    targets.reset(clip);
                    const CellSource cells = prepare_cells(picture, fw, targets.ours());
                    copy_cell(cells, frame, x, y);
                    if (frame >= 0 && frame < c.frames)
                        sdl_blit(picture, {"Frame", frame * fw, 0, fw, c.height}, targets.sdls(), x, y);
                    ASSERT_TRUE(targets.same());
                    blank.reset(clip);
                    drawn += !TwoTargets::same_pixels(targets.sdls(), blank.sdls());
                }
            }
        }
    }
    if (std::string(c.name) != "AllKey") {
        EXPECT_GT(drawn, 0);
    }
    free_bitmap(picture);
}

// Cells of up to four columns are merged four pixels at a time where those four columns lie
// inside the clip rectangle: at every place near the edges the pixels beside the cell stay.
TEST_F(Blitter, NarrowCellsAtEveryPlaceNearTheEdges) {
    for (const PictureCase& c : picture_cases()) {
        const int fw = c.width / c.frames;
        if (fw > NARROW_CELL_COLUMNS || c.height > NARROW_CELL_ROWS) continue;
        SCOPED_TRACE(c.name);
        test::write_bmp8("pic.bmp", c.width, c.height, c.pixels, c.palette);
        SDL_Surface* picture = load_display_bitmap("pic.bmp", c.colour_key);
        ASSERT_NE(picture, nullptr);
        constexpr int W = 12, H = 10;
        TwoTargets targets(W, H);
        const SDL_Rect inner = {3, 2, 6, 5};
        for (const SDL_Rect* clip : {static_cast<const SDL_Rect*>(nullptr), &inner}) {
            for (int64_t frame : {int64_t(0), int64_t(c.frames - 1)}) {
                for (int64_t y = -c.height; y <= H; ++y) {
                    for (int64_t x = -fw; x <= W; ++x) {
                        SCOPED_TRACE(testing::Message() << "frame " << frame << " at " << x << "," << y
                                                        << (clip ? " inside a clip rectangle" : ""));
                        targets.reset(clip);
                        copy_cell(prepare_cells(picture, fw, targets.ours()), frame, x, y);
                        sdl_blit(picture, {"Frame", frame * fw, 0, fw, c.height}, targets.sdls(), x, y);
                        ASSERT_TRUE(targets.same());
                    }
                }
            }
        }
        free_bitmap(picture);
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, BlitterTable, testing::ValuesIn(picture_cases()),
                         [](const testing::TestParamInfo<PictureCase>& info) { return std::string(info.param.name); });

// On the screen itself, at its four edges and corners.
TEST_F(Blitter, ScreenEdgesAsSdl) {
    const PictureCase c = picture_cases()[0];
    test::write_bmp8("pic.bmp", c.width, c.height, c.pixels, c.palette);
    SDL_Surface* picture = load_display_bitmap("pic.bmp", 1);
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(blits_directly(picture, screen));
    SDL_Surface* copy = SDL_CreateRGBSurface(SDL_SWSURFACE, screen->w, screen->h, 16, screen->format->Rmask,
                                             screen->format->Gmask, screen->format->Bmask, 0);
    ASSERT_NE(copy, nullptr);
    const Part part = {"Frame", 4, 0, 4, 7};
    for (int64_t y : {-6, -1, 0, 200, 473, 476, 479}) {
        for (int64_t x : {-3, 0, 300, 636, 639}) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 10, 90, 200));
            SDL_FillRect(copy, nullptr, SDL_MapRGB(screen->format, 10, 90, 200));
            blit_part(picture, part.x, part.y, part.w, part.h, screen, x, y);
            sdl_blit(picture, part, copy, x, y);
            ASSERT_TRUE(TwoTargets::same_pixels(screen, copy));
        }
    }
    SDL_FreeSurface(copy);
    free_bitmap(picture);
}

// When the picture is no longer as it was loaded (another key, blending) or the target is not the
// screen's kind of surface, SDL draws it, and the pixels are still SDL's.
TEST_F(Blitter, SdlDrawsWhatTheCopyCannot) {
    const PictureCase c = picture_cases()[0];
    test::write_bmp8("pic.bmp", c.width, c.height, c.pixels, c.palette);
    SDL_Surface* picture = load_display_bitmap("pic.bmp", 1);
    ASSERT_NE(picture, nullptr);
    TwoTargets targets(20, 12);
    ASSERT_TRUE(blits_directly(picture, targets.ours()));

    SDL_Surface* wide = SDL_CreateRGBSurface(SDL_SWSURFACE, 20, 12, 32, 0xff0000, 0xff00, 0xff, 0);
    EXPECT_FALSE(blits_directly(picture, wide)) << "a 32-bit target";
    SDL_FreeSurface(wide);

    const Uint32 key = picture->format->colorkey;
    SDL_SetColorKey(picture, SDL_SRCCOLORKEY, SDL_MapRGB(picture->format, 255, 0, 0));
    EXPECT_FALSE(blits_directly(picture, targets.ours())) << "another key";
    targets.reset(nullptr);
    blit_part(picture, 0, 0, 12, 7, targets.ours(), 3, 2);
    sdl_blit(picture, {"Whole", 0, 0, 12, 7}, targets.sdls(), 3, 2);
    EXPECT_TRUE(targets.same());

    SDL_SetColorKey(picture, SDL_SRCCOLORKEY | SDL_RLEACCEL, key);
    EXPECT_TRUE(blits_directly(picture, targets.ours())) << "the key as loaded again";
    SDL_SetAlpha(picture, SDL_SRCALPHA, 128);
    EXPECT_FALSE(blits_directly(picture, targets.ours())) << "blended";
    targets.reset(nullptr);
    blit_part(picture, 0, 0, 12, 7, targets.ours(), 3, 2);
    sdl_blit(picture, {"Whole", 0, 0, 12, 7}, targets.sdls(), 3, 2);
    EXPECT_TRUE(targets.same());
    free_bitmap(picture);
}

// Opaque pictures higher than those of play keep no runs; one in the target's format (the seabed)
// is copied row by row by the game, and writes what SDL's blit writes, cut by the picture's and
// the target's edges and the clip rectangle alike. Onto a 32-bit target SDL still draws it.
TEST_F(Blitter, TallOpaquePicturesCopyWhatSdlDraws) {
    constexpr int PW = 6, PH = 140;
    test::write_bmp8("tall.bmp", PW, PH, pattern(PW, PH, [](int x, int y) { return (x * 3 + y) % 8; }), COLOURS);
    SDL_Surface* picture = load_display_bitmap("tall.bmp", 0);
    ASSERT_NE(picture, nullptr);
    ASSERT_FALSE(blits_directly(picture, screen));
    constexpr int W = 20, H = 150;
    TwoTargets targets(W, H);
    const SDL_Rect inner = {4, 9, 9, 120};
    for (const SDL_Rect* clip : {static_cast<const SDL_Rect*>(nullptr), &inner}) {
        for (const Part& part : parts_of(PW, PH, 1)) {
            for (int64_t y : places(H, int(part.h))) {
                for (int64_t x : places(W, int(part.w))) {
                    SCOPED_TRACE(testing::Message() << part.name << " at " << x << "," << y
                                                    << (clip ? " inside a clip rectangle" : ""));
                    targets.reset(clip);
                    blit_part(picture, part.x, part.y, part.w, part.h, targets.ours(), x, y);
                    sdl_blit(picture, part, targets.sdls(), x, y);
                    ASSERT_TRUE(targets.same());
                }
            }
        }
    }
    SDL_Surface* wide[2];
    for (SDL_Surface*& s : wide) {
        s = SDL_CreateRGBSurface(SDL_SWSURFACE, W, H, 32, 0xff0000, 0xff00, 0xff, 0);
        ASSERT_NE(s, nullptr);
        SDL_FillRect(s, nullptr, 0x123456);
    }
    blit_whole(picture, 3, 4, wide[0]);
    sdl_blit(picture, {"Whole", 0, 0, PW, PH}, wide[1], 3, 4);
    EXPECT_TRUE(TwoTargets::same_pixels(wide[0], wide[1]));
    for (SDL_Surface* s : wide) SDL_FreeSurface(s);
    free_bitmap(picture);
}

// Opaque pictures higher than those of play (the seabed, the full-screen ones) and pictures loaded
// before the screen keep no runs; see-through ones of any height (the panel's plate) do. A surface
// freed without free_bitmap leaves nothing a later surface could take.
TEST_F(Blitter, WhichPicturesAreCopiedDirectly) {
    test::write_solid_bmp8("tall.bmp", 4, 129, 3);
    test::write_solid_bmp8("play.bmp", 4, 128, 3);
    SDL_Surface* tall = load_display_bitmap("tall.bmp", 0);
    SDL_Surface* play = load_display_bitmap("play.bmp", 0);
    SDL_Surface* plate = load_display_bitmap("tall.bmp", 1);
    EXPECT_FALSE(blits_directly(tall, screen));
    EXPECT_TRUE(blits_directly(play, screen));
    EXPECT_TRUE(blits_directly(plate, screen));
    free_bitmap(plate);
    SDL_Surface* saved = screen;
    screen = nullptr;
    SDL_Surface* early = load_display_bitmap("play.bmp", 1);
    screen = saved;
    EXPECT_FALSE(blits_directly(early, screen));
    free_bitmap(tall);
    free_bitmap(early);

    SDL_Surface* gone = play;
    SDL_FreeSurface(play);  // not through free_bitmap
    SDL_Surface* fresh = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 128, 16, screen->format->Rmask,
                                              screen->format->Gmask, screen->format->Bmask, 0);
    ASSERT_NE(fresh, nullptr);
    if (fresh == gone) std::printf("the fresh surface took the freed one's place\n");
    EXPECT_FALSE(blits_directly(fresh, screen));
    SDL_FreeSurface(fresh);
}

// ---- Strips wider than SDL's 16-bit rectangles ----

constexpr int FRAME = 100;         // a strip of 100-pixel frames, 38,400 pixels long
constexpr int STRIP_FRAMES = 384;  // (a vessel turning in one-degree steps needs 36,000)
constexpr int STRIP_HEIGHT = 6;

// Frame f shows its number in its pixels: a key border, and a different colour per frame and row.
uint8_t strip_pixel(int x, int y) {
    const int f = x / FRAME, fx = x % FRAME;
    if (fx < 2 || fx >= FRAME - 2 || y == 0) return 0;
    return uint8_t(1 + (f * 7 + y + fx / 10) % 250);
}

std::vector<SDL_Color> strip_palette() {
    std::vector<SDL_Color> palette(256);
    for (int i = 0; i < 256; ++i) palette[i] = {Uint8(i), Uint8(255 - i), Uint8(i * 3), 0};
    palette[0] = {0, 0, 0, 0};
    return palette;
}

class WideStrip : public Blitter {
protected:
    void SetUp() override {
        Blitter::SetUp();
        const int width = FRAME * STRIP_FRAMES;
        std::vector<uint8_t> pixels;
        for (int y = 0; y < STRIP_HEIGHT; ++y)
            for (int x = 0; x < width; ++x) pixels.push_back(strip_pixel(x, y));
        test::write_bmp8("strip.bmp", width, STRIP_HEIGHT, pixels, strip_palette());
    }
    // Frame f alone, as its own picture, drawn by SDL: what the strip's frame must look like.
    SDL_Surface* expected_frame(int f, int width, int x, int y, int target_bits = 16) {
        std::vector<uint8_t> pixels;
        for (int row = 0; row < STRIP_HEIGHT; ++row)
            for (int col = 0; col < width; ++col) pixels.push_back(strip_pixel(f * width + col, row));
        test::write_bmp8("frame.bmp", width, STRIP_HEIGHT, pixels, strip_palette());
        SDL_Surface* frame = load_bitmap("frame.bmp", 1);
        SDL_Surface* target = blank(target_bits);
        SDL_Rect place = {Sint16(x), Sint16(y), 0, 0};
        SDL_BlitSurface(frame, nullptr, target, &place);
        free_bitmap(frame);
        return target;
    }
    SDL_Surface* blank(int bits = 16) {
        SDL_Surface* s = bits == 16 ? SDL_CreateRGBSurface(SDL_SWSURFACE, 120, 20, 16, screen->format->Rmask,
                                                           screen->format->Gmask, screen->format->Bmask, 0)
                                    : SDL_CreateRGBSurface(SDL_SWSURFACE, 120, 20, 32, 0xff0000, 0xff00, 0xff, 0);
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 30, 60, 90));
        return s;
    }
};

TEST_F(WideStrip, EveryFrameOfTheStripDrawsItself) {
    SDL_Surface* strip = load_display_bitmap("strip.bmp", 1);
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->w, FRAME * STRIP_FRAMES);
    for (int bits : {16, 32}) {
        for (int f : {0, 200, 327, 328, 383}) {
            SCOPED_TRACE(testing::Message() << "frame " << f << " onto " << bits << " bits");
            SDL_Surface* target = blank(bits);
            EXPECT_EQ(blits_directly(strip, target), bits == 16);
            blit_part(strip, int64_t(f) * FRAME, 0, FRAME, STRIP_HEIGHT, target, 10, 7);
            SDL_Surface* expected = expected_frame(f, FRAME, 10, 7, bits);
            EXPECT_TRUE(TwoTargets::same_pixels(target, expected));
            SDL_FreeSurface(target);
            SDL_FreeSurface(expected);
        }
    }
    free_bitmap(strip);
}

TEST_F(WideStrip, ExplosionFramesPastTheRectangles) {
    image_set.explosions[0].image = load_display_bitmap("strip.bmp", 1);
    image_set.explosions[0].frames = 250;  // frames of 153 pixels, from frame 215 on past 32,767
    const int fw = FRAME * STRIP_FRAMES / 250;
    for (int f : {10, 230, 249}) {
        SCOPED_TRACE(testing::Message() << "frame " << f);
        SDL_Surface* target = blank();
        EXPECT_EQ(draw_explosion(60, 10, 0, f, target), EXPLOSION_DRAWN);
        SDL_Surface* expected = expected_frame(f, fw, 60 - fw / 2, 10 - STRIP_HEIGHT / 2);
        EXPECT_TRUE(TwoTargets::same_pixels(target, expected));
        SDL_FreeSurface(target);
        SDL_FreeSurface(expected);
    }
    free_animation(image_set.explosions[0]);
}

TEST_F(WideStrip, PlaneFramesPastTheRectangles) {
    PlaneType& type = plane_types[0];
    type.bitmap.image = load_display_bitmap("strip.bmp", 1);
    type.bitmap.frames = 8;  // eight headings of 4,800 pixels: the last one starts at 33,600
    type.shadow = Animation{};
    const int fw = FRAME * STRIP_FRAMES / 8;
    Plane& plane = planes[0];
    plane = Plane{};
    plane.active = 1;
    plane.type = 0;
    plane.screen_x = fw / 2 - 90;  // the frame's column 90 lands at x 0
    plane.screen_y = 10;
    for (int direction : {0, 6, 7}) {
        SCOPED_TRACE(testing::Message() << "heading " << direction);
        plane.direction = direction;
        SDL_Surface* target = blank();
        draw_plane(0, target);
        std::vector<uint8_t> pixels;
        for (int row = 0; row < STRIP_HEIGHT; ++row)
            for (int col = 0; col < 120; ++col) pixels.push_back(strip_pixel(direction * fw + 90 + col, row));
        test::write_bmp8("slice.bmp", 120, STRIP_HEIGHT, pixels, strip_palette());
        SDL_Surface* slice = load_bitmap("slice.bmp", 1);
        SDL_Surface* expected = blank();
        SDL_Rect place = {0, Sint16(10 - STRIP_HEIGHT / 2), 0, 0};
        SDL_BlitSurface(slice, nullptr, expected, &place);
        free_bitmap(slice);
        EXPECT_TRUE(TwoTargets::same_pixels(target, expected));
        SDL_FreeSurface(target);
        SDL_FreeSurface(expected);
    }
    plane = Plane{};
    free_animation(type.bitmap);
}

}  // namespace
