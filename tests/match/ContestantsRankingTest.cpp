/*
 * Checks how contestants are ordered in a match, first with the static sort on hand-built lists,
 * then through the controller component that stores a Rank in each entry and raises an event when
 * the order changes. The table test builds entries from plain rows, sorts them and turns the
 * result back into names, so an expected order reads as a list of strings. The later tests change
 * score, death and finish on live entries and call UpdateRanking by hand, with no frame ticked.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actors/ranking/RankData.h"
#include "actors/ranking/RankingController.h"
#include "platform/engine/Scene.h"

namespace gr {
namespace {

// A negative time means the event never happened: RankedNames calls Die or Finish only for times
// from 0 up. A row that finishes without dying therefore has to spell out -1.0f for the death
// time.
struct Entry {
    std::string name;
    float value = 0.0f;
    float deathTime = -1.0f;
    float finishTime = -1.0f;
};

// Entries are created in table order, so the older entry is the one listed first.
std::vector<std::string> RankedNames(const std::vector<Entry>& table, int humanIndex) {
    std::vector<RankDataPtr> list;
    std::vector<std::string> names;
    for (const Entry& e : table) {
        auto rank = std::make_shared<RankData>();
        rank->SetRankingValue(e.value);
        if (e.deathTime >= 0.0f) rank->Die(e.deathTime);
        if (e.finishTime >= 0.0f) rank->Finish(e.finishTime);
        list.push_back(rank);
    }
    // The sort reorders the copy in place, so `list` keeps the table order and its index still
    // leads to the row's name.
    std::vector<RankDataPtr> sorted = list;
    RankingController::GetRanking(sorted, list[static_cast<size_t>(humanIndex)].get());
    // Entries are matched by pointer, which keeps those with equal scores and times apart.
    for (const RankDataPtr& r : sorted)
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == r) names.push_back(table[i].name);
    return names;
}

TEST(ContestantsRanking, OrderTable) {
    struct Case {
        const char* what;
        std::vector<Entry> table;
        int human;
        std::vector<std::string> expected;
    };
    // In the last row "a" has the top score of 9 yet comes last, and "c" died at 3 but finished at
    // 4, ahead of "b" at 8: a finish outweighs both score and death.
    const std::vector<Case> cases = {
        {"living by score", {{"a", 1}, {"b", 3}, {"c", 2}}, 0, {"b", "c", "a"}},
        {"ties go to the human", {{"a", 2}, {"b", 2}, {"you", 2}}, 2, {"you", "a", "b"}},
        {"ties between rivals go to the older", {{"you", 1}, {"b", 2}, {"c", 2}}, 0, {"b", "c", "you"}},
        {"the living before the dead whatever the scores",
         {{"you", 9, 20.0f}, {"b", 1}, {"c", 0}, {"d", 5, 10.0f}},
         0,
         {"b", "c", "you", "d"}},
        {"dead ones by later death first",
         {{"a", 0, 5.0f}, {"b", 0, 7.0f}, {"c", 0, 6.0f}},
         1,
         {"b", "c", "a"}},
        {"equal death times: the human, then the older",
         {{"a", 0, 5.0f}, {"b", 0, 5.0f}, {"you", 0, 5.0f}},
         2,
         {"you", "a", "b"}},
        {"finished first, earlier finish first",
         {{"a", 9}, {"b", 0, -1.0f, 8.0f}, {"c", 0, 3.0f, 4.0f}},
         0,
         {"c", "b", "a"}},
    };
    for (const Case& c : cases) EXPECT_EQ(RankedNames(c.table, c.human), c.expected) << c.what;
}

TEST(ContestantsRanking, UniqueIdsGrowByOnePerEntry) {
    // NextUniqueId peeks without using the number up, since the first entry then receives it. The
    // checks are relative to it because entries made by other tests in the same run also advance
    // the counter.
    const std::int64_t next = RankData::NextUniqueId();
    RankData a;
    RankData b;
    EXPECT_EQ(a.UniqueId, next);
    EXPECT_EQ(b.UniqueId, next + 1);
    EXPECT_EQ(RankData::NextUniqueId(), next + 2);
}

TEST(ContestantsRanking, EntryEventsAndFinishedValue) {
    RankData entry;
    int raised = 0;
    // One event each for the score, the death, the respawn and the finish gives the 4 expected
    // below.
    entry.onRankingValueUpdated += [&raised] { ++raised; };
    entry.SetRankingValue(4.0f);
    entry.Die(2.0f);
    EXPECT_TRUE(entry.Dead());
    entry.Respawn();
    EXPECT_FALSE(entry.Dead());
    entry.Finish(3.0f);
    EXPECT_EQ(raised, 4);
    entry.SetRankingValue(10.0f);  // ignored once finished
    EXPECT_EQ(entry.RankingValue(), 4.0f);
    EXPECT_EQ(raised, 4);
}

TEST(ContestantsRanking, ControllerNumbersAndRaisesOnlyOnChange) {
    Scene scene;
    auto* controller = scene.CreateObject("Ranking")->AddComponent<RankingController>();
    auto you = std::make_shared<RankData>();
    auto rival = std::make_shared<RankData>();
    int raised = 0;
    controller->onRankingUpdated += [&raised] { ++raised; };

    controller->UpdateRanking();  // not set up: nothing
    EXPECT_EQ(raised, 0);

    controller->Setup({you, rival}, you);
    controller->UpdateRanking();  // first update after warm-up: every Rank goes from 0
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(you->Rank, 1);
    EXPECT_EQ(rival->Rank, 2);

    controller->UpdateRanking();  // nothing moved
    EXPECT_EQ(raised, 1);

    rival->SetRankingValue(3.0f);
    controller->UpdateRanking();
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(rival->Rank, 1);
    EXPECT_EQ(you->Rank, 2);

    // The rival still has 3 points against 0, so this swap comes from the death alone.
    rival->Die(1.0f);  // a dead rival drops below the living player
    controller->UpdateRanking();
    EXPECT_EQ(you->Rank, 1);
    EXPECT_EQ(controller->Ranked().front(), you);
}

}  // namespace
}  // namespace gr
