/*
 * Swaps one decoration for another as the ambiance changes, driving the base spawner's prefab,
 * instance, Clean and Spawn from the ambiance's entry.
 */
#include "meta/ambiances/AmbiancePrefabSpawner.h"

#include "meta/ambiances/AmbianceController.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"

namespace gr {

void AmbiancePrefabSpawner::Awake() {
    // Not the plain spawner's Awake: what to spawn comes from the ambiance.
    if (AmbianceController* controller = AmbianceController::Instance()) {
        changeSub = controller->OnAmbianceChange.Subscribe([this] { OnAmbianceChange(); });
        // The subscription reports later applications only, so an ambiance already in use is
        // picked up by this direct call.
        OnAmbianceChange();
    }
}

void AmbiancePrefabSpawner::OnAmbianceChange() {
    const AmbianceController* controller = AmbianceController::Instance();
    const AmbianceDef* ambiance = controller ? controller->CurrentAmbianceToUse() : nullptr;
    if (ambiance == nullptr) return;
    const SpecialPrefabDef* sp = ambiance->GetSpecialPrefab(prefabId);
    if (sp == nullptr) return;
    // With the same template the decoration stays where it is, even if the new entry has other
    // offsets.
    if (instance && sp->prefab == prefab) return;
    Clean();
    prefab = sp->prefab;
    const float v = Random::Shared().Value();
    Spawn();
    if (Transform* spawned = instance.Get()) {
        spawned->SetLocalPosition(sp->offsetMin + v * (sp->offsetMax - sp->offsetMin));
    }
}

}  // namespace gr
