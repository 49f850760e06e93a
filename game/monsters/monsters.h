// Monster types (potvory.scr) and the live monsters.
#pragma once

void load_monsters(const char* path);
void free_monsters();
