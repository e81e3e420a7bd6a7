#include "toolkit/util/ExternalLinks.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

#include "platform/engine/Log.h"

#if !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>

extern char** environ;
#endif

namespace gr {

namespace {

IExternalLinks* backend = nullptr;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

bool RefuseUnlessWebLink(const std::string& url) {
    if (IsWebLink(url)) return false;
    Log::Error("Refused to open {0}: only http and https links are opened", url);
    return true;
}

}  // namespace

bool IsWebLink(std::string_view url) {
    size_t rest = 0;
    if (StartsWithNoCase(url, "https://")) {
        rest = 8;
    } else if (StartsWithNoCase(url, "http://")) {
        rest = 7;
    } else {
        return false;
    }
    // A host must follow: "https://" alone, or a path, query or fragment right away, is no link.
    if (rest == url.size() || url[rest] == '/' || url[rest] == '?' || url[rest] == '#') return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7f;
    });
}

void ExternalLinks::SetBackend(IExternalLinks* links) {
    backend = links;
}

IExternalLinks* ExternalLinks::Backend() {
    return backend;
}

bool ExternalLinks::Open(const std::string& url) {
    if (backend == nullptr) {
        Log::Error("No external link opener set, {0} not opened", url);
        return false;
    }
    return backend->Open(url);
}

// ---- DesktopExternalLinks -----------------------------------------------------------------------------

DesktopExternalLinks::DesktopExternalLinks(std::string program) : program(std::move(program)) {}

DesktopExternalLinks::~DesktopExternalLinks() {
    CollectFinished();
}

#if defined(__EMSCRIPTEN__)

bool DesktopExternalLinks::Open(const std::string& url) {
    if (RefuseUnlessWebLink(url)) return false;
    Log::Error("{0} cannot be started in this build, {1} not opened", program, url);
    return false;
}

void DesktopExternalLinks::WaitForAll() {}

void DesktopExternalLinks::CollectFinished() {}

#else

static_assert(sizeof(pid_t) == sizeof(int), "process ids are kept as int");

bool DesktopExternalLinks::Open(const std::string& url) {
    CollectFinished();
    if (RefuseUnlessWebLink(url)) return false;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::string programArg = program;
    std::string urlArg = url;
    char* argv[] = {programArg.data(), urlArg.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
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

#endif

// ---- BrowserExternalLinks -----------------------------------------------------------------------------

BrowserExternalLinks::BrowserExternalLinks(OpenInBrowserHook openInBrowser)
    : openInBrowser(std::move(openInBrowser)) {}

bool BrowserExternalLinks::Open(const std::string& url) {
    if (RefuseUnlessWebLink(url)) return false;
    if (!openInBrowser) {
        Log::Error("No browser hook set, {0} not opened", url);
        return false;
    }
    openInBrowser(url);
    return true;
}

}  // namespace gr
