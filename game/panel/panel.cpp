// The instrument panel (panel.scr): placeholders until this subsystem is built.
#include "game/panel/panel.h"

void load_panel(const char*) {}
void free_panel() {}
