/*
 * Records analytics events as JSON lines in a local file and passes them on to the listeners. The
 * service methods fill an AnalyticsEvent and hand it to Record, which builds the line and posts
 * the write to BackgroundWork; Written then counts the outcome. Posted jobs share the writer with
 * this object, which closes the file itself only after a Flush, when no job of its own is pending.
 */
#include "platform/analytics/LocalAnalytics.h"

#include <filesystem>
#include <system_error>

#include "platform/engine/BackgroundWork.h"
#include "platform/engine/Log.h"
#include "platform/engine/PersistentFolder.h"
#include "platform/engine/Time.h"

namespace gr {

namespace fs = std::filesystem;

LocalAnalytics::LocalAnalytics(std::uintmax_t maxFileBytes) : maxBytes(maxFileBytes) {}

LocalAnalytics::~LocalAnalytics() {
    Flush();  // every `done` of ours is delivered before we go
    writer->CloseFile();
}

void LocalAnalytics::Flush() {
    BackgroundWork::Current().Flush();
}

void LocalAnalytics::SetFileEnabled(bool enabled) {
    fileEnabled = enabled;
    if (!enabled) {
        // Pending lines go out before the file is closed; a job running later would open it again.
        Flush();
        writer->CloseFile();
    }
}

void LocalAnalytics::SetBuildVersion(std::string_view version) {
    // Set before Record, so the build event's own line already carries the "build" field.
    buildVersion = std::string(version);
    AnalyticsEvent e;
    e.type = AnalyticsEvent::Type::Build;
    e.version = buildVersion;
    Record(e);
}

void LocalAnalytics::ProgressionEvent(ProgressionStatus status, std::string_view progression) {
    AnalyticsEvent e;
    e.type = AnalyticsEvent::Type::Progression;
    e.status = status;
    e.progression = std::string(progression);
    Record(e);
}

void LocalAnalytics::ProgressionEvent(ProgressionStatus status, std::string_view progression, int score) {
    AnalyticsEvent e;
    e.type = AnalyticsEvent::Type::Progression;
    e.status = status;
    e.progression = std::string(progression);
    e.score = score;
    Record(e);
}

void LocalAnalytics::DesignEvent(std::string_view eventName) {
    AnalyticsEvent e;
    e.type = AnalyticsEvent::Type::Design;
    e.name = std::string(eventName);
    Record(e);
}

void LocalAnalytics::DesignEvent(std::string_view eventName, float value) {
    AnalyticsEvent e;
    e.type = AnalyticsEvent::Type::Design;
    e.name = std::string(eventName);
    e.value = value;
    Record(e);
}

void LocalAnalytics::Record(const AnalyticsEvent& event) {
    if (fileEnabled) {
        nlohmann::ordered_json line;
        line["t"] = std::strtod(detail::FormatFloat(Time::unscaledTime(), 9).c_str(), nullptr);
        if (!buildVersion.empty()) line["build"] = buildVersion;
        const nlohmann::ordered_json fields = event.ToJson();
        // The event's fields follow the time and build, for example
        // {"t":12.5,"build":"0.1","type":"design","name":"target_Target"}.
        for (const auto& [key, value] : fields.items()) line[key] = value;
        // Names come from game data; replace rather than throw on a byte sequence that is not UTF-8.
        std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
        // Where the file is, read now: the persistent folder may be pointed elsewhere later.
        const std::string folder = PersistentFolder::Path();
        const std::string path = PersistentFolder::FullPath(kFileName);
        const std::string oldPath = PersistentFolder::FullPath(kOldFileName);
        IBackgroundWork& work = BackgroundWork::Current();
        work.Deliver();
        // The job works on copies and its own handle to the writer; only the completion callback
        // uses this, which is why the destructor has to flush first.
        work.Post([w = writer, folder, path, oldPath, text = std::move(text),
                   max = maxBytes] { return w->WriteLine(folder, path, oldPath, text, max); },
                  [this](const std::string& error) { Written(error); });
    }
    // Listeners get the event even when the file is disabled.
    onEvent.Invoke(event);
}

void LocalAnalytics::Written(const std::string& error) {
    if (error.empty()) {
        ++linesWritten;
        failing = false;
        return;
    }
    ++writeFailures;
    // Only the first failure in a row is logged. Fail, fail, success, fail logs two warnings,
    // while writeFailures reaches 3.
    if (!failing) Log::Warning("Analytics events not written to {0}: {1}", kFileName, error);
    failing = true;
}

bool LocalAnalytics::Writer::OpenFile(const std::string& folder, const std::string& path) {
    // An open file is reused from line to line; a different path closes it and starts on the new
    // one.
    if (file.is_open() && path == openPath) return true;
    CloseFile();
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) fs::create_directories(folder, ec);
    if (ec) return false;
    const std::uintmax_t size = fs::file_size(path, ec);
    // A file that does not exist yet makes file_size fail and counts as empty; an existing one is
    // appended to and counted from its present size.
    fileBytes = ec ? 0 : size;
    file.open(path, std::ios::out | std::ios::app | std::ios::binary);
    if (!file.is_open()) return false;
    openPath = path;
    return true;
}

void LocalAnalytics::Writer::CloseFile() {
    if (file.is_open()) file.close();
    file.clear();
    openPath.clear();
    fileBytes = 0;
}

std::string LocalAnalytics::Writer::WriteLine(const std::string& folder, const std::string& path,
                                              const std::string& oldPath, const std::string& line,
                                              std::uintmax_t maxBytes) {
    auto fail = [this](std::string why) {
        CloseFile();
        return why;
    };
    if (!OpenFile(folder, path)) return fail("cannot open the file");
    // Checked before writing: with a limit of 1000 and 990 bytes present, a 20-byte line goes to a
    // new file. An empty file takes a line of any length, so a line longer than the limit is still
    // written.
    if (fileBytes > 0 && fileBytes + line.size() > maxBytes) {
        // Copied because CloseFile clears openPath. The file is closed first since Windows can
        // refuse to rename an open one.
        const std::string current = openPath;
        CloseFile();
        std::error_code ec;
        fs::rename(current, oldPath, ec);
        if (ec) return fail("cannot roll the file over (" + ec.message() + ")");
        if (!OpenFile(folder, path)) return fail("cannot open the file");
    }
    file.write(line.data(), static_cast<std::streamsize>(line.size()));
    // Flushed so that an error held back by buffering shows in good() for this line, before its
    // bytes are counted.
    file.flush();
    if (!file.good()) return fail("write failed");
    fileBytes += line.size();
    return {};
}

}  // namespace gr
