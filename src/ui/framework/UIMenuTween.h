#pragma once

// UIMenuTween: the show and hide animation of a menu, played from its animator's "Show" and "Hide"
// triggers. A show fades (and pops or slides) the menu in; a hide plays it back out and ends by calling the
// menu's DisableNow. Runs on unscaled time, so menus animate during a pause. While hiding, the menu lets
// touches through and its buttons ignore them.
//
//   auto* tween = menuObject->AddComponent<UIMenuTween>(menu, UIMenuTween::Style::Pop);
//
// The menu needs an Animator that declares the triggers "Show" and "Hide" (UIBuild's CreateMenu makes one).

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

namespace gr {

class Animator;
class CanvasGroup;
class UIMenuBase;

class UIMenuTween : public Component {
public:
    enum class Style {
        Fade,       // alpha only
        Pop,        // alpha and a scale from popScale, for popups
        SlideUp,    // alpha and a slide in from below by slideDistance (fraction of the parent's height)
        SlideDown,  // the same from above
    };

    UIMenuTween() = default;
    UIMenuTween(UIMenuBase* menu, Style style) : menu(menu), style(style) {}

    Ref<UIMenuBase> menu;
    Style style = Style::Fade;
    float showDuration = 0.25f;  // unscaled seconds from hidden to shown
    float hideDuration = 0.18f;
    float popScale = 0.85f;
    float slideDistance = 0.08f;

    // 0 hidden .. 1 shown; a tween never seen shown starts at 0.
    float Progress() const { return progress; }
    bool IsPlaying() const { return direction != 0; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void OnTrigger(const std::string& name);
    void Apply();

    Ref<Animator> animator;
    Ref<CanvasGroup> group;
    Subscription triggerSubscription;
    glm::vec2 restPosition{0.0f};
    glm::vec3 restScale{1.0f};
    float progress = 0.0f;
    int direction = 0;  // +1 showing, -1 hiding
};

}  // namespace gr
