// The player's controls read from the platform's events, keys and pads: the one place where an
// input is looked up in the bindings of kelpwar.cfg for menus and screens (the level loop reads
// held controls frame by frame through the same bindings).
#include "game/core/core.h"

#include <utility>

// Its constructor sets every default. The functions below look at it on each call, so a change
// counts from the next call on.
PlayerConfig player_config;

// The swap undoes itself, so the same mapping serves in both directions; the triggers keep their
// axes.
int played_axis(int axis) {
    if (!player_config.yes(SETTING_PAD_SWAP_STICKS)) return axis;
    switch (axis) {
        case PAD_LEFT_X: return PAD_RIGHT_X;
        case PAD_LEFT_Y: return PAD_RIGHT_Y;
        case PAD_RIGHT_X: return PAD_LEFT_X;
        case PAD_RIGHT_Y: return PAD_LEFT_Y;
        default: return axis;
    }
}

PadState played_pads(const PadState& pads) {
    PadState played = pads;
    if (!player_config.yes(SETTING_PAD_SWAP_STICKS)) return played;
    std::swap(played.axes[PAD_LEFT_X], played.axes[PAD_RIGHT_X]);
    std::swap(played.axes[PAD_LEFT_Y], played.axes[PAD_RIGHT_Y]);
    std::swap(played.buttons[PAD_LEFT_STICK], played.buttons[PAD_RIGHT_STICK]);
    return played;
}

bool action_key_held(int action, const uint8_t* keys) {
    if (!keys || action < 0 || action >= ACTION_COUNT) return false;
    const Binding& binding = player_config.bindings[action];
    // Mouse and pad inputs in the binding are passed over. keys is indexed by key code and needs
    // KEY_CODE_COUNT entries.
    for (int i = 0; i < binding.count && i < MAX_ACTION_INPUTS; ++i) {
        const Input& input = binding.inputs[i];
        if (input.kind == InputKind::KEY && input.code < KEY_CODE_COUNT && keys[input.code]) return true;
    }
    return false;
}

uint32_t event_actions(const SDL_Event& event, StickAxis (&sticks)[PAD_STICK_AXES]) {
    Input input;
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        input = {InputKind::MOUSE, event.button.button};
    } else if (event.type == SDL_JOYBUTTONDOWN && event.jbutton.button < PAD_BUTTON_COUNT) {
        int button = event.jbutton.button;
        // The else matters: a second separate test would turn the swapped click straight back.
        if (player_config.yes(SETTING_PAD_SWAP_STICKS) && button == PAD_LEFT_STICK) button = PAD_RIGHT_STICK;
        else if (player_config.yes(SETTING_PAD_SWAP_STICKS) && button == PAD_RIGHT_STICK) button = PAD_LEFT_STICK;
        input = {InputKind::PAD, uint16_t(button)};
    } else if (event.type == SDL_JOYAXISMOTION && event.jaxis.axis < PAD_STICK_AXES) {
        // sticks is indexed by the axis after swapping, as in rest_sticks, so both work on the
        // same state.
        const int axis = played_axis(event.jaxis.axis);
        const int way = stick_step(sticks[axis], event.jaxis.value);
        if (way == 0) return 0;
        // Axis 3 pushed down gives 17 + 6 + 1 = 24, "righty+"; with the sticks swapped it is read
        // as axis 1 and gives 20, "lefty+".
        input = {InputKind::PAD, uint16_t(PAD_INPUT_FIRST_STICK + 2 * axis + (way > 0 ? 1 : 0))};
    } else {
        return 0;
    }
    uint32_t actions = 0;
    // One input may be bound to several actions, and each sets its bit: ACTION_CHOOSE is 9, so its
    // bit is 512.
    for (int action = 0; action < ACTION_COUNT; ++action)
        if (player_config.bindings[action].has(input)) actions |= 1u << action;
    return actions;
}

void rest_sticks(StickAxis (&sticks)[PAD_STICK_AXES], const PadState& pads) {
    const PadState played = played_pads(pads);
    for (int axis = 0; axis < PAD_STICK_AXES; ++axis) {
        sticks[axis] = StickAxis{};
        // The step returned is dropped on purpose: a stick held at 20000 is noted as pushed
        // without counting as a press.
        stick_step(sticks[axis], played.axes[axis]);
    }
}
