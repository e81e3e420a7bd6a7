// Planet props: where a prop is on the globe, the rising prices, ownership by id, and the show that turns
// the globe to a new prop and back, run on the real match scene.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actors/camera/CamController.h"
#include "actors/globe/PlanetProp.h"
#include "match/MatchTestKit.h"
#include "meta/CollectionTestKit.h"
#include "meta/props/UnlockablePropsController.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"

namespace gr {
namespace {

using collectiontest::Features;

// Coordinates are latitude and longitude in degrees, in that order. The front of the globe is its
// -Z side, and longitude grows towards +X.
TEST(PropRotationTest, AnglesOfPositionsInTheGlobeFrame) {
    struct Case {
        glm::vec3 p;
        glm::vec2 coord;
    };
    // About 0.7071, so that a pair of s components makes a horizontal direction of length 1 at 45
    // degrees between two axes.
    const float s = std::sqrt(0.5f);
    // Length must not matter: for (0, -2, -2) the length is about 2.83 and -2 / 2.83 is about
    // -0.707, which gives latitude -45 as it would at radius 1.
    const Case cases[] = {
        {{0, 0, -1}, {0, 0}},     // the front of an unturned globe
        {{1, 0, 0}, {0, 90}},     // east
        {{0, 0, 1}, {0, 180}},    // right behind the centre line: 90 + 90
        {{-1, 0, 0}, {0, -90}},   // west
        {{s, 0, s}, {0, 135}},    // acos(0.707) = 45, z > 0: 45 + 90
        {{s, 0, -s}, {0, 45}},    // z < 0: -45 + 90
        {{0, 1, -1}, {45, 0}},    // north
        {{0, -2, -2}, {-45, 0}},  // south, any radius
        {{0, 3, 0}, {90, 90}},    // the pole: no horizontal direction, longitude of +X
        {{0, -1, 0}, {-90, 90}},
    };
    for (const Case& c : cases) {
        const glm::vec2 got = UnlockablePropsController::GetPropRotation(c.p);
        EXPECT_NEAR(got.x, c.coord.x, 1e-3f) << c.p.x << "," << c.p.y << "," << c.p.z;
        EXPECT_NEAR(got.y, c.coord.y, 1e-3f) << c.p.x << "," << c.p.y << "," << c.p.z;
    }
}

// Puts a handful of props on the globe of a real match and connects a props controller to a save
// file in a temporary folder. Tests change coins and ownership straight in the record, then read
// the order of events from steps.
class PropsTest : public testing::MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        saves = std::make_unique<SavedDataController>("Props.json");
        // The record is touched once before anything subscribes, so that the writing of a fresh
        // file does not show up as a save step in a test.
        saves->SavedData();
        Build();
        // The warm-up comes before the props are placed, because the placement needs the match's
        // current globe.
        c->Warmup(0);
        PlacePlanetProps(*scene, *c->CurrentEarth, Placements());
        // The first prop costs 100 and each owned one adds 50. The feature source is passed by
        // pointer, so a test can switch the feature off later and the controller sees it.
        props = std::make_unique<UnlockablePropsController>(
            *saves, UnlockPropMetaDef{100, 50}, c, [this](const SavedDataTUCost& cost) { return Pay(cost); },
            &features);
        // The coins are noted inside the start event itself; reading them after the purchase call
        // could not show whether the payment came before or after the show began.
        subs.push_back(props->onShowPropStart.Subscribe([this] {
            steps.push_back("start");
            coinsAtStart = Coins();
        }));
        subs.push_back(props->onShowPropEnd.Subscribe([this] { steps.push_back("end"); }));
        subs.push_back(saves->onStoredPlayerDataUpdated.Subscribe([this] { steps.push_back("save"); }));
    }

    // Five placements with three distinct ids: the two pyramids share one and are sold together,
    // and the rock has none. The expected lists in the tests follow this order.
    static std::vector<PlanetPropPlacement> Placements() {
        return {{"Tower", {20, 60}, "PropTower", 0.05f},
                {"Pyramid", {10, -30}, "PropPyramid", 0.05f},
                {"Pyramid", {12, -28}, "PropPyramid", 0.03f},
                {"", {0, 100}, "PropRock", 0.05f},  // no id: not part of the feature
                {"Opera", {-34, 151}, "PropShells", 0.05f}};
    }

    // Takes the price from the inventory in memory and does not save, so a save step seen by a
    // test comes from the code under test.
    bool Pay(const SavedDataTUCost& cost) { return saves->SavedData().inventory.PayCost(cost); }
    int64_t Coins() { return saves->SavedData().inventory.GetCount(SavedDataTUType::CURRENCY); }
    void SetCoins(int64_t n) { saves->SavedData().inventory.SetCount(SavedDataTUType::CURRENCY, n); }
    // Returns the live list, so a test can set up ownership directly, without a payment, a show or
    // a save.
    std::vector<std::string>& Owned() { return saves->SavedData().props.broughtPropsId; }
    std::vector<std::string> Ids(const std::vector<PlanetProp*>& list) {
        std::vector<std::string> ids;
        for (const PlanetProp* p : list) ids.push_back(p->id);
        return ids;
    }
    // Reads each prop's own active flag in globe order. Twins appear twice, and a visible prop
    // without an id would appear as an empty string.
    std::vector<std::string> Shown() {
        std::vector<std::string> shown;
        for (const Ref<PlanetProp>& p : c->CurrentEarth->AllProps())
            if (p->gameObject()->activeSelf()) shown.push_back(p->id);
        return shown;
    }

    // Members are destroyed in reverse order, so the folder outlives the save controller that
    // writes into it, and both the saves and the features outlive the props controller that refers
    // to them.
    savetest::TempSaveFolder folder;
    Features features{{std::string(ABFeatures::PROPS_UNLOCK)}};
    std::unique_ptr<SavedDataController> saves;
    std::unique_ptr<UnlockablePropsController> props;
    std::vector<std::string> steps;
    // Stays at -1 if no show has started, a value that cannot be mistaken for an empty purse.
    int64_t coinsAtStart = -1;
    // Declared last and so released first: the callbacks write to steps and coinsAtStart, which
    // must still exist for as long as a subscription does.
    std::vector<Subscription> subs;
};

// The world position of a prop changes with the globe's turn, so the calculation has to take that
// turn out again. Three different turns must all lead back to the authored coordinates.
TEST_F(PropsTest, PositionOnTheGlobeGivesBackTheCoordinateWhateverTheGlobesTurn) {
    for (glm::vec2 turn : {glm::vec2(0, 0), glm::vec2(35, -120), glm::vec2(-60, 200)}) {
        c->CurrentEarth->RotateToPos(turn);
        std::vector<glm::vec2> got;
        for (const Ref<PlanetProp>& prop : c->CurrentEarth->AllProps())
            got.push_back(UnlockablePropsController::GetPropRotation(*c->CurrentEarth, *prop));
        const std::vector<PlanetPropPlacement> placed = Placements();
        // Results and placements are paired by index below, which is valid only with equal counts
        // and with the globe keeping its props in placement order.
        ASSERT_EQ(got.size(), placed.size());
        for (size_t i = 0; i < placed.size(); ++i)
            EXPECT_LT(GeoMath::AngleBetween(got[i], placed[i].coordinates), 0.01f) << i;
    }
}

// The price is 100 plus 50 for each prop owned, counting props and not ids. Tower and Opera give
// 100 + 2 * 50 = 200; Pyramid adds two props, so the next price is 100 + 4 * 50 = 300.
TEST_F(PropsTest, PricesRiseByTheIncrementForEveryPropOwnedTwinsCountingTwice) {
    EXPECT_EQ(props->GetPurchaseNextCost(), SavedDataTUCost(SavedDataTUType::CURRENCY, 100));
    Owned().push_back("Tower");
    EXPECT_EQ(props->GetPurchaseNextCost().count, 150);
    Owned().push_back("Opera");
    EXPECT_EQ(props->GetPurchaseNextCost().count, 200);
    Owned().push_back("Pyramid");  // two props under one id
    EXPECT_EQ(props->GetPurchaseNextCost().count, 300);
    // One coin short is refused and the exact price is enough.
    SetCoins(299);
    EXPECT_FALSE(props->CanPurchaseNext());
    SetCoins(300);
    EXPECT_TRUE(props->CanPurchaseNext());
}

// The lists are made of props, so one owned id can put two entries in them, and an id with no prop
// on the globe puts in none.
TEST_F(PropsTest, OwnershipIsByIdAndOnlyPropsWithAnIdCount) {
    EXPECT_EQ(Ids(props->GetAllProps()), (std::vector<std::string>{"Tower", "Pyramid", "Pyramid", "Opera"}));
    Owned() = {"Pyramid", "Demolished"};  // an id whose prop is gone stays but is ignored
    EXPECT_EQ(Ids(props->GetUnLockedProps()), (std::vector<std::string>{"Pyramid", "Pyramid"}));
    EXPECT_EQ(Ids(props->GetLockedProps()), (std::vector<std::string>{"Tower", "Opera"}));
    PlanetProp noId;
    EXPECT_FALSE(props->IsUnlocked(noId));
    EXPECT_FALSE(UnlockablePropsController::IsValid(noId));

    // Applying ownership works both ways: owned props are shown and the others hidden, including
    // the rock without an id.
    props->ApplyUnlockedProps(c->CurrentEarth.Get());
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Pyramid", "Pyramid"}));

    features.on.clear();  // without the feature every prop stays hidden, bought or not
    props->ApplyUnlockedProps(c->CurrentEarth.Get());
    EXPECT_TRUE(Shown().empty());
    EXPECT_FALSE(UnlockablePropsController::IsFeatureActive(features));
}

// Covers the two reasons for a refusal, too few coins and nothing left to buy. In either case
// there must be no event and no payment.
TEST_F(PropsTest, BuyingRefusedWithoutCoinsOrWithNothingLeftChangesNothing) {
    SetCoins(99);
    // Writes the 99 coins to disk first, so the file can be compared with itself after the
    // refusal; this save is then cleared from the steps.
    saves->SaveData();
    steps.clear();
    const std::string before = folder.Read("Props.json");
    EXPECT_EQ(props->UnlockNextProp(), nullptr);
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(Coins(), 99);
    EXPECT_EQ(folder.Read("Props.json"), before);

    Owned() = {"Tower", "Pyramid", "Opera"};
    // Far more than any price, so that the missing stock is the sole reason left for the refusal.
    SetCoins(100000);
    EXPECT_EQ(props->UnlockNextProp(), nullptr);
    EXPECT_EQ(Coins(), 100000);
    EXPECT_TRUE(steps.empty());
}

// Pins the order inside one purchase: pay, announce the start, save. With 130 coins and a first
// price of 100, 30 are left by the time the start event is raised.
TEST_F(PropsTest, PaidBeforeTheShowStartsAndSavedBeforeItRuns) {
    SetCoins(130);
    PlanetProp* bought = props->UnlockNextProp();
    ASSERT_NE(bought, nullptr);
    EXPECT_EQ(coinsAtStart, 30);
    EXPECT_EQ(steps, (std::vector<std::string>{"start", "save"}));
    EXPECT_TRUE(props->ShowRunning());
    // Quitting now keeps the prop.
    SavedDataReadResult disk = SavedDataFromJson(folder.Read("Props.json"), "Props.json");
    ASSERT_TRUE(disk.ok);
    // The test does not assume which prop was picked, so the id on disk is compared with that of
    // the returned prop.
    EXPECT_EQ(disk.record.props.broughtPropsId, std::vector<std::string>{bought->id});
    EXPECT_EQ(disk.record.inventory.GetCount(SavedDataTUType::CURRENCY), 30);
}

// Three ids mean three purchases. The prices depend on when the twins come up: with Pyramid first
// they are 100, 200 and 250, with Pyramid last 100, 150 and 200.
TEST_F(PropsTest, EveryPurchaseTakesANewPropAtTheNextPriceUntilTheGlobeIsFull) {
    SetCoins(100000);
    std::vector<std::string> bought;
    for (int i = 0; i < 3; ++i) {
        // Counted before the purchase, because the price depends on the props owned up to then.
        const int64_t owned = static_cast<int64_t>(props->GetUnLockedProps().size());
        const int64_t coins = Coins();
        PlanetProp* p = props->UnlockNextProp();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(coins - Coins(), 100 + 50 * owned) << "purchase " << i;
        bought.push_back(p->id);
        // Lets the current show finish before the next purchase, with a limit of 30 seconds so
        // that a show that never ends fails the test instead of hanging it.
        ASSERT_TRUE(RunUntil([&] { return !props->ShowRunning(); }, 30.0f));
    }
    // The order of purchase is not fixed, so the ids are sorted before the comparison.
    std::sort(bought.begin(), bought.end());
    EXPECT_EQ(bought, (std::vector<std::string>{"Opera", "Pyramid", "Tower"}));
    EXPECT_EQ(props->GetUnLockedProps().size(), props->GetAllProps().size());
    EXPECT_EQ(props->UnlockNextProp(), nullptr);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Tower", "Pyramid", "Pyramid", "Opera"}));
}

// Follows one whole show on the clock: the turn to the prop, the reveal, the wait, the turn back
// and the clean-up.
TEST_F(PropsTest, TheShowTurnsToThePropRevealsItAndTurnsBackToThePlayer) {
    // Nothing is owned yet, so this hides the props. The tower becoming active later can then only
    // mean that the show has revealed it.
    props->ApplyUnlockedProps(c->CurrentEarth.Get());
    Owned() = {"Pyramid", "Opera"};  // only the tower is left to buy
    SetCoins(1000);
    std::vector<std::string> camera;
    Animator* camAnim = c->cam->anim.Get();
    ASSERT_NE(camAnim, nullptr);
    subs.push_back(camAnim->onTrigger.Subscribe([&](const std::string& t) { camera.push_back(t); }));

    Earth* earth = c->CurrentEarth.Get();
    Opponent* player = c->PlayerOpponent.Get();
    const UnlockPropDef& d = def->unlockPropsDef;
    // The player's spot is taken in the globe's own frame by removing the globe's rotation, so it
    // can still be found after the globe has turned away and back.
    const glm::vec2 playerSpot = GeoMath::CoordFromRotation(glm::inverse(earth->transform()->rotation()) *
                                                            player->marker->transform()->rotation());
    // The travelling marker starts level with the viewer and turns as a whole (roll included) to the
    // orientation of a marker over the prop.
    const float travel =
        math::Angle(glm::inverse(earth->transform()->rotation()), GeoMath::MarkerRotation({20, 60})) /
        d.showPropSpeed;

    LogCapture log;
    const float t0 = Time::time();
    PlanetProp* tower = props->UnlockNextProp();
    ASSERT_NE(tower, nullptr);
    ASSERT_EQ(tower->id, "Tower");
    // No frame has run since the purchase, so the camera trigger must have been fired from within
    // the call.
    EXPECT_EQ(camera, std::vector<std::string>{"ShowProp"});
    EXPECT_FALSE(player->marker->Floating());  // turns with the globe
    Frame();
    ASSERT_TRUE(earth->following);
    EXPECT_EQ(earth->following->gameObject()->name(), "showPopTmp");

    ASSERT_TRUE(RunUntil([&] { return tower->gameObject()->activeSelf(); }, 30.0f));
    const float revealed = Time::time() - t0;
    // The reveal comes after the travel time plus the delay from the definition, give or take two
    // frames.
    EXPECT_NEAR(revealed, travel + d.showPropDelay, 2 * testing::kFrame);
    // The globe brought the prop round to the viewer (the camera looks along +Z at the globe's -Z side).
    const glm::vec3 towerDir =
        glm::normalize(tower->transform()->position() - earth->transform()->position());
    // The cosine of 5 degrees is about 0.996, so the prop must lie within 5 degrees of the
    // direction that faces the viewer.
    EXPECT_GT(glm::dot(towerDir, glm::vec3(0, 0, -1)), std::cos(glm::radians(5.0f)));
    EXPECT_EQ(camera, std::vector<std::string>{"ShowProp"});

    // The second trigger marks the start of the return, which waits for the come-back delay after
    // the reveal.
    ASSERT_TRUE(RunUntil([&] { return camera.size() == 2; }, 10.0f));
    EXPECT_EQ(camera.back(), "Reset");
    EXPECT_NEAR(Time::time() - t0, revealed + d.showPropComeBackDelay, 2 * testing::kFrame);
    EXPECT_FALSE(player->marker->Floating());

    // The list cannot be empty here, since the purchase has already added its start and save
    // steps.
    ASSERT_TRUE(RunUntil([&] { return steps.back() == "end"; }, 30.0f));
    // Back over the player's spot, which faces the viewer again; the player stands free.
    const glm::vec3 spotDir = earth->transform()->TransformDirection(GeoMath::OutwardDirection(playerSpot));
    EXPECT_GT(glm::dot(spotDir, glm::vec3(0, 0, -1)), std::cos(glm::radians(5.0f)));
    EXPECT_TRUE(player->marker->Floating());
    EXPECT_FALSE(earth->following);
    // The way back takes as long as the way out, so the travel time is counted a second time,
    // followed by the time for setting the player free.
    EXPECT_NEAR(Time::time() - t0, revealed + d.showPropComeBackDelay + travel + d.showBackPlayerDuration,
                0.2f);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "end"), 1);
    // The helper object that the globe followed is looked for one frame later, which leaves time
    // for its removal to take effect.
    Frame();
    EXPECT_EQ(scene->FindObject("showPopTmp", true), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);  // the reveal effect was found and played
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(PropsTest, WithoutAMatchToRunTheShowThePropAppearsAndTheShowEndsAtOnce) {
    UnlockablePropsController alone(
        *saves, UnlockPropMetaDef{100, 50}, nullptr,
        [this](const SavedDataTUCost& cost) { return Pay(cost); }, &features);
    // Enough for exactly one prop at the first price. The purchase further down can succeed only
    // if the refused call here has taken no coins.
    SetCoins(100);
    // No match controller: no globe, no props either.
    EXPECT_EQ(alone.UnlockNextProp(), nullptr);

    // With the match object inactive there is nothing to run the show over time, so the prop must
    // appear and the end event must fire before the purchase call returns.
    c->gameObject()->SetActive(false);
    int ends = 0;
    subs.push_back(props->onShowPropEnd.Subscribe([&] { ++ends; }));
    PlanetProp* p = props->UnlockNextProp();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(p->gameObject()->activeSelf());
}

TEST_F(PropsTest, UnlockAllOwnsEveryIdOnceAndShowsThemWithoutSaving) {
    Owned() = {"Opera"};
    saves->SaveData();
    const std::string before = folder.Read("Props.json");
    // The debug action shows what it unlocks and leaves the rest as it was (Opera was never shown here).
    props->UnlockAll();
    // Ids already owned keep their place and the missing ones are appended in globe order. Pyramid
    // is added once although two props carry it.
    EXPECT_EQ(Owned(), (std::vector<std::string>{"Opera", "Tower", "Pyramid"}));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Tower", "Pyramid", "Pyramid"}));
    EXPECT_EQ(folder.Read("Props.json"), before);
}

}  // namespace
}  // namespace gr
