// Program entry of kelpwar: everything else lives in the engine library.
#include "game/core/core.h"
#include "game/session/session.h"

int main(int argc, char** argv) {
    // A stopped game whose way out overruns ends there and then (a program that runs the game
    // inside itself chooses its own action).
    set_stop_overrun(exit_after_stop);
    return kelpwar_main(argc, argv);
}
