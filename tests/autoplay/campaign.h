// Plays the shipped levels with the autoplayer, headless, as one run from the first level to the
// last, and tells for each level how it went.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "game/autoplay/autoplay.h"
#include "game/core/core.h"
#include "game/level/level.h"
#include "game/menu/menu.h"
#include "game/monsters/monsters.h"
#include "game/script/script.h"
#include "support/play_state.h"
#include "support/support.h"

namespace autoplay {

struct LevelResult {
    std::string directory;
    int result = 0;
    int frames = 0;
    int score = 0;         // the run's score at the end of the level
    int score_gained = 0;  // during this level (kills less escapes)
    int lives = 0, max_lives = 0;
    std::vector<std::string> names;  // monster types, in the order of potvory.scr
    std::vector<int> killed, quota;
    PlayTally tally;
};

// The names of the monster types: the words that open the blocks of potvory.scr.
inline std::vector<std::string> monster_names(const std::string& path) {
    std::vector<std::string> names;
    std::ifstream in(path);
    std::string word;
    while (in >> word) {
        const size_t at = word.find("[*");
        if (at == std::string::npos) continue;
        std::string name = word.substr(at + 2);
        if (!name.empty() && name.back() == ']') name.pop_back();
        names.push_back(name);
    }
    return names;
}

// Enters the game folder for its lifetime (the scripts name their files relative to it).
class InFolder {
public:
    explicit InFolder(const std::string& folder) {
        char here[4096];
        if (getcwd(here, sizeof here)) previous_ = here;
        entered_ = chdir(folder.c_str()) == 0;
    }
    ~InFolder() {
        if (!previous_.empty() && chdir(previous_.c_str()) != 0) std::perror("chdir");
    }
    bool entered() const { return entered_; }

private:
    std::string previous_;
    bool entered_ = false;
};

// Game state back to program start, as far as one run of the levels needs: the play state (the
// tables, the run's state, the random generator) and the frame pacing.
inline void reset_for_run() {
    test::reset_play_state();
    reset_frame_pacing();
}

// Plays levels first to last (from the working directory, which must be the game folder) with the
// input of the installed platform, starting a new run: score 0 and the settings' plane calls.
// With an autoplayer as the input it also tells what the player did. Needs a screen.
inline std::vector<LevelResult> play_levels(ScriptedPlatform& input, int first, int last) {
    AutoPlayer* pilot = dynamic_cast<AutoPlayer*>(&input);
    std::vector<LevelResult> results;
    {
        test::CapturedOutput quiet;
        load_settings("SCRIPT/misc.scr");
        load_level_list("SCRIPT/levels.scr");
        load_menu(menu, "SCRIPT/menu.scr");  // the level screens write with the menu's font
    }
    score = 0;
    laser_energy = settings.laser_energy_start;
    for (int level = first; level <= last && level < level_count; ++level) {
        LevelResult r;
        r.directory = level_table[level].directory;
        r.names = monster_names("SCRIPT/" + r.directory + "/potvory.scr");
        const int before = score;
        current_level = level;
        if (pilot) pilot->begin_level();
        {
            test::CapturedOutput quiet;
            load_level();
            r.result = play_level();
        }
        r.frames = frame_count;
        r.score = score;
        r.score_gained = score - before;
        r.lives = vessel.lives;
        r.max_lives = vessel.max_lives;
        for (int t = 0; t <= last_monster_type; ++t) {
            r.killed.push_back(monsters[t].killed);
            r.quota.push_back(monsters[t].pocet);
        }
        if (pilot) r.tally = pilot->tally();
        {
            test::CapturedOutput quiet;
            free_level();
        }
        results.push_back(r);
    }
    {
        test::CapturedOutput quiet;
        free_menu(menu);
    }
    return results;
}

inline std::string report(const std::vector<LevelResult>& results, int frame_limit) {
    std::ostringstream out;
    out << "Autoplay of the shipped campaign: one run from the first level to the last, headless\n"
        << "(dummy drivers, no pacing); score, heat, speed and plane calls carry over between levels.\n"
        << "Frame limit per level: " << frame_limit << " (40 frames = 1 s of play).\n\n";
    char line[512];
    std::snprintf(line, sizeof line, "%-6s %-6s %6s %5s %6s %6s %7s %6s %6s %5s %5s %6s  %s\n", "level", "result",
                  "frames", "time", "score", "gained", "lives", "clicks", "shells", "tabs", "steer", "planes",
                  "kills/quota per type");
    out << line;
    for (const LevelResult& r : results) {
        std::string kills;
        for (size_t t = 0; t < r.killed.size(); ++t) {
            const std::string name = t < r.names.size() ? r.names[t] : "type" + std::to_string(t);
            kills += (t ? ", " : "") + name + " " + std::to_string(r.killed[t]) + "/" + std::to_string(r.quota[t]);
        }
        char time[32];
        std::snprintf(time, sizeof time, "%d:%02d", r.frames / 40 / 60, r.frames / 40 % 60);
        char lives[32];
        std::snprintf(lives, sizeof lives, "%d/%d", r.lives, r.max_lives);
        std::snprintf(line, sizeof line, "%-6s %-6s %6d %5s %6d %6d %7s %6d %6d %5d %5d %6d  %s\n",
                      r.directory.c_str(), r.result == LEVEL_WON ? "won" : "lost", r.frames, time, r.score,
                      r.score_gained, lives, r.tally.clicks, r.tally.shells, r.tally.weapon_switches,
                      r.tally.steered, r.tally.plane_calls, kills.c_str());
        out << line;
    }
    return out.str();
}

}  // namespace autoplay
