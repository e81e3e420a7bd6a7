#pragma once

// Building screens in code on the UI base, for the portrait reference of 1080 x 1920 (Canvas.h). Sizes and
// positions are reference pixels; anchors place things against the edges so other aspect ratios fit.

#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "ui/framework/UIMenuBase.h"
#include "ui/framework/UIMenuTween.h"

namespace gr::uibuild {

// The smallest side of anything a finger presses.
inline constexpr float kMinTouchTarget = 120.0f;
// Reserved at the top of the screen for the notch and the status bar.
inline constexpr float kNotchBand = 110.0f;

// The game's bright palette.
struct Palette {
    static constexpr glm::vec4 Sky{0.16f, 0.62f, 0.96f, 1.0f};
    static constexpr glm::vec4 Grass{0.30f, 0.80f, 0.32f, 1.0f};
    static constexpr glm::vec4 Sun{1.00f, 0.80f, 0.12f, 1.0f};
    static constexpr glm::vec4 Coral{1.00f, 0.38f, 0.33f, 1.0f};
    static constexpr glm::vec4 Grape{0.56f, 0.36f, 0.92f, 1.0f};
    static constexpr glm::vec4 Ink{0.13f, 0.14f, 0.22f, 1.0f};
    static constexpr glm::vec4 White{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 Shade{0.0f, 0.0f, 0.0f, 0.55f};  // behind popups
};

// Layouts. Full: fills the parent. Box: a fixed size at a position from an anchor point (the pivot is the
// anchor, so {0, 1} puts the box's upper-left corner `position` from the parent's upper-left).
inline RectLayout Full() {
    return RectLayout::Stretch();
}
inline RectLayout Box(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    return {anchor, anchor, anchor, position, size};
}
// A band across the parent's width at an anchor height (0 bottom, 1 top), inset by `margin` on both sides.
inline RectLayout Band(float anchorY, float y, float height, float margin = 0.0f) {
    return {{0.0f, anchorY}, {1.0f, anchorY}, {0.5f, anchorY}, {0.0f, y}, {-2.0f * margin, height}};
}

// A screen-space canvas on its own object.
Canvas* CreateCanvas(Scene& scene, const std::string& name, int sortingOrder = 0);
RectTransform* AddRect(Transform* parent, const std::string& name, const RectLayout& layout);
Image* AddImage(Transform* parent, const std::string& name, const RectLayout& layout, glm::vec4 color);
// Shows the picture `name` (a data file; empty for none) on the image, with its pixel size read from the
// file's header, so that preserveAspect keeps its shape (size zero, the whole rect, when unreadable).
void SetPicture(Image& image, const std::string& name);
Text* AddText(Transform* parent, const std::string& name, const RectLayout& layout, const std::string& text,
              int fontSize = 56, glm::vec4 color = Palette::White,
              TextAnchor alignment = TextAnchor::MiddleCenter);
// A coloured button with a centred label (its child "Label"); at least kMinTouchTarget on each side.
Button* AddButton(Transform* parent, const std::string& name, const RectLayout& layout,
                  const std::string& label, glm::vec4 color = Palette::Grass, int fontSize = 64);
// The same in the player's language: `key` is looked up at once and again after every change of language
// (a TextWrapper and a LocalizedText on the label).
Text* AddLocalizedText(Transform* parent, const std::string& name, const RectLayout& layout,
                       std::string_view key, int fontSize = 56, glm::vec4 color = Palette::White,
                       TextAnchor alignment = TextAnchor::MiddleCenter);
Button* AddLocalizedButton(Transform* parent, const std::string& name, const RectLayout& layout,
                           std::string_view key, glm::vec4 color = Palette::Grass, int fontSize = 64);
// The area content goes in: the parent minus the notch band, kept portrait (see UISafeArea).
RectTransform* AddSafeArea(Transform* parent, const std::string& name = "SafeArea");

struct MenuOptions {
    UIMenuTween::Style style = UIMenuTween::Style::Fade;
    bool animated = true;  // false: no animator, shown and hidden at once
    bool hideOnBack = false;
};

// A menu of type T filling its parent: a RectTransform, a CanvasGroup, an Animator with the "Show" and
// "Hide" triggers and the tween that plays them, then T itself, linked to that animator.
template <class T, class... Args>
T* CreateMenu(Transform* parent, const std::string& name, const MenuOptions& options = {}, Args&&... args) {
    Scene* scene = parent->scene();
    GameObject* go = scene->CreateObject(name, parent);
    RectTransform::Of(go)->SetLayout(Full());
    go->AddComponent<CanvasGroup>();
    Animator* animator = nullptr;
    if (options.animated) {
        animator = go->AddComponent<Animator>();
        animator->AddParameter(std::string(UIMenuBase::kShowTrigger), AnimatorParameterType::Trigger);
        animator->AddParameter(std::string(UIMenuBase::kHideTrigger), AnimatorParameterType::Trigger);
    }
    T* menu = go->template AddComponent<T>(std::forward<Args>(args)...);
    menu->animator = animator;
    menu->hideOnBack = options.hideOnBack;
    if (options.animated) go->AddComponent<UIMenuTween>(menu, options.style);
    return menu;
}

}  // namespace gr::uibuild
