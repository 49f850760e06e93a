// The main menu from SCRIPT/menu.scr: buttons, help, the top-ten view, level codes and the
// loading screen that the level loader shows.
#include "game/menu/menu.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "game/core/core.h"
#include "game/font/font.h"
#include "game/script/script.h"
#include "game/sound/sound.h"

Menu menu;

namespace {

enum class KeyKind {
    PICTURE,        // blitted, opaque
    KEYED_PICTURE,  // blitted, with the top-left pixel's colour transparent
    FONT_PICTURE,   // raw pixels for the font module, which sets its own colour key
    SOUND,
    NUMBERS,
};

struct MenuKey {
    const char* key;
    KeyKind kind;
    SDL_Surface* Menu::*picture;
    Mix_Chunk* Menu::*sound;
    const char* format;            // NUMBERS: the compound format
    int count;                     // NUMBERS: how many values it reads
    int32_t* (*numbers)(Menu& m);  // NUMBERS: where they go
};

constexpr MenuKey picture(const char* key, SDL_Surface* Menu::*field, KeyKind kind = KeyKind::PICTURE) {
    return {key, kind, field, nullptr, nullptr, 0, nullptr};
}
constexpr MenuKey sound(const char* key, Mix_Chunk* Menu::*field) {
    return {key, KeyKind::SOUND, nullptr, field, nullptr, 0, nullptr};
}
constexpr MenuKey numbers(const char* key, const char* format, int count, int32_t* (*target)(Menu&)) {
    return {key, KeyKind::NUMBERS, nullptr, nullptr, format, count, target};
}

const char* const FOUR = "%d,%d,%d,%d\n";
const char* const THREE = "%d,%d,%d\n";
const char* const TWO = "%d,%d\n";

// Every word is tested against every key in this order; each key it contains reads its value.
const MenuKey MENU_KEYS[] = {
    picture("main1", &Menu::main1),
    picture("main2", &Menu::main2),
    picture("top_ten", &Menu::top_ten),
    picture("code", &Menu::code),
    picture("loading", &Menu::loading, KeyKind::KEYED_PICTURE),
    picture("load_bar", &Menu::load_bar, KeyKind::KEYED_PICTURE),
    picture("help", &Menu::help),
    picture("font", &Menu::font, KeyKind::FONT_PICTURE),
    sound("menu_sound", &Menu::menu_sound),
    sound("button_sound", &Menu::button_sound),
    sound("press_sound", &Menu::press_sound),
    sound("gameover", &Menu::gameover),
    sound("prepare", &Menu::prepare),
    sound("level_completed", &Menu::level_completed),
    sound("over_heat", &Menu::over_heat),
    picture("high_score", &Menu::high_score),
    numbers("b_new_game", FOUR, 4, [](Menu& m) { return m.buttons[BUTTON_NEW_GAME]; }),
    numbers("b_kod", FOUR, 4, [](Menu& m) { return m.buttons[BUTTON_CODE]; }),
    numbers("load_souradnice", TWO, 2, [](Menu& m) { return m.load_souradnice; }),
    numbers("high_souradnice", TWO, 2, [](Menu& m) { return m.high_souradnice; }),
    numbers("ten_souradnice", THREE, 3, [](Menu& m) { return m.ten_souradnice; }),
    numbers("b_top-ten", FOUR, 4, [](Menu& m) { return m.buttons[BUTTON_TOP_TEN]; }),
    numbers("b_pomoc", FOUR, 4, [](Menu& m) { return m.buttons[BUTTON_HELP]; }),
    numbers("b_exit", FOUR, 4, [](Menu& m) { return m.buttons[BUTTON_EXIT]; }),
    numbers("c_pos", THREE, 3, [](Menu& m) { return m.c_pos; }),
};
static_assert(sizeof MENU_KEYS / sizeof MENU_KEYS[0] == 25, "the menu script has 25 keys");

SDL_Surface* Menu::*const MENU_PICTURES[] = {&Menu::code, &Menu::top_ten, &Menu::help, &Menu::main1,
                                             &Menu::main2, &Menu::font, &Menu::high_score, &Menu::loading,
                                             &Menu::load_bar};
Mix_Chunk* Menu::*const MENU_SOUNDS[] = {&Menu::menu_sound, &Menu::button_sound, &Menu::press_sound,
                                         &Menu::prepare, &Menu::gameover, &Menu::level_completed,
                                         &Menu::over_heat};

void read_numbers(ScriptReader& script, const MenuKey& key, int32_t* v) {
    switch (key.count) {
        case 2: script.read_pattern(key.format, {&v[0], &v[1]}); break;
        case 3: script.read_pattern(key.format, {&v[0], &v[1], &v[2]}); break;
        case 4: script.read_pattern(key.format, {&v[0], &v[1], &v[2], &v[3]}); break;
    }
}

// The button whose rectangle holds the point, MENU_NONE for none; the first one listed wins where
// rectangles overlap.
int button_at(const Menu& m, int x, int y) {
    for (int b = 0; b < MENU_BUTTONS; ++b) {
        const int32_t* r = m.buttons[b];
        if (r[2] <= 0 || r[3] <= 0) continue;
        if (x >= r[0] && y >= r[1] && int64_t(x) < int64_t(r[0]) + r[2] && int64_t(y) < int64_t(r[1]) + r[3]) return b;
    }
    return MENU_NONE;
}

// What one event of the pad or the mouse does in the menu. Keys are read from what is held, as
// before; these act once, on the event itself, so the press that chose a button is not read again
// by the screen it opens (that screen sees at most its release, which does nothing).
struct MenuPointing {
    int step = 0;             // -1 up, 1 down
    int hovered = MENU_NONE;  // the pointer moved onto this button
    bool choose = false;      // A, Start or a left click on a button
};

// Where the pointer was when the menu came up. A motion that leaves it there is no move of the
// player's (the window appearing under a resting pointer sends one): it picks nothing. The first
// motion elsewhere ends the rest.
struct PointerRest {
    bool resting = true;
    int x = 0, y = 0;
    bool moved_by(const SDL_Event& event) {
        if (resting && event.motion.x == x && event.motion.y == y) return false;
        resting = false;
        return true;
    }
};

MenuPointing menu_pointing(const Menu& m, const SDL_Event& event, StickAxis (&sticks)[PAD_STICK_AXES],
                           PointerRest& rest) {
    MenuPointing p;
    // A pad's button or stick, or a mouse button, bound to up, down or choose.
    const uint32_t actions = event_actions(event, sticks);
    if (actions & (1u << ACTION_UP)) p.step = -1;
    if (actions & (1u << ACTION_DOWN)) p.step = 1;
    if (actions & (1u << ACTION_CHOOSE)) p.choose = true;
    switch (event.type) {
        case SDL_MOUSEMOTION:
            if (rest.moved_by(event)) p.hovered = button_at(m, event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button != SDL_BUTTON_LEFT) break;
            p.hovered = button_at(m, event.button.x, event.button.y);
            p.choose = p.hovered != MENU_NONE;
            break;
        default:
            break;
    }
    return p;
}

// Draws a full-screen picture and presents it twice, so both buffers of a double-buffered screen
// hold it before text is typed over it.
void show_twice(SDL_Surface* picture, SDL_Surface* surface) {
    for (int i = 0; i < 2; ++i) {
        blit_whole(picture, 0, 0, surface);
        SDL_Flip(surface);
    }
}

}  // namespace

void load_menu(Menu& m, const char* path) {
    ScriptReader script(path);
    std::string word, name;
    while (script.next_word(word)) {
        for (const MenuKey& key : MENU_KEYS) {
            if (!has_key(word, key.key)) continue;
            if (key.kind == KeyKind::NUMBERS) {
                read_numbers(script, key, key.numbers(m));
                continue;
            }
            if (!script.read_name(name)) continue;
            if (key.kind == KeyKind::SOUND) {
                // A key given twice replaces the sound without leaking the first one.
                free_sound(m.*key.sound);
                m.*key.sound = load_sound(name.c_str());
                continue;
            }
            free_bitmap(m.*key.picture);
            SDL_Surface* loaded = nullptr;
            switch (key.kind) {
                case KeyKind::PICTURE: loaded = load_display_bitmap(name.c_str(), 0); break;
                case KeyKind::KEYED_PICTURE: loaded = load_display_bitmap(name.c_str(), 1); break;
                default: loaded = load_bitmap(name.c_str(), 0); break;
            }
            m.*key.picture = loaded;
            if (loaded) std::printf("SKRIPT : %s : Nahrana bitmapa %s\n", path, name.c_str());
        }
    }
}

std::vector<ScriptKey> menu_script_keys() {
    return script_keys_of(MENU_KEYS, [](const MenuKey& k) {
        if (k.kind == KeyKind::SOUND) return "S";
        if (k.kind != KeyKind::NUMBERS) return "P";
        return k.count == 2 ? "2" : k.count == 3 ? "3"
                                                 : "4";
    });
}

void free_menu(Menu& m) {
    for (SDL_Surface* Menu::*field : MENU_PICTURES) {
        free_bitmap(m.*field);
        m.*field = nullptr;
    }
    for (Mix_Chunk* Menu::*field : MENU_SOUNDS) {
        free_sound(m.*field);
        m.*field = nullptr;
    }
}

// The selected button of main2 over main1.
static void draw_highlight(const Menu& m, SDL_Surface* surface) {
    const int32_t* b = m.buttons[std::min(std::max(m.selected, 0), MENU_BUTTONS - 1)];
    SDL_Rect highlight;
    if (m.main2 && surface && make_rect(b[0], b[1], b[2], b[3], highlight)) {
        SDL_Rect target = highlight;
        SDL_BlitSurface(m.main2, &highlight, surface, &target);
    }
}

// Moves the highlight one button up (-1) or down (1), wrapping round at either end.
static void step_highlight(Menu& m, int way) {
    if (way < 0) m.selected = m.selected <= 0 ? MENU_BUTTONS - 1 : m.selected - 1;
    if (way > 0) m.selected = m.selected >= MENU_BUTTONS - 1 ? 0 : m.selected + 1;
    play_sound(m.button_sound, CHANNEL_SCREENS, 0);
}

int run_menu(Menu& m, SDL_Surface* surface) {
    play_sound(m.menu_sound, CHANNEL_SCREENS, 0);
    // The pointer can choose buttons here; the level hides it again when play starts.
    SDL_ShowCursor(SDL_ENABLE);
    // A pad plugged in since the last menu is found here.
    platform().open_pads();
    // Where the stick is when the menu (or the menu again after another screen) comes up is its
    // rest: a stick already pushed then has to come back before it steps.
    StickAxis sticks[PAD_STICK_AXES];
    auto rest_stick_here = [&sticks] { rest_sticks(sticks, platform().pad_state()); };
    rest_stick_here();
    // So is the pointer's place; the next level's crosshair starts there too.
    PointerRest pointer;
    auto rest_pointer_here = [&pointer] {
        pointer = PointerRest{};
        platform().mouse_state(&pointer.x, &pointer.y);
        mouse_x = pointer.x;
        mouse_y = pointer.y;
    };
    rest_pointer_here();
    // The menu is on the screen from the start, not only after the first key or mouse move:
    // otherwise the last frame of the intro or of a level would stay up until the player touches
    // something.
    blit_whole(m.main1, 0, 0, surface);
    draw_highlight(m, surface);
    if (surface) SDL_Flip(surface);
    int result = 0;
    while (result == 0) {
        SDL_Event event;
        if (!platform().wait_event(event)) return MENU_LEAVE;
        const uint8_t* held = platform().key_state();
        blit_whole(m.main1, 0, 0, surface);
        // The keys are read from what is held after each event, so any event that arrives while
        // an arrow is held moves the highlight again.
        if (action_key_held(ACTION_UP, held)) step_highlight(m, -1);
        if (action_key_held(ACTION_DOWN, held)) step_highlight(m, 1);
        // The pad and the mouse, after the held keys: a click chooses the button under the pointer.
        note_pointer(event);
        const MenuPointing pointing = menu_pointing(m, event, sticks, pointer);
        if (pointing.step != 0) step_highlight(m, pointing.step);
        if (pointing.hovered != MENU_NONE && pointing.hovered != m.selected) {
            m.selected = pointing.hovered;
            play_sound(m.button_sound, CHANNEL_SCREENS, 0);
        }
        if (action_key_held(ACTION_CHOOSE, held) || pointing.choose) {
            m.chosen = m.selected;
            play_sound(m.press_sound, CHANNEL_SCREENS, 0);
        } else {
            m.chosen = MENU_NONE;
        }
        draw_highlight(m, surface);
        const bool opens_screen = m.chosen == BUTTON_CODE || m.chosen == BUTTON_TOP_TEN || m.chosen == BUTTON_HELP;
        switch (m.chosen) {
            case BUTTON_NEW_GAME:
                result = MENU_START_RUN;
                m.chosen = MENU_NONE;
                current_level = 0;
                score = 0;
                laser_energy = settings.laser_energy_start;
                break;
            case BUTTON_CODE: {
                bool matched = false;
                int start_score = enter_code(m, surface, &matched);
                if (matched) {
                    score = start_score;
                    // Every run starts with a new game's plane calls, whatever the last one left.
                    laser_energy = settings.laser_energy_start;
                    result = MENU_START_RUN;
                }
                m.chosen = MENU_NONE;
                break;
            }
            case BUTTON_TOP_TEN:
                show_top_ten(m, surface);
                m.chosen = MENU_NONE;
                break;
            case BUTTON_HELP:
                show_help(m, surface);
                m.chosen = MENU_NONE;
                break;
            case BUTTON_EXIT:
                result = MENU_LEAVE;
                break;
            default:
                break;
        }
        if (opens_screen) {
            rest_stick_here();
            rest_pointer_here();
        }
        if (surface) SDL_Flip(surface);
    }
    return result;
}

void show_help(Menu& m, SDL_Surface* surface) {
    blit_whole(m.help, 0, 0, surface);
    if (surface) SDL_Flip(surface);
    wait_for_any_press();
}

void show_top_ten(Menu& m, SDL_Surface* surface) {
    blit_whole(m.top_ten, 0, 0, surface);
    SetCurrentFont(m.font);
    const int64_t x = m.ten_souradnice[0];
    const int surface_width = surface ? surface->w : SCREEN_WIDTH;
    char text[32];
    for (int i = 0; i < TOP_TEN_SIZE; ++i) {
        const TopTenEntry& entry = top_ten_table.entries[i];
        int y = clamp_to_int(int64_t(m.ten_souradnice[1]) + int64_t(i) * m.ten_souradnice[2]);
        // The texts end in a line feed, which the font draws as nothing.
        std::snprintf(text, sizeof text, "%s\n", entry.name);
        WriteText(surface, clamp_to_int(x), y, text);
        std::snprintf(text, sizeof text, "%3d\n", entry.level);
        WriteText(surface, clamp_to_int(surface_width - 10 - x), y, text);
        std::snprintf(text, sizeof text, "%11d\n", entry.score);
        WriteCentred(surface, y, text);
    }
    if (surface) SDL_Flip(surface);
    wait_for_any_press();
}

int enter_code(Menu& m, SDL_Surface* surface, bool* matched) {
    if (matched) *matched = false;
    show_twice(m.code, surface);
    SetCurrentFont(m.font);
    SDL_Event event;
    platform().wait_event(event);  // as a rule the release of the Return that chose the button
    char typed[CODE_BUFFER_SIZE] = {};
    ReadText(surface, m.c_pos[0], m.c_pos[1], m.c_pos[2], typed, CODE_BUFFER_SIZE);

    int32_t sum = 0;
    int count = std::min(std::max(level_count, 0), MAX_LEVELS);
    for (int i = 0; i < count; ++i) {
        int32_t before = sum;
        sum = saturating_add(sum, level_table[i].par_score);
        if (std::strcmp(level_table[i].code, typed) == 0) {
            current_level = i;
            std::printf("...OK\n");
            if (matched) *matched = true;
            return before;
        }
        std::printf("...NO\n");
    }
    return NO_CODE_MATCH;
}

void show_loading(Menu& m, int percent, SDL_Surface* surface) {
    if (!surface) return;
    SDL_FillRect(surface, nullptr, 0);
    int64_t x = surface->w / 2 - (m.loading ? m.loading->w : 0) / 2;
    int64_t y = surface->h / 2 - (m.loading ? m.loading->h : 0) / 2;
    blit_whole(m.loading, x, y, surface);
    if (percent != 0 && m.load_bar) {
        int64_t w = int64_t(m.load_bar->w) * percent / 100;
        SDL_Rect part, target;
        if (make_rect(0, 0, w, m.load_bar->h, part) &&
            make_rect(x + m.load_souradnice[0], y + m.load_souradnice[1], 1, 1, target)) {
            SDL_BlitSurface(m.load_bar, &part, surface, &target);
        }
    }
    SDL_Flip(surface);
}
