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
// onSaved is raised after each document that reached the folder (the headless event log records it).

#include <ctime>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/engine/Event.h"
#include "platform/engine/Log.h"
#include "toolkit/save/JsonSerializer.h"
#include "toolkit/save/PersitantDataUtils.h"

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
        : dataPath(std::move(dataPath)), utcClock([] { return std::time(nullptr); }) {}
    virtual ~SavedDataController() = default;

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

    // Raises onStoredPlayerDataUpdated, then writes the whole record. True when the file now holds it.
    bool SaveData();
    // Fresh data, saved.
    void ResetData() {
        savedData = GetInitialData();
        SaveData();
    }

    Event<> onStoredPlayerDataUpdated;
    Event<> onSaved;

    // Saves that failed in a row since the last one that succeeded.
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

    std::optional<DataType> savedData;
    bool unreadableFileInPlace = false;  // an unreadable file still sits at dataPath: never save over it
    int failedSavesInARow = 0;
};

template <class DataType, class Serializer>
DataType SavedDataController<DataType, Serializer>::LoadData() {
    Log::Info("Loading {0}", PersitantDataUtils::GetFullPersitantPath(dataPath));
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
    std::string error;
    if (!PersitantDataUtils::SaveData<DataType, Serializer>(dataPath, record, &error)) {
        ++failedSavesInARow;
        Log::Error(
            "Cannot save the data to {0}: {1}. The game goes on with the data in memory; the next save "
            "tries again.",
            PersitantDataUtils::GetFullPersitantPath(dataPath), error);
        return false;
    }
    if (failedSavesInARow > 0)
        Log::Info("Saved data written again after {0} failed saves", failedSavesInARow);
    failedSavesInARow = 0;
    detail::RaiseGuarded(onSaved, "onSaved");
    return true;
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
