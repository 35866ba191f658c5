/*
 * Runs an Animator in fixed steps of 1/8 s and checks the state it is in, the triggers it still
 * holds and the pose it leaves on the model. Controllers are built in code from clips whose Hips
 * position tells the time or the state, so reading one x coordinate after a frame shows what was
 * sampled. The fixture installs a dialog controller, and some tests replace it with their own. The
 * first frame after entering a state shows its start, so N frames advance it by N - 1 steps, and
 * the expected numbers count on that.
 */
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "tests/engine/AnimationTestRig.h"
#include "tests/engine/EngineFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>

namespace {

using engine::AnimatorController;
using engine::AnimatorControllerPtr;
using engine::AnimatorUpdateMode;
using engine::GameObject;
using engine::WrapMode;
using testing::ElementsAre;
using testing::IsEmpty;
using zvtest::EventLog;
using zvtest::Model;
using zvtest::PoseClip;
using zvtest::RampAt;
using zvtest::RampClip;

constexpr float kFrame = 0.125f;

// A dialog: Closed --TriOpen--> Opening (0.5 s, once) --exit time--> Open; TriClose from anywhere.
std::shared_ptr<AnimatorController> DialogController(float openingSpeed = 1.0f) {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Dialog";
    // Added first, which makes it the entry state without a call to SetEntryState.
    c->AddState("Closed", PoseClip("closed", 0.0f), 1.0f, true);
    // Becomes states()[1], which a test below indexes. The clip plays once, so its time can reach
    // the end and stay there.
    c->AddState("Opening", RampClip("opening", 0.5f, WrapMode::Once), openingSpeed);
    c->AddState("Open", PoseClip("open", 1.0f), 1.0f, true);
    c->AddTransition("Closed", "Opening").OnTrigger("TriOpen");
    // Exit times are normalised: 1.0 is the end of the 0.5 s clip, four steps after entry at speed
    // 1.
    c->AddTransition("Opening", "Open").AtExitTime(1.0f);
    // Without canTransitionToSelf = false, TriClose would be used up by Closed re-entering itself,
    // and as these transitions are tried first, it would also beat TriOpen there.
    c->AddAnyStateTransition("Closed").OnTrigger("TriClose").canTransitionToSelf = false;
    return c;
}

class AnimatorTest : public zvtest::EngineTest {
protected:
    // The animator's initialiser reads model.root, so model has to stay declared before animator:
    // members are initialised in declaration order.
    AnimatorTest() : model(zvtest::MakeModel(engine)), animator(model.root->AddComponent<engine::Animator>()) {
        animator->SetController(DialogController());
    }

    // This overload hides the two-argument one of the base class, hence the qualified call.
    void Frames(int count) { EngineTest::Frames(count, kFrame); }
    float HipsX() const { return model.hips->transform().localPosition.x; }

    Model model;
    engine::Animator* animator;
};

// ---------------------------------------------------------------- states and triggers

TEST_F(AnimatorTest, StartsInTheEntryState) {
    // No frame has run yet: SetController itself enters the entry state. The pose is different, as
    // it is checked only after a frame.
    EXPECT_TRUE(animator->IsInState("Closed"));
    EXPECT_EQ(animator->currentStateName(), "Closed");
    Frames(3);
    EXPECT_TRUE(animator->IsInState("Closed"));

    auto controller = DialogController();
    controller->SetEntryState("Open");
    animator->SetController(controller);
    EXPECT_TRUE(animator->IsInState("Open"));
    Frames(1);
    EXPECT_FLOAT_EQ(HipsX(), 1.0f);
}

TEST_F(AnimatorTest, ATriggerTakesItsTransitionAndIsUsedUp) {
    animator->SetTrigger("TriOpen");
    EXPECT_TRUE(animator->IsTriggerSet("TriOpen"));
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Opening"));
    // A trigger stays set from SetTrigger until a transition on it is taken, here in the next
    // frame.
    EXPECT_FALSE(animator->IsTriggerSet("TriOpen"));
    EXPECT_FLOAT_EQ(HipsX(), 0.0f);  // the first pose of the state entered

    Frames(2);
    EXPECT_TRUE(animator->IsInState("Opening"));
    // Two steps after the entry frame make 0.25 s of a 0.5 s clip.
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.5f);
    // The expected x is read from the clip's own curve, so the test does not depend on how values
    // between keys are interpolated.
    EXPECT_NEAR(HipsX(), RampAt(*animator->controller()->states()[1].clip, 0.25f), 1e-5f);
}

TEST_F(AnimatorTest, ExitTimeLeavesAtTheEndOfTheClip) {
    animator->SetTrigger("TriOpen");
    Frames(4);  // entered, then 0.375 s
    EXPECT_TRUE(animator->IsInState("Opening"));
    Frames(1);  // 0.5 s: normalised time 1
    EXPECT_TRUE(animator->IsInState("Open"));
    // The new state's pose appears in the frame of the switch; the ramp of Opening ends at 0.5, so
    // an x of 1 can only come from Open.
    EXPECT_FLOAT_EQ(HipsX(), 1.0f);
}

TEST_F(AnimatorTest, TriggersWaitForATransitionThatUsesThem) {
    // Play switches states directly, with no transition or trigger involved.
    animator->Play("Open");
    animator->SetTrigger("TriOpen");  // nothing leaves Open on it
    Frames(3);
    EXPECT_TRUE(animator->IsInState("Open"));
    EXPECT_TRUE(animator->IsTriggerSet("TriOpen"));

    animator->SetTrigger("TriClose");
    // One transition is taken per frame: this one closes the dialog through the any-state
    // transition and leaves TriOpen set, although Closed could use it.
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Closed"));
    Frames(1);  // the waiting trigger is used now
    EXPECT_TRUE(animator->IsInState("Opening"));
}

TEST_F(AnimatorTest, AResetTriggerIsForgotten) {
    animator->Play("Open");
    animator->SetTrigger("TriOpen");
    Frames(1);
    animator->ResetTrigger("TriOpen");
    animator->SetTrigger("TriClose");
    // Frame one closes the dialog. If TriOpen were still set, frame two would move on to Opening,
    // so the extra frames give it the chance to show.
    Frames(3);
    EXPECT_TRUE(animator->IsInState("Closed"));
    EXPECT_FALSE(animator->IsTriggerSet("TriOpen"));
}

TEST_F(AnimatorTest, OnlyTheTransitionTakenUsesItsTrigger) {
    animator->SetTrigger("TriOpen");
    animator->SetTrigger("TriClose");  // Closed does not close into itself
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Opening"));
    EXPECT_TRUE(animator->IsTriggerSet("TriClose"));
    // Now that the state is Opening, the any-state transition is no longer a transition to itself
    // and the waiting TriClose fires.
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Closed"));
    EXPECT_FALSE(animator->IsTriggerSet("TriClose"));
}

TEST_F(AnimatorTest, AnyStateTransitionsLeaveEveryState) {
    for (const char* from : {"Opening", "Open"}) {
        SCOPED_TRACE(from);
        animator->Play(from);
        // The second frame moves Opening to x = 0.125 and Open stands at 1, so an x of 0
        // afterwards must come from Closed.
        Frames(2);
        animator->SetTrigger("TriClose");
        Frames(1);
        EXPECT_TRUE(animator->IsInState("Closed"));
        EXPECT_FLOAT_EQ(HipsX(), 0.0f);
    }
}

TEST_F(AnimatorTest, AnyStateTransitionsComeBeforeTheStatesOwn) {
    // Opening leaves at its exit time and on TriClose in the same frame: TriClose wins.
    animator->Play("Opening", 0.75f);
    // Shows the starting point, normalised 0.75. The next step adds 0.125 / 0.5 = 0.25 and reaches
    // the exit time of 1 just as the trigger is set.
    Frames(1);
    animator->SetTrigger("TriClose");
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Closed"));
}

TEST_F(AnimatorTest, UnknownNamesAreReportedAndChangeNothing) {
    // Created before the calls that are expected to log, so that it is there to catch their
    // messages.
    zvtest::LogCapture log;
    animator->SetTrigger("TriFly");
    EXPECT_FALSE(animator->Play("Flying"));
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Closed"));
    EXPECT_TRUE(log.Contains("TriFly"));
    EXPECT_TRUE(log.Contains("Flying"));
}

// ---------------------------------------------------------------- exit times

struct ExitCase {
    const char* label;
    // Passed to the state, where it overrides the clip's own wrap mode of Once.
    bool loop;
    // Normalised time; for a looping state a value above 1 counts whole passes.
    float exitTime;
    int framesToLeave;  // counting the first frame, which shows the state's start
};

// GoogleTest finds this by argument-dependent lookup and prints the label in failures instead of
// the raw bytes of the struct.
void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.label; }

class AnimatorExitTimeTest : public zvtest::EngineTest, public testing::WithParamInterface<ExitCase> {};

TEST_P(AnimatorExitTimeTest, LeavesWhenTheNormalisedTimeReachesTheExitTime) {
    const ExitCase& c = GetParam();
    auto controller = std::make_shared<AnimatorController>();
    // The clip lasts 1 s, so normalised time equals seconds and frame n shows (n - 1) / 8. Exit
    // time 0.5 is reached at frame 5, 2.0 at frame 17, and 0 already at frame 1.
    controller->AddState("A", RampClip("a", 1.0f, WrapMode::Once), 1.0f, c.loop);
    controller->AddState("B");
    controller->AddTransition("A", "B").AtExitTime(c.exitTime);
    auto* animator = Make("Model")->AddComponent<engine::Animator>();
    animator->SetController(controller);

    int frames = 0;
    // The cap ends the loop if the state is never left; the count of 100 then fails the comparison
    // below.
    while (animator->IsInState("A") && frames < 100) {
        engine.Tick(kFrame);
        ++frames;
    }
    EXPECT_EQ(frames, c.framesToLeave);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnimatorExitTimeTest,
                         testing::Values(ExitCase{"once, at the end", false, 1.0f, 9},
                                         ExitCase{"once, half way", false, 0.5f, 5},
                                         ExitCase{"once, at once", false, 0.0f, 1},
                                         ExitCase{"loop, half way through the first pass", true, 0.5f, 5},
                                         ExitCase{"loop, after two passes", true, 2.0f, 17}));

TEST_F(AnimatorTest, ATriggeredExitOfALoopWaitsForTheNextPassOfTheExitTime) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Idle", RampClip("idle", 1.0f, WrapMode::Loop), 1.0f, true);
    controller->AddState("Wave");
    // With both conditions on one transition, the trigger has to be set at the moment the exit
    // time is passed. Setting it at 0.75 is too late for 0.5, so the next chance is 1.5.
    controller->AddTransition("Idle", "Wave").OnTrigger("Wave").AtExitTime(0.5f);
    animator->SetController(controller);
    Frames(7);  // normalised 0.75: past this pass's exit time
    animator->SetTrigger("Wave");
    Frames(5);  // up to 1.375
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_TRUE(animator->IsTriggerSet("Wave"));
    Frames(1);  // 1.5
    EXPECT_TRUE(animator->IsInState("Wave"));
    EXPECT_FALSE(animator->IsTriggerSet("Wave"));
}

// ---------------------------------------------------------------- clocks

TEST_F(AnimatorTest, UnscaledAnimatorsRunWhileTheGameIsPaused) {
    Model other = zvtest::MakeModel(engine, "PausedDialog");
    auto* paused = other.root->AddComponent<engine::Animator>();
    // The second animator keeps the default update mode and serves as the control: same
    // controller, same trigger, but scaled time.
    paused->SetController(DialogController());
    animator->updateMode = AnimatorUpdateMode::UnscaledTime;
    engine.time().timeScale = 0.0f;

    animator->SetTrigger("TriOpen");
    paused->SetTrigger("TriOpen");
    // One frame to enter and two steps of unscaled time: 0.25 s of 0.5 s.
    Frames(3);
    EXPECT_TRUE(animator->IsInState("Opening"));
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.5f);
    EXPECT_TRUE(paused->IsInState("Opening"));  // triggers still switch; time stands
    EXPECT_FLOAT_EQ(paused->normalizedTime(), 0.0f);

    Frames(2);
    EXPECT_TRUE(animator->IsInState("Open"));
    EXPECT_TRUE(paused->IsInState("Opening"));
}

TEST_F(AnimatorTest, SpeedsOfTheAnimatorAndTheStateMultiply) {
    animator->SetController(DialogController(0.5f));
    animator->speed = 3.0f;
    animator->Play("Opening");
    // The step advances the state by 0.1875 s, which is 0.375 of the clip.
    Frames(2);  // shown, then 0.125 s × 3 × 0.5 of a 0.5 s clip
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.375f);
}

// ---------------------------------------------------------------- events

TEST_F(AnimatorTest, StateAndClipEventsCallMethodsByNameOncePerPass) {
    auto intro = RampClip("intro", 0.5f, WrapMode::Once);
    intro->events.push_back({0.5f, "Done", 0.0f});
    auto spin = PoseClip("spin", 0.0f, 0.5f);
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Intro", intro).AddEvent(0.25f, "Step", 3.0f);
    controller->AddState("Spin", spin, 1.0f, true).AddEvent(0.0f, "Other", 1.0f);
    controller->AddTransition("Intro", "Spin").OnTrigger("Go");
    animator->SetController(controller);
    // The log sits on the animator's own object, and its methods are found there by the names
    // listed in ZV_METHODS.
    model.root->AddComponent<EventLog>(journal);

    // Runs 2.375 s, several times the clip's length, so an event repeated while the last pose is
    // held would show up.
    Frames(20);  // the intro holds its last pose; its events were sent once
    EXPECT_THAT(journal.Take(), ElementsAre("Step(3)", "Done(0)"));

    animator->SetTrigger("Go");
    Frames(1);  // an event at 0 of the state entered is sent in the frame of the switch
    EXPECT_THAT(journal.Take(), ElementsAre("Other(1)"));
    // Eight steps are 1 s, so the start of the clip is crossed twice and the event at 0 is sent
    // twice.
    Frames(8);  // two more passes of 0.5 s
    EXPECT_THAT(journal.Take(), ElementsAre("Other(1)", "Other(1)"));
}

// ---------------------------------------------------------------- blending

TEST_F(AnimatorTest, ATransitionWithADurationFadesThePreviousPoseOut) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("A", PoseClip("a", 0.0f), 1.0f, true);
    controller->AddState("B", PoseClip("b", 1.0f), 1.0f, true);
    // The fade lasts 0.5 s, which is four steps.
    controller->AddTransition("A", "B").OnTrigger("Go").WithDuration(0.5f);
    animator->SetController(controller);
    animator->SetTrigger("Go");

    std::vector<float> xs;
    std::vector<bool> blending;
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        EXPECT_TRUE(animator->IsInState("B"));  // the switch is not delayed
        // The poses are x = 0 and x = 1, so x is the weight of B: elapsed time / 0.5, or 0.25 more
        // each frame. The fifth frame reaches 1 and the blend is over.
        xs.push_back(HipsX());
        blending.push_back(animator->isInTransition());
    }
    EXPECT_THAT(xs, testing::Pointwise(testing::FloatNear(1e-5f), {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_THAT(blending, ElementsAre(true, true, true, true, false));
}

// ---------------------------------------------------------------- switching off

struct DisableCase {
    bool keepState;
    const char* stateAfter;  // re-enabled with TriOpen set while off
};

void PrintTo(const DisableCase& c, std::ostream* os) { *os << (c.keepState ? "kept" : "not kept"); }

class AnimatorDisableTest : public AnimatorTest, public testing::WithParamInterface<DisableCase> {};

TEST_P(AnimatorDisableTest, SwitchingOffReturnsToTheEntryStateUnlessKept) {
    animator->keepStateOnDisable = GetParam().keepState;
    animator->Play("Open");
    Frames(2);
    // No frame runs between switching off and on, so the return to the entry state has to come
    // from the switching itself.
    model.root->SetActive(false);
    animator->SetTrigger("TriOpen");
    model.root->SetActive(true);
    Frames(1);
    // Not kept: the animator is back in Closed, where the trigger set while off leads to Opening.
    // Kept: it is still in Open, which has no transition on TriOpen.
    EXPECT_EQ(animator->currentStateName(), GetParam().stateAfter);
}

INSTANTIATE_TEST_SUITE_P(Keep, AnimatorDisableTest,
                         testing::Values(DisableCase{false, "Opening"}, DisableCase{true, "Open"}));

TEST_F(AnimatorTest, ADisabledAnimatorLeavesThePoseAlone) {
    animator->Play("Open");
    Frames(1);
    animator->SetEnabled(false);
    // Open would write x = 1 in its next frame, so a surviving 7 shows that no pose was applied.
    model.hips->transform().localPosition.x = 7.0f;
    Frames(3);
    EXPECT_FLOAT_EQ(HipsX(), 7.0f);
}

// ---------------------------------------------------------------- controller data

TEST(AnimatorControllerTest, RejectsNamesItCannotResolve) {
    AnimatorController c;
    c.AddState("A");
    EXPECT_THROW(c.AddState("A"), std::invalid_argument);
    EXPECT_THROW(c.AddState(""), std::invalid_argument);
    EXPECT_THROW(c.AddTransition("A", "B"), std::invalid_argument);
    EXPECT_THROW(c.AddTransition("B", "A"), std::invalid_argument);
    EXPECT_THROW(c.AddAnyStateTransition("B"), std::invalid_argument);
    EXPECT_THROW(c.SetEntryState("B"), std::invalid_argument);
}

TEST(AnimatorControllerTest, ListsEachTriggerOnce) {
    AnimatorController c;
    // The reference is held while another state is added, to be compared with the stored state at
    // the end.
    engine::AnimatorState& a = c.AddState("A");
    c.AddState("B");
    c.AddTransition("A", "B").OnTrigger("TriOpen");
    c.AddTransition("B", "A").OnTrigger("TriClose");
    c.AddAnyStateTransition("A").OnTrigger("TriOpen");
    c.AddTransition("B", "A").AtExitTime(1.0f);
    // TriOpen is used by two transitions but listed once, and the transition with only an exit
    // time adds no entry.
    EXPECT_THAT(c.TriggerNames(), ElementsAre("TriOpen", "TriClose"));
    EXPECT_EQ(&a, &c.states()[0]);  // references survive growth
}

}  // namespace
