// The session: the entry, the command line, the outer cycle of menu and runs, the run itself and
// the recording of every run and its playing back. The only room that knows recordings exist.
#pragma once

#include "game/record/record.h"

// True when argument 1 holds the launch token (anywhere inside it).
bool launch_token_accepted(int count, char** arguments);
// Fills launch_options and sound_enabled from the whole argument vector.
void parse_options(int count, char** arguments);
// The whole program: token check, initialisation, outer cycle, shutdown. Returns the exit status.
int kelpwar_main(int count, char** arguments);
// Writes the frame statistics of the last level played. Returns false when the file cannot be created.
bool write_fps_file(const char* path);

// Loads the current level, taking the digest of what it loads, and tells the tape (when there
// is one).
void load_level_on_tape(RunTape* tape);
