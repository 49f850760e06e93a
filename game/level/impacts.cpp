// Shot impacts: every shot that has just reached the water, and every surface runner, is tested
// against the vessel, the floating bonuses and the monsters.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "game/bonuses/bonuses.h"
#include "game/core/core.h"
#include "game/level/level.h"
#include "game/monsters/monsters.h"
#include "game/sound/sound.h"
#include "game/submarine/submarine.h"
#include "game/weapons/weapons.h"

namespace {

// Plain screen distance, without the sea plane's foreshortening, truncated.
int64_t screen_distance(int32_t ax, int32_t ay, int32_t bx, int32_t by) {
    double dx = double(ax) - bx, dy = double(ay) - by;
    return static_cast<int64_t>(std::sqrt(dx * dx + dy * dy));
}

// A monster that may be struck: surfaced, not dying, of a known type.
bool strikable(const LiveMonster& m) {
    return m.active == 1 && m.depth >= 0 && m.dying_frame == -1 && monster_type(m.kind) != nullptr;
}

// What the quick test of a monster needs, taken once per frame from the monsters that were
// strikable at the first impact. A hit can only take a monster out of play (it dies), never
// bring one in, nor move one or change its type, so the list holds every monster that may still
// be struck later in the frame, in slot order; each is tested in full again before it is struck.
struct Target {
    int64_t x, y;    // its screen position
    int64_t margin;  // half its picture's height, plus one (see near_enough)
    int32_t slot;    // in live_monsters
};

// False only when the truncated distance is surely beyond half + reach. The square root in doubles
// never comes out more than one below the larger of |dx| and |dy| (the squares round by less than
// a part in 2^52 and the coordinates stay far below 2^52), so a monster whose box, widened by one
// pixel, misses the impact point is out of reach; near the edge of the box the full test decides.
bool near_enough(const Target& t, int64_t px, int64_t py, int64_t reach) {
    const int64_t limit = t.margin + reach;
    const int64_t dx = t.x - px, dy = t.y - py;
    return dx <= limit && -dx <= limit && dy <= limit && -dy <= limit;
}

// The targets sorted into a coarse grid over the screen, each cell holding the set of targets
// whose position lies in it: an impact looks only at the targets of the cells its reach touches,
// not at every monster. Positions beyond the grid count in its edge cells.
constexpr int GRID_SHIFT = 6;  // cells of 64x64 pixels
constexpr int GRID_CELLS = 16;
constexpr int SET_WORDS = (MAX_LIVE_MONSTERS + 63) / 64;

struct TargetGrid {
    uint64_t sets[GRID_CELLS][GRID_CELLS][SET_WORDS];  // by row, then column: bit i is targets[i]
    int64_t widest_margin = 0;
};

int grid_cell(int64_t position) {
    if (position < 0) return 0;
    return static_cast<int>(std::min<int64_t>(position >> GRID_SHIFT, GRID_CELLS - 1));
}

int gather_targets(Target (&targets)[MAX_LIVE_MONSTERS], TargetGrid& grid) {
    std::memset(grid.sets, 0, sizeof grid.sets);
    grid.widest_margin = 0;
    int count = 0;
    for (int slot = 0; slot < MAX_LIVE_MONSTERS; ++slot) {
        const LiveMonster& m = live_monsters[slot];
        if (!strikable(m)) continue;
        const Monster* type = monster_type(m.kind);
        const int64_t half = type->bitmap ? type->bitmap->h / 2 : 0;
        targets[count] = {m.screen_x, m.screen_y, half + 1, slot};
        grid.sets[grid_cell(m.screen_y)][grid_cell(m.screen_x)][count / 64] |= uint64_t(1) << (count % 64);
        grid.widest_margin = std::max(grid.widest_margin, half + 1);
        ++count;
    }
    return count;
}

// The targets that may lie within reach of (px, py), as a set in target (and so slot) order: every
// target near_enough to the point is in it, since its position is within the widest margin plus
// the reach of the point on both axes.
void targets_near(const TargetGrid& grid, int64_t px, int64_t py, int64_t reach, uint64_t (&set)[SET_WORDS]) {
    std::fill(std::begin(set), std::end(set), 0);
    const int64_t span = grid.widest_margin + reach;
    const int x0 = grid_cell(px - span), x1 = grid_cell(px + span);
    const int y0 = grid_cell(py - span), y1 = grid_cell(py + span);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            for (int w = 0; w < SET_WORDS; ++w) set[w] |= grid.sets[y][x][w];
}

// Takes the lowest target out of the set and gives its number; -1 when the set is empty.
int next_target(uint64_t (&set)[SET_WORDS]) {
    for (int w = 0; w < SET_WORDS; ++w) {
        if (set[w] == 0) continue;
        const int bit = __builtin_ctzll(set[w]);
        set[w] &= set[w] - 1;
        return w * 64 + bit;
    }
    return -1;
}

}  // namespace

// Bombs and surface runners strike the vessel; shells collect bonuses; every kind strikes every
// monster but the one that fired it, and one impact may strike several monsters.
void resolve_impacts(Submarine& sub) {
    Target targets[MAX_LIVE_MONSTERS];
    TargetGrid grid;
    int target_count = -1;  // gathered at the first impact of the frame
    for (Projectile& shot : projectiles) {
        if (!((shot.active == 0 && shot.impact == IMPACT_LANDED) || shot.impact == IMPACT_RUNNING)) continue;
        shot.impact = IMPACT_NONE;
        const int32_t px = shot.screen_x, py = shot.screen_y;
        const Weapon& weapon = weapon_at(shot.weapon);
        const int64_t reach = int64_t(shot_half_size(weapon)) + weapon.tolerance;

        if (weapon.typ != WEAPON_SHELL && sub.alive == 1 && sub.death_frame == -1 &&
            screen_distance(sub.screen_x, sub.screen_y, px, py) <= submarine_half_height(sub) + reach) {
            play_sound(weapon.hit_sound, CHANNEL_HITS, 0);
            sub.lives = clamp_to_int(int64_t(sub.lives) - weapon.poskozeni);
            shot.active = 0;  // a runner stops here; no target was struck, so it still splashes
        }

        if (weapon.typ == WEAPON_SHELL) try_pick_up_bonuses(px, py, shot_half_size(weapon), weapon.tolerance);

        if (target_count < 0) target_count = gather_targets(targets, grid);
        uint64_t near[SET_WORDS];
        targets_near(grid, px, py, reach, near);
        for (int i = next_target(near); i >= 0; i = next_target(near)) {
            const Target& target = targets[i];
            if (!near_enough(target, px, py, reach)) continue;
            LiveMonster& m = live_monsters[target.slot];
            if (!strikable(m) || m.slot == shot.owner) continue;
            const Monster* type = monster_type(m.kind);
            const int64_t half = type->bitmap ? type->bitmap->h / 2 : 0;
            if (screen_distance(m.screen_x, m.screen_y, px, py) > half + reach) continue;
            m.health = clamp_to_int(int64_t(m.health) - weapon.poskozeni);
            // A wounded monster slows in proportion to the health it has left; a type without
            // health to compare with stops.
            float left = type->zivoty != 0 ? float(m.health) / float(type->zivoty) : 0.0f;
            m.vx *= left;
            m.vy *= left;
            play_sound(weapon.hit_sound, CHANNEL_HITS, 0);
            if (m.health <= 0) {
                monster_dying_step(m);
                if (m.carried_bonus != NO_BONUS) spawn_bonus(m.screen_x, m.screen_y, m.carried_bonus);
                score = saturating_add(score, type->skore);
            }
            shot.active = 0;
            shot.hit_target = 1;
        }
    }
}
