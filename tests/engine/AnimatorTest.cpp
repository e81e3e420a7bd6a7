/*
 * Exercises an Animator's parameter table from outside: declaring, setting and reading by name or
 * by hashed id, refusing clashing declarations, and announcing triggers and played states to
 * subscribers. Each test starts from the same four parameters, one of each type, so a count of 4
 * later on means nothing was added. Tests that expect warnings open a LogCapture before the calls
 * that warn, then count what it collected.
 */
#include "platform/engine/Animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

namespace gr {
namespace {

class AnimatorTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object and calls this before each test body, so values set
    // in one test cannot leak into the next.
    void SetUp() override {
        anim = scene.CreateObject("Character")->AddComponent<Animator>();
        anim->AddParameter("Speed", AnimatorParameterType::Float);
        anim->AddParameter("Validated", AnimatorParameterType::Bool);
        anim->AddParameter("Win", AnimatorParameterType::Trigger);
        anim->AddParameter("Lane", AnimatorParameterType::Int);
    }

    Scene scene;
    // Points at the component added to the scene's object; the tests use it but never delete it.
    Animator* anim = nullptr;
};

TEST_F(AnimatorTest, DeclaredParametersKeepTheirAuthoredOrderAndStartAtZero) {
    std::vector<std::string> names;
    for (const auto& p : anim->parameters()) names.push_back(p.name);
    // Comparing whole vectors checks the order and the exact number of names, not just that each
    // is present.
    EXPECT_EQ((std::vector<std::string>{"Speed", "Validated", "Win", "Lane"}), names);
    EXPECT_TRUE(anim->HasParameter("Win"));
    EXPECT_FALSE(anim->HasParameter("win"));  // case-sensitive
    EXPECT_FALSE(anim->HasParameter("Hide"));
    EXPECT_EQ(0.0f, anim->GetFloat("Speed"));
    EXPECT_FALSE(anim->GetBool("Validated"));
    EXPECT_FALSE(anim->GetTrigger("Win"));
    EXPECT_EQ(0, anim->GetInteger("Lane"));
}

TEST_F(AnimatorTest, ValuesAreStoredPerNameAndType) {
    anim->SetFloat("Speed", 2.5f);
    anim->SetBool("Validated", true);
    anim->SetInteger("Lane", -3);
    EXPECT_EQ(2.5f, anim->GetFloat("Speed"));
    EXPECT_TRUE(anim->GetBool("Validated"));
    EXPECT_EQ(-3, anim->GetInteger("Lane"));
    // A second write to one parameter, followed by a re-read of Speed, shows that the two values
    // are kept apart.
    anim->SetBool("Validated", false);
    EXPECT_FALSE(anim->GetBool("Validated"));
    EXPECT_EQ(2.5f, anim->GetFloat("Speed"));
}

TEST_F(AnimatorTest, TriggerStaysSetUntilConsumedOrReset) {
    anim->SetTrigger("Win");
    EXPECT_TRUE(anim->GetTrigger("Win"));
    EXPECT_TRUE(anim->GetTrigger("Win"));  // reading does not consume
    // Consuming returns whether the trigger was pending and clears it in the same call, so the
    // second consume below returns false.
    EXPECT_TRUE(anim->ConsumeTrigger("Win"));
    EXPECT_FALSE(anim->GetTrigger("Win"));
    EXPECT_FALSE(anim->ConsumeTrigger("Win"));

    anim->SetTrigger("Win");
    anim->SetTrigger("Win");  // setting twice is still one pending trigger
    // If sets were counted, two sets and one reset would leave one pending, and the consume below
    // would return true.
    anim->ResetTrigger("Win");
    EXPECT_FALSE(anim->ConsumeTrigger("Win"));
}

TEST_F(AnimatorTest, MissingOrMistypedParameterChangesNothingAndWarnsOncePerName) {
    LogCapture capture;
    // Three rounds of three bad calls make nine failures but only two warnings: one for "Hide",
    // shared by SetTrigger and SetFloat, and one for "Validated".
    for (int frame = 0; frame < 3; ++frame) {
        anim->SetTrigger("Hide");
        anim->SetFloat("Hide", 1.0f);
        anim->SetFloat("Validated", 1.0f);  // a bool, not a float
    }
    // Reading an unknown name gives false or zero. These reads come before the warning count, so
    // they also show that reading "Hide" adds no further warning.
    EXPECT_FALSE(anim->GetTrigger("Hide"));
    EXPECT_EQ(0.0f, anim->GetFloat("Hide"));
    EXPECT_FALSE(anim->GetBool("Validated"));
    EXPECT_FALSE(anim->HasParameter("Hide"));  // nothing was created on the way
    EXPECT_EQ(4, anim->parameterCount());

    // An assertion that stops the test, because Lines()[0] below needs at least one captured line.
    ASSERT_EQ(2, capture.Count(LogLevel::Warning));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Animator has no parameter \"Hide\""));
    EXPECT_TRUE(
        capture.Contains(LogLevel::Warning, "Animator parameter \"Validated\" is a bool, not a float"));
    // The log context is the name of the object that carries the animator, as given in SetUp.
    EXPECT_EQ("Character", capture.Lines()[0].context);
}

TEST_F(AnimatorTest, DeclaringANameTwiceIsRefused) {
    LogCapture capture;
    EXPECT_FALSE(anim->AddParameter("Speed", AnimatorParameterType::Bool));
    EXPECT_EQ(4, anim->parameterCount());
    // The first declaration wins: Speed keeps its Float type although the refused call asked for
    // Bool.
    EXPECT_EQ(AnimatorParameterType::Float, anim->FindParameter("Speed")->type);
    EXPECT_EQ(1, capture.Count(LogLevel::Warning));
}

TEST_F(AnimatorTest, ParametersAreFoundByTheirNameHash) {
    // 32-bit FNV-1a, the same on every build.
    EXPECT_EQ(-2128831035, Animator::StringToHash(""));
    // Ids are signed ints, so hashes of 2^31 and above appear negative: "a" hashes to 3826002220,
    // and subtracting 4294967296 gives -468965076.
    EXPECT_EQ(-468965076, Animator::StringToHash("a"));
    EXPECT_EQ(174817312, Animator::StringToHash("Speed"));
    const AnimatorParameter* speed = anim->FindParameter(Animator::StringToHash("Speed"));
    ASSERT_NE(nullptr, speed);
    EXPECT_EQ("Speed", speed->name);
    EXPECT_EQ(174817312, speed->nameHash);
    EXPECT_EQ(nullptr, anim->FindParameter(Animator::StringToHash("Hide")));
}

TEST_F(AnimatorTest, IdsSetAndReadTheSameValuesAsNames) {
    // Declaring these constexpr makes the compiler compute the hash, so the test stops building if
    // StringToHash can no longer run at compile time.
    constexpr int kSpeed = Animator::StringToHash("Speed");
    constexpr int kValidated = Animator::StringToHash("Validated");
    anim->SetFloat(kSpeed, 1.5f);
    anim->SetBool(kValidated, true);
    EXPECT_EQ(1.5f, anim->GetFloat("Speed"));
    EXPECT_TRUE(anim->GetBool("Validated"));
    // The opposite direction: written by name, read back by id.
    anim->SetFloat("Speed", -2.0f);
    anim->SetBool("Validated", false);
    EXPECT_EQ(-2.0f, anim->GetFloat(kSpeed));
    EXPECT_FALSE(anim->GetBool(kValidated));
}

TEST_F(AnimatorTest, AMissingOrMistypedIdChangesNothingAndWarnsOnce) {
    LogCapture capture;
    const int hide = Animator::StringToHash("Hide");
    const int speed = Animator::StringToHash("Speed");
    for (int frame = 0; frame < 3; ++frame) {
        anim->SetFloat(hide, 1.0f);
        anim->SetBool(speed, true);  // a float, not a bool
    }
    EXPECT_EQ(0.0f, anim->GetFloat(hide));
    // Still zero, so the mistyped SetBool did not land in the float as 1.
    EXPECT_EQ(0.0f, anim->GetFloat(speed));
    EXPECT_EQ(4, anim->parameterCount());
    ASSERT_EQ(2, capture.Count(LogLevel::Warning));
    // A hash cannot be turned back into a name, so the warning for an unknown id carries the
    // number. The mistyped one below matches a declared parameter and can quote its name.
    EXPECT_TRUE(
        capture.Contains(LogLevel::Warning, "Animator has no parameter with id " + std::to_string(hide)));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Animator parameter \"Speed\" is a float, not a bool"));
}

TEST_F(AnimatorTest, ANameWithTheIdOfADeclaredOneIsRefused) {
    // Two names with the same 32-bit FNV-1a hash: an id must name one parameter only.
    ASSERT_EQ(Animator::StringToHash("yaczf"), Animator::StringToHash("glbpp"));
    LogCapture capture;
    // The first of the two names takes the id. The second is refused although its text and type
    // differ.
    EXPECT_TRUE(anim->AddParameter("yaczf", AnimatorParameterType::Float));
    EXPECT_FALSE(anim->AddParameter("glbpp", AnimatorParameterType::Bool));
    EXPECT_FALSE(anim->HasParameter("glbpp"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning,
                                 "Animator parameter \"glbpp\" is refused: its id is the one of \"yaczf\""));
    // The refused name's hash is also the id of "yaczf", so this write reaches that parameter.
    anim->SetFloat(Animator::StringToHash("glbpp"), 3.0f);
    EXPECT_EQ(3.0f, anim->GetFloat("yaczf"));
}

TEST_F(AnimatorTest, TriggersAndPlayAreAnnouncedToVisuals) {
    std::vector<std::string> seen;
    // Both handlers capture seen by reference. It is declared before the subscriptions, so it is
    // destroyed after them.
    Subscription onTrigger =
        anim->onTrigger.Subscribe([&](const std::string& n) { seen.push_back("T:" + n); });
    Subscription onPlay = anim->onPlay.Subscribe([&](const std::string& n) { seen.push_back("P:" + n); });
    LogCapture capture;
    anim->SetTrigger("Win");
    anim->SetTrigger("Missing");  // not declared: nothing to announce
    // Play takes a state name, not a parameter, so the undeclared "Hide" is announced without a
    // warning. The single warning counted below comes from "Missing".
    anim->Play("Hide");
    EXPECT_EQ((std::vector<std::string>{"T:Win", "P:Hide"}), seen);
    EXPECT_EQ(1, capture.Count(LogLevel::Warning));
    EXPECT_EQ("Hide", anim->currentState());
}

TEST_F(AnimatorTest, DisabledAnimatorStillHoldsParameters) {
    anim->SetEnabled(false);
    anim->SetFloat("Speed", 4.0f);
    // This is the animator's own member, separate from the parameter "Speed", which must still
    // read 4.0 afterwards.
    anim->speed = 0.5f;
    EXPECT_EQ(4.0f, anim->GetFloat("Speed"));
    EXPECT_FALSE(anim->enabled());
}

}  // namespace
}  // namespace gr
