// Bonus kinds (bonusy.scr), bonuses on the sea and their summed effects.
#pragma once

void load_bonuses(const char* path);
void free_bonuses();
