#pragma once

// UICoreGame: the screen of a match being played. The round's question (the category's question, the place's
// name and pictures), the round counter, the player's level, the validate button, the auto-validation gauge,
// the verdict on the player's guess, the elimination and power-up messages, the power-up timers, the counter
// of rivals still to validate and, in the final battle, the tap view. It reads the match and calls only
// ValidatePlayerPos, NextRound and the auto-validation rule.
//
//   UICoreGame* hud = UICoreGame::Build(canvasRoot);     // a menu; the routing shows it at a match's start
//   hud->uiRanking = ranking;

#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "actors/pickups/PickupType.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/framework/UIMenu.h"
#include "ui/widgets/UIIncrementableCounter.h"
#include "ui/widgets/UIIncrementableGauge.h"

namespace gr {

class Opponent;
class UILevelSectionsProgression;
class UIRanking;
class UITapGame;
struct DistanceStep;
struct PendingPowerUp;

// One power-up's timer: shown while the power-up runs, its gauge emptying with the time left.
class UIPowerUp : public Component {
public:
    Ref<UIIncrementableGauge> timegauge;
    PickupType type = PickupType::PT_FIRE;
    void UpdatePowerUp(const PendingPowerUp* pending);
};

class UICoreGame : public UIMenu {
public:
    Ref<UIIncrementableCounter> level;
    Ref<UIIncrementableCounter> score;
    Ref<UIRanking> uiRanking;
    Ref<UILevelSectionsProgression> sectionsProgression;  // the strip of the level's rounds
    Ref<Button> validateButton;
    Ref<Button> nextButton;
    Ref<GameObject> targetCont;
    Ref<Text> targetName;
    Ref<Text> targetQuestion;
    Ref<GameObject> distanceMessageCont;
    Ref<Text> distanceMessage;
    Ref<Transform> targetImagesCont;
    Ref<Animator> targetAnim;
    Ref<GameObject> targetAnswerCont;
    Ref<Text> targetAnswer;
    Ref<UIIncrementableGauge> timeGauge;  // the auto-validation gauge
    float delayShowNextTarget = 1.0f;
    Ref<GameObject> tuto;
    Ref<GameObject> waitingForOthersCont;
    Ref<UIIncrementableCounter> waitingForOthersCounter;
    Ref<GameObject> eliminationCont;
    Ref<Text> eliminationText;
    std::string eliminationMsgPlayer;
    std::string eliminationMsgOpponent;
    Ref<UITapGame> finalBattleTapGame;
    std::vector<Ref<UIPowerUp>> powersUpIcons;
    Ref<GameObject> powerUpMsgCont;
    Ref<Text> powerUpMsgText;
    std::string powerUpradarText;
    std::string powerUpfireText;
    Ref<Text> roundText;
    std::string roundTextFormat;
    Ref<GameObject> finalBattle;
    bool waitingForNewTarget = false;
    // Off where something else looks at the gauge in the HUD's place.
    bool autoValidation = true;

    static UICoreGame* Build(Transform* parent);

    // The contestant's colour as RRGGBB in upper case, each channel x 255 rounded and kept to 0..255.
    static std::string ColorCode(glm::vec4 color);
    // The elimination message for the first of `eliminated` ("" for an empty list).
    std::string EliminationMessage(const std::vector<Opponent*>& eliminated) const;

    void OnSetup() override;
    void Show() override;

    void ValidateCurrent();
    void NextRound();
    void OnRoundStart(bool anim);
    void SetupTarget();
    void OnRoundComplete();
    void OnConfirmTarget(Opponent& contestant, const DistanceStep& step);
    void OnOpponentEliminated(const std::vector<Opponent*>& eliminated);
    void OnPowerUpStart(PickupType type);
    void OnFinalBattleStart();

protected:
    void Update() override;
    void LateUpdate() override;

private:
    CoreController* Core() const;
    std::vector<Subscription> setupSubscriptions;
    std::vector<Subscription> confirmSubscriptions;
    std::vector<Subscription> buttonSubscriptions;
    RoutineHandle delayedTarget;
};

}  // namespace gr
