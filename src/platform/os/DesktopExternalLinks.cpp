/*
 * Starts one child process per accepted link and keeps its id in children until waitpid has
 * collected it. Open() and the destructor poll without blocking, while WaitForAll() blocks; a
 * child that has ended stays a zombie until one of them runs.
 */
#include "platform/os/DesktopExternalLinks.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/engine/Log.h"

extern char** environ;

namespace gr {

static_assert(sizeof(pid_t) == sizeof(int), "process ids are kept as int");

DesktopExternalLinks::DesktopExternalLinks(std::string program) : program(std::move(program)) {}

DesktopExternalLinks::~DesktopExternalLinks() {
    // Programs still running are not waited for and outlive this object.
    CollectFinished();
}

bool DesktopExternalLinks::Open(const std::string& url) {
    CollectFinished();
    if (!AcceptWebLink(url)) return false;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // argv takes non-const char pointers, hence these copies, which must live until the spawn call
    // returns.
    std::string programArg = program;
    std::string urlArg = url;
    char* argv[] = {programArg.data(), urlArg.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, so strerror gets rc, not errno.
    if (rc != 0) {
        Log::Error("Could not start {0} to open {1}: {2}", program, url, std::strerror(rc));
        return false;
    }
    children.push_back(static_cast<int>(pid));
    return true;
}

void DesktopExternalLinks::WaitForAll() {
    for (int pid : children) {
        int status = 0;
        // A signal can interrupt the wait, so EINTR retries; another error, such as a child
        // already collected, ends the loop.
        while (waitpid(static_cast<pid_t>(pid), &status, 0) < 0 && errno == EINTR) {
        }
    }
    children.clear();
}

void DesktopExternalLinks::CollectFinished() {
    std::erase_if(children, [](int pid) {
        int status = 0;
        // Done (its id comes back) or not ours any more (-1): either way nothing is left to collect.
        return waitpid(static_cast<pid_t>(pid), &status, WNOHANG) != 0;
    });
}

}  // namespace gr
