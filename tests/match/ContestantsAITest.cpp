/*
 * Drives the AI component of a rival contestant through a round: it picks a city near the target,
 * waits, travels, confirms its guess and recovers from knocks. The fixture gives it a catalogue of
 * five cities and fixed speeds and delays, and records its confirm and cancel events. A test calls
 * RandomGuess to choose the city and aim the marker, Go to start the wait, and Frames to let time
 * pass; OnPlayerValidate and Eject then interrupt that path. Times in the tests count frames of
 * 1/60 s, so 29 frames are 0.483 s.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "ContestantsTestKit.h"
#include "actors/ai/AI.h"
#include "actors/globe/GeoMath.h"
#include "actors/globe/MoveToTargetCoord.h"
#include "platform/engine/Resources.h"
#include "platform/globe/CitiesProvider.h"
#include "toolkit/random/RandomExtensions.h"

namespace gr::testing {
namespace {

struct TestCity {
    const char* name;
    float lat;
    float lon;
};

// A catalogue file in the record format, read by a provider of its own.
class TestCatalogue {
public:
    // The file name is set after the provider is built, and the first Cities() call reads the
    // file. That call must therefore come after the stream is closed, so that the buffered text is
    // on disk, and before the data directory is reset.
    explicit TestCatalogue(const std::vector<TestCity>& list) {
        // The process id keeps test processes that run at the same time out of each other's
        // directory. Within one process the path is reused, after the destructor has removed it.
        dir = std::filesystem::temp_directory_path() / ("gr-ai-cities-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "Geodata");
        std::ofstream out(dir / "Geodata" / "cities.json");
        for (const TestCity& c : list) {
            const double lat = c.lat * M_PI / 180.0;
            const double lon = c.lon * M_PI / 180.0;
            // This is the inverse of the catalogue's reading of a point, hence the minus sign on
            // x. The stream writes six significant digits: for (10, 10), x is -855050 and z is
            // 4.84923e+06, so the reader must accept exponents. The rounding moves a city by less
            // than 0.0001 degrees.
            out << c.name << "$P$C$1000$" << -std::cos(lat) * std::sin(lon) * 5000000.0 << "$"
                << std::sin(lat) * 5000000.0 << "$" << std::cos(lat) * std::cos(lon) * 5000000.0 << "$0|";
        }
        out.close();
        Resources::SetDataDir(dir.string());
        provider.cityCatalogFileName = "Geodata/cities.json";
        EXPECT_EQ(provider.Cities().size(), list.size());
        Resources::SetDataDir("");
    }
    ~TestCatalogue() { std::filesystem::remove_all(dir); }

    // The tolerance of 0.001 degrees absorbs the rounding in the file and is far below the spacing
    // of the test cities, so at most one can match. A guess that is on no city gives "?", which no
    // expected set contains.
    std::string NameOf(glm::vec2 coord) {
        for (const City& c : provider.Cities())
            if (glm::length(c.Coordinates() - coord) < 1e-3f) return c.name;
        return "?";
    }

    std::filesystem::path dir;
    CitiesProvider provider;
};

class FeatureSet : public IABFeatureSource {
public:
    // The set holds std::string and cannot be searched with a string_view, so a string is built
    // for the lookup.
    bool IsFeatureActive(std::string_view id) const override { return on.count(std::string(id)) > 0; }
    std::set<std::string> on;
};

// The values with and without fire differ, so a test can tell from a speed, angle or stun which
// setting was used. Equal minimum and maximum start delays turn a random wait into a known 0.5 s.
class AIFixture : public ContestantsFixture {
protected:
    void SetUp() override {
        ContestantsFixture::SetUp();
        AIDef& ai = def->ai;
        ai.moveSpeed = 30.0f;
        ai.moveSpeedAfterPlayerValidation = 60.0f;
        ai.validateWithPlayer = true;
        ai.startMoveDelayMin = ai.startMoveDelayMax = 0.5f;
        ai.targetValidateDelay = 0.3f;
        ai.stunDuration = 0.4f;
        ai.stunDurationFire = 0.8f;
        ai.ejectionSpeed = 20.0f;
        ai.ejectionSpeedFire = 40.0f;
        ai.ejectionDeltaAngle = 5.0f;
        ai.ejectionDeltaAngleFire = 12.0f;
        ai.ejectionMultiplierForABTest = 2.0f;
        rival = NewOpponent("Rival");
        brain = rival->gameObject()->AddComponent<AI>();
        // Replaces the catalogue the AI would search, so guesses can only be the five cities
        // below.
        brain->cities = &catalogue.provider;
        brain->Setup(rival);
        brain->OnConfirmTarget += [this] { confirms.push_back(Time::time()); };
        brain->OnCancelTarget += [this] { ++cancels; };
    }
    // The feature source is held by pointer, so it is cleared here to keep a test's local
    // FeatureSet from being used after the test.
    void TearDown() override { SetCurrentABFeatures(nullptr); }

    GeoTargetDef Target(glm::vec2 coord) {
        GeoTargetDef t;
        t.coordinates = coord;
        return t;
    }
    // Compares addresses: the states are members of this one AI, so being in a state means
    // pointing at that very object.
    bool In(const AiStateType& state) const { return brain->AIStateMachine.CurrentState() == &state; }

    TestCatalogue catalogue{{{"A", 10.0f, 10.0f},
                             {"B", 13.0f, 10.0f},
                             {"East", 10.0f, 179.0f},
                             {"West", 10.0f, -179.0f},
                             {"Far", 50.0f, 50.0f}}};
    Opponent* rival = nullptr;
    AI* brain = nullptr;
    std::vector<float> confirms;
    int cancels = 0;
};

// The result lies above -180 and goes up to and including 180, so -180 becomes 180. Inputs more
// than a full turn away work too: -700 + 720 = 20.
TEST_F(AIFixture, CenterAngleWrapsIntoTheHalfOpenTurn) {
    struct Case {
        float in;
        float out;
    };
    for (const Case& c : std::vector<Case>{{0.0f, 0.0f},
                                           {180.0f, 180.0f},
                                           {-180.0f, 180.0f},
                                           {181.0f, -179.0f},
                                           {-181.0f, 179.0f},
                                           {350.0f, -10.0f},
                                           {-350.0f, 10.0f},
                                           {540.0f, 180.0f},
                                           {-700.0f, 20.0f}}) {
        EXPECT_NEAR(AI::CenterAngle(c.in), c.out, 1e-4f) << c.in;
    }
}

TEST_F(AIFixture, TheWindowDoublesUntilACityFits) {
    struct Case {
        glm::vec2 target;
        float window;
        int attempt;
        std::set<std::string> allowed;
    };
    const std::vector<Case> cases = {
        {{10.0f, 10.0f}, 2.0f, 1, {"A"}},                                 // B is 3 degrees off
        {{12.0f, 10.0f}, 0.7f, 2, {"B"}},                                 // window 1.4: B at 1, A at 2
        {{11.5f, 10.0f}, 1.0f, 2, {"A", "B"}},                            // window 2: both
        {{10.0f, 179.5f}, 1.0f, 1, {"East"}},                             // the date line is not wrapped
        {{10.0f, -179.5f}, 0.1f, 4, {"West"}},                            // 0.1, 0.2, 0.4, 0.8
        {{10.0f, 179.5f}, 0.0f, 101, {"A", "B", "East", "West", "Far"}},  // 0 stays 0: whole catalogue
    };
    for (const Case& c : cases) {
        std::set<std::string> seen;
        // The seeds are fixed, so the outcome repeats from run to run. Forty of them are enough
        // for each allowed city to turn up, and comparing whole sets fails both for a city that
        // should not be chosen and for one that never is.
        for (std::uint32_t seed = 1; seed <= 40; ++seed) {
            Random random(seed);
            EXPECT_EQ(brain->RandomGuess(random, Target(c.target), c.window), c.attempt);
            seen.insert(catalogue.NameOf(brain->currentTargetCoord));
        }
        EXPECT_EQ(seen, c.allowed) << c.target.x << ", " << c.target.y << " window " << c.window;
    }
}

// The number of draws matters because later random results depend on the generator's state. Two
// generators start from the same seed and only the expected one is advanced by hand; equal states
// at the end prove that no extra number was taken.
TEST_F(AIFixture, AGuessTakesOneDrawAndAimsTheMover) {
    Random random(3);
    Random expected(3);
    brain->RandomGuess(random, Target({11.5f, 10.0f}), 1.0f);  // two candidates: one draw
    RandomExtensions::ListIndex(expected, 2);
    EXPECT_EQ(random, expected);
    brain->RandomGuess(random, Target({10.0f, 10.0f}), 2.0f);  // one candidate: no draw
    EXPECT_EQ(random, expected);
    EXPECT_EQ(brain->moveToTarget->moveSpeed, 30.0f);
    EXPECT_LT(math::Angle(brain->moveToTarget->currentTarget, GeoMath::MarkerRotation({10.0f, 10.0f})),
              1e-2f);
    // RandomGuess only sets the speed and the target; the marker stays still until Go has been
    // called and the delay has passed.
    EXPECT_FALSE(brain->moveToTarget->Moving());
}

// The distance of about 14.1 degrees takes 0.47 s at 30 per second, so the 60 frames after the
// start are ample. What holds the rival on its target after that is validateWithPlayer alone.
TEST_F(AIFixture, WaitsItsDelayThenTravelsAndConfirmsWithThePlayer) {
    Random random(1);
    brain->RandomGuess(random, Target({10.0f, 10.0f}), 2.0f);  // about 14 degrees away: under 0.5 s at 30/s
    brain->Go();
    EXPECT_TRUE(In(brain->AIS_WAIT_MOVE));
    Frames(29);  // 0.483 s: not yet more than the 0.5 s delay
    EXPECT_TRUE(In(brain->AIS_WAIT_MOVE));
    Frames(2);
    EXPECT_TRUE(In(brain->AIS_MOVE));
    EXPECT_TRUE(brain->moveToTarget->Moving());
    Frames(60);
    // Reached, but the player has not validated: it stands there.
    EXPECT_TRUE(brain->moveToTarget->OnTarget());
    EXPECT_TRUE(In(brain->AIS_MOVE));
    EXPECT_TRUE(confirms.empty());

    brain->OnPlayerValidate();
    const float validatedAt = Time::time();
    EXPECT_TRUE(In(brain->AIS_WAIT_CONFIRM));
    EXPECT_EQ(brain->moveToTarget->moveSpeed, 60.0f);
    Frames(30);
    // The next lines read confirms[0], so the test must stop if nothing was confirmed.
    ASSERT_EQ(confirms.size(), 1u);
    EXPECT_GT(confirms[0] - validatedAt, 0.3f);
    // The confirmation comes on the first frame after the 0.3 s delay has passed; two frames of
    // slack cover the frame step and rounding.
    EXPECT_LT(confirms[0] - validatedAt, 0.3f + 2 * kFrame);
    EXPECT_TRUE(In(brain->AIS_IDLE));
}

// The start delay of 0.5 s, 0.47 s of travel and the 0.3 s validation delay make 1.27 s, which
// fits in the 90 frames, or 1.5 s. Validation by the player after that must not start a second
// confirmation.
TEST_F(AIFixture, ConfirmsOnArrivalWithoutValidateWithPlayer) {
    def->ai.validateWithPlayer = false;
    Random random(1);
    brain->RandomGuess(random, Target({10.0f, 10.0f}), 2.0f);
    brain->Go();
    Frames(90);
    EXPECT_EQ(confirms.size(), 1u);
    brain->OnPlayerValidate();  // only the speed changes
    EXPECT_TRUE(In(brain->AIS_IDLE));
}

// Adds a player who can hit the rival. The marker positions set here decide the direction of the
// push, which runs from the hitter through the rival.
class Knocks : public AIFixture {
protected:
    void SetUp() override {
        AIFixture::SetUp();
        player = NewOpponent("Player", true);
        player->marker->Setup(glm::vec2(0.0f, -1.0f));  // west of the rival, which stands at (0, 0)
        hitter = player->GetCharacter();
    }
    // Where the push sends the rival: Euler (pitch, yaw) of its marker.
    glm::vec2 PushTarget() const { return glm::vec2(math::EulerAngles(brain->moveToTarget->currentTarget)); }

    Opponent* player = nullptr;
    Character* hitter = nullptr;
};

// A knock before the rival has started a round is ignored completely: the state stays idle and no
// cancel event is sent.
TEST_F(Knocks, NothingBeforeTheFirstGo) {
    brain->Eject(hitter);
    EXPECT_TRUE(In(brain->AIS_IDLE));
    EXPECT_EQ(cancels, 0);
}

// Fire selects its own angle, speed and stun. The stronger-ejection feature multiplies the angle
// and the speed by 2 but leaves the stun alone: with both, 12 * 2 = 24 degrees, 40 * 2 = 80 per
// second and still 0.8 s.
TEST_F(Knocks, PushedAwayFromTheHitterWithOrWithoutFire) {
    struct Case {
        bool fire;
        bool stronger;
        float distance;
        float speed;
        float stun;
    };
    for (const Case& c : std::vector<Case>{{false, false, 5.0f, 20.0f, 0.4f},
                                           {true, false, 12.0f, 40.0f, 0.8f},
                                           {false, true, 10.0f, 40.0f, 0.4f},
                                           {true, true, 24.0f, 80.0f, 0.8f}}) {
        FeatureSet features;
        if (c.stronger) features.on.insert(std::string(ABFeatures::EJECTION_STRONGER));
        SetCurrentABFeatures(&features);
        // Each case starts from the same place and with a new Go, since the previous case left the
        // rival stunned and aimed elsewhere.
        rival->marker->Setup(glm::vec2(0.0f, 0.0f));
        brain->Go();
        hitter->SetOnFire(c.fire);
        const int cancelsBefore = cancels;
        brain->Eject(hitter);
        // The hitter is at yaw +1 (longitude -1): the rival goes to yaw -distance, i.e. east.
        const glm::vec2 to = PushTarget();
        // Angles that differ by full turns are the same direction, so a yaw of 355 has to be
        // brought to -5 before it is compared.
        EXPECT_NEAR(AI::CenterAngle(to.x), 0.0f, 1e-3f);
        EXPECT_NEAR(AI::CenterAngle(to.y), -c.distance, 1e-3f);
        EXPECT_EQ(brain->moveToTarget->moveSpeed, c.speed);
        EXPECT_TRUE(brain->moveToTarget->Moving());
        EXPECT_TRUE(In(brain->AIS_STUNNED));
        EXPECT_EQ(brain->stunDuration, c.stun);
        EXPECT_EQ(cancels, cancelsBefore + 1);
        // features is destroyed at the end of this pass, so the pointer to it must be cleared
        // first.
        SetCurrentABFeatures(nullptr);
    }
}

TEST_F(Knocks, AKnockAfterConfirmingBringsItBackToConfirmAgain) {
    Random random(1);
    brain->RandomGuess(random, Target({2.0f, 2.0f}), 40.0f);  // window 40: any of A, B
    // Eject redirects the mover to the push target, so the guess is kept here to check that the
    // rival returns to it.
    const glm::vec2 guess = brain->currentTargetCoord;
    brain->Go();
    brain->OnPlayerValidate();
    // Twenty frames are 0.333 s, less than the 0.5 s start delay: the player's validation cuts
    // that wait short and leaves only the 0.3 s before the confirmation.
    Frames(20);
    ASSERT_EQ(confirms.size(), 1u);

    brain->Eject(hitter);
    EXPECT_TRUE(In(brain->AIS_STUNNED));
    Frames(23);  // 0.383 s of a 0.4 s stun
    EXPECT_TRUE(In(brain->AIS_STUNNED));
    Frames(2);
    EXPECT_TRUE(In(brain->AIS_MOVE));
    // The return uses the normal speed of 30, not the 60 that applies after validation.
    EXPECT_EQ(brain->moveToTarget->moveSpeed, 30.0f);
    EXPECT_LT(math::Angle(brain->moveToTarget->currentTarget, GeoMath::MarkerRotation(guess)), 1e-2f);
    // The push was 5 degrees, which takes about 0.17 s at 30 per second, so 2 s leave ample time
    // to return and wait out the confirmation delay. OnPlayerValidate is not called again, so the
    // AI must have remembered it through the knock.
    Frames(120);  // back on its guess, it confirms on arrival since the player has validated
    EXPECT_EQ(confirms.size(), 2u);
    EXPECT_TRUE(In(brain->AIS_IDLE));
    EXPECT_LT(GeoMath::AngleBetween(rival->marker->GetCoord(), guess), 0.2f);
}

}  // namespace
}  // namespace gr::testing
