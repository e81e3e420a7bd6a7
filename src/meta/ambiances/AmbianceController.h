#pragma once

// The scene's one ambiance controller: picks the ambiance of a level and applies it to the working
// materials that scene objects share (the special materials and the sky box).
//
//   auto* ambiances = go->AddComponent<AmbianceController>(AmbiancesLoader::Load(env).value());
//   core->hooks.setAmbianceLevel = [ambiances] (int level, bool fire, bool force) {
//       ambiances->SetLevelIdx(level, fire, force);
//   };
//
// Every changeAmbianceSectionCount levels the next ambiance of the list is used, cycling:
// CurrentAmbianceIdx = levelIdx / count (toward zero; 0 when the count is 0), CurrentAmbianceRealIdx =
// that index wrapped into the list (a negative level wraps too, never indexing out of the list). A forced
// ambiance (debug) replaces the choice until the program ends. The fire variant of an ambiance, when asked
// for and authored, replaces its colours, decorations and hidden elements, never its sky.
//
// The working materials are made once, at creation: one copy of each special reference material, named
// "<reference name>_<id>", plus for a flippable one a copy "<reference name>_<id>_f" whose main texture
// is mirrored top to bottom; and the sky box material, a copy of skyMatRef. Recolouring them changes every
// object that holds them. OnAmbianceChange is raised after every application.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "meta/ambiances/AmbiancesDef.h"
#include "platform/engine/Event.h"
#include "toolkit/util/UniqueInstance.h"

namespace gr {

class AmbianceController : public UniqueInstance<AmbianceController> {
public:
    AmbianceController() = default;
    explicit AmbianceController(const AmbiancesFile& file);

    // The definitions, when the controller was created without them; makes the working materials (once:
    // a later Setup changes the list and the count, never the materials scene objects already hold).
    void Setup(const AmbiancesFile& file);

    std::shared_ptr<const AmbiancesDef> ambiancesDef;
    std::shared_ptr<const Material> skyMatRef;
    int changeAmbianceSectionCount = 1;
    Event<> OnAmbianceChange;

    const AmbianceDef* CurrentAmbiance() const { return currentAmbiance; }
    const AmbianceDef* CurrentAmbianceToUse() const { return currentAmbianceToUse; }
    int CurrentLevelIdx() const { return currentLevelIdx; }
    int CurrentAmbianceIdx() const { return currentAmbianceIdx; }
    int CurrentAmbianceRealIdx() const { return currentAmbianceRealIdx; }
    const std::shared_ptr<Material>& SkyMat() const { return skyMat; }
    const std::map<std::string, std::shared_ptr<Material>, std::less<>>& SpecialMats() const {
        return specialMats;
    }
    bool Flip = false;

    void SetLevelIdx(int levelIdx, bool onFire, bool forceReload);
    void SetAmbiance(const AmbianceDef& def, bool fire);
    // From now on every level uses def (kept alive by the controller).
    void ForceAmbiance(std::shared_ptr<const AmbianceDef> def);
    // The working material of id; with Flip and allowFlip, the flipped one when it exists. nullptr when
    // neither exists.
    std::shared_ptr<Material> GetSpecialMat(std::string_view id, bool allowFlip = false) const;

    static std::string GetFlippedId(std::string_view id) { return std::string(id) + "_f"; }

    // The debug actions of a definition.
    void Try(const AmbianceDef& def) { SetAmbiance(def, false); }
    void TryFire(const AmbianceDef& def) { SetAmbiance(def, true); }

protected:
    void OnCreate() override;

private:
    void MakeWorkingMaterials();
    void ApplyColor(Material& material, const SpecialColorDef& sc, const SpecialMatDef* ref) const;
    const SpecialMatDef* FindSpecialMatDef(std::string_view id) const;

    const AmbianceDef* currentAmbiance = nullptr;
    const AmbianceDef* currentAmbianceToUse = nullptr;
    int currentLevelIdx = 0;
    int currentAmbianceIdx = 0;
    int currentAmbianceRealIdx = 0;
    std::shared_ptr<Material> skyMat;
    std::map<std::string, std::shared_ptr<Material>, std::less<>> specialMats;
    std::shared_ptr<const AmbianceDef> forcedAmbiance;
    bool currentlyOnFire = false;
    bool materialsMade = false;
};

}  // namespace gr
