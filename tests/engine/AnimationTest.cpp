/*
 * Plays clips on a small model frame by frame and checks the playing time, the pose and the events
 * that result. A test adds clips to the Animation component, starts one with Play or CrossFade,
 * advances with Frames, and then reads the state's time, the hips' position or the journal that
 * EventLog writes to. The first frame after Play shows the clip where it stands, so n frames move
 * it n - 1 steps of 0.25 s. Tables of cases cover wrap modes, speeds and event passes, while small
 * behaviours stand in for game code that calls back into the animation during a frame.
 */
#include "engine/animation/Animation.h"
#include "engine/core/Engine.h"
#include "tests/engine/AnimationTestRig.h"
#include "tests/engine/EngineFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>

namespace {

using engine::Animation;
using engine::AnimationClip;
using engine::Behaviour;
using engine::GameObject;
using engine::WrapMode;
using testing::ElementsAre;
using testing::IsEmpty;
using zvtest::EventLog;
using zvtest::Model;
using zvtest::PoseClip;
using zvtest::RampAt;
using zvtest::RampClip;

constexpr float kFrame = 0.25f;  // exact in binary: playing times land on exact values

class AnimationTest : public zvtest::EngineTest {
protected:
    AnimationTest() : model(zvtest::MakeModel(engine)), animation(model.root->AddComponent<Animation>()) {}

    // Hides the base method to fix the step at kFrame. The call must stay qualified, because the
    // one-argument name declared here hides the base's two-argument one.
    void Frames(int count) { EngineTest::Frames(count, kFrame); }
    float HipsX() const { return model.hips->transform().localPosition.x; }

    // Must stay declared before animation: members are initialized in declaration order, and the
    // component is added to model.root.
    Model model;
    Animation* animation;
};

// ---------------------------------------------------------------- wrap modes

struct WrapCase {
    WrapMode mode;
    int frames;  // after Play; the first shows time 0
    bool playing;
    float time;
    // Differs from time once a clip has wrapped or stopped: a loop of 1 s at time 1.25 shows the
    // pose at 0.25, and a finished Once clip has time 0 but still shows the pose at 1.
    float poseAt;  // clip time of the pose shown
};

// GoogleTest finds this overload by argument type and uses it to describe the case in its output.
void PrintTo(const WrapCase& c, std::ostream* os) { *os << static_cast<int>(c.mode) << " after " << c.frames; }

class AnimationWrapTest : public AnimationTest, public testing::WithParamInterface<WrapCase> {};

TEST_P(AnimationWrapTest, PlayingStateAndPoseFollowTheWrapMode) {
    const WrapCase& c = GetParam();
    auto clip = RampClip("act", 1.0f, c.mode);
    animation->AddClip(clip);
    ASSERT_TRUE(animation->Play("act"));
    Frames(c.frames);

    EXPECT_EQ(animation->IsPlaying("act"), c.playing);
    EXPECT_EQ(animation->isPlaying(), c.playing);
    EXPECT_FLOAT_EQ(animation->GetState("act")->time, c.time);
    EXPECT_NEAR(HipsX(), RampAt(*clip, c.poseAt), 1e-5f);
}

// Time keeps growing past the length in the modes that go on: six frames reach 1.25, which Loop
// shows as 0.25 and PingPong, on its way back, as 0.75. ClampForever at 2.0 holds the pose at 1.
INSTANTIATE_TEST_SUITE_P(
    Modes, AnimationWrapTest,
    testing::Values(WrapCase{WrapMode::Once, 4, true, 0.75f, 0.75f},
                    // The frame that reaches the end shows the last pose, then the clip stops and rewinds.
                    WrapCase{WrapMode::Once, 5, false, 0.0f, 1.0f}, WrapCase{WrapMode::Once, 9, false, 0.0f, 1.0f},
                    WrapCase{WrapMode::Loop, 6, true, 1.25f, 0.25f}, WrapCase{WrapMode::PingPong, 6, true, 1.25f, 0.75f},
                    WrapCase{WrapMode::ClampForever, 9, true, 2.0f, 1.0f}));

TEST_F(AnimationTest, WrapModeOfAStateOverridesTheClips) {
    auto clip = RampClip("act", 1.0f, WrapMode::Once);
    // AddClip returns the state, which holds its own wrap mode taken from the clip; changing it
    // leaves the shared clip as it was.
    animation->AddClip(clip).wrapMode = WrapMode::Loop;
    animation->Play("act");
    // Seven frames reach 1.5, half way through the second pass. With the clip's own Once mode it
    // would have stopped at 1.
    Frames(7);
    EXPECT_TRUE(animation->IsPlaying("act"));
    EXPECT_NEAR(HipsX(), RampAt(*clip, 0.5f), 1e-5f);
    EXPECT_EQ(clip->wrapMode, WrapMode::Once);
}

TEST_F(AnimationTest, StopRewindsAndLeavesThePose) {
    auto clip = RampClip("act", 1.0f, WrapMode::Loop);
    animation->AddClip(clip);
    animation->Play("act");
    Frames(3);
    animation->Stop();
    // The pose was at 0.5 when Stop set the time to 0. These frames show that a stopped animation
    // writes no pose, since the hips would otherwise jump to the start.
    Frames(2);
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_EQ(animation->GetState("act")->time, 0.0f);
    EXPECT_NEAR(HipsX(), RampAt(*clip, 0.5f), 1e-5f);
}

// ---------------------------------------------------------------- play, resume, rewind

TEST_F(AnimationTest, PlayResumesWhereAClipWasLeftAndPlayFromStartRewinds) {
    auto a = RampClip("a", 2.0f, WrapMode::Once);
    animation->AddClip(a);
    animation->AddClip(PoseClip("b", 9.0f));
    animation->Play("a");
    Frames(3);  // a at 0.5

    // Switching by Play stops the other clip but, unlike Stop, keeps its time, so a later Play can
    // resume it.
    animation->Play("b");
    EXPECT_FALSE(animation->IsPlaying("a"));
    Frames(2);
    EXPECT_FLOAT_EQ(animation->GetState("a")->time, 0.5f);

    animation->Play("a");
    Frames(1);  // shown where it was left, then on from there
    EXPECT_FALSE(animation->IsPlaying("b"));
    EXPECT_NEAR(HipsX(), RampAt(*a, 0.5f), 1e-5f);
    Frames(1);
    EXPECT_FLOAT_EQ(animation->GetState("a")->time, 0.75f);

    // The clip is already playing at 0.75 here, so this also shows that PlayFromStart rewinds a
    // running clip, which a plain Play does not.
    animation->PlayFromStart("a");
    Frames(1);
    EXPECT_FLOAT_EQ(animation->GetState("a")->time, 0.0f);
    EXPECT_NEAR(HipsX(), RampAt(*a, 0.0f), 1e-5f);
}

TEST_F(AnimationTest, ResumingDoesNotResendTheEventItWasLeftOn) {
    auto a = RampClip("a", 1.0f, WrapMode::Once);
    a->events.push_back({0.5f, "Step", 0.0f});
    animation->AddClip(a);
    animation->AddClip(PoseClip("b", 9.0f));
    model.root->AddComponent<EventLog>(journal);
    animation->Play("a");
    Frames(3);  // reaches 0.5
    EXPECT_THAT(journal.Take(), ElementsAre("Step(0)"));
    animation->Play("b");
    Frames(1);
    animation->Play("a");
    // The frames show 0.5, 0.75 and 1.0. The event at 0.5 went out before the switch, so showing
    // that time again must not send it a second time.
    Frames(3);
    EXPECT_THAT(journal.Take(), IsEmpty());
}

// Game code asks for its clip every frame; that must not hold the clip at its start.
class PlaysEveryFrame : public Behaviour<PlaysEveryFrame> {
public:
    void Update() override { GetComponent<Animation>()->Play("run"); }
};

TEST_F(AnimationTest, PlayingTheClipThatPlaysLetsItRunOn) {
    animation->AddClip(RampClip("run", 4.0f, WrapMode::Loop));
    model.root->AddComponent<PlaysEveryFrame>();
    // The first Update starts the clip and that frame shows time 0; four more steps reach 1.0. If
    // the repeated Play counted as a new start, the time would stay at 0.
    Frames(5);
    EXPECT_FLOAT_EQ((*animation)["run"].time, 1.0f);
}

TEST_F(AnimationTest, PlaysTheDefaultClipAtStart) {
    animation->AddClip(RampClip("idle", 1.0f, WrapMode::Loop));
    GameObject* other = Make("Other");
    auto* quiet = other->AddComponent<Animation>();
    quiet->AddClip(RampClip("idle", 1.0f, WrapMode::Loop));
    quiet->defaultClip = "idle";
    quiet->playAutomatically = false;
    animation->defaultClip = "idle";
    // The default clip starts with the first frame and not in AddComponent, so defaultClip and
    // playAutomatically set after adding the component still count.
    Frames(1);
    EXPECT_TRUE(animation->IsPlaying("idle"));
    EXPECT_FALSE(quiet->isPlaying());
}

// A missing name is an ordinary result for Play and CrossFade, which return false, and for
// GetState, which returns null. The index operator throws instead, so it suits names known to
// exist.
TEST_F(AnimationTest, UnknownClipNames) {
    animation->AddClip(RampClip("run", 1.0f, WrapMode::Loop));
    EXPECT_FALSE(animation->Play("walk"));
    EXPECT_FALSE(animation->CrossFade("walk"));
    EXPECT_EQ(animation->GetState("walk"), nullptr);
    EXPECT_THROW((*animation)["walk"], std::out_of_range);
    animation->Stop("walk");  // nothing to stop: no effect
    EXPECT_FALSE(animation->IsPlaying("walk"));
}

TEST_F(AnimationTest, AddingAClipUnderATakenNameReplacesItInPlace) {
    engine::AnimationState& first = animation->AddClip(RampClip("run", 1.0f, WrapMode::Loop));
    auto replacement = RampClip("run", 2.0f, WrapMode::Once);
    engine::AnimationState& second = animation->AddClip(replacement);
    // The state object is reused, so references taken before the replacement stay valid. They then
    // see the new clip and its wrap mode.
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(animation->clipCount(), 1);
    EXPECT_EQ(first.clipPtr(), replacement);
    EXPECT_EQ(first.wrapMode, WrapMode::Once);
}

// ---------------------------------------------------------------- speed

struct SpeedCase {
    float speed;
    float timeScale;
    float time;  // after Play and five frames
};

void PrintTo(const SpeedCase& c, std::ostream* os) { *os << "speed " << c.speed << " at time scale " << c.timeScale; }

class AnimationSpeedTest : public AnimationTest, public testing::WithParamInterface<SpeedCase> {};

TEST_P(AnimationSpeedTest, PlayingTimeIsGameTimeTimesSpeed) {
    const SpeedCase& c = GetParam();
    // Four seconds is longer than the largest expected time, 2.0, so the loop never wraps and the
    // pose can be compared at the playing time itself.
    auto clip = RampClip("run", 4.0f, WrapMode::Loop);
    animation->AddClip(clip);
    (*animation)["run"].speed = c.speed;
    engine.time().timeScale = c.timeScale;
    animation->Play("run");
    // Five frames make four steps: at speed 1.5 and time scale 0.5 that is 4 * 0.25 * 1.5 * 0.5 =
    // 0.75. A time scale of 0 holds the clip at its start.
    Frames(5);
    EXPECT_FLOAT_EQ(animation->GetState("run")->time, c.time);
    EXPECT_NEAR(HipsX(), RampAt(*clip, c.time), 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, AnimationSpeedTest,
                         testing::Values(SpeedCase{1.0f, 1.0f, 1.0f}, SpeedCase{2.0f, 1.0f, 2.0f},
                                         SpeedCase{0.5f, 1.0f, 0.5f}, SpeedCase{1.5f, 0.5f, 0.75f},
                                         SpeedCase{2.0f, 0.0f, 0.0f}));

// ---------------------------------------------------------------- events

struct EventCase {
    // Printed with a failing case, as the test name itself carries just the case's index.
    const char* label;
    WrapMode mode;
    float length;
    float speed;
    float eventTime;
    int frames;  // after Play
    int sent;
};

void PrintTo(const EventCase& c, std::ostream* os) { *os << c.label; }

class AnimationEventTest : public AnimationTest, public testing::WithParamInterface<EventCase> {};

// The count depends on the span played, not on the number of frames. Thirteen frames cover 3 s, so
// a 1 s loop meets an event at 0.5 three times and one at 0 four times. A step may also span
// several passes: a 0.25 s loop at speed 1.5 moves 0.375 a frame and sends six events in four
// steps.
TEST_P(AnimationEventTest, EventsAreSentOncePerPass) {
    const EventCase& c = GetParam();
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "act";
    clip->length = c.length;
    clip->wrapMode = c.mode;
    // An event holds its clip time, the name of the method to call and the argument passed to it;
    // the log writes this one as Step(7).
    clip->events.push_back({c.eventTime, "Step", 7.0f});
    animation->AddClip(clip).speed = c.speed;
    // The log sits on the same object as the Animation, where the events are delivered.
    model.root->AddComponent<EventLog>(journal);
    animation->Play("act");
    Frames(c.frames);
    EXPECT_EQ(static_cast<int>(journal.entries().size()), c.sent);
    for (const std::string& entry : journal.entries()) EXPECT_EQ(entry, "Step(7)");
}

// Frames are 0.25 s; the first frame after Play shows time 0.
INSTANTIATE_TEST_SUITE_P(
    Passes, AnimationEventTest,
    testing::Values(EventCase{"once, middle, played well past the end", WrapMode::Once, 1.0f, 1.0f, 0.5f, 12, 1},
                    EventCase{"once, at the start", WrapMode::Once, 1.0f, 1.0f, 0.0f, 12, 1},
                    EventCase{"once, at the end", WrapMode::Once, 1.0f, 1.0f, 1.0f, 12, 1},
                    EventCase{"once, on a frame boundary", WrapMode::Once, 1.0f, 1.0f, 0.25f, 12, 1},
                    EventCase{"clamp forever", WrapMode::ClampForever, 1.0f, 1.0f, 0.5f, 12, 1},
                    EventCase{"loop: three passes", WrapMode::Loop, 1.0f, 1.0f, 0.5f, 13, 3},
                    EventCase{"loop, at 0: the start and every wrap", WrapMode::Loop, 1.0f, 1.0f, 0.0f, 13, 4},
                    EventCase{"loop, at the end: every wrap", WrapMode::Loop, 1.0f, 1.0f, 1.0f, 13, 3},
                    EventCase{"loop at speed 2 steps over the event", WrapMode::Loop, 1.0f, 2.0f, 0.3f, 7, 3},
                    EventCase{"loop shorter than a frame", WrapMode::Loop, 0.25f, 1.5f, 0.125f, 5, 6},
                    EventCase{"ping-pong meets it both ways", WrapMode::PingPong, 1.0f, 1.0f, 0.75f, 17, 4},
                    EventCase{"ping-pong turning point once per turn", WrapMode::PingPong, 1.0f, 1.0f, 1.0f, 17, 2}),
    [](const testing::TestParamInfo<EventCase>& info) { return "case" + std::to_string(info.index); });

TEST_F(AnimationTest, EventsOfOneFrameArriveInPlayingOrderAcrossAWrap) {
    auto clip = RampClip("run", 1.0f, WrapMode::Loop);
    // Listed by clip time, Other comes first, but the step from 0.875 to 1.125 meets 0.95 before
    // the 0.05 of the next pass, so Step must arrive first.
    clip->events = {{0.05f, "Other", 2.0f}, {0.95f, "Step", 1.0f}};
    animation->AddClip(clip);
    model.root->AddComponent<EventLog>(journal);
    animation->Play("run");
    Frames(1);
    journal.Take();
    // Setting the time is a jump: the event at 0.05 that it skips is not sent, or Other would show
    // up in the journal before Step.
    animation->GetState("run")->time = 0.875f;  // the next frame runs 0.875 -> 1.125
    Frames(1);
    EXPECT_THAT(journal.Take(), ElementsAre("Step(1)", "Other(2)"));
}

// Rewinds the clip from inside one of its events.
class Rewinder : public Behaviour<Rewinder> {
public:
    explicit Rewinder(zvtest::Journal& journal) : journal_(&journal) {}
    void Step(float) {
        journal_->Add("Step");
        // Runs while the animation is still sending the events of its current step, so the time
        // changes under that loop.
        GetComponent<Animation>()->PlayFromStart("run");
    }
    void Other(float) { journal_->Add("Other"); }
    // Lists the methods that events may call by name.
    ZV_METHODS(Rewinder, engine::Component, ZV_METHOD(Step), ZV_METHOD(Other))

private:
    zvtest::Journal* journal_;
};

TEST_F(AnimationTest, AHandlerThatRewindsCutsTheRestOfTheStep) {
    auto clip = RampClip("run", 1.0f, WrapMode::Loop);
    clip->events = {{0.5f, "Step", 0.0f}, {0.6f, "Other", 0.0f}};
    animation->AddClip(clip).speed = 3.0f;  // a frame covers 0.75 s: both events
    model.root->AddComponent<Rewinder>(journal);
    animation->Play("run");
    // The second frame runs from 0 to 0.75 and reaches Step at 0.5. The rewind there drops Other
    // at 0.6, and the rest of the step must not be added to the new time, which stays 0.
    Frames(2);
    EXPECT_THAT(journal.Take(), ElementsAre("Step"));
    EXPECT_EQ(animation->GetState("run")->time, 0.0f);
    EXPECT_NEAR(HipsX(), RampAt(*clip, 0.0f), 1e-5f);
    Frames(2);  // shown at 0, then the same step again
    EXPECT_THAT(journal.Take(), ElementsAre("Step"));
}

// Switches off its own object, and with it the Animation, from inside an event.
class SwitchesOff : public Behaviour<SwitchesOff> {
public:
    void Step(float) { gameObject().SetActive(false); }
    ZV_METHODS(SwitchesOff, engine::Component, ZV_METHOD(Step))
};

TEST_F(AnimationTest, AHandlerThatDeactivatesTheModelStopsTheUpdate) {
    auto clip = RampClip("run", 1.0f, WrapMode::Loop);
    clip->events = {{0.5f, "Step", 0.0f}};
    animation->AddClip(clip);
    model.root->AddComponent<SwitchesOff>();
    animation->Play("run");
    // The third frame lands on 0.5 and sends the event, which deactivates the model. The time must
    // survive that.
    Frames(3);
    EXPECT_FALSE(model.root->activeSelf());
    EXPECT_FLOAT_EQ(animation->GetState("run")->time, 0.5f);
    model.root->SetActive(true);
    // Reactivating is not a new Play: the first frame moves on to 0.75 at once instead of showing
    // 0.5 again.
    Frames(1);
    EXPECT_FLOAT_EQ(animation->GetState("run")->time, 0.75f);  // carries on; the event was sent once
}

// ---------------------------------------------------------------- parts of the model

TEST_F(AnimationTest, CurvesOnPartsTheModelLacksAreSkipped) {
    auto clip = RampClip("run", 1.0f, WrapMode::Loop);
    clip->Key("Hips/Nope", engine::CurveProperty::LocalPosition, 0.0f, engine::Vector3(5.0f));
    // The model does have an ArmL, but under Hips. Matching must use the whole path, or this curve
    // would scale the arm to 5.
    clip->Key("Ghost/ArmL", engine::CurveProperty::LocalScale, 0.0f, engine::Vector3(5.0f));
    animation->AddClip(clip);
    animation->Play("run");
    Frames(3);
    EXPECT_NEAR(HipsX(), RampAt(*clip, 0.5f), 1e-5f);
    EXPECT_FLOAT_EQ(model.arm->transform().localScale.x, 1.0f);
}

TEST_F(AnimationTest, ADestroyedPartIsDroppedAndAReplacementOfTheSamePathIsFound) {
    auto clip = RampClip("run", 2.0f, WrapMode::Loop);  // scales ArmL to 2
    animation->AddClip(clip);
    animation->Play("run");
    Frames(1);
    ASSERT_FLOAT_EQ(model.arm->transform().localScale.x, 2.0f);

    // Destroy is deferred, so the arm is still there during the next frame; the two frames after
    // that play without it and the hips must carry on.
    engine.Destroy(model.arm);
    Frames(1);  // gone at the end of this frame
    Frames(2);
    EXPECT_NEAR(HipsX(), RampAt(*clip, 0.75f), 1e-5f);

    GameObject* newArm = Make("ArmL", model.hips);  // a part added later needs a rebind
    // Poses were applied while ArmL was absent, so the clip has given up on that path and would
    // not notice the new part by itself.
    animation->Rebind();
    Frames(1);
    EXPECT_FLOAT_EQ(newArm->transform().localScale.x, 2.0f);
}

TEST_F(AnimationTest, APartMovedOutOfTheModelIsLeftAloneAndItsSuccessorIsAnimated) {
    auto clip = RampClip("run", 2.0f, WrapMode::Loop);
    animation->AddClip(clip);
    animation->Play("run");
    Frames(1);

    model.arm->transform().SetParent(nullptr);
    // A marker value: if the clip still wrote to the detached arm, its scale would go back to 2.
    model.arm->transform().localScale = engine::Vector3(5.0f);
    GameObject* successor = Make("ArmL", model.hips);
    // No Rebind is needed here, because the successor is already in place when the next pose finds
    // that the old arm has left its path.
    Frames(1);
    EXPECT_FLOAT_EQ(model.arm->transform().localScale.x, 5.0f);
    EXPECT_FLOAT_EQ(successor->transform().localScale.x, 2.0f);
}

TEST_F(AnimationTest, DestroyingAPartAndReplacingItBeforeTheNextPoseFindsTheReplacement) {
    auto clip = RampClip("run", 3.0f, WrapMode::Loop);
    animation->AddClip(clip);
    animation->Play("run");
    Frames(1);
    // Unlike Destroy, this removes the arm at once, so the next pose must not touch the part it
    // was bound to and has to look the path up again.
    engine.DestroyImmediate(model.arm);
    GameObject* newArm = Make("ArmL", model.hips);
    Frames(1);
    EXPECT_FLOAT_EQ(newArm->transform().localScale.x, 3.0f);
}

TEST_F(AnimationTest, ACopyOfTheModelAnimatesItsOwnParts) {
    auto clip = RampClip("run", 2.0f, WrapMode::Loop);
    animation->AddClip(clip);
    animation->Play("run");
    Frames(2);
    // The copy takes over the playing state at 0.25 and moves on with its first frame, so two
    // frames bring it to 0.75.
    GameObject* copy = engine.Instantiate(*model.root);
    animation->Stop();
    // With the original stopped, nothing should write to its hips. A copy still bound to the
    // original's parts would overwrite the 42.
    model.hips->transform().localPosition.x = 42.0f;
    Frames(2);
    EXPECT_FLOAT_EQ(HipsX(), 42.0f);
    EXPECT_NEAR(copy->transform().Find("Hips")->localPosition.x, RampAt(*clip, 0.75f), 1e-5f);
}

// ---------------------------------------------------------------- blending

TEST_F(AnimationTest, CrossFadeBlendsThePosesLinearlyThenStopsTheOldClip) {
    animation->AddClip(PoseClip("from", 0.0f));
    animation->AddClip(PoseClip("to", 1.0f));
    animation->Play("from");
    Frames(1);
    // The poses put the hips at 0 and 1, so their x equals the weight of the new clip. The fade
    // advances from the first frame on, giving 0.25 and not 0.
    ASSERT_TRUE(animation->CrossFade("to", 1.0f));

    std::vector<float> xs;
    for (int i = 0; i < 4; ++i) {
        Frames(1);
        xs.push_back(HipsX());
    }
    EXPECT_THAT(xs, testing::Pointwise(testing::FloatNear(1e-5f), {0.25f, 0.5f, 0.75f, 1.0f}));
    // The old clip plays along during the fade and is stopped in the frame where the new weight
    // reaches 1.
    EXPECT_FALSE(animation->IsPlaying("from"));
    EXPECT_TRUE(animation->IsPlaying("to"));
    EXPECT_FLOAT_EQ(animation->GetState("to")->weight, 1.0f);
}

TEST_F(AnimationTest, PlayDuringACrossFadeCutsToTheClip) {
    animation->AddClip(PoseClip("from", 0.0f));
    animation->AddClip(PoseClip("to", 1.0f));
    animation->Play("from");
    Frames(1);
    animation->CrossFade("to", 1.0f);
    // Half way through the fade, the hips stand at 0.5. Play must then drop the fade at once, with
    // no remainder of the other pose in the next frame.
    Frames(2);
    animation->Play("from");
    Frames(1);
    EXPECT_FLOAT_EQ(HipsX(), 0.0f);
    EXPECT_FALSE(animation->IsPlaying("to"));
}

}  // namespace
