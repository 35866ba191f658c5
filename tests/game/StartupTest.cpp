/*
 * Checks what a launch leaves in the save store and how the loading screen hands over to the next
 * scene. The launch tests swap in a manual clock, add LoadDataGame to a new object and read the
 * counter and the reward stamps back. The loading tests put fakes in place of the terrain builder
 * and the transition, and advance time to just before and just after each deadline. The last test
 * follows the dots of the waiting text through a full cycle, a restart and being switched off.
 */
#include "GameStateFixture.h"

#include "engine/platform/Clock.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/startup/LoadController.h"
#include "game/startup/LoadController.h"
#include "game/startup/LoadDataGame.h"
#include "game/startup/TextLoading.h"
#include "game/localisation/AllLanguages.h"

#include <functional>
#include <utility>
#include <vector>

using engine::GameObject;

namespace {

// Builds nothing: StartBuild leaves a mark, and progress returns whatever the test last put in
// value, so the test decides when the build is finished.
class FakePool : public engine::Behaviour<FakePool>, public IPoolBuilder {
public:
    void StartBuild() override { started = true; }
    float progress() const override { return value; }
    bool started = false;
    float value = 0.0f;
};

// Counts the calls instead of setting a flag, so a transition closed again on a later frame would
// show as 2.
class FakeTransition : public engine::Behaviour<FakeTransition>, public ITransitionPanel {
public:
    void CallClose() override { ++closed; }
    int closed = 0;
};

}  // namespace

class LaunchTest : public GameStateTest {
protected:
    LaunchTest() { engine::Clock::Install(&clock); }
    // Takes the clock out before the member is destroyed, or the installed pointer would dangle.
    ~LaunchTest() override { engine::Clock::Install(nullptr); }
    void Launch() {
        // Resets the values in memory but not the store, so a second Launch acts like a new start
        // of the game that finds the earlier save.
        Modules::RestoreInitialValues();
        GameObject::Create("Data")->AddComponent<LoadDataGame>();
    }
    engine::ManualClock clock{{2026, 12, 23, 8, 0, 0}};
};

TEST_F(LaunchTest, FirstLaunchStampsTheRewardClocksOnce) {
    Launch();
    EXPECT_EQ(Modules::totalUseGame, 1);
    EXPECT_EQ(Modules::LoadOldDateTime("GetSkis"), (engine::LocalDateTime{2026, 12, 23, 8, 0, 0}));
    EXPECT_EQ(Modules::LoadOldDateTime("GetKey"), (engine::LocalDateTime{2026, 12, 23, 8, 0, 0}));

    // Two days on, a launch that stamped again would show 25 December.
    clock.Set({2026, 12, 25, 18, 0, 0});
    Launch();
    EXPECT_EQ(Modules::totalUseGame, 2);
    EXPECT_EQ(store->GetInt("SaveTotalUseGame", 0), 2);
    EXPECT_EQ(Modules::LoadOldDateTime("GetSkis"), (engine::LocalDateTime{2026, 12, 23, 8, 0, 0}));
}

TEST_F(LaunchTest, LaunchCounterStopsAtAThousand) {
    // From 998 and 999 a launch still counts one up; at 1000 it stays, in memory and in the store
    // alike.
    for (auto [stored, counted] : {std::pair{998, 999}, {999, 1000}, {1000, 1000}}) {
        store->SetInt("SaveTotalUseGame", stored);
        Launch();
        EXPECT_EQ(Modules::totalUseGame, counted);
        EXPECT_EQ(store->GetInt("SaveTotalUseGame", 0), counted);
    }
}

// A counter that does not read as a count was still written by an earlier launch: the reward
// clocks keep their time and the count goes on from the second launch.
TEST_F(LaunchTest, ADamagedLaunchCounterIsNoFirstLaunch) {
    const engine::LocalDateTime stamped{2026, 11, 2, 9, 30, 0};
    const std::vector<std::pair<const char*, std::function<void()>>> damage = {
        {"text", [&] { store->SetString("SaveTotalUseGame", "seven"); }},
        {"digits as text", [&] { store->SetString("SaveTotalUseGame", "12"); }},
        {"negative", [&] { store->SetInt("SaveTotalUseGame", -4); }},
        {"empty text", [&] { store->SetString("SaveTotalUseGame", ""); }},
    };
    for (const auto& [name, write] : damage) {
        SCOPED_TRACE(name);
        clock.Set(stamped);
        Modules::SaveNewDateTime("GetSkis");
        Modules::SaveNewDateTime("GetKey");
        write();
        store->Flush();
        // Later than the stamps, so a damaged counter taken for a first launch would show as 24
        // December in place of 2 November.
        clock.Set({2026, 12, 24, 8, 0, 0});
        Launch();
        EXPECT_EQ(Modules::totalUseGame, 2);
        EXPECT_EQ(store->GetInt("SaveTotalUseGame", 0), 2);
        EXPECT_EQ(Modules::LoadOldDateTime("GetSkis"), stamped);
        EXPECT_EQ(Modules::LoadOldDateTime("GetKey"), stamped);
        Launch();
        EXPECT_EQ(Modules::totalUseGame, 3);
    }
}

class LoadingScreenTest : public GameStateTest {
protected:
    LoadingScreenTest() {
        engine.RegisterScene("Next", [](engine::Engine& e) { e.CreateGameObject("NextSceneRoot"); });
        GameObject* poolObject = GameObject::Create("PoolTerrains");
        pool = poolObject->AddComponent<FakePool>();
        GameObject* panel = GameObject::Create("EffectPanel");
        transition = panel->AddComponent<FakeTransition>();
        // Starts switched off, so finding it active later proves that the controller switched it
        // on.
        panel->SetActive(false);
        GameObject* loader = GameObject::Create("Loader");
        bar = loader->AddComponent<engine::Image>();
        controller = loader->AddComponent<LoadController>();
        controller->nameSceneLoad = "Next";
        controller->poolTerrains = poolObject;
        controller->imgProgress = bar;
        controller->effectPanel = panel;
        controller->colorStart = {1, 0, 0, 1};
        controller->colorEnd = {0, 0, 1, 1};
    }
    FakePool* pool;
    FakeTransition* transition;
    engine::Image* bar;
    LoadController* controller;
};

TEST_F(LoadingScreenTest, AFinishedPoolStillShowsTheTransitionBeforeTheScene) {
    pool->value = 1.0f;
    controller->CallStart();
    EXPECT_EQ(Modules::poolTerrains.get(), controller->poolTerrains.get());
    // The build starts between 0.99 and 1.04 s, even for a pool that reports 1 from the outset.
    // The transition closes within that same step, and the scene follows more than 1.1 s but at
    // most 1.3 s later.
    Advance(0.99f);
    EXPECT_FALSE(pool->started);
    Advance(0.05f);
    EXPECT_TRUE(pool->started);
    EXPECT_EQ(bar->fillAmount, 1.0f);
    EXPECT_EQ(bar->color, (engine::Color{0, 0, 1, 1}));
    EXPECT_EQ(transition->closed, 1);
    EXPECT_TRUE(transition->gameObject().activeSelf());
    Advance(1.1f);
    EXPECT_NE(engine.activeSceneName(), "Next");
    Advance(0.2f);
    EXPECT_EQ(engine.activeSceneName(), "Next");
}

TEST_F(LoadingScreenTest, TheBarFollowsTheBuilder) {
    controller->CallStart();
    Advance(1.05f);
    pool->value = 0.5f;
    Advance(0.05f);
    EXPECT_EQ(bar->fillAmount, 0.5f);
    // Half of the way from red to blue, matching the fill of 0.5.
    EXPECT_EQ(bar->color, (engine::Color{0.5f, 0, 0.5f, 1}));
    EXPECT_EQ(transition->closed, 0);
    pool->value = 1.0f;
    Advance(0.05f);
    EXPECT_EQ(transition->closed, 1);
}

TEST_F(GameStateTest, LoadingTextCyclesItsDots) {
    GameObject* panel = GameObject::Create("Waiting");
    auto* label = panel->AddComponent<engine::Text>();
    auto* loading = panel->AddComponent<TextLoading>();
    loading->textLoading = label;
    Modules::indexLanguage = 2;
    loading->CallStart();
    const std::string word = AllLanguages::topLoading[2];
    std::vector<std::string> shown;
    Advance(0.3f);
    shown.push_back(label->text);
    // The samples fall at 0.3, 1.3, 2.3, 3.3 and 4.3 s, away from the moments when the text
    // changes. The cycle has four steps: one, two and three dots, then the bare word.
    for (int i = 0; i < 4; ++i) {
        Advance(1.0f);
        shown.push_back(label->text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{word + ".", word + "..", word + "...", word, word + "."}));

    loading->CallStart();  // a restart begins again without doubling the steps
    Advance(0.3f);
    EXPECT_EQ(label->text, word + ".");
    Advance(1.0f);
    EXPECT_EQ(label->text, word + "..");

    // Switched off either way, it stops where it was and stays stopped when switched back on.
    for (const bool wholeObject : {false, true}) {
        SCOPED_TRACE(wholeObject ? "object deactivated" : "component disabled");
        loading->CallStart();
        Advance(0.3f);
        wholeObject ? panel->SetActive(false) : loading->SetEnabled(false);
        // Left running, it would show three dots by now.
        Advance(2.0f);
        EXPECT_EQ(label->text, word + ".");
        wholeObject ? panel->SetActive(true) : loading->SetEnabled(true);
        Advance(2.0f);
        EXPECT_EQ(label->text, word + ".");
    }
}
