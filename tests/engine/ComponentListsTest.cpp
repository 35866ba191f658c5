// The engine's per-class component lists against a walk over the whole scene (what
// FindObjectsOfType did before it had them), after every step of a table of scene changes.
#include "engine/core/Engine.h"
#include "tests/engine/EngineFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using engine::Component;
using engine::GameObject;

// Not a Component, so looking it up takes a cast across the class hierarchy, unlike Shape, which
// is a plain base class.
class ITagged {
public:
    virtual ~ITagged() = default;
    virtual int tagValue() const = 0;
};

class Shape : public Component {};

class Plain : public engine::Behaviour<Plain> {};
class Round : public engine::Behaviour<Round, Shape> {};
class Square : public engine::Behaviour<Square, Shape>, public ITagged {
public:
    int tagValue() const override { return 1; }
};
class Badge : public engine::Behaviour<Badge>, public ITagged {
public:
    int tagValue() const override { return 2; }
};

// Adds a badge to its object when it becomes live, as game code does in hooks.
class Decorator : public engine::Behaviour<Decorator> {
public:
    void OnEnable() override {
        // The check keeps it to one badge: OnEnable runs again at every reactivation and would
        // otherwise add another each time.
        if (!GetComponent<Badge>()) gameObject().AddComponent<Badge>();
    }
};

// Switches its object off again the first time it wakes.
class Shy : public engine::Behaviour<Shy> {
public:
    // Runs in the middle of becoming live, so the lists change while the object is still being
    // added to them. Awake is not repeated, so a later SetActive(true) lasts.
    void Awake() override { gameObject().SetActive(false); }
};

// What the lists must hold: every live component of type T on active objects, objects in
// creation order, components in their order on the object.
template <class T>
std::vector<T*> Walked(const engine::Engine& engine) {
    std::vector<T*> out;
    engine.ForEachActiveObject([&](GameObject& object) {
        // Takes disabled components too: what counts is whether the object is active, not whether
        // the component is enabled.
        for (T* t : object.GetComponents<T>()) out.push_back(t);
    });
    return out;
}

template <class T>
void ExpectListed(const engine::Engine& engine, const std::string& where) {
    std::vector<T*> found;
    engine.FindObjectsOfType(found);
    const std::vector<T*> walked = Walked<T>(engine);
    // Compares pointers in sequence, so a wrong order fails just like a missing, stale or repeated
    // entry.
    EXPECT_EQ(found, walked) << where;
    // The single lookup has to agree with the front of the list, and give null when there is
    // nothing to find.
    EXPECT_EQ(engine.FindObjectOfType<T>(), walked.empty() ? nullptr : walked.front()) << where;
}

// The first enabled one, as the camera, sun and world bend lookups ask.
void ExpectFirstEnabled(const engine::Engine& engine, const std::string& where) {
    // Stays null if no enabled shape exists, which the lookup must then return as well.
    Shape* expected = nullptr;
    for (Shape* s : Walked<Shape>(engine)) {
        if (s->enabled()) {
            expected = s;
            break;
        }
    }
    EXPECT_EQ(engine.FindObjectOfType<Shape>([](const Shape& s) { return s.enabled(); }), expected) << where;
}

// Asks for the same components by their own class, a base class, an interface and Component, since
// one change has to show up in each of these lists.
void ExpectAllListed(const engine::Engine& engine, const std::string& where) {
    ExpectListed<Plain>(engine, where + " (Plain)");
    ExpectListed<Round>(engine, where + " (Round)");
    ExpectListed<Shape>(engine, where + " (a base class)");
    ExpectListed<ITagged>(engine, where + " (an interface)");
    ExpectListed<Component>(engine, where + " (every component)");
    ExpectFirstEnabled(engine, where + " (first enabled)");
}

// Roots A, B (with B1, which holds B11, and B2) and C, each with a few kinds of components.
struct Scene {
    // Objects are created in the order A, B, B1, B11, B2, C, and that is the order the lists must
    // keep. A parent has to be made before its children, because Make looks it up by name.
    explicit Scene(engine::Engine& e) : engine(e) {
        Make("A")->AddComponent<Plain>();
        object["A"]->AddComponent<Round>();
        Make("B")->AddComponent<Square>();
        object["B"]->AddComponent<Badge>();
        Make("B1", "B")->AddComponent<Round>();
        object["B1"]->AddComponent<Plain>();
        Make("B11", "B1")->AddComponent<Badge>();
        Make("B2", "B")->AddComponent<Square>();
        Make("C")->AddComponent<Plain>();
    }
    GameObject* Make(const std::string& name, const std::string& parent = "") {
        // An unknown parent name throws from at() instead of quietly making a root object.
        GameObject* o = engine.CreateGameObject(name, parent.empty() ? nullptr : object.at(parent));
        object[name] = o;
        return o;
    }
    // Steps of 0.01 s matter to the delayed destroy of 0.015 s: it is still pending after one
    // frame and due in the second.
    void Frame() { engine.Tick(0.01f); }

    engine::Engine& engine;
    // Entries are not removed when an object is destroyed, so a step must not use a name whose
    // object is already gone. Making a second object under the same name replaces the entry.
    std::map<std::string, GameObject*> object;
};

using Step = std::function<void(Scene&)>;

struct ListCase {
    const char* name;
    std::vector<Step> steps;  // the lists are checked after each
};

// Each case starts from a fresh Scene, while its steps build on one another. Where a change is
// completed by a frame, that frame is often a step of its own, so the lists are checked both
// before and after it.
std::vector<ListCase> Cases() {
    return {
        {"ComponentsDisabledAndEnabled",
         {[](Scene& s) { s.object["A"]->GetComponent<Round>()->SetEnabled(false); },
          [](Scene& s) { s.object["B1"]->GetComponent<Round>()->SetEnabled(false); },
          [](Scene& s) { s.object["A"]->GetComponent<Round>()->SetEnabled(true); }}},
        {"ParentDeactivatedAndBack",
         {[](Scene& s) { s.object["B"]->SetActive(false); }, [](Scene& s) { s.object["B"]->SetActive(true); }}},
        {"ChildInactiveItselfStaysOutWhenItsParentReturns",
         {[](Scene& s) { s.object["B1"]->SetActive(false); }, [](Scene& s) { s.object["B"]->SetActive(false); },
          [](Scene& s) { s.object["B"]->SetActive(true); }, [](Scene& s) { s.object["B1"]->SetActive(true); }}},
        {"ObjectDestroyedAtTheEndOfTheFrame",
         {[](Scene& s) { engine::Destroy(s.object["B1"]); }, [](Scene& s) { s.Frame(); }}},
        {"ComponentDestroyedAtTheEndOfTheFrame",
         {[](Scene& s) { engine::Destroy(s.object["A"]->GetComponent<Round>()); }, [](Scene& s) { s.Frame(); }}},
        {"DelayedDestroy",
         {[](Scene& s) { engine::Destroy(s.object["B"], 0.015f); }, [](Scene& s) { s.Frame(); },
          [](Scene& s) { s.Frame(); }}},
        // The first instances of their classes go before anything has been asked about them.
        {"FirstInstancesGoneBeforeTheFirstQuestion",
         {[](Scene& s) {
             // All of this is one step because the check after a step asks for every class.
             // Splitting it would put a question before the last removal and lose the point of the
             // case.
             s.engine.DestroyImmediate(s.object["A"]);
             engine::Destroy(s.object["B"]->GetComponent<Square>());
             engine::Destroy(s.object["B"]->GetComponent<Badge>());
             s.Frame();
         }}},
        {"ComponentDestroyedWhileItsObjectIsInactive",
         {[](Scene& s) {
              s.object["B1"]->SetActive(false);
              // The component goes while its object is out of the lists; reactivating the object
              // in the next step must not bring it back.
              engine::Destroy(s.object["B1"]->GetComponent<Round>());
              s.Frame();
          },
          [](Scene& s) { s.object["B1"]->SetActive(true); }}},
        {"ComponentAddedToAnOlderObjectComesBeforeNewerObjects",
         {[](Scene& s) { s.object["A"]->AddComponent<Square>(); },
          [](Scene& s) { s.object["B11"]->AddComponent<Round>(); },
          [](Scene& s) { s.object["B"]->SetActive(false); }, [](Scene& s) { s.object["B"]->SetActive(true); }}},
        {"InstantiatedTreesComeLast",
         {[](Scene& s) { engine::Instantiate(*s.object["B"]); },
          [](Scene& s) { engine::Instantiate(*s.object["B1"], s.object["A"]); },
          [](Scene& s) { s.object["A"]->SetActive(false); }}},
        {"CopyOfAnInactiveObjectJoinsWhenActivated",
         {[](Scene& s) {
              s.object["B1"]->SetActive(false);
              // Kept under a name of its own, so that the next step can activate the copy while B1
              // stays inactive.
              s.object["copy"] = engine::Instantiate(*s.object["B1"]);
          },
          [](Scene& s) { s.object["copy"]->SetActive(true); }}},
        {"ReparentedUnderAnInactiveObjectAndBack",
         {[](Scene& s) { s.object["C"]->SetActive(false); },
          [](Scene& s) { s.object["A"]->transform().SetParent(&s.object["C"]->transform()); },
          [](Scene& s) { s.object["B1"]->transform().SetParent(&s.object["C"]->transform(), false); },
          [](Scene& s) { s.object["A"]->transform().SetParent(nullptr); },
          [](Scene& s) { s.object["C"]->SetActive(true); }}},
        {"SceneLoadKeepsOnlyWhatWasKept",
         {[](Scene& s) {
              s.engine.RegisterScene("Next", [](engine::Engine& e) {
                  // Created directly on the engine and not through Make, so these objects are not
                  // in the map; the lookups alone have to find them.
                  e.CreateGameObject("N1")->AddComponent<Round>();
                  e.CreateGameObject("N2")->AddComponent<Badge>();
              });
              s.engine.DontDestroyOnLoad(s.object["B11"]);  // keeps all of B
              // The load is checked once before and once after the following frame. The second
              // load then has to replace the N1 and N2 of the first while the kept tree stays.
              s.engine.LoadScene("Next");
          },
          [](Scene& s) { s.Frame(); }, [](Scene& s) { s.engine.LoadScene("Next"); },
          [](Scene& s) { s.Frame(); }}},
        {"HooksAddComponentsAndSwitchObjectsOff",
         {[](Scene& s) { s.object["C"]->AddComponent<Decorator>(); },
          [](Scene& s) {
              GameObject* shy = s.Make("Shy");
              // Added before Shy, so it is already live and listed when Shy switches the object
              // off.
              shy->AddComponent<Round>();
              shy->AddComponent<Shy>();
          },
          [](Scene& s) { s.object["C"]->SetActive(false); }, [](Scene& s) { s.object["C"]->SetActive(true); },
          [](Scene& s) { s.object["Shy"]->SetActive(true); }}},
        // Pooled objects that come and go, enough of them for the lists to drop their gaps.
        {"ManyObjectsComingAndGoing",
         {[](Scene& s) {
             std::vector<GameObject*> pool;
             for (int i = 0; i < 120; ++i) {
                 GameObject* o = s.Make("Pooled" + std::to_string(i));
                 o->AddComponent<Round>();
                 // Gives 40 of the 120 objects a second shape, so the list for Shape holds objects
                 // with one entry and objects with two.
                 if (i % 3 == 0) o->AddComponent<Square>();
                 pool.push_back(o);
             }
             // A fixed seed repeats the same sequence in every run, so a failing round can be
             // reproduced.
             std::uint32_t state = 7;
             for (int round = 0; round < 40; ++round) {
                 for (GameObject* o : pool) {
                     // Unsigned arithmetic wraps around at 32 bits, which is well defined and what
                     // this generator relies on.
                     state = state * 1664525u + 1013904223u;
                     // Uses the top byte because the low bits of such a generator repeat after a
                     // short period. About a third of the pool changes in each round.
                     if ((state >> 24) % 3 == 0) o->SetActive(!o->activeSelf());
                 }
                 // Happens in rounds 9, 19, 29 and 39, so a whole subtree leaves and returns twice
                 // and B ends up active again.
                 if (round % 10 == 9) s.object["B"]->SetActive(!s.object["B"]->activeSelf());
                 // Checked inside the step as well, since the check after it would see only the
                 // result of the last round.
                 ExpectAllListed(s.engine, "pool round " + std::to_string(round));
             }
         }}},
    };
}

class ComponentListsTest : public testing::TestWithParam<ListCase> {};

TEST_P(ComponentListsTest, MatchAWalkOverTheScene) {
    // The scene keeps a reference to this engine, so the engine is declared first and destroyed
    // last.
    engine::Engine engine;
    Scene scene(engine);
    const ListCase& c = GetParam();
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        c.steps[i](scene);
        // Steps are counted from 1 here, so a message saying step 2 means c.steps[1].
        ExpectAllListed(engine, "after step " + std::to_string(i + 1));
    }
}

// The case names become part of the test names, so they have to be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(SceneChanges, ComponentListsTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

TEST(ComponentListsOrderTest, FollowCreationOrderOfObjectsThenComponentOrder) {
    engine::Engine engine;
    GameObject* older = engine.CreateGameObject("Older");
    GameObject* newer = engine.CreateGameObject("Newer");
    // The newer object gets its component first, so a list in the order of adding would start with
    // newerBadge. The expected order goes by object, then by component.
    Badge* newerBadge = newer->AddComponent<Badge>();
    Square* olderSquare = older->AddComponent<Square>();
    Badge* olderBadge = older->AddComponent<Badge>();
    std::vector<ITagged*> found;
    engine.FindObjectsOfType(found);
    const std::vector<ITagged*> expected{olderSquare, olderBadge, newerBadge};
    EXPECT_EQ(found, expected);

    older->SetActive(false);
    EXPECT_EQ(engine.FindObjectOfType<ITagged>(), newerBadge);
    older->SetActive(true);
    // On its return the older object takes its former place at the front again, instead of joining
    // at the end.
    EXPECT_EQ(engine.FindObjectOfType<ITagged>(), olderSquare);
}

// Notes what a lookup sees while it is being destroyed.
class Witness : public engine::Behaviour<Witness> {
public:
    // Writes through seen without checking it, so a test has to set the pointer before this
    // component is destroyed.
    void OnDestroy() override { *seen = engine().FindObjectOfType<Witness>(); }
    Witness** seen = nullptr;
};

TEST(ComponentListsOrderTest, ADestroyedComponentIsGoneForItsOwnOnDestroy) {
    engine::Engine engine;
    Witness* older = engine.CreateGameObject("Older")->AddComponent<Witness>();
    Witness* newer = engine.CreateGameObject("Newer")->AddComponent<Witness>();
    Witness* seen = nullptr;
    older->seen = &seen;
    // Were the older one still listed during its own OnDestroy, the lookup would return it, being
    // first in creation order. Getting the newer one proves it has already left the list.
    engine::Destroy(older);
    engine.Tick(0.01f);
    EXPECT_EQ(seen, newer);

    newer->seen = &seen;
    // Destroys the last witness without waiting for a frame. seen still points to newer from the
    // part above, so the null must come from this lookup.
    engine.DestroyImmediate(&newer->gameObject());
    EXPECT_EQ(seen, nullptr);
}

}  // namespace
