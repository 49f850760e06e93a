// SCRIPT/misc.scr: heat, cooling, plane calls, air resistance, bonus life, effects and sound.
#include <cstdio>
#include <iterator>

#include "game/script/script.h"

namespace {

struct SettingKey {
    const char* key;
    int32_t* int_target;  // read with "%d\n" when set
    float* float_target;  // read with "%f\n" when set
    int32_t* also;        // a second field that gets the same value
    const char* log;      // printf format with the path and the stored value
};

// Every word is tested against every key in this order; a word holding two keys reads two values.
const SettingKey SETTING_KEYS[] = {
    {"max_teplota", &settings.max_heat, nullptr, nullptr, "Skript : %s : max_teplota = %d\n"},
    {"chlazeni", &settings.cooling, nullptr, nullptr, "Skript : %s : chlazeni = %d\n"},
    {"zivot_bonusu", &settings.bonus_lifetime, nullptr, nullptr, "Skript : %s : zivot_bonusu = %d\n"},
    {"odpor_vzduchu", nullptr, &settings.air_resistance, nullptr, "Skript : %s : odpor_vzduchu = %f\n"},
    {"laser", &laser_energy, nullptr, &settings.laser_energy_start, "Skript : %s : laser_energie = %d\n"},
    {"efekt01", &settings.effect1, nullptr, nullptr, "Skript : %s : efekt01 = %d\n"},
    {"efekt02", &settings.effect2, nullptr, nullptr, "Skript : %s : efekt02 = %d\n"},
    {"sound", &settings.sound_enabled, nullptr, nullptr, "Skript : %s : sound = %d\n"},
};

}  // namespace

void load_settings(const char* path) {
    ScriptReader script(path);
    settings.air_resistance = 1.0f;
    std::string word;
    while (script.next_word(word)) {
        for (const SettingKey& k : SETTING_KEYS) {
            if (!has_key(word, k.key)) continue;
            if (k.float_target) {
                script.read_float(*k.float_target);
                std::printf(k.log, path, static_cast<double>(*k.float_target));
            } else {
                script.read_int(*k.int_target);
                if (k.also) *k.also = *k.int_target;
                std::printf(k.log, path, *k.int_target);
            }
        }
    }
}

std::vector<ScriptKey> settings_script_keys() {
    return script_keys_of(SETTING_KEYS, [](const SettingKey& k) { return k.float_target ? "F" : "I"; });
}
