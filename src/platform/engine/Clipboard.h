#pragma once

// Putting text on the system clipboard (the daily result's share button). The platform provides the
// clipboard (platform/os: the window's through GLFW natively, navigator.clipboard on the web); the app
// installs it once it has one. Headless runs have none: SetText then answers false with the reason, and
// the game says it could not copy.
//
//   RecordingClipboard clipboard;  Clipboard::Install(&clipboard);   // tests: see what was copied

#include <string>
#include <string_view>
#include <vector>

namespace gr {

class IClipboard {
public:
    virtual ~IClipboard() = default;
    // True when the text was handed to the system clipboard; false, with the reason in *error, otherwise.
    // The web's copy completes later: true there means the browser took the request.
    virtual bool SetText(std::string_view text, std::string* error) = 0;
};

class Clipboard {
public:
    // Not owned; nullptr uninstalls.
    static void Install(IClipboard* clipboard);
    static IClipboard* Installed();
    // Through the installed clipboard; without one, false with "no clipboard on this platform".
    static bool SetText(std::string_view text, std::string* error = nullptr);
};

// Remembers every text and answers `answer` (with `error` as the reason when false).
class RecordingClipboard final : public IClipboard {
public:
    bool SetText(std::string_view text, std::string* why) override {
        texts.emplace_back(text);
        if (!answer && why) *why = error;
        return answer;
    }

    std::vector<std::string> texts;
    bool answer = true;
    std::string error = "refused by the test";
};

}  // namespace gr
