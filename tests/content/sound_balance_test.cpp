// The shipped sounds: the game's audio format, and a balanced loudness while each one plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

const std::string SFX = std::string(KELPWAR_DIST_DIR) + "/SFX";

struct Wave {
    uint16_t channels = 0, bits = 0;
    uint32_t rate = 0;
    std::vector<float> samples;  // -1..1
};

uint32_t le(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + size_t(i)];
    return v;
}

// A RIFF WAVE file's format and its 8-bit samples.
Wave read_wave(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Wave w;
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF") return w;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id(b.begin() + long(at), b.begin() + long(at) + 4);
        const size_t size = le(b, at + 4, 4);
        const size_t body = at + 8;
        if (body + size > b.size()) break;
        if (id == "fmt " && size >= 16) {
            w.channels = uint16_t(le(b, body + 2, 2));
            w.rate = le(b, body + 4, 4);
            w.bits = uint16_t(le(b, body + 14, 2));
        } else if (id == "data" && w.bits == 8) {
            for (size_t i = 0; i < size; ++i) w.samples.push_back((float(b[body + i]) - 128.0f) / 128.0f);
        }
        at = body + size + (size & 1);
    }
    return w;
}

// Loudness while a sound plays, in dB of full scale: the mean power of its 20 ms windows that are
// no more than 30 dB below its loudest window. Silence before, between and after the sound's
// parts does not count, and a short sound is not made quieter by its length.
double loudness_db(const std::vector<float>& s, uint32_t rate) {
    const size_t window = rate / 50;
    std::vector<double> powers;
    for (size_t start = 0; window > 0 && start + window <= s.size(); start += window) {
        double sum = 0;
        for (size_t i = start; i < start + window; ++i) sum += double(s[i]) * s[i];
        powers.push_back(sum / double(window));
    }
    double loudest = 0;
    for (double p : powers) loudest = std::max(loudest, p);
    if (loudest <= 0) return -100;
    double sum = 0;
    int active = 0;
    for (double p : powers)
        if (p >= loudest * 1e-3) {
            sum += p;
            ++active;
        }
    return 10 * std::log10(sum / active);
}

TEST(LoudnessMeasure, CountsOnlyWhileTheSoundPlays) {
    // A full-scale square wave is 0 dB however much silence surrounds it; half its amplitude -6 dB.
    std::vector<float> square(2205), padded(11025, 0.0f), half(2205);
    for (size_t i = 0; i < square.size(); ++i) {
        square[i] = (i / 10) % 2 ? 1.0f : -1.0f;
        half[i] = square[i] / 2;
        padded[4000 + i] = square[i];
    }
    EXPECT_NEAR(loudness_db(square, 11025), 0.0, 0.01);
    EXPECT_NEAR(loudness_db(padded, 11025), 0.0, 0.5);
    EXPECT_NEAR(loudness_db(half, 11025), -6.02, 0.01);
}

std::map<std::string, double> shipped_loudness() {
    std::map<std::string, double> figures;
    for (const auto& entry : std::filesystem::directory_iterator(SFX)) {
        if (entry.path().extension() != ".wav") continue;
        const Wave w = read_wave(entry.path().string());
        figures[entry.path().filename().string()] = loudness_db(w.samples, w.rate);
    }
    return figures;
}

TEST(SoundBalance, EverySoundIsElevenKilohertzEightBit) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(SFX)) {
        if (entry.path().extension() != ".wav") continue;
        const Wave w = read_wave(entry.path().string());
        EXPECT_EQ(w.rate, 11025u) << entry.path();
        EXPECT_EQ(w.bits, 8u) << entry.path();
        EXPECT_FALSE(w.samples.empty()) << entry.path();
        ++count;
    }
    EXPECT_GE(count, 10);
}

// The sound that should stand out: the loss of the vessel.
const char* const VESSEL_LOSS = "vessel_death.wav";
// The overheat warning repeats while the player keeps firing.
const char* const WARNING = "overheat.wav";

TEST(SoundBalance, LoudnessWithinThreeDecibelsOfTheMedian) {
    const std::map<std::string, double> figures = shipped_loudness();
    ASSERT_GE(figures.size(), 10u);
    std::vector<double> all;
    for (const auto& f : figures) all.push_back(f.second);
    std::sort(all.begin(), all.end());
    const double median = all.size() % 2 ? all[all.size() / 2] : (all[all.size() / 2 - 1] + all[all.size() / 2]) / 2;
    std::string table;
    for (const auto& f : figures) table += f.first + " " + std::to_string(f.second) + " dB\n";
    SCOPED_TRACE("median " + std::to_string(median) + " dB\n" + table);
    for (const auto& f : figures) {
        if (f.first == VESSEL_LOSS) continue;  // it stands out on purpose
        EXPECT_LE(std::fabs(f.second - median), 3.0) << f.first;
    }
    // The loss of the vessel is among the loudest: no sound is louder.
    ASSERT_TRUE(figures.count(VESSEL_LOSS));
    EXPECT_GE(figures.at(VESSEL_LOSS), all.back() - 0.01);
    EXPECT_GE(figures.at(VESSEL_LOSS), median + 1.5);
    // The repeating warning is not above the median.
    ASSERT_TRUE(figures.count(WARNING));
    EXPECT_LE(figures.at(WARNING), median);
}

}  // namespace
