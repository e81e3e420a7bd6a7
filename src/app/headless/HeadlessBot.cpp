#include "app/headless/HeadlessBot.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "actors/contestants/Opponent.h"
#include "actors/globe/GeoTargetMarker.h"
#include "actors/globe/InputController.h"
#include "actors/globe/TouchInput.h"
#include "app/AppPointer.h"
#include "match/CoreController.h"
#include "meta/app/AppController.h"
#include "platform/engine/Math.h"
#include "platform/ui/Canvas.h"

namespace gr {

namespace {

// The finger goes down here, in the middle of a 1080 x 1920 screen.
constexpr glm::vec2 kTouchDown{540.0f, 1100.0f};
// Close enough: the spot is under the marker.
constexpr float kArrivedDegrees = 0.25f;
// Inside this many degrees the joystick eases off, so the globe does not overshoot.
constexpr float kSlowDownDegrees = 12.0f;
// A round the bot cannot settle is validated anyway after this long.
constexpr int kMaxSteerFrames = 60 * 40;

float WrapDegrees(float a) {
    a = std::fmod(a + 180.0f, 360.0f);
    if (a < 0.0f) a += 360.0f;
    return a - 180.0f;
}

class FeedFinger : public BotFinger {
public:
    explicit FeedFinger(std::shared_ptr<TouchFeed> feed) : feed(std::move(feed)) {}
    void Down(glm::vec2 at) override { feed->Begin(at); }
    void Move(glm::vec2 at) override { feed->Move(at); }
    void Up() override { feed->End(); }
    bool IsDown() const override { return feed->IsDown(); }
    float ScreenHeight() const override { return feed->ScreenHeight(); }
    void EndFrame() override { feed->EndFrame(); }

private:
    std::shared_ptr<TouchFeed> feed;
};

// Touch events as the platform reports them (top-left origin), one finger, pointer 0.
class WindowFinger : public BotFinger {
public:
    WindowFinger(AppPointer& pointer, std::function<void(const InputEvent&)> observer)
        : pointer(pointer), observer(std::move(observer)) {}
    void Down(glm::vec2 at) override {
        if (pressed) return;
        pressed = true;
        Send(InputEventType::TouchBegin, at);
    }
    void Move(glm::vec2 at) override {
        if (pressed) Send(InputEventType::TouchMove, at);
    }
    void Up() override {
        if (!pressed) return;
        pressed = false;
        Send(InputEventType::TouchEnd, last);
    }
    bool IsDown() const override { return pointer.Finger().IsDown(); }
    float ScreenHeight() const override { return pointer.Finger().ScreenHeight(); }
    void EndFrame() override { pointer.EndFrame(); }

private:
    void Send(InputEventType type, glm::vec2 at) {
        last = at;
        InputEvent event;
        event.type = type;
        event.pointerId = 0;
        const glm::vec2 topLeft = ScreenPointToTopLeft(at, pointer.Finger().ScreenHeight());
        event.x = topLeft.x;
        event.y = topLeft.y;
        if (observer) observer(event);
        pointer.Feed(event);
    }

    AppPointer& pointer;
    std::function<void(const InputEvent&)> observer;
    bool pressed = false;
    glm::vec2 last{0.0f};
};

}  // namespace

std::unique_ptr<BotFinger> MakeFeedFinger(std::shared_ptr<TouchFeed> feed) {
    return std::make_unique<FeedFinger>(std::move(feed));
}

std::unique_ptr<BotFinger> MakeWindowFinger(AppPointer& pointer,
                                            std::function<void(const InputEvent&)> observer) {
    return std::make_unique<WindowFinger>(pointer, std::move(observer));
}

HeadlessBot::HeadlessBot(CoreController& controller, InputController& input,
                         std::unique_ptr<BotFinger> finger, float skill, std::uint32_t seed,
                         float autoValidationShare)
    : controller(controller),
      input(input),
      finger(std::move(finger)),
      skill(skill),
      autoValidationShare(autoValidationShare),
      rng(seed ^ 0x9E3779B9u),
      waitRng(seed ^ 0x85EBCA6Bu),
      screenRng(seed ^ 0xC2B2AE35u),
      tapRng(seed ^ 0x27D4EB2Fu) {
    warmupSub = controller.onWarmup.Subscribe([this] {
        ++warmups;
        inBattle = false;
        validatePending = false;
        // Drawn at every warm-up, whatever the share, so that one match's choice does not hang on another's.
        waitForAutoValidation = waitRng.NextDouble() < static_cast<double>(this->autoValidationShare);
    });
    battleSub = controller.onFinalBattleStart.Subscribe([this] {
        inBattle = true;
        // Some battles are fought with a lazy thumb, some with a frantic one. Drawn even when a pace is
        // set, so that the steering's draws after the battle do not depend on it.
        tapInterval = rng.Next(6, 21);
        tapCountdown = tapInterval;
        if (tapPaced) {
            const double hz = tapPaceLowHz + (tapPaceHighHz - tapPaceLowHz) * tapRng.NextDouble();
            tapsPerFrame = hz / 60.0;
            tapPhase = 0.0;
        }
    });
}

HeadlessBot::~HeadlessBot() = default;

void HeadlessBot::BeforeFrame() {
    if (screens != nullptr) {
        ScreensFrame();
        return;
    }
    if (controller.IsState(controller.GS_STARTED)) {
        PlayRound();
    } else if (inBattle && controller.IsState(controller.GS_ROUND_ENDING)) {
        Battle();
    } else {
        Lift();
    }
}

void HeadlessBot::AfterFrame() {
    finger->EndFrame();
}

void HeadlessBot::Lift() {
    if (finger->IsDown()) finger->Up();
}

void HeadlessBot::PlayRound() {
    Opponent* player = controller.PlayerOpponent.Get();
    if (player == nullptr || !player->marker || player->PositionValidated || !controller.CurrentTarget ||
        !controller.PlayerInMatch()) {
        Lift();
        return;
    }
    const long long key = warmups * 1000 + controller.CurrentRoundIndex;
    if (key != roundKey) {
        roundKey = key;
        validatePending = false;
        steerFrames = 0;
        stillFrames = 0;
        thinkFrames = rng.Next(60, 241);
        const GeoTargetDefPtr& target = controller.CurrentTarget->Def();
        const glm::vec2 t = target ? target->coordinates : controller.CurrentTarget->GetCoord();
        const float heading = static_cast<float>(rng.NextDouble()) * 360.0f * math::kDeg2Rad;
        const float lat = t.x + skill * std::sin(heading);
        const float cosLat = std::max(std::cos(lat * math::kDeg2Rad), 0.1f);
        // The globe tilts no farther than xRotationMax: aim at the nearest reachable latitude.
        const float maxLat = controller.def ? controller.def->xRotationMax - 0.5f : 89.0f;
        aim = {std::clamp(lat, -maxLat, maxLat), WrapDegrees(t.y + skill * std::cos(heading) / cosLat)};
    }

    if (validatePending) {
        PressValidate();
        return;
    }

    if (thinkFrames > 0) {
        --thinkFrames;
        Lift();
        return;
    }
    const glm::vec2 here = player->marker->GetCoord();
    const float cosLat = std::max(std::cos(here.x * math::kDeg2Rad), 0.05f);
    const glm::vec2 delta{aim.x - here.x, WrapDegrees(aim.y - here.y)};
    // Screen x turns the longitude, screen y the latitude.
    glm::vec2 screen{delta.y * cosLat, delta.x};
    float distance = std::sqrt(screen.x * screen.x + screen.y * screen.y);
    ++steerFrames;
    if (screens != nullptr && !player->MovedSinceLastValidation) {
        // Already on the spot as the round begins (the last guess stands next to this one's): the Validate
        // button waits for the figure to have moved, so the bot nudges the globe off the spot and comes
        // back to it, as a player would.
        if (distance < kArrivedDegrees) {
            screen = {1.0f, 0.0f};
            distance = 1.0f;
        }
    } else if (distance < kArrivedDegrees || steerFrames > kMaxSteerFrames) {
        if (finger->IsDown()) {
            finger->Up();
        } else if (!WaitOnTheSpot()) {
            validatePending = true;
        }
        return;
    }
    stillFrames = 0;

    // The globe turns with the square of the stick's deflection.
    const float speed = std::clamp(distance / kSlowDownDegrees, 0.003f, 1.0f);
    const float ratio = std::sqrt(speed);
    const float h = finger->ScreenHeight();
    const float pixels = h * (input.deadZoneRatio + ratio * (input.maxScreenRatio - input.deadZoneRatio));
    const glm::vec2 direction = screen / distance;
    if (!finger->IsDown()) {
        finger->Down(kTouchDown);
        return;
    }
    finger->Move(input.refMouse + glm::vec2(direction.x, direction.y) * pixels);
}

void HeadlessBot::PressValidate() {
    if (screens == nullptr) {
        validatePending = false;
        ++validations;
        controller.ValidatePlayerPos();
        return;
    }
    // The button shows once the figure stands still; the tap's outcome is looked at when the finger is up.
    if (pauseFrames > 0) {
        --pauseFrames;
        return;
    }
    Tap(ValidateButton());
}

bool HeadlessBot::WaitOnTheSpot() {
    const float delay = controller.def ? controller.def->autoValidationDelay : 0.0f;
    if (!waitForAutoValidation || delay <= 0.0f || steerFrames > kMaxSteerFrames) return false;
    // The gauge fills delay seconds after the marker settles; a second more means it will not.
    ++stillFrames;
    return static_cast<float>(stillFrames) < (delay + 1.0f) * 60.0f;
}

void HeadlessBot::SetTapPace(float lowHz, float highHz) {
    tapPaced = true;
    tapPaceLowHz = std::max(0.0f, std::min(lowHz, highHz));
    tapPaceHighHz = std::max(0.0f, std::max(lowHz, highHz));
}

void HeadlessBot::Battle() {
    if (tapPaced) {
        // A steady thumb: the frames between taps add up to the pace, whatever the frame rate allows.
        tapPhase += tapsPerFrame;
        if (finger->IsDown()) {
            finger->Up();
            return;
        }
        // (A pace of 6 adds up a sixth at a time: rounding must not push the tap to the next frame.)
        if (tapPhase < 1.0 - 1e-9) return;
        tapPhase -= 1.0;
        finger->Down({540.0f + static_cast<float>(tapRng.Next(-200, 201)),
                      960.0f + static_cast<float>(tapRng.Next(-300, 301))});
        return;
    }
    if (finger->IsDown()) {
        finger->Up();
        return;
    }
    if (--tapCountdown > 0) return;
    tapCountdown = tapInterval;
    finger->Down(
        {540.0f + static_cast<float>(rng.Next(-200, 201)), 960.0f + static_cast<float>(rng.Next(-300, 301))});
}

bool HeadlessBot::WantsRevive() {
    return rng.Next(0, 2) == 1;
}

ShopChoice HeadlessBot::ChooseAtShop(AppController& app, const IABFeatureSource& features,
                                     bool videoAvailable) {
    if (shopVisits++ % 5 == 4 && videoAvailable) return {ShopChoice::Kind::FreeCoins};
    // Only what a player knows without opening the shop: the prices, and which draws came up empty.
    std::optional<RarityGachaCost> gacha;
    if (app.metaDef) {
        for (const RarityGachaCost& entry : app.metaDef->gachaDef.gachaCostPerRarity) {
            if (emptyGacha.count(entry.rarity) > 0) continue;
            if (!gacha || entry.cost < gacha->cost) gacha = entry;
        }
    }
    UnlockablePropsController& props = app.PropsController();
    const bool propForSale =
        UnlockablePropsController::IsFeatureActive(features) && !props.GetLockedProps().empty();
    if (propForSale && (!gacha || props.GetPurchaseNextCost().count <= gacha->cost))
        return {props.CanPurchaseNext() ? ShopChoice::Kind::Prop : ShopChoice::Kind::Nothing};
    if (gacha) return {ShopChoice::Kind::Gacha, gacha->rarity};
    return {};
}

}  // namespace gr
