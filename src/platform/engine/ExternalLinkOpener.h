#pragma once

// Opening a link outside the game (a store page, a web page): the interface the platform's openers
// implement (platform/os: DesktopExternalLinks runs xdg-open, BrowserExternalLinks asks the page), and the
// rule they share. The game opens links through the toolkit's ExternalLinks, over the opener the app set.
//
//   RecordingExternalLinks links;  ExternalLinks::SetBackend(&links);   // tests: see what was asked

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

// The system openers open web links only: true for a web link; otherwise false, with the error
// "Refused to open {0}: only http and https links are opened".
bool AcceptWebLink(const std::string& url);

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

}  // namespace gr
