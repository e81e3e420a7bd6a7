/*
 * Builds the match HUD in code, then keeps it in step with the match in two ways: events for
 * changes that happen at one moment, and a poll in Update for what can vary from frame to frame.
 * Build makes the widgets and wires the buttons, OnSetup subscribes to the match controller, and
 * Show resets the screen and subscribes to the contestants. A button press goes to the controller
 * and its outcome comes back through those events and polled values. OnRoundStart and SetupTarget
 * share waitingForNewTarget, which keeps the validate button hidden while the last round's
 * question is still displayed.
 */
#include "ui/screens/UICoreGame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "actors/contestants/Character.h"
#include "actors/contestants/ContestantPalette.h"
#include "actors/contestants/Opponent.h"
#include "actors/globe/GeoTargetMarker.h"
#include "actors/pickups/PendingPowerUp.h"
#include "actors/pickups/PowerUpController.h"
#include "core/ABFeatures.h"
#include "core/CoreDef.h"
#include "core/TextKeys.h"
#include "match/AutoValidation.h"
#include "match/CoreController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "toolkit/localization/LocalizationManager.h"
#include "ui/framework/Contrast.h"
#include "ui/framework/UIBuild.h"
#include "ui/screens/UILevelSectionsProgression.h"
#include "ui/screens/UIRanking.h"
#include "ui/screens/UITapGame.h"
#include "ui/widgets/UIUtil.h"
#include "ui/widgets/UIWidgetBuild.h"

namespace gr {

using namespace uibuild;

namespace {

// Canvas units, used both for the row of pictures in Build and for spacing the pictures in
// SetupTarget.
constexpr float kPictureSize = 150.0f;
constexpr float kPictureGap = 20.0f;
// Both heights follow from the layout in Build. The name ends 94 + 110 = 204 below the block's
// top. With pictures, their row starts at 420 - 20 - 150 = 250, under the name; without them 230
// leaves a margin of 26. Change these together with the bands of the question, the name and the
// pictures.
constexpr float kQuestionHeight = 420.0f;
constexpr float kQuestionHeightNoPictures = 230.0f;

// Skips an empty reference, so the handlers below can switch parts of the HUD without testing each
// one first.
void SetActive(const Ref<GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

// Called from the HUD's Update even while the icon is hidden, which is how a hidden icon comes
// back when its power-up starts. The gauge shows the share of time left: 3 s remaining of 10 gives
// 0.3. A duration of zero gives an empty gauge instead of a division by zero.
void UIPowerUp::UpdatePowerUp(const PendingPowerUp* pending) {
    if (pending) {
        gameObject()->SetActive(true);
        if (timegauge)
            timegauge->SetTargetValue(
                pending->initialDuration > 0.0f ? pending->remainingTime / pending->initialDuration : 0.0f,
                0);
    } else {
        // Emptied before hiding, so the next power-up does not open on the level left by this one.
        if (timegauge) timegauge->QuickResetToLevel(0, 0.0f);
        gameObject()->SetActive(false);
    }
}

// The clamp keeps each channel to two hex digits, so six digits and the terminator fit the buffer
// of 8. Example: 0.5 x 255 = 127.5, rounded to 128, written 80. Alpha is ignored.
std::string UICoreGame::ColorCode(glm::vec4 color) {
    auto channel = [](float c) { return std::clamp(static_cast<int>(std::lround(c * 255.0f)), 0, 255); };
    char code[8];
    std::snprintf(code, sizeof code, "%02X%02X%02X", channel(color.x), channel(color.y), channel(color.z));
    return code;
}

// Only the first of the list is named, however many went out together; a null first entry gives
// the empty string too. The argument order is part of the contract with the texts: the colour code
// comes first, then the name, which the player's own message does not receive.
std::string UICoreGame::EliminationMessage(const std::vector<Opponent*>& eliminated) const {
    if (eliminated.empty() || eliminated.front() == nullptr) return "";
    const Opponent& first = *eliminated.front();
    const std::string code = ColorCode(first.Def.color);
    if (first.IsPlayer) return UIUtil::LocalizedFormat(eliminationMsgPlayer, code);
    return UIUtil::LocalizedFormat(eliminationMsgOpponent, code, first.Name);
}

// Positions are offsets from the anchor to the pivot, so a panel hung from the top needs its pivot
// at its top edge for the offset to mean where it starts. The column then reads downwards: top row
// 16 to 112, strip 124 to 184, question 196 to 616, answer from 636. Moving one means checking its
// neighbours.
UICoreGame* UICoreGame::Build(Transform* parent) {
    auto* hud = CreateMenu<UICoreGame>(parent, "UICoreGame", {.style = UIMenuTween::Style::Fade});
    hud->eliminationMsgPlayer = TextKeys::eliminationMsgPlayer;
    hud->eliminationMsgOpponent = TextKeys::eliminationMsgOpponent;
    hud->powerUpradarText = TextKeys::powerUpradarText;
    hud->powerUpfireText = TextKeys::powerUpfireText;
    hud->roundTextFormat = TextKeys::roundTextFormat;
    RectTransform* area = AddSafeArea(hud->transform());
    Transform* a = area->transform();

    // The top row: the round on the left, the level in the middle (the coins sit on the right).
    Image* roundBack = AddImage(a, "Round", Box({0, 1}, {30, -16}, {360, 96}), Palette::Grape);
    RectTransform::Of(roundBack->gameObject())->SetPivot({0, 1});
    // Panels that are not buttons do not take touches, so a drag that begins on one is not stopped
    // by it.
    roundBack->raycastTarget = false;
    hud->roundText = AddText(roundBack->transform(), "Text", Full(), "", 50, Palette::White);
    Image* levelBack = AddImage(a, "Level", Box({0.5f, 1}, {-40, -16}, {200, 96}), Palette::Sun);
    RectTransform::Of(levelBack->gameObject())->SetPivot({0.5f, 1});
    levelBack->raycastTarget = false;
    Text* levelText = AddText(levelBack->transform(), "Text", Full(), "", 52, Palette::Ink);
    hud->level = AddCounter(levelText, 0.4f);
    hud->level->strFormat = std::string(TextKeys::levelShort);
    // The format set above is a text key and has to be looked up, unlike the score's "+{0}"
    // further down, which is used as it is.
    hud->level->localized = true;

    // Under it, the level's rounds.
    hud->sectionsProgression = UILevelSectionsProgression::Build(a, Band(1.0f, -124, 60, 30));
    RectTransform::Of(hud->sectionsProgression->gameObject())->SetPivot({0.5f, 1});

    // The question: the category's question, the place's name, its pictures.
    Image* question = AddImage(a, "Question", Band(1.0f, -196, kQuestionHeight, 30), {1, 1, 1, 0.94f});
    RectTransform::Of(question->gameObject())->SetPivot({0.5f, 1});
    question->raycastTarget = false;
    // The whole block is kept as targetCont, because SetupTarget changes its height and the final
    // battle hides it.
    hud->targetCont = question->gameObject();
    Transform* q = question->transform();
    hud->targetQuestion = AddText(q, "Question", Band(1.0f, -14, 80, 24), "", 44, Palette::Ink);
    RectTransform::Of(hud->targetQuestion->gameObject())->SetPivot({0.5f, 1});
    hud->targetName = AddText(q, "Name", Band(1.0f, -94, 110, 24), "", 80, Palette::Sky);
    RectTransform::Of(hud->targetName->gameObject())->SetPivot({0.5f, 1});
    hud->targetName->wrap = false;
    RectTransform* pictures = AddRect(q, "Pictures", Band(0.0f, 20, kPictureSize, 24));
    // The row stands on the block's bottom edge while the question and the name hang from its top,
    // so the free space falls between them.
    pictures->SetPivot({0.5f, 0});
    hud->targetImagesCont = pictures->transform();
    Animator* targetAnim = question->gameObject()->AddComponent<Animator>();
    // The name must match the one OnRoundStart triggers.
    targetAnim->AddParameter("NewRound", AnimatorParameterType::Trigger);
    targetAnim->AddParameter("SizeUp", AnimatorParameterType::Trigger);
    hud->targetAnim = targetAnim;

    Image* answer = AddImage(a, "Answer", Band(1.0f, -636, 100, 60), Palette::Sun);
    RectTransform::Of(answer->gameObject())->SetPivot({0.5f, 1});
    answer->raycastTarget = false;
    hud->targetAnswerCont = answer->gameObject();
    hud->targetAnswer = AddText(answer->transform(), "Text", Full(), "", 48, Palette::Ink);

    // Over the auto-validation gauge: it stays up for the rest of the match, clear of the ranking.
    Image* power = AddImage(a, "PowerUpMessage", Band(0.0f, 430, 90, 160), Palette::Grape);
    RectTransform::Of(power->gameObject())->SetPivot({0.5f, 1});
    power->raycastTarget = false;
    hud->powerUpMsgCont = power->gameObject();
    hud->powerUpMsgText = AddText(power->transform(), "Text", Full(), "", 48, Palette::White);

    // One timer per power-up, on the left under the question.
    const PickupType powers[] = {PickupType::PT_FIRE, PickupType::PT_RADAR};
    // Index 0 is fire and 1 is radar: the tests on i for name, colour and letter must follow the
    // order of the array above. The timers are 130 high and 150 apart, starting at 886 and 1036
    // below the top, which leaves 20 between them.
    for (int i = 0; i < 2; ++i) {
        Image* icon = AddImage(a, i == 0 ? "FireTimer" : "RadarTimer",
                               Box({0, 1}, {30, -886.0f - 150.0f * i}, {130, 130}),
                               i == 0 ? Palette::Coral : Palette::Sky);
        RectTransform::Of(icon->gameObject())->SetPivot({0, 1});
        icon->raycastTarget = false;
        AddText(icon->transform(), "Label", Full(), i == 0 ? "F" : "R", 64, Palette::White);
        auto* timer = icon->gameObject()->AddComponent<UIPowerUp>();
        timer->type = powers[i];
        timer->timegauge =
            AddGaugeBar(icon->transform(), "Time", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 6}, {-16, 16}},
                        Palette::Shade, Palette::Sun);
        hud->powersUpIcons.emplace_back(timer);
        // Hidden until UpdatePowerUp receives a running power-up of this type.
        icon->gameObject()->SetActive(false);
    }

    // The verdict on the player's guess and the elimination news at the bottom, where the validate button
    // was: the player's figure and, under it, the globe's centre, where the target is revealed, stay clear
    // (the ranking grows on the right, UIRankingLook's big look). On a dark band: the verdict's colour must
    // read over sea and land alike; the points won sit at its right end.
    Image* distanceBack = AddImage(a, "DistanceMessage", Band(0.0f, 160, 120, 60), Palette::Shade);
    distanceBack->raycastTarget = false;
    RectTransform* distance = RectTransform::Of(distanceBack->gameObject());
    hud->distanceMessageCont = distance->gameObject();
    hud->distanceMessage = AddText(distance->transform(), "Text", Box({0.5f, 0.5f}, {-60, 0}, {680, 120}), "",
                                   84, Palette::White);
    Text* scoreText = AddText(distance->transform(), "Score", Box({1.0f, 0.5f}, {-20, 0}, {200, 110}), "", 68,
                              Palette::Sun, TextAnchor::MiddleRight);
    hud->score = AddCounter(scoreText, 0.5f);
    // A literal format: 50 points read "+50".
    hud->score->strFormat = "+{0}";
    Image* elimination = AddImage(a, "Elimination", Band(0.0f, 20, 130, 40), Palette::Coral);
    elimination->raycastTarget = false;
    hud->eliminationCont = elimination->gameObject();
    hud->eliminationText = AddText(elimination->transform(), "Text", Full(), "", 68, Palette::White);

    // The bottom: hint, auto-validation gauge, validate and next buttons, the rivals still guessing.
    RectTransform* tuto = AddRect(a, "Tuto", Band(0.0f, 500, 110, 60));
    AddLocalizedText(tuto->transform(), "Text", Full(), TextKeys::hudTurnGlobe, 56, Palette::White);
    hud->tuto = tuto->gameObject();
    hud->timeGauge = AddGaugeBar(a, "AutoValidation", Band(0.0f, 370, 36, 200), Palette::Shade, Palette::Sun);
    hud->validateButton = AddLocalizedButton(a, "Validate", Box({0.5f, 0}, {0, 110}, {560, 220}),
                                             TextKeys::buttonValidate, Palette::Grass, 72);
    hud->nextButton = AddLocalizedButton(a, "Next", Box({0.5f, 0}, {0, 110}, {560, 220}),
                                         TextKeys::buttonNextRound, Palette::Sky, 72);
    RectTransform::Of(hud->validateButton->gameObject())->SetPivot({0.5f, 0});
    RectTransform::Of(hud->nextButton->gameObject())->SetPivot({0.5f, 0});
    // Shares the bottom centre with the validate button. Update never shows both, since one needs
    // the player's position validated and the other needs it not validated.
    Image* waiting = AddImage(a, "WaitingForOthers", Box({0.5f, 0}, {0, 120}, {760, 150}), Palette::Shade);
    RectTransform::Of(waiting->gameObject())->SetPivot({0.5f, 0});
    waiting->raycastTarget = false;
    // In a panel 760 wide the text runs from 30 to 590 (760 - 200 wide) and the count takes the
    // 140 from there to 730, so the two meet without overlapping.
    AddLocalizedText(waiting->transform(), "Text", {{0, 0}, {1, 1}, {0, 0.5f}, {30, 0}, {-200, 0}},
                     TextKeys::hudWaitingForOthers, 46, Palette::White, TextAnchor::MiddleLeft);
    Text* waitingCount = AddText(waiting->transform(), "Count",
                                 {{1, 0}, {1, 1}, {1, 0.5f}, {-30, 0}, {140, 0}}, "", 80, Palette::Sun);
    hud->waitingForOthersCont = waiting->gameObject();
    hud->waitingForOthersCounter = AddCounter(waitingCount, 0.2f);

    // The final battle: its banner at the top and the tap view at the bottom.
    Image* battle = AddImage(a, "FinalBattle", Band(1.0f, -196, 150, 30), Palette::Coral);
    RectTransform::Of(battle->gameObject())->SetPivot({0.5f, 1});
    battle->raycastTarget = false;
    AddLocalizedText(battle->transform(), "Text", Full(), TextKeys::hudFinalBattle, 84, Palette::White);
    hud->finalBattle = battle->gameObject();
    hud->finalBattleTapGame = UITapGame::Build(a);

    // Wired here and not in OnSetup, so the buttons do not depend on a match controller being
    // present. The handlers look it up at each press through Core.
    hud->buttonSubscriptions.push_back(
        hud->validateButton->onClick.Subscribe([hud] { hud->ValidateCurrent(); }));
    hud->buttonSubscriptions.push_back(hud->nextButton->onClick.Subscribe([hud] { hud->NextRound(); }));
    return hud;
}

// Null while there is no app controller or it holds no match controller. It is looked up at each
// use and not stored, so callers must test the result.
CoreController* UICoreGame::Core() const {
    return appController ? appController->coreGame.Get() : nullptr;
}

// Without a match controller nothing is subscribed, and neither the tap view nor the strip is set
// up. Confirmations are not handled here: they belong to the individual contestants and are
// subscribed in Show.
void UICoreGame::OnSetup() {
    CoreController* core = Core();
    if (!core) return;
    // Rounds announced by the match play the animation; the direct call in Show does not.
    setupSubscriptions.push_back(core->onRoundStart.Subscribe([this] { OnRoundStart(true); }));
    setupSubscriptions.push_back(core->onRoundCompleted.Subscribe([this] { OnRoundComplete(); }));
    setupSubscriptions.push_back(core->onOpponentEliminated.Subscribe(
        [this](const std::vector<Opponent*>& list) { OnOpponentEliminated(list); }));
    if (core->powerUpController)
        setupSubscriptions.push_back(core->powerUpController->onPowerUpStart.Subscribe(
            [this](PickupType type) { OnPowerUpStart(type); }));
    setupSubscriptions.push_back(core->onFinalBattleStart.Subscribe([this] { OnFinalBattleStart(); }));
    if (finalBattleTapGame) {
        finalBattleTapGame->Setup(core);
        // Stays hidden until OnFinalBattleStart, and then appears only with its feature active.
        finalBattleTapGame->SetVisible(false);
    }
    if (UILevelSectionsProgression* strip = sectionsProgression.Get()) strip->Setup(appController.Get());
}

// Clears what the last match may have left on screen, then fills in the current round. The ranking
// gets its controller before it is given a size, as OnRoundStart also sizes it.
void UICoreGame::Show() {
    UIMenu::Show();
    CoreController* core = Core();
    if (finalBattleTapGame) finalBattleTapGame->SetVisible(false);
    // Levels count from 0 in the controller and from 1 on screen: 0 reads as level 1.
    if (level && appController) level->SetTargetValue(appController->GetPlayerLevel() + 1);
    if (score) score->Init(0);
    if (UILevelSectionsProgression* strip = sectionsProgression.Get()) strip->InitSections();
    if (uiRanking && core) {
        uiRanking->Setup(core);
        uiRanking->SetSmall();
    }
    if (timeGauge) timeGauge->QuickResetToLevel(0, 1.0f);
    SetActive(distanceMessageCont, false);
    SetActive(targetAnswerCont, false);
    SetActive(finalBattle, false);
    SetActive(targetCont, true);
    // Also hides the elimination banner and both buttons, which is why they are not in the list
    // here.
    OnRoundStart(false);
    SetActive(tuto, true);
    SetActive(waitingForOthersCont, false);
    SetActive(powerUpMsgCont, false);
    // The handles of the previous showing go first; otherwise a contestant present in both would
    // have each confirmation handled twice.
    confirmSubscriptions.clear();
    if (core)
        for (const Ref<Opponent>& op : core->Opponents) {
            if (!op) continue;
            // The raw pointer is captured to tell the handler who confirmed. It is used only when
            // that contestant's own event fires.
            Opponent* contestant = op.Get();
            confirmSubscriptions.push_back(contestant->OnConfirmTarget.Subscribe(
                [this, contestant](const DistanceStep& step) { OnConfirmTarget(*contestant, step); }));
        }
}

void UICoreGame::ValidateCurrent() {
    OnInteraction("Validate");
    if (CoreController* core = Core()) core->ValidatePlayerPos();
}

void UICoreGame::NextRound() {
    OnInteraction("Next");
    if (CoreController* core = Core()) core->NextRound();
}

// Runs for each new round and once from Show. The cleanup comes before the controller test, so the
// old answer and buttons go even without a match.
void UICoreGame::OnRoundStart(bool anim) {
    CoreController* core = Core();
    SetActive(targetAnswerCont, false);
    SetActive(eliminationCont, false);
    if (validateButton) validateButton->gameObject()->SetActive(false);
    if (nextButton) nextButton->gameObject()->SetActive(false);
    if (uiRanking) uiRanking->SetSmall();
    if (!core) return;
    // The first round has no earlier question to leave on screen, so its target appears at once.
    // Later rounds keep the old one for delayShowNextTarget seconds.
    if (core->CurrentRoundIndex <= 0) {
        SetupTarget();
    } else {
        // Set before the wait and cleared by SetupTarget. Update reads it, so the player cannot
        // validate from the button against a question not yet shown.
        waitingForNewTarget = true;
        // A wait still running from an earlier round would show the target too soon and clear the
        // flag early.
        StopRoutine(delayedTarget);
        const float delay = delayShowNextTarget;
        // The lambda captures nothing and takes its values as parameters: a coroutine keeps copies
        // of its parameters across the wait, but captures would be gone with the temporary lambda.
        delayedTarget = StartRoutine([](UICoreGame* self, float seconds) -> Routine {
            co_await Wait::Seconds(seconds);
            self->SetupTarget();
        }(this, delay));
    }
    // The index counts from 0: index 2 of 5 rounds gives 3 and 5 to the format.
    if (roundText)
        roundText->text =
            UIUtil::LocalizedFormat(roundTextFormat, core->CurrentRoundIndex + 1, core->RoundsCount());
    if (anim && targetAnim) targetAnim->SetTrigger("NewRound");
}

// The name and the pictures come from the player's own target, the question from the category of
// the match's current target. Whatever cannot be found leaves its widget as it was.
void UICoreGame::SetupTarget() {
    CoreController* core = Core();
    const Opponent* player = core ? core->PlayerOpponent.Get() : nullptr;
    const GeoTargetDef* target = player ? player->CurrentTarget.get() : nullptr;
    if (targetName && target) {
        // A target without a name hides the line, so the previous name does not linger.
        targetName->gameObject()->SetActive(!target->displayName.empty());
        if (!target->displayName.empty()) targetName->text = UIUtil::Localized(target->displayName);
    }
    if (core && core->CurrentTarget && core->def) {
        const GeoTargetDef* current = core->CurrentTarget->Def().get();
        const CategoryDef* category = current ? core->def->GetCategory(current->category) : nullptr;
        if (category && targetQuestion) targetQuestion->text = UIUtil::Localized(category->questionLocId);
    }
    if (targetImagesCont && target) {
        if (!target->images.empty()) {
            // Loops over a copy of the child list, so destroying the pictures cannot disturb the
            // iteration.
            for (Transform* child : std::vector<Transform*>(targetImagesCont->Children()))
                Object::Destroy(child->gameObject());
            // Centres the row on x = 0. Three pictures: width 3 x 150 + 2 x 20 = 490, the first
            // centre at -245 + 75 = -170, then 0 and 170. A single picture lands on 0.
            const float count = static_cast<float>(target->images.size());
            const float width = count * kPictureSize + (count - 1.0f) * kPictureGap;
            for (std::size_t i = 0; i < target->images.size(); ++i) {
                const float x = -width / 2.0f + kPictureSize / 2.0f +
                                static_cast<float>(i) * (kPictureSize + kPictureGap);
                Image* picture =
                    AddImage(targetImagesCont.Get(), "Picture",
                             Box({0.5f, 0.5f}, {x, 0}, {kPictureSize, kPictureSize}), Palette::White);
                uibuild::SetPicture(*picture, target->images[i]);
                picture->preserveAspect = true;
                picture->raycastTarget = false;
            }
            targetImagesCont->gameObject()->SetActive(true);
        } else {
            targetImagesCont->gameObject()->SetActive(false);
        }
        // Without pictures the block keeps to the question and the name, and hides less of the globe.
        if (targetCont) {
            RectTransform* block = RectTransform::Of(targetCont.Get());
            const float height =
                targetImagesCont->gameObject()->activeSelf() ? kQuestionHeight : kQuestionHeightNoPictures;
            // Leaves the rectangle untouched when the height already fits, and keeps its width
            // either way.
            if (block->sizeDelta().y != height) block->SetSizeDelta({block->sizeDelta().x, height});
        }
    }
    // Cleared even if no target was found; otherwise the validate button would stay hidden for the
    // round.
    waitingForNewTarget = false;
}

// A target without an answer text leaves the banner hidden, as OnRoundStart put it.
void UICoreGame::OnRoundComplete() {
    CoreController* core = Core();
    if (!core || !core->CurrentTarget || !core->CurrentTarget->Def()) return;
    const std::string& answer = core->CurrentTarget->Def()->answer;
    if (answer.empty()) return;
    SetActive(targetAnswerCont, true);
    if (targetAnswer) targetAnswer->text = UIUtil::Localized(answer);
}

// Rivals' confirmations are ignored here; Update counts them. The verdict is looked up again from
// the player's last distance instead of using the step passed in.
void UICoreGame::OnConfirmTarget(Opponent& contestant, const DistanceStep& step) {
    (void)step;
    if (!contestant.IsPlayer) return;
    CoreController* core = Core();
    // Hidden first, so a verdict without a message does not leave the previous one up.
    SetActive(distanceMessageCont, false);
    const DistanceStep* verdict =
        core && core->def ? core->def->GetDistanceStep(contestant.LastGuessDistance) : nullptr;
    if (!verdict) return;
    if (!verdict->messageLoc.empty() && distanceMessage) {
        SetActive(distanceMessageCont, true);
        distanceMessage->text = UIUtil::Localized(verdict->messageLoc);
        // The palette wants the verdict's position in the list, found by subtracting pointers: the
        // third step gives 2. This holds only while GetDistanceStep returns a pointer into this
        // same vector, not to a copy.
        const auto& steps = core->def->distancesSteps;
        distanceMessage->color =
            ContestantPalette::Enabled()
                ? ContestantPalette::Band(static_cast<std::size_t>(verdict - steps.data()))
                : verdict->messageColor;
    }
    if (score) {
        // Restarts from 0 so that the counter runs up to this guess's points and not on from the
        // last ones.
        score->Init(0);
        score->SetTargetValue(verdict->score);
    }
}

// The ranking grows even when there is nobody to announce; the next OnRoundStart makes it small
// again.
void UICoreGame::OnOpponentEliminated(const std::vector<Opponent*>& eliminated) {
    if (!eliminated.empty() && eliminated.front() && eliminationText) {
        eliminationText->text = EliminationMessage(eliminated);
        // The banner wears the colour of who is out, with white or dark writing, whichever reads on it.
        if (auto* back = eliminationCont ? eliminationCont->GetComponent<Image>() : nullptr) {
            // The background is set first because the writing's colour is chosen from it.
            back->color = eliminated.front()->Def.color;
            eliminationText->color = TextOn(back->color);
        }
        SetActive(eliminationCont, true);
    }
    CoreController* core = Core();
    if (uiRanking) {
        if (core && core->LastRound())
            uiRanking->SetFinalBattle();
        else
            uiRanking->SetBig();
    }
}

// A type without a text of its own leaves the current message alone. A later power-up replaces the
// text, and Show hides the panel.
void UICoreGame::OnPowerUpStart(PickupType type) {
    std::string key;
    if (type == PickupType::PT_RADAR)
        key = powerUpradarText;
    else if (type == PickupType::PT_FIRE)
        key = powerUpfireText;
    else
        return;
    SetActive(powerUpMsgCont, true);
    if (powerUpMsgText) powerUpMsgText->text = UIUtil::Localized(key);
}

// Clears the question, the verdict and the elimination news to leave the screen to the battle. The
// banner always shows; the tap view depends on its feature.
void UICoreGame::OnFinalBattleStart() {
    SetActive(finalBattle, true);
    SetActive(targetCont, false);
    SetActive(eliminationCont, false);
    SetActive(distanceMessageCont, false);
    if (finalBattleTapGame && appController &&
        appController->Features().IsFeatureActive(ABFeatures::END_GAME_TAP))
        finalBattleTapGame->SetVisible(true);
}

// Derives visibility from the match state every frame, so these parts need no event to be put
// right.
void UICoreGame::Update() {
    CoreController* core = Core();
    if (!core) return;
    Opponent* player = core->PlayerOpponent.Get();
    const Character* character = player ? player->GetCharacter() : nullptr;
    // A small threshold instead of zero, since a smoothed speed can linger just above it after the
    // figure has in effect stopped.
    const bool moving = player && player->marker && character && character->SmoothedSpeed > 0.01f;
    int waiting = 0;
    // Leaves the player out: with four contestants of whom the player and one rival have
    // validated, 2 are waiting.
    for (const Ref<Opponent>& op : core->Opponents)
        if (op && op.Get() != player && !op->PositionValidated) ++waiting;
    if (core->IsState(core->GS_STARTED) && player) {
        // The player must have moved since the last validation, be standing still and see the
        // current question, in a match whose definition uses the button at all.
        const bool canValidate = !player->PositionValidated && core->def && core->def->validationButton &&
                                 !moving && !waitingForNewTarget && player->MovedSinceLastValidation;
        if (validateButton) validateButton->gameObject()->SetActive(canValidate);
        const bool showWaiting = player->PositionValidated && waiting > 0;
        SetActive(waitingForOthersCont, showWaiting);
        // The counter is fed only while its panel shows, so it never counts down to 0 in view; the
        // panel goes instead.
        if (showWaiting && waitingForOthersCounter) waitingForOthersCounter->SetTargetValue(waiting);
        if (timeGauge) timeGauge->SetTargetValue(std::clamp(player->AutoValidationRatio, 0.0f, 1.0f), 0);
    } else {
        // Outside the started state, or without a player, there is nothing to validate or wait
        // for.
        if (validateButton) validateButton->gameObject()->SetActive(false);
        SetActive(waitingForOthersCont, false);
    }
    // The gauge is the round's: not over the final battle's meters.
    if (timeGauge) timeGauge->gameObject()->SetActive(!finalBattle || !finalBattle->activeSelf());
    // The first move ends the hint; only Show brings it back.
    if (tuto && tuto->activeSelf() && player && player->MovedSinceLastValidation) tuto->SetActive(false);
    if (core->powerUpController)
        for (const Ref<UIPowerUp>& icon : powersUpIcons)
            if (icon) icon->UpdatePowerUp(core->powerUpController->GetPendingPowerUp(icon->type));
}

void UICoreGame::LateUpdate() {
    // After every contestant's own update of the frame, as the gauge was filled there.
    if (autoValidation)
        if (CoreController* core = Core()) AutoValidate(*core);
}

}  // namespace gr
