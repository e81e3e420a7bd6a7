/*
 * Pins down in which frame, and at which point of it, a routine resumes, and what stops it.
 * Sequencer writes each step with the current frame number to a journal that it shares with the
 * fixture; tests tick the scene and compare the whole journal or look up the frame of one step. A
 * routine runs at once up to its first wait, and its later parts run inside Scene::Tick. No tick
 * happens in SetUp, so steps before the first one carry frame 0. The coroutine bodies take their
 * pointers as parameters, which are copied into the coroutine and stay valid across waits.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "EngineTestKit.h"
#include "platform/engine/Log.h"

namespace gr {
namespace {

using testing::Journal;
using testing::kFrame;

// A component whose routines note each step with the frame it ran in.
class Sequencer : public Component {
public:
    explicit Sequencer(Journal& journal) : journal(journal) {}
    void Note(const std::string& what) { journal.push_back(what + "@" + std::to_string(Time::frameCount())); }
    void Update() override {
        Note("Update");
        // The hook is taken out before it is called, so it runs in one Update only, and it may set
        // a new one without that being wiped afterwards.
        if (auto hook = std::exchange(onUpdate, nullptr)) hook();
    }
    std::function<void()> onUpdate;
    void LateUpdate() override { Note("Late"); }
    // Only a reference: the journal must outlive the component.
    Journal& journal;
};

class Routines : public ::testing::Test {
protected:
    Journal journal;  // before the scene: its teardown still writes here
    Scene scene;
    GameObject* object = nullptr;
    Sequencer* seq = nullptr;

    void SetUp() override {
        object = scene.CreateObject("Seq");
        seq = object->AddComponent<Sequencer>(journal);
    }
    void Ticks(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) scene.Tick(dt);
    }
    // Needs the full entry with its frame, such as "real@59"; use FrameOf when the frame is not
    // known.
    bool Has(const std::string& entry) const {
        return std::find(journal.begin(), journal.end(), entry) != journal.end();
    }
    // Gives the frame of the first entry for the step, or -1 if there is none. The "@" is part of
    // the match, so "next" does not find a step that merely begins with it. Clear the journal to
    // look for a later run of the same step.
    int FrameOf(const std::string& step) const {
        for (const auto& e : journal)
            if (e.rfind(step + "@", 0) == 0) return std::stoi(e.substr(step.size() + 1));
        return -1;
    }
};

TEST_F(Routines, RunAtOnceUntilFirstWaitThenInFrameOrder) {
    auto body = [](Sequencer* s) -> Routine {
        s->Note("begin");
        co_await Wait::NextFrame();
        s->Note("next");
        co_await Wait::EndOfFrame();
        s->Note("eof");
    };
    scene.Tick(kFrame);
    journal.clear();
    // The body has run up to its first wait by the time StartRoutine returns, hence "begin" before
    // any further tick.
    seq->StartRoutine(body(seq));
    EXPECT_EQ(journal, (Journal{"begin@1"}));
    scene.Tick(kFrame);
    // After Update, before LateUpdate; the end of frame after LateUpdate.
    EXPECT_EQ(journal, (Journal{"begin@1", "Update@2", "next@2", "Late@2", "eof@2"}));
}

TEST_F(Routines, EndOfFrameWaitedAtTheEndOfFrameMeansTheNextOne) {
    auto body = [](Sequencer* s) -> Routine {
        co_await Wait::EndOfFrame();
        s->Note("eof1");
        co_await Wait::EndOfFrame();
        s->Note("eof2");
    };
    seq->StartRoutine(body(seq));
    Ticks(2);
    EXPECT_EQ(FrameOf("eof1"), 1);
    EXPECT_EQ(FrameOf("eof2"), 2);
}

// Three waits that could all end at once; each must still take a frame, so the steps fall in
// successive frames.
Routine OneFrameEach(Sequencer* s) {
    co_await Wait::NextFrame();
    s->Note("next");
    co_await Wait::Seconds(0.0f);
    s->Note("zero");
    co_await Wait::Until([] { return true; });
    s->Note("until");
}

TEST_F(Routines, StartedDuringUpdateResumesNoSoonerThanTheNextFrame) {
    scene.Tick(kFrame);
    // The hook fires in frame 2. "next" in frame 2 would mean that the routine pass of that frame
    // had picked up a routine started moments before.
    seq->onUpdate = [this] { seq->StartRoutine(OneFrameEach(seq)); };
    Ticks(4);
    EXPECT_EQ(FrameOf("next"), 3);  // started in frame 2's Update, whose routine pass comes right after
    EXPECT_EQ(FrameOf("zero"), 4);
    EXPECT_EQ(FrameOf("until"), 5);
}

TEST_F(Routines, GameSecondsFollowTimeScaleRealSecondsDoNot) {
    auto game = [](Sequencer* s) -> Routine {
        co_await Wait::Seconds(1.0f);
        s->Note("game");
    };
    auto real = [](Sequencer* s) -> Routine {
        co_await Wait::RealSeconds(1.0f);
        s->Note("real");
    };
    // At half speed 60 frames of 1/60 s are 1 real second but only 0.5 game seconds, so the game
    // wait needs 120 frames.
    Time::SetTimeScale(0.5f);
    seq->StartRoutine(game(seq));
    seq->StartRoutine(real(seq));
    Ticks(59);
    EXPECT_FALSE(Has("real@59"));
    Ticks(1);
    EXPECT_EQ(FrameOf("real"), 60);  // 60 frames of 1/60 s
    EXPECT_EQ(FrameOf("game"), -1);
    Ticks(59);
    EXPECT_EQ(FrameOf("game"), -1);
    Ticks(1);
    EXPECT_EQ(FrameOf("game"), 120);

    Time::SetTimeScale(0.0f);
    seq->StartRoutine(game(seq));
    // Drops the "game" entry of the first run, which FrameOf would otherwise find.
    journal.clear();
    Ticks(300);
    EXPECT_EQ(FrameOf("game"), -1);  // game time stands still
}

TEST_F(Routines, ZeroSecondsAndUntilLastAtLeastOneFrame) {
    bool flag = true;
    auto body = [](Sequencer* s, bool* f) -> Routine {
        co_await Wait::Seconds(0.0f);
        s->Note("zero");
        // Reads the flag through the pointer at each check, so the test can release the second
        // wait from outside. That wait begins in frame 2, holds through frame 7 and ends in frame
        // 8, once the flag is set again.
        const auto flagged = [f] { return *f; };
        co_await Wait::Until(flagged);
        s->Note("until1");
        *f = false;
        co_await Wait::Until(flagged);
        s->Note("until2");
    };
    seq->StartRoutine(body(seq, &flag));
    Ticks(1);
    EXPECT_EQ(FrameOf("zero"), 1);
    EXPECT_EQ(FrameOf("until1"), -1);
    Ticks(1);
    EXPECT_EQ(FrameOf("until1"), 2);
    Ticks(5);
    EXPECT_EQ(FrameOf("until2"), -1);
    flag = true;
    Ticks(1);
    EXPECT_EQ(FrameOf("until2"), 8);
}

Routine Inner(Sequencer* s, float seconds) {
    s->Note("inner-begin");
    co_await Wait::Seconds(seconds);
    s->Note("inner-end");
}

Routine Outer(Sequencer* s) {
    s->Note("outer-begin");
    // Starts the inner routine within the same step and suspends this one until it ends; "between"
    // then follows in the frame of "inner-end", not one later.
    co_await Inner(s, 0.1f);
    s->Note("between");
    co_await Inner(s, 0.1f);
    s->Note("outer-end");
}

TEST_F(Routines, AwaitingARoutineRunsItToItsEnd) {
    RoutineHandle h = seq->StartRoutine(Outer(seq));
    EXPECT_EQ(journal, (Journal{"outer-begin@0", "inner-begin@0"}));
    EXPECT_TRUE(h.IsRunning());
    Ticks(6);  // 0.1 s
    EXPECT_TRUE(Has("inner-end@6"));
    EXPECT_TRUE(Has("between@6"));
    // The second inner routine began in frame 6, so its 0.1 s ends in frame 12.
    Ticks(6);
    EXPECT_TRUE(Has("outer-end@12"));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(scene.RunningRoutineCount(), 0);
}

TEST_F(Routines, StoppingDestroysTheChainAndItsLocals) {
    // Counts destructor calls. Each coroutine holds one as a local, so the count tells how many
    // coroutines have been destroyed.
    struct Witness {
        int* destroyed;
        ~Witness() { ++*destroyed; }
    };
    int destroyed = 0;
    auto nested = [](int* count) -> Routine {
        Witness w{count};
        co_await Wait::Seconds(10.0f);
    };
    // The capture lives in the lambda object and not in the coroutine, so this variable has to
    // stay alive while the body may still read nested.
    auto outer = [nested](int* count, Sequencer* s) -> Routine {
        Witness w{count};
        co_await nested(count);
        s->Note("never");
    };
    RoutineHandle h = seq->StartRoutine(outer(&destroyed, seq));
    Ticks(3);
    EXPECT_EQ(destroyed, 0);
    seq->StopRoutine(h);
    // Both the outer and the nested routine are gone as soon as StopRoutine returns, with no tick
    // needed.
    EXPECT_EQ(destroyed, 2);
    EXPECT_FALSE(h.IsRunning());
    // 100 s of game time, well past the 10 s wait.
    Ticks(1000, 0.1f);
    EXPECT_FALSE(Has("never"));
    h.Stop();  // stopping again is harmless
}

TEST_F(Routines, StoppedWithTheirObjectButNotWithTheComponentAlone) {
    // Never ends by itself, so any end seen below comes from being stopped.
    auto ticker = [](int* count) -> Routine {
        for (;;) {
            co_await Wait::NextFrame();
            ++*count;
        }
    };
    int count = 0;
    RoutineHandle h = seq->StartRoutine(ticker(&count));
    Ticks(3);
    EXPECT_EQ(count, 3);
    seq->SetEnabled(false);  // disabling the component leaves its routines running
    Ticks(2);
    EXPECT_EQ(count, 5);
    object->SetActive(false);  // deactivating the object stops them
    EXPECT_FALSE(h.IsRunning());
    // Reactivating does not revive a stopped routine: the count stays at 5.
    object->SetActive(true);
    Ticks(2);
    EXPECT_EQ(count, 5);

    // The component is still disabled here. Starting a routine asks only for an active object.
    h = seq->StartRoutine(ticker(&count));
    Ticks(1);
    EXPECT_EQ(count, 6);
    Object::Destroy(object);
    Ticks(3);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(count, 7);  // the object lives to the end of the next frame, its routine with it
    EXPECT_EQ(scene.RunningRoutineCount(), 0);
}

TEST_F(Routines, ParentDeactivationStopsChildRoutines) {
    GameObject* child = scene.CreateObject("Child", object->transform());
    Sequencer* childSeq = child->AddComponent<Sequencer>(journal);
    auto wait = [](Sequencer*) -> Routine { co_await Wait::Seconds(5.0f); };
    RoutineHandle h = childSeq->StartRoutine(wait(childSeq));
    object->SetActive(false);
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(Routines, NotStartedOnInactiveObject) {
    object->SetActive(false);
    // Must exist before StartRoutine to catch its warning.
    LogCapture capture;
    auto body = [](Sequencer* s) -> Routine {
        s->Note("ran");
        co_return;
    };
    RoutineHandle h = seq->StartRoutine(body(seq));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_FALSE(Has("ran@0"));
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
}

TEST_F(Routines, StopAllFromInsideARoutineIsSafe) {
    int after = 0;
    auto self = [](Sequencer* s, int* n) -> Routine {
        co_await Wait::NextFrame();
        s->StopAllRoutines();  // stops this very routine: it must not resume after its next wait
        ++*n;
        co_await Wait::NextFrame();
        ++*n;
    };
    // Adds 100 where the other routine adds 1, so a wrong total tells which one ran on. The 120
    // frames are 2 s, past its wait.
    auto other = [](int* n) -> Routine {
        co_await Wait::Seconds(1.0f);
        *n += 100;
    };
    seq->StartRoutine(self(seq, &after));
    seq->StartRoutine(other(&after));
    Ticks(120);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(scene.RunningRoutineCount(), 0);
}

TEST_F(Routines, ResumedInStartOrderAndStartedDuringResumeWaitTheirTurn) {
    auto a = [](Sequencer* s) -> Routine {
        co_await Wait::NextFrame();
        s->Note("a");
        // The new routine runs to its first wait in the middle of a's step, so "c-begin" comes
        // before "b", but it is not resumed in the pass under way: "c" waits for frame 2. The
        // lambda is a temporary, which works because it captures nothing.
        s->StartRoutine([](Sequencer* s2) -> Routine {
            s2->Note("c-begin");
            co_await Wait::NextFrame();
            s2->Note("c");
        }(s));
    };
    auto b = [](Sequencer* s) -> Routine {
        co_await Wait::NextFrame();
        s->Note("b");
    };
    seq->StartRoutine(a(seq));
    seq->StartRoutine(b(seq));
    scene.Tick(kFrame);
    scene.Tick(kFrame);
    Journal steps;
    // Leaves out the component's own Update and Late entries, so only the routine steps are
    // compared.
    for (const auto& e : journal)
        if (e.rfind("Update", 0) != 0 && e.rfind("Late", 0) != 0) steps.push_back(e);
    EXPECT_EQ(steps, (Journal{"a@1", "c-begin@1", "b@1", "c@2"}));
}

TEST_F(Routines, SceneRoutinesOutliveObjectsAndEndWithTheScene) {
    // Declared outside the block, as the witness writes to it while the inner scene is torn down.
    int finished = 0;
    struct Witness {
        int* n;
        ~Witness() { ++*n; }
    };
    {
        Scene own;
        own.StartRoutine([](int* n) -> Routine {
            Witness w{n};
            co_await Wait::Seconds(100.0f);
        }(&finished));
        own.Tick(1.0f);
        EXPECT_EQ(own.RunningRoutineCount(), 1);
    }
    EXPECT_EQ(finished, 1);
}

}  // namespace
}  // namespace gr
