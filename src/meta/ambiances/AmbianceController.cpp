/*
 * Recolours a fixed set of shared materials to match the ambiance of the current level.
 * MakeWorkingMaterials copies the reference materials once, SetLevelIdx picks an ambiance (a
 * forced one wins), and SetAmbiance writes its colours and textures into those copies and then
 * notifies listeners. Scene objects that took a material from GetSpecialMat therefore change with
 * it and need not fetch it again.
 */
#include "meta/ambiances/AmbianceController.h"

#include <utility>

#include "platform/engine/Log.h"

namespace gr {

namespace {
// The order must match the faces array in SetAmbiance, since the two are paired by index.
constexpr const char* kSkyTextures[6] = {"_FrontTex", "_BackTex", "_LeftTex",
                                         "_RightTex", "_UpTex",   "_DownTex"};
}

AmbianceController::AmbianceController(const AmbiancesFile& file)
    : ambiancesDef(file.ambiancesDef),
      skyMatRef(file.skyMatRef),
      changeAmbianceSectionCount(file.changeAmbianceSectionCount) {}

// Replaces the definitions but applies no ambiance; that waits for SetLevelIdx, ForceAmbiance or
// SetAmbiance. Materials that already exist are kept.
void AmbianceController::Setup(const AmbiancesFile& file) {
    ambiancesDef = file.ambiancesDef;
    skyMatRef = file.skyMatRef;
    changeAmbianceSectionCount = file.changeAmbianceSectionCount;
    MakeWorkingMaterials();
}

void AmbianceController::OnCreate() {
    MakeWorkingMaterials();
}

void AmbianceController::MakeWorkingMaterials() {
    // Once: scene objects hold these, so making them again would cut them off from later ambiances.
    if (materialsMade || !ambiancesDef) return;
    materialsMade = true;
    for (const SpecialMatDef& smd : ambiancesDef->specialsMatRef) {
        const Material reference = smd.materialRef ? *smd.materialRef : Material{};
        // A copy, so that recolouring never alters the reference, whose main texture ApplyColor
        // goes back to.
        auto working = std::make_shared<Material>(reference);
        working->name = reference.name + "_" + smd.id;
        specialMats[smd.id] = std::move(working);
        if (smd.flippable) {
            const std::string flippedId = GetFlippedId(smd.id);
            auto flipped = std::make_shared<Material>(reference);
            flipped->name = reference.name + "_" + flippedId;
            // The flipped twin differs in name and in the sign of its vertical texture scale (1
            // becomes -1), which mirrors the texture.
            flipped->mainTextureScale.y = -flipped->mainTextureScale.y;
            specialMats[flippedId] = std::move(flipped);
        }
    }
    skyMat = std::make_shared<Material>(skyMatRef ? *skyMatRef : Material{});
}

void AmbianceController::SetLevelIdx(int levelIdx, bool onFire, bool forceReload) {
    // Repeating the same level and fire state does nothing, not even the change event, unless the
    // caller forces it.
    if (!forceReload && levelIdx == currentLevelIdx && onFire == currentlyOnFire) return;
    currentLevelIdx = levelIdx;
    currentlyOnFire = onFire;
    const AmbianceDef* def = forcedAmbiance.get();
    if (def == nullptr) {
        const int count = ambiancesDef ? static_cast<int>(ambiancesDef->ambiances.size()) : 0;
        if (count == 0) {
            Log::Error("AmbianceController: no ambiance to choose from");
            return;
        }
        // Integer division gives each ambiance a run of levels. With a section count of 3 and 4
        // ambiances, level 14 gives 14 / 3 = 4, wrapped to 0; level -4 gives -1, wrapped to 3. A
        // section count of 0 keeps the first ambiance and avoids dividing by zero.
        currentAmbianceIdx = changeAmbianceSectionCount == 0 ? 0 : levelIdx / changeAmbianceSectionCount;
        // Wrapped into the list even for a negative index, which a plain remainder would leave negative.
        currentAmbianceRealIdx = ((currentAmbianceIdx % count) + count) % count;
        def = ambiancesDef->ambiances[static_cast<size_t>(currentAmbianceRealIdx)].get();
    }
    if (def != nullptr) SetAmbiance(*def, onFire);
}

void AmbianceController::SetAmbiance(const AmbianceDef& def, bool fire) {
    // Covers a call that comes before OnCreate or Setup has made the materials; otherwise it
    // returns at once.
    MakeWorkingMaterials();
    // Only the address is kept, so the definition must outlive its time as the current ambiance.
    currentAmbiance = &def;
    // An ambiance without a fire variant keeps its normal look when on fire.
    currentAmbianceToUse = fire && def.fireAmbiance ? def.fireAmbiance.get() : &def;

    for (const SpecialColorDef& sc : currentAmbianceToUse->specialColors) {
        const SpecialMatDef* ref = FindSpecialMatDef(sc.id);
        auto it = specialMats.find(sc.id);
        if (it == specialMats.end()) {
            Log::Error(
                "Ambiance {0} is trying to set undefined special material {1}. Please check ambiance or "
                "define "
                "it in AmbianceController ",
                currentAmbianceToUse->name, sc.id);
        } else {
            ApplyColor(*it->second, sc, ref);
        }
        // The twin is coloured whatever Flip says, so switching Flip later needs no reapplying.
        // Ids that are not flippable have no twin and are passed over silently.
        auto flipped = specialMats.find(GetFlippedId(sc.id));
        if (flipped != specialMats.end()) ApplyColor(*flipped->second, sc, ref);
    }

    // The sky is the ambiance's own, never its fire variant's.
    if (skyMat) {
        const std::string* faces[6] = {&def.skyFront, &def.skyBack, &def.skyLeft,
                                       &def.skyRight, &def.skyUp,   &def.skyDown};
        for (int i = 0; i < 6; ++i) skyMat->textures[kSkyTextures[i]] = *faces[i];
    }
    // Comes last, so listeners find the materials and the sky already updated.
    OnAmbianceChange.Invoke();
}

// The extra colours are written only where the material has the property, so one colour definition
// can serve materials with different shaders. ref may be null; the main texture then stays as it
// is when the ambiance names none.
void AmbianceController::ApplyColor(Material& material, const SpecialColorDef& sc,
                                    const SpecialMatDef* ref) const {
    material.color = sc.color;
    if (material.HasProperty("_TintColor")) material.colors["_TintColor"] = sc.color;
    if (material.HasProperty("_ColorAdd")) material.colors["_ColorAdd"] = sc.colorAdd;
    if (material.HasProperty("_EmissionColor")) {
        material.keywords.insert("_EMISSION");
        material.colors["_EmissionColor"] = sc.colorEmission;
    }
    if (material.HasProperty("_EmissionMap") && !sc.textureEmission.empty()) {
        material.textures["_EmissionMap"] = sc.textureEmission;
    }
    // No texture of its own: back to the reference's, so an earlier ambiance's texture does not linger.
    if (!sc.texture.empty()) {
        material.mainTexture = sc.texture;
    } else if (ref != nullptr && ref->materialRef) {
        material.mainTexture = ref->materialRef->mainTexture;
    }
}

// A null definition lifts the override and returns to the ambiance of the level. The reload is
// forced because level and fire state are unchanged, which SetLevelIdx would otherwise take as
// nothing to do.
void AmbianceController::ForceAmbiance(std::shared_ptr<const AmbianceDef> def) {
    forcedAmbiance = std::move(def);
    SetLevelIdx(currentLevelIdx, currentlyOnFire, true);
}

// Returns the shared working material itself, so changing it affects every holder. A flip request
// falls back to the normal material when there is no twin; an unknown id gives null.
std::shared_ptr<Material> AmbianceController::GetSpecialMat(std::string_view id, bool allowFlip) const {
    if (Flip && allowFlip) {
        auto flipped = specialMats.find(GetFlippedId(id));
        if (flipped != specialMats.end()) return flipped->second;
    }
    auto it = specialMats.find(id);
    return it == specialMats.end() ? nullptr : it->second;
}

const SpecialMatDef* AmbianceController::FindSpecialMatDef(std::string_view id) const {
    if (!ambiancesDef) return nullptr;
    for (const SpecialMatDef& smd : ambiancesDef->specialsMatRef)
        if (smd.id == id) return &smd;
    return nullptr;
}

}  // namespace gr
