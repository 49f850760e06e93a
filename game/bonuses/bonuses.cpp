// Bonuses: the kinds from bonusy.scr, the seven items on the sea or in force, and their sums.
#include "game/bonuses/bonuses.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

#include "game/core/core.h"
#include "game/script/script.h"
#include "game/sound/sound.h"

// Holds a fixed table of bonus kinds read from a script and a fixed pool of items that refer to
// those kinds by number. load_bonuses fills the table; spawn_bonus then puts an item into a free
// slot. try_pick_up_bonuses turns an item on the sea into one in force by setting taken and
// restarting expire_frame. sum_bonus_effects adds up the items in force, and update_bonus frees a
// slot once its frame has come. Items hold no pointer to their kind, so each use goes through
// bonus_kind and copes with nullptr.
Bonus bonus_kinds[MAX_BONUS_KINDS];
int32_t bonus_kind_count = 0;
Mix_Chunk* create_sound = nullptr;
BonusItem bonus_items[MAX_BONUS_ITEMS];
BonusEffects bonus_effects;

static_assert(sizeof bonus_kinds / sizeof bonus_kinds[0] == MAX_BONUS_KINDS, "one entry per bonus kind");
static_assert(sizeof bonus_items / sizeof bonus_items[0] == MAX_BONUS_ITEMS, "one entry per bonus item");

// The limit is the size of the table, not bonus_kind_count, so a number past the last defined kind
// still returns an entry, usually a cleared one.
Bonus* bonus_kind(int kind) {
    if (kind < 0 || kind >= MAX_BONUS_KINDS) return nullptr;
    return &bonus_kinds[kind];
}

namespace {

enum class Action { NEW_KIND,
                    END,
                    BITMAP,
                    INT,
                    FLOAT,
                    SOUND };

// The action decides which member pointer is used: INT rows need int_field and FLOAT rows need
// float_field, because load_bonuses dereferences it without a test. The other actions leave both
// null.
struct BonusKey {
    const char* key;
    Action action;
    int32_t Bonus::*int_field;
    float Bonus::*float_field;
};

// Every word is tested against every key in this order. "rychlost" is found inside
// "rychlost_lodi", so that word reads two numbers: the first sets rychlost.
const BonusKey BONUS_KEYS[] = {
    {"*", Action::NEW_KIND, nullptr, nullptr},
    {"[END]", Action::END, nullptr, nullptr},
    {"bitmap", Action::BITMAP, nullptr, nullptr},
    {"dostrel", Action::INT, &Bonus::dostrel, nullptr},
    {"pocet_strel", Action::INT, &Bonus::pocet_strel, nullptr},
    {"pouzivani", Action::INT, &Bonus::pouzivani, nullptr},
    {"prodleva", Action::INT, &Bonus::prodleva, nullptr},
    {"rozptyl", Action::INT, &Bonus::rozptyl, nullptr},
    {"rychlost", Action::INT, &Bonus::rychlost, nullptr},
    {"rychlost_lodi", Action::INT, &Bonus::rychlost_lodi, nullptr},
    {"zivoty", Action::INT, &Bonus::zivoty, nullptr},
    {"sance", Action::FLOAT, nullptr, &Bonus::sance},
    {"create_sound", Action::SOUND, nullptr, nullptr},
};

int32_t picture_height(const SDL_Surface* picture) { return picture ? picture->h : 0; }

}  // namespace

void free_bonus_kinds() {
    for (Bonus& kind : bonus_kinds) {
        free_bitmap(kind.bitmap);
        // Saved across the reset, so a kind whose script entry has no "sance" keeps the number it
        // had before the reload.
        float sance = kind.sance;
        kind = Bonus{};
        kind.sance = sance;
    }
}

void reset_bonus_effects() { bonus_effects = BonusEffects{}; }

void load_bonuses(const char* path) {
    // Starts at -1 so that the first "*" opens kind 0. Until then bonus_kind(index) is nullptr and
    // values go to the dummy.
    int32_t index = -1;
    for (BonusItem& item : bonus_items) item.active = item.taken = 0;
    bonus_kind_count = 0;
    free_bonus_kinds();
    reset_bonus_effects();

    ScriptReader script(path);
    std::string word;
    while (script.next_word(word)) {
        for (const BonusKey& k : BONUS_KEYS) {
            // The loop goes on after a match, so one word can run several rows, each reading its
            // own value. "rychlost_lodi 3 5" gives rychlost 3 and then rychlost_lodi 5.
            if (!has_key(word, k.key)) continue;
            // Values before the first kind, and of kinds beyond the table, land here and are dropped.
            Bonus nowhere{};
            Bonus* kind = bonus_kind(index);
            Bonus& target = kind ? *kind : nowhere;
            std::string name;
            switch (k.action) {
                case Action::NEW_KIND:
                    // Counting goes on past the table so that the values of surplus kinds don't
                    // overwrite the last entry; the test only keeps the counter from overflowing.
                    if (index < INT32_MAX) ++index;
                    break;
                case Action::END:
                    // index is the number of the current kind, so 4 gives a count of 5, -1 gives 0
                    // and 25 is held to 20. Without an "[END]" the count stays 0 although the
                    // entries are filled.
                    bonus_kind_count = index < MAX_BONUS_KINDS ? index + 1 : MAX_BONUS_KINDS;
                    break;
                case Action::BITMAP:
                    // The name is read even when there is no kind to take it; otherwise it would
                    // be taken for the next key word.
                    script.read_name(name);
                    if (kind) {
                        // A second "bitmap" in the same kind replaces the first, which has to be
                        // freed before its pointer is lost.
                        free_bitmap(kind->bitmap);
                        kind->bitmap = load_display_bitmap(name.c_str(), 1);
                    }
                    break;
                case Action::INT:
                    script.read_int(target.*k.int_field);
                    break;
                case Action::FLOAT:
                    script.read_float(target.*k.float_field);
                    break;
                case Action::SOUND:
                    script.read_name(name);
                    // The sound belongs to no kind, so the last such word wins. load_bonuses does
                    // not clear it beforehand, which means this also releases the sound of an
                    // earlier load.
                    free_sound(create_sound);
                    create_sound = load_sound(name.c_str());
                    break;
            }
        }
    }
    std::printf("SKRIPT : %s : Nahrany %d polozky\n", path, bonus_kind_count);
}

std::vector<ScriptKey> bonus_script_keys() {
    // Each letter stands for the value load_bonuses reads after the key, and an empty string for a
    // key without one. A new Action needs a case in both switches.
    return script_keys_of(BONUS_KEYS, [](const BonusKey& k) {
        switch (k.action) {
            case Action::NEW_KIND:
            case Action::END: return "";
            case Action::BITMAP: return "P";
            case Action::INT: return "I";
            case Action::FLOAT: return "F";
            case Action::SOUND: return "S";
        }
        return "";
    });
}

void free_bonuses() {
    free_bonus_kinds();
    if (settings.sound_enabled == 1 && create_sound) {
        free_sound(create_sound);
        // Cleared so that a second call does not free the same sound again.
        create_sound = nullptr;
    }
    std::printf("UVOLNEN SKRIPT BONUSU Z PAMETI\n");
}

void spawn_bonus(int32_t x, int32_t y, int32_t kind) {
    if (!bonus_kind(kind)) return;
    for (BonusItem& item : bonus_items) {
        if (item.active == 0) {
            start_bonus(item, x, y, kind);
            return;
        }
    }
}

// Does not look at item.active: a busy slot passed in is overwritten, and its effect or its time
// on the sea is lost. spawn_bonus passes free slots only.
void start_bonus(BonusItem& item, int32_t x, int32_t y, int32_t kind) {
    item.screen_x = x;
    item.screen_y = y;
    item.kind = kind;
    item.expire_frame = saturating_add(frame_count, settings.bonus_lifetime);
    item.active = 1;
    item.taken = 0;
    play_sound(create_sound, CHANNEL_SCREENS, 0);
}

void try_pick_up_bonuses(int32_t x, int32_t y, int32_t shot_half_height, int32_t tolerance) {
    // The loop does not stop at the first hit, so one shell can collect several items.
    for (BonusItem& item : bonus_items) {
        if (item.active != 1 || item.taken != 0) continue;
        // Fails only in the frame the item appeared.
        if (int64_t(item.expire_frame) - frame_count >= settings.bonus_lifetime) continue;
        const Bonus* kind = bonus_kind(item.kind);
        if (!kind) continue;
        // Doubles keep the differences and squares of far apart coordinates from overflowing. The
        // distance is then cut to a whole number: offsets of 3 and 4 give 5, which with tolerance
        // 2 and shot_half_height 3 reaches even an item without a picture, as 5 - 2 <= 0 + 3.
        double dx = double(item.screen_x) - x, dy = double(item.screen_y) - y;
        int64_t d = int64_t(std::sqrt(dx * dx + dy * dy));
        if (d - tolerance <= int64_t(picture_height(kind->bitmap)) + shot_half_height) {
            item.taken = 1;
            // The field now times the effect, and what was left of the time on the sea is dropped.
            // Collected at frame 1000 with pouzivani 300, the item ends at frame 1300.
            item.expire_frame = saturating_add(frame_count, kind->pouzivani);
        }
    }
}

void sum_bonus_effects() {
    // Starting from zero each time lets an ended effect drop out without being subtracted. Two
    // items of the same kind count twice.
    reset_bonus_effects();
    for (const BonusItem& item : bonus_items) {
        // expire_frame is not looked at here, so an item whose time is up still counts until
        // update_bonus has cleared its active.
        if (item.active != 1 || item.taken != 1) continue;
        const Bonus* kind = bonus_kind(item.kind);
        if (!kind) continue;
        BonusEffects& e = bonus_effects;
        e.dostrel = saturating_add(e.dostrel, kind->dostrel);
        e.pocet_strel = saturating_add(e.pocet_strel, kind->pocet_strel);
        e.zivoty = saturating_add(e.zivoty, kind->zivoty);
        e.prodleva = saturating_add(e.prodleva, kind->prodleva);
        e.rozptyl = saturating_add(e.rozptyl, kind->rozptyl);
        e.rychlost = saturating_add(e.rychlost, kind->rychlost);
        e.rychlost_lodi = saturating_add(e.rychlost_lodi, kind->rychlost_lodi);
    }
}

void update_bonus(int index, SDL_Surface* surface) {
    if (index < 0 || index >= MAX_BONUS_ITEMS) return;
    BonusItem& item = bonus_items[index];
    // Comes before the taken test because it also has to end effects in force, which are not
    // drawn. Using >= still ends the item if its exact frame was passed over.
    if (item.active == 1 && frame_count >= item.expire_frame) item.active = 0;
    if (item.active != 1 || item.taken != 0) return;
    const Bonus* kind = bonus_kind(item.kind);
    if (!kind || !kind->bitmap) return;
    SDL_Surface* picture = kind->bitmap;
    // Moves from the centre to the top left corner in 64 bits. A picture 33 wide at x 100 starts
    // at 84, since the half is rounded down.
    blit_whole(picture, int64_t(item.screen_x) - picture->w / 2, int64_t(item.screen_y) - picture->h / 2, surface);
}
