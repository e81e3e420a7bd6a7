#pragma once

// UILevelRewardsPopup: after a won level, how far the next category's unlock has come (two bars and a
// percent counting from the last level's progress to this one's) and, once it is reached, the category's
// picture and name with Equip. Both buttons end in the application's Quit (LevelRewardsPopup's rules).

#include <functional>

#include "meta/categories/LevelRewardsController.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/framework/UIMenu.h"
#include "ui/widgets/UIIncrementableCounter.h"
#include "ui/widgets/UIIncrementableGauge.h"

namespace gr {

class UILevelRewardsPopup : public UIMenu {
public:
    Ref<UIIncrementableGauge> unlockGauge;
    Ref<UIIncrementableGauge> gaugeImage;
    Ref<UIIncrementableCounter> unlockCounter;  // percent
    Ref<Image> teaserImage;
    Ref<Image> backgroundTeaserImage;
    Ref<Text> titleTeaser;
    Ref<GameObject> unlockedBanner;
    Ref<Button> continueButton;
    Ref<Button> equipButton;
    LevelRewardData currentRewardData;
    std::function<void()> callback;

    static UILevelRewardsPopup* Build(Transform* parent);
    void OnSetup() override;
    void Show() override { Show({}); }
    void Show(std::function<void()> onClosed);
    void Continue();
    void EquipAndContinue();

private:
    void Close();
    std::vector<Subscription> clicks;
    bool closing = false;
};

}  // namespace gr
