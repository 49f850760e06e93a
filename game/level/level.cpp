// The level loop: a placeholder until the loop is built; every level counts as lost.
#include "game/level/level.h"

#include "game/core/core.h"

int play_level() { return LEVEL_LOST; }
