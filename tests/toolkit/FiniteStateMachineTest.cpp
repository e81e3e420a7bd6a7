/*
 * Steps a state machine by hand and checks which actions run, in which order and at what game
 * time. The fixture's states append to one shared journal, so the order across two states reads as
 * one list, and Take empties it between steps. Time is a global clock moved only by Advance;
 * SetState stamps the start from which the duration is measured. The last test puts another state
 * type into the same template and reaches an input listener through it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Time.h"
#include "toolkit/fsm/AiStateType.h"
#include "toolkit/fsm/FiniteStateMachine.h"
#include "toolkit/fsm/GameStateType.h"

namespace gr {
namespace {

// Three states that write every action they run into one journal.
class FiniteStateMachineTest : public ::testing::Test {
protected:
    // Several tests compare absolute start times such as 0.25, so the shared clock has to begin at
    // zero for each of them.
    void SetUp() override {
        Time::Reset();
        Journal(a, "A");
        Journal(b, "B");
        Journal(c, "C");
    }
    void TearDown() override { Time::Reset(); }

    // The actions run long after this call returns, so each keeps its own copy of the name; the
    // journal is reached through the fixture, which also owns the states.
    void Journal(AiStateType& state, const std::string& name) {
        state.startAction = [this, name] { journal.push_back(name + ".enter"); };
        state.updateAction = [this, name] { journal.push_back(name + ".update"); };
        state.leaveAction = [this, name] { journal.push_back(name + ".leave"); };
    }
    std::vector<std::string> Take() { return std::exchange(journal, {}); }

    AiStateType a, b, c;
    FiniteStateMachine<AiStateType> fsm;
    std::vector<std::string> journal;
};

using Lines = std::vector<std::string>;

TEST_F(FiniteStateMachineTest, StartsInertAndIgnoresNone) {
    a.SetAutoTransition(&b, 0.0f);
    fsm.Update();
    EXPECT_EQ(fsm.CurrentState(), nullptr);
    EXPECT_EQ(Take(), Lines{});

    // Entering at 2 and asking at 3 gives a start of 2 and a duration of 1; a null state that
    // restarted the clock would show 3 and 0.
    Time::Advance(2.0f);
    fsm.SetState(&a);
    Time::Advance(1.0f);
    Take();
    fsm.SetState(nullptr);
    EXPECT_EQ(fsm.CurrentState(), &a);
    EXPECT_EQ(fsm.currentStateStartTime, 2.0f);
    EXPECT_EQ(fsm.GetCurrentStateDuration(), 1.0f);
    EXPECT_EQ(Take(), Lines{});
}

TEST_F(FiniteStateMachineTest, SetStateLeavesThenEnters) {
    fsm.SetState(&a);
    EXPECT_EQ(Take(), Lines{"A.enter"});
    Time::Advance(0.25f);
    fsm.SetState(&b);
    EXPECT_EQ(fsm.CurrentState(), &b);
    EXPECT_EQ(fsm.currentStateStartTime, 0.25f);
    EXPECT_EQ(Take(), (Lines{"A.leave", "B.enter"}));
    fsm.Update();
    EXPECT_EQ(Take(), Lines{"B.update"});
}

TEST_F(FiniteStateMachineTest, SettingTheCurrentStateReentersAndRestartsItsDuration) {
    fsm.SetState(&a);
    Time::Advance(1.5f);
    EXPECT_EQ(fsm.GetCurrentStateDuration(), 1.5f);
    Take();
    fsm.SetState(&a);
    EXPECT_EQ(Take(), (Lines{"A.leave", "A.enter"}));
    EXPECT_EQ(fsm.GetCurrentStateDuration(), 0.0f);
}

TEST_F(FiniteStateMachineTest, ZeroDurationAutoTransitionFiresAfterOneUpdate) {
    a.SetAutoTransition(&b, 0.0f);
    EXPECT_EQ(a.NextState(), &b);
    EXPECT_EQ(a.MaxDuration(), 0.0f);
    fsm.SetState(&a);
    // No time has passed, yet 0 reaches the limit of 0. A still gets its update first, and B waits
    // for the next call to get one.
    fsm.Update();
    EXPECT_EQ(Take(), (Lines{"A.enter", "A.update", "A.leave", "B.enter"}));
    EXPECT_EQ(fsm.CurrentState(), &b);
}

TEST_F(FiniteStateMachineTest, AutoTransitionWaitsForItsDurationOnTheScaledClock) {
    a.SetAutoTransition(&b, 1.0f);
    Time::SetTimeScale(0.5f);
    fsm.SetState(&a);
    Time::Advance(1.0f);  // 0.5 s of game time
    fsm.Update();
    EXPECT_EQ(fsm.CurrentState(), &a);
    Time::Advance(0.75f);  // 0.875
    fsm.Update();
    EXPECT_EQ(fsm.CurrentState(), &a);
    Time::Advance(0.25f);  // exactly 1: reached counts
    fsm.Update();
    EXPECT_EQ(fsm.CurrentState(), &b);
    EXPECT_EQ(fsm.currentStateStartTime, 1.0f);
}

TEST_F(FiniteStateMachineTest, ClearingTheAutoTransitionDisablesIt) {
    a.SetAutoTransition(&b, 0.0f);
    // A null target switches the transition off; with B still set, 10 s would be far past the
    // limit of 0.
    a.SetAutoTransition(nullptr, 0.0f);
    fsm.SetState(&a);
    Time::Advance(10.0f);
    fsm.Update();
    EXPECT_EQ(fsm.CurrentState(), &a);
}

TEST_F(FiniteStateMachineTest, TransitionTestIsMadeOnTheStateSetByTheUpdateAction) {
    // A would leave for C at once, but its update moves to B; B is tested with a duration of 0.
    a.SetAutoTransition(&c, 0.0f);
    // This replaces the fixture's action, so it has to write its own journal line before it
    // changes state from inside the update.
    a.updateAction = [this] {
        journal.push_back("A.update");
        fsm.SetState(&b);
    };
    // A is entered at 3 and updated at 8. Were its 5 s held against B's limit of 0.5, C would be
    // entered; B's own time starts at 8.
    Time::Advance(3.0f);
    fsm.SetState(&a);
    Time::Advance(5.0f);

    b.SetAutoTransition(&c, 0.5f);
    fsm.Update();
    EXPECT_EQ(Take(), (Lines{"A.enter", "A.update", "A.leave", "B.enter"}));
    EXPECT_EQ(fsm.CurrentState(), &b);
    EXPECT_EQ(fsm.GetCurrentStateDuration(), 0.0f);

    // Same again with B leaving at once: its zero duration already reaches a MaxDuration of 0.
    b.SetAutoTransition(&c, 0.0f);
    fsm.SetState(&a);
    Take();
    fsm.Update();
    EXPECT_EQ(Take(), (Lines{"A.update", "A.leave", "B.enter", "B.leave", "C.enter"}));
    EXPECT_EQ(fsm.CurrentState(), &c);
}

// B's limit is 0 too, so a machine that looped until no transition was due would reach C in the
// first call.
TEST_F(FiniteStateMachineTest, OnlyOneAutomaticStepPerUpdate) {
    a.SetAutoTransition(&b, 0.0f);
    b.SetAutoTransition(&c, 0.0f);
    fsm.SetState(&a);
    fsm.Update();
    EXPECT_EQ(fsm.CurrentState(), &b);
    fsm.Update();
    EXPECT_EQ(fsm.CurrentState(), &c);
}

TEST_F(FiniteStateMachineTest, StateWithoutActionsIsHarmless) {
    AiStateType bare;
    bare.Enter();
    bare.Update();
    bare.Leave();
    fsm.SetState(&a);
    fsm.SetState(&bare);
    fsm.Update();
    fsm.SetState(&b);
    EXPECT_EQ(Take(), (Lines{"A.enter", "A.leave", "B.enter"}));
}

struct CountingListener : IInputsListener {
    int downs = 0;
    void InputDown() override { ++downs; }
    void InputMove(glm::vec3, float) override {}
    void InputUp() override {}
    void InputCancel() override {}
};

TEST(GameStateType, NamesTheListenerOfItsState) {
    CountingListener globe;
    GameStateType playing, ending;
    playing.getInputsListenerFunc = [&globe]() -> IInputsListener* { return &globe; };
    FiniteStateMachine<GameStateType> fsm;
    fsm.SetState(&playing);
    // An unset getter must not be called, so the test stops here if it is missing; the state named
    // ending leaves it unset.
    ASSERT_TRUE(fsm.CurrentState()->getInputsListenerFunc);
    fsm.CurrentState()->getInputsListenerFunc()->InputDown();
    EXPECT_EQ(globe.downs, 1);
    fsm.SetState(&ending);
    EXPECT_FALSE(fsm.CurrentState()->getInputsListenerFunc);
}

}  // namespace
}  // namespace gr
