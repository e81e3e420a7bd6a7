/*
 * Binds the toolkit's save controller to the game's record and lets runsOnAndroid change only the
 * vibration default.
 */
#include "meta/save/SavedDataController.h"

#include <utility>

namespace gr {

SavedDataController::SavedDataController(std::string dataPath)
    : toolkit::SavedDataController<gr::SavedData>(std::move(dataPath)) {}

void SavedDataController::FillInitialData(gr::SavedData& record) const {
    if (runsOnAndroid) record.vibrationEnabled = false;
}

}  // namespace gr
