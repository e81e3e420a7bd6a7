#pragma once

// One contestant's entry in the live ranking. Plain record, shared between its contestant and the
// RankingController (held by shared_ptr so a sorted list never outlives the entries it points at).
//
// Order (Compare): finished before unfinished (earlier finish first); among unfinished the living before
// the dead; living by larger RankingValue; dead by later DeathTime; then the human player, then the older
// entry (smaller UniqueId). Floats compare exactly; the order is total.

#include <cstdint>
#include <memory>

#include "platform/engine/Event.h"

namespace gr {

class RankData {
public:
    RankData();
    RankData(const RankData&) = delete;
    RankData& operator=(const RankData&) = delete;

    // Raised whenever the value, the death or the finish changes.
    Event<> onRankingValueUpdated;

    // Creation number from a process-wide counter starting at 0.
    const std::int64_t UniqueId;
    // 1-based place after the last sort; 0 before the first.
    int Rank = 0;
    float FinishTime = -1.0f;
    float DeathTime = -1.0f;

    bool Finished() const { return FinishTime >= 0.0f; }
    bool Dead() const { return DeathTime >= 0.0f; }

    float RankingValue() const { return rankingValue; }
    // Ignored once finished; otherwise stores and raises onRankingValueUpdated.
    void SetRankingValue(float value);

    void Finish(float time);
    void Die(float time);
    void Respawn();

    // Negative when p1 comes first, positive when p2 does; 0 only for the same entry.
    static int Compare(const RankData& p1, const RankData& p2, const RankData* humanPlayer);
    // -1 if p1 is the human player, else 1 if p2 is, else the UniqueIds compared (smaller first).
    static int HumanOrUniqueIdFirst(const RankData& p1, const RankData& p2, const RankData* humanPlayer);

    // The next UniqueId to be handed out (tests and diagnostics).
    static std::int64_t NextUniqueId() { return uniqueIdCounter; }

private:
    float rankingValue = 0.0f;
    static inline std::int64_t uniqueIdCounter = 0;
};

using RankDataPtr = std::shared_ptr<RankData>;

}  // namespace gr
