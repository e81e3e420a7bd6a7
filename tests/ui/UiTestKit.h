/*
 * Fixture for UI tests: it fixes the screen size, creates a scene with a canvas and offers
 * builders that attach rects, images and buttons to a parent. Box supplies centred layouts, and
 * Screen turns canvas points into the screen points that casts and rect checks use.
 */
#pragma once

// A scene with one canvas on a 1080 x 1920 screen (scale 1): canvas point (0, 0) is screen (540, 960).

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace gr::testing {

inline constexpr glm::vec2 kScreenCentre{540.0f, 960.0f};

class UiTest : public ::testing::Test {
protected:
    UiTest() {
        Canvas::SetScreenSize({1080.0f, 1920.0f});
        canvasObject = scene.CreateObject("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
    }
    // The screen size is static and outlives the fixture, so it is put back for tests that run
    // later.
    ~UiTest() override { Canvas::SetScreenSize(Canvas::kReferenceResolution); }

    RectTransform* AddRect(Transform* parent, std::string name, const RectLayout& layout) {
        RectTransform* rt = RectTransform::Of(scene.CreateObject(std::move(name), parent));
        rt->SetLayout(layout);
        return rt;
    }
    // A centred box at a canvas position.
    static RectLayout Box(glm::vec2 position, glm::vec2 size) {
        // Both anchors and the pivot sit at the middle, so position is the offset between the
        // parent's centre and the box's, and the parent's size has no influence.
        return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size};
    }
    Image* AddImage(Transform* parent, std::string name, glm::vec2 position, glm::vec2 size) {
        RectTransform* rt = AddRect(parent, std::move(name), Box(position, size));
        return rt->gameObject()->AddComponent<Image>();
    }
    Button* AddButton(Transform* parent, std::string name, glm::vec2 position, glm::vec2 size) {
        Image* image = AddImage(parent, std::move(name), position, size);
        return image->gameObject()->AddComponent<Button>();
    }
    // Holds only while the canvas scale is 1.
    static glm::vec2 Screen(glm::vec2 canvasPoint) { return kScreenCentre + canvasPoint; }

    Scene scene;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace gr::testing
