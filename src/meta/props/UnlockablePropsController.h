#pragma once

// The planet props the player buys from the main menu, one at a time, each dearer than the one before.
//
//   UnlockablePropsController props(saves, metaDef->props, core, [&] (const SavedDataTUCost& c) { return
//   TryPayCost(c); }); props.ApplyUnlockedProps(core->CurrentEarth.Get());    // for every new globe if
//   (props.CanPurchaseNext()) props.UnlockNextProp();    // pays, saves, then plays the show
//
// A prop is a PlanetProp of the current globe (Earth::AllProps) with a non-empty id; owning an id owns
// every prop with that id. Owned ids are SavedData::props.broughtPropsId, in order of purchase; an id whose
// prop no longer exists stays there and is ignored. The feature exists only while "Props_Unlock" is
// active (asked through `features`, CurrentABFeatures() when not given).
//
// The show, a routine run on the match controller (so a warm-up stops it): the globe follows a temporary
// marker ("showPopTmp") travelling at showPropSpeed from the spot facing the viewer to the prop, waits
// showPropDelay, the prop appears with showPropFx, after showPropComeBackDelay the marker travels back to
// the player's spot and waits showBackPlayerDuration; the player's contestant is pinned to the globe
// meanwhile and the camera is in its prop view. onShowPropStart is raised after the payment and before
// the prop is chosen and saved; onShowPropEnd when the show is over.

#include <functional>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "core/ABFeatures.h"
#include "meta/props/UnlockPropMetaDef.h"
#include "meta/save/SavedDataController.h"
#include "meta/save/SavedDataTUType.h"
#include "platform/engine/Event.h"
#include "platform/engine/Random.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace gr {

class CoreController;
class Earth;
class PlanetProp;
class Scene;

class UnlockablePropsController {
public:
    using PayDelegate = std::function<bool(const SavedDataTUCost&)>;

    UnlockablePropsController(SavedDataController& savedDataController, UnlockPropMetaDef costs,
                              CoreController* coreGame, PayDelegate payDelegate,
                              const IABFeatureSource* features = nullptr);

    Event<> onShowPropStart;
    Event<> onShowPropEnd;

    static bool IsFeatureActive(const IABFeatureSource& features = CurrentABFeatures());

    // The props of the current globe with an id, in Earth::AllProps order.
    std::vector<PlanetProp*> GetAllProps() const;
    std::vector<PlanetProp*> GetUnLockedProps() const;
    std::vector<PlanetProp*> GetLockedProps() const;
    bool IsUnlocked(const PlanetProp& prop) const;
    static bool IsValid(const PlanetProp& prop);

    // (CURRENCY, propCostFirst + n * propCostInc), n = the props of the globe owned.
    SavedDataTUCost GetPurchaseNextCost() const;
    bool CanPurchaseNext() const;
    // The prop bought, or nullptr (none locked, or not paid). Saves before the show starts.
    PlanetProp* UnlockNextProp();

    // Shown when the feature is active and the prop is owned; hidden otherwise.
    void ApplyUnlockedProps(Earth* globe) const;
    // Debug: every valid prop not owned yet is owned and shown (saved by the next save).
    void UnlockAll();

    // The (latitude, longitude) a marker needs to stand over the prop.
    static glm::vec2 GetPropRotation(const Earth& globe, const PlanetProp& prop);
    // The same from the prop's position in the globe's local frame. A prop on the polar axis (no horizontal
    // direction) gets longitude 90.
    static glm::vec2 GetPropRotation(glm::vec3 localPosition);

    bool ShowRunning() const { return showRoutine.IsRunning(); }
    // The show of one prop (started by UnlockNextProp); public for the debug panel and tests.
    Routine ShowProp(Ref<PlanetProp> prop);
    // The globe follows a temporary marker to coord, then waits endWait seconds.
    Routine MoveToCoord(glm::vec2 coord, float endWait);

private:
    Earth* CurrentEarth() const;
    const IABFeatureSource& Features() const;

    SavedDataController& savedDataController;
    UnlockPropMetaDef costs;
    CoreController* coreGame;
    PayDelegate payDelegate;
    const IABFeatureSource* features;
    Random random;
    RoutineHandle showRoutine;
};

// Puts the authored props on a globe, under its propsCont, hidden. Call it before the globe's props are first
// gathered (Earth::AllProps, at its first frame), e.g. from a listener of the match's onWarmup. Each is an
// object named after its id with a PlanetProp and a MeshRenderer, standing on the surface at its
// coordinates (+Y outward).
void PlacePlanetProps(Scene& scene, Earth& globe, const std::vector<PlanetPropPlacement>& placements);

}  // namespace gr
