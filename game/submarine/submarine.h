// The player's vessel (delo.scr): its record, steering, aiming, firing, drawing and destruction.
#pragma once

#include <cstdint>

struct Submarine {
    int32_t alive = 0;
};
// The one player's vessel.
extern Submarine vessel;

// Reads delo.scr into records (the one vessel); returns the number of the last entry begun.
int load_submarines(const char* path, Submarine* records);
void free_submarine(Submarine& record);
