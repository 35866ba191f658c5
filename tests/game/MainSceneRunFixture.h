#pragma once
// The real main scene of a returning player (the first-run guide done) on an in-memory store,
// with the track catalogue, physics and the interface: what the scenarios of a run drive.
#include "GameStateFixture.h"

#include "engine/core/AssetPaths.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/UiSystem.h"
#include "game/content/GameScenes.h"
#include "game/content/MainGameScene.h"
#include "game/core/Modules.h"
#include "game/track/TerrainCatalogue.h"
#include "game/ui/MessageBonusFirst.h"
#include "game/ui/MessageSaveMe.h"
#include "game/ui/PageAchievement.h"
#include "game/ui/PageHighScore.h"
#include "game/ui/PageMainGame.h"
#include "game/core/SceneLookup.h"

#include <gtest/gtest.h>

#include <functional>

class MainSceneRunTest : public GameStateTest {
protected:
    // `beforeLoad` runs on the fresh game state and store before the scene wakes: what an
    // earlier launch left saved, the score server's address.
    explicit MainSceneRunTest(const std::function<void()>& beforeLoad = {}) {
        auto load = LoadTerrainCatalogue(engine::AssetPaths::Resolve("track"));
        EXPECT_TRUE(load.catalogue) << load.error;
        if (load.catalogue) TerrainCatalogue::Current() = std::move(*load.catalogue);
        Modules::gameGuide = "NO";
        Modules::SaveGameGuide();
        if (beforeLoad) beforeLoad();
        RegisterGameScenes(engine);
        engine.LoadScene(kMainGameScene);
        Frame();
        Frame();
    }
    ~MainSceneRunTest() override { TerrainCatalogue::Current() = savedCatalogue; }

    // Taps to play and waits until the run has begun (the camera's swing, the runner's start).
    void StartRun() {
        FindPart<PageMainGame>()->ClickPlayGame(true);
        for (int frame = 0; frame < 60 * 5 && Modules::statusGame != StatusGame::play; ++frame) Frame();
    }

    // After a crash: waits for the offer to continue, declines it and leaves what follows (the
    // first run's bonus, the new-best page, the results page) as a player does, up to the home
    // screen.
    void DeclineTheOfferAndGoHome() {
        for (int frame = 0; frame < 60 * 5 && !Modules::pages.Shown(page_name::kSaveMe); ++frame) Frame();
        ASSERT_TRUE(Modules::pages.Shown(page_name::kSaveMe)) << "no offer to continue after the crash";
        Modules::pages.Root(page_name::kSaveMe)->GetComponent<MessageSaveMe>()->PanelOutsideClick();
        if (Modules::pages.Shown(page_name::kBonusFirst))
            Modules::pages.Root(page_name::kBonusFirst)->GetComponent<MessageBonusFirst>()->ButtonCloseBox();
        if (Modules::pages.Shown(page_name::kHighScore))
            Modules::pages.Root(page_name::kHighScore)->GetComponent<PageHighScore>()->TapToContinue();
        Frame();
        if (auto* results = FindPart<PageAchievement>(); results && results->Shown()) results->ButtonGoHomeClick();
        Frame();
    }

    engine::PhysicsWorld physics{engine};
    engine::UiSystem ui{engine};
    TerrainCatalogue savedCatalogue = TerrainCatalogue::Current();
};
