// kelpwar-check --play: each checked level played by the engine's automatic player.
#pragma once

#include <ostream>

#include "tools/check/check.h"

namespace kelpcheck {

// Plays the checked levels (all of the level list when none are named) as one run from score 0,
// headless, and prints a report line per level. False when a level is lost.
bool play_checked_levels(const Options& options, std::ostream& out);

}  // namespace kelpcheck
