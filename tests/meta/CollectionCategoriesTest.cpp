// Category unlocks by player level: the next-unlock gauge, unlocking by the popup and the silent unlocks at
// the return to the menu, all behind "Unlock_Categories".

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "meta/CollectionTestKit.h"
#include "meta/categories/CategoryUnlockController.h"
#include "meta/categories/LevelRewardsController.h"

namespace gr {
namespace {

using collectiontest::Features;
using collectiontest::SaveFixture;

CategoryDef Category(std::string name, int64_t level, int64_t cost) {
    CategoryDef c;
    c.name = std::move(name);
    c.id = c.name;
    c.unlockAfterLevel = level;
    c.purchaseCost = cost;
    return c;
}

// Levels 0, 2, 5, 5; the level-0 one is free, as the starting category of the shipped data.
std::shared_ptr<CoreDef> Catalogue() {
    auto def = std::make_shared<CoreDef>();
    def->categories = {Category("Capitals", 0, 0), Category("Countries", 2, 500),
                       Category("Landmarks", 5, 800), Category("Rivers", 5, 800)};
    return def;
}

class CategoriesTest : public SaveFixture {
protected:
    CategoriesTest()
        : def(Catalogue()),
          features({std::string(ABFeatures::UNLOCK_CATEGORIES)}),
          categories(*saves, def, [this](const SavedDataTUCost& c) { return Pay(c); }),
          rewards(
              categories, def, [this] { return level; }, &features) {
        subs.push_back(
            categories.onPurchased.Subscribe([this](const CategoryDef& c) { unlocked.push_back(c.name); }));
        subs.push_back(categories.onChanged.Subscribe([this] { ++changed; }));
    }

    const CategoryDef& C(size_t i) const { return def->categories[i]; }
    std::vector<std::string> UnlockedNames() {
        std::vector<std::string> names;
        for (const CategoryDef* c : categories.GetUnlockedList()) names.push_back(c->name);
        return names;
    }

    std::shared_ptr<CoreDef> def;
    Features features;
    CategoryUnlockController categories;
    LevelRewardsController rewards;
    int64_t level = 0;
    std::vector<std::string> unlocked;
    int changed = 0;
    std::vector<Subscription> subs;
};

TEST_F(CategoriesTest, NextUnlockGaugeCountsFromTheLastLevelPassed) {
    struct Case {
        int64_t level;
        int next;  // index in the catalogue, -1: no reward
        float ratio;
        float previous;
    };
    const Case cases[] = {
        {1, 1, 1.0f / 2, 0.0f},  // from level 0 toward Countries (2)
        {2, 1, 1.0f, 1.0f / 2},  // Countries reached: full gauge
        {3, 2, 1.0f / 3, 0.0f},  // from 2 toward the first of the two level-5 categories
        {4, 2, 2.0f / 3, 1.0f / 3}, {5, 2, 1.0f, 2.0f / 3},  // level 5: the first level-5 category, full
        {6, -1, 0.0f, 0.0f},                                 // nothing at or above 6
        {0, 0, 1.0f, 0.0f},  // level 0 with a level-0 category: full, not a division by zero
    };
    for (const Case& c : cases) {
        level = c.level;
        const LevelRewardData data = rewards.GetNextUnlock();
        if (c.next < 0) {
            EXPECT_TRUE(data.Empty()) << "level " << c.level;
            EXPECT_EQ(data.unlockRatio, 0.0f);
            EXPECT_EQ(data.previousUnlockRatio, 0.0f);
            continue;
        }
        EXPECT_EQ(data.levelLockedElem, &C(static_cast<size_t>(c.next))) << "level " << c.level;
        EXPECT_FLOAT_EQ(data.unlockRatio, c.ratio) << "level " << c.level;
        EXPECT_FLOAT_EQ(data.previousUnlockRatio, c.previous) << "level " << c.level;
    }
}

TEST_F(CategoriesTest, NextUnlockTakesTheLowestLevelWhateverItsPlaceInTheList) {
    const CategoryDef late = Category("Late", 9, 1), soon = Category("Soon", 4, 1),
                      past = Category("Past", 3, 1);
    level = 4;
    const LevelRewardData data = rewards.GetNextUnlock({&late, &past, &soon});
    EXPECT_EQ(data.levelLockedElem, &soon);
    EXPECT_FLOAT_EQ(data.unlockRatio, 1.0f);          // (4 - 3) / (4 - 3)
    EXPECT_FLOAT_EQ(data.previousUnlockRatio, 0.0f);  // max(0, 0 / 1)
    EXPECT_TRUE(rewards.GetNextUnlock({}).Empty());
}

TEST_F(CategoriesTest, WithoutTheFeatureThereIsNoRewardAndNoSilentUnlock) {
    features.on.clear();
    level = 3;
    EXPECT_TRUE(rewards.GetNextUnlock().Empty());
    level = 10;
    rewards.UnlockAllPreviouslyMissed();
    EXPECT_TRUE(unlocked.empty());
    EXPECT_EQ(UnlockedNames(), std::vector<std::string>{"Capitals"});
}

TEST_F(CategoriesTest, PopupUnlockNeedsTheLevelAndALockedCategory) {
    level = 4;
    EXPECT_FALSE(rewards.CanUnlock(C(2)));
    EXPECT_FALSE(rewards.TryUnlockCategory(C(2)));
    EXPECT_TRUE(unlocked.empty());

    level = 5;
    const LevelRewardData data = rewards.GetNextUnlock();
    ASSERT_EQ(data.levelLockedElem, &C(2));
    saveCount = 0;
    EXPECT_TRUE(rewards.TryApplyUnlock(data));
    EXPECT_EQ(unlocked, std::vector<std::string>{"Landmarks"});
    EXPECT_GE(saveCount, 1);
    const SavedData disk = OnDisk();
    ASSERT_EQ(disk.categories.customizablesList.size(), 1u);
    EXPECT_EQ(disk.categories.customizablesList[0], (CustomizableDataBase{"Landmarks", true}));
    EXPECT_EQ(changed, 0);  // unlocking alone does not change the current category
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(payCalls, 0);  // level unlocks are not bought

    EXPECT_FALSE(rewards.TryApplyUnlock(data));  // already unlocked
    EXPECT_EQ(unlocked.size(), 1u);
}

TEST_F(CategoriesTest, ApplyingNothingOrSomethingElseThanACategoryUnlocksNothing) {
    struct NotACategory : ILevelLocked {
        int64_t GetUnlockLevel() const override { return 0; }
    } other;
    level = 9;
    EXPECT_FALSE(rewards.TryApplyUnlock(LevelRewardData{}));
    EXPECT_FALSE(rewards.TryApplyUnlock(LevelRewardData{&other, 1.0f, 0.0f}));
    // A free category may be shown by the gauge, but it was never locked.
    EXPECT_FALSE(rewards.TryApplyUnlock(LevelRewardData{&C(0), 1.0f, 0.0f}));
    EXPECT_TRUE(unlocked.empty());
}

TEST_F(CategoriesTest, SilentUnlocksTakeEveryCategoryStrictlyBelowThePlayerLevel) {
    level = 5;
    rewards.UnlockAllCategories();
    // Capitals is free but its entry still says locked: it is marked too. Level-5 ones wait for level 6.
    EXPECT_EQ(unlocked, (std::vector<std::string>{"Capitals", "Countries"}));
    EXPECT_EQ(UnlockedNames(), (std::vector<std::string>{"Capitals", "Countries"}));

    level = 6;
    unlocked.clear();
    rewards.UnlockAllCategories();
    EXPECT_EQ(unlocked, (std::vector<std::string>{"Landmarks", "Rivers"}));
    EXPECT_EQ(UnlockedNames(), (std::vector<std::string>{"Capitals", "Countries", "Landmarks", "Rivers"}));
    EXPECT_TRUE(rewards.GetNextUnlock().Empty());

    unlocked.clear();
    rewards.UnlockAllCategories();  // nothing left
    EXPECT_TRUE(unlocked.empty());
    const SavedData disk = OnDisk();
    EXPECT_EQ(disk.categories.customizablesList.size(), 4u);
    for (const auto& e : disk.categories.customizablesList) EXPECT_TRUE(e.unlocked) << e.id;
}

TEST_F(CategoriesTest, CategoriesAreCustomizablesOverTheMatchCatalogue) {
    EXPECT_EQ(&categories.GetDefList(), &def->categories);
    EXPECT_EQ(UnlockedNames(), std::vector<std::string>{"Capitals"});
    // Selecting one applies nothing of its own but is heard and saved.
    categories.SetCurrentValue(C(1));
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(OnDisk().categories.currentId, "Countries");
    // Buying one pays like a skin.
    SetCoins(500);
    EXPECT_TRUE(categories.Purchase(C(1)));
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(unlocked, std::vector<std::string>{"Countries"});
}

TEST_F(CategoriesTest, ControllersWithoutDefinitionsAnswerNothingInsteadOfCrashing) {
    CategoryUnlockController noCatalogue(*saves, nullptr, nullptr);
    LevelRewardsController noRewards(
        noCatalogue, nullptr, [] { return int64_t{3}; }, &features);
    EXPECT_TRUE(noCatalogue.GetDefList().empty());
    EXPECT_TRUE(noCatalogue.GetUnlockedList().empty());
    EXPECT_TRUE(noRewards.GetNextUnlock().Empty());
    noRewards.UnlockAllCategories();
    EXPECT_TRUE(saves->SavedData().categories.customizablesList.empty());
}

}  // namespace
}  // namespace gr
