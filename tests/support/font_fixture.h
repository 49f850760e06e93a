// A font bitmap made by the test: marker runs, glyphs filled with ink, a known layout; and the
// fixture of the tests that draw with it on a dummy screen.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/core/core.h"
#include "game/font/font.h"
#include "support/support.h"

namespace font_fixture {

constexpr uint8_t BACK = 0;       // transparent: the bottom-left pixel's colour
constexpr uint8_t MARK = 1;       // magenta marker
constexpr uint8_t INK = 2;        // every glyph but the first Czech one
constexpr uint8_t CZECH_INK = 3;  // glyph 94 ("ě")
constexpr int CZECH_GLYPH = 94;

inline std::vector<SDL_Color> palette() {
    return {{0, 0, 64, 0}, {255, 0, 255, 0}, {255, 255, 255, 0}, {255, 0, 0, 0}};
}

struct Layout {
    int width = 0;
    int height = 0;
    std::vector<int> first_column;  // of each glyph's own columns
    std::vector<int> edges;         // what a scan should find
};

// Writes an 8-bit font: `lead` columns that belong to no glyph, then before each glyph a run of
// `run` marker columns, and a last run of `last_run` columns that reaches the right edge. Glyph
// columns hold ink on rows 1 to height-2; the bottom row is background.
inline Layout write_font(const std::string& path, const std::vector<int>& widths, int height = 6, int lead = 0,
                         int run = 2, int last_run = 2) {
    Layout layout;
    layout.height = height;
    std::vector<uint8_t> marker_row;
    std::vector<uint8_t> ink_row;
    auto add_run = [&](int n) {
        layout.edges.push_back(int(marker_row.size()));
        for (int i = 0; i < n; ++i) {
            marker_row.push_back(MARK);
            ink_row.push_back(BACK);
        }
        layout.edges.push_back(int(marker_row.size()));
    };
    for (int i = 0; i < lead; ++i) {
        marker_row.push_back(BACK);
        ink_row.push_back(BACK);
    }
    for (size_t k = 0; k < widths.size(); ++k) {
        add_run(run);
        layout.first_column.push_back(int(marker_row.size()));
        for (int i = 0; i < widths[k]; ++i) {
            marker_row.push_back(BACK);
            ink_row.push_back(k == CZECH_GLYPH ? CZECH_INK : INK);
        }
    }
    add_run(last_run);
    layout.width = int(marker_row.size());
    layout.edges.back() = layout.width - 1;  // the last run reaches the right edge
    std::vector<uint8_t> pixels(marker_row);
    for (int y = 1; y < height; ++y) {
        const std::vector<uint8_t>& row = y < height - 1 ? ink_row : std::vector<uint8_t>(layout.width, BACK);
        pixels.insert(pixels.end(), row.begin(), row.end());
    }
    test::write_bmp8(path, layout.width, height, pixels, palette());
    return layout;
}

// Every glyph of a complete font, each `width` pixels wide.
inline Layout write_complete_font(const std::string& path, int width = 3, int height = 6) {
    return write_font(path, std::vector<int>(109, width), height);
}

// A dummy screen, cleared, in a temporary folder; the bitmaps loaded through load() are freed and
// the current font forgotten afterwards.
class FontTest : public testing::Test {
protected:
    void SetUp() override {
        test::reset_globals();
        screen_ = std::make_unique<test::DummyScreen>();
        SDL_FillRect(screen, nullptr, 0);
    }
    void TearDown() override {
        for (SDL_Surface* s : loaded_) SDL_FreeSurface(s);
        current_font = BitmapFont{};
        screen_.reset();
    }
    SDL_Surface* load(const std::string& path) {
        SDL_Surface* s = SDL_LoadBMP(path.c_str());
        EXPECT_NE(s, nullptr) << path;
        loaded_.push_back(s);
        return s;
    }
    uint32_t pixel(int x, int y) { return GetPixel(screen, x, y); }
    uint32_t colour(uint8_t index) {
        SDL_Color c = palette()[index];
        return SDL_MapRGB(screen->format, c.r, c.g, c.b);
    }

    test::TempFolder folder_;
    std::unique_ptr<test::DummyScreen> screen_;
    std::vector<SDL_Surface*> loaded_;
};

}  // namespace font_fixture
