// The level loop and the screens that frame a level.
#pragma once

// Plays the loaded level: LEVEL_WON or LEVEL_LOST (lost, or left with Escape).
int play_level();
