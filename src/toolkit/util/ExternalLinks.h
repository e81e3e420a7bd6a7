#pragma once

// Opening a link outside the game (a store page, a web page), behind a small interface that the app backs
// for its build:
//
//   native   DesktopExternalLinks: runs "xdg-open <url>" itself (posix_spawnp with an argument list, no
//            shell in between, so nothing in the link is ever interpreted as a command);
//   web      BrowserExternalLinks with the app's hook, which calls window.open(url, "_blank", "noopener");
//   tests    RecordingExternalLinks.
//
//   DesktopExternalLinks desktopLinks;                   // the app, at start-up; it must outlive its use
//   ExternalLinks::SetBackend(&desktopLinks);
//   ExternalLinks::Open("https://example.org/game");     // true when the link was handed to the system
//
// The system back ends open web links only (IsWebLink): anything else is refused with the error
// "Refused to open {0}: only http and https links are opened" and nothing runs.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace gr {

class IExternalLinks {
public:
    virtual ~IExternalLinks() = default;
    // True when the link was handed over; false, with the reason logged, otherwise.
    virtual bool Open(const std::string& url) = 0;
};

// "http://" or "https://" (scheme in any case) followed by a host, without spaces or control characters.
bool IsWebLink(std::string_view url);

class ExternalLinks {
public:
    // Not owned; nullptr: links cannot be opened.
    static void SetBackend(IExternalLinks* backend);
    static IExternalLinks* Backend();
    // Through the back end; without one the error "No external link opener set, {0} not opened".
    static bool Open(const std::string& url);
};

// Remembers what it was asked to open and answers `answer`. Checks nothing: it is the game's request that
// tests look at.
class RecordingExternalLinks final : public IExternalLinks {
public:
    bool Open(const std::string& url) override {
        opened.push_back(url);
        return answer;
    }

    std::vector<std::string> opened;
    bool answer = true;
};

// The Linux desktop: "<program> <url>" started directly, stdin from /dev/null. The game does not wait for
// it; finished programs are collected at the next Open and when this object goes.
class DesktopExternalLinks final : public IExternalLinks {
public:
    explicit DesktopExternalLinks(std::string program = "xdg-open");
    ~DesktopExternalLinks() override;
    DesktopExternalLinks(const DesktopExternalLinks&) = delete;
    DesktopExternalLinks& operator=(const DesktopExternalLinks&) = delete;

    bool Open(const std::string& url) override;

    // Blocks until every program started so far has ended (tests).
    void WaitForAll();
    int RunningCount() const { return static_cast<int>(children.size()); }

private:
    void CollectFinished();

    std::string program;
    std::vector<int> children;  // process ids not yet collected
};

// The web build: the page opens the link. The call needs the browser, so the app passes it in.
class BrowserExternalLinks final : public IExternalLinks {
public:
    using OpenInBrowserHook = std::function<void(const std::string& url)>;

    explicit BrowserExternalLinks(OpenInBrowserHook openInBrowser);

    bool Open(const std::string& url) override;

private:
    OpenInBrowserHook openInBrowser;
};

}  // namespace gr
