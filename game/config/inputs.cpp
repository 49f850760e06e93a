// The names of keys, mouse buttons and pad controls, as kelpwar.cfg writes them and as prompts
// show them.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "game/config/config.h"

namespace {

// SDL 1.2's key codes that have names of their own (the printable keys are named by their
// character, the world keys and the keypad by rule: see key_name).
struct NamedKey {
    // Used unchecked as an index into KeyNames::names, so it has to stay below KEY_CODE_COUNT; the
    // highest entry, 322, takes the last slot.
    int code;
    const char* name;
};
const NamedKey NAMED_KEYS[] = {
    {8, "backspace"},
    {9, "tab"},
    {12, "clear"},
    {13, "return"},
    {19, "pause"},
    {27, "escape"},
    {32, "space"},
    {127, "delete"},
    {266, "[.]"},
    {267, "[/]"},
    {268, "[*]"},
    {269, "[-]"},
    {270, "[+]"},
    {271, "enter"},
    {272, "equals"},
    {273, "up"},
    {274, "down"},
    {275, "right"},
    {276, "left"},
    {277, "insert"},
    {278, "home"},
    {279, "end"},
    {280, "page up"},
    {281, "page down"},
    {300, "numlock"},
    {301, "caps lock"},
    {302, "scroll lock"},
    {303, "right shift"},
    {304, "left shift"},
    {305, "right ctrl"},
    {306, "left ctrl"},
    {307, "right alt"},
    {308, "left alt"},
    {309, "right meta"},
    {310, "left meta"},
    {311, "left super"},
    {312, "right super"},
    {313, "alt gr"},
    {314, "compose"},
    {315, "help"},
    {316, "print screen"},
    {317, "sys req"},
    {318, "break"},
    {319, "menu"},
    {320, "power"},
    {321, "euro"},
    {322, "undo"},
};
// The printable keys SDL 1.2 has a code for: each is named by its own character.
const char PRINTABLE_KEYS[] = "!\"#$&'()*+,-./0123456789:;<=>?@[\\]^_`abcdefghijklmnopqrstuvwxyz";
constexpr int FIRST_WORLD_KEY = 160, LAST_WORLD_KEY = 255;
constexpr int FIRST_KEYPAD_DIGIT = 256;
constexpr int FIRST_F_KEY = 282, LAST_F_KEY = 296;

// Every name made once, so that key_name can hand out a pointer that lasts.
struct KeyNames {
    // The slot number is the key code. Sixteen bytes hold the longest name, "print screen", with
    // its closing zero; snprintf would cut a longer one short, and key_code turns away words of 16
    // characters or more before searching.
    char names[KEY_CODE_COUNT][16] = {};
    // The placeholder goes into every slot first, and the later steps overwrite the codes that
    // have a name. Those steps touch separate codes, so only the placeholder step has a fixed
    // place in the order.
    KeyNames() {
        for (int code = 0; code < KEY_CODE_COUNT; ++code) std::snprintf(names[code], sizeof names[code], "unknown key");
        // A character's ASCII value is its key code, so 'a' fills slot 97.
        for (const char* c = PRINTABLE_KEYS; *c; ++c) std::snprintf(names[static_cast<unsigned char>(*c)], sizeof names[0], "%c", *c);
        for (const NamedKey& k : NAMED_KEYS) std::snprintf(names[k.code], sizeof names[0], "%s", k.name);
        // 160 becomes "world 0" and 255 becomes "world 95".
        for (int code = FIRST_WORLD_KEY; code <= LAST_WORLD_KEY; ++code)
            std::snprintf(names[code], sizeof names[0], "world %d", code - FIRST_WORLD_KEY);
        // The ten digits take codes 256 to 265; the keypad's other keys follow from 266 in
        // NAMED_KEYS.
        for (int digit = 0; digit < 10; ++digit)
            std::snprintf(names[FIRST_KEYPAD_DIGIT + digit], sizeof names[0], "[%d]", digit);
        // 282 becomes "f1" and 296 becomes "f15".
        for (int code = FIRST_F_KEY; code <= LAST_F_KEY; ++code)
            std::snprintf(names[code], sizeof names[0], "f%d", code - FIRST_F_KEY + 1);
    }
};
// The table is built on the first call and kept until the program ends, which is what keeps the
// pointers from key_name valid.
const KeyNames& key_names() {
    static const KeyNames names;
    return names;
}

// The standard pad's controls, in the order of their codes.
const char* const PAD_NAMES[PAD_INPUT_COUNT] = {
    "a",
    "b",
    "x",
    "y",
    "back",
    "guide",
    "start",
    "leftstick",
    "rightstick",
    "leftshoulder",
    "rightshoulder",
    "dpup",
    "dpdown",
    "dpleft",
    "dpright",
    "lefttrigger",
    "righttrigger",
    "leftx-",
    "leftx+",
    "lefty-",
    "lefty+",
    "rightx-",
    "rightx+",
    "righty-",
    "righty+",
};
// What a prompt calls them.
const char* const PAD_LABELS[PAD_INPUT_COUNT] = {
    "A",
    "B",
    "X",
    "Y",
    "Back",
    "Guide",
    "Start",
    "Left stick",
    "Right stick",
    "LB",
    "RB",
    "D-pad up",
    "D-pad down",
    "D-pad left",
    "D-pad right",
    "LT",
    "RT",
    "Left stick left",
    "Left stick right",
    "Left stick up",
    "Left stick down",
    "Right stick left",
    "Right stick right",
    "Right stick up",
    "Right stick down",
};
// The index is the button's number less one, so parse_input adds one and the two writers below
// subtract it.
const char* const MOUSE_NAMES[] = {"left", "middle", "right"};

// Equal apart from case. The casts matter because tolower is undefined for a negative char, which
// a byte above 127 can be.
bool same_letters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// Takes digits only, with no sign or blank. Three characters at most keep v at 999 or below, so it
// cannot overflow; leading zeros count towards the three. value is written only on success.
bool small_number(std::string_view word, int low, int high, int& value) {
    if (word.empty() || word.size() > 3) return false;
    int v = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v < low || v > high) return false;
    value = v;
    return true;
}

}  // namespace

// A code outside the table gets the same words as one without a name, so the result is never null.
const char* key_name(int code) {
    if (code < 0 || code >= KEY_CODE_COUNT) return "unknown key";
    return key_names().names[code];
}

int key_code(std::string_view name) {
    if (name.empty() || name.size() >= sizeof key_names().names[0]) return -1;
    for (int code = 0; code < KEY_CODE_COUNT; ++code) {
        const char* known = key_names().names[code];
        // Passing over the placeholder keeps the words "unknown key" from matching the first code
        // that has no name.
        if (std::strcmp(known, "unknown key") != 0 && same_letters(name, known)) return code;
    }
    return -1;
}

// The kind ends at the first colon, so "key::" is the colon key, code 58. input is written only
// just before returning true, so a refused word leaves it as it was.
bool parse_input(std::string_view word, Input& input) {
    const size_t colon = word.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string_view kind = word.substr(0, colon), name = word.substr(colon + 1);
    if (same_letters(kind, "key")) {
        // A blank inside a name is written as '_'; the underscore key itself is "_".
        char spelled[16];
        if (name.empty() || name.size() >= sizeof spelled) return false;
        // "page_up" becomes "page up", while a lone "_" stays and finds key 95. spelled gets no
        // closing zero, so its length goes along with it to key_code.
        for (size_t i = 0; i < name.size(); ++i) spelled[i] = name.size() > 1 && name[i] == '_' ? ' ' : name[i];
        const int code = key_code(std::string_view(spelled, name.size()));
        if (code < 0) return false;
        input = {InputKind::KEY, uint16_t(code)};
        return true;
    }
    if (same_letters(kind, "mouse")) {
        int button = 0;
        for (int i = 0; i < 3; ++i)
            if (same_letters(name, MOUSE_NAMES[i])) button = i + 1;
        // The number is tried only when no name matched: "mouse:middle" and "mouse:2" both give
        // button 2, and "mouse:17" is refused.
        if (button == 0 && !small_number(name, 1, MOUSE_BUTTON_COUNT, button)) return false;
        input = {InputKind::MOUSE, uint16_t(button)};
        return true;
    }
    if (same_letters(kind, "pad")) {
        // The position in PAD_NAMES is the code, so "pad:leftx-" gives 17, PAD_INPUT_FIRST_STICK.
        for (int code = 0; code < PAD_INPUT_COUNT; ++code) {
            if (!same_letters(name, PAD_NAMES[code])) continue;
            input = {InputKind::PAD, uint16_t(code)};
            return true;
        }
    }
    return false;
}

// Undoes parse_input: key 280 gives "key:page_up", which reads back as 280. A key code without a
// name or a pad code past the table gives a word that parse_input refuses.
std::string input_word(const Input& input) {
    switch (input.kind) {
        case InputKind::KEY: {
            std::string name = key_name(input.code);
            if (name.size() > 1)
                for (char& c : name)
                    if (c == ' ') c = '_';
            return "key:" + name;
        }
        case InputKind::MOUSE:
            if (input.code >= 1 && input.code <= 3) return std::string("mouse:") + MOUSE_NAMES[input.code - 1];
            return "mouse:" + std::to_string(input.code);
        case InputKind::PAD:
            if (input.code < PAD_INPUT_COUNT) return std::string("pad:") + PAD_NAMES[input.code];
            return "pad:?";
        case InputKind::NONE: break;
    }
    return "";
}

std::string input_label(const Input& input) {
    switch (input.kind) {
        case InputKind::KEY: {
            std::string name = key_name(input.code);
            // name is a copy, so the shared table keeps its small letters. "page up" becomes "Page
            // up"; "[5]" stays the same.
            if (!name.empty()) name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
            return name;
        }
        case InputKind::MOUSE:
            if (input.code >= 1 && input.code <= 3) return std::string(MOUSE_NAMES[input.code - 1]) + " button";
            return "mouse button " + std::to_string(input.code);
        case InputKind::PAD:
            if (input.code < PAD_INPUT_COUNT) return PAD_LABELS[input.code];
            return "?";
        case InputKind::NONE: break;
    }
    return "";
}
