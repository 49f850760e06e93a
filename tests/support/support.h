// Shared test helpers: a temporary game folder, small files, captured output.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace test {

// A stop's way out that overruns inside a test fails the test (every program that links these
// helpers sets that action). It is given IN_TEST_STOP_EXIT_MS, so that a busy machine's slow
// closing of the audio does not fail a test while a way out that hangs does; a test of the bound
// itself sets the game's own with fail_when_the_way_out_overruns(STOP_EXIT_MS).
constexpr unsigned IN_TEST_STOP_EXIT_MS = 5000;
void fail_when_the_way_out_overruns(unsigned bound_ms);

// A fresh folder that becomes the working directory for the test's lifetime.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::string previous_;
};

// Writes text to path (relative to the working directory), creating its folders.
void write_file(const std::string& path, const std::string& text);
std::string read_file(const std::string& path);
// The blank-separated words of a file; none when it cannot be read.
std::vector<std::string> words_of(const std::string& path);
// The word after each occurrence of key (the whole word) in a file.
std::vector<std::string> values_of(const std::string& path, const std::string& key);

// Writes an 8-bit palettized BMP: pixels are palette indices, row by row from the top.
void write_bmp8(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels,
                const std::vector<SDL_Color>& palette);
// A width x height picture filled with one palette index, palette entry i = (i, i, i) except
// entries given in palette.
void write_solid_bmp8(const std::string& path, int width, int height, uint8_t index);

// Captures what a block writes to standard output and standard error (at file-descriptor level).
class CapturedOutput {
public:
    CapturedOutput();
    ~CapturedOutput();
    // Stops capturing (once) and returns what was written.
    void stop();
    const std::string& out();
    const std::string& err();

private:
    bool stopped_ = false;
    std::string out_, err_;
};

// Runs body as an unprivileged user when the tests run as root, who writes and makes folders
// anywhere, so that a "Permission denied" can be shown to root's run too: in a child process, the
// folder and everything in it handed to the user nobody, groups and user dropped. Without root
// the body runs here. Returns what the body returned; "child failed: ..." when the child could
// not run it.
std::string as_unprivileged_user(const std::string& folder, const std::function<std::string()>& body);

// Resets every shared global to its program-start value (and the random generator to 1).
void reset_globals();

// Initialises SDL with the dummy drivers and sets a 640x480x16 screen; quits on destruction.
class DummyScreen {
public:
    DummyScreen();
    ~DummyScreen();
    SDL_Surface* surface() const;
};

// ---- Pictures of the screen's format (the dummy screen's 16 bits) ----
// The screen's pixel at (x, y), as stored.
uint32_t pixel(int x, int y);
// A colour in the screen's format.
uint32_t rgb(uint8_t r, uint8_t g, uint8_t b);
// A new w x h picture of the screen's format filled with colour; the caller frees it.
SDL_Surface* solid(int w, int h, uint32_t colour);
// A new blank size x size picture of 16 bits; the caller frees it.
SDL_Surface* square(int size);

// Parameterised cases carry a name; a test file says `using test::operator<<;` inside its own
// namespace so that a failure prints the case's name where it would print the case's bytes.
template <typename Case>
auto operator<<(std::ostream& os, const Case& c) -> decltype(os << c.name) {
    return os << c.name;
}

}  // namespace test
