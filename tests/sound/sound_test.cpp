// Sound samples through the dummy audio driver: loading, the silent cases, and the channels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/core/core.h"
#include "game/sound/sound.h"
#include "support/support.h"

namespace {

using test::operator<<;  // failures name the case

// A stereo 8-bit 11025 Hz WAV of the given number of sample frames (silence).
void write_wav(const std::string& path, uint32_t frames) {
    auto put = [](std::string& b, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b.push_back(char((v >> (8 * i)) & 255));
    };
    const uint32_t data = frames * 2;
    std::string b = "RIFF";
    put(b, 36 + data, 4);
    b += "WAVEfmt ";
    put(b, 16, 4);
    put(b, 1, 2);      // PCM
    put(b, 2, 2);      // stereo
    put(b, 11025, 4);  // samples per second
    put(b, 22050, 4);  // bytes per second
    put(b, 2, 2);      // bytes per sample frame
    put(b, 8, 2);      // bits per sample
    b += "data";
    put(b, data, 4);
    b += std::string(data, char(128));
    test::write_file(path, b);
}

class Sound : public testing::Test {
protected:
    void SetUp() override {
        test::reset_globals();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO | SDL_INIT_NOPARACHUTE), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(11025, AUDIO_U8, 2, 1024), 0) << Mix_GetError();
        settings.sound_enabled = 1;
        write_wav("shot.wav", 64);
        write_wav("splash.wav", 64);
    }
    void TearDown() override {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        SDL_Quit();
        settings.sound_enabled = 0;
    }

    test::TempFolder folder_;
};

// The player's sound_volume sets every channel, in percent of the mixer's whole volume.
TEST_F(Sound, EffectsVolumeIsThePlayersPercent) {
    for (const auto& [percent, volume] : {std::pair{100, MIX_MAX_VOLUME}, {50, 64}, {0, 0}, {130, MIX_MAX_VOLUME}}) {
        set_effects_volume(percent);
        for (int channel : {CHANNEL_SCREENS, 0, 5}) EXPECT_EQ(Mix_Volume(channel, -1), volume) << percent;
    }
}

TEST_F(Sound, LoadsWithItsLine) {
    test::CapturedOutput output;
    Mix_Chunk* chunk = load_sound("shot.wav");
    EXPECT_NE(chunk, nullptr);
    EXPECT_EQ(output.out(), "Nahran zvuk shot.wav\n");
    EXPECT_EQ(output.err(), "");
    free_sound(chunk);
}

struct SilentCase {
    const char* name;
    int sound_enabled;
    const char* path;
    const char* err;
};

class SoundNotLoaded : public Sound, public testing::WithParamInterface<SilentCase> {};

TEST_P(SoundNotLoaded, NothingAndAtMostItsLine) {
    test::write_file("broken.wav", std::string("RIFF\x10\0\0\0WAVEjunkjunk", 20));
    test::write_file("NULL.wav", "");
    settings.sound_enabled = GetParam().sound_enabled;
    test::CapturedOutput output;
    EXPECT_EQ(load_sound(GetParam().path), nullptr);
    EXPECT_EQ(output.out(), "");
    EXPECT_EQ(output.err(), GetParam().err);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SoundNotLoaded,
    testing::Values(SilentCase{"SoundOff", 0, "shot.wav", ""},
                    SilentCase{"SoundOffMissingFile", 0, "none.wav", ""},
                    SilentCase{"NullName", 1, "NULL", ""},
                    SilentCase{"NullInsideName", 1, "snd/xNULLx.wav", ""},
                    SilentCase{"NullFileName", 1, "NULL.wav", ""},
                    SilentCase{"Missing", 1, "none.wav", "Nemohu nahrat soubor : none.wav !!!\n"},
                    SilentCase{"Corrupt", 1, "broken.wav", "Nemohu nahrat soubor : broken.wav !!!\n"}),
    [](const testing::TestParamInfo<SilentCase>& info) { return std::string(info.param.name); });

// A channel carries one sound: a second shot cuts the first. Looping for ever keeps the test
// independent of how fast the dummy driver plays.
TEST_F(Sound, ChannelCarriesTheLatestSoundUntilHalted) {
    test::CapturedOutput quiet;
    Mix_Chunk* shot = load_sound("shot.wav");
    Mix_Chunk* splash = load_sound("splash.wav");
    ASSERT_NE(shot, nullptr);
    ASSERT_NE(splash, nullptr);
    play_sound(shot, CHANNEL_SHOTS, -1);
    play_sound(splash, CHANNEL_SHOTS, -1);
    EXPECT_EQ(Mix_Playing(CHANNEL_SHOTS), 1);
    EXPECT_EQ(Mix_GetChunk(CHANNEL_SHOTS), splash);
    EXPECT_EQ(Mix_Playing(-1), 1);
    halt_all_sounds();
    EXPECT_EQ(Mix_Playing(-1), 0);

    // With sound off nothing plays, even with the device open.
    settings.sound_enabled = 0;
    play_sound(shot, CHANNEL_PLANES, -1);
    EXPECT_EQ(Mix_Playing(CHANNEL_PLANES), 0);
    play_sound(nullptr, CHANNEL_PLANES, 0);
    settings.sound_enabled = 1;
    free_sound(shot);
    free_sound(splash);
}

}  // namespace
