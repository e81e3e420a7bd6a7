/*
 * Plays an effect by having PoolsManager supply a copy of a template, then placing the copy and
 * starting its parts. Both public entry points go through PlayTemplate, which settles parent and
 * spawn point, activates the copy, calls PlayInternal on it and sets its world pose last. Under
 * reduced motion the flash particles and the camera trigger are skipped, while the animator, the
 * other particles and the sound still start.
 */
#include "toolkit/pooling/FX.h"

#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Transform.h"
#include "toolkit/pooling/FXCamAnimator.h"
#include "toolkit/pooling/PoolsManager.h"
#include "toolkit/util/Accessibility.h"

namespace gr {

FX* FX::PlayInstance(Transform* spawnerObj, Transform* otherParent) {
    const std::string& fxTemplate = gameObject()->templateName();
    if (fxTemplate.empty()) {
        Log::Error(this, "{0} was not made from a template and cannot play a copy of itself", name());
        return nullptr;
    }
    // This instance's own spawn point takes precedence; PlayTemplate asks the copy for one only if
    // this is null too.
    if (spawnerObj == nullptr) spawnerObj = defaultSpawningCont.Get();
    return PlayTemplate(fxTemplate, spawnerObj, otherParent);
}

FX* FX::TryPlayInstance(std::string_view fx, Transform* spawnerObj, Transform* otherParent) {
    if (fx.empty()) return nullptr;
    return PlayTemplate(fx, spawnerObj, otherParent);
}

FX* FX::PlayTemplate(std::string_view fxTemplate, Transform* spawnerObj, Transform* otherParent) {
    // The default spawn point is authored on the template, so it is only known from the copy.
    Transform* firstParent = otherParent != nullptr ? otherParent : spawnerObj;
    GameObject* copy = PoolsManager::InstantiatePrefab(fxTemplate, firstParent);
    if (copy == nullptr) return nullptr;
    FX* fx = copy->GetComponent<FX>();
    if (spawnerObj == nullptr && fx != nullptr) spawnerObj = fx->defaultSpawningCont.Get();
    if (otherParent == nullptr) otherParent = spawnerObj;
    // Needed when the parent became known only from the copy: with both arguments null and a
    // default spawn point, the copy is made without a parent and moved under that point here.
    if (copy->transform()->parent() != otherParent) copy->transform()->SetParent(otherParent, false);

    copy->SetActive(true);
    if (fx != nullptr) {
        fx->PlayInternal();
    } else {
        Log::Warning(copy, "Effect template {0} has no FX", fxTemplate);
    }
    // Set in world space after parenting, so the copy appears at the spawner even under a distant
    // parent: with the spawner at x = 3 and the parent at x = 10, it ends at x = 3.
    if (otherParent != nullptr && spawnerObj != nullptr) {
        copy->transform()->SetPositionAndRotation(spawnerObj->position(), spawnerObj->rotation());
    }
    return fx;
}

void FX::PlayInternal() {
    if (Animator* a = animator.Get()) a->SetTrigger("Play");
    PlayParticles();
    // An unset std::function throws when called, hence the check.
    if (soundFx) SfxInstance = Ref<Component>(soundFx(transform()));
    // Shakes and punches of the camera are motion a player can ask to be spared.
    if (!cameraTrigger.empty() && !Accessibility::ReduceMotion()) {
        if (Camera* cam = Camera::main()) {
            if (FXCamAnimator* camAnimator = cam->GetComponent<FXCamAnimator>())
                camAnimator->Trigger(cameraTrigger);
        }
    }
}

void FX::PlayParticles() {
    if (ParticleSystem* p = particles.Get()) p->Play();
    for (const Ref<ParticleSystem>& entry : particlesArray) {
        if (ParticleSystem* p = entry.Get()) p->Play();
    }
    if (Accessibility::ReduceMotion()) return;
    for (const Ref<ParticleSystem>& entry : flashParticles) {
        if (ParticleSystem* p = entry.Get()) p->Play();
    }
}

void FX::StopParticles() {
    if (ParticleSystem* p = particles.Get()) p->Stop();
    for (const Ref<ParticleSystem>& entry : particlesArray) {
        if (ParticleSystem* p = entry.Get()) p->Stop();
    }
    // Stopped whatever the motion setting is now, since they may have started before it was
    // switched on.
    for (const Ref<ParticleSystem>& entry : flashParticles) {
        if (ParticleSystem* p = entry.Get()) p->Stop();
    }
}

}  // namespace gr
