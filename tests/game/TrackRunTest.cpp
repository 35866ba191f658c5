// The streamed track through the real main scene and catalogue: a run from the tap to the crash,
// and the next run on the same stretch.
#include "MainSceneRunFixture.h"

#include "engine/core/AssetPaths.h"
#include "engine/core/Log.h"
#include "game/ui/PageAchievement.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Input.h"
#include "game/content/GameScenes.h"
#include "engine/ui/UiSystem.h"
#include "game/core/SceneLookup.h"
#include "game/ui/PageMainGame.h"
#include "game/content/MainGameScene.h"
#include "game/core/GameEvents.h"
#include "game/track/CreatePoolTerrains.h"
#include "game/track/TerrainCatalogue.h"
#include "game/track/TerrainController.h"
#include "game/track/TerrainInformation.h"

#include <algorithm>

class TrackRunTest : public MainSceneRunTest {
protected:

    std::vector<std::string> Codes() const {
        std::vector<std::string> codes;
        for (const TerrainInformation* segment : OnMainCamera<TerrainController>()->listShowTerrain)
            codes.push_back(segment->codeTerrain);
        return codes;
    }
    float FirstZ() const { return OnMainCamera<TerrainController>()->listShowTerrain.front()->transform().localPosition.z; }

    GameEventReader events{true};
};

TEST_F(TrackRunTest, ARunStreamsScoresCrashesSlidesAndTheNextStartsOnTheSameStretch) {
    TerrainController* terrain = OnMainCamera<TerrainController>();
    ASSERT_TRUE(terrain);
    ASSERT_TRUE(FindPart<PageMainGame>());
    ASSERT_EQ(Modules::gameGuide, "NO");
    ASSERT_EQ(terrain->listShowTerrain.size(), 4u);
    const std::vector<std::string>& city = TerrainCatalogue::Current().scenes[0].listTerrain;
    EXPECT_EQ(terrain->listShowTerrain.front()->codeTerrain, city.front());
    events.Take<event::SegmentPlaced>();

    FindPart<PageMainGame>()->ClickPlayGame(true);
    Advance(1.0f);
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);  // the camera swings round first
    EXPECT_EQ(FirstZ(), 0.0f);                          // the track waits for it
    Advance(0.3f);
    EXPECT_EQ(Modules::statusGame, StatusGame::start);  // then the runner starts
    for (int frame = 0; frame < 60 * 3 && Modules::statusGame != StatusGame::play; ++frame) Frame();
    ASSERT_EQ(Modules::statusGame, StatusGame::play);

    // Straight ahead in the middle lane until something is in the way.
    for (int frame = 0; frame < 60 * 120 && Modules::statusGame == StatusGame::play; ++frame) Frame();
    ASSERT_EQ(Modules::statusGame, StatusGame::over) << "the middle lane never met an obstacle";
    std::vector<event::SegmentPlaced> placed;
    int retired = 0;
    events.Read([&](const GameEvent& e) {
        if (const auto* segment = std::get_if<event::SegmentPlaced>(&e.data)) placed.push_back(*segment);
        retired += std::holds_alternative<event::SegmentRetired>(e.data);
    });
    // The content crashes a runner who never steers on its first obstacles: a short stream.
    ASSERT_FALSE(placed.empty());
    EXPECT_EQ(static_cast<int>(placed.size()), retired);
    for (const auto& segment : placed) {
        // The sequence's segment or one of its variants.
        const TerrainTemplate* base = TerrainCatalogue::Current().Find(city[static_cast<std::size_t>(segment.position)]);
        ASSERT_TRUE(base);
        const auto& variants = base->listTerrainRan;
        EXPECT_TRUE(segment.code == base->codeTerrain ||
                    std::find(variants.begin(), variants.end(), segment.code) != variants.end())
            << segment.code << " at " << segment.position;
    }
    EXPECT_GT(Modules::scorePlayer, 0.0f);
    EXPECT_NEAR(Modules::scorePlayer, terrain->distanceRun, 1e-3f * terrain->distanceRun);

    // The world slides back a little after the crash, then holds.
    Advance(1.0f);
    EXPECT_TRUE(Modules::runGameOverEffect);
    const float held = FirstZ();
    EXPECT_GT(held - terrain->pointFirst, terrain->distanEffect);
    EXPECT_LE(held - terrain->pointFirst, terrain->distanEffect + terrain->speedEffect);
    Advance(1.0f);
    EXPECT_EQ(FirstZ(), held);

    Modules::UpdateIndexRunTerrain();
    const std::vector<std::string> before = Codes();
    const int position = Modules::indexRunTerrain;
    const std::string codes = Modules::listCodeTerrain;
    ASSERT_GE(position, 0);
    FindPart<PageMainGame>()->ResetGame();
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
    const auto restarted = events.Take<event::SegmentPlaced>();
    ASSERT_EQ(restarted.size(), 4u);
    EXPECT_EQ(restarted.front().position, position);
    if (!codes.empty()) {
        // The snapshot was of what was on screen: the same variants, from the same place.
        EXPECT_EQ(Codes(), before);
        EXPECT_EQ(FirstZ(), Modules::pointRunTerrain);
    }
    for (std::size_t k = 0; k < restarted.size(); ++k)
        EXPECT_EQ(restarted[k].position, (position + static_cast<int>(k)) % static_cast<int>(city.size()));
    EXPECT_TRUE(terrain->listShowTerrain.front()->supportMenu);
}

TEST_F(TrackRunTest, TheBonusRoadPreviewsBackwardsThenRunsFromItsFirstSegment) {
    TerrainController* terrain = OnMainCamera<TerrainController>();
    ASSERT_TRUE(terrain);
    ASSERT_FALSE(terrain->listIndexScenesBonus.empty());
    StartRun();
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
    const float speed = Modules::speedGame;
    // At the top of the bonus road item's jump.
    Modules::useBonus = true;
    Modules::SetStatusGame(StatusGame::bonusEffect);
    terrain->SetBonusScene();
    EXPECT_EQ(terrain->runFront, -1);
    EXPECT_EQ(Modules::speedGame, 0.0f);
    for (int frame = 0; frame < 60 * 30 && terrain->runFront == -1; ++frame) Frame();
    ASSERT_EQ(terrain->runFront, 1);
    EXPECT_EQ(Modules::speedGame, speed);
    const std::vector<std::string>& road =
        TerrainCatalogue::Current().scenes[static_cast<std::size_t>(terrain->indexScenesNow)].listTerrain;
    EXPECT_EQ(terrain->listShowTerrain.front()->codeTerrain, road.front());
    const float first = terrain->listShowTerrain.front()->transform().localPosition.z;
    EXPECT_GE(first, -terrain->destanShowMore - 1.0f);
    EXPECT_LE(first, 0.0f);
}

// A tap right after the crash ends nothing; the offer to continue opens, and a tap beside its
// panel declines it, which ends the run once on the results page.
TEST_F(TrackRunTest, ATapAfterTheCrashWaitsForTheOfferWhichATapBesideItDeclinesToTheResults) {
    const int coinsBefore = Modules::totalCoin;
    Modules::coinPlayer = 0;
    Modules::bonusFirst = 1;
    StartRun();
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
    for (int frame = 0; frame < 60 * 120 && Modules::statusGame == StatusGame::play; ++frame) Frame();
    ASSERT_EQ(Modules::statusGame, StatusGame::over);
    auto tap = [this] {
        engine::Input& input = engine::Input::Current();
        input.InjectTouch(engine::TouchPhase::Began, 240, 760);
        input.InjectTouch(engine::TouchPhase::Ended, 240, 760);
        input.NewFrame();
        Frame();
        input.NewFrame();
    };
    const int taken = Modules::coinPlayer;  // the coins of the middle lane up to the crash
    tap();
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
    EXPECT_EQ(events.Take<event::RunEnded>().size(), 0u);
    for (int frame = 0; frame < 60 * 4 && !Modules::pages.Shown(page_name::kSaveMe); ++frame) Frame();
    ASSERT_TRUE(Modules::pages.Shown(page_name::kSaveMe));
    Advance(0.5f);  // the dialog's opening
    tap();
    EXPECT_FALSE(Modules::pages.Shown(page_name::kSaveMe));
    EXPECT_EQ(Modules::pages.ShownPage(), std::string(page_name::kAchievement));
    tap();  // on the results page, which ends nothing more
    FindPart<PageAchievement>()->ButtonGoHomeClick();
    Frame();
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
    EXPECT_EQ(events.Take<event::RunEnded>().size(), 1u);
    EXPECT_EQ(Modules::totalCoin, coinsBefore + taken);  // the run's coins, added once
    EXPECT_GE(Modules::indexRunTerrain, 0);
}

// A run the game ends by itself (a fall out of the world) goes straight to the page that
// follows, the results page, and says nothing.
TEST_F(TrackRunTest, AGameOverOpensTheResultsPageAtOnceWithoutAWord) {
    StartRun();
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
    std::vector<std::string> lines;
    engine::Log::Sink previous = engine::Log::SetSink([&lines](std::string_view line) { lines.emplace_back(line); });
    Modules::SetStatusGame(StatusGame::over);
    Modules::HandleGameOver();
    engine::Log::SetSink(std::move(previous));
    EXPECT_EQ(lines, std::vector<std::string>{});
    EXPECT_EQ(Modules::pages.ShownPage(), std::string(page_name::kAchievement));
    Frame();
    EXPECT_EQ(FindPart<PageMainGame>()->ActivePageName(), "achievement");
}

TEST_F(TrackRunTest, ACrashResetsTheMainPagesRecordButton) {
    StartRun();
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
    PageMainGame* page = FindPart<PageMainGame>();
    page->ButtonRecord();
    ASSERT_EQ(page->statusRecord, 1);
    for (int frame = 0; frame < 60 * 120 && Modules::statusGame == StatusGame::play; ++frame) Frame();
    ASSERT_EQ(Modules::statusGame, StatusGame::over);
    Advance(2.0f);  // the revive offer's moment, where the runner stops the recording
    EXPECT_EQ(page->statusRecord, 0);
}
