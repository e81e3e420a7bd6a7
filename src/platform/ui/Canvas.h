#pragma once

// Canvas: the root of a screen-space overlay UI. It places its own object so that world x, y are screen
// pixels, and sizes its rect to the screen divided by the scale factor, so a layout authored for the
// portrait reference resolution (1080 x 1920) fits any screen:
//   scaleFactor = exp(lerp(log(w / 1080), log(h / 1920), matchWidthOrHeight))   (match 0.5 by default)
//
// Screen coordinates, everywhere in the UI: pixels, origin at the lower-left corner, y up. Window and touch
// events come top-left; convert them with ScreenPointFromTopLeft.
//
//   Canvas::SetScreenSize({1080, 2340});                 // the app, at start and on every resize
//   GameObject* root = scene.CreateObject("Canvas");
//   root->AddComponent<Canvas>()->sortingOrder = 10;      // higher orders are drawn over lower ones
//
// A Canvas below another Canvas is part of that canvas (no scaling, no order of its own). Canvases only
// take part in hit testing and drawing while enabled on an active object.

#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/Component.h"

namespace gr {

class Graphic;
class RectTransform;
class Scene;

// Converts a point given from the top-left corner (window, touch) into a screen point (lower-left origin),
// and back; both are the same flip.
inline glm::vec2 ScreenPointFromTopLeft(glm::vec2 topLeftPoint, float screenHeight) {
    return {topLeftPoint.x, screenHeight - topLeftPoint.y};
}
inline glm::vec2 ScreenPointToTopLeft(glm::vec2 screenPoint, float screenHeight) {
    return {screenPoint.x, screenHeight - screenPoint.y};
}

class Canvas : public Component {
public:
    static constexpr glm::vec2 kReferenceResolution{1080.0f, 1920.0f};

    int sortingOrder = 0;
    glm::vec2 referenceResolution = kReferenceResolution;
    float matchWidthOrHeight = 0.5f;  // 0 follows the width, 1 the height

    // The screen size shared by every canvas, in pixels; re-lays every enabled root canvas out.
    // Non-positive sizes are kept but scale as 1.
    static void SetScreenSize(glm::vec2 size);
    static glm::vec2 ScreenSize() { return screenSize; }

    static float ComputeScaleFactor(glm::vec2 screen, glm::vec2 reference, float match);
    float scaleFactor() const;

    bool isRootCanvas() const;
    // Places and sizes the canvas for the current screen (done on enable and on every SetScreenSize; call
    // it after changing referenceResolution or matchWidthOrHeight).
    void UpdateLayout();

    RectTransform* rectTransform() const;

    // Enabled graphics of this canvas's tree in draw order: depth first, parents before children, siblings
    // in order, so later ones are drawn over earlier ones. Objects inactive in the hierarchy are left out.
    std::vector<Graphic*> GraphicsInDrawOrder() const;

    // The enabled root canvases of a scene, lowest sortingOrder first (equal orders: first enabled first).
    static std::vector<Canvas*> RootCanvases(const Scene* scene);
    // The topmost enabled canvas on or above the object, or null.
    static Canvas* RootOf(const GameObject* object);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static inline glm::vec2 screenSize = kReferenceResolution;
    static inline std::vector<Canvas*> enabledCanvases;
};

}  // namespace gr
