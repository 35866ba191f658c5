/*
 * Runs the engine frame by frame with Tick and checks which component code runs, how often and in
 * what order. Components write to a shared journal, and Take empties it, so each comparison covers
 * only what happened since the previous Take. Methods are reached by name through the ZV_METHODS
 * tables, either later (Invoke, InvokeRepeating) or at once (SendMessage). Routines are
 * coroutines: StartRoutine runs them up to their first wait, and later frames resume them. Within
 * a frame the order is fixed steps, Update, due calls, routines, LateUpdate.
 */
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "tests/engine/EngineFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using engine::Behaviour;
using engine::GameObject;
using engine::Ref;
using engine::Routine;
using engine::RoutineId;
using engine::Time;
using testing::ElementsAre;
using testing::IsEmpty;
using zvtest::Journal;

// ---------------------------------------------------------------- calls by name

class Caller : public Behaviour<Caller> {
public:
    // Only the journal's address is kept, so the journal must outlive the component.
    Caller(Journal& journal, std::string label) : journal_(&journal), label_(std::move(label)) {}

    void A() { Note("A"); }
    void B() { Note("B"); }
    void C() { Note("C"); }
    // Stores the game time seen inside the call, so a test can check when a repeat ran and not
    // just how often.
    void Beat() { beats.push_back(Time::timeAsDouble()); }
    // Cancels its own repeating entry while that entry is being run, so the scheduler must cope
    // with a removal from inside a call.
    void BeatOnce() {
        Beat();
        CancelInvoke("BeatOnce");
    }
    // std::to_string prints six decimals, which is why 2.5f is expected as "2.500000".
    void Hit(float amount) { Note("Hit " + std::to_string(amount)); }
    void Rename(const std::string& name) { Note("Rename " + name); }
    // An empty Ref tests false; the check keeps the name from being read through it when the
    // message carries no argument.
    void Aim(Ref<GameObject> at) { Note("Aim " + (at ? at->name : std::string("nothing"))); }
    void Toggle(bool on) { Note(on ? "Toggle on" : "Toggle off"); }
    void Count(int n) { Note("Count " + std::to_string(n)); }

    // Invoke and SendMessage find methods by the names listed here, so a new method has to be
    // added to the table before a string can reach it.
    ZV_METHODS(Caller, engine::Component, ZV_METHOD(A), ZV_METHOD(B), ZV_METHOD(C), ZV_METHOD(Beat),
               ZV_METHOD(BeatOnce), ZV_METHOD(Hit), ZV_METHOD(Rename), ZV_METHOD(Aim), ZV_METHOD(Toggle),
               ZV_METHOD(Count))

    std::vector<double> beats;

protected:
    void Note(const std::string& what) { journal_->Add(label_ + " " + what); }

private:
    Journal* journal_;
    std::string label_;
};

// Its own A wins over the base's; the base's other methods stay reachable.
class LoudCaller : public Behaviour<LoudCaller, Caller> {
public:
    using Behaviour::Behaviour;
    // Caller::A is not virtual, so this one merely hides it. A call by the string "A" ends here
    // because this class's table is searched before that of Caller, named as its base below.
    void A() { Note("A!"); }
    ZV_METHODS(LoudCaller, Caller, ZV_METHOD(A))
};

class InvokeTest : public zvtest::EngineTest {
protected:
    // The zero-length frame comes before the components exist and leaves game time at 0, so a
    // delay passed to Invoke in a test is also the absolute time at which the call is due.
    void SetUp() override {
        engine.Tick(0.0f);
        first = Make("First")->AddComponent<Caller>(journal, "first");
        second = Make("Second")->AddComponent<Caller>(journal, "second");
    }

    // Owned by their game objects; once a test destroys an object, its pointer here must not be
    // used.
    Caller* first = nullptr;
    Caller* second = nullptr;
};

// Four calls share the due time 0.25 and must run in the order they were made, across both
// components. "C" was asked for third but is due at 0.125, so it runs a frame earlier.
TEST_F(InvokeTest, DueCallsRunByTimeThenCallOrder) {
    first->Invoke("A", 0.25f);
    second->Invoke("B", 0.25f);
    first->Invoke("C", 0.125f);
    first->Invoke("B", 0.25f);
    second->Invoke("A", 0.25f);

    engine.Tick(0.125f);
    EXPECT_THAT(journal.Take(), ElementsAre("first C"));
    engine.Tick(0.125f);
    EXPECT_THAT(journal.Take(), ElementsAre("first A", "second B", "first B", "second A"));
    // A plain Invoke is used up by running, so a further second brings nothing and no entry is
    // left.
    engine.Tick(1.0f);
    EXPECT_THAT(journal.Take(), IsEmpty());
    EXPECT_FALSE(first->IsInvoking());
}

// One frame of 0.3125 passes the due times 0.0625, 0.125 and 0.25 together. The calls were made in
// the opposite order, so only sorting by due time gives this result.
TEST_F(InvokeTest, SlowFrameRunsOverdueCallsInDueOrder) {
    first->Invoke("B", 0.25f);
    first->Invoke("A", 0.125f);
    second->Invoke("C", 0.0625f);
    engine.Tick(0.3125f);
    EXPECT_THAT(journal.Take(), ElementsAre("second C", "first A", "first B"));
}

TEST_F(InvokeTest, RepeatingKeepsItsPeriod) {
    first->InvokeRepeating("Beat", 0.25f, 0.5f);
    // Sixteen frames of 0.125 end at 2.0, and the beats fall at 0.25 plus multiples of 0.5. These
    // values are exact in binary, so they can be compared without a tolerance; the next beat, at
    // 2.25, is still pending.
    Frames(16, 0.125f);  // to t = 2
    EXPECT_THAT(first->beats, ElementsAre(0.25, 0.75, 1.25, 1.75));
    EXPECT_TRUE(first->IsInvoking("Beat"));
}

TEST_F(InvokeTest, RepeatingCatchesUpWithinOneSlowFrame) {
    first->InvokeRepeating("Beat", 0.0f, 0.0625f);
    engine.Tick(0.3125f);  // due at 0, 1/16, ... 5/16: all within this frame
    // A call due exactly at the frame's time counts as due: 5/16 is included, giving six beats,
    // and the next frame adds just the one at 6/16.
    EXPECT_EQ(first->beats.size(), 6u);
    engine.Tick(0.0625f);
    EXPECT_EQ(first->beats.size(), 7u);
}

TEST_F(InvokeTest, CancelByNameOrAll) {
    first->InvokeRepeating("Beat", 0.125f, 0.125f);
    first->Invoke("A", 0.5f);
    second->Invoke("A", 0.5f);
    EXPECT_TRUE(first->IsInvoking());
    EXPECT_TRUE(first->IsInvoking("A"));
    EXPECT_FALSE(first->IsInvoking("B"));

    first->CancelInvoke("A");
    EXPECT_FALSE(first->IsInvoking("A"));
    EXPECT_TRUE(first->IsInvoking("Beat"));
    EXPECT_TRUE(second->IsInvoking("A"));  // another component's call is its own

    // Brings time to 0.25, so the beats due at 0.125 and 0.25 have run.
    Frames(2, 0.125f);
    EXPECT_EQ(first->beats.size(), 2u);
    first->CancelInvoke();
    EXPECT_FALSE(first->IsInvoking());
    // Goes on to 0.75, past the 0.5 at which both "A" calls were due; only the one that was not
    // cancelled may show up.
    Frames(4, 0.125f);
    EXPECT_EQ(first->beats.size(), 2u);
    EXPECT_THAT(journal.Take(), ElementsAre("second A"));
}

TEST_F(InvokeTest, RepeatingCallMayCancelItself) {
    first->InvokeRepeating("BeatOnce", 0.125f, 0.125f);
    // Without the cancel inside BeatOnce, four frames would give four beats.
    Frames(4, 0.125f);
    EXPECT_EQ(first->beats.size(), 1u);
    EXPECT_FALSE(first->IsInvoking("BeatOnce"));
}

TEST_F(InvokeTest, UnknownMethodIsReportedAndIgnored) {
    // Has to exist before the calls, since the report is made when the name is looked up and not
    // when the call would be due.
    zvtest::LogCapture log;
    first->Invoke("Nope", 0.0f);
    first->InvokeRepeating("Nope", 0.0f, 1.0f);
    EXPECT_FALSE(first->IsInvoking());
    EXPECT_TRUE(log.Contains("First.Nope"));
    // Both calls would be due by now, so this frame shows that nothing was queued for the unknown
    // name.
    engine.Tick(0.125f);
}

TEST_F(InvokeTest, DestroyedTargetIsNotCalled) {
    first->Invoke("A", 0.25f);
    engine::Destroy(&first->gameObject());
    // Runs to 0.5, well past the due time of 0.25. The entry must also be gone from the scheduler,
    // not just skipped.
    Frames(4, 0.125f);
    EXPECT_THAT(journal.Take(), IsEmpty());
    EXPECT_EQ(engine.scheduler().size(), 0u);
}

using MessageTest = zvtest::EngineTest;

// SendMessage returns how many components took the message, here two, and calls them in the order
// they were added.
TEST_F(MessageTest, ReachesEveryReceiverWithItsArgument) {
    GameObject* target = Make("Target");
    target->AddComponent<Caller>(journal, "one");
    target->AddComponent<Caller>(journal, "two");
    GameObject* aim = Make("Aim");

    EXPECT_EQ(target->SendMessage("Hit", 2.5f), 2);
    EXPECT_EQ(target->SendMessage("Hit", 3), 2);  // an int reaches a float parameter
    EXPECT_EQ(target->SendMessage("Rename", std::string("Zed")), 2);
    EXPECT_EQ(target->SendMessage("Aim", Ref<GameObject>(aim)), 2);
    // The float is converted to the int parameter by dropping the fraction, so 4.9 arrives as 4.
    EXPECT_EQ(target->SendMessage("Count", 4.9f), 2);
    EXPECT_EQ(target->SendMessage("Toggle", true), 2);
    EXPECT_EQ(target->SendMessage("Aim"), 2);  // no argument: a default one
    EXPECT_THAT(journal.Take(),
                ElementsAre("one Hit 2.500000", "two Hit 2.500000", "one Hit 3.000000", "two Hit 3.000000",
                            "one Rename Zed", "two Rename Zed", "one Aim Aim", "two Aim Aim", "one Count 4",
                            "two Count 4", "one Toggle on", "two Toggle on", "one Aim nothing", "two Aim nothing"));
}

TEST_F(MessageTest, UnknownNameIsHarmless) {
    zvtest::LogCapture log;
    GameObject* target = Make("Target");
    target->AddComponent<Caller>(journal, "one");
    // Unlike the call with false below, this one wants a receiver, so finding none is logged.
    EXPECT_EQ(target->SendMessage("Nope", 1), 0);
    EXPECT_TRUE(log.Contains("Nope"));
    EXPECT_EQ(target->SendMessage("Nope", 1, false), 0);
    EXPECT_EQ(log.lines().size(), 1u);  // no receiver wanted: nothing said
    EXPECT_THAT(journal.Take(), IsEmpty());
}

TEST_F(MessageTest, InactiveObjectReceivesNothing) {
    zvtest::LogCapture log;
    GameObject* target = Make("Target");
    target->AddComponent<Caller>(journal, "one");
    target->SetActive(false);
    // The braces stand for no argument, needed to reach the third parameter. "A" is in the table,
    // so the 0 comes from the object being inactive.
    EXPECT_EQ(target->SendMessage("A", {}, false), 0);
    EXPECT_THAT(journal.Take(), IsEmpty());
}

TEST_F(MessageTest, DerivedTableOverridesAndInherits) {
    GameObject* target = Make("Target");
    target->AddComponent<LoudCaller>(journal, "loud");
    // The count is 1, not 2: the derived A replaces the inherited one instead of running along
    // with it.
    EXPECT_EQ(target->SendMessage("A"), 1);
    EXPECT_EQ(target->SendMessage("B"), 1);
    EXPECT_THAT(journal.Take(), ElementsAre("loud A!", "loud B"));
}

// Notes each stage of the frame it takes part in.
class Staged : public Behaviour<Staged> {
public:
    explicit Staged(Journal& journal) : journal_(&journal) {}
    void FixedUpdate() override { journal_->Add("FixedUpdate"); }
    void Update() override { journal_->Add("Update"); }
    void LateUpdate() override { journal_->Add("LateUpdate"); }
    void Called() { journal_->Add("Invoke"); }
    // Writes nothing until it is resumed, so its journal line marks the stage in which routines
    // continue.
    Routine Waiting() {
        co_await engine::NextFrame{};
        journal_->Add("routine");
    }
    ZV_METHODS(Staged, engine::Component, ZV_METHOD(Called))

private:
    Journal* journal_;
};

TEST_F(InvokeTest, FrameRunsFixedStepsUpdateCallsRoutinesThenLateUpdate) {
    Staged* staged = Make("Staged")->AddComponent<Staged>(journal);
    engine.Tick(0.0f);  // started
    // Drops whatever the starting frame noted, so that the next Take holds one frame only.
    journal.Take();
    staged->Invoke("Called", 0.0f);
    staged->StartRoutine(staged->Waiting());
    // 0.02 is exactly one fixed step, hence a single "FixedUpdate". The call with delay 0 waits
    // for this frame instead of running inside Invoke.
    engine.Tick(0.02f);
    EXPECT_THAT(journal.Take(), ElementsAre("FixedUpdate", "Update", "Invoke", "routine", "LateUpdate"));
}

// ---------------------------------------------------------------- routines

class Runner : public Behaviour<Runner> {
public:
    explicit Runner(Journal& journal) : journal_(&journal) {}

    void Update() override {
        journal_->Add("Update");
        if (raiseInUpdate) ready = true;
    }
    void LateUpdate() override { journal_->Add("LateUpdate"); }

    Routine WaitThenNote(float seconds) {
        journal_->Add("started");
        co_await engine::WaitSeconds{seconds};
        resumedFrame = Time::frameCount();
        journal_->Add("resumed");
    }
    // Never ends by itself and writes through steps on each resume, so the int must live as long
    // as the routine can still be resumed.
    Routine EveryFrame(int* steps) {
        for (;;) {
            co_await engine::NextFrame{};
            ++*steps;
            journal_->Add("step");
        }
    }
    Routine UntilReady() {
        co_await engine::WaitUntil([this] { return ready; });
        journal_->Add("ready");
    }
    Routine Inner() {
        journal_->Add("inner begins");
        co_await engine::NextFrame{};
        journal_->Add("inner ends");
    }
    // Awaiting Inner starts it at once and holds Outer back until it has ended; Outer then goes on
    // in that same frame, without waiting for another.
    Routine Outer() {
        journal_->Add("outer begins");
        co_await Inner();
        journal_->Add("outer continues");
        co_await engine::NextFrame{};
        journal_->Add("outer ends");
    }

    bool ready = false;
    bool raiseInUpdate = false;
    // -1 means not resumed yet.
    std::int64_t resumedFrame = -1;

private:
    Journal* journal_;
};

class RoutineTest : public zvtest::EngineTest {
protected:
    // The second frame lets the new Runner start, and emptying the journal hides that frame from
    // the tests.
    void SetUp() override {
        engine.Tick(0.0f);
        holder = Make("Holder");
        runner = holder->AddComponent<Runner>(journal);
        engine.Tick(0.0f);
        journal.Take();
    }

    GameObject* holder = nullptr;
    Runner* runner = nullptr;
};

struct WaitCase {
    float frameSeconds;
    float waitSeconds;
    // The smallest count whose frames add up to at least the wait: 0.1 against 0.35 needs 4. A
    // wait of 0 still takes 1, because a wait does not end in the frame that began it.
    int framesUntilResumed;
};

class WaitSecondsTest : public RoutineTest, public testing::WithParamInterface<WaitCase> {};

TEST_P(WaitSecondsTest, ResumesInTheFirstFrameAtOrPastTheWait) {
    const WaitCase& c = GetParam();
    const std::int64_t startFrame = Time::frameCount();
    runner->StartRoutine(runner->WaitThenNote(c.waitSeconds));
    EXPECT_THAT(journal.Take(), ElementsAre("started"));  // runs at once up to its first wait

    // One frame short of the expected count the routine must still be waiting; where one frame is
    // expected, this runs none.
    Frames(c.framesUntilResumed - 1, c.frameSeconds);
    EXPECT_EQ(runner->resumedFrame, -1);
    engine.Tick(c.frameSeconds);
    EXPECT_EQ(runner->resumedFrame, startFrame + c.framesUntilResumed);
    // A finished routine leaves the engine's count without being stopped.
    EXPECT_EQ(engine.routineCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Frames, WaitSecondsTest,
                         testing::Values(WaitCase{0.25f, 0.5f, 2}, WaitCase{0.1f, 0.35f, 4},
                                         WaitCase{1.0f / 60.0f, 1.0f, 60}, WaitCase{0.5f, 0.25f, 1},
                                         WaitCase{0.25f, 0.0f, 1}));

TEST_F(RoutineTest, ResumesAfterUpdateAndBeforeLateUpdate) {
    int steps = 0;
    runner->StartRoutine(runner->EveryFrame(&steps));
    // The first step lies behind the first wait, so starting the routine counts nothing; one frame
    // and then three more give 4.
    EXPECT_EQ(steps, 0);
    engine.Tick(0.01f);
    EXPECT_THAT(journal.Take(), ElementsAre("Update", "step", "LateUpdate"));
    Frames(3, 0.01f);
    EXPECT_EQ(steps, 4);
}

TEST_F(RoutineTest, WaitUntilChecksEachFrame) {
    runner->StartRoutine(runner->UntilReady());
    Frames(3, 0.01f);
    EXPECT_THAT(journal.Take(), testing::Not(testing::Contains("ready")));

    runner->raiseInUpdate = true;  // raised in Update, seen in the same frame
    engine.Tick(0.01f);
    EXPECT_THAT(journal.Take(), ElementsAre("Update", "ready", "LateUpdate"));
    EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(RoutineTest, AwaitedRoutineRunsToItsEndFirst) {
    runner->StartRoutine(runner->Outer());
    EXPECT_THAT(journal.Take(), ElementsAre("outer begins", "inner begins"));
    engine.Tick(0.01f);
    // Inner's end and Outer's continuation share a frame, but Outer's own NextFrame begins there
    // and so ends only in the following one.
    EXPECT_THAT(journal.Take(), ElementsAre("Update", "inner ends", "outer continues", "LateUpdate"));
    engine.Tick(0.01f);
    EXPECT_THAT(journal.Take(), ElementsAre("Update", "outer ends", "LateUpdate"));
    EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(RoutineTest, DeactivationEndsRoutinesForGood) {
    int steps = 0;
    GameObject* childHolder = Make("ChildHolder", holder);
    Runner* childRunner = childHolder->AddComponent<Runner>(journal);
    int childSteps = 0;
    runner->StartRoutine(runner->EveryFrame(&steps));
    childRunner->StartRoutine(childRunner->EveryFrame(&childSteps));
    engine.Tick(0.01f);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(childSteps, 1);

    // Deactivating the parent also ends the child's routines, and does so at once: the count is 0
    // before another frame runs. Activating again restarts neither.
    holder->SetActive(false);
    EXPECT_EQ(engine.routineCount(), 0u);
    engine.Tick(0.01f);
    holder->SetActive(true);
    Frames(3, 0.01f);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(childSteps, 1);
}

TEST_F(RoutineTest, DisablingTheComponentAloneKeepsItsRoutines) {
    int steps = 0;
    runner->StartRoutine(runner->EveryFrame(&steps));
    runner->SetEnabled(false);
    Frames(2, 0.01f);
    EXPECT_EQ(steps, 2);
}

TEST_F(RoutineTest, DestroyEndsRoutines) {
    int steps = 0;
    runner->StartRoutine(runner->EveryFrame(&steps));
    engine::Destroy(holder);
    engine.Tick(0.01f);  // still alive during this frame
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(engine.routineCount(), 0u);
    Frames(3, 0.01f);
    EXPECT_EQ(steps, 1);
}

TEST_F(RoutineTest, StopRoutineEndsOnlyThatOne) {
    int a = 0, b = 0;
    RoutineId first = runner->StartRoutine(runner->EveryFrame(&a));
    RoutineId second = runner->StartRoutine(runner->EveryFrame(&b));
    EXPECT_NE(first, second);
    engine.Tick(0.01f);
    runner->StopRoutine(first);
    Frames(2, 0.01f);
    // a stepped once before its stop; b stepped in that frame and in the two after it.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 3);
    runner->StopAllRoutines();
    Frames(2, 0.01f);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(RoutineTest, CannotStartOnInactiveObject) {
    zvtest::LogCapture log;
    int steps = 0;
    holder->SetActive(false);
    // 0 is the id for "not started". The routine is dropped, not postponed, so activating the
    // object later does not bring it to life.
    EXPECT_EQ(runner->StartRoutine(runner->EveryFrame(&steps)), 0u);
    EXPECT_TRUE(log.Contains("Holder"));
    holder->SetActive(true);
    Frames(2, 0.01f);
    EXPECT_EQ(steps, 0);
}

}  // namespace
