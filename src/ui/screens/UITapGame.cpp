/*
 * Builds and drives the tap view of the final battle. Build creates the widgets and wires them
 * into two components: UIVersusValues polls both army sizes each frame, and UITapGame polls the
 * tap ratio and animates the ring. Setup must run before SetVisible(true), which takes the two
 * opponents from the controller stored there. Taps arrive through the OnTap subscription and reach
 * DidTap, which restarts the ring that Update then grows and hides.
 */
#include "ui/screens/UITapGame.h"

#include <algorithm>

#include "actors/ai/AI.h"
#include "actors/battle/TapGameController.h"
#include "actors/contestants/Opponent.h"
#include "core/TextKeys.h"
#include "match/CoreController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "ui/framework/UIBuild.h"

namespace gr {

using namespace uibuild;

float UIVersusValues::Ratio(std::size_t army1, std::size_t army2) {
    // Tested first, so two empty armies give 1, and the division below never meets a zero sum.
    // With 30 soldiers against 10 the result is 0.75.
    if (army2 == 0) return 1.0f;
    if (army1 == 0) return 0.0f;
    return static_cast<float>(army1) / static_cast<float>(army1 + army2);
}

void UIVersusValues::Setup(Opponent* team1, Opponent* team2) {
    t1 = team1;
    t2 = team2;
    // Starts from an even split. If either team is null, Update returns early and the gauge gets
    // no target from it.
    if (gauge) gauge->SetRawValue(0.5f);
    if (team1)
        for (const Ref<Image>& image : toTintT1)
            if (image) image->color = team1->Def.color;
    if (team2)
        for (const Ref<Image>& image : toTintT2)
            if (image) image->color = team2->Def.color;
}

// Polls the sizes, so soldiers won or lost show without any event from the armies.
void UIVersusValues::Update() {
    if (!t1 || !t2) return;
    const std::size_t a1 = t1->army.size();
    const std::size_t a2 = t2->army.size();
    if (gauge) gauge->SetTargetValue(Ratio(a1, a2), 0);
    if (textTeam1) textTeam1->text = std::to_string(a1);
    if (textTeam2) textTeam2->text = std::to_string(a2);
}

UITapGame* UITapGame::Build(Transform* parent) {
    RectTransform* view = AddRect(parent, "UITapGame", Full());
    auto* tap = view->gameObject()->AddComponent<UITapGame>();
    Transform* v = view->transform();

    AddLocalizedText(v, "TapFast", Band(0.0f, 560, 140, 40), TextKeys::hudTapFast, 96, Palette::Sun);

    // The tug of war: team 1's colour fills from the left as its share of the soldiers grows.
    Image* back = AddImage(v, "Versus", Band(0.0f, 400, 110, 90), Palette::White);
    // None of the images built here takes raycasts, so the view does not catch touches itself.
    back->raycastTarget = false;
    Image* fill = AddImage(back->transform(), "Team1", Full(), Palette::Sky);
    fill->raycastTarget = false;
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    auto* versus = view->gameObject()->AddComponent<UIVersusValues>();
    versus->gauge = back->gameObject()->AddComponent<UIIncrementableGauge>();
    versus->gauge->gaugeImage = fill;
    // One speed for both directions, so neither team's gains show faster than the other's.
    versus->gauge->incSpeed = versus->gauge->decSpeed = 0.8f;
    Image* badge1 = AddImage(v, "Badge1", Box({0, 0}, {20, 455}, {150, 150}), Palette::Sky);
    Image* badge2 = AddImage(v, "Badge2", Box({1, 0}, {-20, 455}, {150, 150}), Palette::Coral);
    // Pivots on the outer edges keep each badge 20 from its side of the screen, whatever its
    // width.
    RectTransform::Of(badge1->gameObject())->SetPivot({0, 0.5f});
    RectTransform::Of(badge2->gameObject())->SetPivot({1, 0.5f});
    badge1->raycastTarget = badge2->raycastTarget = false;
    versus->textTeam1 = AddText(badge1->transform(), "Count", Full(), "0", 72, Palette::White);
    versus->textTeam2 = AddText(badge2->transform(), "Count", Full(), "0", 72, Palette::White);
    versus->toTintT1 = {badge1};
    // The bar's background belongs to team 2: it is what stays visible where the fill does not
    // reach.
    versus->toTintT2 = {badge2, back};
    tap->versusValues = versus;

    // The tap meter: how hard the player pushes.
    Image* meterBack = AddImage(v, "TapMeter", Band(0.0f, 250, 70, 140), Palette::Shade);
    meterBack->raycastTarget = false;
    Image* meter = AddImage(meterBack->transform(), "Fill", Full(), Palette::Sun);
    meter->raycastTarget = false;
    meter->type = ImageType::Filled;
    tap->tapGauge = meterBack->gameObject()->AddComponent<UIIncrementableGauge>();
    tap->tapGauge->gaugeImage = meter;
    tap->tapGauge->incSpeed = tap->tapGauge->decSpeed = 3.0f;

    Image* ring = AddImage(v, "TapFeedback", Box({0, 0}, {0, 0}, {160, 160}), {1, 1, 1, 0.6f});
    ring->raycastTarget = false;
    // Hidden until the first tap; DidTap turns it on and Update turns it off.
    ring->gameObject()->SetActive(false);
    tap->tapFeedback = ring->transform();

    Animator* ratios = back->gameObject()->AddComponent<Animator>();
    ratios->AddParameter("TapLeft", AnimatorParameterType::Trigger);
    tap->ratiosAnim = ratios;
    Animator* full = view->gameObject()->AddComponent<Animator>();
    full->AddParameter("Tap", AnimatorParameterType::Trigger);
    tap->FullViewAnim = full;
    return tap;
}

void UITapGame::Setup(CoreController* controller) {
    core = controller;
    // Without a controller the tap controller is null too, and Update then leaves the meter alone.
    tapGameController = controller ? controller->finalBattleTapGame.Get() : nullptr;
    if (tapGameController)
        tapSubscription = tapGameController->OnTap.Subscribe([this](glm::vec2 p) { DidTap(p); });
}

void UITapGame::SetVisible(bool visible) {
    gameObject()->SetActive(visible);
    // Empties the meter on hiding as well as on showing, so a new battle does not open on the last
    // one's level.
    if (tapGauge) tapGauge->QuickResetToLevel(0, 0.0f);
    if (!visible || !versusValues) return;
    Opponent* team1 = core ? core->PlayerOpponent.Get() : nullptr;
    Opponent* team2 = nullptr;
    // The opponent is the first AI in the list; with none, team 2 stays null and the counts are
    // not updated.
    if (core && !core->Ais.empty() && core->Ais.front()) team2 = core->Ais.front()->Opponent();
    versusValues->Setup(team1, team2);
}

void UITapGame::DidTap(glm::vec2 screenPosition) {
    if (tapFeedback) {
        RectTransform* rt = RectTransform::Of(tapFeedback->gameObject());
        // The ring is anchored at its parent's bottom left corner, while local coordinates start
        // at the pivot, so the rect's minimum is subtracted. In a 1080 by 1920 parent with a
        // central pivot, a tap at local (0, 0) becomes (540, 960).
        rt->SetAnchoredPosition(rt->parentRectTransform()
                                    ? rt->parentRectTransform()->ScreenToLocal(screenPosition) -
                                          rt->parentRectTransform()->rect().min()
                                    : screenPosition);
        tapFeedback->gameObject()->SetActive(true);
        // A tap during a running pulse restarts it at the new place.
        feedbackAge = 0.0f;
    }
    if (ratiosAnim) ratiosAnim->SetTrigger("TapLeft");
    if (FullViewAnim) FullViewAnim->SetTrigger("Tap");
}

void UITapGame::Update() {
    if (tapGauge && tapGameController) tapGauge->SetTargetValue(tapGameController->currentRatio, 0);
    if (tapFeedback && tapFeedback->gameObject()->activeSelf()) {
        feedbackAge += Time::unscaledDeltaTime();
        // The pulse lasts 0.3 seconds and grows from 0.6 to 1.4 times the ring's size; at 0.15
        // seconds t is 0.5 and the scale is 1.
        const float t = std::min(1.0f, feedbackAge / 0.3f);
        tapFeedback->SetLocalScale(glm::vec3(0.6f + 0.8f * t));
        if (t >= 1.0f) tapFeedback->gameObject()->SetActive(false);
    }
}

}  // namespace gr
