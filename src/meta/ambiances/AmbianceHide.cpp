/*
 * Matches the sibling renderer's enabled state to the hidden list of the ambiance in use, at start
 * when autoApply is set and again on each OnAmbianceChange.
 */
#include "meta/ambiances/AmbianceHide.h"

#include "meta/ambiances/AmbianceController.h"
#include "platform/engine/Renderer.h"

namespace gr {

void AmbianceHide::Start() {
    AmbianceSpecialBase::Start();
    if (AmbianceController* controller = AmbianceController::Instance()) {
        changeSub = controller->OnAmbianceChange.Subscribe([this] { Apply(); });
    }
}

void AmbianceHide::Apply() {
    auto* renderer = GetComponent<Renderer>();
    const AmbianceController* controller = AmbianceController::Instance();
    const AmbianceDef* ambiance = controller ? controller->CurrentAmbianceToUse() : nullptr;
    // With no ambiance applied yet, the renderer keeps its state until a change event.
    if (renderer == nullptr || ambiance == nullptr) return;
    renderer->SetEnabled(!ambiance->Hides(id));
}

}  // namespace gr
