// The player's vessel: placeholders until the vessel is built.
#include "game/submarine/submarine.h"

Submarine vessel;

int load_submarines(const char*, Submarine*) { return -1; }
void free_submarine(Submarine& record) { record = Submarine{}; }
