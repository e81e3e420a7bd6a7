/*
 * Looks up a shared working material and puts it into one renderer slot, checking the material
 * first and the slot second, so either failure leaves the renderer unchanged.
 */
#include "meta/ambiances/AmbianceSpecialColor.h"

#include "meta/ambiances/AmbianceController.h"
#include "platform/engine/Log.h"
#include "platform/engine/Renderer.h"

namespace gr {

void AmbianceSpecialColor::Apply() {
    auto* renderer = GetComponent<Renderer>();
    if (renderer == nullptr) return;
    const AmbianceController* controller = AmbianceController::Instance();
    std::shared_ptr<Material> material = controller ? controller->GetSpecialMat(id, allowFlip) : nullptr;
    if (!material) {
        Log::Error(this, "AmbianceSpecialColor failed to find special material id {0}", id);
        return;
    }
    // With 2 materials, indices 0 and 1 pass, while 2 is logged against a maximum of 1.
    if (matIdx < 0 || matIdx >= renderer->MaterialCount()) {
        Log::Error(this,
                   "AmbianceSpecialColor failed to set material at index {0}, renderer max index is {1}",
                   matIdx, renderer->MaterialCount() - 1);
        return;
    }
    // The edit is made on a copy of the list, so the other slots keep their materials.
    std::vector<std::shared_ptr<Material>> materials = renderer->GetMaterials();
    materials[static_cast<size_t>(matIdx)] = std::move(material);
    renderer->SetMaterials(std::move(materials));
}

}  // namespace gr
