/*
 * Follows a contestant through a round: its marker is set up, its guess is measured, validated and
 * confirmed, and it may be knocked or eliminated. ValidatePosition takes the distance step and
 * ConfirmPosition then pays it out as score and soldiers, so the tests call them in that order.
 * The fixture supplies the scene, the earth, the root object and the def, and tests change def
 * values to pick delays that come out in whole frames. Timed behaviour is checked by stepping
 * frames, and marker behaviour by turning the earth beneath it.
 */
#include <vector>

#include <gtest/gtest.h>

#include "ContestantsTestKit.h"
#include "actors/globe/GeoMath.h"

namespace gr::testing {
namespace {

class Contestant : public ContestantsFixture {
protected:
    // Pins the target to the earth before placing it. The coordinate is latitude then longitude,
    // in degrees.
    GeoTargetMarker* NewTarget(glm::vec2 coord) {
        GeoTargetMarker* target = scene.CreateObject("Target", root)->AddComponent<GeoTargetMarker>();
        target->PinToEarth(earth);
        target->Setup(coord);
        return target;
    }
};

TEST_F(Contestant, SetupPinsAShownColouredMarker) {
    Opponent* op = NewOpponent("Bob");
    ASSERT_TRUE(op->marker);
    EXPECT_EQ(op->marker->transform()->parent(), earth->transform());
    EXPECT_FALSE(op->marker->Floating());
    EXPECT_TRUE(op->marker->IsVisible());
    Character* character = op->GetCharacter();
    ASSERT_NE(character, nullptr);
    // One material in the contestant's colour for the body and every renderer; the reference stays white.
    SkinnedMeshRenderer* body = character->skinnedMeshRenderer.Get();
    EXPECT_EQ(body->mesh, "PlayerMesh");
    EXPECT_EQ(body->material->color, def->player.playerOpponent.color);
    EXPECT_EQ(body->material->name, "Body");
    // Comparing the materials themselves, not their colours, shows that the renderers share one
    // instance. The white reference shows that colouring works on a copy.
    EXPECT_EQ(character->renderers[0]->material, body->material);
    EXPECT_EQ(character->referenceMaterial->color, glm::vec4(1.0f));
    EXPECT_FALSE(character->youArrow->activeSelf());
    EXPECT_FALSE(character->radar->visual->activeSelf());
    // The largest finite float stands for a guess not yet measured, so any real distance compares
    // as nearer.
    EXPECT_EQ(op->LastGuessDistance, 3.4028235e38f);

    PlayerSkinDef skin;
    skin.mesh = "Astronaut";
    op->SetSkin(&skin);
    EXPECT_EQ(body->mesh, "Astronaut");
    // A skin whitens the body's material only, so the other renderers must keep the contestant's
    // colour. That requires the body to stop sharing its material with them.
    EXPECT_EQ(body->material->color, glm::vec4(1.0f));
    EXPECT_EQ(character->renderers[0]->material->color, def->player.playerOpponent.color);
}

TEST_F(Contestant, DistanceIsMeasuredWhileAliveAndResetEachRound) {
    Opponent* op = NewOpponent("Bob");
    GeoTargetMarker* target = NewTarget({0.0f, 90.0f});
    op->ComputeDistanceToTarget(target);
    EXPECT_NEAR(op->LastGuessDistance, GeoMath::EarthCirc / 4.0f, 0.5f);  // a quarter turn

    op->ResetRound();
    EXPECT_EQ(op->LastGuessDistance, 3.4028235e38f);

    // Pending elimination already counts as dead for ranking and measuring. Revive undoes both, so
    // the next call gives a real distance again.
    op->PendingEliminate();
    op->ComputeDistanceToTarget(target);  // not alive: stays infinitely far
    EXPECT_EQ(op->LastGuessDistance, 3.4028235e38f);
    EXPECT_TRUE(op->Rank->Dead());
    op->Revive();
    EXPECT_FALSE(op->Rank->Dead());
    op->ComputeDistanceToTarget(target);
    EXPECT_LT(op->LastGuessDistance, 20016.0f);
}

TEST_F(Contestant, ConfirmationPaysTheStepInPointsAndSoldiers) {
    Opponent* op = NewOpponent("Bob");
    std::vector<int> confirmed;
    op->OnConfirmTarget += [&confirmed](const DistanceStep& s) { confirmed.push_back(s.score); };

    // A step worth nothing still confirms the position and raises the event, but adds neither
    // score nor soldiers.
    DistanceStep nothing;
    nothing.score = 0;
    op->ValidatePosition(nothing);
    EXPECT_TRUE(op->PositionValidated);
    op->ConfirmPosition();
    EXPECT_EQ(op->Score, 0);
    EXPECT_TRUE(op->army.empty());
    EXPECT_TRUE(op->PositionConfirmed);

    DistanceStep good;
    good.score = 3;
    op->ResetRound();
    op->ValidatePosition(good);
    op->ConfirmPosition();
    EXPECT_EQ(op->Score, 3);
    EXPECT_EQ(op->Rank->RankingValue(), 3.0f);
    // One soldier joins for each point, so a step of 3 gives an army of 3.
    EXPECT_EQ(op->army.size(), 3u);
    EXPECT_EQ(confirmed, (std::vector<int>{0, 3}));

    // Taking back the validation also clears the confirmation, so a round cannot stay confirmed
    // without being validated.
    op->UnValidatePosition();
    EXPECT_FALSE(op->PositionValidated);
    EXPECT_FALSE(op->PositionConfirmed);
}

TEST_F(Contestant, AutoValidationRatioRestartsAtEveryMove) {
    def->autoValidationDelay = 2.0f;
    Opponent* player = NewOpponent("Player", true);
    player->UnPin();
    player->Go();
    Frames(5);
    // The wait does not start by itself: until the first move the ratio stays at 0, however many
    // frames pass.
    EXPECT_FALSE(player->MovedSinceLastValidation);
    EXPECT_EQ(player->AutoValidationRatio, 0.0f);

    // The globe turns under the floating marker: the character walks.
    for (int i = 1; i <= 10; ++i) {
        earth->RotateToPos({0.0f, 0.5f * static_cast<float>(i)});
        Frame();
    }
    EXPECT_TRUE(player->MovedSinceLastValidation);
    // Standing still: the spring settles, then the ratio grows by 1 every 2 seconds and is not capped.
    Frames(60);
    // Read only after the spring has settled, because LastMoveTime keeps advancing while the
    // character still moves. The 150 frames that follow are 2.5 seconds, so the ratio reaches at
    // least 2.5 / 2 = 1.25.
    const float settledAt = player->LastMoveTime;
    Frames(150);
    EXPECT_NEAR(player->AutoValidationRatio, (Time::time() - settledAt) / 2.0f, 1e-4f);
    EXPECT_GT(player->AutoValidationRatio, 1.0f);
    EXPECT_TRUE(player->GetCharacter()->autoValidationGaugeTarget > 1.0f);

    // A zero delay turns automatic validation off and must give 0, not a division by zero.
    def->autoValidationDelay = 0.0f;
    Frame();
    EXPECT_EQ(player->AutoValidationRatio, 0.0f);
}

TEST_F(Contestant, AKnockedCharacterVibratesByItsOwnFire) {
    VibrationRecorder vibrations;
    Opponent* player = NewOpponent("Player", true);
    Opponent* rival = NewOpponent("Rival");
    Character* hitter = player->GetCharacter();
    Character* knocked = rival->GetCharacter();
    std::vector<Character*> hits;
    knocked->onEject += [&hits](Character* by) { hits.push_back(by); };

    hitter->ejectOther = true;
    Frames(2);  // both on the same spot: the colliders touch at the first fixed step
    ASSERT_EQ(hits, std::vector<Character*>{hitter});
    EXPECT_EQ(vibrations.types, std::vector<VibrationType>{VibrationType::SMALL});
    auto* animator = knocked->GetComponent<Animator>();
    EXPECT_TRUE(animator->GetTrigger("Eject"));

    // Only the knocked character burns here and the vibration becomes MEDIUM, so the hitter's fire
    // does not decide its strength.
    knocked->SetOnFire(true);
    hitter->SetOnFire(false);
    knocked->Eject(hitter);
    EXPECT_EQ(vibrations.types.back(), VibrationType::MEDIUM);

    // Apart, then together again, with the rival protected: nothing.
    rival->marker->Setup(glm::vec2(0.0f, 40.0f));
    Frames(2);
    knocked->canBeEjected = false;
    rival->marker->Setup(glm::vec2(0.0f, 0.0f));
    Frames(2);
    // The two hits are the first contact and the direct Eject call; the protected contact adds
    // none.
    EXPECT_EQ(hits.size(), 2u);
}

TEST_F(Contestant, EliminationLeavesAfterItsDelay) {
    def->character.eliminateDelay = 0.5f;
    Opponent* op = NewOpponent("Bob");
    DistanceStep two;
    two.score = 2;
    op->ValidatePosition(two);
    op->ConfirmPosition();
    // These references are kept beside the contestant's own, so the test can tell that the objects
    // were destroyed and not just dropped from its fields.
    Ref<GeoTargetMarker> marker = op->marker;
    Ref<ArmyCharac> soldier = op->army[0];

    op->Eliminate();
    EXPECT_FALSE(op->Alive);
    EXPECT_TRUE(op->Rank->Dead());
    Frames(20);  // 0.33 s
    EXPECT_TRUE(marker);
    // Now 40 frames, or 0.67 seconds, have passed, which is beyond the 0.5 second delay. Marker
    // and soldiers go together.
    Frames(20);
    EXPECT_FALSE(marker);
    EXPECT_FALSE(soldier);
    EXPECT_FALSE(op->marker);
    EXPECT_TRUE(op->army.empty());
    Frames(2);  // per-frame work stops without its marker
}

TEST_F(Contestant, UnPinnedMarkerFacesTheViewerUntilPinned) {
    Opponent* player = NewOpponent("Player", true);
    earth->RotateToPos({20.0f, 40.0f});
    player->UnPin();
    EXPECT_TRUE(player->marker->Floating());
    // An identity world rotation faces the viewer. The marker must hold it while the earth turns,
    // which is checked again after the second rotation.
    EXPECT_LT(math::Angle(player->marker->transform()->rotation(), math::Identity()), 1e-3f);
    earth->RotateToPos({-10.0f, 70.0f});
    Frame();
    EXPECT_LT(math::Angle(player->marker->transform()->rotation(), math::Identity()), 1e-3f);
    // Pinning keeps the spot that faces the viewer at that moment, (-10, 70). Turning the earth
    // afterwards must carry the marker along without changing its coordinate.
    player->PinToEarth();
    earth->RotateToPos({0.0f, 0.0f});
    Frame();
    EXPECT_NEAR(player->marker->GetCoord().x, -10.0f, 1e-3f);
    EXPECT_NEAR(player->marker->GetCoord().y, 70.0f, 1e-3f);
}

TEST_F(Contestant, ScaleFollowsMenuAndFire) {
    Opponent* op = NewOpponent("Player", true);
    Character* c = op->GetCharacter();
    c->defaultScale = 1.0f;
    c->fireScale = 1.5f;
    c->giantScale = 3.0f;
    c->scaleSpeed = 3.0f;
    c->InMenu = true;
    // Passing true jumps to the wanted scale at once, while the frames below move towards it at
    // scaleSpeed.
    c->UpdateScale(true);
    EXPECT_EQ(c->transform()->localScale(), glm::vec3(3.0f));
    c->InMenu = false;
    c->SetOnFire(true);  // giant scale wins over fire only in the menu
    Frame();             // 3 units per second, one frame
    EXPECT_NEAR(c->transform()->localScale().x, 3.0f - 3.0f * kFrame, 1e-5f);
    // The way from 3 to 1.5 takes half a second at 3 units per second. The exact comparison shows
    // that the scale stops on its target without overshooting.
    Frames(60);
    EXPECT_EQ(c->transform()->localScale(), glm::vec3(1.5f));
    c->SetOnFire(false);
    c->UpdateScale(true);
    EXPECT_EQ(c->transform()->localScale(), glm::vec3(1.0f));
}

}  // namespace
}  // namespace gr::testing
