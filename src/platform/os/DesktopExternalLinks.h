#pragma once

// The Linux desktop's link opener: "<program> <url>" (xdg-open by default) started directly with
// posix_spawnp and an argument list, no shell in between, so nothing in the link is ever read as a command;
// stdin from /dev/null. Web links only (AcceptWebLink). The game does not wait for the program; finished
// ones are collected at the next Open and when this object goes. Native build only.
//
//   static DesktopExternalLinks links;  ExternalLinks::SetBackend(&links);   // the app, at start-up

#include <string>
#include <vector>

#include "platform/engine/ExternalLinkOpener.h"

namespace gr {

class DesktopExternalLinks final : public IExternalLinks {
public:
    explicit DesktopExternalLinks(std::string program = "xdg-open");
    ~DesktopExternalLinks() override;
    DesktopExternalLinks(const DesktopExternalLinks&) = delete;
    DesktopExternalLinks& operator=(const DesktopExternalLinks&) = delete;

    // A program that cannot be started: the error "Could not start {0} to open {1}: {2}".
    bool Open(const std::string& url) override;

    // Blocks until every program started so far has ended (tests).
    void WaitForAll();
    int RunningCount() const { return static_cast<int>(children.size()); }

private:
    void CollectFinished();

    std::string program;
    std::vector<int> children;  // process ids not yet collected
};

}  // namespace gr
