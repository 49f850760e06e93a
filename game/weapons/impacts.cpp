// Shot impacts: every shot that has just reached the water, and every surface runner, is tested
// against the vessel, the floating bonuses and the monsters.
#include <cmath>
#include <cstdint>

#include "game/bonuses/bonuses.h"
#include "game/core/core.h"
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

int32_t clamp_to_int(int64_t value) {
    return value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value);
}

}  // namespace

// Bombs and surface runners strike the vessel; shells collect bonuses; every kind strikes every
// monster but the one that fired it, and one impact may strike several monsters.
void resolve_impacts(Submarine& sub) {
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

        for (LiveMonster& m : live_monsters) {
            if (m.active != 1 || m.depth < 0 || m.dying_frame != -1 || m.slot == shot.owner) continue;
            const Monster* type = monster_type(m.kind);
            if (!type) continue;
            int64_t half = type->bitmap ? type->bitmap->h / 2 : 0;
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
