// The launch-token check and the command-line switches.
#include "game/session/session.h"

#include <cstring>

#include "game/core/core.h"
#include "launch_words.h"

bool launch_token_accepted(int count, char** arguments) {
    return count > 1 && arguments[1] != nullptr && std::strstr(arguments[1], KELPWAR_LAUNCH_TOKEN) != nullptr;
}

// Every argument is tested against every switch by substring, the program path and the
// token argument included; a switch only ever sets, so order and repeats do not matter.
void parse_options(int count, char** arguments) {
    settings.sound_enabled = 0;
    for (int i = 0; i < count; ++i) {
        const char* argument = arguments[i];
        if (argument == nullptr) continue;
        if (std::strstr(argument, KELPWAR_SWITCH_SW)) launch_options.video_flags |= SDL_SWSURFACE;
        if (std::strstr(argument, KELPWAR_SWITCH_HW)) launch_options.video_flags |= SDL_HWSURFACE;
        if (std::strstr(argument, KELPWAR_SWITCH_DB)) launch_options.video_flags |= SDL_DOUBLEBUF;
        if (std::strstr(argument, KELPWAR_SWITCH_FS)) launch_options.video_flags |= SDL_FULLSCREEN;
        if (std::strstr(argument, KELPWAR_SWITCH_SND)) settings.sound_enabled = 1;
        if (std::strstr(argument, KELPWAR_SWITCH_EF1)) launch_options.effect1 = 1;
        if (std::strstr(argument, KELPWAR_SWITCH_EF2)) launch_options.effect2 = 1;
    }
}
