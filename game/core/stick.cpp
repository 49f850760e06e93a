// A pad's stick read as buttons: one push, one step.
#include "game/core/core.h"

int stick_step(StickAxis& axis, int value) {
    const int way = value <= -STICK_PUSHED ? -1 : value >= STICK_PUSHED ? 1
                                                                        : 0;
    if (way != 0 && way != axis.pushed) {
        axis.pushed = way;
        return way;
    }
    if (value >= -STICK_CENTRED && value <= STICK_CENTRED) axis.pushed = 0;
    return 0;
}
