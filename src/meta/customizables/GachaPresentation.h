#pragma once

// The gacha's presentation between the draw and its confirmation: a highlight hops between the panel's
// locked cells, each hop a little longer than the one before, then lands on the drawn skin.
//
//   Random fresh = Random::FromClock();
//   GachaPresentationPlan plan = PlanGachaPresentation(meta.gachaDef, lockedCells, drawnCell, fresh);
//   panel->StartRoutine(PlayGachaPresentation(plan, view));   // view: the panel's highlight callbacks
//
// With d0 = stepStartDuration and dk = stepIncDuration: while fewer than stepCount hops were made and more
// than one cell is locked, one locked cell other than the last highlighted is picked (ListElem), highlighted
// and held d0 + k * dk seconds (k = hops made before). Then the drawn cell is highlighted and held
// d0 + n * dk (n = the hops made) before it is marked as the result and the panel confirms the draw. So one
// locked cell alone gives no hop and a reveal of d0. Waits are in game time.

#include <functional>
#include <vector>

#include "meta/customizables/MetaDef.h"
#include "platform/engine/Random.h"
#include "platform/engine/Routine.h"

namespace gr {

struct GachaHop {
    int slot = -1;          // the cell highlighted
    float duration = 0.0f;  // seconds it stays highlighted
};

struct GachaPresentationPlan {
    std::vector<GachaHop> hops;
    int resultSlot = -1;
    float revealDuration = 0.0f;  // seconds the result is highlighted before the confirmation

    float TotalDuration() const;
};

// lockedSlots: the cells whose skin is not owned when the presentation starts (the drawn one among them).
GachaPresentationPlan PlanGachaPresentation(const GachaDef& def, const std::vector<int>& lockedSlots,
                                            int resultSlot, Random& random);

// What the panel does at each step. Unset callbacks are skipped.
struct GachaPresentationView {
    std::function<void(int slot, bool on)> setHighlight;
    std::function<void(int slot)> markResult;  // the result cell's look and effect
    std::function<void()> complete;            // ConfirmGacha, refresh the button, select the skin, notify
};

// The timed sequence of a plan: every hop highlights its cell (the previous one loses its highlight) and
// waits its duration; the result is highlighted and waited on; then markResult and complete.
Routine PlayGachaPresentation(GachaPresentationPlan plan, GachaPresentationView view);

}  // namespace gr
