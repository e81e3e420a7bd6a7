#pragma once

// The live ranking panel: one row per contestant, sorted by place, sliding to its slot. The panel's size is
// one of three looks ("Small" during a round, "Big" at a round's end, "FinalBattle"), switched by booleans on
// its animator and played by UIRankingLook.
//
//   UIRanking* ranking = UIRanking::Build(hudRoot);   // rows come from Setup(core)
//   ranking->Setup(core);  ranking->SetSmall();

#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace gr {

class CoreController;
class Opponent;

class UIRankedPlayer : public Component {
public:
    Ref<Text> name;
    Ref<Text> rank;
    Ref<Text> score;
    Ref<Image> background;
    Ref<Image> deadIcon;
    Ref<GameObject> crown;
    Ref<Animator> anim;
    Ref<Opponent> Player;
    float moveSpeed = 1800.0f;  // reference pixels per second
    float scaleSpeed = 4.0f;
    float notFirstSizeRatio = 0.88f;
    glm::vec4 deadColor{0.45f, 0.45f, 0.50f, 0.9f};
    glm::vec4 bgAiColor{1.0f, 1.0f, 1.0f, 0.92f};
    glm::vec3 targetPos{0.0f};
    glm::vec3 targetScale{1.0f};
    bool wasDead = false;
    int dyingPlayed = 0;  // how many times "Dying" was set

    // One row, under `parent`: background, place, name, score, crown and dead mark.
    static UIRankedPlayer* Build(Transform* parent);
    void Setup(Opponent* contestant, bool human);
    void Refresh(float y, float scale, float height, int place, bool dead);

protected:
    void Update() override;
};

class UIRanking : public Component {
public:
    static constexpr std::string_view BigAnim = "Big";
    static constexpr std::string_view SmallAnim = "Small";
    static constexpr std::string_view FinalBattleAnim = "FinalBattle";

    float deltaY = -132.0f;
    float slotsHeight = 120.0f;
    int smallerSlotsIdx = 3;
    float smallerDeltaY = -104.0f;
    float smallerSlotsHeight = 96.0f;
    Ref<Transform> slotsCont;
    int maxSlots = 0;
    Ref<Animator> anim;
    Ref<CoreController> core;
    std::vector<Ref<UIRankedPlayer>> playerSlots;
    int refreshMaxSlotsCount = 0;

    // The panel with its row container, anchored to the top of `parent`.
    static UIRanking* Build(Transform* parent);
    void Setup(CoreController* controller);
    void SetSmall() { SetLook(SmallAnim); }
    void SetBig() { SetLook(BigAnim); }
    void SetFinalBattle() { SetLook(FinalBattleAnim); }
    void Refresh();

protected:
    void Update() override;

private:
    void SetLook(std::string_view look);
    Subscription rankingSubscription;
    Ref<CoreController> subscribedTo;
};

// Plays the ranking panel's looks: moves and scales the panel towards the look its animator's booleans name.
class UIRankingLook : public Component {
public:
    Ref<Animator> anim;
    Ref<RectTransform> panel;
    // Anchor (in the parent), pivot-relative position and scale of each look.
    struct Look {
        glm::vec2 anchor;
        glm::vec2 position;
        float scale;
    };
    Look small{{1.0f, 1.0f}, {-24.0f, -626.0f}, 0.62f};
    // At the right under the question card, larger than the small look: the middle of the screen is the
    // player's figure and, under it, the globe's centre where the target is revealed.
    Look big{{1.0f, 1.0f}, {-24.0f, -626.0f}, 0.8f};
    Look finalBattle{{1.0f, 1.0f}, {-24.0f, -366.0f}, 0.7f};
    float speed = 6.0f;  // share of the way per second

    const Look& Current() const;
    // Jumps to the current look.
    void Snap();

protected:
    void Update() override;
};

}  // namespace gr
