// The per-frame hook lists: only live components are walked, in the order the components
// joined the engine, and a walk stays right while its hooks switch components on and off,
// destroy them or add new ones.
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "tests/engine/EngineFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::Component;
using engine::GameObject;
using testing::ElementsAreArray;
using zvtest::Journal;

// Two checks run against the engine's lists of components to call each frame. One compares the
// size of each list with a fresh count over the scene, and the other compares the calls that
// components write to the fixture's journal with the calls expected. Walkers write those entries,
// and one of them can be handed an action that changes the scene in the middle of an update walk.
// Pooled objects, a table of such actions and a seeded random churn supply the changes. Expected
// orders rest on the order in which components were added, so the setup loops must keep theirs.
constexpr float kFrame = 0.02f;  // one fixed step a frame

// Notes its name in each of the three hooks it has; runs `act` once from its Update.
class Walker : public engine::Behaviour<Walker> {
public:
    Walker(Journal& journal, std::string name) : journal_(&journal), name_(std::move(name)) {}
    void FixedUpdate() override { journal_->Add("fixed " + name_); }
    void Update() override {
        // The bare name goes in before the action runs, so the actor appears in its frame's list
        // even when it switches itself off. Updates() relies on this entry having no prefix.
        journal_->Add(name_);
        // The exchange empties `act` before the call, so a second visit in the same walk would
        // show up as a repeated name and not as a second action. The temporary keeps the callable
        // alive until it returns.
        if (act) std::exchange(act, nullptr)();
    }
    void LateUpdate() override { journal_->Add("late " + name_); }

    const std::string& name() const { return name_; }
    std::function<void()> act;

private:
    // Not owned, so the journal must outlive the walker.
    Journal* journal_;
    std::string name_;
};

// Has Update only.
class Ticker : public engine::Behaviour<Ticker> {
public:
    void Update() override { ++ticks; }
    int ticks = 0;
};

// The hook lists against a walk over the scene: every live component with that hook.
std::size_t LiveWith(const engine::Engine& engine, unsigned hook) {
    std::size_t count = 0;
    engine.ForEachActiveObject([&](GameObject& object) {
        // Counted per component, not per object: an active object can carry a disabled component,
        // and a Ticker counts for Update alone.
        for (const auto& c : object.components())
            if (c->isActiveAndEnabled() && (c->HookMask() & hook)) ++count;
    });
    return count;
}

// Compares sizes only; which components are called, and in what order, is left to the journal
// checks.
void ExpectListsHoldTheLiveOnes(const engine::Engine& engine, const char* when) {
    for (Component::Hook hook : {Component::kUpdate, Component::kFixedUpdate, Component::kLateUpdate})
        EXPECT_EQ(engine.hookedCount(hook), LiveWith(engine, hook)) << when << ", hook " << hook;
}

using HookListsTest = zvtest::EngineTest;

TEST_F(HookListsTest, HoldOnlyLiveComponents) {
    // A pool: most of its objects wait switched off, as the track's do.
    std::vector<GameObject*> pooled;
    std::vector<Ticker*> tickers;
    for (int i = 0; i < 60; ++i) {
        GameObject* object = Make("Pooled");
        object->AddComponent<Walker>(journal, "w");
        tickers.push_back(object->AddComponent<Ticker>());
        pooled.push_back(object);
    }
    GameObject* holder = Make("Holder");
    GameObject* child = Make("Child", holder);
    child->AddComponent<Walker>(journal, "child");
    ExpectListsHoldTheLiveOnes(engine, "all live");
    // 60 pooled objects with a Walker and a Ticker each, plus the child's Walker: 60 * 2 + 1 =
    // 121.
    EXPECT_EQ(engine.hookedCount(Component::kUpdate), 121u);

    for (int i = 0; i < 50; ++i) pooled[i]->SetActive(false);
    for (int i = 50; i < 55; ++i) tickers[i]->SetEnabled(false);
    // Switching off the parent must take the child's Walker out too, although the child itself is
    // not touched.
    holder->SetActive(false);
    ExpectListsHoldTheLiveOnes(engine, "most switched off");
    // Walkers remain on objects 50 to 59, which makes 10. Update adds tickers 55 to 59, which
    // makes 15.
    EXPECT_EQ(engine.hookedCount(Component::kFixedUpdate), 10u);
    EXPECT_EQ(engine.hookedCount(Component::kUpdate), 15u);

    engine::Destroy(pooled[58]);
    engine::Destroy(tickers[59]);
    engine::Destroy(pooled[0]);  // already off
    // Destroy() leaves its target in place until the frame is run, so the counts are taken after a
    // tick.
    engine.Tick(kFrame);
    ExpectListsHoldTheLiveOnes(engine, "after destroying");
    EXPECT_EQ(engine.hookedCount(Component::kFixedUpdate), 9u);

    // Starts at 1 because pooled[0] has been destroyed and its pointer must not be used.
    for (int i = 1; i < 20; ++i) pooled[i]->SetActive(true);
    holder->SetActive(true);
    tickers[52]->SetEnabled(true);
    ExpectListsHoldTheLiveOnes(engine, "some back");
    // 9 walkers left over, 19 from objects 1 to 19 and the child's make 29. Ticker 52 has no
    // LateUpdate, so only the comparison above covers its return.
    EXPECT_EQ(engine.hookedCount(Component::kLateUpdate), 29u);
}

// Six walkers, each on its own object, in that order; one of them acts in its Update.
struct WalkCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::vector<int> disabled;  // switched off (after they started) before the frame
    std::vector<int> inactive;  // objects switched off before the frame
    // Index from 0 to 5. It must not be listed in `disabled` or `inactive`, or its Update would
    // not run and the action would not happen.
    int actor;
    std::function<void(std::vector<Walker*>&, std::vector<GameObject*>&, Journal&)> act;
    std::vector<std::string> thisFrame;  // the Update calls of the frame it acts in
    std::vector<std::string> nextFrame;
};

std::vector<WalkCase> WalkCases() {
    using W = std::vector<Walker*>;
    using O = std::vector<GameObject*>;
    return {
        {"DisablingALaterOneSkipsIt", {}, {}, 1, [](W& w, O&, Journal&) { w[3]->SetEnabled(false); },
         {"w0", "w1", "w2", "w4", "w5"}, {"w0", "w1", "w2", "w4", "w5"}},
        {"DisablingTheNextOneSkipsIt", {}, {}, 2, [](W& w, O&, Journal&) { w[3]->SetEnabled(false); },
         {"w0", "w1", "w2", "w4", "w5"}, {"w0", "w1", "w2", "w4", "w5"}},
        {"DisablingAnEarlierOneCountsFromTheNextFrame", {}, {}, 3, [](W& w, O&, Journal&) { w[1]->SetEnabled(false); },
         {"w0", "w1", "w2", "w3", "w4", "w5"}, {"w0", "w2", "w3", "w4", "w5"}},
        {"DisablingItselfCountsFromTheNextFrame", {}, {}, 2, [](W& w, O&, Journal&) { w[2]->SetEnabled(false); },
         {"w0", "w1", "w2", "w3", "w4", "w5"}, {"w0", "w1", "w3", "w4", "w5"}},
        {"EnablingALaterOneCallsItInTheSameWalk", {4}, {}, 1, [](W& w, O&, Journal&) { w[4]->SetEnabled(true); },
         {"w0", "w1", "w2", "w3", "w4", "w5"}, {"w0", "w1", "w2", "w3", "w4", "w5"}},
        {"EnablingAnEarlierOneWaitsForTheNextWalk", {1}, {}, 3, [](W& w, O&, Journal&) { w[1]->SetEnabled(true); },
         {"w0", "w2", "w3", "w4", "w5"}, {"w0", "w1", "w2", "w3", "w4", "w5"}},
        {"EnablingEarlierOnesDoesNotRepeatTheActor", {0, 1}, {}, 2,
         [](W& w, O&, Journal&) {
             // The list starts as w2 to w5 with w2 in place 0; the two additions move it to place
             // 2. A walk that simply went on to place 1 would call w1 and then w2 again.
             w[1]->SetEnabled(true);
             w[0]->SetEnabled(true);
         },
         {"w2", "w3", "w4", "w5"}, {"w0", "w1", "w2", "w3", "w4", "w5"}},
        {"EnablingAnEarlierAndDisablingALaterOne", {0}, {}, 2,
         [](W& w, O&, Journal&) {
             // One joins and one leaves, so the list holds five both before and after: its length
             // alone does not reveal the change.
             w[0]->SetEnabled(true);
             w[4]->SetEnabled(false);
         },
         {"w1", "w2", "w3", "w5"}, {"w0", "w1", "w2", "w3", "w5"}},
        {"SwitchingALaterOneOffAndOnCallsItOnce", {}, {}, 1,
         [](W& w, O&, Journal&) {
             w[4]->SetEnabled(false);
             w[4]->SetEnabled(true);
         },
         {"w0", "w1", "w2", "w3", "w4", "w5"}, {"w0", "w1", "w2", "w3", "w4", "w5"}},
        {"SwitchingItselfOffAndOnCallsNobodyTwice", {}, {}, 2,
         [](W& w, O& o, Journal&) {
             // The object is switched here, not the component, so the actor leaves and rejoins
             // while the walk stands on it; w3 must be neither skipped nor w2 repeated.
             o[2]->SetActive(false);
             o[2]->SetActive(true);
         },
         {"w0", "w1", "w2", "w3", "w4", "w5"}, {"w0", "w1", "w2", "w3", "w4", "w5"}},
        {"DisablingEveryOtherOne", {}, {}, 2,
         [](W& w, O&, Journal&) {
             // w0 and w1 have already run by now, so they still appear in this frame and vanish
             // only in the next.
             for (int i : {0, 1, 3, 4, 5}) w[i]->SetEnabled(false);
         },
         {"w0", "w1", "w2"}, {"w2"}},
        {"DeactivatingALaterObject", {}, {}, 1, [](W&, O& o, Journal&) { o[4]->SetActive(false); },
         {"w0", "w1", "w2", "w3", "w5"}, {"w0", "w1", "w2", "w3", "w5"}},
        {"ReactivatingAPooledObjectLater", {}, {3, 5}, 1,
         [](W&, O& o, Journal&) {
             // Switched on in reverse, 5 before 3, yet w3 is called first: the place comes from
             // joining, not from the time of switching on.
             o[5]->SetActive(true);
             o[3]->SetActive(true);
         },
         {"w0", "w1", "w2", "w3", "w4", "w5"}, {"w0", "w1", "w2", "w3", "w4", "w5"}},
        {"ADestroyedOneFinishesItsFrame", {}, {}, 1, [](W&, O& o, Journal&) { engine::Destroy(o[4]); },
         {"w0", "w1", "w2", "w3", "w4", "w5"}, {"w0", "w1", "w2", "w3", "w5"}},
        {"ANewComponentStartsNextFrameAfterTheOthers", {}, {}, 1,
         [](W&, O& o, Journal& journal) {
             o[0]->AddComponent<Walker>(journal, "new");  // on the first object, yet it joined last
         },
         {"w0", "w1", "w2", "w3", "w4", "w5"}, {"w0", "w1", "w2", "w3", "w4", "w5", "new"}},
        {"ANewComponentOnANewObject", {}, {}, 4,
         [](W&, O& o, Journal& journal) {
             o[0]->engine().CreateGameObject("Late")->AddComponent<Walker>(journal, "new");
             // With w5 gone the newcomer is next after the actor, but it must still wait a frame.
             o[5]->SetActive(false);
         },
         {"w0", "w1", "w2", "w3", "w4"}, {"w0", "w1", "w2", "w3", "w4", "new"}},
    };
}

class HookWalkTest : public zvtest::EngineTest, public testing::WithParamInterface<WalkCase> {};

// Only the Update calls (the fixed and late ones walk the same way).
std::vector<std::string> Updates(std::vector<std::string> entries) {
    std::erase_if(entries, [](const std::string& e) { return e.starts_with("fixed ") || e.starts_with("late "); });
    return entries;
}

TEST_P(HookWalkTest, CallsWhatIsLiveWhenItsTurnComes) {
    const WalkCase& c = GetParam();
    std::vector<Walker*> walkers;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 6; ++i) {
        objects.push_back(Make("O" + std::to_string(i)));
        walkers.push_back(objects.back()->AddComponent<Walker>(journal, "w" + std::to_string(i)));
    }
    engine.Tick(kFrame);  // all started
    for (int i : c.disabled) walkers[i]->SetEnabled(false);
    for (int i : c.inactive) objects[i]->SetActive(false);
    // Drops the entries of the starting frame so that the next Take() holds the acting frame
    // alone.
    journal.Take();

    // Set after the first tick, or the action would run before the case's switches are made. It
    // captures locals by reference, which holds because it runs in the tick just below.
    walkers[c.actor]->act = [&] { c.act(walkers, objects, journal); };
    engine.Tick(kFrame);
    EXPECT_THAT(Updates(journal.Take()), ElementsAreArray(c.thisFrame));
    ExpectListsHoldTheLiveOnes(engine, "after the frame");
    // The action is spent, so this frame shows only its lasting effect.
    engine.Tick(kFrame);
    EXPECT_THAT(Updates(journal.Take()), ElementsAreArray(c.nextFrame));
}

INSTANTIATE_TEST_SUITE_P(Changes, HookWalkTest, testing::ValuesIn(WalkCases()),
                         [](const testing::TestParamInfo<WalkCase>& info) { return info.param.name; });

TEST_F(HookListsTest, EveryHookFollowsJoiningOrderThroughChurn) {
    // Components join in an order that is not the objects' order: some are added to old objects.
    std::vector<GameObject*> objects;
    std::vector<Walker*> joined;  // in joining order
    for (int i = 0; i < 12; ++i) {
        objects.push_back(Make("O" + std::to_string(i)));
        // The name is the walker's index in `joined`, read before the vector grows.
        joined.push_back(objects.back()->AddComponent<Walker>(journal, std::to_string(joined.size())));
    }
    // Visits objects 11, 8, 5 and 2, giving them walkers 12 to 15; object 11 thus carries walkers
    // 11 and 12, and walker 15 sits on an earlier object than walker 12.
    for (int i = 11; i >= 0; i -= 3) joined.push_back(objects[i]->AddComponent<Walker>(journal, std::to_string(joined.size())));
    engine.Tick(kFrame);

    // A fixed seed repeats the same flips on each run, so a failing frame number can be
    // reproduced.
    engine::Random::InitState(17);
    for (int frame = 0; frame < 40; ++frame) {
        for (int flips = 0; flips < 4; ++flips) {
            const int pick = engine::Random::Range(0, static_cast<int>(joined.size()));
            // Even picks flip one component, odd ones a whole object: pick 13 flips object 8 and
            // so affects walkers 8 and 13. A pick repeated within a frame undoes itself.
            if (pick % 2 == 0) {
                joined[pick]->SetEnabled(!joined[pick]->enabled());
            } else {
                GameObject& object = joined[pick]->gameObject();
                object.SetActive(!object.activeSelf());
            }
        }
        journal.Take();
        engine.Tick(kFrame);
        std::vector<std::string> expected;
        // Each hook finishes its whole walk before the next begins, and the single fixed step
        // gives one "fixed" entry per live walker. No walker has an action here, so the states
        // read after the tick are those it ran with.
        for (const char* hook : {"fixed ", "", "late "})
            for (const Walker* w : joined)
                if (w->isActiveAndEnabled()) expected.push_back(hook + w->name());
        EXPECT_THAT(journal.Take(), ElementsAreArray(expected)) << "frame " << frame;
        ExpectListsHoldTheLiveOnes(engine, "churn");
    }
}

}  // namespace
