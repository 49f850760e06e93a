// Shared test helpers.
#include "support/support.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/core/core.h"

namespace fs = std::filesystem;

namespace {

// A stop's way out that overruns in a test fails the test instead of ending the process, which
// would end it with the status of a clean stop before its assertions ran. Outside a running test
// (a tool built on these helpers) it ends the process with a failure. Every program that links
// these helpers has this action; a forked child that measures the game's own exit sets the
// game's (exit_after_stop).
void fail_on_overrun() {
    const char* const line = "The way out after a stop overran its time: the game would have ended here, status 0.";
    if (testing::UnitTest::GetInstance()->current_test_info()) {
        ADD_FAILURE() << line;
        return;
    }
    std::fprintf(stderr, "%s\n", line);
    // _Exit skips exit handlers and static destructors, so nothing that runs on a normal exit can
    // hang the process a second time or change status 1.
    std::_Exit(1);
}

// The comma expression installs the action while globals are initialised, before main runs; the
// constant exists only to give that call a place to happen.
[[maybe_unused]] const bool overrun_fails = (set_stop_overrun(fail_on_overrun, test::IN_TEST_STOP_EXIT_MS), true);

}  // namespace

void test::fail_when_the_way_out_overruns(unsigned bound_ms) { set_stop_overrun(fail_on_overrun, bound_ms); }

namespace test {

// The old working directory is noted before the move so that the destructor can go back to it.
// mkdtemp replaces the six X characters in place, which is why the pattern is copied into a
// writable buffer with its own terminating zero.
TempFolder::TempFolder() {
    previous_ = fs::current_path().string();
    std::string pattern = (fs::temp_directory_path() / "kelpwar-test-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    char* made = mkdtemp(buffer.data());
    if (!made) std::abort();
    path_ = made;
    fs::current_path(path_);
}

// Leaves the folder before deleting it, so the process is not left in a directory that no longer
// exists. The error_code overloads report failures without throwing, as an exception leaving a
// destructor would end the program.
TempFolder::~TempFolder() {
    std::error_code ignored;
    fs::current_path(previous_, ignored);
    fs::remove_all(path_, ignored);
}

void write_file(const std::string& path, const std::string& text) {
    fs::path p(path);
    if (p.has_parent_path()) fs::create_directories(p.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::string as_unprivileged_user(const std::string& folder, const std::function<std::string()>& body) {
    if (geteuid() != 0) return body();
    constexpr uid_t NOBODY = 65534;
    int channel[2];
    if (pipe(channel) != 0) return "child failed: no pipe";
    // Empties the stdio buffers before the fork; otherwise the child would inherit pending text
    // and a flush in body could print it a second time.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        close(channel[0]);
        close(channel[1]);
        return "child failed: no fork";
    }
    if (child == 0) {
        close(channel[0]);
        std::error_code ignored;
        // lchown changes a symbolic link itself and not its target, so files outside the folder
        // keep their owner. The first failure clears handed, which ends the walk and keeps body
        // from running.
        bool handed = lchown(folder.c_str(), NOBODY, NOBODY) == 0;
        for (auto it = fs::recursive_directory_iterator(folder, ignored); handed && it != fs::recursive_directory_iterator();
             it.increment(ignored))
            handed = lchown(it->path().c_str(), NOBODY, NOBODY) == 0;
        std::string result = "child failed: could not become nobody";
        // The order matters: groups and group id go first, because once setuid has given up root
        // the process may no longer change them.
        if (handed && setgroups(0, nullptr) == 0 && setgid(NOBODY) == 0 && setuid(NOBODY) == 0) result = body();
        const char* at = result.data();
        // write may take only part of the text, so the loop advances by what was accepted until
        // nothing is left or the pipe fails.
        for (size_t left = result.size(); left > 0;) {
            const ssize_t written = write(channel[1], at, left);
            if (written <= 0) break;
            at += written;
            left -= static_cast<size_t>(written);
        }
        _exit(0);  // no exit handlers, no leak check: the parent's state is not this child's to judge
    }
    // The parent must close its own copy of the write end, or the read loop below would never see
    // end of file.
    close(channel[1]);
    std::string result;
    char buffer[4096];
    // Reading comes before waitpid: a result larger than the pipe's capacity would block the child
    // in write while the parent waited for it to end.
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) result.append(buffer, static_cast<size_t>(n));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child failed: it did not end normally";
    return result;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> words_of(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> words;
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

// Stopping one short of the end means a key that is the last word yields nothing. The scan moves
// one word at a time, so a value equal to the key counts as a key too: "a a b" with key "a" gives
// "a" and "b".
std::vector<std::string> values_of(const std::string& path, const std::string& key) {
    std::vector<std::string> w = words_of(path), found;
    for (size_t i = 0; i + 1 < w.size(); ++i)
        if (w[i] == key) found.push_back(w[i + 1]);
    return found;
}

namespace {
// Low byte first, as BMP stores its numbers: 0x1234 becomes 0x34, 0x12.
void put16(std::string& b, uint32_t v) {
    b.push_back(char(v & 255));
    b.push_back(char((v >> 8) & 255));
}
void put32(std::string& b, uint32_t v) {
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}
}  // namespace

void write_bmp8(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels,
                const std::vector<SDL_Color>& palette) {
    // Rows are padded to a multiple of four bytes: width 5 gives a stride of 8, width 8 stays 8.
    // The pixels start at 14 + 40 + 1024 = 1078, so a 5 x 2 picture makes a file of 1094 bytes.
    int stride = (width + 3) & ~3;
    uint32_t palette_bytes = 256 * 4;
    uint32_t offset = 14 + 40 + palette_bytes;
    uint32_t size = offset + stride * height;
    std::string b;
    b += "BM";
    put32(b, size);
    put32(b, 0);
    put32(b, offset);
    put32(b, 40);
    put32(b, uint32_t(width));
    put32(b, uint32_t(height));
    put16(b, 1);
    put16(b, 8);
    put32(b, 0);
    put32(b, stride * height);
    put32(b, 2835);
    put32(b, 2835);
    put32(b, 256);
    put32(b, 0);
    // All 256 entries are written whatever the palette's length; those past its end become greys.
    // Each is stored as blue, green, red and a zero byte.
    for (int i = 0; i < 256; ++i) {
        SDL_Color c = {Uint8(i), Uint8(i), Uint8(i), 0};
        if (i < int(palette.size())) c = palette[i];
        b.push_back(char(c.b));
        b.push_back(char(c.g));
        b.push_back(char(c.r));
        b.push_back(0);
    }
    // A positive height in the header means the bottom row comes first, so the top-down input is
    // walked backwards.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < stride; ++x) {
            size_t i = size_t(y) * width + x;
            // The test on x keeps the padding from picking up the next row's first pixels; padding
            // and pixels that the caller left out become index 0.
            b.push_back(x < width && i < pixels.size() ? char(pixels[i]) : 0);
        }
    }
    write_file(path, b);
}

void write_solid_bmp8(const std::string& path, int width, int height, uint8_t index) {
    write_bmp8(path, width, height, std::vector<uint8_t>(size_t(width) * height, index), {});
}

// Flushing first sends text buffered earlier to the real outputs, so that it does not turn up in
// the capture.
CapturedOutput::CapturedOutput() {
    std::fflush(stdout);
    std::fflush(stderr);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
}

CapturedOutput::~CapturedOutput() { stop(); }

// The destructor, out() and err() all come through here, and the flag lets only the first call
// collect the text, since a capture can be fetched just once.
void CapturedOutput::stop() {
    if (stopped_) return;
    stopped_ = true;
    std::fflush(stdout);
    std::fflush(stderr);
    out_ = testing::internal::GetCapturedStdout();
    err_ = testing::internal::GetCapturedStderr();
}

const std::string& CapturedOutput::out() {
    stop();
    return out_;
}

const std::string& CapturedOutput::err() {
    stop();
    return err_;
}

// The screen pointer is only dropped, not freed; a caller that still needs the display saves it
// around this call, as reset_play_state does.
void reset_globals() {
    screen = nullptr;
    mouse_x = mouse_y = 0;
    frame_count = 0;
    level_start_ticks = level_end_ticks = 0;
    std::memset(level_table, 0, sizeof level_table);
    level_count = current_level = 0;
    score = heat = laser_energy = enemy_plane_interval = show_remaining = 0;
    launch_options = LaunchOptions{};
    settings = GameSettings{};
    player_config = PlayerConfig();
    menu_loaded = 0;
    reset_game_rand(1);
}

DummyScreen::DummyScreen() {
    // The drivers are chosen before SDL_Init, which reads these variables; the last argument
    // overrides values already in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE) < 0) std::abort();
    screen = SDL_SetVideoMode(640, 480, 16, 0);
    if (!screen) std::abort();
}

DummyScreen::~DummyScreen() {
    // SDL_Quit frees the video surface itself, so the global is cleared afterwards and must not be
    // passed to SDL_FreeSurface.
    SDL_Quit();
    screen = nullptr;
}

SDL_Surface* DummyScreen::surface() const { return screen; }

uint32_t pixel(int x, int y) {
    // The pitch counts bytes, so the row is found on a byte pointer before the cast; x then counts
    // 16-bit pixels. Coordinates are not checked.
    return reinterpret_cast<Uint16*>(static_cast<Uint8*>(screen->pixels) + y * screen->pitch)[x];
}

uint32_t rgb(uint8_t r, uint8_t g, uint8_t b) { return SDL_MapRGB(screen->format, r, g, b); }

// Copies depth and masks from the current screen, so a DummyScreen must exist first.
SDL_Surface* solid(int w, int h, uint32_t colour) {
    SDL_PixelFormat* f = screen->format;
    SDL_Surface* s =
        SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask, f->Amask);
    SDL_FillRect(s, nullptr, colour);
    return s;
}

// Zero masks ask SDL for its default layout at 16 bits, so unlike solid this does not read the
// screen's format.
SDL_Surface* square(int size) { return SDL_CreateRGBSurface(SDL_SWSURFACE, size, size, 16, 0, 0, 0, 0); }

}  // namespace test
