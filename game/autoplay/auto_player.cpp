// The automatic players: at the end of every frame they look at the game and record the input of
// the next one (steering keys, a pointer motion to aim, a click to fire, Tab to change weapons,
// the right button to call the plane). What they record can be played back as it is, so every
// automatic game is also a replay.
#include "game/autoplay/autoplay.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/bonuses/bonuses.h"
#include "game/core/core.h"
#include "game/monsters/monsters.h"
#include "game/planes/planes.h"
#include "game/submarine/submarine.h"
#include "game/weapons/weapons.h"

namespace {

constexpr double SAFE_CLEARANCE = 24.0;  // sea-plane pixels kept between the vessel and danger

// Frames a shell of weapon w needs to cover distance d along its path.
int flight_frames(const Weapon& w, double d) {
    double v = w.rychlost_vystreleni, s = 0.0;
    for (int t = 1; t < 400; ++t) {
        v += w.zrychleni;
        const double top = w.maximalni_rychlost + bonus_effects.rychlost;
        if (v > top) v = top;
        if (v < 0.5) v = 0.5;
        s += v;
        if (s >= d) return t;
    }
    return 400;
}

}  // namespace

double PointerPlayer::sea_distance(double dx, double dy) { return std::sqrt(dx * dx + (dy / SLANT) * (dy / SLANT)); }

PointerPlayer::PointerPlayer() : ScriptedPlatform({InputFrame{}}) {}

bool PointerPlayer::wait_event(SDL_Event& event) {
    if (!events_left()) {
        InputFrame press = quiet_frame();
        press.events.push_back(key_down_event(SDLK_SPACE));
        add(press);
    }
    return ScriptedPlatform::wait_event(event);
}

InputFrame PointerPlayer::quiet_frame() const {
    InputFrame f;
    f.mouse_x = mx_;
    f.mouse_y = my_;
    return f;
}

void AutoPlayer::begin_level() {
    fresh_ = true;
    tally_ = PlayTally{};
    last_call_ = -PLANE_CALL_GAP;
    last_event_ = SDL_NOEVENT;
    pressed_button_ = 0;
}

void AutoPlayer::delay(uint32_t milliseconds) {
    count_shells();
    add(fresh_ ? quiet_frame() : decide());
    fresh_ = false;
    ScriptedPlatform::delay(milliseconds);
}

// A shell launched this frame has not moved yet: it still stands on its launch point.
void AutoPlayer::count_shells() {
    for (int i = 0; i < MOVED_PROJECTILES; ++i) {
        const Projectile& p = projectiles[i];
        if (p.active && p.owner == OWNER_PLAYER && p.splash_frame == -1 && weapon_at(p.weapon).typ == 0 &&
            p.x == static_cast<float>(p.start_x) && p.y == static_cast<float>(p.start_y))
            ++tally_.shells;
    }
}

// Where monster m will be when a shell of weapon w fired now comes down on it.
AutoPlayer::Target AutoPlayer::lead(const LiveMonster& m, const Weapon& w) const {
    Target t;
    t.monster = &m;
    t.x = m.x;
    t.y = m.y;
    const bool moving = m.depth == 0;
    for (int i = 0; i < 4; ++i) {
        t.distance = sea_distance(t.x - vessel.x, t.y - vessel.y);
        const int frames = flight_frames(w, t.distance) + 1;
        t.x = m.x + (moving ? m.vx * frames : 0.0);
        t.y = m.y + (moving ? m.vy * frames : 0.0);
    }
    t.distance = sea_distance(t.x - vessel.x, t.y - vessel.y);
    return t;
}

// Damage already on its way to monster m: player's shells that will come down on it.
int AutoPlayer::damage_in_flight(const LiveMonster& m) const {
    int damage = 0;
    const Monster* type = monster_type(m.kind);
    const int reach = type && type->bitmap ? type->bitmap->h / 2 : 0;
    for (int i = 0; i < MOVED_PROJECTILES; ++i) {
        const Projectile& p = projectiles[i];
        if (!p.active || p.owner != OWNER_PLAYER || weapon_at(p.weapon).typ != 0) continue;
        const double a = p.angle * DEG;
        const double lx = p.start_x + std::cos(a) * p.arc_a, ly = p.start_y + std::sin(a) * p.arc_a * SLANT;
        if (std::hypot(lx - m.x, ly - m.y) <= reach + weapon_at(p.weapon).tolerance + 8)
            damage += weapon_at(p.weapon).poskozeni;
    }
    return damage;
}

// The nearest monster that can be hit (surfaced first, then rising ones near the surface)
// and is not already covered by shells in flight.
AutoPlayer::Target AutoPlayer::choose_target(const Weapon& w, int range) const {
    Target best;
    double best_rank = 1e18;
    for (const LiveMonster& m : live_monsters) {
        if (!m.active || m.dying_frame != -1 || m.depth > 40) continue;
        if (damage_in_flight(m) >= m.health) continue;
        const Target t = lead(m, w);
        if (t.distance >= range - 4) continue;
        const double rank = t.distance + (m.depth > 0 ? 150.0 : 0.0);
        if (rank < best_rank) {
            best_rank = rank;
            best = t;
        }
    }
    return best;
}

int AutoPlayer::longest_range() const {
    int range = 0;
    for (int i = 0; i < weapon_count; ++i)
        if (weapon_at(i).typ == 0) range = std::max(range, weapon_at(i).dostrel);
    return range + bonus_effects.dostrel;
}

// The weapon for a target: the heaviest gun for big monsters and far ones, else the quickest.
int AutoPlayer::wanted_weapon(const Target& t) const {
    int quick = vessel.current_weapon, heavy = vessel.current_weapon;
    for (int i = 0; i < weapon_count; ++i) {
        const Weapon& w = weapon_at(i);
        if (w.typ != 0) continue;
        if (w.prodleva < weapon_at(quick).prodleva || weapon_at(quick).typ != 0) quick = i;
        if (w.poskozeni > weapon_at(heavy).poskozeni || weapon_at(heavy).typ != 0) heavy = i;
    }
    if (!t.monster) return vessel.current_weapon;
    const bool far = t.distance > weapon_at(quick).dostrel + bonus_effects.dostrel - 12;
    return (t.monster->health >= BIG_MONSTER_HEALTH || far) ? heavy : quick;
}

// The least sea-plane clearance between the vessel and anything that can hurt it over the
// next frames, when the speed changes as the keys say.
double AutoPlayer::clearance(int steer) const {
    const double top = vessel.rychlost_otaceni + bonus_effects.rychlost_lodi;
    double speed = turn_speed, angle = vessel.angle, least = 1e9;
    const int half = vessel.image ? vessel.image->h / 2 : 0;
    for (int t = 1; t <= STEER_HORIZON; ++t) {
        if (steer < 0) speed = std::max(0.0, speed - top / 10.0);
        if (steer > 0) speed = std::min(top, speed + top / 10.0);
        if (steer == 0) speed *= 0.98;
        angle += 0.1 + speed;
        const double vx = vessel.stred_x + std::cos(angle * DEG) * vessel.radius;
        const double vy = vessel.stred_y + std::sin(angle * DEG) * vessel.radius * SLANT;
        for (const LiveMonster& m : live_monsters) {
            if (!m.active || m.dying_frame != -1 || m.depth > t * 2) continue;
            const Monster* type = monster_type(m.kind);
            const int s = (type && type->bitmap ? type->bitmap->h / 2 : 0) + half;
            const double reach = std::sqrt(2.0 * s * s) * 0.5;
            const double mx = m.x + (m.depth == 0 ? m.vx * t : 0.0), my = m.y + (m.depth == 0 ? m.vy * t : 0.0);
            least = std::min(least, sea_distance(mx - vx, my - vy) - reach);
        }
        for (int i = 0; i < MOVED_PROJECTILES; ++i) {
            const Projectile& p = projectiles[i];
            if (!p.active || weapon_at(p.weapon).typ == 0) continue;
            const double px = p.x + p.vx * t, py = p.y + p.vy * t;
            least = std::min(least, std::hypot(px - vx, py - vy) - half - weapon_at(p.weapon).tolerance - 4);
        }
    }
    return least;
}

int AutoPlayer::choose_steering() const {
    const double keep = clearance(0);
    if (keep > SAFE_CLEARANCE) return 0;
    const double faster = clearance(1), slower = clearance(-1);
    if (std::max(faster, slower) <= keep) return 0;
    return faster >= slower ? 1 : -1;
}

InputFrame AutoPlayer::decide() {
    InputFrame f = quiet_frame();
    if (frame_count > limit_) {
        f.held.push_back(SDLK_ESCAPE);
        return f;
    }
    const int steer = choose_steering();
    if (steer < 0) f.held.push_back(SDLK_LEFT);
    if (steer > 0) f.held.push_back(SDLK_RIGHT);
    if (steer != 0) ++tally_.steered;

    const Weapon& current = weapon_at(vessel.current_weapon);
    Target target = choose_target(current, current.dostrel + bonus_effects.dostrel);
    // Nothing the current gun reaches: look with the longest reach, and change guns for it.
    if (!target.monster) target = choose_target(current, longest_range());
    const int wanted = wanted_weapon(target);
    if (target.monster && wanted != vessel.current_weapon &&
        static_cast<int64_t>(vessel.last_switch_frame) + WEAPON_SWITCH_FRAMES <= frame_count) {
        f.held.push_back(SDLK_TAB);
        ++tally_.weapon_switches;
    }

    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    event.type = SDL_NOEVENT;
    // A click: the button pressed in the last frame is let go in this one (held, the left
    // button would go on firing).
    if (pressed_button_ != 0) {
        f.events.push_back(button_up_event(pressed_button_, mouse_x, mouse_y));
        last_event_ = SDL_MOUSEBUTTONUP;
        pressed_button_ = 0;
    }
    if (target.monster) {
        const int ax = static_cast<int>(std::lround(target.x)), ay = static_cast<int>(std::lround(target.y));
        const bool aimed = last_event_ == SDL_MOUSEMOTION && std::abs(ax - mouse_x) <= 3 && std::abs(ay - mouse_y) <= 3;
        const int w = vessel.current_weapon;
        const bool reloaded = vessel.reload_until[w] == 0 || vessel.reload_until[w] <= frame_count;
        const int64_t shots = static_cast<int64_t>(current.pocet_strel_na_vystrel) + bonus_effects.pocet_strel;
        // Heat after this frame's cooling plus every shot of the click must stay below the
        // ceiling: a shot at the ceiling is refused and the reload is lost.
        const bool cool = heat - settings.cooling + shots * current.zahrivani < settings.max_heat;
        const bool in_range = target.distance < current.dostrel + bonus_effects.dostrel - 2;
        const bool big_far = target.monster->health >= BIG_MONSTER_HEALTH && target.monster->depth == 0 &&
                             target.distance > PLANE_SAFE_DISTANCE;
        if (aimed && big_far && laser_energy > 0 && !plane_active(PLAYER_PLANE_SLOT) &&
            frame_count - last_call_ >= PLANE_CALL_GAP) {
            event = button_down_event(SDL_BUTTON_RIGHT, mouse_x, mouse_y);
            pressed_button_ = SDL_BUTTON_RIGHT;
            last_call_ = frame_count;
            ++tally_.plane_calls;
        } else if (aimed && last_event_ != SDL_MOUSEBUTTONDOWN && reloaded && cool && in_range) {
            event = button_down_event(SDL_BUTTON_LEFT, mouse_x, mouse_y);
            pressed_button_ = SDL_BUTTON_LEFT;
            ++tally_.clicks;
        } else {
            event = motion_event(ax, ay);
            mx_ = ax;
            my_ = ay;
            f.mouse_x = ax;
            f.mouse_y = ay;
        }
    }
    if (event.type != SDL_NOEVENT) {
        f.events.push_back(event);
        last_event_ = event.type;
    }
    return f;
}
