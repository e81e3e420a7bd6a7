#pragma once

// Image: a picture (a sprite or texture by name) tinted by its colour, drawn whole (Simple) or in part
// (Filled, by fillAmount 0..1: gauges, timers).
//
// Fill origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 0 bottom, 1 right,
// 2 top, 3 left (the sweep starts at that edge's middle and turns clockwise unless fillClockwise is false).
// BuildMesh gives the triangles to draw, so the renderer and the tests share one definition of a fill.

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/ui/Graphic.h"
#include "platform/ui/Rect.h"

namespace gr {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

struct UIVertex {
    glm::vec2 position;  // in the image's local space
    glm::vec2 uv;        // 0..1 across the picture, v up
};

class Image : public Graphic {
public:
    std::string sprite;          // picture name; empty draws a plain rectangle of the colour
    glm::vec2 spriteSize{0.0f};  // the picture's pixel size, for preserveAspect; zero when unknown
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1.0f;  // read clamped to 0..1
    bool preserveAspect = false;

    // The part of the rect the picture covers: the whole rect, or with preserveAspect the largest centred
    // rect of the picture's aspect.
    Rect DrawRect() const;
    // Appends triangles (three vertices each) covering what is visible.
    void BuildMesh(std::vector<UIVertex>& out) const;
};

}  // namespace gr
