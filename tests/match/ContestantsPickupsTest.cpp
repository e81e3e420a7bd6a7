/*
 * Covers what a player can pick up on the globe, from spawning through catching to the effects and
 * their end. MatchPickups draws random coordinates and places the markers, a PickupCatcher reports
 * each pickup touched, and OnCatchPickup then pays coins or hands the type to the
 * PowerUpController. That controller keeps a clock for each pending power and raises start and end
 * events, which the game turns into fire or a visible radar. The radar tests step time by frames
 * and count vibrations, while the spawning tests replay the same seed in a second generator to pin
 * down the exact draws.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ContestantsTestKit.h"
#include "actors/pickups/MatchPickups.h"
#include "actors/pickups/Pickup.h"
#include "actors/pickups/PickupCatcher.h"
#include "actors/pickups/PowerUpController.h"
#include "actors/pickups/Radar.h"
#include "core/CoreTemplates.h"
#include "match/MatchTemplates.h"
#include "platform/engine/Random.h"
#include "platform/engine/RecordingAudioOutput.h"
#include "platform/engine/Scene.h"
#include "platform/engine/TemplateRegistry.h"
#include "toolkit/random/RandomExtensions.h"

namespace gr::testing {
namespace {

// A feature source with a fixed set of active ids. The transparent comparison of the set lets find
// take a string_view directly, without building a string for each query.
class FeatureSet : public IABFeatureSource {
public:
    explicit FeatureSet(std::set<std::string, std::less<>> on) : on(std::move(on)) {}
    bool IsFeatureActive(std::string_view id) const override { return on.find(id) != on.end(); }
    std::set<std::string, std::less<>> on;
};

class PowerUps : public ContestantsFixture {
protected:
    void SetUp() override {
        // The base step comes first, because def, root and the scene objects used below depend on
        // it.
        ContestantsFixture::SetUp();
        def->powersUpDuration = 10.0f;
        powerUps = scene.CreateObject("PowerUps", root)->AddComponent<PowerUpController>();
        // Starts and ends go into one list, so a test can compare their order as well as their
        // number.
        powerUps->onPowerUpStart +=
            [this](PickupType t) { events.push_back(std::string("start ") + PickupTypeName(t)); };
        powerUps->onPowerUpEnd +=
            [this](PickupType t) { events.push_back(std::string("end ") + PickupTypeName(t)); };
    }
    PowerUpController* powerUps = nullptr;
    std::vector<std::string> events;
};

TEST_F(PowerUps, ASecondCatchRestartsTheClock) {
    powerUps->OnCatchPowerUp(PickupType::PT_FIRE);
    // Clocks stand still until this flag is set, even when UpdateClocks is called directly.
    powerUps->UpdateTime = true;
    powerUps->UpdateClocks(4.0f);
    ASSERT_NE(powerUps->GetPendingPowerUp(PickupType::PT_FIRE), nullptr);
    EXPECT_FLOAT_EQ(powerUps->GetPendingPowerUp(PickupType::PT_FIRE)->remainingTime, 6.0f);

    powerUps->OnCatchPowerUp(PickupType::PT_FIRE);
    // Catching a power that is already pending refills its entry instead of adding a second one: 6
    // seconds left becomes 10, not 16. The start event is raised again all the same.
    EXPECT_EQ(powerUps->Pending().size(), 1u);
    EXPECT_FLOAT_EQ(powerUps->GetPendingPowerUp(PickupType::PT_FIRE)->remainingTime, 10.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"start PT_FIRE", "start PT_FIRE"}));
}

TEST_F(PowerUps, ClocksRunOnlyWhileUpdateTime) {
    powerUps->OnCatchPowerUp(PickupType::PT_RADAR);
    // Twice the duration is passed in one call, and the clock must not move because UpdateTime is
    // still false.
    powerUps->UpdateClocks(20.0f);
    EXPECT_FLOAT_EQ(powerUps->GetPendingPowerUp(PickupType::PT_RADAR)->remainingTime, 10.0f);
    powerUps->UpdateTime = true;
    Frames(3);  // the component's own frame step
    EXPECT_NEAR(powerUps->GetPendingPowerUp(PickupType::PT_RADAR)->remainingTime, 10.0f - 3 * kFrame, 1e-4f);
}

TEST_F(PowerUps, AtMostOneEndsPerFrameInListOrder) {
    // Shorter than one frame, so both powers are due in the first step and only the limit of one
    // end per step can hold the second back.
    def->powersUpDuration = 0.01f;
    powerUps->OnCatchPowerUp(PickupType::PT_FIRE);
    powerUps->OnCatchPowerUp(PickupType::PT_RADAR);
    powerUps->UpdateTime = true;
    // Drops the two start events, leaving only the ends to compare.
    events.clear();

    powerUps->UpdateClocks(kFrame);
    EXPECT_EQ(events, (std::vector<std::string>{"end PT_FIRE"}));
    // The radar after it was not decremented in that frame.
    EXPECT_FLOAT_EQ(powerUps->GetPendingPowerUp(PickupType::PT_RADAR)->remainingTime, 0.01f);

    powerUps->UpdateClocks(kFrame);
    EXPECT_EQ(events, (std::vector<std::string>{"end PT_FIRE", "end PT_RADAR"}));
    EXPECT_TRUE(powerUps->Pending().empty());
}

TEST_F(PowerUps, ApplyCurrentPowersInListOrder) {
    // The radar is caught first and must also be applied first: the list keeps the order of
    // catching.
    powerUps->OnCatchPowerUp(PickupType::PT_RADAR);
    powerUps->OnCatchPowerUp(PickupType::PT_FIRE);
    std::vector<PickupType> applied;
    powerUps->ApplyCurrentPowers([&applied](PickupType t) { applied.push_back(t); });
    EXPECT_EQ(applied, (std::vector<PickupType>{PickupType::PT_RADAR, PickupType::PT_FIRE}));
}

TEST(ContestantsRadar, VibrationIntervalFollowsTheDistance) {
    PlayerDef player;
    player.vibrationMinDist = 100.0f;
    player.vibrationMaxDist = 1000.0f;
    player.vibrationMinDelay = 0.2f;
    player.vibrationMaxDelay = 1.0f;
    struct Case {
        float distance;
        float interval;  // negative: no vibration
    };
    // At or below the minimum distance the delay is the minimum. Between the ends it grows in a
    // straight line: 550 is halfway from 100 to 1000, giving 0.2 + 0.8 * 0.5 = 0.6. The maximum
    // distance itself is already out of range, so 999 still vibrates and 1000 does not.
    for (const Case& c : std::vector<Case>{{20.0f, 0.2f},
                                           {100.0f, 0.2f},
                                           {550.0f, 0.6f},
                                           {999.0f, 0.99911f},
                                           {1000.0f, -1.0f},
                                           {5000.0f, -1.0f}}) {
        const float interval = Radar::VibrationInterval(player, c.distance);
        if (c.interval < 0.0f)
            EXPECT_LT(interval, 0.0f) << c.distance;
        else
            EXPECT_NEAR(interval, c.interval, 1e-4f) << c.distance;
    }
}

// Puts a player's radar in a scene with known distances, two bars and a short beep, so that its
// output can be counted frame by frame.
class RadarOnPlayer : public ContestantsFixture {
protected:
    void SetUp() override {
        ContestantsFixture::SetUp();
        def->player.vibrationMinDist = 100.0f;
        def->player.vibrationMaxDist = 1000.0f;
        // Twelve frames last 0.2 s and thirteen last 0.2167 s, so the threshold falls clearly
        // between two frames and float rounding cannot change the count.
        def->player.vibrationMinDelay = 0.21f;  // not a whole number of frames
        def->player.vibrationMaxDelay = 1.0f;
        // One distance for each bar, in the same order as radar->bars. A bar lights when the
        // target is nearer than its distance: at 300 only the first is on, at 50 both are.
        def->player.barsDists = {500.0f, 100.0f};
        player = NewOpponent("Player", true);
        radar = player->GetCharacter()->radar.Get();
        radar->bars = {scene.CreateObject("Bar0", radar->transform()),
                       scene.CreateObject("Bar1", radar->transform())};
        // The animator and its trigger are added by hand so the test can see that a beep fires the
        // animation too.
        radar->animator = radar->gameObject()->AddComponent<Animator>();
        radar->animator->AddParameter("Beep", AnimatorParameterType::Trigger);
        radar->beepSfx.clip = std::make_shared<AudioClip>(AudioClip{"beep", 0.09f, nullptr});
        radar->beepSfx.group = "SFX";
    }

    // One second of frames with the radar shown at a fixed distance; returns the beeps heard.
    int BeepsOverOneSecond(float distance) {
        vibrations.types.clear();
        for (int i = 0; i < 60; ++i) {
            // The frame advances the clock before the radar reads it. The distance is given
            // directly, so no target is needed.
            Frame();
            radar->UpdateRadar(true, nullptr, distance);
        }
        return static_cast<int>(vibrations.types.size());
    }

    VibrationRecorder vibrations;
    Opponent* player = nullptr;
    Radar* radar = nullptr;
};

TEST_F(RadarOnPlayer, BeepsAtTheMinimumIntervalWhenClose) {
    RecordingAudioOutput sounds;
    // The output is a local object, so it must be uninstalled before the test returns. That is
    // done ahead of the ASSERT below, which leaves the function when it fails.
    AudioOutput::Install(&sounds);
    // Interval 0.21 s: at 60 fps the first frame past it is frame 13 (0.2167 s), then every 13 frames.
    EXPECT_EQ(BeepsOverOneSecond(50.0f), 4);
    AudioOutput::Install(nullptr);
    ASSERT_EQ(sounds.voices.size(), 4u) << "one beep heard with each vibration";
    for (const auto& [id, voice] : sounds.voices) {
        EXPECT_EQ(voice.clip, "beep");
        EXPECT_EQ(voice.settings.group, "SFX");
    }
    for (VibrationType t : vibrations.types) EXPECT_EQ(t, VibrationType::MEDIUM);
    EXPECT_TRUE(radar->animator->GetTrigger("Beep"));
    EXPECT_TRUE(radar->visual->activeSelf());
    EXPECT_TRUE(radar->bars[0]->activeSelf());
    EXPECT_TRUE(radar->bars[1]->activeSelf());
}

// Every contestant's marker (the player's too) carries the beep the sound tool makes.
TEST(ContestantsRadar, TheContestantTemplateBeepsWithTheGamesSound) {
    Scene scene;
    // The templates have to be registered before one can be instantiated by name.
    RegisterMatchTemplates(scene.templates());
    GameObject* go = scene.templates().Instantiate(std::string(CoreTemplates::OpponentMarker), nullptr);
    ASSERT_NE(go, nullptr);
    const Radar* radar = go->GetComponentInChildren<Radar>(true);
    ASSERT_NE(radar, nullptr);
    ASSERT_NE(radar->beepSfx.clip, nullptr);
    EXPECT_EQ(radar->beepSfx.clip->name, "beep");
    EXPECT_NE(radar->beepSfx.clip->samples, nullptr) << "decoded from data/sounds";
    EXPECT_EQ(radar->beepSfx.group, "SFX");
}

TEST_F(RadarOnPlayer, SilentAtTheMaximumDistance) {
    // No vibration is due at exactly the maximum distance, even though the radar is shown.
    EXPECT_EQ(BeepsOverOneSecond(1000.0f), 0);
    EXPECT_FALSE(radar->bars[0]->activeSelf());
    EXPECT_FALSE(radar->bars[1]->activeSelf());
    radar->UpdateRadar(true, nullptr, 300.0f);
    EXPECT_TRUE(radar->bars[0]->activeSelf());
    EXPECT_FALSE(radar->bars[1]->activeSelf());
}

TEST_F(RadarOnPlayer, ShownOnlyForTheMovingPlayerBeforeValidation) {
    // Permission to show the radar is not enough by itself; the round must also have started and
    // the player moved since the last validation.
    player->RadarVisible = true;
    player->UpdateRadar(nullptr);
    EXPECT_FALSE(radar->visual->activeSelf());  // set up hidden, round not started
    player->Go();
    player->MovedSinceLastValidation = true;
    player->UpdateRadar(nullptr);
    EXPECT_TRUE(radar->visual->activeSelf());
    // Validating hides the radar again, although RadarVisible is still set.
    player->ValidatePosition(DistanceStep{});
    player->UpdateRadar(nullptr);
    EXPECT_FALSE(radar->visual->activeSelf());
}

// A pickup marker whose visual, with a trigger collider, sits on the surface.
GameObject* BuildPickup(Scene& scene, Transform* parent, PickupType type) {
    // The marker object carries the Pickup, while the collider sits on the child visual, so a
    // touch on the visual has to be traced back to its parent.
    GameObject* rootObject = scene.CreateObject("Pickup", parent);
    auto* marker = rootObject->AddComponent<GeoTargetMarker>();
    GameObject* visual = scene.CreateObject("Visual", rootObject->transform());
    visual->transform()->SetLocalPosition({0.0f, 0.0f, -1.0f});
    visual->AddComponent<SphereCollider>(0.05f, true);
    // The marker needs to know its visual, since that child is the part that stands on the globe.
    marker->visual = visual;
    rootObject->AddComponent<Pickup>()->type = type;
    return rootObject;
}

class Pickups : public ContestantsFixture {
protected:
    void SetUp() override {
        ContestantsFixture::SetUp();
        // AddPickups creates its objects by template name, so the name registered here must match
        // pickupPrefab below.
        scene.templates().Register("TestCoin", [](Scene& s, Transform* parent) {
            return BuildPickup(s, parent, PickupType::PT_COIN);
        });
        PickupDef coins;
        coins.pickupPrefab = "TestCoin";
        // Different counts for the two cases make it visible which one a call used: true spawns
        // the 3 per level, false the 2 per round.
        coins.addPerLevel = 3;
        coins.addPerRound = 2;
        def->pickups = {coins};
        // Turns the globe away from its starting pose, so a marker placed in world space instead
        // of on the globe would show a wrong coordinate.
        earth->RotateToPos({10.0f, 20.0f});
    }
};

TEST_F(Pickups, TwoDrawsPerPickupWithoutTheFeature) {
    Random random(5);
    // A twin generator with the same seed replays the draws in the expected order, latitude before
    // longitude for each pickup.
    Random expected(5);
    const auto spawned = MatchPickups::AddPickups(*def, random, true, root, earth, NoABFeatures());
    ASSERT_EQ(spawned.size(), 3u);
    for (const SpawnedPickup& p : spawned) {
        const int lat = RandomExtensions::MinMax(expected, -90, 90);
        const int lon = RandomExtensions::MinMax(expected, -180, 180);
        EXPECT_EQ(p.coord, glm::vec2(static_cast<float>(lat), static_cast<float>(lon)));
        // On that spot of the globe, whatever the globe's turn.
        EXPECT_NEAR(p.marker->GetCoord().x, static_cast<float>(lat), 1e-2f);
        // Close to a pole a tiny position error becomes a large longitude error, so longitude is
        // compared only away from the poles.
        if (std::abs(lat) < 89) {
            EXPECT_NEAR(p.marker->GetCoord().y, static_cast<float>(lon), 1e-2f);
        }
        EXPECT_EQ(p.marker->transform()->parent(), earth->transform());
        ASSERT_NE(p.pickup, nullptr);
    }
    // Equal generator states prove that nothing else was drawn. This has to be checked before the
    // next call, which draws from the same generator.
    EXPECT_EQ(random, expected);
    EXPECT_EQ(MatchPickups::AddPickups(*def, random, false, root, earth, NoABFeatures()).size(), 2u);
}

TEST_F(Pickups, RewardedVideoFeatureAddsOneDrawAndTheChance) {
    const FeatureSet feature({std::string(ABFeatures::REWARDED_VIDEO_POWER_UP)});

    def->pickups[0].chanceToSpawnForABTestRVButtonPowerUp = 1.0f;
    Random random(9);
    Random expected(9);
    EXPECT_EQ(MatchPickups::AddPickups(*def, random, true, root, earth, feature).size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // With the feature on, each pickup first draws its chance and then its coordinates.
        // Swapping the two would change each position that a given seed produces.
        expected.NextDouble();
        RandomExtensions::MinMax(expected, -90, 90);
        RandomExtensions::MinMax(expected, -180, 180);
    }
    EXPECT_EQ(random, expected);

    def->pickups[0].chanceToSpawnForABTestRVButtonPowerUp = 0.0f;
    Random never(9);
    Random expectedNever(9);
    EXPECT_EQ(MatchPickups::AddPickups(*def, never, true, root, earth, feature).size(), 0u);
    // A pickup refused by its chance draws no coordinates, so three refusals use up three numbers
    // and not nine.
    for (int i = 0; i < 3; ++i) expectedNever.NextDouble();
    EXPECT_EQ(never, expectedNever);
}

TEST_F(Pickups, TheCatcherTakesEachPickupOnce) {
    Opponent* player = NewOpponent("Player", true);
    PickupCatcher* catcher = player->GetCharacter()->pickupCatcher.Get();
    std::vector<Pickup*> caught;
    catcher->onCatchPickup += [&caught](Pickup* p) { caught.push_back(p); };
    VibrationRecorder vibrations;

    // On the player's own spot: the colliders touch at the first fixed step.
    GameObject* coinObject = BuildPickup(scene, root, PickupType::PT_COIN);
    auto* coinMarker = coinObject->GetComponent<GeoTargetMarker>();
    coinMarker->PinToEarth(earth);
    coinMarker->Setup(player->marker->GetCoord());
    // This one lies on the same spot and is touched as well, but its flag must keep it out of the
    // caught list.
    GameObject* locked = BuildPickup(scene, root, PickupType::PT_FIRE);
    locked->GetComponent<Pickup>()->canBeCatched = false;
    locked->GetComponent<GeoTargetMarker>()->PinToEarth(earth);
    locked->GetComponent<GeoTargetMarker>()->Setup(player->marker->GetCoord());

    Frames(3);
    Pickup* coin = coinObject->GetComponent<Pickup>();
    // Three frames of contact must still report the coin once; Catched is what stops a repeat.
    ASSERT_EQ(caught, std::vector<Pickup*>{coin});
    EXPECT_TRUE(coin->Catched);
    EXPECT_EQ(vibrations.types, std::vector<VibrationType>{VibrationType::MEDIUM});

    // Calling TryCatch directly leaves the colliders out, so these two refusals come from the
    // catcher's own checks.
    catcher->TryCatch(coinObject);  // already caught
    catcher->TryCatch(locked);      // cannot be caught
    EXPECT_EQ(caught.size(), 1u);
}

TEST_F(Pickups, CatchingPaysCoinsOrStartsAPowerUp) {
    def->powersUpDuration = 5.0f;
    auto* powerUps = scene.CreateObject("PowerUps", root)->AddComponent<PowerUpController>();
    Pickup* coin = BuildPickup(scene, root, PickupType::PT_COIN)->GetComponent<Pickup>();
    // An amount other than 1 shows that the whole quantity is paid, not one coin for each pickup.
    coin->qty = 7;
    Pickup* fire = BuildPickup(scene, root, PickupType::PT_FIRE)->GetComponent<Pickup>();
    int paid = 0;
    auto pay = [&paid](int count, Transform*) { paid += count; };
    MatchPickups::OnCatchPickup(*coin, *powerUps, pay);
    MatchPickups::OnCatchPickup(*fire, *powerUps, pay);
    // The total stays at 7 after both catches, so the fire pickup paid nothing; it became a
    // pending power instead, and the coin did not.
    EXPECT_EQ(paid, 7);
    EXPECT_NE(powerUps->GetPendingPowerUp(PickupType::PT_FIRE), nullptr);
    EXPECT_EQ(powerUps->GetPendingPowerUp(PickupType::PT_COIN), nullptr);

    Opponent* player = NewOpponent("Player", true);
    // Applying acts on the contestant alone and does not go through the controller's clocks, so
    // the end has to be applied by a separate call.
    MatchPickups::ApplyPowerUp(PickupType::PT_FIRE, player);
    MatchPickups::ApplyPowerUp(PickupType::PT_RADAR, player);
    EXPECT_TRUE(player->GetCharacter()->OnFire());
    EXPECT_TRUE(player->RadarVisible);
    MatchPickups::OnPowerEnd(PickupType::PT_FIRE, player);
    EXPECT_FALSE(player->GetCharacter()->OnFire());
}

}  // namespace
}  // namespace gr::testing
