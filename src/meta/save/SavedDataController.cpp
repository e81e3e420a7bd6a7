#include "meta/save/SavedDataController.h"

#include <exception>
#include <utility>

#include "meta/save/PersitantDataUtils.h"
#include "platform/engine/Log.h"

namespace gr {

namespace {

// A failing listener must not cost the player a save.
void RaiseGuarded(const Event<>& event, const char* name) {
    try {
        event.Invoke();
    } catch (const std::exception& e) {
        Log::Error("A listener of {0} failed: {1}", name, e.what());
    } catch (...) {
        Log::Error("A listener of {0} failed", name);
    }
}

}  // namespace

SavedDataController::SavedDataController(std::string dataPath)
    : dataPath(std::move(dataPath)), utcClock([] { return std::time(nullptr); }) {}

gr::SavedData& SavedDataController::SavedData() {
    if (!savedData) savedData = LoadData();
    return *savedData;
}

void SavedDataController::SetSavedData(gr::SavedData record) {
    savedData = std::move(record);
}

gr::SavedData SavedDataController::GetInitialData() const {
    gr::SavedData record;
    FillInitialData(record);
    return record;
}

void SavedDataController::FillInitialData(gr::SavedData& record) const {
    if (runsOnAndroid) record.vibrationEnabled = false;
}

gr::SavedData SavedDataController::LoadData() {
    const std::string path = PersitantDataUtils::GetFullPersitantPath(dataPath);
    Log::Info("Loading {0}", path);
    PersitantDataUtils::ReadResult file = PersitantDataUtils::LoadText(dataPath);
    std::string problem;
    if (file.state == PersitantDataUtils::ReadResult::State::Read) {
        // Members the file lacks keep the values fresh data would have.
        SavedDataReadResult parsed = SavedDataFromJson(file.text, path, GetInitialData());
        if (parsed.ok) {
            unreadableFileInPlace = false;
            return std::move(parsed.record);
        }
        problem = std::move(parsed.error);
    } else if (file.state == PersitantDataUtils::ReadResult::State::Unreadable) {
        problem = path + ": " + file.error;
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

bool SavedDataController::SaveData() {
    RaiseGuarded(onStoredPlayerDataUpdated, "onStoredPlayerDataUpdated");
    gr::SavedData& record = SavedData();
    if (!KeepUnreadableFile()) {
        ++failedSavesInARow;
        return false;
    }
    const std::string text = SavedDataToJson(record);
    std::string error;
    if (!PersitantDataUtils::SaveText(dataPath, text, &error)) {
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
    RaiseGuarded(onSaved, "onSaved");
    return true;
}

void SavedDataController::ResetData() {
    savedData = GetInitialData();
    SaveData();
}

bool SavedDataController::KeepUnreadableFile() {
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

}  // namespace gr
