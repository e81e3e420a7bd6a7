#pragma once

// Anything placed on the globe (target, contestants, flags, pickups, arrows, soldiers, death circles): an
// object at the globe's centre whose orientation selects a spot, with a `visual` child placed at the surface
// by its template.
//
//   marker->Setup(targetDef);         // orientation = R(lat, -lon) of the target's coordinates
//   marker->PinToEarth(earth);        // child of the globe from now on: it turns with it
//   marker->UnPin(earth);             // Floating: kept facing the viewer while the globe turns under it
//   marker->ShowTemporary();          // visible for showDuration seconds
//
// The trail and particles objects are kept outside the marker (they live in the globe's frame); the marker
// destroys them when it goes.

#include <string>
#include <type_traits>
#include <utility>

#include <glm/vec2.hpp>

#include "core/CoreBehaviour.h"
#include "core/CoreDef.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace gr {

class Character;
class Earth;
class GameObject;
class ParticlesWorldLocal;
class TrailRendererLocal;

class GeoTargetMarker : public CoreBehaviour {
public:
    Ref<GameObject> visual;
    Ref<Character> character;  // the figure standing on it, if any
    Ref<TrailRendererLocal> trailRenderer;
    Ref<ParticlesWorldLocal> particles;
    float showDuration = 1.0f;  // seconds
    std::string appearFx;       // effect template played when the visual appears; empty for none

    const GeoTargetDefPtr& Def() const { return def; }
    bool Floating() const { return floating; }
    // The globe it was pinned to (none before the first PinToEarth).
    Earth* PinnedEarth() const { return earth.Get(); }

    // Def = def, then Setup(def->coordinates). A null def only clears Def. (A template so that a braced
    // coordinate, Setup({lat, lon}), is never taken for a null pointer.)
    template <class DefPtr, class = std::enable_if_t<std::is_convertible_v<DefPtr, GeoTargetDefPtr>>>
    void Setup(DefPtr targetDef) {
        SetupDef(GeoTargetDefPtr(std::move(targetDef)));
    }
    // Local orientation = R(coord.x, -coord.y).
    void Setup(glm::vec2 coord);
    // Child of the globe keeping its world pose; no longer floating.
    void PinToEarth(Earth* earth);
    // Floating again; stays a child of the globe, so pinning again keeps the pose it has on screen.
    void UnPin(Earth* earth);
    // The coordinate its orientation (relative to its parent, the globe) selects.
    glm::vec2 GetCoord() const;

    // Shows or hides the visual; appearFx plays when it goes from hidden to shown.
    void SetVisible(bool visible);
    bool IsVisible() const;
    // Shown now, hidden after showDuration seconds.
    void ShowTemporary();
    // Stops a pending temporary hide, then shows.
    void ShowForEnd();

    void SetPlayParticles(bool play);
    // Clears the trail and cuts the particles short.
    void Reset();

    // Kilometres between this marker's spot and another's (angle between their world +Z axes).
    float DistanceTo(const GeoTargetMarker& other) const;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void SetupDef(GeoTargetDefPtr targetDef);
    Routine HideAfter(float seconds);

    GeoTargetDefPtr def;
    Ref<Earth> earth;
    bool floating = false;
    RoutineHandle temporaryShow;
};

}  // namespace gr
