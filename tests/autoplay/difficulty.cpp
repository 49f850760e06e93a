// kelpwar_difficulty: how hard each level is, measured. Every level is played from its start N
// times by the human-like player (HumanPlayer, game/autoplay), try k with seed k, as many times
// with a pad in its hands, and once by the perfect player; the table goes to standard output and
// to artifacts/difficulty.txt beside the game folder (build/artifacts in a build tree).
//
//   kelpwar_difficulty [--tries N] [--jobs J] [--game FOLDER] [--each] [LEVEL...]
//
// LEVEL names level folders of SCRIPT/levels.scr (LEVEL3); without any, every listed level.
// --jobs plays the levels in J processes at once (the game's state is one per process); --each
// also lists every try on standard error.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "autoplay/campaign.h"
#include "autoplay/difficulty.h"
#include "game/menu/menu.h"
#include "support/support.h"

namespace {

namespace fs = std::filesystem;

int usage() {
    std::fprintf(stderr, "usage: kelpwar_difficulty [--tries N] [--jobs J] [--game FOLDER] [--each] [LEVEL...]\n");
    return 2;
}

bool parse_count(const char* text, int low, int high, int& value) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!text[0] || *end || v < low || v > high) return false;
    value = static_cast<int>(v);
    return true;
}

// One try as a line of numbers, for handing results from a worker process to the parent.
std::string encode(const autoplay::Try& t) {
    std::ostringstream out;
    out << t.won << ' ' << t.frames << ' ' << t.lives << ' ' << t.max_lives << ' ' << t.gained;
    return out.str();
}

bool decode(std::istream& in, autoplay::Try& t) { return static_cast<bool>(in >> t.won >> t.frames >> t.lives >> t.max_lives >> t.gained); }

// Plays the levels numbered in `indices`, writing one block per level to `out`:
// "<index> <tries>", the perfect try, each human-like try with the mouse, then each with a pad.
void play_levels(const std::vector<int>& indices, int tries, std::ostream& out) {
    test::DummyScreen display;
    {
        test::CapturedOutput quiet;
        load_settings("SCRIPT/misc.scr");
        load_menu(menu, "SCRIPT/menu.scr");  // the level screens write with the menu's font
    }
    for (int index : indices) {
        out << index << ' ' << tries << '\n'
            << encode(autoplay::perfect_try(index)) << '\n';
        for (int k = 1; k <= tries; ++k) out << encode(autoplay::human_try(index, static_cast<uint32_t>(k))) << '\n';
        for (int k = 1; k <= tries; ++k)
            out << encode(autoplay::human_try(index, static_cast<uint32_t>(k), HumanPlayer::Hand::pad)) << '\n';
        out.flush();
    }
    test::reset_play_state();
    {
        test::CapturedOutput quiet;
        free_menu(menu);
    }
}

}  // namespace

int main(int argc, char** argv) {
    int tries = 20, jobs = 1;
    bool each = false;
    std::string game = KELPWAR_DIST_DIR;
    std::vector<std::string> wanted;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--tries" && i + 1 < argc) {
            if (!parse_count(argv[++i], 1, 100000, tries)) return usage();
        } else if (a == "--jobs" && i + 1 < argc) {
            if (!parse_count(argv[++i], 1, 64, jobs)) return usage();
        } else if (a == "--game" && i + 1 < argc) {
            game = argv[++i];
        } else if (a == "--each") {
            each = true;
        } else if (a.rfind("--", 0) == 0) {
            return usage();
        } else {
            wanted.push_back(a);
        }
    }
    const std::string artifacts = (fs::absolute(game).lexically_normal().parent_path() / "artifacts").string();
    autoplay::InFolder folder(game);
    if (!folder.entered()) {
        std::fprintf(stderr, "kelpwar_difficulty: cannot enter the game folder %s\n", game.c_str());
        return 2;
    }
    const std::vector<std::string> listed = autoplay::listed_levels();
    std::vector<int> indices;
    if (wanted.empty())
        for (size_t i = 0; i < listed.size(); ++i) indices.push_back(static_cast<int>(i));
    for (const std::string& w : wanted) {
        size_t i = 0;
        while (i < listed.size() && listed[i] != w) ++i;
        if (i == listed.size()) {
            std::fprintf(stderr, "kelpwar_difficulty: no level %s in SCRIPT/levels.scr\n", w.c_str());
            return 2;
        }
        indices.push_back(static_cast<int>(i));
    }
    if (indices.empty()) {
        std::fprintf(stderr, "kelpwar_difficulty: no level to play\n");
        return 2;
    }

    // Each worker takes every jobs-th level and writes its blocks into a file of its own.
    jobs = std::min<int>(jobs, static_cast<int>(indices.size()));
    std::vector<std::string> parts;
    std::vector<pid_t> workers;
    const std::string scratch = (fs::temp_directory_path() / ("kelpwar_difficulty." + std::to_string(getpid()))).string();
    for (int j = 0; j < jobs; ++j) {
        std::vector<int> mine;
        for (size_t i = j; i < indices.size(); i += jobs) mine.push_back(indices[i]);
        parts.push_back(scratch + "." + std::to_string(j));
        if (jobs == 1) {
            std::ofstream out(parts.back());
            play_levels(mine, tries, out);
            break;
        }
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid < 0) {
            std::perror("fork");
            return 1;
        }
        if (pid == 0) {
            std::ofstream out(parts.back());
            play_levels(mine, tries, out);
            out.close();
            std::_Exit(out ? 0 : 1);
        }
        workers.push_back(pid);
    }
    bool failed = false;
    for (pid_t pid : workers) {
        int status = 0;
        if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) failed = true;
    }

    std::vector<autoplay::LevelDifficulty> results(listed.size());
    std::vector<bool> done(listed.size(), false);
    for (const std::string& part : parts) {
        std::ifstream in(part);
        int index = 0, n = 0;
        while (in >> index >> n) {
            if (index < 0 || index >= static_cast<int>(listed.size()) || n < 0) break;
            autoplay::LevelDifficulty& l = results[index];
            l.directory = listed[index];
            decode(in, l.perfect);
            l.tries.resize(n);
            l.pad_tries.resize(n);
            for (std::vector<autoplay::Try>* tries_of : {&l.tries, &l.pad_tries})
                for (size_t k = 0; k < tries_of->size(); ++k) {
                    autoplay::Try& t = (*tries_of)[k];
                    decode(in, t);
                    if (each)
                        std::fprintf(stderr, "%s seed %zu%s: %s, %d frames, lives %d/%d, gained %d\n",
                                     l.directory.c_str(), k + 1, tries_of == &l.pad_tries ? " (pad)" : "",
                                     t.won ? "won" : "lost", t.frames, t.lives, t.max_lives, t.gained);
                }
            done[index] = true;
        }
        in.close();
        fs::remove(part);
    }
    std::vector<autoplay::LevelDifficulty> table;
    for (int index : indices) {
        if (!done[index]) failed = true;
        else table.push_back(results[index]);
    }
    const std::string text = autoplay::difficulty_table(table);
    std::cout << text;
    fs::create_directories(artifacts);
    std::ofstream(fs::path(artifacts) / "difficulty.txt") << text;
    if (failed) {
        std::fprintf(stderr, "kelpwar_difficulty: a worker failed; its levels are missing\n");
        return 1;
    }
    return 0;
}
