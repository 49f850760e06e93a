// The intro shows its pictures one after the other, each pushed off the screen by the next; the
// outro lets the credits rise over black. Neither reads input, but every frame they show and
// every wait goes through platform(), so a termination signal ends them within a frame.
#include "game/intro/intro.h"

#include <cstdio>
#include <string>

#include "game/core/core.h"
#include "game/font/font.h"
#include "game/menu/menu.h"

Animation intro_pictures[MAX_INTRO_PICTURES];
int32_t intro_count = 0;
char outro_lines[MAX_OUTRO_LINES][OUTRO_LINE_SIZE];
int32_t outro_count = 0;
SDL_Surface* outro_font = nullptr;
int32_t krok1 = 0;
int32_t krok2 = 0;
int32_t krok3 = 0;

namespace {

void reset_in_script() {
    for (Animation& picture : intro_pictures) free_animation(picture);
    intro_count = 0;
    outro_count = 0;
    free_bitmap(outro_font);
    outro_font = nullptr;
    krok1 = krok2 = krok3 = 0;
}

// One step of a push; s is how far the old picture has moved.
void draw_push(SDL_Surface* from, SDL_Surface* to, SDL_Surface* surface, int effect, int64_t s) {
    switch (effect) {
        case PUSH_LEFT:
            blit_part(from, s, 0, from->w - s, from->h, surface, 0, 0);
            blit_part(to, 0, 0, surface->w - (from->w - s), to->h, surface, from->w - s, 0);
            break;
        case PUSH_RIGHT:
            blit_part(from, 0, 0, from->w, from->h, surface, s, 0);
            blit_part(to, to->w - s, 0, s, to->h, surface, 0, 0);
            break;
        case PUSH_UP:
            blit_part(from, 0, s, from->w, from->h - s, surface, 0, 0);
            blit_part(to, 0, 0, to->w, to->h - (from->h - s), surface, 0, from->h - s);
            break;
        case PUSH_DOWN:
            blit_part(from, 0, 0, from->w, from->h - s, surface, 0, s);
            blit_part(to, 0, to->h - s, to->w, s, surface, 0, 0);
            break;
    }
}

}  // namespace

void load_in_script(const char* path) {
    reset_in_script();
    ScriptReader script(path);
    std::string word;
    while (script.next_word(word)) {
        if (has_key(word, "font")) {
            std::string name;
            if (script.read_name(name)) {
                free_bitmap(outro_font);
                // The font module reads the picture's own pixels, so it keeps its file format.
                outro_font = load_bitmap(name.c_str(), 1);
            }
        }
        if (has_key(word, "intro")) {
            std::string name;
            int32_t display_ms = 0;
            int got = script.read_pattern("%s %d\n", {&name, &display_ms});
            if (got >= 1 && intro_count < MAX_INTRO_PICTURES) {
                Animation& picture = intro_pictures[intro_count++];
                picture.image = load_display_bitmap(name.c_str(), 0);
                picture.delay = static_cast<uint16_t>(display_ms);
            }
        }
        if (has_key(word, "outro")) {
            std::string line;
            if (script.read_name(line) && outro_count < MAX_OUTRO_LINES) copy_bounded(outro_lines[outro_count++], line);
        }
        if (has_key(word, "krok1")) script.read_int(krok1);
        if (has_key(word, "krok2")) script.read_int(krok2);
        if (has_key(word, "krok3")) script.read_int(krok3);
    }
}

// The keys load_in_script tests, in its order.
std::vector<ScriptKey> in_script_keys() {
    return {{"font", "P"}, {"intro", "PI"}, {"outro", "W"}, {"krok1", "I"}, {"krok2", "I"}, {"krok3", "I"}};
}

int transition(SDL_Surface* from, SDL_Surface* to, SDL_Surface* surface, int effect) {
    if (!from || !to || !surface || krok1 <= 0) return 0;
    bool vertical = effect == PUSH_UP || effect == PUSH_DOWN;
    int steps = (vertical ? surface->h : surface->w) / krok1;
    for (int k = 0; k < steps; ++k) {
        draw_push(from, to, surface, effect, int64_t(k) * krok1);
        SDL_Flip(surface);
        platform().frame_shown();
    }
    return steps;
}

void play_intro(SDL_Surface* surface) {
    if (!surface) return;
    int effect = PUSH_LEFT;
    for (int i = 0; i < intro_count; ++i) {
        SDL_Surface* picture = intro_pictures[i].image;
        blit_part(picture, 0, 0, picture ? picture->w : 0, picture ? picture->h : 0, surface, 0, 0);
        SDL_Flip(surface);
        platform().delay(intro_pictures[i].delay);
        effect = game_rand() % 2;
        if (i + 1 < intro_count) transition(picture, intro_pictures[i + 1].image, surface, effect);
    }
    if (intro_count > 0) transition(intro_pictures[intro_count - 1].image, menu.main1, surface, effect);
}

int play_outro(SDL_Surface* surface) {
    if (!surface || krok2 <= 0) return 0;
    if (!outro_font) {
        // Ending the program here would skip the statistics and the audio's close after the credits.
        std::fprintf(stderr, "Outro : font neni nahrany, titulky se nezobrazi\n");
        return 0;
    }
    SetCurrentFont(outro_font);
    // A gap wider than the screen only shows black screens between lines; it is held to the
    // screen's height so that a huge krok3 cannot keep the credits rolling for hours.
    int64_t gap = krok3 < surface->h ? krok3 : surface->h;
    int64_t font_height = outro_font->h;
    int64_t y = surface->h;
    int64_t bottom = surface->h;
    int frames = 0;
    while (bottom + font_height > 0) {
        y -= krok2;
        SDL_FillRect(surface, nullptr, 0);
        for (int i = 0; i < outro_count; ++i) {
            int64_t line_y = y + i * gap;
            if (line_y + font_height <= 0 || line_y >= surface->h) continue;  // off the screen
            WriteCentred(surface, static_cast<int>(line_y), outro_lines[i]);
        }
        bottom = y + outro_count * gap;
        SDL_Flip(surface);
        ++frames;
        platform().frame_shown();
    }
    return frames;
}
