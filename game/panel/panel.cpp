// The instrument panel drawn over every frame of a level. It keeps no state besides its pictures
// and positions: every instrument shows a value another subsystem owns, as it is at that moment.
#include "game/panel/panel.h"

#include <cstdio>
#include <string>

#include "game/bonuses/bonuses.h"
#include "game/core/core.h"
#include "game/monsters/monsters.h"
#include "game/submarine/submarine.h"
#include "game/weapons/weapons.h"

Panel panel;

namespace {

// The file's words in their order; the third may be "NULL" and is never drawn.
SDL_Surface** const PICTURE_ORDER[PANEL_PICTURES] = {
    &panel.background,
    &panel.heat_frame,
    &panel.unused_picture,
    &panel.score_label,
    &panel.heat_fill,
    &panel.fire_ready,
    &panel.life_pictures[LIFE_FILL].image,
    &panel.life_pictures[LIFE_LOST].image,
    &panel.laser_icon,
    &panel.score_digits,
    &panel.time_digits,
    &panel.tally_one,
    &panel.tally_ten,
};
constexpr int MAY_BE_NULL = 2;

// The file's "x,y" pairs in their order.
PanelPoint* const POSITION_ORDER[PANEL_POSITIONS] = {
    &panel.background_pos,
    &panel.life_pos,
    &panel.laser_pos,
    &panel.heat_frame_pos,
    &panel.unused_pos,
    &panel.heat_fill_pos,
    &panel.fire_ready_pos,
    &panel.score_label_pos,
    &panel.score_pos,
};

int width_of(const SDL_Surface* picture) { return picture ? picture->w : 0; }
int height_of(const SDL_Surface* picture) { return picture ? picture->h : 0; }

// A gauge fills from the bottom: the lower value/maximum part of its picture, in place. A
// maximum of 0 draws no filling; the filling never goes below empty or above full.
void draw_gauge(SDL_Surface* fill, PanelPoint at, int32_t value, int32_t maximum, SDL_Surface* surface) {
    if (!fill || maximum == 0) return;
    int64_t h = fill->h;
    int64_t f = h * value / maximum;
    if (f <= 0) return;
    if (f > h) f = h;
    blit_part(fill, 0, h - f, fill->w, f, surface, at.x, at.y + h - f);
}

// The number's decimal digits from a strip of ten equal cells, the first one at (x, y).
void draw_number(SDL_Surface* strip, long long value, int64_t x, int64_t y, SDL_Surface* surface) {
    if (!strip) return;
    int64_t cell = strip->w / PANEL_DIGIT_CELLS;
    char digits[24];
    std::snprintf(digits, sizeof digits, "%lld", value);
    for (int i = 0; digits[i]; ++i) {
        if (digits[i] < '0' || digits[i] > '9') continue;  // the minus sign has no cell
        blit_part(strip, (digits[i] - '0') * cell, 0, cell, strip->h, surface, x + i * cell, y);
    }
}

// count copies of picture side by side from x, `step` apart; copies past the right edge of the
// surface are not drawn, so a huge count from a file costs nothing.
void draw_row(SDL_Surface* picture, int64_t count, int64_t x, int64_t y, int64_t step, SDL_Surface* surface) {
    if (!picture || count <= 0 || step <= 0) return;
    int64_t first = 0;
    if (x + picture->w <= 0) first = (-x - picture->w) / step;  // copies left of the surface
    for (int64_t j = first; j < count && x + j * step < surface->w; ++j) {
        blit_whole(picture, x + j * step, y, surface);
    }
}

void draw_life(Submarine& sub, SDL_Surface* surface) {
    if (sub.alive == 1) {
        draw_gauge(panel.life_pictures[LIFE_FILL].image, panel.life_pos, sub.lives, sub.max_lives, surface);
    } else {
        blit_whole(panel.life_pictures[LIFE_LOST].image, panel.life_pos.x, panel.life_pos.y, surface);
    }
}

// Every bonus in force, with the frames it has left; the first at the bottom-left corner, the
// next ones stacked upwards.
void draw_bonus_times(SDL_Surface* surface) {
    int n = 0;
    for (const BonusItem& item : bonus_items) {
        if (item.active != 1 || item.taken != 1) continue;
        ++n;
        const Bonus* kind = bonus_kind(item.kind);
        SDL_Surface* picture = kind ? kind->bitmap : nullptr;
        int64_t y = int64_t(surface->h) - int64_t(height_of(picture)) * n - 1;
        blit_whole(picture, 1, y, surface);
        draw_number(panel.time_digits, int64_t(item.expire_frame) - frame_count, 1 + width_of(picture) + 1, y, surface);
    }
}

// For every monster type still short of its quota: its picture, then a mark per ten and a mark
// per one still to come. The rows are centred on the screen's height.
void draw_tally(SDL_Surface* surface) {
    int last = last_monster_type < MAX_MONSTER_TYPES ? last_monster_type : MAX_MONSTER_TYPES - 1;
    int64_t first_height = height_of(monsters[0].skore_b);
    for (int i = 0; i <= last; ++i) {
        const Monster& type = monsters[i];
        int64_t y = surface->h / 2 - (first_height * last_monster_type) / 2 + int64_t(height_of(type.skore_b)) * i;
        int64_t r = int64_t(type.pocet) - type.killed;
        if (r <= 0) continue;
        blit_whole(type.skore_b, 1, y, surface);
        int64_t x = 1 + width_of(type.skore_b) + 1;
        int64_t ten_width = width_of(panel.tally_ten);
        draw_row(panel.tally_ten, r / 10, x, y, ten_width, surface);
        x += (r / 10) * ten_width + 1;
        draw_row(panel.tally_one, r % 10, x, y, width_of(panel.tally_one), surface);
    }
}

}  // namespace

void load_panel(const char* path) {
    ScriptReader script(path);
    if (!script.is_open()) return;
    for (int place = 0; place < PANEL_PICTURES; ++place) {
        SDL_Surface*& field = *PICTURE_ORDER[place];
        std::string word;
        if (!script.read_name(word)) break;  // a short file loads what it names
        free_bitmap(field);
        field = nullptr;
        if (place == MAY_BE_NULL && has_key(word, "NULL")) continue;
        field = load_display_bitmap(word.c_str(), 1);
    }
    for (PanelPoint* point : POSITION_ORDER) script.read_pattern("%d,%d\n", {&point->x, &point->y});
}

void free_panel() {
    // The two life pictures are released as animations (frames 1, delay 0), the rest directly.
    free_animation(panel.life_pictures[LIFE_FILL]);
    free_animation(panel.life_pictures[LIFE_LOST]);
    for (SDL_Surface** field : PICTURE_ORDER) {
        free_bitmap(*field);
        *field = nullptr;
    }
    std::printf("UVOLNEN SKRIPT PANEL Z PAMETI\n");
}

void draw_panel(SDL_Surface* surface, int weapon_index, Submarine& sub) {
    if (!surface) return;
    const Weapon& weapon = weapon_at(weapon_index);

    blit_whole(panel.background, panel.background_pos.x, panel.background_pos.y, surface);
    blit_whole(weapon.menu, int64_t(surface->w) - width_of(weapon.menu), 0, surface);
    draw_life(sub, surface);

    blit_whole(panel.heat_frame, panel.heat_frame_pos.x, panel.heat_frame_pos.y, surface);
    draw_gauge(panel.heat_fill, panel.heat_fill_pos, heat, settings.max_heat, surface);
    // Lit only while the next shot would still stay below the ceiling.
    if (int64_t(heat) + weapon.zahrivani < settings.max_heat) {
        blit_whole(panel.fire_ready, panel.fire_ready_pos.x, panel.fire_ready_pos.y, surface);
    }

    draw_row(panel.laser_icon, laser_energy, panel.laser_pos.x, panel.laser_pos.y,
             int64_t(width_of(panel.laser_icon)) + 1, surface);

    if (score < 0) score = 0;
    blit_whole(panel.score_label, panel.score_label_pos.x, panel.score_label_pos.y, surface);
    draw_number(panel.score_digits, score, panel.score_pos.x, panel.score_pos.y, surface);

    draw_bonus_times(surface);
    if (show_remaining == 1) draw_tally(surface);
}
