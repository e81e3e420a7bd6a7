#pragma once

// Owner of the player's record. Nobody keeps a copy: read and change it through SavedData(), then SaveData().
//
//   SavedDataController saves("SavedData.json");      // a file name inside PersistentFolder::Path()
//   saves.SavedData().inventory.AddReward(SavedDataTUType::CURRENCY, 10);
//   saves.SaveData();
//
// The record is loaded on first access. No file: fresh data, written at once. A file that cannot be read or
// parsed is moved aside (PersitantDataUtils::MoveAside) before fresh data replaces it, and the log says
// where it went; if it cannot be moved, nothing is saved over it until it can. A save that fails is logged;
// the game goes on with the record in memory, and the next save writes the whole record again.
//
// onSaved is raised after each document that reached the folder: the web build syncs its IndexedDB-backed
// folder there.

#include <ctime>
#include <functional>
#include <optional>
#include <string>

#include "meta/save/SavedData.h"
#include "platform/engine/Event.h"

namespace gr {

class SavedDataController {
public:
    static constexpr const char* kDefaultDataPath = "SavedData.json";

    explicit SavedDataController(std::string dataPath = kDefaultDataPath);

    // File name inside the persistent folder; set before the first access.
    std::string dataPath;
    // Fresh data starts with vibration off on Android; the app sets this from the platform it runs on.
    bool runsOnAndroid = false;

    // The record, loaded on first access (or whenever none is held).
    gr::SavedData& SavedData();
    // Replaces the held record without saving.
    void SetSavedData(gr::SavedData record);
    bool HasData() const { return savedData.has_value(); }

    gr::SavedData LoadData();
    gr::SavedData GetInitialData() const;
    void FillInitialData(gr::SavedData& record) const;

    // Raises onStoredPlayerDataUpdated, then writes the whole record. True when the file now holds it.
    bool SaveData();
    // Fresh data, saved.
    void ResetData();

    Event<> onStoredPlayerDataUpdated;
    Event<> onSaved;

    // Saves that failed in a row since the last one that succeeded.
    int FailedSavesInARow() const { return failedSavesInARow; }

    // The clock that dates a file moved aside; tests replace it.
    std::function<std::time_t()> utcClock;

private:
    // Moves an unreadable file out of the way before the first save over it; false while it cannot.
    bool KeepUnreadableFile();

    std::optional<gr::SavedData> savedData;
    bool unreadableFileInPlace = false;  // an unreadable file still sits at dataPath: never save over it
    int failedSavesInARow = 0;
};

}  // namespace gr
