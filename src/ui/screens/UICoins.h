#pragma once

// UICoins: the coin counter always on screen. It counts to the player's coins whenever they change, and
// every coin won in a match flies to it from where it was won, the coins of one win leaving one after the
// other.

#include <cstdint>
#include <random>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/RectTransform.h"
#include "ui/framework/UIMenu.h"
#include "ui/widgets/UIIncrementableCounter.h"
#include "ui/widgets/UIMoveToTarget.h"

namespace gr {

class UICoins : public UIAppView {
public:
    Ref<UIIncrementableCounter> coinsCounter;
    Ref<RectTransform> currencyTargetPos;
    Ref<Transform> poppingCont;
    float minPoppinCoinDT = 0.1f;
    float maxPoppingCoinGroupDuration = 0.5f;
    glm::vec3 maxPoppingCoinGroupDelta{40.0f, 40.0f, 0.0f};
    float nextPoppingCoinMinTime = 0.0f;  // game seconds
    int coinsInFlight = 0;
    int coinsArrived = 0;

    // The overlay's counter, top right under the notch band.
    static UICoins* Build(Transform* parent);
    // The spacing of the coins of one win of `count`.
    static float CoinSpacing(int count, float minDT, float maxGroupDuration);
    void OnSetup() override;
    // The coins of one win, leaving from `from` (a scene object; none: from the middle of the screen).
    // Returns each coin's delay.
    std::vector<float> OnWinCurrency(int count, Transform* from);

    Ref<RectTransform> targetIcon;  // the counter's coin

protected:
    void LateUpdate() override;

private:
    void Fly(float delay, glm::vec2 start, glm::vec3 offset);
    std::vector<Subscription> subscriptions;
    std::vector<Ref<UIMoveToTarget>> pool;
    std::vector<Subscription> coinSubscriptions;
    // The coins' scatter is decoration: it draws from its own generator, never from the game's.
    std::minstd_rand scatter{12345};
};

}  // namespace gr
