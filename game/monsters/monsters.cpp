// Monster types: reading potvory.scr into the table of types, and releasing it.
#include "game/monsters/monsters.h"

#include <cstdio>
#include <iterator>
#include <string>

#include "game/script/script.h"
#include "game/sound/sound.h"

Monster monsters[MAX_MONSTER_TYPES];
int32_t last_monster_type = -1;

static_assert(sizeof monsters / sizeof monsters[0] == MAX_MONSTER_TYPES, "one record per monster type");

namespace {

enum class Action {
    NEW_TYPE,      // "[*": the next type begins
    DEATH_SOUND,   // record: a sound
    CREATE_SOUND,  // record: a sound
    SCORE_BITMAP,  // record: the tally picture
    BITMAP,        // record: the picture
    PENDING_INT,   // a pending value of the whole file
    PENDING_FLOAT,
    QUOTA,  // record: pocet, and the kills start again at 0
    END,    // the pending values go into the current type
};

struct MonsterKey {
    const char* key;
    Action action;
    int32_t Monster::*int_field;  // PENDING_INT and QUOTA
    float Monster::*float_field;  // PENDING_FLOAT
    const char* log;              // printf format with the path and the value; nullptr for none
};

// Every word is tested against every key in this order. Keys are found inside longer words, so
// "death_sound" and "create_sound" also fire "sound", "skore_b" fires "skore" and "pocet_snimku"
// fires "pocet", each reading one more number.
const MonsterKey MONSTER_KEYS[] = {
    {"[*", Action::NEW_TYPE, nullptr, nullptr, "script: %s : NALEZENA NOVA POTVORA #%d\n"},
    {"death_sound", Action::DEATH_SOUND, nullptr, nullptr, nullptr},
    {"create_sound", Action::CREATE_SOUND, nullptr, nullptr, nullptr},
    {"skore_b", Action::SCORE_BITMAP, nullptr, nullptr, "script: %s : bitmapa skore : %s\n"},
    {"bitmap", Action::BITMAP, nullptr, nullptr, "script: %s : bitmapa : %s\n"},
    {"dolez", Action::PENDING_INT, &Monster::dolez, nullptr, "script: %s : dolez : %d\n"},
    {"pocet_snimku", Action::PENDING_INT, &Monster::pocet_snimku, nullptr, "script: %s : pocet_snimku : %d\n"},
    {"rychlost", Action::PENDING_FLOAT, nullptr, &Monster::rychlost, "script: %s : rychlost : %f\n"},
    {"dolni_interval", Action::PENDING_INT, &Monster::dolni_interval, nullptr, "script: %s : dolni_interval : %d\n"},
    {"horni_interval", Action::PENDING_INT, &Monster::horni_interval, nullptr, "script: %s : horni_interval : %d\n"},
    {"zivoty", Action::PENDING_INT, &Monster::zivoty, nullptr, "script: %s : zivoty : %d\n"},
    {"zbran", Action::PENDING_INT, &Monster::zbran, nullptr, "script: %s : zbran : %d\n"},
    {"pocet", Action::QUOTA, &Monster::pocet, nullptr, "script: %s : pocet : %d\n"},
    {"alfa", Action::PENDING_INT, &Monster::alfa, nullptr, "script: %s : alfa : %d\n"},
    {"vystrel_prodleva", Action::PENDING_INT, &Monster::vystrel_prodleva, nullptr, "script: %s : vystrel_prodleva : %d\n"},
    {"hloubka_max", Action::PENDING_INT, &Monster::hloubka_max, nullptr, "script: %s : hloubka_max : %d\n"},
    {"hloubka_min", Action::PENDING_INT, &Monster::hloubka_min, nullptr, "script: %s : hloubka_min : %d\n"},
    {"vynorovani", Action::PENDING_INT, &Monster::vynorovani, nullptr, "script: %s : vynorovani : %d\n"},
    {"sound", Action::PENDING_INT, &Monster::sound, nullptr, "script: %s : sound : %d\n"},
    {"sila", Action::PENDING_INT, &Monster::sila, nullptr, "script: %s : sila : %d\n"},
    {"skore", Action::PENDING_INT, &Monster::skore, nullptr, "script: %s : skore : %d\n"},
    {"[END]", Action::END, nullptr, nullptr, "script: %s : INICIALIZA POTVORY #%d DOKONCENA\n"},
};
static_assert(sizeof MONSTER_KEYS / sizeof MONSTER_KEYS[0] == 22, "potvory.scr has 22 keys");

// What "[END]" copies from the pending values into the type.
int32_t Monster::*const PENDING_INTS[] = {
    &Monster::dolez,
    &Monster::dolni_interval,
    &Monster::horni_interval,
    &Monster::pocet_snimku,
    &Monster::zivoty,
    &Monster::hloubka_max,
    &Monster::hloubka_min,
    &Monster::vynorovani,
    &Monster::sila,
    &Monster::sound,
    &Monster::skore,
    &Monster::zbran,
    &Monster::alfa,
    &Monster::vystrel_prodleva,
};

void replace_bitmap(SDL_Surface*& field, const std::string& name) {
    free_bitmap(field);
    field = load_display_bitmap(name.c_str(), 1);
}

void replace_sound(Mix_Chunk*& field, const std::string& name) {
    free_sound(field);
    field = load_sound(name.c_str());
}

}  // namespace

void load_monsters(const char* path) {
    ScriptReader script(path);
    int32_t number = -1;
    // The pending values of the whole file. A key that no block has given yet is 0, except the
    // weapon: a type whose blocks never name one does not fire.
    Monster pending{};
    pending.zbran = NO_WEAPON;
    // Blocks outside the table (before the first "[*" or beyond the last type) read their
    // record keys into this and change nothing else.
    Monster nowhere{};
    // Numbers before the first "[*" belong to no type: they are read and logged here and then
    // dropped, so the first block takes none of them as carried-over values.
    Monster before_first_block = pending;

    std::string word;
    while (script.next_word(word)) {
        Monster* current = monster_type(number);
        for (const MonsterKey& k : MONSTER_KEYS) {
            Monster& values = number < 0 ? before_first_block : pending;
            if (!has_key(word, k.key)) continue;
            std::string name;
            switch (k.action) {
                case Action::NEW_TYPE:
                    if (number < INT32_MAX) ++number;
                    current = monster_type(number);
                    std::printf(k.log, path, number);
                    if (number >= MAX_MONSTER_TYPES) std::fprintf(stderr, "script: %s : prilis mnoho potvor\n", path);
                    break;
                case Action::DEATH_SOUND:
                    script.read_name(name);
                    if (current) replace_sound(current->death_sound, name);
                    break;
                case Action::CREATE_SOUND:
                    script.read_name(name);
                    if (current) replace_sound(current->create_sound, name);
                    break;
                case Action::SCORE_BITMAP:
                    script.read_name(name);
                    if (current) replace_bitmap(current->skore_b, name);
                    std::printf(k.log, path, name.c_str());
                    break;
                case Action::BITMAP:
                    script.read_name(name);
                    if (current) replace_bitmap(current->bitmap, name);
                    std::printf(k.log, path, name.c_str());
                    break;
                case Action::PENDING_INT:
                    script.read_int(values.*k.int_field);
                    std::printf(k.log, path, values.*k.int_field);
                    break;
                case Action::PENDING_FLOAT:
                    script.read_float(values.*k.float_field);
                    std::printf(k.log, path, static_cast<double>(values.*k.float_field));
                    break;
                case Action::QUOTA: {
                    Monster& target = current ? *current : nowhere;
                    script.read_int(target.*k.int_field);
                    target.killed = 0;
                    std::printf(k.log, path, target.*k.int_field);
                    break;
                }
                case Action::END:
                    if (current) {
                        for (int32_t Monster::*field : PENDING_INTS) current->*field = pending.*field;
                        current->rychlost = pending.rychlost;
                        current->last_spawn = 0;
                    }
                    std::printf(k.log, path, number);
                    break;
            }
        }
    }
    last_monster_type = number < MAX_MONSTER_TYPES ? number : MAX_MONSTER_TYPES - 1;
}

std::vector<ScriptKey> monster_script_keys() {
    return script_keys_of(MONSTER_KEYS, [](const MonsterKey& k) {
        switch (k.action) {
            case Action::NEW_TYPE:
            case Action::END: return "";
            case Action::DEATH_SOUND:
            case Action::CREATE_SOUND: return "S";
            case Action::SCORE_BITMAP:
            case Action::BITMAP: return "P";
            case Action::PENDING_INT:
            case Action::QUOTA: return "I";
            case Action::PENDING_FLOAT: return "F";
        }
        return "";
    });
}

void free_monsters() {
    for (Monster& m : monsters) {
        free_bitmap(m.bitmap);
        m.bitmap = nullptr;
        free_bitmap(m.skore_b);
        m.skore_b = nullptr;
        if (settings.sound_enabled == 1) {
            free_sound(m.create_sound);
            m.create_sound = nullptr;
            free_sound(m.death_sound);
            m.death_sound = nullptr;
        }
        int32_t sound = m.sound;
        Mix_Chunk* death_sound = m.death_sound;
        Mix_Chunk* create_sound = m.create_sound;
        m = Monster{};
        m.sound = sound;
        m.death_sound = death_sound;
        m.create_sound = create_sound;
        m.zbran = NO_WEAPON;
    }
    std::printf("UVOLNEN SKRIPT POTVOR Z PAMETI\n");
}

void reset_monster_quotas() {
    for (Monster& m : monsters) m.pocet = m.killed = 0;
}
