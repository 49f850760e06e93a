// Starting the game as its own process, without a shell, and collecting it when it ends.
#include "launcher/launcher.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>

extern char** environ;

pid_t GameStarter::start(const std::string& program, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment) {
    reap(false);
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    envp.reserve(environment.size() + 1);
    for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (posix_spawn_file_actions_init(&actions) != 0) return -1;
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return -1;
    }
    // The game gets the terminal's three streams and nothing of the launcher's window connection.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    // Signals the launcher ignores or blocks are the game's business again.
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    pid_t pid = -1;
    int result = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environment.empty() ? environ : envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // A program that cannot be run (missing, not executable) is not started: posix_spawn has
    // already collected the child that tried.
    if (result != 0) return -1;
    running_.push_back(pid);
    return pid;
}

int GameStarter::reap(bool wait) {
    auto ended = [wait](pid_t pid) {
        for (;;) {
            int status = 0;
            pid_t r = ::waitpid(pid, &status, wait ? 0 : WNOHANG);
            if (r == pid) return true;
            if (r == 0) return false;
            if (errno == EINTR) continue;
            return true;  // not our child any more (collected elsewhere): forget it
        }
    };
    running_.erase(std::remove_if(running_.begin(), running_.end(), ended), running_.end());
    return int(running_.size());
}

int GameStarter::wait_for(pid_t pid) {
    auto ours = std::find(running_.begin(), running_.end(), pid);
    if (ours == running_.end()) return -1;
    running_.erase(ours);
    int status = 0;
    while (::waitpid(pid, &status, 0) != pid) {
        if (errno != EINTR) return -1;
    }
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
