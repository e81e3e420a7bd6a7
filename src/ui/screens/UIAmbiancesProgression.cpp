/*
 * Draws the stretch of levels between two ambiances from the state of an AmbianceController. Build
 * creates the widgets with empty texts, and Refresh fills them, so a Refresh has to follow before
 * the view means anything. Refresh redraws from scratch, markers included, while Victory only
 * moves the gauge one step on and may show the unlock picture, which stays until the next Refresh
 * hides it.
 */
#include "ui/screens/UIAmbiancesProgression.h"

#include <string>

#include "meta/ambiances/AmbianceController.h"
#include "platform/engine/GameObject.h"
#include "ui/framework/UIBuild.h"
#include "ui/widgets/UIWidgetBuild.h"

namespace gr {
namespace {

constexpr float kThumb = 96.0f;
constexpr float kBarHeight = 36.0f;
// The level after which the next ambiance is shown as unlocked.
constexpr int kUnlockStep = 5;

}  // namespace

UIAmbiancesProgression* UIAmbiancesProgression::Build(Transform* parent, const RectLayout& layout) {
    using namespace uibuild;
    RectTransform* rect = AddRect(parent, "AmbiancesProgression", layout);
    auto* view = rect->gameObject()->AddComponent<UIAmbiancesProgression>();
    Transform* t = rect->transform();
    view->thumbCurrent =
        AddImage(t, "ThumbCurrent", Box({0.0f, 1.0f}, {0, 0}, {kThumb, kThumb}), Palette::White);
    view->thumbAfter = AddImage(t, "ThumbAfter", Box({1.0f, 1.0f}, {0, 0}, {kThumb, kThumb}), Palette::White);
    for (Image* thumb : {view->thumbCurrent.Get(), view->thumbAfter.Get()}) {
        thumb->preserveAspect = true;
        thumb->raycastTarget = false;
    }
    view->levelStart =
        AddText(t, "LevelStart", Box({0.0f, 0.0f}, {0, 0}, {kThumb, 60}), "", 44, Palette::White);
    view->levelEnd = AddText(t, "LevelEnd", Box({1.0f, 0.0f}, {0, 0}, {kThumb, 60}), "", 44, Palette::Sun);
    // The bar between the pictures, level with their middles; the markers' numbers stand above it.
    const RectLayout bar{{0.0f, 1.0f},
                         {1.0f, 1.0f},
                         {0.5f, 0.5f},
                         {0.0f, -kThumb / 2.0f},
                         {-2.0f * (kThumb + 20.0f), kBarHeight}};
    // The negative width is taken off the full width of the parent: 2 * (96 + 20) = 232, so each
    // end leaves room for a 96 wide picture and a gap of 20.
    view->progression = AddGaugeBar(t, "Progression", bar, Palette::Shade, Palette::Grass);
    // Same rectangle as the bar, so a marker anchored at a fraction of this container stands where
    // the gauge reaches that fraction.
    view->levelCont = AddRect(t, "Levels", bar);
    Image* unlock = AddImage(t, "Unlock", Box({1.0f, 1.0f}, {-kThumb + 24, 12}, {60, 60}), Palette::Sun);
    unlock->raycastTarget = false;
    view->unlockObject = unlock->gameObject();
    unlock->gameObject()->SetActive(false);
    return view;
}

AmbianceController* UIAmbiancesProgression::Ambiances() const {
    if (AmbianceController* given = ambiances.Get()) return given;
    return AmbianceController::Instance();
}

void UIAmbiancesProgression::Start() {
    // The controller is looked up once here. If there is none at this moment, the view does not
    // follow changes and depends on calls to Refresh.
    if (AmbianceController* a = Ambiances()) changes = a->OnAmbianceChange.Subscribe([this] { Refresh(); });
}

void UIAmbiancesProgression::Refresh() {
    AmbianceController* a = Ambiances();
    // An empty list leaves the old display as it is and keeps the modulo by count below from
    // dividing by zero.
    if (a == nullptr || a->ambiancesDef == nullptr || a->ambiancesDef->ambiances.empty()) return;
    const int n = a->changeAmbianceSectionCount;
    const auto& list = a->ambiancesDef->ambiances;
    const int count = static_cast<int>(list.size());
    // In C++ the remainder keeps the sign of the dividend, hence the second step: with 4
    // ambiances, index -1 gives -1, then 3; index 5 gives 1, then 5, then 1.
    const int real = ((a->CurrentAmbianceRealIdx() % count) + count) % count;
    if (Image* img = thumbCurrent.Get())
        uibuild::SetPicture(*img, list[static_cast<std::size_t>(real)]->thumb);
    if (Image* img = thumbAfter.Get())
        uibuild::SetPicture(*img, list[static_cast<std::size_t>((real + 1) % count)]->thumb);
    // With 5 levels per ambiance, level index 7 gives 2 / 5 = 0.4. A section count of zero shows
    // an empty bar instead of dividing by it.
    if (UIIncrementableGauge* gauge = progression.Get())
        gauge->QuickResetToLevel(
            0, n > 0 ? static_cast<float>(a->CurrentLevelIdx() % n) / static_cast<float>(n) : 0.0f);
    RectTransform* cont = levelCont.Get();
    // Walks a copy of the child list, so destroying children cannot disturb the loop.
    if (cont != nullptr)
        for (Transform* child : std::vector<Transform*>(cont->transform()->Children()))
            Object::Destroy(child->gameObject());
    levels.clear();
    // Level numbers shown start at 1: ambiance index 2 with 5 levels each starts at 11 and ends at
    // 16, the first level of the next.
    const int s = a->CurrentAmbianceIdx() * n + 1;
    if (Text* t = levelStart.Get()) t->text = std::to_string(s);
    if (Text* t = levelEnd.Get()) t->text = std::to_string(s + n);
    // The ends have their own texts, so only the levels between get a marker: n = 5 makes four, at
    // 0.2, 0.4, 0.6 and 0.8. With n of 1 or less there are none.
    for (int i = 1; i < n && cont != nullptr; ++i) {
        const float at = static_cast<float>(i) / static_cast<float>(n);
        RectTransform* marker = uibuild::AddRect(cont->transform(), "Level",
                                                 {{at, 0.5f}, {at, 0.5f}, {0.5f, 0.5f}, {0, 0}, {90, 140}});
        auto* level = marker->gameObject()->AddComponent<UIAmbiancesProgressionLevel>();
        level->rectTransform = marker;
        uibuild::AddImage(marker->transform(), "Tick",
                          uibuild::Box({0.5f, 0.5f}, {0, 0}, {8, kBarHeight + 12}), uibuild::Palette::White)
            ->raycastTarget = false;
        level->levelTxt =
            uibuild::AddText(marker->transform(), "Text", uibuild::Box({0.5f, 1.0f}, {0, 0}, {90, 50}),
                             std::to_string(s + i), 30, uibuild::Palette::White);
        levels.emplace_back(level);
    }
    if (GameObject* unlock = unlockObject.Get()) unlock->SetActive(false);
}

void UIAmbiancesProgression::Victory() {
    AmbianceController* a = Ambiances();
    if (a == nullptr) return;
    const int n = a->changeAmbianceSectionCount;
    if (n <= 0) return;
    // Adds the level just won to those already done, so CurrentLevelIdx must not have moved on
    // yet: index 7 of sections of 5 gives 3, and index 9 gives 5, a full bar.
    const int k = a->CurrentLevelIdx() % n + 1;
    if (UIIncrementableGauge* gauge = progression.Get())
        gauge->SetTargetValue(static_cast<float>(k) / static_cast<float>(n), 0);
    if (k == kUnlockStep)
        if (GameObject* unlock = unlockObject.Get()) unlock->SetActive(true);
}

}  // namespace gr
