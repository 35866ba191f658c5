/*
 * Drives the look-of-the-world components frame by frame inside a running engine and checks what
 * they write to transforms, materials and global render settings. The fixtures build on one
 * another: a base one installs a fake ground as the current physics and resets global settings,
 * and others add a bending object, a fog camera or a page with a hero. Test bodies set the game
 * status and speed in Modules, run fixed steps or frames, then read the result. Modules,
 * RenderSettings, Screen and the current physics are shared globals, so a component must see its
 * settings before the frame that starts it.
 */
#include "GameStateFixture.h"

#include "engine/core/Layers.h"
#include "engine/core/PhysicsQueries.h"
#include "engine/core/Screen.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/WorldBend.h"
#include "game/track/ChangeHeightFog.h"
#include "game/track/ChangeLightFence.h"
#include "game/track/CurvedController.h"
#include "game/track/RotateSkyBox.h"
#include "game/track/Rotators.h"
#include "game/track/ShadowFixed.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using engine::Vector3;

// A flat ground at `groundY` on one layer, or no ground at all; remembers every ray asked.
class FakeGround : public engine::PhysicsQueries {
public:
    struct Cast {
        Vector3 origin, direction;
        float maxDistance;
        unsigned layerMask;
    };

    // Does nothing, so a caller's list stays as it was.
    void OverlapSphere(const Vector3&, float, unsigned, std::vector<engine::GameObject*>&) override {}
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, unsigned layerMask,
                 engine::RaycastHit& hit) override {
        // The ray is stored before any test for a miss, so an empty list proves that no ray was
        // asked, not merely that none hit.
        casts.push_back({origin, direction, maxDistance, layerMask});
        // A ray must share a layer bit with the ground and point downwards. Level and rising rays
        // miss, which also keeps the division below away from zero.
        if (!present || (layerMask & groundMask) == 0 || direction.y >= 0.0f) return false;
        // Solves origin.y + t * direction.y = groundY. From y = 2 straight down to ground at -10
        // this gives 12. A negative result means the origin is already under the ground, and that
        // counts as a miss.
        const float distance = (origin.y - groundY) / -direction.y;
        if (distance < 0.0f || distance > maxDistance) return false;
        hit.point = origin + direction * distance;
        hit.distance = distance;
        return true;
    }

    bool present = true;
    float groundY = 0.0f;
    // Zero matches no layer, so a fresh FakeGround is never hit until a mask is set.
    unsigned groundMask = 0;
    std::vector<Cast> casts;
};

// Angle of the turn that leads from one rotation to the other. A quaternion and its negative are
// the same rotation, hence the absolute value; the cap at 1 keeps rounding from handing acos a
// value that yields NaN. A dot of cos 9 degrees gives 18 degrees.
float DegreesBetween(const engine::Quaternion& a, const engine::Quaternion& b) {
    const float d = std::min(1.0f, std::abs(glm::dot(a, b)));
    return 2.0f * std::acos(d) * engine::Mathf::Rad2Deg;
}

class WorldLookTest : public GameStateTest {
protected:
    WorldLookTest() {
        engine::RenderSettings::Reset();
        // The mask is built from the layer's name, and tests copy it into the components under
        // test so that both sides agree on the layer.
        ground.groundMask = engine::Layers::GetMask({"KVL-Terrain"});
        engine::PhysicsQueries::SetCurrent(&ground);
    }
    ~WorldLookTest() override {
        // The pointer is cleared here because the ground member is destroyed right after this
        // body, while the global would still point at it.
        engine::PhysicsQueries::SetCurrent(nullptr);
        // The speed line test changes the screen size, so the portrait size is put back for
        // whichever test runs next.
        engine::Screen::SetResolution(480, 800);
        engine::RenderSettings::Reset();
    }

    // One fixed step per call, then the frame's update.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) Frame(engine::Time::fixedDeltaTime());
    }

    engine::GameObject* Make(std::string name, engine::GameObject* parent = nullptr) {
        return engine.CreateGameObject(std::move(name), parent);
    }

    FakeGround ground;
};

// ---- Horizon curvature ----

struct BendChannel {
    const char* name;
    engine::Vector2 CurvedController::*rateRange;
    float CurvedController::*minBound;
    float CurvedController::*maxBound;
    bool CurvedController::*running;
    float CurvedController::*rate;
    float engine::WorldBend::*value;
};

const BendChannel kChannels[] = {
    {"xBend", &CurvedController::speedXBend, &CurvedController::minXBend, &CurvedController::maxXBend,
     &CurvedController::mesRunXBend, &CurvedController::valueXBend, &engine::WorldBend::xBend},
    {"yBend", &CurvedController::speedYBend, &CurvedController::minYBend, &CurvedController::maxYBend,
     &CurvedController::mesRunYBend, &CurvedController::valueYBend, &engine::WorldBend::yBend},
    {"xBias", &CurvedController::speedXBias, &CurvedController::minXBias, &CurvedController::maxXBias,
     &CurvedController::mesRunXBias, &CurvedController::valueXBias, &engine::WorldBend::xBias},
    {"yBias", &CurvedController::speedYBias, &CurvedController::minYBias, &CurvedController::maxYBias,
     &CurvedController::mesRunYBias, &CurvedController::valueYBias, &engine::WorldBend::yBias},
};

class CurvatureTest : public WorldLookTest {
protected:
    struct Curvature {
        engine::WorldBend* bend;
        CurvedController* curved;
        // Exact comparison is intended: a channel that has not moved still holds the zero it began
        // with.
        bool Flat() const {
            return bend->xBend == 0.0f && bend->yBend == 0.0f && bend->xBias == 0.0f && bend->yBias == 0.0f;
        }
    };
    // A bending object with bounds of +-1 on every channel; it starts on the next frame.
    Curvature MakeCurvature() {
        auto* object = Make("Curvature");
        // Braces evaluate left to right, so the WorldBend is on the object before the
        // CurvedController is added. Swapping the members of Curvature would swap that order too.
        Curvature c{object->AddComponent<engine::WorldBend>(), object->AddComponent<CurvedController>()};
        for (const BendChannel& channel : kChannels) {
            c.curved->*channel.minBound = -1.0f;
            c.curved->*channel.maxBound = 1.0f;
        }
        return c;
    }
};

// Both conditions are needed, so three rows switch one of them off and the last has both on. With
// the setting at 0 the object even deactivates itself, which the activeSelf check covers.
TEST_F(CurvatureTest, DriftsOnlyInPlayWithTheSettingOn) {
    struct Case {
        int curvedWorld;
        StatusGame status;
        bool drifts;
    } cases[] = {
        {0, StatusGame::play, false},
        {1, StatusGame::menu, false},
        {1, StatusGame::flyScene, false},
        {1, StatusGame::play, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "curvedWorld " << c.curvedWorld << ", " << ToString(c.status));
        Modules::curvedWorld = c.curvedWorld;
        Modules::statusGame = c.status;
        Curvature curvature = MakeCurvature();  // the setting is read when it starts
        Steps(40);
        EXPECT_EQ(!curvature.Flat(), c.drifts);
        EXPECT_EQ(curvature.curved->gameObject().activeSelf(), c.curvedWorld != 0);
        // Removed at once so that the next row starts a new object under its own setting, with no
        // earlier one still running.
        engine.DestroyImmediate(&curvature.curved->gameObject());
    }
}

// With both bounds at zero a channel cannot move. Odd steps draw a rate and mark it running; even
// steps try to move, meet the bound and stop it, so the flag alternates true, false, true over the
// eight steps while the value stays at zero.
TEST_F(CurvatureTest, ChannelPinnedAtZeroStopsOnEveryStepAfterStarting) {
    auto [bend, curved] = MakeCurvature();
    for (const BendChannel& c : kChannels) {
        curved->*c.minBound = 0.0f;
        curved->*c.maxBound = 0.0f;
    }
    Modules::statusGame = StatusGame::play;
    for (int step = 1; step <= 8; ++step) {
        Steps(1);
        for (const BendChannel& c : kChannels) {
            SCOPED_TRACE(::testing::Message() << c.name << " step " << step);
            EXPECT_EQ(curved->*c.running, step % 2 == 1);
            EXPECT_EQ(bend->*c.value, 0.0f);
        }
    }
}

// Traces one channel through a whole run: draw, two moves, then the stop. The rate is 0.01 x 1.5 =
// 0.015 per step, so the value goes 0, 0.015, 0.03, and the next move to 0.045 is cut to 0.035.
// The bound is no multiple of the rate, which tells a cut value from one that merely arrived
// there.
TEST_F(CurvatureTest, EachChannelMovesAtItsRateTimesGameSpeedUntilABound) {
    Modules::statusGame = StatusGame::play;
    Modules::speedGame = 1.5f;
    for (const BendChannel& channel : kChannels) {
        for (float sign : {1.0f, -1.0f}) {
            SCOPED_TRACE(::testing::Message() << channel.name << (sign > 0 ? " up" : " down"));
            auto [bend, curved] = MakeCurvature();
            // The other channels get a rate of zero, so any movement in them would mean that
            // channels are mixed up.
            for (const BendChannel& other : kChannels) curved->*other.rateRange = {0.0f, 0.0f};
            // Equal ends leave the random draw one possible result, which makes the expected
            // values exact.
            curved->*channel.rateRange = {0.01f * sign, 0.01f * sign};
            curved->*channel.minBound = -0.035f;
            curved->*channel.maxBound = 0.035f;

            Steps(1);  // draws the rate; no move yet
            EXPECT_FLOAT_EQ(curved->*channel.rate, 0.015f * sign);
            EXPECT_EQ(bend->*channel.value, 0.0f);
            Steps(2);
            EXPECT_NEAR(bend->*channel.value, 0.03f * sign, 1e-6f);
            EXPECT_TRUE(curved->*channel.running);
            Steps(1);  // would pass the bound
            EXPECT_FLOAT_EQ(bend->*channel.value, 0.035f * sign);
            EXPECT_FALSE(curved->*channel.running);

            for (const BendChannel& other : kChannels) {
                if (&other == &channel) continue;
                EXPECT_EQ(bend->*other.value, 0.0f) << other.name;
            }
            engine.DestroyImmediate(&curved->gameObject());
        }
    }
}

TEST_F(CurvatureTest, DrawnRatesSpreadOverTheirRangeScaledBySpeed) {
    auto [bend, curved] = MakeCurvature();
    Modules::statusGame = StatusGame::play;
    Modules::speedGame = 0.5f;
    float lowest = 1.0f, highest = -1.0f;
    for (int i = 0; i < 200; ++i) {
        // A stopped channel draws a new rate on its next step, so clearing the flag by hand gives
        // 200 x 4 = 800 draws without waiting for bounds to be reached.
        for (const BendChannel& c : kChannels) curved->*c.running = false;
        Steps(1);
        for (const BendChannel& c : kChannels) {
            lowest = std::min(lowest, curved->*c.rate);
            highest = std::max(highest, curved->*c.rate);
        }
    }
    // The first pair checks that no draw leaves the range: 0.01 x 0.5 = 0.005 either way. The
    // second pair checks that draws come near both ends, which 800 evenly spread ones practically
    // always do.
    EXPECT_GE(lowest, -0.005f);
    EXPECT_LE(highest, 0.005f);
    EXPECT_LT(lowest, -0.004f);
    EXPECT_GT(highest, 0.004f);
}

// ---- Fog during the balloon flight ----

class FogTest : public WorldLookTest {
protected:
    FogTest() {
        runner = Make("Runner");
        Modules::mainCharacter = runner;
        fog = Make("MainCamera")->AddComponent<ChangeHeightFog>();
        // The backdrop member is declared last but has its own initializer, so it already exists
        // when this constructor body runs.
        fog->matBGFakeCity = backdrop;
        fog->colorOrigin = {0.8f, 0.7f, 0.6f, 1.0f};
    }
    // The height is set before the step, so the fog of that same frame already reflects it.
    void FlyAt(float height) {
        runner->transform().SetPosition({0.0f, height, 0.0f});
        Steps(1);
    }
    float fogStart() const { return engine::RenderSettings::Current().fogStartDistance; }
    float fogEnd() const { return engine::RenderSettings::Current().fogEndDistance; }

    engine::GameObject* runner;
    ChangeHeightFog* fog;
    engine::MaterialPtr backdrop = engine::MakeMaterial("FakeCity", engine::ShaderKind::Unlit);
};

// The rows follow the factor 1 - height / 50, held at zero from 50 upwards. At 25 it is 0.5, so 70
// and 130 become 35 and 65. At 40 it is 0.2, giving 14 for the start, while the end would be 26
// and stays at 30.
TEST_F(FogTest, ClosesInAndFadesTheBackdropWithHeight) {
    struct Case {
        float height, start, end, alpha;
    } cases[] = {
        {0.0f, 70.0f, 130.0f, 1.0f},
        {25.0f, 35.0f, 65.0f, 0.5f},
        {40.0f, 14.0f, 30.0f, 0.2f},  // the end distance reaches its floor first
        {50.0f, 0.0f, 30.0f, 0.0f},
        {80.0f, 0.0f, 30.0f, 0.0f},
    };
    Modules::statusGame = StatusGame::flyScene;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "height " << c.height);
        FlyAt(c.height);
        EXPECT_NEAR(fogStart(), c.start, 1e-4f);
        EXPECT_NEAR(fogEnd(), c.end, 1e-4f);
        EXPECT_NEAR(backdrop->color.a, c.alpha, 1e-6f);
        // Red and blue must still equal colorOrigin, because the fade may touch nothing but alpha.
        EXPECT_FLOAT_EQ(backdrop->color.r, 0.8f);
        EXPECT_FLOAT_EQ(backdrop->color.b, 0.6f);
    }
}

TEST_F(FogTest, LeftAloneOutsideTheFlightOrWithoutRunner) {
    Modules::statusGame = StatusGame::play;
    FlyAt(25.0f);
    EXPECT_EQ(fogStart(), 70.0f);
    EXPECT_EQ(backdrop->color.a, 1.0f);

    Modules::statusGame = StatusGame::flyScene;
    // FlyAt still moves the object through the fixture's own pointer, so the height does change;
    // the fog merely has no main character to read it from.
    Modules::mainCharacter = nullptr;
    FlyAt(25.0f);
    EXPECT_EQ(fogStart(), 70.0f);
    EXPECT_EQ(fogEnd(), 130.0f);
}

TEST_F(FogTest, ResetRestoresTheGroundLook) {
    // Values other than the usual 70 and 130 show that the reset reads this field rather than
    // fixed numbers.
    fog->fogOrigin = {60.0f, 120.0f};
    Modules::statusGame = StatusGame::flyScene;
    FlyAt(45.0f);
    // Without this the checks after the reset could pass on fog that had never moved.
    ASSERT_LT(fogStart(), 60.0f);

    fog->ResetValue();
    EXPECT_EQ(fogStart(), 60.0f);
    EXPECT_EQ(fogEnd(), 120.0f);
    EXPECT_EQ(backdrop->color, fog->colorOrigin);
}

// ---- Traffic lights ----

TEST_F(WorldLookTest, TrafficLightCyclesThroughItsColoursAtRandomIntervals) {
    struct Case {
        bool withYellow;
        std::vector<std::string> shown;
    } cases[] = {
        {true, {"green", "yellow", "red", "green", "yellow", "red", "green"}},
        {false, {"green", "red", "green", "red", "green", "red", "green"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.withYellow ? "with yellow" : "without yellow");
        auto* object = Make("TrafficLight");
        auto* mesh = object->AddComponent<engine::MeshRenderer>();
        auto* light = object->AddComponent<ChangeLightFence>();
        light->lightRed = engine::MakeMaterial("red", engine::ShaderKind::Unlit);
        light->lightGreen = engine::MakeMaterial("green", engine::ShaderKind::Unlit);
        // A light whose yellow material stays null goes straight from green to red.
        if (c.withYellow) light->lightYellow = engine::MakeMaterial("yellow", engine::ShaderKind::Unlit);
        light->myMesh = mesh;

        const float frame = 0.05f;
        Frame(frame);
        ASSERT_TRUE(mesh->material);
        EXPECT_EQ(mesh->material->name, "red");
        EXPECT_TRUE(light->lightRedNow);

        std::vector<std::string> shown;
        // Seeded with the time of the first frame, so seven changes give seven intervals and the
        // opening red is measured as well.
        std::vector<double> changedAt{engine.time().time};
        engine::Material* last = mesh->material.get();
        while (shown.size() < c.shown.size()) {
            Frame(frame);
            // Ends the loop if the light gets stuck. The limit is twice the longest interval
            // allowed below.
            ASSERT_LT(engine.time().time - changedAt.back(), 20.0) << "the light stopped changing";
            if (mesh->material.get() == last) continue;
            last = mesh->material.get();
            shown.push_back(last->name);
            changedAt.push_back(engine.time().time);
        }
        EXPECT_EQ(shown, c.shown);

        double shortest = 1e9, longest = 0.0;
        for (std::size_t i = 1; i < changedAt.size(); ++i) {
            shortest = std::min(shortest, changedAt[i] - changedAt[i - 1]);
            longest = std::max(longest, changedAt[i] - changedAt[i - 1]);
        }
        // A change is noticed at the end of a frame, so a measured interval can be off by up to
        // one frame of 0.05 s from the drawn 5 to 10 s.
        EXPECT_GE(shortest, 5.0 - frame);
        EXPECT_LE(longest, 10.0 + frame);
        EXPECT_GT(longest - shortest, 0.5) << "every interval drawn alike";
        engine.DestroyImmediate(object);
    }
}

// ---- Sky ----

TEST_F(WorldLookTest, SkyTurnsWithGameTimeUnlessEffectsAreMinimal) {
    struct Case {
        int reducedEffect;
        bool turns;
    } cases[] = {{0, true}, {1, true}, {2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "reducedEffect " << c.reducedEffect);
        Modules::reducedEffect = c.reducedEffect;
        auto* sky = Make("Sky")->AddComponent<RotateSkyBox>();
        sky->myMatSky = engine::MakeMaterial("Sky", engine::ShaderKind::Sky);
        sky->speed = 3.0f;
        Advance(1.5f);
        if (c.turns) {
            // The angle follows the engine's clock, not the age of the sky object. The clock runs
            // on from case to case, so the second sky turns further than its own 1.5 s x 3 = 4.5
            // degrees.
            EXPECT_NEAR(sky->myMatSky->GetFloat("_Rotation"), engine::Time::time() * 3.0f, 1e-3f);
        } else {
            // The property must be absent altogether, which is stricter than being zero: nothing
            // was ever written to the material.
            EXPECT_FALSE(sky->myMatSky->HasFloat("_Rotation"));
        }
        engine.DestroyImmediate(&sky->gameObject());
    }
}

// ---- Blob shadow ----

class ShadowTest : public WorldLookTest {
protected:
    ShadowTest() { Build(); }

    // The two pages in the page table (main shown), a hidden shadow template and a hero whose
    // probe point is 2 units above it.
    void Build() {
        mainPage = Make("ContainMainGame");
        highScorePage = Make("ContainHighScore");
        highScorePage->SetActive(false);
        // Build can run more than once in a test, and the table would otherwise still list pages
        // that have been destroyed.
        Modules::pages.Clear();
        Modules::pages.AddPage("home", *mainPage, nullptr);
        Modules::pages.AddPage("newBest", *highScorePage, nullptr);

        template_ = Make("FakeShadow");
        template_->SetActive(false);  // kept aside, as templates are

        hero_ = Make("Hero");  // beside the pages, as the runner is in the game
        hero_->transform().SetPosition({1.0f, 0.0f, 3.0f});
        probe = Make("PointRaycast", hero_);
        // With the hero at (1, 0, 3) the ray should start at (1, 2, 3).
        probe->transform().localPosition = {0.0f, 2.0f, 0.0f};
        shadow = hero_->AddComponent<ShadowFixed>();
        shadow->fakeShadow = template_;
        shadow->pointRaycast = probe;
        shadow->colliderAllow = ground.groundMask;
    }
    // Leaves the object pointers dangling until Build sets them again, so the two are called as a
    // pair. Old rays are dropped so that the next check sees those of the new scene.
    void TearDownScene() {
        for (engine::GameObject* object : {mainPage, highScorePage, template_, hero_}) engine.DestroyImmediate(object);
        ground.casts.clear();
    }
    // Null until a frame has found ground under a shown page, and null again after RemoveShadow.
    engine::GameObject* copy() const { return shadow->shadowShow.get(); }

    engine::GameObject* mainPage;
    engine::GameObject* highScorePage;
    engine::GameObject* hero_;
    engine::GameObject* template_;
    engine::GameObject* probe;
    ShadowFixed* shadow;
};

TEST_F(ShadowTest, LiesOnTheGroundBelowUnderTheShownPage) {
    for (bool onHighScore : {false, true}) {
        SCOPED_TRACE(onHighScore ? "high-score page" : "main page");
        TearDownScene();
        // The previous pass leaves the ground at -10, so it is raised again before the new scene
        // is built.
        ground.groundY = 0.0f;
        Build();
        if (onHighScore) Modules::pages.Open("newBest");
        engine::GameObject* expectedPage = onHighScore ? highScorePage : mainPage;

        Frame();
        engine::GameObject* first = copy();
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(first->activeSelf());
        EXPECT_EQ(first->transform().parent(), &expectedPage->transform());
        // The shadow floats 0.1 above the point that was hit: y = 0.1 over ground at 0, and -9.9
        // after the ground drops to -10.
        EXPECT_NEAR(glm::distance(first->transform().position(), Vector3(1.0f, 0.1f, 3.0f)), 0.0f, 1e-5f);

        ASSERT_FALSE(ground.casts.empty());
        const FakeGround::Cast& cast = ground.casts.back();
        EXPECT_EQ(cast.origin, Vector3(1.0f, 2.0f, 3.0f));
        EXPECT_EQ(cast.direction, Vector3(0.0f, -1.0f, 0.0f));
        EXPECT_EQ(cast.maxDistance, 50.0f);
        EXPECT_EQ(cast.layerMask, shadow->colliderAllow);

        ground.groundY = -10.0f;  // lower ground
        Frame();
        Frame();
        EXPECT_EQ(copy(), first) << "the shadow is made once";
        // Counting children catches a second copy that the shadow no longer refers to, which
        // comparing pointers alone would miss.
        EXPECT_EQ(expectedPage->transform().childCount(), 1);  // the copy alone
        EXPECT_NEAR(first->transform().position().y, -9.9f, 1e-5f);
    }
}

TEST_F(ShadowTest, HiddenWithoutAllowedGroundWithinReach) {
    // A ray reaches 50 units. From 60 above the ground it misses and no copy is made; from 30 it
    // hits, and the copy made then is what the gaps below must hide.
    probe->transform().localPosition = {0.0f, 60.0f, 0.0f};
    Frame();
    EXPECT_EQ(copy(), nullptr);

    probe->transform().localPosition = {0.0f, 30.0f, 0.0f};
    Frame();
    ASSERT_NE(copy(), nullptr);
    ASSERT_TRUE(copy()->activeSelf());

    struct Case {
        const char* name;
        std::function<void()> makeGap;
    } gaps[] = {
        {"no ground", [this] { ground.present = false; }},
        {"ground beyond reach", [this] { ground.groundY = -30.0f; }},
        {"ground on another layer", [this] { shadow->colliderAllow = 1u; }},
        {"no physics", [] { engine::PhysicsQueries::SetCurrent(nullptr); }},
    };
    for (const Case& gap : gaps) {
        SCOPED_TRACE(gap.name);
        gap.makeGap();
        Frame();
        EXPECT_FALSE(copy()->activeSelf());

        // Assigning a fresh object resets height, presence and recorded rays but keeps the address
        // that the engine holds. The mask returns to zero as well, so it has to be set again.
        // Undoing each gap lets the next one be tested alone.
        ground = FakeGround{};  // solid ground again
        ground.groundMask = engine::Layers::GetMask({"KVL-Terrain"});
        engine::PhysicsQueries::SetCurrent(&ground);
        shadow->colliderAllow = ground.groundMask;
        Frame();
        EXPECT_TRUE(copy()->activeSelf());
    }
}

TEST_F(ShadowTest, BonusRoadHidesIt) {
    Frame();
    ASSERT_NE(copy(), nullptr);
    Modules::statusGame = StatusGame::bonusEffect;
    Frame();
    EXPECT_FALSE(copy()->activeSelf());
    Modules::statusGame = StatusGame::play;
    Frame();
    EXPECT_TRUE(copy()->activeSelf());
}

TEST_F(ShadowTest, DoesNothingWhileNeitherPageIsShown) {
    // Done before the first frame, so both the fixture's hero and the loose one start with neither
    // page showing.
    mainPage->SetActive(false);
    auto* loose = Make("LooseHero");
    auto* looseShadow = loose->AddComponent<ShadowFixed>();
    looseShadow->fakeShadow = template_;
    looseShadow->colliderAllow = ground.groundMask;
    Frame();
    Frame();
    EXPECT_TRUE(ground.casts.empty());
    EXPECT_EQ(looseShadow->shadowShow.get(), nullptr);
}

TEST_F(ShadowTest, RemoveAndToggleTheCopy) {
    // Both calls come before any frame has run, so they must cope with a missing copy.
    shadow->SetActiveShadow(true);  // nothing to show yet
    shadow->RemoveShadow();
    EXPECT_EQ(copy(), nullptr);

    Frame();
    // A Ref turns false once its object is destroyed, so it can be tested later, where a raw
    // pointer would dangle.
    engine::Ref<engine::GameObject> first = copy();
    ASSERT_TRUE(first);
    shadow->SetActiveShadow(false);
    EXPECT_FALSE(first->activeSelf());
    shadow->SetActiveShadow(true);
    EXPECT_TRUE(first->activeSelf());

    shadow->RemoveShadow();
    EXPECT_EQ(copy(), nullptr);
    // RemoveShadow empties the reference at once, but the old object is checked after a further
    // frame. That same frame finds the ground again and makes a new copy.
    Frame();
    EXPECT_FALSE(first) << "the old copy is destroyed";
    ASSERT_NE(copy(), nullptr) << "a new one is made while the page is shown";
}

// ---- Rotators ----

TEST_F(WorldLookTest, QuadsTurnAboutTheirZAxisEveryFixedStep) {
    auto* quads = Make("Quads")->AddComponent<RotateQuads>();
    quads->speedRotate = 90.0f;
    quads->transform().localRotation = engine::Euler(30.0f, 0.0f, 0.0f);
    Steps(10);  // 10 x 0.02 s x 90 deg/s
    // The turn is multiplied on the right, so it goes about the quad's own tilted Z axis. The
    // other order would turn it about the parent's axis.
    const engine::Quaternion expected = engine::Euler(30.0f, 0.0f, 0.0f) * engine::Euler(0.0f, 0.0f, 18.0f);
    EXPECT_LT(DegreesBetween(quads->transform().localRotation, expected), 0.1f);
}

TEST_F(WorldLookTest, BoardModelTurnsOnlyWhileAskedAndStopsAtItsRestingAngle) {
    auto* model = Make("Board")->AddComponent<RotateZModels>();
    model->originAngle = {0.0f, 40.0f, 0.0f};
    Steps(5);
    // The resting angle must not be applied before the first stop; until then the model keeps the
    // identity rotation, written with w first.
    EXPECT_LT(DegreesBetween(model->transform().localRotation, engine::Quaternion(1, 0, 0, 0)), 0.1f);

    model->StartRotate();
    Steps(5);
    // Five steps of 0.02 s give 0.1 s, so 10 degrees means a default rate of 100 degrees per
    // second.
    EXPECT_LT(DegreesBetween(model->transform().localRotation, engine::Euler(0, 0, 10.0f)), 0.1f);

    model->StopRotate();
    Steps(5);
    // Stopping replaces the rotation with originAngle outright: the 10 degrees about Z are gone,
    // and further steps add nothing.
    EXPECT_LT(DegreesBetween(model->transform().localRotation, engine::Euler(0, 40.0f, 0)), 0.1f);
}

// The rows fit yaw = -120 - n + q x n x 5 / 3, where n is numChange and q is width / height in
// whole numbers, with the result held at its q = 1 value. For 1280x720 and n = 6, q is 1 and the
// yaw is -120 - 6 + 10 = -116. A height of zero counts as q = 0 instead of dividing.
TEST_F(WorldLookTest, SpeedLinesTiltForTheScreenShape) {
    struct Case {
        int width, height;
        float numChange, yaw;
    } cases[] = {
        {480, 800, 15.0f, -135.0f},   // portrait: quotient 0
        {800, 480, 15.0f, -110.0f},   // -120 - 15 + 25
        {800, 800, 15.0f, -110.0f},
        {1600, 480, 15.0f, -110.0f},  // quotient 3 gives -60, held at the flat end
        {480, 800, 6.0f, -126.0f},
        {1280, 720, 6.0f, -116.0f},   // -120 - 6 + 10
        {800, 0, 15.0f, -135.0f},     // a screen not yet sized
    };
    auto* lines = Make("ParSpeedFly")->AddComponent<RotateParticleSpeed>();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " numChange " << c.numChange);
        engine::Screen::SetResolution(c.width, c.height);
        lines->numChange = c.numChange;
        // One object serves all the rows, so this also shows that screen size and numChange are
        // read again on later frames, not just at the start.
        Frame();
        EXPECT_LT(DegreesBetween(lines->transform().localRotation, engine::Euler(0.0f, c.yaw, 0.0f)), 0.1f);
    }
}

}  // namespace
