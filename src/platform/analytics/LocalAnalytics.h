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
// build is left out until it has been set. Each line is flushed as it is written.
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
    long long LinesWritten() const { return linesWritten; }
    long long WriteFailures() const { return writeFailures; }

    // Raised for every call, after its line was written (or failed to be).
    Event<const AnalyticsEvent&> onEvent;

private:
    void Record(const AnalyticsEvent& event);
    bool WriteLine(const std::string& line);
    bool OpenFile();
    void CloseFile();

    std::uintmax_t maxBytes;
    std::string buildVersion;
    bool fileEnabled = true;
    std::ofstream file;
    std::string openPath;  // the file `file` writes, empty when closed
    std::uintmax_t fileBytes = 0;
    long long linesWritten = 0;
    long long writeFailures = 0;
    bool failing = false;
};

}  // namespace gr
