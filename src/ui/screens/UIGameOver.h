#pragma once

// UIGameOver: the player is out. While a revive is offered (the match allows one and a rewarded video is
// there) a gauge and a seconds count run down over the game's revive time; Revive plays the video, No thanks
// or the end of the time leaves only Retry, which returns to the menus. The rules are GameOverScreen's.

#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "ui/framework/UIMenu.h"
#include "ui/widgets/UIIncrementableCounter.h"
#include "ui/widgets/UIIncrementableGauge.h"

namespace gr {

class UIReview;

class UIGameOver : public UIMenu {
public:
    Ref<UIIncrementableCounter> levelCounter;
    Ref<Text> matchCode;  // the code a friend types to play the same match
    Ref<GameObject> retryCont;
    Ref<GameObject> respawnCont;
    Ref<UIIncrementableGauge> respawnGauge;
    Ref<Text> countdown;  // whole seconds left to revive
    Ref<Button> reviveButton;
    Ref<Button> noThanksButton;
    Ref<Button> retryButton;
    Ref<Button> reviewButton;
    Ref<UIReview> review;
    Ref<CanvasGroup> content;  // the whole screen but its menu's own group (the show tween's)
    float showTime = 0.0f;     // unscaled seconds
    float duration = 0.0f;

    static UIGameOver* Build(Transform* parent);
    // The share of the revive time left at unscaled time `now` (1 at the show, 0 or less once over).
    float RemainingRatio(float now) const;
    bool ReviveShown() const { return respawnCont && respawnCont->activeSelf(); }

    void OnSetup() override;
    void Show() override;
    void Revive();
    void NoThanks();
    void Quit();
    // The match's rounds over the globe; the revive's clock keeps running meanwhile.
    void OpenReview();

protected:
    void Update() override;

private:
    void ShowRetry();
    std::vector<Subscription> clicks;
    bool leaving = false;
};

}  // namespace gr
