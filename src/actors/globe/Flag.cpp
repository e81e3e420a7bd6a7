/*
 * Gives a flag's renderers, sprites and particle systems one contestant colour and switches its
 * object on or off.
 */
#include "actors/globe/Flag.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ParticleSystem.h"

namespace gr {

void Flag::Setup(const OpponentDef& def) {
    // Works on a copy, so the shared reference material keeps its own colour for other flags.
    auto material =
        referenceMaterial ? std::make_shared<Material>(*referenceMaterial) : std::make_shared<Material>();
    material->color = def.color;
    for (const Ref<Renderer>& r : renderers)
        if (r) r->material = material;
    for (const Ref<SpriteRenderer>& s : sprites)
        if (s) s->color = def.color;
    for (const Ref<ParticleSystem>& p : particleSystems)
        if (p) p->startColor = def.color;
}

void Flag::SetFlagVisible(bool visible) {
    if (GameObject* flag = flagObject.Get()) flag->SetActive(visible);
}

}  // namespace gr
