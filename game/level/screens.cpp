// The prepare, pause, level-completed and game-over screens: placeholders until they are built.
#include "game/level/level.h"

void show_prepare() {}
void show_pause() {}
void show_level_completed() {}
void show_game_over() {}
