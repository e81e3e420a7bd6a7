#pragma once

// The headless runs' player: one finger on the virtual joystick, the buttons and the battle taps.
//
// Each round it reads the question for a moment (one to four seconds, drawn per round), picks a spot `skill`
// degrees of arc off the target, in a random direction, then drags the joystick toward it with its finger
// (never moving the marker itself): full deflection while far, gentler and gentler while near, the finger
// lifted once the spot is under the marker, and validate pressed after. In a share of the matches
// (`autoValidationShare`, drawn per match) it does not press: it keeps its finger off the screen and lets
// the auto-validation gauge fill (match/AutoValidation.h validates then); should the gauge not fill within
// a second past the delay, or when the game has no auto-validation, it presses after all. In the final
// battle it taps at a pace drawn per battle: its own, from lazy to frantic (a tap every 7 to 21 frames), or
// one of SetTapPace's range. On a game over it accepts a revive, when one is offered, one
// time in two; through the screens it also takes every other multiplier offered on a victory and equips
// every other category a level reward unlocks.
//
// Two ways to play:
//   - a bare match (no screens): the finger is a TouchFeed, and "pressing validate" calls ValidatePlayerPos
//     the frame after the finger is lifted;
//   - the application (SetScreens): the finger is the window's (AppPointer: the UI's pointer dispatch and the
//     joystick), and every choice is a tap on a button of the screen on show, found by its rectangle on the
//     screen: validate, play, the shop's tabs, cells, purchase, gacha and free-coins buttons, the props
//     button, the category selection, continue, the multiplier, revive, no thanks, retry and the level-reward
//     popup's buttons. A tap is the finger down one frame and up the next at the button's centre; whether it
//     reaches the button is the hit testing's business (a hidden, disabled or covered button takes nothing),
//     and the bot tries again a moment later, or takes another way when a button stays out of reach.
//
//   bot.BeforeFrame();  scene.Tick(1 / 60.f);  bot.AfterFrame();

#include <cstdint>
#include <functional>
#include <memory>
#include <set>

#include <glm/vec2.hpp>

#include "actors/contestants/PlayerSkinDef.h"

#include "platform/engine/Event.h"
#include "platform/engine/Random.h"
#include "platform/engine/Ref.h"

namespace gr {

class AppController;
class AppPointer;
class AppScene;
class Button;
class CoreController;
class GameObject;
class IABFeatureSource;
class InputController;
class TouchFeed;
class UICharacPanel;
struct GameScreens;
struct InputEvent;

// What the bot buys at the menu before a match.
struct ShopChoice {
    enum class Kind { Nothing, FreeCoins, Prop, Gacha };
    Kind kind = Kind::Nothing;
    PlayerSkinRarity rarity = PlayerSkinRarity::COMMON;  // the gacha's
};

// The bot's one finger, in screen pixels from the lower-left corner.
class BotFinger {
public:
    virtual ~BotFinger() = default;
    virtual void Down(glm::vec2 at) = 0;
    virtual void Move(glm::vec2 at) = 0;
    virtual void Up() = 0;
    virtual bool IsDown() const = 0;
    virtual float ScreenHeight() const = 0;
    // After the frame's tick.
    virtual void EndFrame() = 0;
};

// The bare match's finger: the joystick's feed alone.
std::unique_ptr<BotFinger> MakeFeedFinger(std::shared_ptr<TouchFeed> feed);
// The application's finger: touch events (pointer 0) through the window's pointer path; `observer` sees
// each event before it is sent (a recorder).
std::unique_ptr<BotFinger> MakeWindowFinger(AppPointer& pointer,
                                            std::function<void(const InputEvent&)> observer = {});

class HeadlessBot {
public:
    HeadlessBot(CoreController& controller, InputController& input, std::unique_ptr<BotFinger> finger,
                float skill, std::uint32_t seed, float autoValidationShare = 0.0f);
    ~HeadlessBot();

    // Plays the application through its screens from now on: every choice is a tap (its finger must be the
    // window's). Without `shop` it goes straight from the menu to play.
    void SetScreens(AppScene& application, bool shop);

    void BeforeFrame();
    void AfterFrame();

    // The final battle's taps from now on: a steady pace of taps per second, drawn per battle between
    // lowHz and highHz (equal for one pace; 0 never taps) instead of the bot's own draw. The tap spots then
    // come from a stream of their own, so that how often the bot taps leaves every other draw as it was.
    void SetTapPace(float lowHz, float highHz);

    // Asked once per game over.
    bool WantsRevive();

    // Asked once per visit of the menu: every fifth visit the free-coins video, when one is available;
    // otherwise one purchase, the cheaper of the next planet prop and a gacha draw of the cheapest rarity
    // not seen empty in the shop yet; nothing when the prop is not affordable yet (the bot saves up for it).
    // It only reads (the prices, the coins, the props): asking the shop's rules whether a draw has skins
    // left would write the save, which a player looking at the menu does not.
    ShopChoice ChooseAtShop(AppController& app, const IABFeatureSource& features, bool videoAvailable);

    // The spot the bot is steering to this round.
    glm::vec2 Aim() const { return aim; }
    // Times it validated by pressing (the call, or a tap that reached the validate button).
    int Validations() const { return validations; }
    // Taps that reached the button they were aimed at, and those that did not.
    int TapsLanded() const { return tapsLanded; }
    int TapsMissed() const { return tapsMissed; }

private:
    // What the bot means to do at the menu before it presses play.
    enum class Errand { None, FreeCoins, Prop, Gacha, BuySkin, Category };

    void PlayRound();
    // Finger up on the aim: true while the bot keeps waiting for the auto-validation.
    bool WaitOnTheSpot();
    void Battle();
    void Lift();
    void PressValidate();
    Button* ValidateButton() const;

    // The screens' part of a frame (application runs).
    void ScreensFrame();
    void AtMainMenu();
    void AtShop();
    void AtCategorySelection();
    void AtVictory();
    void AtGameOver();
    void AtLevelRewards();
    void PlanMenuVisit();
    // Puts the finger down on the button's centre, when it is on show and the bot's hand is free; false
    // when it did not. The finger comes up on the next frame; TapLanded says whether the click reached it.
    bool Tap(Button* button);
    // Taps a button of the panel's tab when it is not the one open; true when the panel is open.
    bool OpenTab(UICharacPanel* panel);
    // The finger came up on tapTarget: what its landing means for the errand under way.
    void Landed(GameObject* target);
    // Too many taps in a row reached nothing: time for another way (the count starts again).
    bool GiveUp();

    CoreController& controller;
    InputController& input;
    std::unique_ptr<BotFinger> finger;
    float skill;
    float autoValidationShare;
    Random rng;
    // The per-match choice has its own stream, so that the other draws stay those of a bot that never waits.
    Random waitRng;
    // The screens' choices and pauses, apart from the steering's draws.
    Random screenRng;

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
    // A steady pace (SetTapPace): taps per frame, and the share of a tap gathered since the last one.
    bool tapPaced = false;
    float tapPaceLowHz = 0.0f;
    float tapPaceHighHz = 0.0f;
    double tapsPerFrame = 0.0;
    double tapPhase = 0.0;
    Random tapRng;
    bool inBattle = false;
    long long warmups = 0;
    int shopVisits = 0;
    Subscription warmupSub;
    Subscription battleSub;

    // Application runs.
    AppScene* application = nullptr;
    AppController* app = nullptr;
    const GameScreens* screens = nullptr;
    bool shopping = true;
    Subscription clickSub;
    Subscription exitSub;
    Subscription startSub;
    Ref<GameObject> tapTarget;  // the button under the finger, until it comes up
    bool tapDown = false;
    Ref<GameObject> lastClicked;  // what the last click reached
    int tapsLanded = 0;
    int tapsMissed = 0;
    int missesInARow = 0;
    int pauseFrames = 0;  // the hand rests before the next tap
    // The menu between two matches.
    bool menuPlanned = false;
    Errand errand = Errand::None;
    PlayerSkinRarity errandRarity = PlayerSkinRarity::COMMON;
    bool errandStarted = false;  // its first button reached
    bool errandDone = false;
    int errandFrames = 0;  // frames spent on it
    int shopTabsTried = 0;
    std::set<PlayerSkinRarity> emptyGacha;  // rarities whose gacha button the shop showed hidden
    int menuPhases = 0;
    int gachaChoices = 0;  // the shop visits meant for a skin
    // One decision per end screen shown.
    Ref<GameObject> lastTop;  // the screen on top at the last frame
    bool endScreenDecided = false;
    bool useMultiplier = false;
    bool multiplierPressed = false;
    int multiplierWait = 0;
    int endScreenFrames = 0;
    const void* categoryChoice = nullptr;  // the slot chosen at the category selection (its button)
    bool reviveDecided = false;
    bool wantsRevive = false;
    bool equipReward = false;
    int multiplierOffers = 0;
    int equipOffers = 0;
};

}  // namespace gr
