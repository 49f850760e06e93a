// kelpwar-check's command line: kelpwar-check [--play] [FOLDER] [LEVEL...]
#include <SDL.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <exception>

#include "tools/check/check.h"

namespace kelpcheck {

namespace {

const char* const USAGE =
    "usage: kelpwar-check [--play] [FOLDER] [LEVEL...]\n"
    "Checks the game folder FOLDER (default: the working folder), or only the named levels (folders\n"
    "under FOLDER/SCRIPT), and reports each problem as file:line: error|warning: message.\n"
    "  --play   also plays each level with the autoplayer and prints its report line\n";

// stat follows symbolic links, so a link to a folder counts; a missing path or a plain file named
// SCRIPT gives false.
bool holds_scripts(const std::string& folder) {
    struct stat s;
    return stat((folder + "/SCRIPT").c_str(), &s) == 0 && S_ISDIR(s.st_mode);
}

}  // namespace

// The command line is settled before SDL starts, so --help and usage errors return without
// SDL_Quit. Once SDL_Init has succeeded, each return has to call SDL_Quit first.
int run(int count, char** arguments, std::ostream& out, std::ostream& err, PlayLevels play_levels) {
    Options options;
    bool play = false;
    std::vector<std::string> rest;
    for (int i = 1; i < count; ++i) {
        std::string a = arguments[i];
        if (a == "--play") {
            play = true;
        } else if (a == "--help" || a == "-h") {
            out << USAGE;
            return 0;
        } else if (a.size() > 1 && a[0] == '-') {
            err << "kelpwar-check: unknown option " << a << "\n"
                << USAGE;
            return 2;
        } else {
            rest.push_back(a);
        }
    }
    // The first word is the folder when it holds SCRIPT/; otherwise every word names a level.
    size_t first_level = 0;
    // With SCRIPT/ in "game", the words "game one/" give folder "game" and level "one"; "one two"
    // without such a folder gives two levels under the working folder.
    if (!rest.empty() && holds_scripts(rest[0])) {
        options.folder = rest[0];
        first_level = 1;
    }
    for (size_t i = first_level; i < rest.size(); ++i) {
        std::string level = rest[i];
        while (level.size() > 1 && level.back() == '/') level.pop_back();
        options.levels.push_back(level);
    }
    // options.folder is still "." here, so words taken as levels are refused only when the working
    // folder has no SCRIPT either. With no words at all this test is skipped and check() runs on
    // ".".
    if (first_level == 0 && !rest.empty() && !holds_scripts(options.folder)) {
        err << "kelpwar-check: " << rest[0] << " is no game folder (it holds no SCRIPT folder)\n";
        return 2;
    }

    // Headless: no window and no loudspeaker, whatever the environment says.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) {
        err << "kelpwar-check: cannot start SDL: " << SDL_GetError() << "\n";
        return 2;
    }
    std::vector<Problem> problems;
    try {
        problems = check(options);
    } catch (const std::exception& e) {
        err << "kelpwar-check: stopped by an internal fault: " << e.what() << "\n";
        SDL_Quit();
        return 2;
    }
    int errors = 0, warnings = 0;
    for (const Problem& p : problems) {
        out << format(p) << "\n";
        (p.severity == Severity::ERROR ? errors : warnings) += 1;
    }
    out << errors << (errors == 1 ? " error, " : " errors, ") << warnings
        << (warnings == 1 ? " warning" : " warnings") << "\n";
    // Writes the problems out before the levels play, so they are not held in the buffer
    // meanwhile.
    out.flush();
    // Warnings alone leave the status at 0.
    int status = errors > 0 ? 1 : 0;
    if (play) {
        // The status is already 1 on this path, so skipping play needs no change to it.
        if (errors > 0) {
            out << "not playing: fix the errors first\n";
        } else if (!play_levels) {
            out << "--play needs the autoplayer, which this build of kelpwar-check lacks\n";
            status = 1;
        } else if (!play_levels(options, out)) {
            status = 1;
        }
    }
    SDL_Quit();
    return status;
}

}  // namespace kelpcheck
