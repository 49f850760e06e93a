// kelpwar-check --play: the checked levels played one after the other by the engine's automatic
// player, headless, as one run from score 0, with one report line per level in the autoplay
// test's columns.
#include "tools/check/play.h"

#include <cstdio>
#include <string>
#include <vector>

#include "game/autoplay/autoplay.h"
#include "game/core/core.h"
#include "game/level/level.h"
#include "game/menu/menu.h"
#include "game/monsters/monsters.h"
#include "game/script/script.h"
#include "game/submarine/submarine.h"

namespace kelpcheck {

namespace {

// About four minutes of play per level, as in the autoplay test.
constexpr int FRAME_LIMIT = 10000;

std::string row(const char* directory, const char* result, int frames, int score, int gained, int lives,
                int max_lives, const PlayTally& t, const std::string& kills) {
    char time[32], life[32], line[512];
    std::snprintf(time, sizeof time, "%d:%02d", frames / 40 / 60, frames / 40 % 60);
    std::snprintf(life, sizeof life, "%d/%d", lives, max_lives);
    std::snprintf(line, sizeof line, "%-6s %-6s %6d %5s %6d %6d %7s %6d %6d %5d %5d %6d  %s\n", directory, result,
                  frames, time, score, gained, life, t.clicks, t.shells, t.weapon_switches, t.steered, t.plane_calls,
                  kills.c_str());
    return line;
}

}  // namespace

bool play_checked_levels(const Options& options, std::ostream& out) {
    InFolder inside(options.folder);
    if (!inside.entered()) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        out << "--play: no screen: " << SDL_GetError() << "\n";
        return false;
    }
    screen = SDL_SetVideoMode(SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_BPP, SDL_SWSURFACE);
    if (!screen) {
        out << "--play: no screen: " << SDL_GetError() << "\n";
        return false;
    }
    settings.sound_enabled = 0;
    {
        Silence quiet;
        load_settings("SCRIPT/misc.scr");
        load_level_list("SCRIPT/levels.scr");
        load_menu(menu, "SCRIPT/menu.scr");  // the level screens write with the menu's font
    }
    std::vector<int> chosen;
    if (options.levels.empty()) {
        for (int i = 0; i < level_count; ++i) chosen.push_back(i);
    } else {
        for (const std::string& name : options.levels) {
            int found = -1;
            for (int i = 0; i < level_count && found < 0; ++i)
                if (name == level_table[i].directory) found = i;
            if (found < 0) out << "--play: " << name << " is not in SCRIPT/levels.scr: not played\n";
            else chosen.push_back(found);
        }
    }
    char line[512];
    std::snprintf(line, sizeof line, "%-6s %-6s %6s %5s %6s %6s %7s %6s %6s %5s %5s %6s  %s\n", "level", "result",
                  "frames", "time", "score", "gained", "lives", "clicks", "shells", "tabs", "steer", "planes",
                  "kills/quota per type");
    out << line;
    // A new game, as the menu starts one: the run's state reset as every run starts, score 0, the
    // settings' plane calls, the random generator at its first draw.
    begin_run(mouse_x, mouse_y);
    reset_frame_pacing();
    reset_game_rand();
    score = 0;
    laser_energy = settings.laser_energy_start;
    bool all_won = true;
    for (int level : chosen) {
        AutoPlayer pilot(FRAME_LIMIT);
        pilot.begin_level();
        const int before = score;
        current_level = level;
        int result;
        {
            Silence quiet;
            load_level();
            result = play_level();
        }
        // The kinds by the names that open their blocks in potvory.scr ("[*SEA_SNAKE]").
        std::vector<std::string> names;
        for (const Word& w : words_of("SCRIPT/" + std::string(level_table[level].directory) + "/potvory.scr")) {
            const size_t at = w.text.find("[*");
            if (at == std::string::npos) continue;
            std::string name = w.text.substr(at + 2);
            if (!name.empty() && name.back() == ']') name.pop_back();
            names.push_back(name);
        }
        std::string kills;
        for (int t = 0; t <= last_monster_type && t < MAX_MONSTER_TYPES; ++t) {
            const std::string name = size_t(t) < names.size() ? names[t] : "type" + std::to_string(t);
            kills += (t ? ", " : "") + name + " " + std::to_string(monsters[t].killed) + "/" +
                     std::to_string(monsters[t].pocet);
        }
        out << row(level_table[level].directory, result == LEVEL_WON ? "won" : "lost", frame_count, score,
                   score - before, vessel.lives, vessel.max_lives, pilot.tally(), kills);
        out.flush();
        all_won = all_won && result == LEVEL_WON;
        Silence quiet;
        free_level();
    }
    {
        Silence quiet;
        free_menu(menu);
    }
    screen = nullptr;
    return all_won;
}

}  // namespace kelpcheck
