#pragma once

// The headless runs' player: a finger on the virtual joystick, the validate button and the battle taps.
//
// Each round it reads the question for a moment (one to four seconds, drawn per round), picks a spot `skill`
// degrees of arc off the target, in a random direction, then drags the
// joystick toward it through the same TouchFeed a finger fills (never moving the marker itself): full
// deflection while far, gentler and gentler while near, the finger lifted once the spot is under the
// marker, and validate pressed the frame after. In a share of the matches (`autoValidationShare`, drawn
// per match) it does not press: it keeps its finger off the screen and lets the auto-validation gauge
// fill (match/AutoValidation.h validates then); should the gauge not fill within a second
// past the delay, or when the game has no auto-validation, it presses after all. In the final battle it
// taps at a pace drawn per battle. On a game over it accepts a revive, when one is offered, one time in two.
// At the menu it chooses what to buy (ChooseAtShop); the runner presses that button.
//
//   bot.BeforeFrame();  scene.Tick(1 / 60.f);  bot.AfterFrame();

#include <cstdint>
#include <memory>

#include <glm/vec2.hpp>

#include "actors/contestants/PlayerSkinDef.h"

#include "platform/engine/Event.h"
#include "platform/engine/Random.h"

namespace gr {

class AppController;
class CoreController;
class IABFeatureSource;
class InputController;
class TouchFeed;

// What the bot buys at the menu before a match.
struct ShopChoice {
    enum class Kind { Nothing, FreeCoins, Prop, Gacha };
    Kind kind = Kind::Nothing;
    PlayerSkinRarity rarity = PlayerSkinRarity::COMMON;  // the gacha's
};

class HeadlessBot {
public:
    HeadlessBot(CoreController& controller, InputController& input, std::shared_ptr<TouchFeed> feed,
                float skill, std::uint32_t seed, float autoValidationShare = 0.0f);

    void BeforeFrame();
    void AfterFrame();

    // Asked once per game over.
    bool WantsRevive();

    // Asked once per visit of the shop: every fifth visit the free-coins video, when one is available;
    // otherwise one purchase, the cheaper of the next planet prop and a gacha draw of the cheapest rarity
    // that still has skins to give; nothing when the prop is not affordable yet (the bot saves up for it).
    ShopChoice ChooseAtShop(AppController& app, const IABFeatureSource& features, bool videoAvailable);

    // The spot the bot is steering to this round.
    glm::vec2 Aim() const { return aim; }
    // Times it pressed validate.
    int Validations() const { return validations; }

private:
    void PlayRound();
    // Finger up on the aim: true while the bot keeps waiting for the auto-validation.
    bool WaitOnTheSpot();
    void Battle();
    void Lift();

    CoreController& controller;
    InputController& input;
    std::shared_ptr<TouchFeed> feed;
    float skill;
    float autoValidationShare;
    Random rng;
    // The per-match choice has its own stream, so that the other draws stay those of a bot that never waits.
    Random waitRng;

    glm::vec2 aim{0.0f};
    long long roundKey = -1;  // which round the aim was drawn for
    bool validatePending = false;
    int steerFrames = 0;
    int thinkFrames = 0;  // frames left before the finger goes down this round
    int stillFrames = 0;  // frames waited on the spot, finger up, for the auto-validation
    bool waitForAutoValidation = false;
    int validations = 0;
    int tapInterval = 8;  // frames between two taps in the battle
    int tapCountdown = 0;
    bool inBattle = false;
    long long warmups = 0;
    int shopVisits = 0;
    Subscription warmupSub;
    Subscription battleSub;
};

}  // namespace gr
