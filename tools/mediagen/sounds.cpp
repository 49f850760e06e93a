// The game's sound effects, synthesized: 8-bit unsigned mono at 11025 Hz, each brought to one
// loudness while it plays (peaks rounded off below full scale), with soft ends so nothing clicks.
#include <algorithm>

#include "tools/mediagen/mediagen.h"

namespace mediagen {

namespace {

constexpr float PI2 = 6.2831853f;
constexpr float RATE = float(SAMPLE_RATE);

using Samples = std::vector<float>;

Samples silence(float seconds) { return Samples(size_t(seconds * RATE), 0.0f); }

// A one-pole low-pass filter with its cut-off in Hz.
struct LowPass {
    float k, y = 0;
    explicit LowPass(float cutoff) : k(1 - std::exp(-PI2 * cutoff / RATE)) {}
    float operator()(float x) { return y += k * (x - y); }
};

float env_decay(float t, float attack, float decay) {
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// Loudness while a sound plays, in dB of full scale: the mean power of its 20 ms windows that
// are no more than 30 dB below its loudest window (tests/content measures the shipped files the
// same way).
float loudness_db(const Samples& s) {
    constexpr size_t WINDOW = size_t(RATE / 50);
    std::vector<double> powers;
    for (size_t start = 0; start + WINDOW <= s.size(); start += WINDOW) {
        double sum = 0;
        for (size_t i = start; i < start + WINDOW; ++i) sum += double(s[i]) * s[i];
        powers.push_back(sum / WINDOW);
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
    return float(10 * std::log10(sum / active));
}

// Brings the sound to its loudness in dB; peaks above the ceiling are rounded off softly (a
// short crack needs that to be as loud as a long roar). Then fades the last few milliseconds out.
void finish(Samples& s, float target_db, bool fade = true) {
    constexpr float CEILING = 0.97f;
    for (int pass = 0; pass < 8; ++pass) {
        float gain = std::pow(10.0f, (target_db - loudness_db(s)) / 20);
        for (float& v : s) {
            v *= gain;
            if (std::fabs(v) > CEILING * 0.7f) {
                float sign = v < 0 ? -1.0f : 1.0f, over = std::fabs(v) - CEILING * 0.7f;
                v = sign * (CEILING * 0.7f + CEILING * 0.3f * std::tanh(over / (CEILING * 0.3f)));
            }
        }
        if (std::fabs(loudness_db(s) - target_db) < 0.1f) break;
    }
    if (!fade) return;
    size_t n = std::min(s.size(), size_t(RATE * 0.008f));
    for (size_t i = 0; i < n; ++i) s[s.size() - 1 - i] *= float(i) / n;
}

void add_tone(Samples& s, float start, float length, float f0, float f1, float amp, float attack, float decay,
              int shape = 0) {
    float phase = 0;
    size_t first = size_t(start * RATE), count = size_t(length * RATE);
    for (size_t i = 0; i < count && first + i < s.size(); ++i) {
        float t = i / RATE;
        float f = f0 + (f1 - f0) * (t / length);
        phase += f / RATE;
        phase -= std::floor(phase);
        float w;
        if (shape == 0) w = std::sin(PI2 * phase);
        else if (shape == 1) w = 4 * std::fabs(phase - 0.5f) - 1;
        else w = std::tanh(3 * std::sin(PI2 * phase));
        s[first + i] += w * amp * env_decay(t, attack, decay);
    }
}

void add_noise(Samples& s, float start, float length, float cutoff, float amp, float attack, float decay,
               uint32_t seed, float high_cut = 0) {
    Random rnd(seed);
    LowPass lp(cutoff), hp(high_cut > 0 ? high_cut : 1);
    size_t first = size_t(start * RATE), count = size_t(length * RATE);
    for (size_t i = 0; i < count && first + i < s.size(); ++i) {
        float t = i / RATE;
        float x = lp(rnd.range(-1, 1));
        if (high_cut > 0) x -= hp(x);
        s[first + i] += x * amp * env_decay(t, attack, decay);
    }
}

// Bubbles: short rising chirps.
void add_bubbles(Samples& s, float start, float length, int count, float low, float high, float amp, uint32_t seed) {
    Random rnd(seed);
    for (int i = 0; i < count; ++i) {
        float at = start + rnd.range(0, length);
        float f = rnd.range(low, high);
        add_tone(s, at, 0.05f, f, f * 1.6f, amp * rnd.range(0.5f, 1.0f), 0.003f, 0.018f);
    }
}

// Every sound plays at the same loudness but two: the loss of the vessel stands out above the
// rest, and the overheat warning, which repeats while the player keeps firing, stays below it.
constexpr float LOUDNESS_DB = -14.0f;
constexpr float VESSEL_LOSS_DB = -11.5f;
constexpr float WARNING_DB = -15.5f;

void save(const std::string& dist, const char* name, Samples s, bool fade = true, float loudness = LOUDNESS_DB) {
    finish(s, loudness, fade);
    write_wav8(dist + "/SFX/" + name, s);
}

}  // namespace

void make_sounds(const std::string& dist) {
    {  // Light shell: a sharp crack with a falling thump.
        Samples s = silence(0.28f);
        add_noise(s, 0, 0.28f, 3500, 1.0f, 0.001f, 0.035f, 1);
        add_tone(s, 0, 0.25f, 220, 60, 0.9f, 0.002f, 0.06f);
        save(dist, "shell.wav", s);
    }
    {  // Heavy mortar: a deep boom and the clank of the breech.
        Samples s = silence(0.6f);
        add_noise(s, 0, 0.6f, 700, 1.2f, 0.002f, 0.12f, 2);
        add_tone(s, 0, 0.55f, 110, 34, 1.0f, 0.003f, 0.16f);
        add_tone(s, 0.09f, 0.12f, 760, 700, 0.18f, 0.001f, 0.03f, 2);
        save(dist, "heavy.wav", s);
    }
    {  // Torpedo launch: a hiss that trails off, with a pop.
        Samples s = silence(0.45f);
        add_noise(s, 0, 0.45f, 5000, 0.8f, 0.03f, 0.14f, 3, 1500);
        add_tone(s, 0, 0.12f, 160, 80, 0.6f, 0.002f, 0.03f);
        add_bubbles(s, 0.05f, 0.3f, 8, 500, 1100, 0.25f, 33);
        save(dist, "runner.wav", s);
    }
    {  // Splash: a rush of water and bubbles.
        Samples s = silence(0.5f);
        add_noise(s, 0, 0.5f, 2600, 1.0f, 0.008f, 0.11f, 4, 250);
        add_bubbles(s, 0.04f, 0.4f, 14, 380, 900, 0.35f, 44);
        save(dist, "splash.wav", s);
    }
    {  // Hit: a metallic crunch.
        Samples s = silence(0.22f);
        add_noise(s, 0, 0.22f, 4500, 0.9f, 0.001f, 0.04f, 5);
        add_tone(s, 0, 0.2f, 240, 180, 0.7f, 0.001f, 0.05f, 2);
        add_tone(s, 0, 0.18f, 1330, 1250, 0.25f, 0.001f, 0.04f);
        save(dist, "hit.wav", s);
    }
    {  // Monster death: a falling roar that sinks into bubbles.
        Samples s = silence(0.9f);
        add_tone(s, 0, 0.6f, 170, 48, 0.8f, 0.01f, 0.25f, 2);
        add_tone(s, 0, 0.6f, 176, 52, 0.5f, 0.01f, 0.25f, 1);
        add_noise(s, 0, 0.7f, 900, 0.6f, 0.005f, 0.2f, 6);
        add_bubbles(s, 0.35f, 0.5f, 16, 250, 700, 0.3f, 66);
        save(dist, "monster_death.wav", s);
    }
    {  // The vessel's end: a long explosion with rumble and crackle.
        Samples s = silence(1.5f);
        add_noise(s, 0, 1.5f, 900, 1.3f, 0.004f, 0.38f, 7);
        add_tone(s, 0, 1.4f, 70, 30, 1.0f, 0.01f, 0.45f);
        Random rnd(77);
        for (int i = 0; i < 14; ++i) add_noise(s, rnd.range(0.1f, 1.1f), 0.05f, 6000, 0.45f, 0.001f, 0.012f, 700 + i);
        save(dist, "vessel_death.wav", s, true, VESSEL_LOSS_DB);
    }
    {  // Ram: a heavy thud and a scrape of metal.
        Samples s = silence(0.4f);
        add_tone(s, 0, 0.3f, 90, 45, 1.0f, 0.002f, 0.08f);
        add_noise(s, 0.02f, 0.36f, 3000, 0.5f, 0.02f, 0.12f, 8, 800);
        add_tone(s, 0.03f, 0.3f, 520, 470, 0.2f, 0.02f, 0.1f, 2);
        save(dist, "ram.wav", s);
    }
    {  // A monster breaking the surface: water rising, then a gulp of air.
        Samples s = silence(0.75f);
        Random rnd(9);
        float cutoff = 200;
        LowPass lp(cutoff);
        for (size_t i = 0; i < s.size(); ++i) {
            float t = i / RATE;
            lp.k = 1 - std::exp(-PI2 * (200 + t * 3500) / RATE);
            s[i] += lp(rnd.range(-1, 1)) * std::min(1.0f, t / 0.4f) * std::exp(-std::max(0.0f, t - 0.45f) / 0.08f);
        }
        add_tone(s, 0.42f, 0.25f, 120, 260, 0.5f, 0.01f, 0.08f);
        add_bubbles(s, 0.1f, 0.5f, 10, 300, 800, 0.3f, 99);
        save(dist, "surface.wav", s);
    }
    {  // Plane engine: exactly one second of whole cycles, so it loops without a seam.
        Samples s = silence(1.0f);
        Random rnd(10);
        Samples noise(s.size());
        for (float& v : noise) v = rnd.range(-1, 1);
        LowPass lp(500);
        for (int pass = 0; pass < 2; ++pass)  // run twice round the loop so the filter has settled
            for (size_t i = 0; i < noise.size(); ++i) {
                float y = lp(noise[i]);
                if (pass == 1) noise[i] = y;
            }
        for (size_t i = 0; i < s.size(); ++i) {
            float t = i / RATE;
            float prop = 0.65f + 0.35f * std::sin(PI2 * 22 * t);
            float hum = std::sin(PI2 * 55 * t) + 0.6f * std::sin(PI2 * 110 * t) + 0.3f * std::sin(PI2 * 165 * t) +
                        0.15f * std::sin(PI2 * 330 * t);
            s[i] = (hum * 0.6f + noise[i] * 2.2f) * prop;
        }
        save(dist, "plane.wav", s, false);
    }
    {  // A bonus appears: a bright rising arpeggio.
        Samples s = silence(0.6f);
        const float notes[4] = {1046.5f, 1318.5f, 1568.0f, 2093.0f};
        for (int i = 0; i < 4; ++i) add_tone(s, i * 0.07f, 0.4f, notes[i], notes[i], 0.5f, 0.003f, 0.12f);
        save(dist, "bonus.wav", s);
    }
    {  // Menu opens: a sonar ping with its echo.
        Samples s = silence(1.0f);
        add_tone(s, 0, 0.6f, 1180, 1170, 0.9f, 0.004f, 0.16f);
        add_tone(s, 0.32f, 0.6f, 1180, 1170, 0.3f, 0.004f, 0.16f);
        save(dist, "menu_open.wav", s);
    }
    {  // Highlight moves: a short blip.
        Samples s = silence(0.07f);
        add_tone(s, 0, 0.07f, 880, 990, 0.8f, 0.002f, 0.02f, 1);
        save(dist, "menu_move.wav", s);
    }
    {  // Button pressed: two rising tones.
        Samples s = silence(0.2f);
        add_tone(s, 0, 0.09f, 660, 660, 0.7f, 0.002f, 0.04f, 1);
        add_tone(s, 0.08f, 0.12f, 990, 990, 0.7f, 0.002f, 0.05f, 1);
        save(dist, "menu_press.wav", s);
    }
    {  // Prepare to dive: two blasts of the klaxon.
        Samples s = silence(1.2f);
        for (int i = 0; i < 2; ++i) {
            add_tone(s, i * 0.5f, 0.4f, 330, 320, 0.5f, 0.02f, 0.3f, 2);
            add_tone(s, i * 0.5f, 0.4f, 262, 256, 0.5f, 0.02f, 0.3f, 2);
        }
        LowPass lp(1800);
        for (float& v : s) v = lp(v);
        save(dist, "prepare.wav", s);
    }
    {  // Level completed: a fanfare on a major chord.
        Samples s = silence(1.4f);
        const float notes[4] = {523.3f, 659.3f, 784.0f, 1046.5f};
        for (int i = 0; i < 4; ++i)
            add_tone(s, i * 0.13f, i == 3 ? 0.9f : 0.3f, notes[i], notes[i], 0.5f, 0.01f, i == 3 ? 0.35f : 0.12f, 1);
        add_tone(s, 0.39f, 0.9f, 784.0f, 784.0f, 0.25f, 0.01f, 0.35f, 1);
        save(dist, "level_completed.wav", s);
    }
    {  // Game over: a slow fall in minor.
        Samples s = silence(1.7f);
        const float notes[3] = {392.0f, 311.1f, 261.6f};
        for (int i = 0; i < 3; ++i)
            add_tone(s, i * 0.4f, i == 2 ? 0.9f : 0.45f, notes[i], notes[i] * (i == 2 ? 0.94f : 1), 0.6f, 0.02f,
                     i == 2 ? 0.4f : 0.2f, 1);
        add_tone(s, 0.8f, 0.9f, 130.8f, 122, 0.4f, 0.02f, 0.4f);
        save(dist, "game_over.wav", s);
    }
    {  // Harpoon: the snap of a spring, a twang of the line and its whistle through the air.
        Samples s = silence(0.45f);
        add_noise(s, 0, 0.06f, 6000, 0.9f, 0.001f, 0.012f, 12);
        add_tone(s, 0, 0.4f, 392, 370, 0.7f, 0.002f, 0.11f, 1);
        add_tone(s, 0, 0.4f, 588, 560, 0.35f, 0.002f, 0.09f, 1);
        add_noise(s, 0.03f, 0.4f, 4000, 0.4f, 0.05f, 0.12f, 13, 1800);
        save(dist, "harpoon.wav", s);
    }
    {  // An urchin's volley: a rattle of spines leaving the water.
        Samples s = silence(0.4f);
        for (int i = 0; i < 4; ++i) {
            add_noise(s, i * 0.07f, 0.08f, 5000, 0.9f, 0.001f, 0.015f, 14 + i, 1200);
            add_tone(s, i * 0.07f, 0.07f, 900 - i * 90, 600 - i * 60, 0.4f, 0.001f, 0.02f, 2);
        }
        save(dist, "volley.wav", s);
    }
    {  // Overheat: three quick alarm beeps.
        Samples s = silence(0.5f);
        for (int i = 0; i < 3; ++i) add_tone(s, i * 0.15f, 0.1f, 1400, 1400, 0.6f, 0.003f, 0.05f, 2);
        save(dist, "overheat.wav", s, true, WARNING_DB);
    }
}

}  // namespace mediagen
