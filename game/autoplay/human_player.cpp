// The human-like player: it sees the game late, its hand is not exact, it clicks at most four
// times a second and never leads a shot (game/autoplay/autoplay.h tells its limits). Its chance
// comes from its own generator, never from the game's.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <random>
#include <vector>

#include "game/autoplay/autoplay.h"
#include "game/bonuses/bonuses.h"
#include "game/core/core.h"
#include "game/level/level.h"
#include "game/monsters/monsters.h"
#include "game/planes/planes.h"
#include "game/submarine/submarine.h"
#include "game/weapons/weapons.h"

namespace {

// Plays the game by turning delayed snapshots of its state into input frames. After the first
// delay() of a level, each call stores a look() in seen_, and decide() works from the oldest one
// to pick steering, target, weapon and at most one click. Aim error, pending button releases and
// click times carry over between frames in members, so begin_level() has to run before each level.
// A few values, such as frame_count, are read live.
const Weapon& gun(int index) { return weapon_at(index); }

}  // namespace

// Copies the state so that a snapshot waiting in seen_ does not change as play goes on. Dying
// monsters are left out.
HumanPlayer::Sight HumanPlayer::look() {
    Sight s;
    s.frame = frame_count;
    s.vessel_x = vessel.x;
    s.vessel_y = vessel.y;
    s.vessel_angle = vessel.angle;
    s.turn = turn_speed;
    s.vessel_half = vessel.image ? vessel.image->h / 2 : 0;
    s.weapon = vessel.current_weapon;
    s.last_switch = vessel.last_switch_frame;
    const int w = vessel.current_weapon;
    s.ready = w < 0 || w >= MAX_WEAPONS || vessel.reload_until[w] == 0 || vessel.reload_until[w] <= frame_count;
    s.heat = heat;
    s.range_bonus = bonus_effects.dostrel;
    s.shells_bonus = bonus_effects.pocet_strel;
    s.steer_bonus = bonus_effects.rychlost_lodi;
    s.plane_calls = laser_energy;
    s.own_plane_flying = plane_active(PLAYER_PLANE_SLOT);
    for (const LiveMonster& m : live_monsters) {
        if (!m.active || m.dying_frame != -1) continue;
        const Monster* type = monster_type(m.kind);
        s.monsters.push_back({m.x, m.y, m.vx, m.vy, m.kind, m.health, m.depth,
                              type && type->bitmap ? type->bitmap->h / 2 : 0});
    }
    for (int i = 0; i < MOVED_PROJECTILES; ++i) {
        const Projectile& p = projectiles[i];
        if (!p.active) continue;
        const Weapon& weapon = weapon_at(p.weapon);
        if (weapon.typ == WEAPON_SHELL) {
            if (p.owner != OWNER_PLAYER) continue;
            // A shell is kept by its landing point, the end of its arc: at angle 0 with arc_a 100,
            // that is 100 pixels right of the start.
            const double a = p.angle * DEG;
            s.shells.push_back({p.start_x + std::cos(a) * p.arc_a, p.start_y + std::sin(a) * p.arc_a * SLANT,
                                weapon.poskozeni, weapon.tolerance});
        } else {
            s.shots.push_back({p.x, p.y, p.vx, p.vy, weapon.tolerance});
        }
    }
    return s;
}

// Runs 64 tilts, from just past the dead zone to full, through the game's own crosshair step and
// keeps the one that ends nearest. If none gets closer than staying put, the stick is left at
// rest.
HumanPlayer::StickPush HumanPlayer::stick_towards(int32_t from_x, int32_t from_y, int x, int y) {
    StickPush best{0, 0, from_x, from_y};
    const double dx = x - from_x, dy = y - from_y, length = std::hypot(dx, dy);
    double least = length;
    constexpr int PUSHES = 64;
    // A length of 0 skips the loop, which also keeps the divisions below from dividing by zero.
    for (int push = 1; length > 0 && push <= PUSHES; ++push) {
        const double tilt = PAD_AIM_DEAD_ZONE + 1 + (32767.0 - PAD_AIM_DEAD_ZONE - 1) * push / PUSHES;
        const auto sx = static_cast<int16_t>(std::lround(dx / length * tilt));
        const auto sy = static_cast<int16_t>(std::lround(dy / length * tilt));
        int32_t nx = from_x, ny = from_y;
        pad_crosshair_step(nx, ny, sx, sy);
        const double left = std::hypot(x - nx, y - ny);
        if (left < least) {
            least = left;
            best = {sx, sy, nx, ny};
        }
    }
    return best;
}

HumanPlayer::HumanPlayer(uint32_t seed, int frame_limit, Hand hand) : hand_(hand), limit_(frame_limit), random_(seed) {}

void HumanPlayer::begin_level() {
    fresh_ = true;
    seen_.clear();
    tally_ = PlayTally{};
    // One full gap before frame 0, so that the first click need not wait.
    last_click_ = -CLICK_GAP;
    last_call_ = -PLANE_CALL_GAP;
    pressed_ = false;
    aiming_ = false;
    pad_pressed_ = -1;
    mouse_pressed_ = 0;
}

// The new frame is added before the base class runs, because its delay() moves on to the next
// frame in the list.
void HumanPlayer::delay(uint32_t milliseconds) {
    if (fresh_) {
        add(quiet_frame());
    } else {
        seen_.push_back(look());
        // Once full, the front snapshot is LAG_FRAMES calls old. With a lag of 3, the fourth
        // snapshot is the first that lets it act on the first.
        if (seen_.size() > LAG_FRAMES + 1) seen_.pop_front();
        // Until the first picture has reached it, it does nothing.
        add(seen_.size() > LAG_FRAMES ? decide(seen_.front()) : quiet_frame());
    }
    fresh_ = false;
    ScriptedPlatform::delay(milliseconds);
}

double HumanPlayer::range_of(const Sight& s, int w) const { return gun(w).dostrel + s.range_bonus; }

int HumanPlayer::longest_range(const Sight& s) const {
    int range = 0;
    for (int i = 0; i < weapon_count; ++i)
        if (gun(i).typ == WEAPON_SHELL) range = std::max(range, gun(i).dostrel);
    return range + s.range_bonus;
}

// The nearest monster it can shoot at, as seen: surfaced first, then rising ones near the
// surface, and none that the shells it saw flying will already finish.
const HumanPlayer::Sight::Monster* HumanPlayer::choose_target(const Sight& s, double range) const {
    // The result points into s.monsters and lives only as long as the snapshot; null means no
    // target.
    const Sight::Monster* best = nullptr;
    double best_rank = 1e18;
    for (const Sight::Monster& m : s.monsters) {
        if (m.depth > 40) continue;
        // Sums the damage of shells due to land close enough to hit. A monster with health 3 stays
        // a target with 2 points coming and is passed over with 3.
        int coming = 0;
        for (const Sight::Shell& sh : s.shells)
            if (std::hypot(sh.land_x - m.x, sh.land_y - m.y) <= m.half + sh.reach + 8) coming += sh.damage;
        if (coming >= m.health) continue;
        const double d = sea_distance(m.x - s.vessel_x, m.y - s.vessel_y);
        if (d >= range - 4) continue;
        // Being submerged costs 150, which is a preference and not a strict order: a rising
        // monster at distance 50 ranks 200 and beats a surfaced one at 210.
        const double rank = d + (m.depth > 0 ? 150.0 : 0.0);
        if (rank < best_rank) {
            best_rank = rank;
            best = &m;
        }
    }
    return best;
}

int HumanPlayer::wanted_weapon(const Sight& s, const Sight::Monster& m) const {
    // Both start from the weapon in hand and change only for a strictly better shell gun, so a tie
    // causes no needless switch.
    int quick = s.weapon, heavy = s.weapon;
    for (int i = 0; i < weapon_count; ++i) {
        const Weapon& w = gun(i);
        if (w.typ != WEAPON_SHELL) continue;
        if (w.prodleva < gun(quick).prodleva || gun(quick).typ != WEAPON_SHELL) quick = i;
        if (w.poskozeni > gun(heavy).poskozeni || gun(heavy).typ != WEAPON_SHELL) heavy = i;
    }
    const double d = sea_distance(m.x - s.vessel_x, m.y - s.vessel_y);
    const bool far = d > range_of(s, quick) - 12;
    return (m.health >= BIG_MONSTER_HEALTH || far) ? heavy : quick;
}

// The least clearance between the vessel and danger over the coming frames, from what it saw.
double HumanPlayer::clearance(const Sight& s, int steer) const {
    const double top = vessel.rychlost_otaceni + s.steer_bonus;
    double speed = s.turn, angle = s.vessel_angle, least = 1e9;
    for (int t = 1; t <= STEER_HORIZON + LAG_FRAMES; ++t) {
        // Its keys act only from now on, LAG_FRAMES after what it saw.
        const int keys = t > LAG_FRAMES ? steer : last_steer_;
        // A key changes the speed by a tenth of the top speed a frame: with a top of 2, rest to
        // full takes 10 frames. Slowing stops at 0, where the fixed drift of 0.1 degrees still
        // carries the vessel on.
        if (keys < 0) speed = std::max(0.0, speed - top / 10.0);
        if (keys > 0) speed = std::min(top, speed + top / 10.0);
        if (keys == 0) speed *= 0.98;
        angle += 0.1 + speed;
        if (t <= LAG_FRAMES / 2) continue;
        const double vx = vessel.stred_x + std::cos(angle * DEG) * vessel.radius;
        const double vy = vessel.stred_y + std::sin(angle * DEG) * vessel.radius * SLANT;
        for (const Sight::Monster& m : s.monsters) {
            // A monster at depth 20 counts from t = 10 on. One seen below the surface is held in
            // place, without its speed.
            if (m.depth > t * 2) continue;
            const int size = m.half + s.vessel_half;
            // This comes to about 0.71 of size, so 20 gives 14.1. Clearance turns negative on
            // overlap.
            const double reach = std::sqrt(2.0 * size * size) * 0.5;
            const double mx = m.x + (m.depth == 0 ? m.vx * t : 0.0), my = m.y + (m.depth == 0 ? m.vy * t : 0.0);
            least = std::min(least, sea_distance(mx - vx, my - vy) - reach);
        }
        for (const Sight::Shot& p : s.shots)
            least = std::min(least, std::hypot(p.x + p.vx * t - vx, p.y + p.vy * t - vy) - s.vessel_half - p.reach - 4);
    }
    return least;
}

int HumanPlayer::choose_steering(const Sight& s) const {
    // Steers only if the free course comes too near and a key gives strictly more room; a tie
    // between the keys speeds up.
    const double keep = clearance(s, 0);
    if (keep > CLEARANCE) return 0;
    const double faster = clearance(s, 1), slower = clearance(s, -1);
    if (std::max(faster, slower) <= keep) return 0;
    return faster >= slower ? 1 : -1;
}

// A point a few pixels off the one meant: the hand's error, drawn anew for each aim.
void HumanPlayer::draw_aim_error() {
    // Draws outside the cap are thrown away, not pulled in to its rim. The same seed repeats the
    // same errors.
    std::normal_distribution<double> error(0.0, AIM_SPREAD);
    do {
        ex_ = error(random_);
        ey_ = error(random_);
    } while (std::hypot(ex_, ey_) > AIM_SPREAD_CAP);
}

void HumanPlayer::point(InputFrame& f, SDL_Event& event, int x, int y) {
    if (hand_ == Hand::pad) {
        push_stick(f, x, y);
        return;
    }
    event = motion_event(x, y);
    mx_ = f.mouse_x = x;
    my_ = f.mouse_y = y;
}

// The right stick pushed towards (x, y): the crosshair moves no faster than a stick can move it.
void HumanPlayer::push_stick(InputFrame& f, int x, int y) {
    // The position kept is the one this push should reach, not the target; the next decide()
    // replaces it with the game's own crosshair.
    const StickPush push = stick_towards(mx_, my_, x, y);
    f.pad.axes[PAD_RIGHT_X] = push.x;
    f.pad.axes[PAD_RIGHT_Y] = push.y;
    mx_ = f.mouse_x = push.to_x;
    my_ = f.mouse_y = push.to_y;
}

// A pad button pressed in this frame (and let go in the next).
void HumanPlayer::press(InputFrame& f, PadButton button) {
    // Sets the held state and the event together, and remembers the button so that the next
    // decide() sends its release.
    f.pad.buttons[button] = 1;
    f.events.push_back(pad_button_down_event(button));
    pad_pressed_ = button;
}

InputFrame HumanPlayer::decide(const Sight& s) {
    InputFrame f = quiet_frame();
    const bool pad = hand_ == Hand::pad;
    if (pad) {
        // The crosshair is where the stick has taken it (the game moves it by the same rule).
        mx_ = f.mouse_x = mouse_x;
        my_ = f.mouse_y = mouse_y;
        f.pad.connected = 1;
        if (pad_pressed_ >= 0) f.events.push_back(pad_button_up_event(static_cast<PadButton>(pad_pressed_)));
        pad_pressed_ = -1;
    }
    if (frame_count > limit_) {
        if (pad)
            f.pad.buttons[PAD_BACK] = 1;
        else
            f.held.push_back(SDLK_ESCAPE);
        return f;
    }
    const int steer = choose_steering(s);
    // Stored only after the choice, because clearance() needs the previous keys for the frames
    // within the lag.
    last_steer_ = steer;
    if (pad)
        f.pad.axes[PAD_LEFT_X] = static_cast<int16_t>(steer < 0 ? -32768 : steer > 0 ? 32767
                                                                                     : 0);
    else if (steer < 0)
        f.held.push_back(SDLK_LEFT);
    else if (steer > 0)
        f.held.push_back(SDLK_RIGHT);
    if (steer != 0) ++tally_.steered;

    const Weapon& current = gun(s.weapon);
    const Sight::Monster* target = choose_target(s, range_of(s, s.weapon));
    // Nothing in reach of the current gun, so look as far as the longest one; a switch may then
    // follow.
    if (!target) target = choose_target(s, longest_range(s));
    // Both frame numbers come from the same snapshot, and the sum is made in 64 bits so that it
    // cannot overflow.
    if (target && wanted_weapon(s, *target) != s.weapon &&
        static_cast<int64_t>(s.last_switch) + WEAPON_SWITCH_FRAMES <= s.frame) {
        if (pad)
            f.pad.buttons[PAD_Y] = 1;
        else
            f.held.push_back(SDLK_TAB);
        ++tally_.weapon_switches;
    }

    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    event.type = SDL_NOEVENT;
    // A click: the mouse button pressed in the last frame is let go in this one.
    if (mouse_pressed_ != 0) f.events.push_back(button_up_event(mouse_pressed_, mx_, my_));
    mouse_pressed_ = 0;
    const bool may_click = frame_count - last_click_ >= CLICK_GAP;
    if (target) {
        // One error lasts until the click. A new one each frame would make the aim point jump, and
        // the pointer would seldom settle on it.
        if (!aiming_) {
            draw_aim_error();
            aiming_ = true;
        }
        // Where it saw the monster, no lead, and the hand's error.
        // The pointer stays on the screen: a monster at its edge is aimed at from the edge.
        const int ax = std::clamp(static_cast<int>(std::lround(target->x + ex_)), 0, SCREEN_WIDTH - 1);
        const int ay = std::clamp(static_cast<int>(std::lround(target->y + ey_)), 0, SCREEN_HEIGHT - 1);
        // After a click, pressed_ blocks the next frame, so it has to aim again, with a new error,
        // before it can fire.
        const bool on_it = !pressed_ && std::abs(ax - mx_) <= 2 && std::abs(ay - my_) <= 2;
        const double d = sea_distance(target->x - s.vessel_x, target->y - s.vessel_y);
        const int64_t shells = static_cast<int64_t>(current.pocet_strel_na_vystrel) + s.shells_bonus;
        // Counts the heat of the whole salvo. With a limit of 100 and 3 shells at 5 each, it fires
        // at heat 80 (95) but waits at 85 (100).
        const bool cool = s.heat + shells * current.zahrivani < settings.max_heat;
        const bool big_far = target->health >= BIG_MONSTER_HEALTH && target->depth == 0 && d > PLANE_SAFE_DISTANCE;
        if (on_it && may_click && big_far && s.plane_calls > 0 && !s.own_plane_flying &&
            frame_count - last_call_ >= PLANE_CALL_GAP) {
            if (pad)
                press(f, PAD_X);
            else
                event = button_down_event(mouse_pressed_ = SDL_BUTTON_RIGHT, mx_, my_);
            // A plane call uses up the click gap too, so the next shot waits for it.
            last_call_ = last_click_ = frame_count;
            ++tally_.plane_calls;
            pressed_ = true;
            aiming_ = false;
        } else if (on_it && may_click && s.ready && cool && d < range_of(s, s.weapon) - 2) {
            if (pad)
                press(f, PAD_A);
            else
                event = button_down_event(mouse_pressed_ = SDL_BUTTON_LEFT, mx_, my_);
            last_click_ = frame_count;
            ++tally_.clicks;
            pressed_ = true;
            aiming_ = false;
        } else {
            point(f, event, ax, ay);
            pressed_ = false;
        }
    } else if (pressed_) {
        pressed_ = false;
    }
    if (event.type != SDL_NOEVENT) f.events.push_back(event);
    return f;
}
