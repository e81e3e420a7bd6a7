#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Math.h"
#include "platform/ui/RectTransform.h"

namespace gr {

Rect Image::DrawRect() const {
    Rect r = rectTransform()->rect();
    if (!preserveAspect || spriteSize.x <= 0.0f || spriteSize.y <= 0.0f || r.width <= 0.0f ||
        r.height <= 0.0f)
        return r;
    const float pictureAspect = spriteSize.x / spriteSize.y;
    const glm::vec2 centre = r.center();
    if (r.width / r.height > pictureAspect)
        r.width = r.height * pictureAspect;
    else
        r.height = r.width / pictureAspect;
    r.x = centre.x - r.width * 0.5f;
    r.y = centre.y - r.height * 0.5f;
    return r;
}

namespace {

void Quad(std::vector<UIVertex>& out, const Rect& r, glm::vec2 uvMin, glm::vec2 uvMax) {
    // The uv window [uvMin, uvMax] of the picture, drawn over the same fraction of the rect.
    auto at = [&](glm::vec2 uv) { return UIVertex{r.min() + r.size() * uv, uv}; };
    const UIVertex a = at(uvMin), b = at({uvMin.x, uvMax.y}), c = at(uvMax), d = at({uvMax.x, uvMin.y});
    out.insert(out.end(), {a, d, c, a, c, b});  // counter-clockwise, y up
}

// The point where a ray from the centre of the unit square at `degrees` meets its border, in 0..1.
glm::vec2 SquareBorder(float degrees) {
    const float radians = degrees * math::kDeg2Rad;
    const glm::vec2 d(std::cos(radians), std::sin(radians));
    return glm::vec2(0.5f) + 0.5f * d / std::max(std::abs(d.x), std::abs(d.y));
}

void RadialFill(std::vector<UIVertex>& out, const Rect& r, float amount, int origin, bool clockwise) {
    static constexpr float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
    const float start = kStart[std::clamp(origin, 0, 3)];
    const float sweep = 360.0f * amount;
    const float direction = clockwise ? -1.0f : 1.0f;  // y is up, so clockwise turns negative
    // Fan points, as turns from the start: the start (an edge middle), every corner strictly inside the
    // sweep (the first is 45 degrees along), the end.
    std::vector<float> angles{0.0f};
    for (float along = 45.0f; along < sweep; along += 90.0f) angles.push_back(along);
    angles.push_back(sweep);
    const glm::vec2 centreUv(0.5f);
    auto vertex = [&](glm::vec2 uv) { return UIVertex{r.min() + r.size() * uv, uv}; };
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        const glm::vec2 a = SquareBorder(start + direction * angles[i]);
        const glm::vec2 b = SquareBorder(start + direction * angles[i + 1]);
        // Keep every triangle counter-clockwise in y-up space, whichever way the fill turns.
        if (clockwise)
            out.insert(out.end(), {vertex(centreUv), vertex(b), vertex(a)});
        else
            out.insert(out.end(), {vertex(centreUv), vertex(a), vertex(b)});
    }
}

}  // namespace

void Image::BuildMesh(std::vector<UIVertex>& out) const {
    const Rect r = DrawRect();
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    if (type == ImageType::Simple) {
        Quad(out, r, {0.0f, 0.0f}, {1.0f, 1.0f});
        return;
    }
    const float amount = math::Clamp01(fillAmount);
    if (!(amount > 0.0f)) return;  // also a NaN fill
    switch (fillMethod) {
        case FillMethod::Horizontal:
            if (fillOrigin == 1)
                Quad(out, r, {1.0f - amount, 0.0f}, {1.0f, 1.0f});
            else
                Quad(out, r, {0.0f, 0.0f}, {amount, 1.0f});
            break;
        case FillMethod::Vertical:
            if (fillOrigin == 1)
                Quad(out, r, {0.0f, 1.0f - amount}, {1.0f, 1.0f});
            else
                Quad(out, r, {0.0f, 0.0f}, {1.0f, amount});
            break;
        case FillMethod::Radial360:
            RadialFill(out, r, amount, fillOrigin, fillClockwise);
            break;
    }
}

}  // namespace gr
