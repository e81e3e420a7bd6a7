#pragma once

// The headless runs' player: a finger on the virtual joystick, the validate button and the battle taps.
//
// Each round it reads the question for a moment (one to four seconds, drawn per round), picks a spot `skill`
// degrees of arc off the target, in a random direction, then drags the
// joystick toward it through the same TouchFeed a finger fills (never moving the marker itself): full
// deflection while far, gentler and gentler while near, the finger lifted once the spot is under the
// marker, and validate pressed the frame after. In the final battle it taps at a pace drawn per battle.
// On a game over it accepts a revive, when one is offered, one time in two.
//
//   bot.BeforeFrame();  scene.Tick(1 / 60.f);  bot.AfterFrame();

#include <cstdint>
#include <memory>

#include <glm/vec2.hpp>

#include "platform/engine/Event.h"
#include "platform/engine/Random.h"

namespace gr {

class CoreController;
class InputController;
class TouchFeed;

class HeadlessBot {
public:
    HeadlessBot(CoreController& controller, InputController& input, std::shared_ptr<TouchFeed> feed,
                float skill, std::uint32_t seed);

    void BeforeFrame();
    void AfterFrame();

    // Asked once per game over.
    bool WantsRevive();

    // The spot the bot is steering to this round.
    glm::vec2 Aim() const { return aim; }
    int Validations() const { return validations; }

private:
    void PlayRound();
    void Battle();
    void Lift();

    CoreController& controller;
    InputController& input;
    std::shared_ptr<TouchFeed> feed;
    float skill;
    Random rng;

    glm::vec2 aim{0.0f};
    long long roundKey = -1;  // which round the aim was drawn for
    bool validatePending = false;
    int steerFrames = 0;
    int thinkFrames = 0;  // frames left before the finger goes down this round
    int validations = 0;
    int tapInterval = 8;  // frames between two taps in the battle
    int tapCountdown = 0;
    bool inBattle = false;
    long long warmups = 0;
    Subscription warmupSub;
    Subscription battleSub;
};

}  // namespace gr
