/*
 * Sells the props that stand on the globe and plays the show that reveals a bought one. Ownership
 * is a list of prop ids in the saved data; the locked and unlocked lists are worked out from it
 * and the current globe on request. A purchase goes from payment to a random pick, to saving, and
 * then to a show run as a coroutine on the match controller. The show travels by having the globe
 * follow a temporary marker. Props are created hidden and become visible through
 * ApplyUnlockedProps, the show or UnlockAll.
 */
#include "meta/props/UnlockablePropsController.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include <glm/geometric.hpp>

#include "actors/camera/CamController.h"
#include "actors/contestants/Character.h"
#include "actors/contestants/Opponent.h"
#include "actors/globe/Earth.h"
#include "actors/globe/GeoMath.h"
#include "actors/globe/GeoTargetMarker.h"
#include "actors/globe/MoveToTargetCoord.h"
#include "actors/globe/PlanetProp.h"
#include "match/CoreController.h"
#include "match/MatchTemplates.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Scene.h"
#include "toolkit/pooling/FX.h"
#include "toolkit/random/RandomExtensions.h"

namespace gr {

// coreGame and features may be null: there is then no globe, or the current global features are
// used. Both are held as plain pointers and must outlive the controller.
UnlockablePropsController::UnlockablePropsController(SavedDataController& savedDataController,
                                                     UnlockPropMetaDef costs, CoreController* coreGame,
                                                     PayDelegate payDelegate,
                                                     const IABFeatureSource* features)
    : savedDataController(savedDataController),
      costs(costs),
      coreGame(coreGame),
      payDelegate(std::move(payDelegate)),
      features(features) {}

bool UnlockablePropsController::IsFeatureActive(const IABFeatureSource& source) {
    return source.IsFeatureActive(ABFeatures::PROPS_UNLOCK);
}

const IABFeatureSource& UnlockablePropsController::Features() const {
    return features ? *features : CurrentABFeatures();
}

Earth* UnlockablePropsController::CurrentEarth() const {
    return coreGame ? coreGame->CurrentEarth.Get() : nullptr;
}

// The id is what gets saved, so a prop without one cannot be recorded as owned.
bool UnlockablePropsController::IsValid(const PlanetProp& prop) {
    return !prop.id.empty();
}

bool UnlockablePropsController::IsUnlocked(const PlanetProp& prop) const {
    if (!IsValid(prop)) return false;
    const std::vector<std::string>& owned = savedDataController.SavedData().props.broughtPropsId;
    return std::find(owned.begin(), owned.end(), prop.id) != owned.end();
}

std::vector<PlanetProp*> UnlockablePropsController::GetAllProps() const {
    std::vector<PlanetProp*> props;
    Earth* earth = CurrentEarth();
    if (earth == nullptr) return props;
    for (const Ref<PlanetProp>& ref : earth->AllProps())
        if (PlanetProp* prop = ref.Get(); prop != nullptr && IsValid(*prop)) props.push_back(prop);
    return props;
}

std::vector<PlanetProp*> UnlockablePropsController::GetUnLockedProps() const {
    std::vector<PlanetProp*> props = GetAllProps();
    std::erase_if(props, [this](PlanetProp* p) { return !IsUnlocked(*p); });
    return props;
}

std::vector<PlanetProp*> UnlockablePropsController::GetLockedProps() const {
    std::vector<PlanetProp*> props = GetAllProps();
    std::erase_if(props, [this](PlanetProp* p) { return IsUnlocked(*p); });
    return props;
}

// Counts the unlocked props on the current globe. With a first price of 100 and an increment of
// 50, two of them give 100 + 2 * 50 = 200; without a globe the count is 0 and the first price
// stands.
SavedDataTUCost UnlockablePropsController::GetPurchaseNextCost() const {
    const auto owned = static_cast<int64_t>(GetUnLockedProps().size());
    return SavedDataTUCost(SavedDataTUType::CURRENCY, costs.propCostFirst + owned * costs.propCostInc);
}

bool UnlockablePropsController::CanPurchaseNext() const {
    return savedDataController.SavedData().inventory.HasCost(GetPurchaseNextCost());
}

PlanetProp* UnlockablePropsController::UnlockNextProp() {
    const std::vector<PlanetProp*> locked = GetLockedProps();
    if (locked.empty()) return nullptr;
    // The price must be worked out before the id is added below, since that raises the unlocked
    // count. A refused payment leaves before the start event and the change to the record.
    if (!payDelegate || !payDelegate(GetPurchaseNextCost())) return nullptr;
    onShowPropStart.Invoke();
    PlanetProp* prop = RandomExtensions::ListElem(random, locked);
    // Saved before the show: quitting during it keeps the prop.
    savedDataController.SavedData().props.broughtPropsId.push_back(prop->id);
    savedDataController.SaveData();
    if (coreGame != nullptr && coreGame->gameObject()->activeInHierarchy()) {
        showRoutine = coreGame->StartRoutine(ShowProp(Ref<PlanetProp>(prop)));
    } else {
        // Without a match controller to run the show the menus would stay hidden for good: show the prop
        // at once and end the show.
        prop->gameObject()->SetActive(true);
        onShowPropEnd.Invoke();
    }
    return prop;
}

void UnlockablePropsController::ApplyUnlockedProps(Earth* globe) const {
    if (globe == nullptr) return;
    const bool active = IsFeatureActive(Features());
    for (const Ref<PlanetProp>& ref : globe->AllProps()) {
        // A prop without an id counts as locked and is hidden too. With the feature off, owned
        // props are hidden but stay in the record.
        if (PlanetProp* prop = ref.Get()) prop->gameObject()->SetActive(active && IsUnlocked(*prop));
    }
}

void UnlockablePropsController::UnlockAll() {
    // Taken before any id is added, so that the twin of a prop bought here is shown with it.
    const std::vector<PlanetProp*> locked = GetLockedProps();
    std::vector<std::string>& owned = savedDataController.SavedData().props.broughtPropsId;
    for (PlanetProp* prop : locked) {
        // Asked again for each prop: the first of two twins adds their id, and the second then
        // finds it owned and does not add it twice.
        if (!IsUnlocked(*prop)) owned.push_back(prop->id);
        prop->gameObject()->SetActive(true);
    }
}

glm::vec2 UnlockablePropsController::GetPropRotation(const Earth& globe, const PlanetProp& prop) {
    return GetPropRotation(globe.transform()->InverseTransformPoint(prop.transform()->position()));
}

glm::vec2 UnlockablePropsController::GetPropRotation(glm::vec3 p) {
    constexpr float kRadToDeg = 57.29578f;
    glm::vec3 h(p.x, 0.0f, p.z);
    const float horizontal = glm::length(h);
    // On the polar axis there is no horizontal direction (normalising would give NaNs): any longitude
    // will do, take the one of +X.
    h = horizontal > 1e-6f ? h / horizontal : glm::vec3(1.0f, 0.0f, 0.0f);
    // The angle from +X is taken as negative for z at or below 0, then shifted by 90: (0, 0, -1)
    // gives -90 + 90 = 0, (1, 0, 0) gives 90, (0, 0, 1) gives 180 and (-1, 0, 0) gives -90. The
    // clamp keeps rounding from pushing acos out of its domain into NaN.
    const float longitude =
        std::acos(std::clamp(h.x, -1.0f, 1.0f)) * kRadToDeg * (h.z > 0.0f ? 1.0f : -1.0f) + 90.0f;
    float latitude = glm::length(p) > 0.0f ? math::Angle(h, p) : 0.0f;
    // The angle between two directions has no sign, so the hemisphere comes from y.
    if (p.y < 0.0f) latitude = -latitude;
    return {latitude, longitude};
}

// Sends a temporary marker to coord with the globe following it, waits endWait seconds after the
// arrival, then releases the globe and removes the marker.
Routine UnlockablePropsController::MoveToCoord(glm::vec2 coord, float endWait) {
    Earth* earth = CurrentEarth();
    if (earth == nullptr || coreGame == nullptr) co_return;
    const float speed = coreGame->def ? coreGame->def->unlockPropsDef.showPropSpeed : 0.0f;

    GameObject* tmp = coreGame->scene()->CreateObject("showPopTmp");
    Ref<GameObject> tmpRef(tmp);
    auto* marker = tmp->AddComponent<GeoTargetMarker>();
    marker->coreDef = coreGame->def;
    // Identity in the world, then pinned: the trip starts from the spot that faces the viewer.
    marker->PinToEarth(earth);
    auto* mover = tmp->AddComponent<MoveToTargetCoord>(speed);
    mover->SetTarget(coord, 0.1f);
    // A speed of zero would never arrive and keep the menus hidden: arrive at the next frame instead.
    if (!(speed > 0.0f)) mover->SetSpeedFromDuration(0.0f);
    // Shared with the handler, which may outlive this coroutine's frame if the routine is stopped;
    // a plain local would dangle.
    auto reached = std::make_shared<bool>(false);
    mover->OnReachTarget += [reached] { *reached = true; };
    mover->MoveToTarget();
    earth->Follow(marker);
    Ref<Earth> earthRef(earth);

    while (!*reached && tmpRef) co_await Wait::NextFrame();
    co_await Wait::Seconds(endWait);

    // The globe or the marker may have been destroyed during the waits, hence the checks through
    // the refs.
    if (Earth* e = earthRef.Get()) e->StopFollow();
    if (GameObject* go = tmpRef.Get()) Object::Destroy(go);
}

// Holds the prop, player and camera as refs and checks them again after the waits, because they
// may be gone by then. Both the early return and the normal end raise onShowPropEnd, without which
// the menus would stay hidden.
Routine UnlockablePropsController::ShowProp(Ref<PlanetProp> prop) {
    Earth* earth = CurrentEarth();
    if (earth == nullptr || !prop || coreGame == nullptr || !coreGame->def) {
        if (PlanetProp* p = prop.Get()) p->gameObject()->SetActive(true);
        onShowPropEnd.Invoke();
        co_return;
    }
    const UnlockPropDef& def = coreGame->def->unlockPropsDef;
    const float startAngle = coreGame->def->player.playerOpponent.startAngle;
    Ref<Opponent> player = coreGame->PlayerOpponent;
    Ref<CamController> cam = coreGame->cam;

    // 1. To the prop, the player's figure turning with the globe.
    const glm::vec2 coord = GetPropRotation(*earth, *prop);
    if (Opponent* p = player.Get()) p->PinToEarth();
    if (CamController* c = cam.Get()) c->ShowPropCam();
    co_await MoveToCoord(coord, def.showPropDelay);

    // 2. The reveal (a twin sharing the id appears with it: it was bought too).
    if (PlanetProp* p = prop.Get()) {
        // The list includes the prop itself, so this loop shows it as well.
        for (PlanetProp* twin : GetAllProps())
            if (twin->id == p->id) twin->gameObject()->SetActive(true);
        FX::TryPlayInstance(def.showPropFx, p->transform(), p->transform()->parent());
    }
    co_await Wait::Seconds(def.showPropComeBackDelay);

    // 3. Back to the player's spot (pitch = latitude, yaw = -longitude).
    if (CamController* c = cam.Get()) c->Reset();
    Opponent* p = player.Get();
    if (p != nullptr && p->marker) {
        const glm::vec3 euler = p->marker->transform()->localEulerAngles();
        // Travels at showPropSpeed like the way out; showBackPlayerDuration is used as the wait
        // after arrival.
        co_await MoveToCoord(glm::vec2(euler.x, -euler.y), def.showBackPlayerDuration);
    }

    // 4. The player stands again.
    if (Opponent* op = player.Get()) {
        // Done even when there was no marker to return to, so the figure does not stay pinned.
        op->UnPin();
        if (Character* character = op->GetCharacter()) character->ResetDir(startAngle);
    }
    onShowPropEnd.Invoke();
}

// Builds the props in the given order and leaves them inactive; ApplyUnlockedProps then decides
// which are shown.
void PlacePlanetProps(Scene& scene, Earth& globe, const std::vector<PlanetPropPlacement>& placements) {
    Transform* parent = globe.propsCont ? globe.propsCont.Get() : globe.transform();
    for (const PlanetPropPlacement& placement : placements) {
        GameObject* go = scene.CreateObject(placement.id, parent);
        go->SetActive(false);
        auto* prop = go->AddComponent<PlanetProp>(placement.id);
        (void)prop;
        // Standing on the surface: +Y outward.
        const glm::vec3 outward = GeoMath::OutwardDirection(placement.coordinates);
        // The position is local to the parent, so the parent's origin must be the globe's centre.
        // The quarter turn is the right-hand factor and so applies first, in the prop's own axes.
        go->transform()->SetLocalPositionAndRotation(
            outward * kMatchEarthRadius, GeoMath::MarkerRotation(placement.coordinates) * math::Rx(-90.0f));
        go->transform()->SetLocalScale(glm::vec3(placement.scale));
        auto* renderer = go->AddComponent<MeshRenderer>();
        renderer->mesh = placement.mesh;
        // One material per prop, so a change to one does not reach the others.
        renderer->material = std::make_shared<Material>();
        renderer->material->name = placement.mesh;
    }
}

}  // namespace gr
