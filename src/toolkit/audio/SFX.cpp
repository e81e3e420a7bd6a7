/*
 * Spawns a sound object and lets it remove itself. Play builds the object through Instanciate,
 * lays the description's clip and group over its source and starts it; SFXInstance then watches
 * that source in Update and destroys the object once it is no longer playing.
 */
#include "toolkit/audio/SFX.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "toolkit/audio/AudioSource.h"

namespace gr {

SFXInstance* SFX::Play(Transform* parent) const {
    if (customPrefab.empty() && !clip) return nullptr;
    SFXInstance* instance = Instanciate(parent);
    if (instance == nullptr) return nullptr;
    AudioSource* source = instance->audioSource.Get();
    if (source != nullptr) {
        // Fields left empty in the description do not overwrite what the template's source already
        // has.
        if (clip) source->clip = clip;
        if (!group.empty()) source->outputAudioMixerGroup = group;
    }
    const bool hasClip = source != nullptr && source->clip;
    instance->gameObject()->SetName(hasClip ? "SFX_" + source->clip->name : std::string("SFX_noclip"));
    if (source != nullptr) source->Play();
    return instance;
}

SFXInstance* SFX::Instanciate(Transform* parent) const {
    Scene* scene = Scene::Current();
    if (scene == nullptr) return nullptr;
    GameObject* object = nullptr;
    SFXInstance* instance = nullptr;
    if (!customPrefab.empty()) {
        object = scene->templates().Instantiate(customPrefab, parent);
        if (object == nullptr) return nullptr;
        instance = object->GetComponent<SFXInstance>();
        if (instance == nullptr) {
            Log::Error(object, "Template {0} has no SFXInstance", customPrefab);
            // The object has already been built in the scene, and without an SFXInstance nothing
            // here would remove it later.
            Object::Destroy(object);
            return nullptr;
        }
    } else {
        object = scene->CreateObject("SFX", parent);
        auto* source = object->AddComponent<AudioSource>();
        source->spatialBlend = 0.0f;
        source->playOnAwake = true;
        // Added after the source, because Awake finds the source with GetComponent.
        instance = object->AddComponent<SFXInstance>();
        instance->autoDestroyOnEnd = true;
    }
    object->transform()->SetLocalPosition(glm::vec3(0.0f));
    return instance;
}

void SFXInstance::RisingPitchShiftingSemiTone(int n) {
    // Zero steps give the normal pitch of 1, and 12 steps give about 2.01, roughly an octave up.
    if (AudioSource* source = audioSource.Get())
        source->SetPitch(std::pow(kSemiToneRatio, static_cast<float>(n)));
}

int SFXInstance::ScaleSteps(std::span<const int> scale, int count) {
    if (scale.empty()) return 0;
    int n = 0;
    // With majorScale, 3 steps give 2 + 2 + 1 = 5, and 8 steps give the full 12 plus the first 2
    // again, 14. A zero or negative count gives 0.
    for (int i = 0; i < count; ++i) n += scale[static_cast<size_t>(i) % scale.size()];
    return n;
}

void SFXInstance::RisingPitchShiftingScale(std::span<const int> scale, int count) {
    RisingPitchShiftingSemiTone(ScaleSteps(scale, count));
}

void SFXInstance::Awake() {
    if (!audioSource) audioSource = Ref<AudioSource>(GetComponent<AudioSource>());
}

void SFXInstance::Update() {
    if (!autoDestroyOnEnd) return;
    const AudioSource* source = audioSource.Get();
    if (source == nullptr || !source->isPlaying()) Object::Destroy(gameObject());
}

void SFXInstance::OnDisable() {
    // Destruction may itself disable the component, so an object already on its way out is not
    // destroyed again.
    if (autoDestroyOnEnd && !gameObject()->IsDestroyPending()) Object::Destroy(gameObject());
}

}  // namespace gr
