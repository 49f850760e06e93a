// Faults of the world around the game: a full disk or a folder that refuses writes at every file
// the game or the launcher writes, a sound device that cannot open, a picture or a sound missing
// in the middle of a list. The game goes on with a clear line and nothing already saved is lost.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "support/font_fixture.h"
#include "game/autoplay/autoplay.h"
#include "game/core/core.h"
#include "game/level/level.h"
#include "game/menu/menu.h"
#include "game/script/script.h"
#include "game/session/session.h"
#include "game/sound/sound.h"
#include "launch_words.h"
#include "launcher/launcher.h"
#include "support/support.h"

namespace {

// A full disk: no file may grow past a few bytes for the object's lifetime (the signal that
// would end the process is ignored, so writes fail with an error as on a full disk).
class FullDisk {
public:
    FullDisk() {
        getrlimit(RLIMIT_FSIZE, &old_);
        old_signal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = 4;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_signal_);
    }

private:
    rlimit old_{};
    void (*old_signal_)(int) = nullptr;
};

// A folder where no new file can be made. Without root, the folder is made read-only; root
// writes anyway, so there the temporary file's name is taken by a folder, which fails the same
// way (the file cannot be created).
class ReadOnlyFolder {
public:
    ReadOnlyFolder(const std::string& folder, const std::string& temporary) : folder_(folder) {
        if (geteuid() != 0) {
            chmod(folder.c_str(), 0555);
        } else {
            blocker_ = temporary;
            mkdir(temporary.c_str(), 0755);
        }
    }
    ~ReadOnlyFolder() {
        if (blocker_.empty()) {
            chmod(folder_.c_str(), 0755);
        } else {
            rmdir(blocker_.c_str());
        }
    }

private:
    std::string folder_, blocker_;
};

// Standard error into a pipe and standard output to nowhere, at the descriptor level: a full disk
// must not swallow what the game says about it (a pipe has no file size).
class ErrorLines {
public:
    ErrorLines() {
        std::fflush(stdout);
        std::fflush(stderr);
        if (pipe(fds_) != 0) std::abort();
        fcntl(fds_[0], F_SETFL, O_NONBLOCK);
        saved_out_ = dup(1);
        saved_err_ = dup(2);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        close(null);
        dup2(fds_[1], 2);
        close(fds_[1]);
    }
    ~ErrorLines() { stop(); }
    const std::string& stop() {
        if (saved_err_ < 0) return text_;
        std::fflush(stdout);
        std::fflush(stderr);
        dup2(saved_out_, 1);
        dup2(saved_err_, 2);
        close(saved_out_);
        close(saved_err_);
        saved_err_ = -1;
        char chunk[4096];
        ssize_t got;
        while ((got = read(fds_[0], chunk, sizeof chunk)) > 0) text_.append(chunk, size_t(got));
        close(fds_[0]);
        return text_;
    }

private:
    int fds_[2] = {-1, -1};
    int saved_out_ = -1, saved_err_ = -1;
    std::string text_;
};

enum class Fault { FULL_DISK,
                   READ_ONLY };

struct WriteCase {
    const char* name;
    std::string path;                               // the file, with its old content already there
    std::string temporary;                          // the name its writer uses before renaming
    std::function<bool(std::string& error)> write;  // false when the write failed; error: its line
};

std::vector<WriteCase> write_cases() {
    return {
        {"topten", "SCRIPT/topten.scr", "SCRIPT/topten.scr.tmp",
         [](std::string& error) {
             ErrorLines lines;
             save_top_ten("SCRIPT/topten.scr");
             error = lines.stop();
             return error.empty();
         }},
        {"fps", "out/fps.txt", "out/fps.txt.tmp", [](std::string&) { return write_fps_file("out/fps.txt"); }},
        {"opt", "opt/opt.dat", "", [](std::string& error) {
             LauncherOptions options;
             options.sound = options.fullscreen = true;
             return write_options_file("opt/opt.dat", options, error);
         }},
    };
}

class EnvironmentFault : public testing::TestWithParam<Fault> {};

TEST_P(EnvironmentFault, EveryWriteFailsCleanlyAndKeepsTheOldFile) {
    for (const WriteCase& c : write_cases()) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        test::reset_globals();
        const std::string old_text = "the old file, whole\n";
        test::write_file(c.path, old_text);
        const std::string directory = c.path.substr(0, c.path.find('/'));
        std::string error;
        bool written = false;
        if (GetParam() == Fault::FULL_DISK) {
            FullDisk full;
            written = c.write(error);
        } else if (!c.temporary.empty() || geteuid() != 0) {
            ReadOnlyFolder read_only(directory, c.temporary);
            written = c.write(error);
        } else {
            // Root, and a writer whose temporary name is not fixed, so no folder can take it: the
            // write runs as an unprivileged user in a read-only folder.
            const std::string outcome = test::as_unprivileged_user(folder.path(), [&] {
                chmod(directory.c_str(), 0555);
                std::string line;
                return std::string(c.write(line) ? "1" : "0") + line;
            });
            chmod(directory.c_str(), 0755);
            ASSERT_FALSE(outcome.empty()) << "the unprivileged write said nothing";
            ASSERT_NE(outcome.rfind("child failed", 0), 0u) << outcome;
            written = outcome[0] == '1';
            error = outcome.substr(1);
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(test::read_file(c.path), old_text);
        if (std::string(c.name) == "topten") {
            EXPECT_EQ(error, "Nemohu zapsat do souboru SCRIPT/topten.scr !!!\n");
        }
        if (std::string(c.name) == "opt") {
            EXPECT_EQ(error.rfind("Cannot write opt/opt.dat: ", 0), 0u) << error;
        }
        // Nothing is left behind beside the file.
        std::vector<std::string> left;
        for (const char* name : {"SCRIPT/topten.scr.tmp", "out/fps.txt.tmp"})
            if (access(name, F_OK) == 0 && c.temporary != name) left.push_back(name);
        EXPECT_TRUE(left.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, EnvironmentFault, testing::Values(Fault::FULL_DISK, Fault::READ_ONLY),
                         [](const testing::TestParamInfo<Fault>& info) {
                             return info.param == Fault::FULL_DISK ? "FullDisk" : "ReadOnlyFolder";
                         });

// A whole session on a full disk, with sound asked for and no sound device: the game warns, plays
// on without sound, ends normally, says it could not write its files and keeps the old ones.
TEST(EnvironmentFaults, SessionWithoutSoundDeviceOnAFullDisk) {
    test::TempFolder folder;
    test::reset_globals();
    reset_frame_pacing();
    menu = Menu{};
    const std::string table = "Ola 300 2\nPetr 900 3\n";
    test::write_file("SCRIPT/misc.scr", "laser 3\n");
    test::write_file("SCRIPT/levels.scr", "L1 PRVNI 100\n");
    test::write_file("SCRIPT/topten.scr", table);
    test::write_file("fps.txt", "old statistics\n");
    test::write_file("SCRIPT/menu.scr", "font DATA/font.bmp\nb_new_game 10,10,100,20\nb_exit 10,110,100,20\n");
    test::write_file("SCRIPT/in.scr", "");
    font_fixture::write_complete_font("DATA/font.bmp", 3);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    const std::string old_audio = getenv("SDL_AUDIODRIVER") ? getenv("SDL_AUDIODRIVER") : "";
    setenv("SDL_AUDIODRIVER", "no-such-sound-device", 1);

    ScriptedPlatform input({{{key_down_event(SDLK_UP)}, {SDLK_UP}}, {{key_down_event(SDLK_RETURN)}, {SDLK_RETURN}}});
    std::string program = "kelpwar", token = KELPWAR_LAUNCH_TOKEN, sound = KELPWAR_SWITCH_SND;
    std::vector<char*> argv = {program.data(), token.data(), sound.data()};
    ErrorLines lines;
    int status = 0;
    {
        FullDisk full;
        status = kelpwar_main(int(argv.size()), argv.data());
    }
    const std::string err = lines.stop();
    screen = nullptr;  // the session quit SDL
    setenv("SDL_AUDIODRIVER", old_audio.empty() ? "dummy" : old_audio.c_str(), 1);

    EXPECT_EQ(status, 0);
    EXPECT_EQ(settings.sound_enabled, 0);
    EXPECT_NE(err.find("Warning: Couldn't set 11025 Hz 8-bit audio\n- Reason: "), std::string::npos) << err;
    EXPECT_NE(err.find("Nemohu zapsat do souboru SCRIPT/topten.scr !!!\n"), std::string::npos) << err;
    EXPECT_NE(err.find("Nemohu zapsat do souboru fps.txt !!!\n"), std::string::npos) << err;
    EXPECT_EQ(test::read_file("SCRIPT/topten.scr"), table);
    EXPECT_EQ(test::read_file("fps.txt"), "old statistics\n");
}

// A picture missing in the middle of a level's list: its line is written, the pictures before
// and after it load, and the level's drawing skips the hole.
TEST(EnvironmentFaults, PictureMissingInTheMiddleOfAList) {
    test::TempFolder folder;
    test::reset_globals();
    for (const char* name : {"a.bmp", "c.bmp"}) test::write_bmp8(name, 2, 2, {0, 1, 1, 0}, {{0, 0, 0, 0}, {9, 9, 9, 0}});
    test::write_file("images.scr", "[*DNO] 0\na.bmp\nb.bmp\nc.bmp\n[END]\n");
    test::CapturedOutput output;
    load_image_set("images.scr");
    SDL_Surface* target = SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, 16, 0xF800, 0x07E0, 0x001F, 0);
    for (int frame = 0; frame < 6; ++frame) draw_seabed(target);
    output.stop();
    EXPECT_NE(image_set.seabed[0].image, nullptr);
    EXPECT_EQ(image_set.seabed[1].image, nullptr);
    EXPECT_NE(image_set.seabed[2].image, nullptr);
    EXPECT_EQ(output.err().rfind("Nemohu nahrat soubor : b.bmp. Chyba: ", 0), 0u) << output.err();
    SDL_FreeSurface(target);
    free_image_set();
    reset_seabed_animation();
}

// A sound missing in the middle of a list: its line, and the sounds around it load.
TEST(EnvironmentFaults, SoundMissingInTheMiddleOfAList) {
    test::TempFolder folder;
    test::reset_globals();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0);
    ASSERT_EQ(Mix_OpenAudio(11025, AUDIO_U8, 2, 1024), 0) << SDL_GetError();
    settings.sound_enabled = 1;
    // A tiny 8-bit mono WAV.
    const std::string samples(16, char(128));
    std::string wav = "RIFF" + std::string("\x00\x00\x00\x00", 4) + "WAVEfmt ";
    const unsigned char format[] = {16, 0, 0, 0, 1, 0, 1, 0, 0x11, 0x2B, 0, 0, 0x11, 0x2B, 0, 0, 1, 0, 8, 0};
    wav.append(reinterpret_cast<const char*>(format), sizeof format);
    wav += "data";
    wav += std::string{char(samples.size()), 0, 0, 0} + samples;
    const uint32_t riff = uint32_t(wav.size() - 8);
    for (int i = 0; i < 4; ++i) wav[4 + i] = char(riff >> (8 * i));
    test::write_file("a.wav", wav);
    test::write_file("c.wav", wav);
    test::CapturedOutput output;
    Mix_Chunk* chunks[3] = {load_sound("a.wav"), load_sound("b.wav"), load_sound("c.wav")};
    output.stop();
    EXPECT_NE(chunks[0], nullptr);
    EXPECT_EQ(chunks[1], nullptr);
    EXPECT_NE(chunks[2], nullptr);
    EXPECT_EQ(output.err(), "Nemohu nahrat soubor : b.wav !!!\n");
    for (Mix_Chunk* chunk : chunks) free_sound(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    settings.sound_enabled = 0;
}

}  // namespace
