// The launcher's command line: the installed game's folders, and a recorded run to watch or time
// instead of the window.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "launch_words.h"
#include "launcher/launcher.h"

namespace {

// With --watch FILE: where in the run watching starts (the game's own word).
const char* const AT_SWITCH = "--at";

}  // namespace

std::string absolute_path(const std::string& path, const std::string& folder) {
    if (path.empty() || path[0] == '/' || folder.empty()) return path;
    std::string relative = path;
    // "./x" is x: the folder the player was in needs no "." in its name.
    while (relative.size() > 2 && relative.compare(0, 2, "./") == 0) relative.erase(0, 2);
    return folder.back() == '/' ? folder + relative : folder + "/" + relative;
}

LauncherCommand read_command_line(const std::vector<std::string>& arguments, const std::string& folder) {
    LauncherCommand command;
    size_t next = 1;
    if (arguments.size() >= 4 && arguments[1] == INSTALLED_SWITCH) {
        command.installed = true;
        command.installation = Installation{arguments[2], arguments[3]};
        next = 4;
    }
    for (; next < arguments.size(); ++next) {
        const std::string& word = arguments[next];
        if (word != KELPWAR_SWITCH_WATCH && word != KELPWAR_SWITCH_TIME) continue;
        command.playback = word;
        if (next + 1 >= arguments.size() || arguments[next + 1].empty()) {
            command.error = word + " needs the file of a recording after it.";
        } else {
            command.recording = absolute_path(arguments[next + 1], folder);
            // Watching may start later into the run: "--at TIME" right after the file.
            if (word == KELPWAR_SWITCH_WATCH && next + 3 < arguments.size() && arguments[next + 2] == AT_SWITCH)
                command.at = arguments[next + 3];
        }
        break;  // one recording; whatever else follows it is ignored
    }
    return command;
}

std::vector<std::string> playback_arguments(const LauncherOptions& options, const LauncherCommand& command) {
    std::vector<std::string> arguments = game_arguments(options);
    arguments.push_back(command.playback);
    arguments.push_back(command.recording);
    if (!command.at.empty()) {
        arguments.push_back(AT_SWITCH);
        arguments.push_back(command.at);
    }
    return arguments;
}

bool recording_readable(const std::string& path, std::string& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = "Cannot read the recording " + path + ": " + std::strerror(errno) + ".";
        return false;
    }
    struct stat info {};
    const bool file = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    ::close(fd);
    if (!file) error = "Cannot read the recording " + path + ": it is not a file.";
    return file;
}
