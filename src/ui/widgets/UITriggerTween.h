#pragma once

// UITriggerTween: the short tweens a screen plays on one of its animator's triggers: a shake that says no
// (a draw or a prop the coins cannot pay, "TooExpensive", "NotEnough"), a pop that says "here" (the gacha's
// highlight landing on a cell), a flip that turns a new picture in (the category shuffle). The rect is put
// back to its rest pose when the tween ends; a tween started while one plays restarts it. Unscaled time:
// menus are live while the game is paused. Under reduced motion (Accessibility) none of them plays: the
// rect stays at rest.
//
//   auto* tween = button->gameObject()->AddComponent<UITriggerTween>();
//   tween->Bind(animator, "TooExpensive", UITriggerTween::Kind::Shake);   // or tween->Play(Kind::Pop)

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

namespace gr {

class Animator;

class UITriggerTween : public Component {
public:
    enum class Kind {
        Shake,   // side to side, dying out
        Pop,     // grows and settles back
        FlipIn,  // turns in from edge-on, like a card
    };

    float shakeDuration = 0.4f;
    float shakeAmplitude = 26.0f;  // reference pixels
    float shakeCycles = 4.0f;
    float popDuration = 0.22f;
    float popScale = 1.18f;
    float flipDuration = 0.12f;

    // The pose `t` seconds into a tween (t past the end: the rest pose).
    static float ShakeOffset(float t, float duration, float amplitude, float cycles);
    static float PopFactor(float t, float duration, float peak);
    static float FlipFactor(float t, float duration);

    // Plays `kind` whenever `trigger` is set on `animator` (the trigger is consumed).
    void Bind(Animator* animator, std::string trigger, Kind kind);
    void Play(Kind kind);
    void Play(Kind kind, float duration);
    bool IsPlaying() const { return playing; }

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void Apply();
    void Rest();

    struct Binding {
        std::string trigger;
        Kind kind;
    };
    Ref<Animator> animator;
    std::vector<Binding> bindings;
    Subscription triggerSubscription;
    glm::vec2 restPosition{0.0f};
    glm::vec3 restScale{1.0f};
    bool playing = false;
    Kind kind = Kind::Pop;
    float duration = 0.0f;
    float elapsed = 0.0f;
};

}  // namespace gr
