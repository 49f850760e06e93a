// The level list (SCRIPT/levels.scr) and the paths of a level's scripts.
#include <cstdio>

#include "game/script/script.h"

// Fills level_table from the list file and sets level_count, the bound build_level_path checks
// before it joins a level's directory and a file name.
void load_level_list(const char* path) {
    ScriptReader script(path);
    int n = 0;
    std::string directory, code;
    while (true) {
        LevelEntry scratch{};
        // Past the table, scratch supplies the starting values, so one more read can tell a full
        // list from one that is too long.
        LevelEntry& entry = n < MAX_LEVELS ? level_table[n] : scratch;
        // A field the record lacks keeps the entry's earlier value.
        directory = entry.directory;
        code = entry.code;
        int32_t par = entry.par_score;
        if (script.read_pattern("%s %s %d\n", {&directory, &code, &par}) == SCAN_EOF) break;
        if (n >= MAX_LEVELS) {
            std::fprintf(stderr, "Prilis mnoho levelu v %s : hraji prvnich %d\n", path, MAX_LEVELS);
            break;
        }
        copy_bounded(entry.directory, directory);
        copy_bounded(entry.code, code);
        entry.par_score = par;
        ++n;
    }
    level_count = n;
    current_level = 0;
}

int build_level_path(const char* file_name, char* buffer, int level) {
    // After an empty list level_count is 0, so even level 0 is refused.
    if (level >= level_count || level < 0) {
        std::fprintf(stderr, "Pokus o nahrani neexistujiciho levelu\n");
        return LEVEL_PATH_MISSING;
    }
    std::snprintf(buffer, LEVEL_PATH_SIZE, "SCRIPT/%s/%s", level_table[level].directory, file_name);
    return 0;
}
