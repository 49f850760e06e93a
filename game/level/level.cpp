// The level loop: one frame after another of input, movement, hits and drawing in a fixed order,
// paced at one frame per 25 ms, until the level is won, lost or left.
#include "game/level/level.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/bonuses/bonuses.h"
#include "game/core/core.h"
#include "game/effects/effects.h"
#include "game/monsters/monsters.h"
#include "game/panel/panel.h"
#include "game/planes/planes.h"
#include "game/script/script.h"
#include "game/sound/sound.h"
#include "game/submarine/submarine.h"
#include "game/weapons/weapons.h"

namespace {

constexpr double FORESHORTENING = 0.623;
constexpr int PLANE_DIRECTIONS = 8;

// The next frame may start at this tick; kept for the whole program.
uint32_t next_tick = FRAME_MILLISECONDS;

// Pad buttons and axes arrive as events too, but the loop reads the pad's state instead, and a
// pad's events never become the frame's event: a stick at rest still sends small motions, which
// would otherwise end the mouse's last motion as the frame's event.
bool pad_event(const SDL_Event& event) {
    return event.type == SDL_JOYAXISMOTION || event.type == SDL_JOYBALLMOTION || event.type == SDL_JOYHATMOTION ||
           event.type == SDL_JOYBUTTONDOWN || event.type == SDL_JOYBUTTONUP;
}

// The actions of play: slower to leave.
constexpr int PLAY_ACTIONS = ACTION_LEAVE + 1;

// What the frame's events pressed: a tap that comes and goes within 25 ms counts, as a click does.
struct FramePresses {
    uint32_t mouse = 0;  // bit button - 1
    bool pad[PAD_BUTTON_COUNT] = {};
};

// What the player's controls ask of one frame.
struct Controls {
    bool held[PLAY_ACTIONS] = {};     // an input of the action is down and not latched
    bool pressed[PLAY_ACTIONS] = {};  // and it went down in this frame
};

// Whether an input is down at this moment. A trigger is down past a quarter of its travel and
// stays down until below an eighth, so a finger resting near the mark does not call a plane twice;
// a stick's direction is down past the steering threshold.
bool input_held(const LevelLoop& loop, const Input& input, bool was_down, const uint8_t* keys, const PadState& pads) {
    switch (input.kind) {
        case InputKind::KEY: return keys && input.code < KEY_CODE_COUNT && keys[input.code] != 0;
        case InputKind::MOUSE:
            return input.code >= 1 && input.code <= MOUSE_BUTTON_COUNT && (loop.mouse_held >> (input.code - 1) & 1) != 0;
        case InputKind::PAD: {
            if (input.code < PAD_BUTTON_COUNT) return pads.buttons[input.code] != 0;
            if (input.code == PAD_INPUT_LEFT_TRIGGER || input.code == PAD_INPUT_RIGHT_TRIGGER) {
                const int16_t value = pads.axes[input.code == PAD_INPUT_LEFT_TRIGGER ? PAD_LEFT_TRIGGER : PAD_RIGHT_TRIGGER];
                return value > PAD_TRIGGER_PRESS || (was_down && value >= PAD_TRIGGER_RELEASE);
            }
            if (input.code >= PAD_INPUT_COUNT) return false;
            return stick_input_way(input.code) * int(pads.axes[stick_input_axis(input.code)]) > PAD_STEER_THRESHOLD;
        }
        case InputKind::NONE: break;
    }
    return false;
}

bool pressed_in_frame(const Input& input, const FramePresses& presses) {
    if (input.kind == InputKind::MOUSE)
        return input.code >= 1 && input.code <= MOUSE_BUTTON_COUNT && (presses.mouse >> (input.code - 1) & 1) != 0;
    return input.kind == InputKind::PAD && input.code < PAD_BUTTON_COUNT && presses.pad[input.code];
}

// Reads every input bound to an action of play, through the player's bindings. An input is down
// while held and also in a frame its press arrived in; one latched counts again once it has been
// let go (or pressed afresh).
Controls read_controls(LevelLoop& loop, const uint8_t* keys, const PadState& pads, const FramePresses& presses) {
    Controls controls;
    for (int action = 0; action < PLAY_ACTIONS; ++action) {
        const Binding& binding = player_config.bindings[action];
        for (int i = 0; i < binding.count && i < MAX_ACTION_INPUTS; ++i) {
            const Input& input = binding.inputs[i];
            const bool held_now = input_held(loop, input, loop.input_down[action][i], keys, pads);
            const bool pressed = pressed_in_frame(input, presses);
            const bool down = held_now || pressed;
            if (!held_now || pressed) loop.input_latched[action][i] = false;
            const bool active = down && !loop.input_latched[action][i];
            if (active) controls.held[action] = true;
            if (active && (!loop.input_down[action][i] || pressed)) controls.pressed[action] = true;
            loop.input_down[action][i] = down;
        }
    }
    return controls;
}

// The inputs of an action held now must be let go before they count again.
void latch_action(LevelLoop& loop, int action) {
    for (int i = 0; i < MAX_ACTION_INPUTS; ++i) loop.input_latched[action][i] = loop.input_down[action][i];
}

// The first press of a mouse button in a frame, and where it was made.
struct MousePress {
    bool seen = false;
    int32_t x = 0, y = 0;
    void note(int32_t at_x, int32_t at_y) {
        if (seen) return;
        seen = true;
        x = at_x;
        y = at_y;
    }
};

}  // namespace

void pad_crosshair_step(int32_t& x, int32_t& y, int16_t stick_x, int16_t stick_y, int speed_percent) {
    const double along_x = stick_x, along_y = stick_y;
    const double distance = std::sqrt(along_x * along_x + along_y * along_y);
    if (distance <= PAD_AIM_DEAD_ZONE) return;
    const double tilt =
        std::min(1.0, (distance - PAD_AIM_DEAD_ZONE) / double(PAD_AIM_FULL_TILT - PAD_AIM_DEAD_ZONE));
    const double step = (1.0 + (PAD_AIM_MAX_STEP - 1) * tilt * tilt) * std::clamp(speed_percent, 1, 1000) / 100.0;
    const int64_t to_x = int64_t(x) + std::lround(step * along_x / distance);
    const int64_t to_y = int64_t(y) + std::lround(step * along_y / distance);
    x = int32_t(std::clamp<int64_t>(to_x, 0, SCREEN_WIDTH - 1));
    y = int32_t(std::clamp<int64_t>(to_y, 0, SCREEN_HEIGHT - 1));
}

void pace_frame() {
    const uint32_t now = platform().ticks();
    if (now < next_tick) platform().delay(next_tick - now);
    next_tick = platform().ticks() + FRAME_MILLISECONDS;
}

void reset_frame_pacing() { next_tick = FRAME_MILLISECONDS; }

void draw_crosshair(int state) {
    if (state < 0 || state >= MAX_CROSSHAIRS) return;
    SDL_Surface* picture = image_set.crosshairs[state].image;
    if (!picture) return;
    blit_part(picture, 0, 0, picture->w, picture->h, screen, mouse_x - picture->w / 2, mouse_y - picture->h / 2);
}

void start_level_loop(LevelLoop& loop) {
    loop.end_state = LEVEL_PLAYING;
    std::memset(&loop.frame_event, 0, sizeof loop.frame_event);
    loop.frame_event.type = SDL_NOEVENT;
    loop.next_enemy_frame = 0;
    loop.mouse_held = 0;
    loop.firing = false;
    frame_count = 0;
    level_start_ticks = platform().ticks();
    for (int slot = 0; slot < MOVED_PROJECTILES; ++slot) projectiles[slot].active = 0;
    clear_live_monsters();
    monster_fire_ready = 0;  // a frame number of the previous level means nothing in this one
    SDL_ShowCursor(0);
    show_prepare();
    // Any input still held when play begins belongs to the press that answered "press any key to
    // dive": it is read only once it has been let go, so that answer is only an answer (Escape
    // would otherwise leave the level before its first frame was seen, and a trigger held through
    // the screen is no order to fire). Steering is never latched: the arrows held from the
    // prepare screen steer at once.
    for (int action = 0; action < ACTION_COUNT; ++action) {
        for (int i = 0; i < MAX_ACTION_INPUTS; ++i) {
            loop.input_down[action][i] = false;
            loop.input_latched[action][i] = action != ACTION_SLOWER && action != ACTION_FASTER;
        }
    }
}

void run_level_frame(LevelLoop& loop, bool paced) {
    begin_particle_frame();
    int fire = 0;

    // Every event of the frame counts, in order. A press of the left button fires in its frame,
    // and the button then fires every frame until its release, whatever else comes meanwhile: a
    // hand aims and steers while it holds fire. A press aims at its own place, and the crosshair
    // goes where the pointer was at the frame's last mouse event. The last event that is not
    // the pad's stays the frame's event until another arrives: while it is a motion, the pointer
    // is read from the mouse.
    MousePress fire_press, plane_press;
    bool pointer_moved = false;  // a mouse event of this frame told where the pointer is
    int32_t pointer_x = mouse_x, pointer_y = mouse_y;
    FramePresses presses;
    SDL_Event event;
    while (platform().poll_event(event)) {
        if (event.type == SDL_JOYBUTTONDOWN && event.jbutton.button < PAD_BUTTON_COUNT)
            presses.pad[event.jbutton.button] = true;
        if (pad_event(event)) continue;
        loop.frame_event = event;
        if (event.type == SDL_MOUSEMOTION) {
            pointer_moved = true;
            pointer_x = event.motion.x;
            pointer_y = event.motion.y;
        }
        if (event.type != SDL_MOUSEBUTTONDOWN && event.type != SDL_MOUSEBUTTONUP) continue;
        pointer_moved = true;
        pointer_x = event.button.x;
        pointer_y = event.button.y;
        const int button = event.button.button;
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        if (button >= 1 && button <= MOUSE_BUTTON_COUNT) {
            const uint32_t bit = 1u << (button - 1);
            loop.mouse_held = down ? loop.mouse_held | bit : loop.mouse_held & ~bit;
            if (down) presses.mouse |= bit;
        }
        const Input clicked{InputKind::MOUSE, uint16_t(button)};
        if (down && player_config.bindings[ACTION_FIRE].has(clicked)) fire_press.note(pointer_x, pointer_y);
        if (down && player_config.bindings[ACTION_PLANE].has(clicked)) plane_press.note(pointer_x, pointer_y);
    }
    if (player_config.yes(SETTING_PAD_SWAP_STICKS)) std::swap(presses.pad[PAD_LEFT_STICK], presses.pad[PAD_RIGHT_STICK]);
    if (loop.frame_event.type == SDL_MOUSEMOTION) {
        platform().mouse_state(&mouse_x, &mouse_y);
    } else if (pointer_moved) {
        mouse_x = pointer_x;
        mouse_y = pointer_y;
    }

    // The crosshair belongs to whichever moved last, the mouse or the aiming stick. The stick
    // moves it on from wherever the mouse left it and takes the system pointer along, so the next
    // motion of the mouse starts from there instead of jumping back.
    PadState pads = played_pads(platform().pad_state());
    const int32_t aimed_x = mouse_x, aimed_y = mouse_y;
    int16_t aim_y = pads.axes[PAD_RIGHT_Y];
    if (player_config.yes(SETTING_PAD_AIM_INVERT)) aim_y = int16_t(std::min(32767, -int(aim_y)));
    pad_crosshair_step(mouse_x, mouse_y, pads.axes[PAD_RIGHT_X], aim_y, player_config.value(SETTING_PAD_AIM_SPEED));
    if (mouse_x != aimed_x || mouse_y != aimed_y) {
        platform().warp_mouse(mouse_x, mouse_y);
        // The mouse's last motion is spent: it takes the crosshair back when it moves again.
        if (loop.frame_event.type == SDL_MOUSEMOTION) loop.frame_event.type = SDL_NOEVENT;
    }

    for (int slot = 0; slot < MAX_PLANES; ++slot)
        if (plane_active(slot)) update_plane(slot, vessel);

    const uint8_t* keys = platform().key_state();
    Controls controls = read_controls(loop, keys, pads, presses);
    if (player_config.yes(SETTING_FIRE_TOGGLE)) {
        if (controls.pressed[ACTION_FIRE]) loop.firing = !loop.firing;
        if (loop.firing) fire = 1;
    } else if (fire_press.seen || controls.held[ACTION_FIRE]) {
        fire = 1;
    }
    if (controls.pressed[ACTION_PLANE] && laser_energy > 0 && !plane_active(PLAYER_PLANE_SLOT)) {
        // A click calls the plane where it was made; a key or the pad calls it over the crosshair.
        const int32_t x = plane_press.seen ? plane_press.x : mouse_x, y = plane_press.seen ? plane_press.y : mouse_y;
        spawn_plane(PLAYER_PLANE_SLOT, x, y, game_rand() % PLANE_DIRECTIONS, PLAYER_PLANE_TYPE, screen);
        if (plane_active(PLAYER_PLANE_SLOT)) laser_energy -= 1;
    }

    // Leaving ends the level; the frame still runs to its end.
    if (controls.held[ACTION_LEAVE]) loop.end_state = LEVEL_LOST;
    if (controls.held[ACTION_PAUSE]) {
        show_pause();
        keys = platform().key_state();
        pads = played_pads(platform().pad_state());
        // The pause took every event while it lasted, a release of a mouse button among them:
        // held fire starts again with the next press.
        loop.mouse_held = 0;
        controls = read_controls(loop, keys, pads, FramePresses{});
        // The press that ended the pause is still held for a while after it returns (a person
        // holds a key 150 to 400 ms): it must not open the pause again, so the pause's input
        // pauses anew only after it has been let go. A press of any length ends the pause once.
        latch_action(loop, ACTION_PAUSE);
    }
    // The panel always shows the tally of monsters still to come; no key turns it off.
    show_remaining = 1;

    if (!plane_active(ENEMY_PLANE_SLOT) && enemy_plane_interval > 0 && loop.next_enemy_frame <= frame_count) {
        spawn_plane(ENEMY_PLANE_SLOT, vessel.screen_x, vessel.screen_y, game_rand() % PLANE_DIRECTIONS,
                    ENEMY_PLANE_TYPE, screen);
        loop.next_enemy_frame = saturating_add(frame_count, enemy_plane_interval);
    }

    tick_monster_spawns(vessel.stred_x, vessel.stred_y);
    sum_bonus_effects();
    draw_seabed(screen);
    for (int slot = 0; slot < MOVED_PROJECTILES; ++slot) update_projectile(slot);
    if (vessel.alive != 0) {
        // The shot of a click goes where the click was made, even when the pointer moved on
        // within the frame; a held button fires at the crosshair.
        const int32_t crosshair_x = mouse_x, crosshair_y = mouse_y;
        if (fire_press.seen) {
            mouse_x = fire_press.x;
            mouse_y = fire_press.y;
        }
        update_submarine(vessel, controls.held[ACTION_SLOWER], controls.held[ACTION_FASTER], fire,
                         controls.held[ACTION_WEAPON], 1);
        mouse_x = crosshair_x;
        mouse_y = crosshair_y;
    }
    update_particles(screen);
    if (vessel.alive != 0) draw_submarine(vessel, screen);
    resolve_impacts(vessel);
    for (int item = 0; item < MAX_BONUS_ITEMS; ++item) update_bonus(item, screen);
    update_monsters(vessel, screen);
    for (int slot = 0; slot < MOVED_PROJECTILES; ++slot) draw_projectile(slot, screen);
    for (int slot = 0; slot < MAX_PLANES; ++slot)
        if (plane_active(slot)) draw_plane(slot, screen);

    // The crosshair tells whether a click would be within the current weapon's range.
    const int64_t dx = static_cast<int64_t>(vessel.screen_x) - mouse_x;
    const int64_t dy = trunc_to_int((static_cast<double>(vessel.screen_y) - mouse_y) / FORESHORTENING);
    const int64_t distance =
        trunc_to_int(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
    const int64_t range = static_cast<int64_t>(weapon_at(vessel.current_weapon).dostrel) + bonus_effects.dostrel;
    draw_crosshair(distance > range ? CROSSHAIR_OUT_OF_RANGE : CROSSHAIR_IN_RANGE);

    draw_panel(screen, vessel.current_weapon, vessel);
    draw_too_hot(screen, vessel.current_weapon);
    if (screen) platform().flip(screen);
    if (frame_count < INT32_MAX) frame_count += 1;
    end_particle_frame();
    if (paced) pace_frame();
    cool_cannon();

    vessel.lives = saturating_add(vessel.lives, bonus_effects.zivoty);
    if (vessel.lives > vessel.max_lives) vessel.lives = vessel.max_lives;

    const bool pending = monster_quota_pending();
    const bool anyone_alive = any_live_monster();
    if (!anyone_alive && !pending) loop.end_state = LEVEL_WON;
    if (vessel.alive == 0) loop.end_state = LEVEL_LOST;
}

int finish_level_loop(const LevelLoop& loop) {
    halt_all_sounds();
    level_end_ticks = platform().ticks();
    if (loop.end_state == LEVEL_WON)
        show_level_completed();
    else
        show_game_over();
    return loop.end_state;
}

int play_level() {
    LevelLoop loop;
    start_level_loop(loop);
    while (loop.end_state == LEVEL_PLAYING) run_level_frame(loop, true);
    return finish_level_loop(loop);
}
