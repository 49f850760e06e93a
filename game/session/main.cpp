// Program entry of kelpwar: everything else lives in the engine library.
#include "game/session/session.h"

int main(int argc, char** argv) { return kelpwar_main(argc, argv); }
