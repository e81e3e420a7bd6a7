/*
 * Settles the random hops and their timing up front in a plan, which a coroutine then replays
 * through the view's callbacks without choosing anything itself.
 */
#include "meta/customizables/GachaPresentation.h"

#include <utility>

#include "toolkit/random/RandomExtensions.h"

namespace gr {

float GachaPresentationPlan::TotalDuration() const {
    float total = revealDuration;
    for (const GachaHop& hop : hops) total += hop.duration;
    return total;
}

GachaPresentationPlan PlanGachaPresentation(const GachaDef& def, const std::vector<int>& lockedSlots,
                                            int resultSlot, Random& random) {
    GachaPresentationPlan plan;
    plan.resultSlot = resultSlot;
    float delay = def.stepStartDuration;
    int last = -1;
    std::vector<int> candidates;
    // With two or more distinct cells, dropping the last one still leaves a candidate to pick.
    for (int i = 0; i < def.stepCount && lockedSlots.size() > 1; ++i) {
        // Never the same cell twice in a row: the hop would not be seen.
        candidates.clear();
        for (int slot : lockedSlots)
            if (slot != last) candidates.push_back(slot);
        last = RandomExtensions::ListElem(random, candidates);
        plan.hops.push_back({last, delay});
        // A start of 0.1 and an increment of 0.05 over 3 hops give 0.1, 0.15 and 0.2, then a
        // reveal of 0.25: 0.7 seconds in total.
        delay += def.stepIncDuration;
    }
    plan.revealDuration = delay;
    return plan;
}

// Plan and view are taken by value so that they live in the coroutine across its waits.
Routine PlayGachaPresentation(GachaPresentationPlan plan, GachaPresentationView view) {
    int highlighted = -1;
    for (const GachaHop& hop : plan.hops) {
        if (view.setHighlight) {
            view.setHighlight(hop.slot, true);
            if (highlighted >= 0 && highlighted != hop.slot) view.setHighlight(highlighted, false);
        }
        highlighted = hop.slot;
        co_await Wait::Seconds(hop.duration);
    }
    if (view.setHighlight) {
        // Off before on: when the last hop was on the result cell, the reverse order would leave
        // it dark.
        if (highlighted >= 0) view.setHighlight(highlighted, false);
        view.setHighlight(plan.resultSlot, true);
    }
    co_await Wait::Seconds(plan.revealDuration);
    if (view.markResult) view.markResult(plan.resultSlot);
    if (view.complete) view.complete();
}

}  // namespace gr
