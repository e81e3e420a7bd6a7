#pragma once

// LocalAnalytics: the analytics service of this build. Every call becomes one JSON line appended to
// "analytics.jsonl" in the persistent folder, and is handed to the listeners of onEvent (the headless run's
// event log copies them from there). Nothing leaves the machine.
//
//   LocalAnalytics analytics;                    // owned by the app for the whole run
//   auto sub = analytics.onEvent.Subscribe([&](const AnalyticsEvent& e) { eventLog.Write(...); });
//   analytics.SetBuildVersion(version.GetVersionName());
//
// A line: {"t": unscaled seconds, "build": version, then the event's fields (AnalyticsEvent::ToJson)}; the
// build is left out until it has been set. The line is made on the game thread and appended off it
// (BackgroundWork: natively a worker thread), in order; Flush() waits for what is on its way (the
// application calls it on pause and before exit; the destructor does too).
//
// Size: before a line would take the file past the limit (1 MB), the file becomes "analytics.jsonl.1"
// (replacing an older one) and a new file starts; so at most two files, neither over the limit (except a
// single line longer than the limit, written alone in its file).
//
// Failures (folder not writable, disk full) are logged once per run of failures, never thrown; the event
// still reaches the listeners and the next event tries the file again. The file follows the persistent
// folder if that moves (tests, --save-dir).

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "platform/analytics/AnalyticsService.h"
#include "platform/engine/Event.h"

namespace gr {

class LocalAnalytics : public AnalyticsService {
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr const char* kOldFileName = "analytics.jsonl.1";
    static constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;

    explicit LocalAnalytics(std::uintmax_t maxFileBytes = kMaxFileBytes);
    ~LocalAnalytics() override;
    LocalAnalytics(const LocalAnalytics&) = delete;
    LocalAnalytics& operator=(const LocalAnalytics&) = delete;

    void SetBuildVersion(std::string_view version) override;
    void ProgressionEvent(ProgressionStatus status, std::string_view progression) override;
    void ProgressionEvent(ProgressionStatus status, std::string_view progression, int score) override;
    void DesignEvent(std::string_view eventName) override;
    void DesignEvent(std::string_view eventName, float value) override;

    const std::string& BuildVersion() const { return buildVersion; }
    // Off: events only go to the listeners (tests of other parts that want no file).
    void SetFileEnabled(bool enabled);
    // Lines written and failed so far: all of them after Flush().
    long long LinesWritten() const { return linesWritten; }
    long long WriteFailures() const { return writeFailures; }
    void Flush();

    // Raised for every call, after its line was written (or failed to be).
    Event<const AnalyticsEvent&> onEvent;

private:
    // The open file, touched only by the background jobs (one at a time, in order).
    struct Writer {
        std::ofstream file;
        std::string openPath;  // the file `file` writes, empty when closed
        std::uintmax_t fileBytes = 0;

        // Empty when the line was appended, else why not.
        std::string WriteLine(const std::string& folder, const std::string& path, const std::string& oldPath,
                              const std::string& line, std::uintmax_t maxBytes);
        bool OpenFile(const std::string& folder, const std::string& path);
        void CloseFile();
    };

    void Record(const AnalyticsEvent& event);
    void Written(const std::string& error);

    std::uintmax_t maxBytes;
    std::string buildVersion;
    bool fileEnabled = true;
    std::shared_ptr<Writer> writer = std::make_shared<Writer>();
    long long linesWritten = 0;
    long long writeFailures = 0;
    bool failing = false;
};

}  // namespace gr
