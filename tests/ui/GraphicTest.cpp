/*
 * Checks what images draw: the mesh of each fill mode tried, the rect of a picture that keeps its
 * aspect, and the colour left after canvas groups fade it. The fill tests reduce a triangle list
 * to area, bounds, UV extent and winding through Summarise, so most of them do not depend on how
 * the image is cut into triangles. The group tests follow the product of alphas from an object up
 * through its parents, and the flags that cut this path short or turn input off.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "UiTestKit.h"
#include "platform/ui/CanvasGroup.h"

namespace gr::testing {
namespace {

// Half the cross product of two edges, positive for counter-clockwise order with y up: (0,0),
// (1,0), (0,1) gives 0.5, and swapping the last two gives -0.5.
float SignedArea(const UIVertex& a, const UIVertex& b, const UIVertex& c) {
    const glm::vec2 u = b.position - a.position, v = c.position - a.position;
    return 0.5f * (u.x * v.y - u.y * v.x);
}

// The bounds start inverted so that the first vertex replaces them. An empty mesh leaves them so,
// with zero area and the winding flag still true; check the vertex count for that case.
struct MeshSummary {
    size_t vertices = 0;
    float area = 0.0f;
    bool allCounterClockwise = true;
    glm::vec2 min{1e9f}, max{-1e9f};
    glm::vec2 uvMax{-1e9f};
};

MeshSummary Summarise(const Image& image) {
    std::vector<UIVertex> mesh;
    image.BuildMesh(mesh);
    MeshSummary s;
    s.vertices = mesh.size();
    // Each three vertices form a triangle, without indices. Adding to i avoids size() - 2, which
    // would wrap around on an empty mesh.
    for (size_t i = 0; i + 2 < mesh.size(); i += 3) {
        const float area = SignedArea(mesh[i], mesh[i + 1], mesh[i + 2]);
        // The absolute value keeps a flipped triangle from cancelling the area of others; the
        // winding is tracked separately, and a triangle of zero area passes it.
        s.area += std::abs(area);
        s.allCounterClockwise = s.allCounterClockwise && area >= 0.0f;
    }
    for (const UIVertex& v : mesh) {
        s.min = glm::min(s.min, v.position);
        s.max = glm::max(s.max, v.position);
        s.uvMax = glm::max(s.uvMax, v.uv);
    }
    return s;
}

TEST_F(UiTest, FilledImagesCoverTheFilledPart) {
    // 100 x 50 image centred on its pivot: rect (-50, -25) .. (50, 25), area 5000.
    Image* image = AddImage(canvasObject->transform(), "Gauge", {0, 0}, {100, 50});

    MeshSummary simple = Summarise(*image);
    EXPECT_EQ(simple.vertices, 6u);
    EXPECT_NEAR(simple.area, 5000.0f, 1e-2f);
    EXPECT_TRUE(simple.allCounterClockwise);

    image->type = ImageType::Filled;
    image->fillMethod = FillMethod::Horizontal;
    image->fillAmount = 0.25f;
    // A quarter of the width is 25 units, from -50 to -25, and 25 x 50 gives 1250. The UVs stop at
    // 0.25 too, so the picture is cropped and not squeezed.
    MeshSummary left = Summarise(*image);
    EXPECT_NEAR(left.max.x, -25.0f, 1e-3f);
    EXPECT_NEAR(left.uvMax.x, 0.25f, 1e-5f);
    EXPECT_NEAR(left.area, 1250.0f, 1e-2f);
    image->fillOrigin = 1;
    MeshSummary right = Summarise(*image);
    EXPECT_NEAR(right.min.x, 25.0f, 1e-3f);
    EXPECT_NEAR(right.max.x, 50.0f, 1e-3f);

    image->fillMethod = FillMethod::Vertical;
    image->fillAmount = 0.5f;  // origin 1: from the top
    MeshSummary top = Summarise(*image);
    EXPECT_NEAR(top.min.y, 0.0f, 1e-3f);
    EXPECT_NEAR(top.max.y, 25.0f, 1e-3f);

    image->fillAmount = 2.0f;  // read clamped
    EXPECT_NEAR(Summarise(*image).area, 5000.0f, 1e-2f);
    // NaN fails every ordered comparison, so a clamp built on them can let it through; it must
    // give an empty mesh as zero does.
    for (float nothing : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        image->fillAmount = nothing;
        EXPECT_EQ(Summarise(*image).vertices, 0u) << nothing;
    }
}

TEST_F(UiTest, RadialFillSweepsFromItsOriginAndCoversItsShare) {
    Image* image = AddImage(canvasObject->transform(), "Timer", {0, 0}, {100, 50});
    image->type = ImageType::Filled;
    image->fillMethod = FillMethod::Radial360;
    // At multiples of an eighth the pie's share of the rect equals the fill amount.
    for (bool clockwise : {true, false}) {
        image->fillClockwise = clockwise;
        for (float amount : {0.125f, 0.25f, 0.5f, 0.875f, 1.0f}) {
            image->fillAmount = amount;
            MeshSummary s = Summarise(*image);
            // An eighth of 5000 is 625, the triangle between the centre, the middle of the bottom
            // edge and a lower corner: 50 x 25 / 2. The sweep must therefore follow the
            // proportions of the rect; a true 45 degree ray would meet the bottom edge 25 units
            // along and cover only 312.5.
            EXPECT_NEAR(s.area, 5000.0f * amount, 1e-1f) << amount;
            // Sweeping the other way meets the edge points in reverse, so the triangle order has
            // to make up for it.
            EXPECT_TRUE(s.allCounterClockwise) << amount;
        }
    }
    // From the bottom, a quarter turn clockwise on screen covers the lower-left quarter.
    image->fillClockwise = true;
    image->fillAmount = 0.25f;
    MeshSummary quarter = Summarise(*image);
    EXPECT_NEAR(quarter.max.x, 0.0f, 1e-3f);
    EXPECT_NEAR(quarter.max.y, 0.0f, 1e-3f);
    EXPECT_NEAR(quarter.min.x, -50.0f, 1e-3f);
    // Counter-clockwise from the top: the upper-left quarter.
    image->fillClockwise = false;
    image->fillOrigin = 2;
    MeshSummary upperLeft = Summarise(*image);
    EXPECT_NEAR(upperLeft.max.x, 0.0f, 1e-3f);
    EXPECT_NEAR(upperLeft.min.y, 0.0f, 1e-3f);
}

TEST_F(UiTest, PreserveAspectCentresThePicture) {
    Image* image = AddImage(canvasObject->transform(), "Flag", {0, 0}, {100, 50});
    image->spriteSize = {20, 20};
    EXPECT_EQ(image->DrawRect(), (Rect{-50, -25, 100, 50}));
    image->preserveAspect = true;
    // The smaller of 100/20 and 50/20 is the scale, 2.5, so the square becomes 50 x 50 around the
    // centre.
    EXPECT_EQ(image->DrawRect(), (Rect{-25, -25, 50, 50}));
    image->spriteSize = {40, 10};  // wider than the rect: full width, a quarter of it high
    // Here 100/40 is the smaller ratio: 10 x 2.5 is 25 high, starting at -12.5.
    EXPECT_EQ(image->DrawRect(), (Rect{-50, -12.5f, 100, 25}));
}

TEST_F(UiTest, CanvasGroupAlphaMultipliesDownTheTree) {
    GameObject* panel = AddRect(canvasObject->transform(), "Panel", Box({0, 0}, {400, 400}))->gameObject();
    GameObject* row = AddRect(panel->transform(), "Row", Box({0, 0}, {300, 100}))->gameObject();
    Image* icon = AddImage(row->transform(), "Icon", {0, 0}, {50, 50});
    icon->color = {1, 0.5f, 1, 0.8f};
    icon->tint = {0.5f, 1, 1, 1};

    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    CanvasGroup* rowGroup = row->AddComponent<CanvasGroup>();
    rowGroup->alpha = 0.5f;
    // Colour and tint multiply per channel, and both groups multiply only the alpha: 0.8 x 0.5 x
    // 0.5 is 0.2.
    const glm::vec4 faded = icon->EffectiveColor();
    EXPECT_NEAR(faded.x, 0.5f, 1e-6f);
    EXPECT_NEAR(faded.y, 0.5f, 1e-6f);
    EXPECT_NEAR(faded.w, 0.8f * 0.25f, 1e-6f);

    rowGroup->ignoreParentGroups = true;
    EXPECT_NEAR(icon->EffectiveColor().w, 0.8f * 0.5f, 1e-6f);
    // The expected 0.4 is the same as before but comes from the other group: the row's 0.5 drops
    // out along with its ignore flag, so the panel's 0.5 counts again.
    rowGroup->SetEnabled(false);  // a disabled group counts for nothing, and stops nothing
    EXPECT_NEAR(icon->EffectiveColor().w, 0.8f * 0.5f, 1e-6f);
}

// Groups past the first few of one object count as the first ones do, including the last that ignores its
// parents and the one that turns input off.
TEST_F(UiTest, EveryGroupOfAnObjectCountsHoweverManyItHas) {
    GameObject* panel = AddRect(canvasObject->transform(), "Panel", Box({0, 0}, {400, 400}))->gameObject();
    GameObject* row = AddRect(panel->transform(), "Row", Box({0, 0}, {300, 100}))->gameObject();
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    std::vector<CanvasGroup*> groups;
    for (int i = 0; i < 6; ++i) {
        groups.push_back(row->AddComponent<CanvasGroup>());
        groups.back()->alpha = 0.5f;
    }
    EXPECT_FLOAT_EQ(CanvasGroup::EffectOn(row).alpha, 0.0078125f);  // 0.5 to the 7th
    EXPECT_TRUE(CanvasGroup::EffectOn(row).interactable);
    groups[5]->interactable = false;
    EXPECT_FALSE(CanvasGroup::EffectOn(row).interactable);
    groups[4]->ignoreParentGroups = true;  // the panel's and the first four rows' groups no longer count
    // Only groups 4 and 5 are left, 0.5 x 0.5: the flag also shuts out groups added earlier to the
    // same object.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectOn(row).alpha, 0.25f);
    // Disabling the group removes its alpha and its input block together, leaving the 0.5 of group
    // 4.
    groups[5]->SetEnabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectOn(row).alpha, 0.5f);
    EXPECT_TRUE(CanvasGroup::EffectOn(row).interactable);
}

}  // namespace
}  // namespace gr::testing
