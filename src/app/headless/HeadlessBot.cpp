#include "app/headless/HeadlessBot.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "actors/contestants/Opponent.h"
#include "actors/globe/GeoTargetMarker.h"
#include "actors/globe/InputController.h"
#include "actors/globe/TouchInput.h"
#include "match/CoreController.h"
#include "meta/app/AppController.h"
#include "platform/engine/Math.h"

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

}  // namespace

HeadlessBot::HeadlessBot(CoreController& controller, InputController& input, std::shared_ptr<TouchFeed> feed,
                         float skill, std::uint32_t seed, float autoValidationShare)
    : controller(controller),
      input(input),
      feed(std::move(feed)),
      skill(skill),
      autoValidationShare(autoValidationShare),
      rng(seed ^ 0x9E3779B9u),
      waitRng(seed ^ 0x85EBCA6Bu) {
    warmupSub = controller.onWarmup.Subscribe([this] {
        ++warmups;
        inBattle = false;
        validatePending = false;
        // Drawn at every warm-up, whatever the share, so that one match's choice does not hang on another's.
        waitForAutoValidation = waitRng.NextDouble() < static_cast<double>(this->autoValidationShare);
    });
    battleSub = controller.onFinalBattleStart.Subscribe([this] {
        inBattle = true;
        // Some battles are fought with a lazy thumb, some with a frantic one.
        tapInterval = rng.Next(6, 21);
        tapCountdown = tapInterval;
    });
}

void HeadlessBot::BeforeFrame() {
    if (controller.IsState(controller.GS_STARTED)) {
        PlayRound();
    } else if (inBattle && controller.IsState(controller.GS_ROUND_ENDING)) {
        Battle();
    } else {
        Lift();
    }
}

void HeadlessBot::AfterFrame() {
    feed->EndFrame();
}

void HeadlessBot::Lift() {
    if (feed->IsDown()) feed->End();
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
        validatePending = false;
        ++validations;
        controller.ValidatePlayerPos();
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
    const glm::vec2 screen{delta.y * cosLat, delta.x};
    const float distance = std::sqrt(screen.x * screen.x + screen.y * screen.y);
    ++steerFrames;
    if (distance < kArrivedDegrees || steerFrames > kMaxSteerFrames) {
        if (feed->IsDown()) {
            feed->End();
        } else if (!WaitOnTheSpot()) {
            validatePending = true;
        }
        return;
    }
    stillFrames = 0;

    // The globe turns with the square of the stick's deflection.
    const float speed = std::clamp(distance / kSlowDownDegrees, 0.003f, 1.0f);
    const float ratio = std::sqrt(speed);
    const float h = feed->ScreenHeight();
    const float pixels = h * (input.deadZoneRatio + ratio * (input.maxScreenRatio - input.deadZoneRatio));
    const glm::vec2 direction = screen / distance;
    if (!feed->IsDown()) {
        feed->Begin(kTouchDown);
        return;
    }
    feed->Move(input.refMouse + glm::vec2(direction.x, direction.y) * pixels);
}

bool HeadlessBot::WaitOnTheSpot() {
    const float delay = controller.def ? controller.def->autoValidationDelay : 0.0f;
    if (!waitForAutoValidation || delay <= 0.0f || steerFrames > kMaxSteerFrames) return false;
    // The gauge fills delay seconds after the marker settles; a second more means it will not.
    ++stillFrames;
    return static_cast<float>(stillFrames) < (delay + 1.0f) * 60.0f;
}

void HeadlessBot::Battle() {
    if (feed->IsDown()) {
        feed->End();
        return;
    }
    if (--tapCountdown > 0) return;
    tapCountdown = tapInterval;
    feed->Begin(
        {540.0f + static_cast<float>(rng.Next(-200, 201)), 960.0f + static_cast<float>(rng.Next(-300, 301))});
}

bool HeadlessBot::WantsRevive() {
    return rng.Next(0, 2) == 1;
}

ShopChoice HeadlessBot::ChooseAtShop(AppController& app, const IABFeatureSource& features,
                                     bool videoAvailable) {
    if (shopVisits++ % 5 == 4 && videoAvailable) return {ShopChoice::Kind::FreeCoins};
    std::optional<PlayerSkinRarity> rarity;
    if (app.metaDef) {
        for (const RarityGachaCost& entry : app.metaDef->gachaDef.gachaCostPerRarity) {
            if (app.GetGachaPool(entry.rarity).empty()) continue;
            if (!rarity || app.GetGachaCost(entry.rarity) < app.GetGachaCost(*rarity)) rarity = entry.rarity;
        }
    }
    UnlockablePropsController& props = app.PropsController();
    const bool propForSale =
        UnlockablePropsController::IsFeatureActive(features) && !props.GetLockedProps().empty();
    if (propForSale && (!rarity || props.GetPurchaseNextCost().count <= app.GetGachaCost(*rarity)))
        return {props.CanPurchaseNext() ? ShopChoice::Kind::Prop : ShopChoice::Kind::Nothing};
    if (rarity) return {ShopChoice::Kind::Gacha, *rarity};
    return {};
}

}  // namespace gr
