#pragma once

// Owner of the player's record (see toolkit::SavedDataController for loading, saving and unreadable files).
//
//   SavedDataController saves("SavedData.json");      // a file name inside PersistentFolder::Path()
//   saves.SavedData().inventory.AddReward(SavedDataTUType::CURRENCY, 10);
//   saves.SaveData();

#include <string>

#include "meta/save/SavedData.h"
#include "toolkit/save/SavedDataController.h"

namespace gr {

class SavedDataController : public toolkit::SavedDataController<gr::SavedData> {
public:
    static constexpr const char* kDefaultDataPath = "SavedData.json";

    explicit SavedDataController(std::string dataPath = kDefaultDataPath);

    // Fresh data starts with vibration off on Android; the app sets this from the platform it runs on.
    bool runsOnAndroid = false;

    void FillInitialData(gr::SavedData& record) const override;
};

}  // namespace gr
