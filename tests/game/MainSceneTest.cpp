// The main scene as the installers put it together: every part where the flow looks for it.
#include "GameStateFixture.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderSettings.h"
#include "game/content/GameScenes.h"
#include "game/content/MainGameScene.h"
#include "game/content/models/City.h"
#include "game/core/SceneLookup.h"
#include "game/runner/CameraController.h"
#include "game/runner/HeroController.h"
#include "game/track/ChangeHeightFog.h"
#include "game/track/ChangeLightFence.h"
#include "game/track/CurvedController.h"
#include "game/track/RotateSkyBox.h"

// Every test gets a freshly loaded main scene: the scenes are registered before LoadScene asks for
// one, and two frames run before a test body looks at it.
class MainSceneTest : public GameStateTest {
protected:
    MainSceneTest() {
        RegisterGameScenes(engine);
        engine.LoadScene(kMainGameScene);
        Frame();
        Frame();
    }
    template <class T>
    std::size_t Count() {
        // The pointers are gathered only to be counted; the size is the whole answer.
        std::vector<T*> found;
        engine.FindObjectsOfType(found);
        return found.size();
    }
};

TEST_F(MainSceneTest, EveryInstalledPartIsWhereTheFlowLooksForIt) {
    ASSERT_TRUE(OnMainCharacter<HeroController>());
    EXPECT_EQ(OnMainCharacter<HeroController>()->idHero, Modules::codeHeroUse);
    EXPECT_TRUE(OnMainCamera<CameraController>());
    EXPECT_EQ(Count<RotateSkyBox>(), 1u);
    EXPECT_EQ(Count<CurvedController>(), 1u);
    EXPECT_GE(Count<ChangeLightFence>(), 2u);
    EXPECT_EQ(Modules::audioSource.size(), 8u);
    auto* fog = OnMainCamera<ChangeHeightFog>();
    ASSERT_TRUE(fog);
    EXPECT_EQ(fog->matBGFakeCity, model::CityBackdropMaterial());
    EXPECT_FALSE(fog->enabled());  // until a balloon flight
}

// The home screen and the gallery show heroes of their own, and the pool of others is not the
// only object with effects: the runner and the pool are the objects the flow names, never the
// first part of that kind in the scene, and nothing once the named object is gone.
TEST_F(GameStateTest, TheRunnerAndThePoolAreTheNamedObjectsNotTheFirstFound) {
    struct Part : engine::Component {
        std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<Part>(*this); }
    };
    struct Case {
        const char* name;
        ObjectRef& named;
        Part* (*lookup)();
    };
    const Case cases[] = {
        {"main character", Modules::mainCharacter, [] { return OnMainCharacter<Part>(); }},
        {"pool of others", Modules::poolOthers, [] { return OnPoolOthers<Part>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* copy = engine::GameObject::Create("Copy");
        copy->AddComponent<Part>();
        engine::GameObject* named = engine::GameObject::Create("Named");
        Part* part = named->AddComponent<Part>();
        c.named = named;
        EXPECT_EQ(c.lookup(), part);
        engine.DestroyImmediate(named);
        EXPECT_EQ(c.lookup(), nullptr);
        engine.DestroyImmediate(copy);
    }
}

TEST_F(MainSceneTest, ABalloonFlightPullsTheFogInAndFadesTheCityBackdrop) {
    auto* fog = OnMainCamera<ChangeHeightFog>();
    ASSERT_TRUE(fog);
    Modules::SetStatusGame(StatusGame::flyScene);
    // At y = 25 the city's alpha should be near 0.5 and the fog's end near 65. The tolerances
    // leave room for what moves during the 0.1 s of frames.
    Modules::mainCharacter->transform().SetPosition({0.0f, 25.0f, 0.0f});  // half the fog's height
    fog->SetEnabled(true);
    Advance(0.1f);
    // This is the same material object the fog holds, as the test above checks, so its alpha shows
    // what the fog wrote.
    EXPECT_NEAR(model::CityBackdropMaterial()->color.a, 0.5f, 0.05f);
    EXPECT_NEAR(engine::RenderSettings::Current().fogEndDistance, 65.0f, 5.0f);
    // The material and the render settings are reached through static calls, so resetting them
    // also keeps the flight's values out of later tests.
    fog->ResetValue();
    EXPECT_FLOAT_EQ(model::CityBackdropMaterial()->color.a, 1.0f);
    EXPECT_FLOAT_EQ(engine::RenderSettings::Current().fogStartDistance, 70.0f);
}
