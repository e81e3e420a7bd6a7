#pragma once

// The final battle's tap view: the tap meter (the tap controller's ratio), the two armies face to face with
// their sizes, and a pulse on each tap.

#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/widgets/UIIncrementableGauge.h"

namespace gr {

class CoreController;
class Opponent;
class TapGameController;

class UIVersusValues : public Component {
public:
    Ref<Text> textTeam1;
    Ref<Text> textTeam2;
    Ref<UIIncrementableGauge> gauge;
    std::vector<Ref<Image>> toTintT1;
    std::vector<Ref<Image>> toTintT2;
    Ref<Opponent> t1;
    Ref<Opponent> t2;

    // The share of the fight team 1 holds: 1 when team 2 has no soldier left, 0 when team 1 has none.
    static float Ratio(std::size_t army1, std::size_t army2);
    void Setup(Opponent* team1, Opponent* team2);

protected:
    void Update() override;
};

class UITapGame : public Component {
public:
    Ref<TapGameController> tapGameController;
    Ref<UIIncrementableGauge> tapGauge;
    Ref<UIVersusValues> versusValues;
    Ref<Animator> ratiosAnim;
    Ref<Animator> FullViewAnim;
    Ref<Transform> tapFeedback;  // a ring that pops where the finger tapped
    Ref<CoreController> core;

    static UITapGame* Build(Transform* parent);
    void Setup(CoreController* controller);
    void SetVisible(bool visible);
    void DidTap(glm::vec2 screenPosition);

protected:
    void Update() override;

private:
    Subscription tapSubscription;
    float feedbackAge = 1.0f;
};

}  // namespace gr
