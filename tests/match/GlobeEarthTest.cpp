/*
 * Checks the globe's geometry and the ways it can turn. The first tests cover the pure math:
 * coordinate to rotation, rotation to outward direction, and arc to kilometres. The rest drive the
 * globe in a scene by drag, by following a marker, by saved pose and by automatic swing. In most
 * modes a pitch and a yaw are the source of the orientation, but free controls and following turn
 * the globe directly and leave those two values behind, which several tests rely on. Drag tests
 * tick a frame before InputMove, because the turn is scaled by that frame's duration.
 */
#include <cmath>
#include <vector>

#include "GlobeTestKit.h"
#include "actors/globe/GeoMath.h"
#include "actors/globe/PlanetProp.h"

namespace gr::testing {
namespace {

struct Coord {
    float lat, lon;
};
// The places cover both hemispheres, the equator, a longitude just short of the date line and a
// latitude one degree from the pole, where rounding and wrapping are most likely to show.
const std::vector<Coord> kPlaces = {{0, 0},           {48.85f, 2.35f}, {-33.87f, 151.21f}, {64.2f, -149.5f},
                                    {-54.8f, -68.3f}, {10.0f, 179.9f}, {89.0f, 45.0f}};

TEST(GeoMathTest, MarkerOutwardDirectionMatchesTheGlobeFrame) {
    const float h = std::sqrt(0.5f);
    struct Case {
        Coord c;
        glm::vec3 outward;
    };
    // Longitude 0 faces the viewer at -Z and east is +X, so outward is (cos lat * sin lon, sin
    // lat, -cos lat * cos lon). For latitude 45 and longitude -90 that gives (-h, h, 0), with h =
    // cos 45 = sin 45.
    const Case cases[] = {
        {{0, 0}, {0, 0, -1}},
        {{0, 90}, {1, 0, 0}},
        {{0, -90}, {-1, 0, 0}},
        {{90, 30}, {0, 1, 0}},
        {{-90, 0}, {0, -1, 0}},
        {{45, -90}, {-h, h, 0}},
        {{30, 180}, {0, 0.5f, 0.8660254f}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.c.lat << ", " << k.c.lon);
        const glm::quat q = GeoMath::MarkerRotation({k.c.lat, k.c.lon});
        EXPECT_TRUE(Near(q * glm::vec3(0, 0, -1), k.outward));
        EXPECT_TRUE(Near(GeoMath::OutwardDirection({k.c.lat, k.c.lon}), k.outward));
    }
    // The round trip back to a coordinate (away from the poles, where longitude has no meaning).
    for (const Coord& c : kPlaces) {
        // Of the listed places this leaves out just the one at latitude 89.
        if (std::fabs(c.lat) > 80.0f) continue;
        const glm::vec2 back = GeoMath::CoordFromRotation(GeoMath::MarkerRotation({c.lat, c.lon}));
        EXPECT_NEAR(back.x, c.lat, 1e-3f);
        EXPECT_NEAR(back.y, c.lon, 1e-3f);
    }
}

TEST(GeoMathTest, DistancesAreArcTimesCircumference) {
    EXPECT_FLOAT_EQ(GeoMath::EarthCirc, 40030.17578125f);
    struct Case {
        Coord a, b;
        float km;
    };
    // The distance is the angle over 360 times the circumference: 2 / 360 * 40030.18 = 222.39 km
    // for the last row.
    const Case cases[] = {
        {{0, 0}, {0, 180}, 20015.0879f},  // antipodes: half the circumference
        {{45, 10}, {-45, -170}, 20015.0879f}, {{0, 0}, {0, 90}, 10007.5439f},
        {{0, 0}, {90, 0}, 10007.5439f},       {{10, 20}, {10, 20}, 0.0f},
        {{0, 179}, {0, -179}, 222.3898f},  // across the date line: 2 degrees, not 358
    };
    for (const Case& k : cases) {
        const glm::quat a = GeoMath::MarkerRotation({k.a.lat, k.a.lon});
        const glm::quat b = GeoMath::MarkerRotation({k.b.lat, k.b.lon});
        EXPECT_NEAR(GeoMath::DistanceKm(a, b), k.km, 0.05f) << k.a.lat << "," << k.a.lon;
        // A turn of the whole globe changes nothing.
        const glm::quat g = math::Euler(23, 140, 5);
        // Turning both rotations by the same g leaves the angle between them as it was, so world
        // rotations can be compared whichever way the globe is turned.
        EXPECT_NEAR(GeoMath::DistanceKm(g * a, g * b), k.km, 0.05f);
    }
}

using EarthTest = GlobeFixture;

TEST_F(EarthTest, RotateToPosThenMarkerSetupFacesTheViewer) {
    for (const Coord& c : kPlaces) {
        SCOPED_TRACE(::testing::Message() << c.lat << ", " << c.lon);
        earth->RotateToPos({c.lat, c.lon});
        // Pitch is the negated latitude and yaw the longitude, so that Rx(-lat) * Ry(lon) undoes
        // the marker's own rotation and brings the place to the front.
        EXPECT_FLOAT_EQ(earth->xRotation, -c.lat);
        EXPECT_FLOAT_EQ(earth->yRotation, c.lon);
        GeoTargetMarker* marker = NewMarker();
        // The marker is pinned first, so Setup places it relative to the globe as it is turned
        // now. Globe and marker rotations then cancel to the identity in world space.
        marker->PinToEarth(earth);
        marker->Setup({c.lat, c.lon});
        EXPECT_TRUE(SameRotation(marker->transform()->rotation(), math::Identity(), 0.01f));
    }
}

TEST_F(EarthTest, RotateToPosIgnoresTheLocks) {
    // A drag with both locks on would apply the identity; here the full pose must still appear.
    def->lockX = def->lockY = true;
    earth->RotateToPos({30, 40});
    EXPECT_TRUE(SameRotation(earth->transform()->localRotation(), math::Rx(-30) * math::Ry(40)));
}

TEST_F(EarthTest, LocksDropPitchOrYawFromTheAppliedOrientation) {
    struct Case {
        bool lockX, lockY;
        glm::quat expected;
    };
    const Case cases[] = {
        {false, false, math::Rx(-20) * math::Ry(30)},
        {true, false, math::Rx(-20)},
        {false, true, math::Ry(30)},
        {true, true, math::Identity()},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "lockX " << k.lockX << " lockY " << k.lockY);
        def->lockX = k.lockX;
        def->lockY = k.lockY;
        // Moves add to the current pitch and yaw, so each row starts again from zero.
        earth->RotateToPos({0, 0});
        earth->SetPlayerCanRotate(true);
        Frame(0.5f);  // s * dt = 30 degrees
        // At full ratio the yaw gains the whole 30 degrees. The upward move below has a ratio of
        // 2/3 and takes 20 off the pitch, since going north lowers xRotation.
        earth->InputMove({1, 0, 0}, 1.0f);
        earth->InputMove({0, 1, 0}, 2.0f / 3.0f);
        // The pitch and yaw still move; only the applied orientation ignores them.
        EXPECT_FLOAT_EQ(earth->yRotation, 30.0f);
        EXPECT_FLOAT_EQ(earth->xRotation, -20.0f);
        EXPECT_TRUE(SameRotation(earth->transform()->localRotation(), k.expected));
    }
}

TEST_F(EarthTest, TouchTurningNeedsPlayerCanRotate) {
    earth->RotateToPos({10, 20});
    Frame(0.5f);
    // SetPlayerCanRotate was not called here, so the move must leave pitch, yaw and orientation as
    // RotateToPos set them.
    earth->InputMove({1, 1, 0}, 1.0f);
    EXPECT_FLOAT_EQ(earth->xRotation, -10.0f);
    EXPECT_FLOAT_EQ(earth->yRotation, 20.0f);
    EXPECT_TRUE(SameRotation(earth->transform()->localRotation(), math::Rx(-10) * math::Ry(20)));
}

TEST_F(EarthTest, PitchClampsAndLatitudeCompensationDividesYawByCosine) {
    struct Case {
        bool compensate;
        float startX;
        glm::vec3 moveDir;
        float expectedX, expectedY;
    };
    // s * dt = 10 degrees, ratio 1.
    const Case cases[] = {
        {false, -60, {1, 0, 0}, -60, 10},
        {true, -60, {1, 0, 0}, -60, 20},  // 10 / cos 60
        {true, 0, {1, 0, 0}, 0, 10},
        {true, -75, {0.6f, 0.8f, 0}, -80, 34.5526f},  // pitch clamped to -80 first, then 6 / cos 80
        {false, 75, {0, -0.8f, 0}, 80, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "compensate " << k.compensate << " from " << k.startX);
        def->compensateLatitudeSpeed = k.compensate;
        earth->SetPlayerCanRotate(true);
        earth->xRotation = k.startX;
        earth->yRotation = 0;
        Frame(1.0f / 6.0f);
        // The fourth row depends on the order of steps. Pitch goes to -75 - 0.8 * 10 = -83 and is
        // clamped to -80; only then is the yaw step of 0.6 * 10 = 6 divided by cos 80, giving
        // 34.55. Dividing by the cosine of the unclamped 83 would give about 49.2.
        earth->InputMove(k.moveDir, 1.0f);
        EXPECT_NEAR(earth->xRotation, k.expectedX, 1e-3f);
        EXPECT_NEAR(earth->yRotation, k.expectedY, 1e-3f);
    }
}

TEST_F(EarthTest, TheFloatingMarkerWalksInTheDragDirection) {
    earth->RotateToPos({0, 0});
    earth->SetPlayerCanRotate(true);
    GeoTargetMarker* player = NewMarker("Player");
    player->PinToEarth(earth);
    // Once unpinned, the marker no longer turns with the globe: it keeps its world pose while the
    // surface moves beneath it. Its coordinate is what changes.
    player->UnPin(earth);
    Frame(1.0f / 6.0f);                 // 10 degrees a frame
    earth->InputMove({1, 0, 0}, 1.0f);  // right: east
    // This tick comes between the drag and the coordinate check, and also sets the duration the
    // next drag is scaled by.
    Frame(1.0f / 6.0f);
    EXPECT_NEAR(player->GetCoord().x, 0.0f, 1e-3f);
    EXPECT_NEAR(player->GetCoord().y, 10.0f, 1e-3f);
    earth->InputMove({0, 1, 0}, 1.0f);  // up: north
    Frame(1.0f / 6.0f);
    EXPECT_NEAR(player->GetCoord().x, 10.0f, 1e-3f);
    EXPECT_TRUE(SameRotation(player->transform()->rotation(), math::Identity()));
}

TEST_F(EarthTest, FreeControlsTurnTheFrontOfTheGlobeWithTheDrag) {
    def->freeControls = true;
    struct Case {
        glm::vec3 moveDir;
        glm::vec3 front;  // where the spot (0, 0) goes, world
    };
    const float s10 = std::sin(10 * math::kDeg2Rad), c10 = std::cos(10 * math::kDeg2Rad);
    const float s5 = std::sin(5 * math::kDeg2Rad), c5 = std::cos(5 * math::kDeg2Rad);
    // Here the surface goes with the finger: dragging right carries the front spot right, to (sin
    // 10, 0, -cos 10). In pitch and yaw mode the same drag raises the longitude facing the viewer,
    // so the surface slides left. Keep the two signs apart when changing either mode.
    const Case cases[] = {
        {{1, 0, 0}, {s10, 0, -c10}},    // right
        {{-1, 0, 0}, {-s10, 0, -c10}},  // left
        {{0, 1, 0}, {0, s10, -c10}},    // up
        {{0, 0.5f, 0}, {0, s5, -c5}},   // half the stick, half the turn
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.moveDir.x << ", " << k.moveDir.y);
        earth->RotateToPos({0, 0});
        earth->SetPlayerCanRotate(true);
        Frame(1.0f / 6.0f);
        earth->InputMove(k.moveDir, 0.25f);  // the free turn ignores the ratio argument
        EXPECT_TRUE(Near(earth->transform()->rotation() * glm::vec3(0, 0, -1), k.front));
        // The free turn acts on the orientation alone, so pitch and yaw no longer describe the
        // pose after it.
        EXPECT_FLOAT_EQ(earth->xRotation, 0.0f);
        EXPECT_FLOAT_EQ(earth->yRotation, 0.0f);
    }
}

TEST_F(EarthTest, FollowingSlerpsTenPercentPerLateFrameAndLeavesPitchYaw) {
    earth->RotateToPos({0, 0});
    GeoTargetMarker* marker = NewMarker();
    marker->PinToEarth(earth);
    marker->Setup({0, 90});  // local Ry(-90): the globe must turn by Ry(90) to show it
    earth->Follow(marker);
    // Each frame covers a tenth of what is left: 9 of 90 degrees, then 8.1 of the remaining 81,
    // for 17.1 in all. The step is per frame and not per second, so the tick's length plays no
    // part in these numbers.
    Frame();
    EXPECT_TRUE(SameRotation(earth->transform()->localRotation(), math::Ry(9)));
    Frame();
    EXPECT_TRUE(SameRotation(earth->transform()->localRotation(), math::Ry(9 + 8.1f)));
    // The angle left after n frames is 90 * 0.9^n, which is far below the tolerance long before
    // 200.
    for (int i = 0; i < 200; ++i) Frame();
    EXPECT_TRUE(SameRotation(marker->transform()->rotation(), math::Identity(), 0.01f));
    EXPECT_FLOAT_EQ(earth->xRotation, 0.0f);
    EXPECT_FLOAT_EQ(earth->yRotation, 0.0f);

    // Once it stops, the next pitch/yaw application takes over again.
    earth->StopFollow();
    earth->SetPlayerCanRotate(true);
    // Even a zero move writes pitch and yaw back to the globe. Both stayed 0 during the follow, so
    // the globe jumps from the followed marker to the identity.
    earth->InputMove({0, 0, 0}, 0.0f);
    EXPECT_TRUE(SameRotation(earth->transform()->localRotation(), math::Identity()));
}

TEST_F(EarthTest, SaveAndLoadRotationRestoreThePose) {
    earth->RotateToPos({12, -40});
    earth->SaveRotation();
    earth->SetPlayerCanRotate(true);
    Frame(0.5f);
    // Over half a second the downward part moves the pitch by 0.7 * 30 = 21 degrees, from -12 to
    // 9.
    earth->InputMove({0.3f, -0.7f, 0}, 1.0f);
    // Without a real change of pose here, the checks after LoadRotation would pass even if it did
    // nothing.
    ASSERT_FALSE(SameRotation(earth->transform()->localRotation(), math::Rx(-12) * math::Ry(-40)));
    earth->LoadRotation();
    EXPECT_FLOAT_EQ(earth->xRotation, -12.0f);
    EXPECT_FLOAT_EQ(earth->yRotation, -40.0f);
    EXPECT_TRUE(SameRotation(earth->transform()->localRotation(), math::Rx(-12) * math::Ry(-40)));
}

TEST_F(EarthTest, AutoRotationSwingsThePitchAndStopsUnderAFinger) {
    earth->rotationSpeed = 10.0f;
    earth->autoRotateMaxX = 30.0f;
    // This frame has to come before the fields are set by hand, or the draws made in Start would
    // replace them. The first swing end lies between half of autoRotateMaxX and all of it, 15 to
    // 30.
    Frame();  // Start: the creation draws
    EXPECT_GE(earth->nextAutoMaxX, 15.0f);
    EXPECT_LE(earth->nextAutoMaxX, 30.0f);
    EXPECT_TRUE(earth->autoRotateYDir == 1.0f || earth->autoRotateYDir == -1.0f);

    earth->SetAutoRotate(true);
    earth->xRotation = 0;
    earth->yRotation = 0;
    // A fixed end makes the next step exact. With 45 degrees to go, k = 0.2 + 0.8 * 45 / 90 = 0.6,
    // so the pitch moves 5 * 0.6 = 3 while the yaw takes the full 5.
    earth->nextAutoMaxX = 45;
    earth->autoRotateXDir = 1;
    earth->autoRotateYDir = -1;
    Frame(0.5f);  // v * dt = 5; k = lerp(0.2, 1, 45 / 90) = 0.6
    EXPECT_NEAR(earth->yRotation, -5.0f, 1e-4f);
    EXPECT_NEAR(earth->xRotation, 3.0f, 1e-4f);
    EXPECT_TRUE(SameRotation(earth->transform()->localRotation(), math::Rx(3) * math::Ry(-5)));

    // Passing the swing's end turns back with a new end on the other side.
    earth->xRotation = 44.0f;
    Frame(0.5f);  // k = lerp(0.2, 1, 1 / 90): 44 + 5 * 0.2089 > 45
    // The pitch slows near the end but keeps at least a fifth of its speed, so it passes the end
    // instead of creeping up to it. It lands at about 45.04 and is not pulled back to 45; only the
    // direction and the next end change.
    EXPECT_NEAR(earth->xRotation, 44.0f + 5.0f * (0.2f + 0.8f / 90.0f), 1e-4f);
    EXPECT_EQ(earth->autoRotateXDir, -1.0f);
    EXPECT_LE(earth->nextAutoMaxX, -15.0f);
    EXPECT_GE(earth->nextAutoMaxX, -30.0f);

    earth->InputDown();
    // Automatic rotation is still switched on, so unchanged angles after the tick show that the
    // finger alone holds the globe.
    const float x = earth->xRotation, y = earth->yRotation;
    Frame(0.5f);
    EXPECT_EQ(earth->xRotation, x);
    EXPECT_EQ(earth->yRotation, y);
    earth->InputUp();
    EXPECT_FALSE(earth->playerControlling);
}

TEST_F(EarthTest, AllPropsIncludesInactiveOnes) {
    GameObject* cont = scene.CreateObject("Props", earth->transform());
    // The container is assigned and filled before the first frame, so the props are in place when
    // the globe starts.
    earth->propsCont = cont->transform();
    scene.CreateObject("Tower", cont->transform())->AddComponent<PlanetProp>("tower");
    GameObject* hidden = scene.CreateObject("Statue", cont->transform());
    hidden->AddComponent<PlanetProp>("statue");
    // A search limited to active objects would find the tower alone and fail the size check.
    hidden->SetActive(false);
    Frame();
    // The size is asserted because the two lines below index the list; they also expect the props
    // in creation order.
    ASSERT_EQ(earth->AllProps().size(), 2u);
    EXPECT_EQ(earth->AllProps()[0]->id, "tower");
    EXPECT_EQ(earth->AllProps()[1]->id, "statue");
}

}  // namespace
}  // namespace gr::testing
