// Bitmaps, the level image set, explosions and the seabed walk, on the dummy 640x480x16 screen.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "game/core/core.h"
#include "game/script/script.h"
#include "support/support.h"

namespace {

using test::operator<<;  // failures name the case

// A 24-bit BMP (bottom-up rows, padded to four bytes); pixels are 0xRRGGBB, row by row from the top.
void write_bmp24(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels) {
    // Appends the low bytes of a number to the string, least significant first, as BMP fields
    // need: put(b, 54, 4) appends 54, 0, 0, 0. Bytes above the given count are dropped, which the
    // pixel loop relies on when it writes three bytes of a 32-bit value.
    auto put = [](std::string& b, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b.push_back(char((v >> (8 * i)) & 255));
    };
    // Rounds the bytes of a row up to a multiple of four. A width of 2 gives 6 bytes of pixels,
    // and (6 + 3) & ~3 = 8.
    int stride = (width * 3 + 3) & ~3;
    std::string b = "BM";
    // The whole file's size: 54 bytes of headers and the padded rows. A 2x2 picture gives 54 + 8 *
    // 2 = 70.
    put(b, 54 + stride * height, 4);
    put(b, 0, 4);
    // The offset of the pixels, 14 bytes of file header plus 40 bytes of info header. The field
    // after it is the size of the info header alone.
    put(b, 54, 4);
    put(b, 40, 4);
    put(b, uint32_t(width), 4);
    put(b, uint32_t(height), 4);
    put(b, 1, 2);
    put(b, 24, 2);
    // Fills the rest of the info header, 24 bytes, with zeros: 16 bytes of it are written above,
    // and 16 + 24 = 40. Zero in the first of these fields means uncompressed pixels.
    for (int i = 0; i < 6; ++i) put(b, 0, 4);
    // The file holds the bottom row first while the pixels argument starts at the top, so the rows
    // are walked backwards.
    for (int y = height - 1; y >= 0; --y) {
        // Low byte first turns 0xRRGGBB into blue, green, red, the order a 24-bit BMP stores.
        for (int x = 0; x < width; ++x) put(b, pixels[size_t(y) * width + x], 3);
        for (int pad = width * 3; pad < stride; ++pad) b.push_back(0);
    }
    test::write_file(path, b);
}

// SDL's own error text differs between versions: the bitmap loader's line is compared up to it.
std::string without_sdl_errors(const std::string& err) {
    // Cuts from the Czech error word to the end of the line and puts a literal star there. The
    // pattern needs the closing newline, so a message without one stays as it is and fails the
    // comparison, and the file name before the word is still compared in full.
    return std::regex_replace(err, std::regex(". Chyba: [^\n]*\n"), ". Chyba: *\n");
}

// Every test gets a fresh folder, a dummy screen and an empty image set, and leaves none behind.
class Images : public testing::Test {
protected:
    // The position of the seabed walk outlives free_image_set, as the Seabed tests below show, so
    // it needs a reset of its own. The release prints a line, which is captured to keep it out of
    // the test's output.
    void SetUp() override {
        test::reset_globals();
        reset_seabed_animation();
        {
            // Every case starts as a later level does: each entry released (one frame, no picture),
            // whichever test ran before it in the same process.
            test::CapturedOutput quiet;
            free_image_set();
        }
        screen_ = std::make_unique<test::DummyScreen>();
    }
    // The pictures are released while the dummy screen still exists, and the screen goes last. The
    // printed line of the release is swallowed here as in SetUp.
    void TearDown() override {
        {
            test::CapturedOutput quiet;
            free_image_set();
        }
        image_set.seabed_delay = 0;
        screen_.reset();
    }

    Uint32 colour(Uint8 r, Uint8 g, Uint8 b) const { return test::rgb(r, g, b); }
    Uint32 grey(Uint8 level) const { return colour(level, level, level); }
    Uint32 pixel(int x, int y) const { return test::pixel(x, y); }
    void fill(Uint32 value) { SDL_FillRect(screen, nullptr, value); }

    test::TempFolder folder_;
    std::unique_ptr<test::DummyScreen> screen_;
};

// In an 8-bit picture the key is the palette index of the corner pixel, not a colour: index 7 is
// expected although no palette is given. Loading the same file again with 0 as the second argument
// must set no key at all.
TEST_F(Images, ColourKeyIsTheTopLeftPixel) {
    test::write_bmp8("key.bmp", 4, 4, {7, 1, 2, 3, 7, 7, 7, 7, 0, 0, 0, 0, 5, 5, 5, 5}, {});
    SDL_Surface* keyed = load_bitmap("key.bmp", 1);
    ASSERT_NE(keyed, nullptr);
    EXPECT_EQ(keyed->format->BitsPerPixel, 8);
    EXPECT_EQ(keyed->flags & SDL_SRCCOLORKEY, Uint32(SDL_SRCCOLORKEY));
    EXPECT_EQ(keyed->format->colorkey, 7u);
    free_bitmap(keyed);

    SDL_Surface* opaque = load_bitmap("key.bmp", 0);
    ASSERT_NE(opaque, nullptr);
    EXPECT_EQ(opaque->flags & SDL_SRCCOLORKEY, 0u);
    free_bitmap(opaque);

    // Other depths: the top-left pixel's own value.
    write_bmp24("deep.bmp", 2, 2, {0x102030, 0xffffff, 0x102030, 0x000000});
    SDL_Surface* deep = load_bitmap("deep.bmp", 1);
    ASSERT_NE(deep, nullptr);
    // The flag is asserted before the value because the colorkey field means nothing in a surface
    // that has no key set.
    ASSERT_EQ(deep->flags & SDL_SRCCOLORKEY, Uint32(SDL_SRCCOLORKEY));
    // The expected key goes through SDL_MapRGB because the layout of a 24-bit pixel follows the
    // masks SDL chose for the surface. The white pixel beside the corner and the black one below
    // it would give other values.
    EXPECT_EQ(deep->format->colorkey, SDL_MapRGB(deep->format, 0x10, 0x20, 0x30));
    free_bitmap(deep);
}

// One unusable file for BrokenBitmaps. The name becomes the suffix of the test's name, so it must
// be unique in the list and made of letters and digits.
struct BadBitmap {
    const char* name;
    std::string bytes;  // empty: no file at all
};

class BrokenBitmaps : public Images, public testing::WithParamInterface<BadBitmap> {};

// Both loaders must return null and print one line apiece, with a key and without. The capture is
// created inside the loop, so each pass starts with empty streams and expects exactly two lines.
TEST_P(BrokenBitmaps, OneLineAndNoPicture) {
    // The file is written once and read four times. For the missing case nothing is written, and
    // the fresh folder of the fixture makes sure that no such file is there.
    if (!GetParam().bytes.empty()) test::write_file("bad.bmp", GetParam().bytes);
    for (int key : {0, 1}) {
        test::CapturedOutput output;
        EXPECT_EQ(load_bitmap("bad.bmp", key), nullptr);
        EXPECT_EQ(load_display_bitmap("bad.bmp", key), nullptr);
        EXPECT_EQ(without_sdl_errors(output.err()),
                  "Nemohu nahrat soubor : bad.bmp. Chyba: *\nNemohu nahrat soubor : bad.bmp. Chyba: *\n");
        EXPECT_EQ(output.out(), "");
    }
}

// Called while the list of cases is built, when no fixture exists, so it brings its own folder. A
// 16x16 picture of 8 bits has 256 bytes of pixels; dropping the last 100 leaves both headers and
// the palette whole and ends the file in the middle of the pixels.
std::string truncated_bmp() {
    test::TempFolder scratch;
    test::write_solid_bmp8("whole.bmp", 16, 16, 3);
    std::string whole = test::read_file("whole.bmp");
    return whole.substr(0, whole.size() - 100);
}

// The cases fail at different depths: no file, a right signature followed by rubbish, a file that
// stops after 30 bytes inside the 40-byte info header (which starts at byte 14), and a file with
// whole headers but too few pixels.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenBitmaps,
                         testing::Values(BadBitmap{"Missing", ""}, BadBitmap{"NotABitmap", "BMxxxxxxxxxxxxxxxxxxx"},
                                         BadBitmap{"HeaderOnly", truncated_bmp().substr(0, 30)},
                                         BadBitmap{"TruncatedPixels", truncated_bmp()}),
                         [](const testing::TestParamInfo<BadBitmap>& info) { return std::string(info.param.name); });

// Black is the key; 0,0,3 is a different colour in the file, but the same 16-bit value on screen.
// Blitting the converted picture must show exactly what the picture as loaded shows.
TEST_F(Images, ConvertedPictureKeepsExactlyItsTransparentPixels) {
    // The rows are key, near-black, red, key and then red, key, near-black, key. A blue of 3 is
    // lost when the channel is cut to five bits (3 >> 3 = 0), so on the screen index 1 has the
    // same value as the key colour.
    test::write_bmp8("pic.bmp", 4, 2, {0, 1, 2, 0, 2, 0, 1, 0}, {{0, 0, 0, 0}, {0, 0, 3, 0}, {255, 0, 0, 0}});
    SDL_Surface* raw = load_bitmap("pic.bmp", 1);
    SDL_Surface* converted = load_display_bitmap("pic.bmp", 1);
    ASSERT_NE(raw, nullptr);
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(converted->format->BitsPerPixel, screen->format->BitsPerPixel);
    EXPECT_EQ(converted->format->Rmask, screen->format->Rmask);
    EXPECT_TRUE(converted->flags & SDL_SRCCOLORKEY);

    // Green marks the see-through pixels, where the background must show. Index 1 must come out as
    // black: if the conversion confused it with the key, those two pixels would be green.
    const Uint32 green = colour(0, 255, 0), black = colour(0, 0, 0), red = colour(255, 0, 0);
    const std::vector<Uint32> expected = {green, black, red, green, red, green, black, green};
    for (SDL_Surface* picture : {raw, converted}) {
        fill(green);
        // Declared anew for each picture because SDL_BlitSurface writes the final clipped
        // rectangle back into it.
        SDL_Rect at = {10, 20, 0, 0};
        ASSERT_EQ(SDL_BlitSurface(picture, nullptr, screen, &at), 0);
        std::vector<Uint32> seen;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) seen.push_back(pixel(10 + x, 20 + y));
        EXPECT_EQ(seen, expected) << (picture == raw ? "as loaded" : "converted");
    }
    free_bitmap(raw);
    free_bitmap(converted);
}

// With no screen there is no format to convert to, so load_display_bitmap hands back the 8-bit
// picture with its palette index as the key.
TEST_F(Images, WithoutScreenThePictureStaysAsLoaded) {
    test::write_solid_bmp8("pic.bmp", 2, 2, 9);
    SDL_Surface* saved = screen;
    screen = nullptr;
    SDL_Surface* picture = load_display_bitmap("pic.bmp", 1);
    // The screen comes back before the first assertion: a failed ASSERT leaves the test at once,
    // and the global would otherwise stay null.
    screen = saved;
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->format->BitsPerPixel, 8);
    EXPECT_EQ(picture->format->colorkey, 9u);
    free_bitmap(picture);
}

// A whole level's images.scr: every section, a picture that fails in a section and outside one
// (each keeps its number), and the exact lines on both streams.
TEST_F(Images, ImageSetLogLinesAndTables) {
    // The seabed pictures are as large as the screen, and their greys differ, so two opposite
    // corners are enough to tell which one was drawn and that it covers everything.
    test::write_solid_bmp8("b/sea0.bmp", 640, 480, 40);
    test::write_solid_bmp8("b/sea1.bmp", 640, 480, 80);
    test::write_solid_bmp8("b/red.bmp", 6, 2, 100);
    test::write_solid_bmp8("b/splash.bmp", 8, 4, 110);
    test::write_solid_bmp8("b/boom.bmp", 12, 3, 120);
    test::write_solid_bmp8("b/aim.bmp", 5, 5, 130);
    test::write_solid_bmp8("b/won.bmp", 20, 10, 140);
    test::write_solid_bmp8("b/ready.bmp", 20, 10, 150);
    test::write_file("SCRIPT/a/images.scr",
                     "[*DNO] 5\n b/sea0.bmp\n b/sea1.bmp\n[END]\n"
                     "[*BARVA]\n b/red.bmp 3\n b/none.bmp 2\n[END]\n"
                     "[*ZBLUNK]\n b/splash.bmp 4 2\n[END]\n"
                     "[*VYBUCH]\n b/boom.bmp\n pocet_snimku 4\n doba 30\n[END]\n"
                     "zamerovac b/gone.bmp\nzamerovac b/aim.bmp\nzamerovac b/aim.bmp\n"
                     "misc b/won.bmp 1,2\nmisc b/gone.bmp 3,4\nmisc b/ready.bmp 200,150\n");
    test::CapturedOutput output;
    load_image_set("SCRIPT/a/images.scr");
    EXPECT_EQ(output.out(),
              "script: SCRIPT/a/images.scr : NAHRAVAM BITMAPY DNA\n"
              "script: SCRIPT/a/images.scr : bitmapa : b/sea0.bmp ... nahrana do dno[0]\n"
              "script: SCRIPT/a/images.scr : bitmapa : b/sea1.bmp ... nahrana do dno[1]\n"
              "script: SCRIPT/a/images.scr : NAHRAVAM BARVY\n"
              "script: SCRIPT/a/images.scr : barva : b/red.bmp ... nahrana do barvy[0]\n"
              "script: SCRIPT/a/images.scr : barva : b/none.bmp ... nahrana do barvy[1]\n"
              "script: SCRIPT/a/images.scr : NAHRAVAM SPLUCHNUTI\n"
              "script: SCRIPT/a/images.scr : zblunknuti : b/splash.bmp ... nahrana do zblunk[0]\n"
              "script: SCRIPT/a/images.scr : NAHRAVAM BITMAPY VYBUCHU\n"
              "script: SCRIPT/a/images.scr : bitmapa : b/boom.bmp / 4 snimku... nahrana do vybuch[0]\n");
    // A failure inside a section gives the loader's line alone, as for b/none.bmp, while a failed
    // crosshair or misc picture adds a line of the script reader. On the other stream b/none.bmp
    // is still reported with its number, barvy[1].
    EXPECT_EQ(without_sdl_errors(output.err()),
              "Nemohu nahrat soubor : b/none.bmp. Chyba: *\n"
              "Nemohu nahrat soubor : b/gone.bmp. Chyba: *\n"
              "script: SCRIPT/a/images.scr : Nenahrana bitmapa b/gone.bmp !!!\n"
              "Nemohu nahrat soubor : b/gone.bmp. Chyba: *\n"
              "script: SCRIPT/a/images.scr : Nenahrana bitmapa b/gone.bmp !!!\n");

    EXPECT_EQ(image_set.seabed_delay, 5);
    // The fields ending in last hold the index of the last entry, so two pictures give 1 and a
    // single one gives 0. The fields ending in count hold a number of entries, so three crosshair
    // lines give 3.
    EXPECT_EQ(image_set.seabed_last, 1);
    EXPECT_EQ(image_set.colour_last, 1);
    EXPECT_EQ(image_set.colours[0].frames, 3);
    EXPECT_EQ(image_set.colours[1].image, nullptr);
    // The frame count comes from the script and is kept although the picture failed to load.
    EXPECT_EQ(image_set.colours[1].frames, 2);
    EXPECT_EQ(image_set.splash_last, 0);
    EXPECT_EQ(image_set.splashes[0].frames, 4);
    EXPECT_EQ(image_set.splashes[0].delay, 2);
    EXPECT_EQ(image_set.explosion_last, 0);
    EXPECT_EQ(image_set.explosions[0].frames, 4);
    EXPECT_EQ(image_set.explosions[0].delay, 30);
    EXPECT_EQ(image_set.crosshair_count, 3);
    EXPECT_EQ(image_set.crosshairs[0].image, nullptr);
    ASSERT_EQ(image_set.misc_count, 3);
    // The misc constants follow the order of the misc lines: the second line is MISC_PREPARE and
    // the third MISC_GAME_OVER. A failed picture that gave up its place would move the later ones
    // to the wrong screen.
    EXPECT_EQ(image_set.misc_images[MISC_PREPARE].picture.image, nullptr);
    EXPECT_EQ(image_set.misc_images[MISC_GAME_OVER].x, 200);
    EXPECT_EQ(image_set.misc_images[MISC_GAME_OVER].y, 150);
    ASSERT_NE(image_set.misc_images[MISC_GAME_OVER].picture.image, nullptr);
    EXPECT_EQ(image_set.misc_images[MISC_GAME_OVER].picture.image->w, 20);

    // Everything drawn during play is already in the screen's format.
    for (SDL_Surface* picture : {image_set.seabed[0].image, image_set.seabed[1].image, image_set.colours[0].image,
                                 image_set.splashes[0].image, image_set.explosions[0].image,
                                 image_set.crosshairs[1].image, image_set.crosshairs[2].image,
                                 image_set.misc_images[0].picture.image, image_set.misc_images[2].picture.image}) {
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->format->BitsPerPixel, 16);
    }

    // The first seabed step happens at frame 0: picture 1 covers the whole screen.
    fill(colour(255, 0, 255));
    // The walk starts at picture 0 and steps before it draws, so the first frame already shows
    // picture 1, of grey 80. The magenta fill matches no grey, so a missing draw would show.
    draw_seabed(screen);
    EXPECT_EQ(pixel(0, 0), grey(80));
    EXPECT_EQ(pixel(639, 479), grey(80));
}

// A crosshair or screen picture that does not load keeps its place empty: the pictures after it
// stay at their own positions, and the screens and the crosshair draw nothing for it.
TEST_F(Images, FailedScreenPictureKeepsItsPlace) {
    // The crosshair is 5 pixels wide and the screen pictures 20, so a width tells which file
    // landed in an entry.
    test::write_solid_bmp8("won.bmp", 20, 10, 140);
    test::write_solid_bmp8("over.bmp", 20, 10, 160);
    test::write_solid_bmp8("pause.bmp", 20, 10, 170);
    test::write_solid_bmp8("aim.bmp", 5, 5, 130);
    test::write_file("images.scr",
                     "zamerovac gone.bmp\nzamerovac aim.bmp\n"
                     "misc won.bmp 1,2\nmisc gone.bmp 200,150\nmisc over.bmp 5,6\nmisc pause.bmp 7,8\n");
    test::CapturedOutput output;
    load_image_set("images.scr");
    EXPECT_EQ(output.out(), "");
    EXPECT_EQ(without_sdl_errors(output.err()),
              "Nemohu nahrat soubor : gone.bmp. Chyba: *\n"
              "script: images.scr : Nenahrana bitmapa gone.bmp !!!\n"
              "Nemohu nahrat soubor : gone.bmp. Chyba: *\n"
              "script: images.scr : Nenahrana bitmapa gone.bmp !!!\n");
    EXPECT_EQ(image_set.crosshairs[CROSSHAIR_IN_RANGE].image, nullptr);
    ASSERT_NE(image_set.crosshairs[CROSSHAIR_OUT_OF_RANGE].image, nullptr);
    EXPECT_EQ(image_set.crosshairs[CROSSHAIR_OUT_OF_RANGE].image->w, 5);
    EXPECT_EQ(image_set.crosshair_count, 2);
    // The failed picture is counted too: four misc lines give 4, and its position 200,150 is
    // stored as well.
    EXPECT_EQ(image_set.misc_count, 4);
    ASSERT_NE(image_set.misc_images[MISC_LEVEL_COMPLETED].picture.image, nullptr);
    EXPECT_EQ(image_set.misc_images[MISC_PREPARE].picture.image, nullptr);
    EXPECT_EQ(image_set.misc_images[MISC_PREPARE].x, 200);
    EXPECT_EQ(image_set.misc_images[MISC_PREPARE].y, 150);
    ASSERT_NE(image_set.misc_images[MISC_GAME_OVER].picture.image, nullptr);
    EXPECT_EQ(image_set.misc_images[MISC_GAME_OVER].x, 5);
    ASSERT_NE(image_set.misc_images[MISC_PAUSE].picture.image, nullptr);
    EXPECT_EQ(image_set.misc_images[MISC_PAUSE].y, 8);
}

TEST_F(Images, FreeReleasesEverythingAndResets) {
    test::write_solid_bmp8("p.bmp", 4, 4, 50);
    // The words of a script are separated by any white space, so whole sections fit on one line.
    // Together they put a picture into every table that is checked after the release.
    test::write_file("images.scr",
                     "[*DNO] 1 p.bmp [END] [*BARVA] p.bmp 2 [END] [*ZBLUNK] p.bmp 2 3 [END]\n"
                     "[*VYBUCH] p.bmp pocet_snimku 2 doba 9 [END] zamerovac p.bmp misc p.bmp 5,6\n");
    {
        test::CapturedOutput quiet;
        load_image_set("images.scr");
    }
    test::CapturedOutput output;
    free_image_set();
    EXPECT_EQ(output.out(), "UVOLNEN SKRIPT BITMAP Z PAMETI\n");
    EXPECT_EQ(output.err(), "");
    // The last indices go back to -1, the value for an empty table, since 0 would mean one entry.
    EXPECT_EQ(image_set.seabed_last, -1);
    EXPECT_EQ(image_set.colour_last, -1);
    EXPECT_EQ(image_set.splash_last, -1);
    EXPECT_EQ(image_set.explosion_last, -1);
    // A released entry has one frame, not zero. That makes frame 0 of an explosion entry without a
    // picture a request for a missing picture, while zero frames would make it over, as the
    // Explosions cases show.
    auto released = [](const Animation& a) { return a.image == nullptr && a.frames == 1 && a.delay == 0; };
    EXPECT_TRUE(released(image_set.seabed[0]));
    EXPECT_TRUE(released(image_set.colours[0]));
    EXPECT_TRUE(released(image_set.splashes[0]));
    EXPECT_TRUE(released(image_set.explosions[0]));
    EXPECT_TRUE(released(image_set.crosshairs[0]));
    EXPECT_TRUE(released(image_set.misc_images[0].picture));
}

// A script that cannot be opened gives one line on the error stream and leaves the tables as the
// release in SetUp left them.
TEST_F(Images, MissingScriptLeavesTheSetEmpty) {
    test::CapturedOutput output;
    load_image_set("SCRIPT/x/images.scr");
    EXPECT_EQ(output.err(), "Nemohu nahrat soubor : SCRIPT/x/images.scr\n");
    EXPECT_EQ(output.out(), "");
    EXPECT_EQ(image_set.seabed_last, -1);
    EXPECT_EQ(image_set.crosshair_count, 0);
}

// Past a table's end: the limit lines, the first entries kept, and nothing read or drawn outside.
TEST_F(Images, FullTablesAreBounded) {
    test::write_solid_bmp8("p.bmp", 4, 4, 50);
    // Twelve seabed pictures, and eleven each of explosions, crosshairs and misc pictures, go into
    // tables that take ten.
    std::string text = "[*DNO] 1\n";
    for (int i = 0; i < 12; ++i) text += "p.bmp\n";
    text += "[END]\n[*VYBUCH]\n";
    for (int i = 0; i < 11; ++i) text += "p.bmp pocet_snimku 2 doba 9\n";
    text += "[END]\n";
    for (int i = 0; i < 11; ++i) text += "zamerovac p.bmp misc p.bmp 1,1\n";
    test::write_file("images.scr", text);
    test::CapturedOutput output;
    load_image_set("images.scr");
    EXPECT_EQ(output.err(), "script: images.scr : Prilis mnoho bitmap dna !!!\n"
                            "script: images.scr : Prilis mnoho bitmap dna !!!\n"
                            // the eleventh explosion: its name and the four words of its numbers
                            "script: images.scr : Prilis mnoho bitmap stitu !!!\n"
                            "script: images.scr : Prilis mnoho bitmap stitu !!!\n"
                            "script: images.scr : Prilis mnoho bitmap stitu !!!\n"
                            "script: images.scr : Prilis mnoho bitmap stitu !!!\n"
                            "script: images.scr : Prilis mnoho bitmap stitu !!!\n"
                            "script: images.scr : Prilis mnoho zamerovacu !!!\n"
                            "script: images.scr : Prilis mnoho obrazku misc !!!\n");
    // The index keeps counting refused words: entries 0 to 9 are filled and two more names bring
    // it to 11. Code that walks the table must therefore bound the index itself.
    EXPECT_EQ(image_set.seabed_last, 11);
    // The name, pocet_snimku, 2, doba and 9 of the eleventh explosion are refused as five separate
    // words, so the index goes from 9 to 14.
    EXPECT_EQ(image_set.explosion_last, 14);
    // Unlike the two indices above, the crosshair and misc counts stop at the size of their
    // tables.
    EXPECT_EQ(image_set.crosshair_count, MAX_CROSSHAIRS);
    EXPECT_EQ(image_set.misc_count, MAX_MISC_IMAGES);
    // The seabed walk turns at the table's last entry.
    for (frame_count = 0; frame_count < 40; ++frame_count) draw_seabed(screen);
}

// An explosion strip of 4 frames, 2x2 each; the top-left colour (0) is see-through.
TEST_F(Images, ExplosionFrameDrawnCentred) {
    // In frame f the top-left pixel is 0 and the other three are f + 1, so the colour tells which
    // frame was copied. Frame 2 covers columns 4 and 5 and is blue.
    test::write_bmp8("boom.bmp", 8, 2, {0, 1, 0, 2, 0, 3, 0, 4, 1, 1, 2, 2, 3, 3, 4, 4},
                     {{0, 0, 0, 0}, {255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}, {255, 255, 0, 0}});
    test::write_file("images.scr", "[*VYBUCH] boom.bmp pocet_snimku 4 doba 7 [END]\n");
    {
        test::CapturedOutput quiet;
        load_image_set("images.scr");
    }
    const Uint32 white = colour(255, 255, 255), blue = colour(0, 0, 255);
    fill(white);
    EXPECT_EQ(draw_explosion(100, 50, 0, 2, screen), EXPLOSION_DRAWN);
    // Frame 2 is 2x2 with its top-left corner at (100 - 1, 50 - 1); its own top-left is see-through.
    EXPECT_EQ(pixel(99, 49), white);
    EXPECT_EQ(pixel(100, 49), blue);
    EXPECT_EQ(pixel(99, 50), blue);
    EXPECT_EQ(pixel(100, 50), blue);
    // The pixels to the left, to the right and below stay white, so neither a neighbouring frame
    // nor a shifted copy can pass.
    EXPECT_EQ(pixel(98, 49), white);
    EXPECT_EQ(pixel(101, 50), white);
    EXPECT_EQ(pixel(100, 51), white);
}

// The explosion line shows the frame count the file gives; the entry keeps its low 8 bits.
TEST_F(Images, ExplosionLineShowsTheFrameCountRead) {
    test::write_solid_bmp8("boom.bmp", 8, 2, 1);
    test::write_file("images.scr", "[*VYBUCH] boom.bmp pocet_snimku 300 doba 7 boom.bmp pocet_snimku 4 doba 1 [END]\n");
    test::CapturedOutput output;
    load_image_set("images.scr");
    EXPECT_EQ(output.out(),
              "script: images.scr : NAHRAVAM BITMAPY VYBUCHU\n"
              "script: images.scr : bitmapa : boom.bmp / 300 snimku... nahrana do vybuch[0]\n"
              "script: images.scr : bitmapa : boom.bmp / 4 snimku... nahrana do vybuch[1]\n");
    // 300 - 256 = 44: the line above is printed from the number read, the entry keeps a single
    // byte of it.
    EXPECT_EQ(image_set.explosions[0].frames, 44);
    EXPECT_EQ(image_set.explosions[1].frames, 4);
}

// One call of draw_explosion: the entry and frame asked for, the result, and the exact text on the
// error stream, empty when nothing may be printed.
struct ExplosionCase {
    const char* name;
    int index, frame, result;
    const char* err;
};

class Explosions : public Images, public testing::WithParamInterface<ExplosionCase> {};

// Entry 0 has four frames, entry 1 has two frames and no picture, and entry 2 has a picture and
// zero frames. The entries after these stay as released, with one frame and no picture.
TEST_P(Explosions, Results) {
    test::write_solid_bmp8("boom.bmp", 8, 2, 1);
    test::write_file("images.scr",
                     "[*VYBUCH] boom.bmp pocet_snimku 4 doba 7 gone.bmp pocet_snimku 2 doba 1 "
                     "boom.bmp pocet_snimku 0 doba 1 [END]\n");
    {
        test::CapturedOutput quiet;
        load_image_set("images.scr");
    }
    test::CapturedOutput output;
    EXPECT_EQ(draw_explosion(320, 240, GetParam().index, GetParam().frame, screen), GetParam().result);
    EXPECT_EQ(output.err(), GetParam().err);
}

// The frame range decides before the picture does: entry 1 has two frames, so its frame 0 reports
// the missing picture while its frame 2 is over and silent. An index outside the table acts like a
// released entry with one frame, so frame 0 of entry 99 reports a missing picture and frame 1 of
// entry -1 is over.
INSTANTIATE_TEST_SUITE_P(
    Cases, Explosions,
    testing::Values(ExplosionCase{"FirstFrame", 0, 0, EXPLOSION_DRAWN, ""},
                    ExplosionCase{"LastFrame", 0, 3, EXPLOSION_DRAWN, ""},
                    ExplosionCase{"PastTheLastFrame", 0, 4, EXPLOSION_OVER, ""},
                    ExplosionCase{"NegativeFrame", 0, -1, EXPLOSION_OVER, ""},
                    ExplosionCase{"NoPicture", 1, 0, EXPLOSION_NO_PICTURE,
                                  "Pokus o vykresleni nenahrane bitmapy vybuchu #1 !!!\n"},
                    ExplosionCase{"NoPictureButOver", 1, 2, EXPLOSION_OVER, ""},
                    ExplosionCase{"ZeroFramesIsAlwaysOver", 2, 0, EXPLOSION_OVER, ""},
                    ExplosionCase{"NeverLoaded", 5, 0, EXPLOSION_NO_PICTURE,
                                  "Pokus o vykresleni nenahrane bitmapy vybuchu #5 !!!\n"},
                    ExplosionCase{"IndexOutsideTheTable", 99, 0, EXPLOSION_NO_PICTURE,
                                  "Pokus o vykresleni nenahrane bitmapy vybuchu #99 !!!\n"},
                    ExplosionCase{"NegativeIndex", -1, 1, EXPLOSION_OVER, ""}),
    [](const testing::TestParamInfo<ExplosionCase>& info) { return std::string(info.param.name); });

// The seabed walk, read off the screen frame by frame: the digit of the picture drawn, or '-'
// when nothing was drawn.
struct SeabedCase {
    const char* name;
    int pictures;
    int delay;
    // The length of this string also sets how many frames are run.
    const char* expected;  // one character per frame from frame 0
};

class Seabed : public Images, public testing::WithParamInterface<SeabedCase> {
protected:
    // One grey per picture, far enough apart to stay different in 16 bits: cut to five bits they
    // are 5, 10, 15, 20 and 25. A level of more than five pictures would read past this array.
    static constexpr Uint8 SHADES[] = {40, 80, 120, 160, 200};

    // Writes a level whose picture i is a solid square of SHADES[i] and loads it. It neither
    // releases the previous set nor resets the walk, so a test that loads a second level calls
    // free_image_set in between.
    void load(int pictures, int delay) {
        std::string text = "[*DNO] " + std::to_string(delay) + "\n";
        for (int i = 0; i < pictures; ++i) {
            std::string name = "sea" + std::to_string(i) + ".bmp";
            test::write_solid_bmp8(name, 8, 8, SHADES[i]);
            text += name + "\n";
        }
        test::write_file("images.scr", text + "[END]\n");
        test::CapturedOutput quiet;
        load_image_set("images.scr");
    }

    // Restarts the global frame counter at 0, as a new level does, but leaves the position and
    // direction of the walk alone. It reads one corner pixel after each draw and turns its shade
    // back into the picture's digit.
    std::string run(int frames) {
        std::string seen;
        for (frame_count = 0; frame_count < frames; ++frame_count) {
            // Painted again for each frame: otherwise the picture of the frame before would still
            // be there and a draw that did nothing would look like a steady seabed.
            fill(colour(255, 0, 255));
            draw_seabed(screen);
            char shown = '-';
            for (int i = 0; i < 5; ++i)
                if (pixel(0, 0) == grey(SHADES[i])) shown = char('0' + i);
            seen += shown;
        }
        return seen;
    }
};

TEST_P(Seabed, Walk) {
    load(GetParam().pictures, GetParam().delay);
    EXPECT_EQ(run(int(std::string(GetParam().expected).size())), GetParam().expected);
}

// A step falls on the frames divisible by the delay and the walk turns at both ends. With two
// pictures and delay 5, frame 0 steps from 0 to 1, frame 5 back to 0, frame 10 to 1 and frame 15
// to 0. Delay 0 steps on every frame, -1 stands still, and -2 steps on every second frame as 2
// would.
INSTANTIATE_TEST_SUITE_P(
    Cases, Seabed,
    testing::Values(SeabedCase{"TwoPicturesDelay5", 2, 5, "111110000011111000"},
                    SeabedCase{"ThreePictures", 3, 1, "1210121012"},
                    SeabedCase{"ThreePicturesStillAtMinus1", 3, -1, "000000"},
                    SeabedCase{"OnePictureStaysSteady", 1, 3, "000000000000"},
                    SeabedCase{"OnePictureStillAtMinus1", 1, -1, "0000"},
                    SeabedCase{"DelayZeroStepsEveryFrame", 2, 0, "101010"},
                    SeabedCase{"NegativeDelayCountsItsSize", 2, -2, "11001100"},
                    SeabedCase{"NoPictures", 0, 1, "----"}),
    [](const testing::TestParamInfo<SeabedCase>& info) { return std::string(info.param.name); });

// The walk goes on from where the previous level left it: two pictures, six frames (picture 0,
// walking back), then a three-picture level from frame 0.
TEST_F(Seabed, WalkContinuesIntoTheNextLevel) {
    load(2, 5);
    // Frame 0 steps to picture 1 and frame 5 back to picture 0, which is where the next level
    // takes over.
    EXPECT_EQ(run(6), "111110");
    {
        test::CapturedOutput quiet;
        // Releases the pictures but keeps the walk, which is what this test depends on.
        free_image_set();
    }
    load(3, 1);
    // From picture 0 the walk turns and goes 1, 2, then back over 1 to 0, and turns again to 1.
    // The third picture of the new level is reached although the old level had two.
    EXPECT_EQ(run(5), "12101");
}

// After a five-picture level the walk may stand past the next level's last picture: it goes on
// from that level's last picture, walking back, and never draws from an entry the level lacks.
TEST_F(Seabed, WalkPastTheNextLevelsLastPictureComesBackToIt) {
    load(5, 1);
    EXPECT_EQ(run(4), "1234");  // at picture 4, walking forward
    {
        test::CapturedOutput quiet;
        free_image_set();
    }
    load(2, 5);
    // The new level has the pictures 0 and 1, so the first step brings the walk from 4 to 1 and
    // shows it for five frames. Frame 5 steps back to 0, frame 10 forward to 1 and frame 15 to 0
    // again.
    EXPECT_EQ(run(16), "1111100000111110");
}

}  // namespace
