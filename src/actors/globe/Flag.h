#pragma once

// A flag planted on a round's target, in the colours of the contestant who planted it.

#include <memory>
#include <vector>

#include "core/CoreDef.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Renderer.h"

namespace gr {

class GameObject;
class GeoTargetMarker;
class ParticleSystem;

class Flag : public Component {
public:
    Ref<GeoTargetMarker> marker;
    Ref<GameObject> flagObject;
    std::shared_ptr<const Material> referenceMaterial;
    std::vector<Ref<Renderer>> renderers;
    std::vector<Ref<SpriteRenderer>> sprites;
    std::vector<Ref<ParticleSystem>> particleSystems;

    // One new material from the reference one, coloured def.color, for every renderer; sprites and
    // particles take the colour too.
    void Setup(const OpponentDef& def);
    void SetFlagVisible(bool visible);
};

}  // namespace gr
