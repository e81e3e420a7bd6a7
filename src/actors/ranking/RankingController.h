#pragma once

// The live ranking of one match: every contestant's RankData, sorted once per frame while a round is
// played, numbered 1, 2, 3...
//
//   rankingController.Setup(entriesInOpponentsOrder, playerEntry);   // each warm-up
//   rankingController.UpdateRanking();                               // each frame of a round

#include <vector>

#include "actors/ranking/RankData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace gr {

class RankingController : public Component {
public:
    Event<> onRankingUpdated;

    // Keeps the entries (the player first, then the rivals) and the human player's entry; replaces the
    // previous match's list.
    void Setup(std::vector<RankDataPtr> allPlayers, RankDataPtr humanPlayer);

    // When set up: sorts the list with RankData::Compare, gives entry i the Rank i + 1, and raises
    // onRankingUpdated if any Rank changed.
    void UpdateRanking();

    // Sorts list in place with RankData::Compare and returns it.
    static std::vector<RankDataPtr>& GetRanking(std::vector<RankDataPtr>& list, const RankData* humanPlayer);

    // The entries in their order after the last UpdateRanking.
    const std::vector<RankDataPtr>& Ranked() const { return allPlayers; }
    const RankDataPtr& HumanPlayer() const { return humanPlayer; }

private:
    std::vector<RankDataPtr> allPlayers;
    RankDataPtr humanPlayer;
    bool isSetup = false;
};

}  // namespace gr
