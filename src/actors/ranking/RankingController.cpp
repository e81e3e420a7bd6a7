/*
 * Sorts the contestants and numbers them by place. UpdateRanking does nothing until Setup has run
 * with a human player. The stored list is sorted in place, and since the entries are shared, their
 * owners see the new Rank directly.
 */
#include "actors/ranking/RankingController.h"

#include <algorithm>

namespace gr {

void RankingController::Setup(std::vector<RankDataPtr> players, RankDataPtr human) {
    allPlayers = std::move(players);
    humanPlayer = std::move(human);
    isSetup = true;
}

std::vector<RankDataPtr>& RankingController::GetRanking(std::vector<RankDataPtr>& list,
                                                        const RankData* human) {
    std::stable_sort(list.begin(), list.end(), [human](const RankDataPtr& a, const RankDataPtr& b) {
        return RankData::Compare(*a, *b, human) < 0;
    });
    return list;
}

void RankingController::UpdateRanking() {
    if (!isSetup || !humanPlayer) return;
    // Nulls must go before the sort, because the comparison dereferences both entries.
    std::erase(allPlayers, nullptr);
    GetRanking(allPlayers, humanPlayer.get());
    bool changed = false;
    for (size_t i = 0; i < allPlayers.size(); ++i) {
        const int rank = static_cast<int>(i) + 1;
        if (allPlayers[i]->Rank != rank) {
            allPlayers[i]->Rank = rank;
            changed = true;
        }
    }
    // Raised once, after the whole list is numbered, so listeners don't see a mix of old and new
    // ranks.
    if (changed) onRankingUpdated.Invoke();
}

}  // namespace gr
