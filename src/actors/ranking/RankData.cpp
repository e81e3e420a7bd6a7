/*
 * Records one contestant's standing and compares two of them for sorting. Each setter writes its
 * field before raising the event, so listeners read the new state. Compare settles on finish,
 * death and value in turn, and passes what is still equal to HumanOrUniqueIdFirst.
 */
#include "actors/ranking/RankData.h"

namespace gr {

// The counter is a plain integer, so entries must not be created on several threads at once.
RankData::RankData() : UniqueId(uniqueIdCounter++) {}

void RankData::SetRankingValue(float value) {
    if (Finished()) return;
    rankingValue = value;
    onRankingValueUpdated.Invoke();
}

void RankData::Finish(float time) {
    FinishTime = time;
    onRankingValueUpdated.Invoke();
}

void RankData::Die(float time) {
    DeathTime = time;
    onRankingValueUpdated.Invoke();
}

void RankData::Respawn() {
    // Any negative time means alive; 0 would already count as a death.
    DeathTime = -1.0f;
    onRankingValueUpdated.Invoke();
}

int RankData::HumanOrUniqueIdFirst(const RankData& p1, const RankData& p2, const RankData* humanPlayer) {
    if (&p1 == humanPlayer) return -1;
    if (&p2 == humanPlayer) return 1;
    if (p1.UniqueId == p2.UniqueId) return 0;
    return p1.UniqueId < p2.UniqueId ? -1 : 1;
}

int RankData::Compare(const RankData& p1, const RankData& p2, const RankData* humanPlayer) {
    if (&p1 == &p2) return 0;
    if (p1.Finished() != p2.Finished()) return p1.Finished() ? -1 : 1;
    if (p1.Finished()) {
        if (p1.FinishTime != p2.FinishTime) return p1.FinishTime < p2.FinishTime ? -1 : 1;
    } else {
        if (p1.Dead() != p2.Dead()) return p1.Dead() ? 1 : -1;
        if (!p1.Dead()) {
            if (p1.rankingValue != p2.rankingValue) return p1.rankingValue > p2.rankingValue ? -1 : 1;
        } else if (p1.DeathTime != p2.DeathTime) {
            // Of deaths at 40 and 25, the one at 40 ranks higher for having lasted longer.
            return p1.DeathTime > p2.DeathTime ? -1 : 1;
        }
    }
    return HumanOrUniqueIdFirst(p1, p2, humanPlayer);
}

}  // namespace gr
