#pragma once

// A visual effect template: an animator to trigger, particle systems to start, an optional sound and an
// optional camera trigger. Playing makes a copy of the template (from its pool when it is pooled) and plays
// the copy, so the template itself never changes:
//
//   FX::TryPlayInstance(def.eliminationFx, contestant->transform(), matchRoot);  // by template name
//   fx->PlayInstance(spawnAt, parent);                                           // a copy of fx's template
//
// The copy goes under otherParent (default: spawnerObj, default: defaultSpawningCont) at spawnerObj's world
// pose; with neither it sits at the scene root at the origin.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace gr {

class Animator;
class ParticleSystem;
class Transform;

class FX : public Component {
public:
    // The sound played with the effect: given the effect's transform, starts the sound and returns its
    // playing instance (or null). The sound effects service provides it.
    using SoundFx = std::function<Component*(Transform* parent)>;

    Ref<Animator> animator;
    std::vector<Ref<ParticleSystem>> particlesArray;
    // Bright blobs that flash where the effect happens: left out under reduced motion.
    std::vector<Ref<ParticleSystem>> flashParticles;
    Ref<ParticleSystem> particles;
    SoundFx soundFx;
    std::string
        cameraTrigger;  // fired on the main camera's FXCamAnimator; empty: none; never under reduced motion
    Ref<Transform> defaultSpawningCont;
    Ref<Component> SfxInstance;  // the sound of the last play

    // Plays a copy of the template this FX was instantiated from; returns the copy's FX.
    FX* PlayInstance(Transform* spawnerObj = nullptr, Transform* otherParent = nullptr);
    // Plays a copy of the template fx; nothing (null) when fx is empty.
    static FX* TryPlayInstance(std::string_view fx, Transform* spawnerObj = nullptr,
                               Transform* otherParent = nullptr);
    FX* PlayNow() { return PlayInstance(); }

    void PlayInternal();
    void PlayParticles();
    void StopParticles();

private:
    static FX* PlayTemplate(std::string_view fxTemplate, Transform* spawnerObj, Transform* otherParent);
};

}  // namespace gr
