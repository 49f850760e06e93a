// The instrument panel (panel.scr).
#pragma once

void load_panel(const char* path);
void free_panel();
