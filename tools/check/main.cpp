// kelpwar-check: the level author's checker; --play hands the levels to the engine's automatic
// player (game/autoplay).
#include <iostream>

#include "tools/check/check.h"
#include "tools/check/play.h"

int main(int count, char** arguments) {
    return kelpcheck::run(count, arguments, std::cout, std::cerr, kelpcheck::play_checked_levels);
}
