#pragma once

// Colours a particle system with the special colour `id` of the ambiance asked for (not its fire variant):
// at start and at every ambiance change.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

namespace gr {

class ParticleSystem;

class AmbiantParticleColor : public Component {
public:
    AmbiantParticleColor() = default;
    explicit AmbiantParticleColor(std::string id) : id(std::move(id)) {}

    std::string id;
    Ref<ParticleSystem> particles;  // the object's own when not set

    void OnAmbianceChange();

protected:
    void Start() override;

private:
    Subscription changeSub;
};

}  // namespace gr
