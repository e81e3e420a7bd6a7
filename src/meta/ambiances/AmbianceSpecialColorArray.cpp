/*
 * Builds the whole new material list on a local copy and hands it over in one call at the end, so
 * the early return changes nothing on the renderer.
 */
#include "meta/ambiances/AmbianceSpecialColorArray.h"

#include "meta/ambiances/AmbianceController.h"
#include "platform/engine/Log.h"
#include "platform/engine/Renderer.h"

namespace gr {

void AmbianceSpecialColorArray::Apply() {
    auto* renderer = GetComponent<Renderer>();
    if (renderer == nullptr) return;
    const AmbianceController* controller = AmbianceController::Instance();
    std::vector<std::shared_ptr<Material>> materials = renderer->GetMaterials();
    for (const MaterialOverride& o : ids) {
        std::shared_ptr<Material> material = controller ? controller->GetSpecialMat(o.specialMatId) : nullptr;
        // Without a controller the first entry already ends here.
        if (!material) {
            // Half a set of materials would look worse than none: leave the renderer as it was.
            Log::Error(this, "AmbianceSpecialColorArray failed to find special material id {0}",
                       o.specialMatId);
            return;
        }
        // Tested after the material, so an unknown id stops everything even when its slot is out
        // of range too. The casts to int let an empty list report -1 as its maximum.
        if (o.rendererIdx < 0 || o.rendererIdx >= static_cast<int>(materials.size())) {
            Log::Error(
                this,
                "AmbianceSpecialColorArray failed to set material at index {0}, renderer max index is {1}",
                o.rendererIdx, static_cast<int>(materials.size()) - 1);
            continue;
        }
        materials[static_cast<size_t>(o.rendererIdx)] = std::move(material);
    }
    renderer->SetMaterials(std::move(materials));
}

}  // namespace gr
