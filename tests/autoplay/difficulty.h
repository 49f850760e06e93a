// How hard each level is, measured: a level played from its start (as a run begun by its code
// starts it) by the perfect player once and by the human-like player many times, each try with
// its own seed, and the table of how they did.
#pragma once

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "autoplay/campaign.h"
#include "game/autoplay/autoplay.h"
#include "game/core/core.h"
#include "game/level/level.h"
#include "game/menu/menu.h"
#include "game/script/script.h"
#include "game/submarine/submarine.h"
#include "support/support.h"

namespace autoplay {

// Longer than any shipped level needs: a player that has not won by then has lost.
constexpr int DIFFICULTY_FRAME_LIMIT = 12000;

struct Try {
    bool won = false;
    int frames = 0;
    int lives = 0, max_lives = 0;
    int gained = 0;
    PlayTally tally;
};

// The game's random state at the start of a try: the try's seed mixed (so that neighbouring
// seeds give unrelated games). Seed 0 is the state the game itself starts from.
inline uint32_t game_random_for(uint32_t seed) {
    if (seed == 0) return 1;
    uint64_t z = seed + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>(z ^ (z >> 31));
}

// The levels of SCRIPT/levels.scr (working folder = game folder), in their order.
inline std::vector<std::string> listed_levels() {
    test::CapturedOutput quiet;
    load_level_list("SCRIPT/levels.scr");
    std::vector<std::string> folders;
    for (int i = 0; i < level_count && i < MAX_LEVELS; ++i) folders.push_back(level_table[i].directory);
    return folders;
}

// Plays level number `level` of the list from its start with `player` as the input (which must
// be the installed platform): the score the level's code gives, the settings' plane calls, a cold
// gun, and the game's generator in state `random`. The menu (for its font) must be loaded, and
// the working folder must be the game folder; needs a screen.
template <typename Player>
Try play_from_start(int level, uint32_t random, Player& player) {
    reset_for_run();
    {
        test::CapturedOutput quiet;
        load_settings("SCRIPT/misc.scr");
        load_level_list("SCRIPT/levels.scr");
    }
    Try t;
    if (level < 0 || level >= level_count) return t;
    int32_t start = 0;
    for (int i = 0; i < level; ++i) start = saturating_add(start, level_table[i].par_score);
    score = start;
    laser_energy = settings.laser_energy_start;
    current_level = level;
    reset_game_rand(random);
    frame_count = 0;
    player.begin_level();
    {
        test::CapturedOutput quiet;
        load_level();
        t.won = play_level() == LEVEL_WON;
    }
    t.frames = frame_count;
    t.lives = vessel.lives;
    t.max_lives = vessel.max_lives;
    t.gained = score - start;
    t.tally = player.tally();
    {
        test::CapturedOutput quiet;
        free_level();
    }
    return t;
}

// The human-like player's try `seed` at level number `level`, with the mouse or with a pad.
inline Try human_try(int level, uint32_t seed, HumanPlayer::Hand hand = HumanPlayer::Hand::mouse) {
    HumanPlayer player(seed, DIFFICULTY_FRAME_LIMIT, hand);
    return play_from_start(level, game_random_for(seed), player);
}

// The perfect player from the level's start, with the game's generator as the game starts it.
inline Try perfect_try(int level) {
    AutoPlayer player(DIFFICULTY_FRAME_LIMIT);
    return play_from_start(level, 1, player);
}

struct LevelDifficulty {
    std::string directory;
    std::vector<Try> tries;      // the human-like player's, with the mouse
    std::vector<Try> pad_tries;  // the same seeds with a pad
    Try perfect;
};

inline std::string difficulty_table(const std::vector<LevelDifficulty>& levels) {
    std::ostringstream out;
    out << "Difficulty, measured: each level from its start, played by the human-like player (sees 10\n"
           "frames late, aims a few pixels off, clicks at most 4 times a second, never leads) once per\n"
           "seed, and once by the perfect player. Lives are the vessel's strength left (of its full\n"
           "strength); means over all tries, won or lost; frames at 40 a second. \"pad\": the same\n"
           "player and seeds with a pad, aiming with the right stick.\n\n";
    char line[256];
    std::snprintf(line, sizeof line, "%-8s %9s %5s %10s %11s   %9s %5s %10s   %-6s %6s %7s %6s\n", "level", "wins",
                  "%", "lives", "frames", "pad wins", "%", "pad lives", "perfect", "frames", "lives", "gained");
    out << line;
    for (const LevelDifficulty& l : levels) {
        int wins = 0;
        double lives = 0, frames = 0;
        for (const Try& t : l.tries) {
            wins += t.won ? 1 : 0;
            lives += t.lives;
            frames += t.frames;
        }
        const double n = l.tries.empty() ? 1.0 : static_cast<double>(l.tries.size());
        int pad_wins = 0;
        double pad_lives = 0;
        for (const Try& t : l.pad_tries) {
            pad_wins += t.won ? 1 : 0;
            pad_lives += t.lives;
        }
        const double pad_n = l.pad_tries.empty() ? 1.0 : static_cast<double>(l.pad_tries.size());
        char pad_won[32], pad_mean_lives[32];
        std::snprintf(pad_won, sizeof pad_won, "%d/%zu", pad_wins, l.pad_tries.size());
        std::snprintf(pad_mean_lives, sizeof pad_mean_lives, "%.0f/%d", pad_lives / pad_n, l.perfect.max_lives);
        char won[32], mean_lives[32];
        std::snprintf(won, sizeof won, "%d/%zu", wins, l.tries.size());
        std::snprintf(mean_lives, sizeof mean_lives, "%.0f/%d", lives / n, l.perfect.max_lives);
        char perfect_lives[32];
        std::snprintf(perfect_lives, sizeof perfect_lives, "%d/%d", l.perfect.lives, l.perfect.max_lives);
        std::snprintf(line, sizeof line, "%-8s %9s %5.0f %10s %11.0f   %9s %5.0f %10s   %-6s %6d %7s %6d\n",
                      l.directory.c_str(), won, 100.0 * wins / n, mean_lives, frames / n, pad_won,
                      100.0 * pad_wins / pad_n, pad_mean_lives, l.perfect.won ? "won" : "lost", l.perfect.frames,
                      perfect_lives, l.perfect.gained);
        out << line;
    }
    return out.str();
}

}  // namespace autoplay
