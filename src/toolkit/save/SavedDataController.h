#pragma once

// Owner of one saved record of any type with a JsonSerializer. Nobody keeps a copy: read and change the
// record through SavedData(), then SaveData(). A game derives from it for its record and overrides
// FillInitialData, the one thing that differs between records: what fresh data holds.
//
//   class OptionsSaves : public toolkit::SavedDataController<Options> {
//       void FillInitialData(Options& record) const override { record.volume = 0.8f; }
//   };
//
// The record is loaded on first access. No file: fresh data, written at once. A file that cannot be read or
// parsed is moved aside (PersitantDataUtils::MoveAside) before fresh data replaces it, and the log says
// where it went; if it cannot be moved, nothing is saved over it until it can. A save that fails is logged;
// the game goes on with the record in memory, and the next save writes the whole record again.
//
// The record is serialised at once, but the text reaches the disk through the installed deferred writer
// (DeferredFiles.h): natively a writer thread, so that no frame waits for the disk, and only the newest
// text of a burst is written. A write that fails there is logged and counted when its outcome comes back
// (at the next save or a Flush). Flush() waits for the disk; it runs before the file is loaded, when the
// application goes to the background or quits, and when the controller goes.
//
// onSaved is raised after each document written, or handed to the writer thread (the headless event log
// records it).

#include <ctime>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/engine/DeferredFiles.h"
#include "platform/engine/Event.h"
#include "platform/engine/Log.h"
#include "toolkit/save/JsonSerializer.h"
#include "toolkit/save/PersitantDataUtils.h"
#include "toolkit/util/ApplicationEvents.h"

namespace gr::toolkit {

namespace detail {

// A failing listener must not cost the player a save.
inline void RaiseGuarded(const Event<>& event, const char* name) {
    try {
        event.Invoke();
    } catch (const std::exception& e) {
        Log::Error("A listener of {0} failed: {1}", name, e.what());
    } catch (...) {
        Log::Error("A listener of {0} failed", name);
    }
}

}  // namespace detail

template <class DataType, class Serializer = JsonSerializer<DataType>>
class SavedDataController {
public:
    explicit SavedDataController(std::string dataPath)
        : dataPath(std::move(dataPath)), utcClock([] { return std::time(nullptr); }) {
        // The system may end a paused application without another word.
        pauseNotice = ApplicationEvents::onApplicationPause.Subscribe([this](bool pause) {
            if (pause) Flush();
        });
        quitNotice = ApplicationEvents::onApplicationQuit.Subscribe([this] { Flush(); });
    }
    // The writes it queued are finished and their outcomes delivered while it still exists.
    virtual ~SavedDataController() { Flush(); }
    SavedDataController(const SavedDataController&) = delete;
    SavedDataController& operator=(const SavedDataController&) = delete;

    // File name inside the persistent folder; set before the first access.
    std::string dataPath;

    // The record, loaded on first access (or whenever none is held).
    DataType& SavedData() {
        if (!savedData) savedData = LoadData();
        return *savedData;
    }
    // Replaces the held record without saving.
    void SetSavedData(DataType record) { savedData = std::move(record); }
    bool HasData() const { return savedData.has_value(); }

    DataType LoadData();
    // A freshly constructed record passed through FillInitialData.
    DataType GetInitialData() const {
        DataType record{};
        FillInitialData(record);
        return record;
    }
    // What fresh data holds beyond a default-constructed record; nothing by default.
    virtual void FillInitialData(DataType& /*record*/) const {}

    // Raises onStoredPlayerDataUpdated, then writes the whole record. True when the file now holds it or
    // its text is queued for the writer thread.
    bool SaveData();
    // Returns once every save queued so far has reached the disk or failed (and was logged).
    void Flush() { DeferredFiles::Current().Flush(); }
    // Fresh data, saved.
    void ResetData() {
        savedData = GetInitialData();
        SaveData();
    }

    Event<> onStoredPlayerDataUpdated;
    Event<> onSaved;

    // Saves that failed in a row since the last one that succeeded. A queued save counts once its outcome
    // is known: Flush() first for the final word.
    int FailedSavesInARow() const { return failedSavesInARow; }

    // Writes and removes a probe file next to the record's ("<dataPath>.probe"), the way a save writes. When
    // that fails, warns that progress cannot be kept and returns false; the game goes on, and each save is
    // still tried and logged. Called once at start, before any progress is made.
    bool CheckSavesCanBeKept();

    // The clock that dates a file moved aside; tests replace it.
    std::function<std::time_t()> utcClock;

private:
    // Moves an unreadable file out of the way before the first save over it; false while it cannot.
    bool KeepUnreadableFile();
    // The outcome of one write that reached the durable writer.
    void WriteFinished(const std::string& path, bool written, const std::string& error);

    std::optional<DataType> savedData;
    bool unreadableFileInPlace = false;  // an unreadable file still sits at dataPath: never save over it
    int failedSavesInARow = 0;
    // Set by WriteFinished while SaveData queues: a writer that writes at once has answered.
    std::optional<bool> answeredAtOnce;
    bool queueing = false;
    Subscription pauseNotice;
    Subscription quitNotice;
};

template <class DataType, class Serializer>
DataType SavedDataController<DataType, Serializer>::LoadData() {
    Log::Info("Loading {0}", PersitantDataUtils::GetFullPersitantPath(dataPath));
    Flush();  // a save of this run still on its way is what the file is about to hold
    // Members the file lacks keep the values fresh data would have.
    DataType record = GetInitialData();
    std::string problem;
    if (PersitantDataUtils::LoadData<DataType, Serializer>(dataPath, record, &problem)) {
        unreadableFileInPlace = false;
        return record;
    }

    if (problem.empty()) {
        Log::Info("No saved data yet: starting with fresh data");
    } else {
        Log::Error("The saved data cannot be read: {0}", problem);
        unreadableFileInPlace = true;  // the next save moves it aside before writing
    }
    savedData = GetInitialData();
    SaveData();
    return *savedData;
}

template <class DataType, class Serializer>
bool SavedDataController<DataType, Serializer>::SaveData() {
    detail::RaiseGuarded(onStoredPlayerDataUpdated, "onStoredPlayerDataUpdated");
    DataType& record = SavedData();
    if (!KeepUnreadableFile()) {
        ++failedSavesInARow;
        return false;
    }
    IDeferredFiles& files = DeferredFiles::Current();
    files.Deliver();  // earlier outcomes first, so that the log keeps their order
    std::string error;
    const std::optional<std::string> path = PersitantDataUtils::PrepareFolder(dataPath, &error);
    if (!path) {
        WriteFinished(PersitantDataUtils::GetFullPersitantPath(dataPath), false, error);
        return false;
    }
    answeredAtOnce.reset();
    queueing = true;
    files.Replace(
        *path, Serializer::ToJson(record),
        [this, at = *path](bool written, const std::string& why) { WriteFinished(at, written, why); });
    queueing = false;
    if (answeredAtOnce == false) return false;
    detail::RaiseGuarded(onSaved, "onSaved");
    return true;
}

template <class DataType, class Serializer>
void SavedDataController<DataType, Serializer>::WriteFinished(const std::string& path, bool written,
                                                              const std::string& error) {
    if (queueing) answeredAtOnce = written;
    if (!written) {
        ++failedSavesInARow;
        Log::Error(
            "Cannot save the data to {0}: {1}. The game goes on with the data in memory; the next save "
            "tries again.",
            path, error);
        return;
    }
    if (failedSavesInARow > 0)
        Log::Info("Saved data written again after {0} failed saves", failedSavesInARow);
    failedSavesInARow = 0;
}

template <class DataType, class Serializer>
bool SavedDataController<DataType, Serializer>::CheckSavesCanBeKept() {
    const std::string probe = dataPath + ".probe";
    std::string error;
    if (PersitantDataUtils::SaveText(probe, "", &error)) {
        PersitantDataUtils::Remove(probe);
        return true;
    }
    Log::Warning(
        "Progress cannot be kept: {0} cannot be written ({1}). The game goes on with the data in memory; "
        "every save is still tried.",
        PersitantDataUtils::GetFullPersitantPath(dataPath), error);
    return false;
}

template <class DataType, class Serializer>
bool SavedDataController<DataType, Serializer>::KeepUnreadableFile() {
    if (!unreadableFileInPlace) return true;
    Flush();  // nothing may be on its way to the name being moved
    if (!PersitantDataUtils::Exists(dataPath)) {
        unreadableFileInPlace = false;  // gone meanwhile: nothing left to keep
        return true;
    }
    std::string error;
    if (std::optional<std::string> moved = PersitantDataUtils::MoveAside(dataPath, utcClock(), &error)) {
        Log::Warning("The unreadable saved data was moved to {0}", *moved);
        unreadableFileInPlace = false;
        return true;
    }
    Log::Error("The unreadable saved data {0} cannot be moved aside ({1}): nothing is saved over it",
               PersitantDataUtils::GetFullPersitantPath(dataPath), error);
    return false;
}

}  // namespace gr::toolkit
