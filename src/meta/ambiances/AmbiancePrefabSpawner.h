#pragma once

// Keeps the decoration that the ambiance in use names for prefabId: at creation and at every ambiance
// change, when the entry names another template (or nothing is spawned yet), the old decoration is given
// back and the new one spawned at offsetMin + v * (offsetMax - offsetMin), v one uniform draw in [0, 1] of
// the engine's shared generator (so on the segment between the two offsets). Without an entry the current
// decoration stays.

#include <string>

#include "platform/engine/Event.h"
#include "toolkit/pooling/PrefabSpawner.h"

namespace gr {

class AmbiancePrefabSpawner : public PrefabSpawner {
public:
    AmbiancePrefabSpawner() = default;
    explicit AmbiancePrefabSpawner(std::string prefabId) : prefabId(std::move(prefabId)) {}

    std::string prefabId;

    void OnAmbianceChange();

protected:
    void Awake() override;

private:
    Subscription changeSub;
};

}  // namespace gr
