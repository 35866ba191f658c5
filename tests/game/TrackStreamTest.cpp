// The stream of segments under the runner, on small catalogues written here.
#include "TrackFixture.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/localisation/AllLanguages.h"
#include "game/track/TrackPartners.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

using engine::GameObject;
using track_test::Child;

namespace {

// X: plain; A: replaced by B whenever it can be; P: lists B but never uses it; M and N: a
// menu segment and one that is not; ML: a long menu segment; L: long, for bonus roads.
const char* const kTemplates = R"(
    {"codeTerrain": "X", "lengthTerrain": 10},
    {"codeTerrain": "A", "lengthTerrain": 10, "listTerrainRan": ["B"], "percentRan": 100},
    {"codeTerrain": "P", "lengthTerrain": 10, "listTerrainRan": ["B"], "percentRan": 0},
    {"codeTerrain": "B", "lengthTerrain": 10},
    {"codeTerrain": "M", "lengthTerrain": 10},
    {"codeTerrain": "ML", "lengthTerrain": 40},
    {"codeTerrain": "N", "lengthTerrain": 10, "supportMenu": false},
    {"codeTerrain": "L", "lengthTerrain": 100})";

// The codes go into the JSON as they are, so the caller writes them with their own quotes and
// commas, as in "X", "A". The kind is the catalogue's own word for it, such as bonusRoad.
std::string Scene(const std::string& name, const std::string& codes, const char* kind = "normal") {
    return R"({"name": ")" + name + R"(", "kind": ")" + kind + R"(", "listTerrain": [)" + codes + "]}";
}

// The same templates head every catalogue, so a test varies nothing but its scenes. The emptiness
// check puts a comma between scenes and none before the first, which keeps the text valid JSON.
std::string Catalogue(const std::vector<std::string>& scenes) {
    std::string joined;
    for (const std::string& scene : scenes) joined += (joined.empty() ? "" : ",") + scene;
    return std::string(R"({"templates": [)") + kTemplates + R"(], "scenes": [)" + joined + "]}";
}

// The templates with scenes laid out as given, unchecked: the loader refuses a variant with no
// copy outside the window (the stream must still never borrow from there) and normal scenes
// without a balloon.
struct SceneCodes {
    std::string name, codes;
    TerrainSceneKind kind = TerrainSceneKind::normal;
};
// Loads a catalogue with one plain scene, which the loader accepts, to get the templates parsed in
// the usual way. Its scenes are then swapped for the wanted ones, so the loader's checks never see
// those.
TerrainCatalogue Unchecked(const std::vector<SceneCodes>& scenes) {
    auto load = TerrainCatalogueFromText(Catalogue({Scene("city", R"("X")")}), "test.json");
    EXPECT_TRUE(load.catalogue) << load.error;
    TerrainCatalogue catalogue = std::move(*load.catalogue);
    catalogue.scenes.clear();
    for (const auto& [name, codes, kind] : scenes) {
        TerrainScene scene;
        scene.name = name;
        scene.kind = kind;
        // The codes are a bare list, so brackets turn them into a JSON array that can be parsed.
        // Scenes here and in Scene() can therefore be written in the same form.
        for (const auto& code : nlohmann::json::parse("[" + codes + "]")) scene.listTerrain.push_back(code.get<std::string>());
        catalogue.scenes.push_back(scene);
    }
    return catalogue;
}

// Lists the positions in the order they were placed. Taking the events uses them up, so a second
// call returns just what was placed since the first. Tests take and drop the events beforehand
// when earlier placements must not count.
std::vector<int> PlacedPositions(GameEventReader& events) {
    std::vector<int> positions;
    for (const auto& placed : events.Take<event::SegmentPlaced>()) positions.push_back(placed.position);
    return positions;
}

}  // namespace

// Resetting places four segments and each of the five retirements places one more, which makes the
// nine positions listed per case. Without the guide the six positions run through and start again
// at 0; with it the sequence turns back after position 3.
TEST_F(TrackTest, NormalSceneRepeatsAndTheGuideCyclesItsFirstFourWithoutScore) {
    Stream(Catalogue({Scene("city", R"("X", "X", "X", "X", "X", "X")")}));
    auto* label = GameObject::Create("Score")->AddComponent<engine::Text>();
    Modules::textScorePlay = label;
    struct Case {
        const char* guide;
        std::vector<int> placed;
        bool scores;
    };
    const Case cases[] = {
        {"NO", {0, 1, 2, 3, 4, 5, 0, 1, 2}, true},
        {"YES", {0, 1, 2, 3, 0, 1, 2, 3, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.guide);
        Modules::gameGuide = c.guide;
        Modules::scorePlayer = 0.0f;
        Modules::statusGame = StatusGame::play;
        // Drops what the previous case placed, or its positions would stand in front of this
        // one's.
        events.Take<event::SegmentPlaced>();
        ResetAt(0, 0);
        RunSegments(5);
        // After five retirements the front segment is the sixth one placed, which is why the check
        // on the snapshot below uses placed[5]: position 5 in the first case, and position 1 in
        // the guide, where the sequence has already wrapped.
        EXPECT_EQ(PlacedPositions(events), c.placed);
        // Each segment lies right behind the one placed before it.
        for (std::size_t k = 1; k < terrain->listShowTerrain.size(); ++k)
            EXPECT_NEAR(terrain->listShowTerrain[k]->transform().localPosition.z,
                        terrain->listShowTerrain[k - 1]->transform().localPosition.z + 10.0f, 1e-3f);
        // The snapshot names the first active position, also after the sequence wrapped.
        EXPECT_EQ(terrain->GetPointRunTerrain().y, static_cast<float>(c.placed[5]));
        if (c.scores) {
            // Five retired segments of length 10 mean that more than 50 units have passed, and the
            // score equals the distance run.
            EXPECT_GT(Modules::scorePlayer, 50.0f);
            EXPECT_FLOAT_EQ(Modules::scorePlayer, terrain->distanceRun);
            EXPECT_EQ(label->text, TerrainController::ScoreText(Modules::scorePlayer));
        } else {
            EXPECT_EQ(Modules::scorePlayer, 0.0f);
        }
    }
}

// A variant may be borrowed from a position that is neither shown now nor due among the four that
// follow, since a borrowed instance would be missing when its own turn came. When no copy
// qualifies, the base segment is placed from its own position.
TEST_F(TrackTest, VariantIsTakenOnlyFromAnInactiveInstanceOutsideTheNextFour) {
    // In each scene the segment at `at` is placed fourth, after the three before it.
    struct Case {
        const char* what;
        std::string codes;
        int at;
        int pooled;  // where the instance placed at `at` comes from
    };
    // In "before first" 2, 3 and 4 are shown and 6 to 9 come next, so B is free at both 0 and 11,
    // and 0 is taken. In "after the window" B at 2 is already shown, which leaves 11. In the last
    // case the four after 5 wrap to 0, 1, 2 and 3, so B at 0 is barred and A stays.
    const Case cases[] = {
        {"percentRan 0", R"("X", "X", "X", "P", "X", "X", "X", "X", "B")", 3, 3},
        {"only variant in the window", R"("X", "X", "X", "A", "X", "B", "X", "X")", 3, 3},
        {"only variant active", R"("X", "B", "X", "A", "X", "X", "X", "X")", 3, 3},
        {"before first", R"("B", "X", "X", "X", "X", "A", "X", "X", "X", "X", "X", "B")", 5, 0},
        {"after the window", R"("X", "X", "B", "X", "X", "A", "X", "X", "X", "X", "X", "B")", 5, 11},
        {"the window goes on past the end", R"("B", "X", "X", "X", "X", "A")", 5, 5},
    };
    std::vector<SceneCodes> scenes;
    // Scenes are added in the order of the cases, so the loop below can use one index for both.
    for (const Case& c : cases) scenes.push_back({c.what, c.codes});
    Stream(Unchecked(scenes));
    for (int s = 0; s < static_cast<int>(std::size(cases)); ++s) {
        const Case& c = cases[s];
        SCOPED_TRACE(c.what);
        // Repeated because the variant depends on a draw: a wrong choice that turns up now and
        // then should show within twenty resets.
        for (int run = 0; run < 20; ++run) {
            // Starting three positions early makes the segment under test the fourth and last one
            // laid out, so it is the back of the pooled positions.
            ResetAt(s, c.at - 3);
            ASSERT_EQ(PooledPositions().size(), 4u);
            EXPECT_EQ(PooledPositions().back(), c.pooled);
        }
    }
}

TEST_F(TrackTest, NoInstanceIsEverShownTwice) {
    // A, last in the sequence, borrows B from the start, which comes again right after it.
    Stream(Unchecked({{"city", R"("B", "X", "X", "X", "X", "A")"}}));
    Modules::statusGame = StatusGame::play;
    ResetAt(0, 0);
    // Four segments from the reset and fourteen more make eighteen placements, three full passes
    // over the six positions. A therefore comes up three times, each time with B due right after
    // it.
    for (int k = 0; k < 14; ++k) {
        RunSegments(1);
        const std::vector<TerrainInformation*>& shown = terrain->listShowTerrain;
        // A set keeps one copy of equal pointers, so it is smaller than the list as soon as one
        // instance stands in two places.
        const std::set<TerrainInformation*> distinct(shown.begin(), shown.end());
        ASSERT_EQ(distinct.size(), shown.size()) << "after " << k + 1 << " retirements";
    }
}

// The queue holds the codes a saved run was showing, joined by semicolons. Each placement takes
// one code off the front whether it can be used or not, so that the codes after it still meet the
// right positions.
TEST_F(TrackTest, RestoreQueueUsesUpOneCodePerPlacement) {
    // Scene "before first" of the test above: A at 5 borrows B from 0.
    Stream(Catalogue({Scene("city", R"("B", "X", "X", "X", "X", "A", "X", "X", "X", "X", "X", "B")")}));
    struct Case {
        const char* queue;
        std::vector<std::string> shown;
    };
    // Starting at 2, the four placements are X, X, X and A. In the first case the leading B meets
    // an X and is dropped, and the last B meets A, which lists it. In the second the last X does
    // not fit A, so A itself is placed.
    const Case cases[] = {
        {"B;X;X;B", {"X", "X", "X", "B"}},  // B is no variant of X: used up, the base placed
        {"X;X;X;X", {"X", "X", "X", "A"}},  // restoring never draws, not even at 100 %
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.queue);
        ResetAt(0, 2, 0.0f, c.queue);
        EXPECT_EQ(Codes(), c.shown);
        // Four codes met four placements, so nothing is left over for segments placed later.
        EXPECT_EQ(terrain->listCodeTerrain, "");
    }
}

// The preview shows the bonus road from its far end while the runner waits: it stands for a while,
// runs backwards ever faster, and then gives way to the normal forward run. runFront is -1 during
// the preview and 1 after it.
TEST_F(TrackTest, BonusRoadPreviewStandsThenAcceleratesAndHandsBackTheSavedSpeed) {
    Stream(Catalogue({Scene("city", R"("X", "X", "X", "X", "X", "X")"),
                      Scene("gold", R"("L", "L", "L", "L", "L", "L", "L", "L", "L", "L", "L", "L", "L", "L")",
                            "bonusRoad")}));
    Modules::statusGame = StatusGame::play;
    ResetAt(0, 0);
    RunSegments(1);
    Modules::statusGame = StatusGame::bonusEffect;
    // An unusual speed, so that its return at the end can be told from a default or from a speed
    // of the preview.
    Modules::speedGame = 0.9f;
    const float scoreBefore = Modules::scorePlayer;
    const float distanceBefore = terrain->distanceRun;
    events.Take<event::SegmentPlaced>();
    terrain->SetBonusScene();

    EXPECT_EQ(terrain->indexScenesNow, 1);
    EXPECT_EQ(terrain->runFront, -1);
    EXPECT_EQ(Modules::speedGame, 0.0f);
    // Laid out backwards from the last segment, which is centred under the runner.
    EXPECT_EQ(PlacedPositions(events), (std::vector<int>{13, 12, 11, 10, 9}));
    EXPECT_EQ(terrain->listShowTerrain.front()->transform().localPosition.z, 0.0f);
    EXPECT_EQ(terrain->listShowTerrain.back()->transform().localPosition.z, -400.0f);

    // Stops just short of the standing time, when the road must not have moved yet.
    Advance(Modules::timeShowChest - 0.05f);
    EXPECT_EQ(Modules::speedGame, 0.0f);
    EXPECT_EQ(terrain->listShowTerrain.front()->transform().localPosition.z, 0.0f);

    std::vector<float> steps;
    std::vector<double> stepTimes;
    // Notes each new speed and the time it appeared, frame by frame. The guard ends the loop after
    // 20 seconds of game time, so a preview that never finishes fails the test instead of hanging
    // it.
    for (int guard = 0; guard < 2000 && terrain->runFront == -1; ++guard) {
        Frame(0.01f);
        // The frame that ends the preview also puts the saved speed back. Leaving before the
        // comparison keeps that 0.9 from being counted as one more step.
        if (terrain->runFront != -1) break;
        if (Modules::speedGame != (steps.empty() ? 0.0f : steps.back())) {
            steps.push_back(Modules::speedGame);
            stepTimes.push_back(engine.time().time);
        }
    }
    ASSERT_EQ(steps.size(), 14u);
    // The speed grows by 0.75 a step, from 0.75 to 10.5 at the fourteenth.
    for (std::size_t k = 0; k < steps.size(); ++k) EXPECT_FLOAT_EQ(steps[k], 0.75f * static_cast<float>(k + 1));
    // Steps are a quarter of a second apart. A change is seen at the end of a 0.01 s frame, so the
    // tolerance is one and a half frames.
    for (std::size_t k = 1; k < stepTimes.size(); ++k) EXPECT_NEAR(stepTimes[k] - stepTimes[k - 1], 0.25, 0.015);

    // Nothing counts while the road runs backwards, the frame that ends it included.
    EXPECT_EQ(Modules::scorePlayer, scoreBefore);
    EXPECT_EQ(terrain->distanceRun, distanceBefore);

    // The preview has used up the road: it runs forward from its start at the saved speed.
    ASSERT_EQ(terrain->runFront, 1);
    EXPECT_EQ(Modules::speedGame, 0.9f);
    EXPECT_TRUE(Modules::startBonusRoad);
    EXPECT_EQ(PooledPositions(), (std::vector<int>{0, 1, 2, 3, 4}));
    for (std::size_t k = 1; k < terrain->listShowTerrain.size(); ++k)
        EXPECT_NEAR(terrain->listShowTerrain[k]->transform().localPosition.z,
                    terrain->listShowTerrain[k - 1]->transform().localPosition.z + 100.0f, 1e-3f);
    // Positions 0 to 4 are laid out, so the next one to place is 5.
    EXPECT_EQ(terrain->runCodeTerrain, 5);
}

// A change between normal scenes keeps the place reached in the sequence, while leaving the bonus
// road starts the interrupted scene afresh. The scenes have 6, 5 and 8 positions, so the wrap
// shows which scene's length is used.
TEST_F(TrackTest, SceneChangesGoOnFromThePlaceInTheSequence) {
    Stream(Unchecked({{"a", R"("X", "X", "X", "X", "X", "X")"}, {"b", R"("M", "M", "M", "M", "M")"},
                      {"gold", R"("L", "L", "L", "L", "L", "L", "L", "L")", TerrainSceneKind::bonusRoad}}));
    GameObject* backdrop = GameObject::Create("FakeCity");
    Modules::panelFakeCity = backdrop;
    Modules::statusGame = StatusGame::play;
    ResetAt(0, 0);
    events.Take<event::SegmentPlaced>();
    // At the balloon's height: the other normal scene, on from position 4, wrapping at its own end.
    terrain->SetNewScene(-1);
    EXPECT_EQ(terrain->indexScenesNow, 1);
    // The reset placed 0 to 3 of the first scene, so 4 is next. The second scene has five
    // positions, so 4 is its last and the sequence goes on at 0.
    EXPECT_EQ(PlacedPositions(events), (std::vector<int>{4, 0, 1, 2}));
    terrain->SetNewScene(-1);
    EXPECT_EQ(terrain->indexScenesNow, 0);
    // The last placement was 2, so the first scene takes over at 3 and wraps after its own
    // position 5.
    EXPECT_EQ(PlacedPositions(events), (std::vector<int>{3, 4, 5, 0}));

    terrain->SetBonusScene();
    EXPECT_FALSE(backdrop->activeSelf());
    EXPECT_EQ(terrain->listShowTerrain.size(), 5u);
    Modules::statusGame = StatusGame::bonusEffect;
    for (int guard = 0; guard < 3000 && terrain->runFront == -1; ++guard) Frame(0.02f);
    ASSERT_EQ(terrain->runFront, 1);
    // Drops the placements of the backward preview and of the first five forward segments, so that
    // what follows is just what the forward run adds.
    events.Take<event::SegmentPlaced>();
    // The road forward ends with its last segment.
    Modules::useBonus = true;
    Modules::statusGame = StatusGame::play;
    // Fast enough to cover the road of eight segments, 100 units each, well within the guard's 60
    // seconds.
    Modules::speedGame = 5.0f;
    for (int guard = 0; guard < 3000 && !terrain->listShowTerrain.empty(); ++guard) Frame(0.02f);
    EXPECT_TRUE(terrain->listShowTerrain.empty());
    // Positions 0 to 4 were laid out when the road turned forward, so three remain. A bonus road
    // does not wrap: after 7 nothing is placed, and the list empties as the last segments retire.
    EXPECT_EQ(PlacedPositions(events), (std::vector<int>{5, 6, 7}));

    // Down from the road: back to the scene it interrupted, from its start.
    Modules::useBonus = false;
    terrain->SetNewScene(-1);
    // The same argument that switched scenes before now returns to the scene the road broke into,
    // and not to the other normal one.
    EXPECT_EQ(terrain->indexScenesNow, 0);
    // The remembered scene is cleared to -1 once used, so a later change is an ordinary one again.
    EXPECT_EQ(terrain->oldIndexScenesNow, -1);
    EXPECT_TRUE(backdrop->activeSelf());
    EXPECT_EQ(PlacedPositions(events), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FLOAT_EQ(terrain->listShowTerrain.front()->transform().localPosition.z, 0.0f);
}

// The only other scene is a bonus road, which is not a candidate for a normal change. The current
// scene is laid out again with its full four segments.
TEST_F(TrackTest, ASingleNormalSceneIsKeptWhenAnotherIsAskedFor) {
    Stream(Catalogue({Scene("a", R"("X", "X", "X", "X", "X", "X")"), Scene("gold", R"("L", "L")", "bonusRoad")}));
    ResetAt(0, 0);
    terrain->SetNewScene(-1);
    EXPECT_EQ(terrain->indexScenesNow, 0);
    EXPECT_EQ(terrain->listShowTerrain.size(), 4u);
}

// The layout wants five segments and this road has three. Each is placed once and the sequence
// does not wrap to fill the gap, in the preview as in the forward run.
TEST_F(TrackTest, BonusRoadShorterThanItsLayoutStillPreviewsAndRunsFromItsStart) {
    Stream(Catalogue({Scene("city", R"("X", "X", "X", "X", "X", "X")"), Scene("gold", R"("L", "L", "L")", "bonusRoad")}));
    Modules::statusGame = StatusGame::play;
    ResetAt(0, 0);
    Modules::useBonus = true;  // the bonus road item's jump
    Modules::statusGame = StatusGame::bonusEffect;
    Modules::speedGame = 0.9f;
    events.Take<event::SegmentPlaced>();
    terrain->SetBonusScene();
    EXPECT_EQ(PlacedPositions(events), (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(terrain->runFront, -1);
    EXPECT_EQ(Modules::speedGame, 0.0f);
    for (int guard = 0; guard < 2000 && terrain->runFront == -1; ++guard) Frame(0.01f);
    ASSERT_EQ(terrain->runFront, 1);
    EXPECT_EQ(Modules::speedGame, 0.9f);
    EXPECT_EQ(PooledPositions(), (std::vector<int>{0, 1, 2}));
    // The road's first segment is under the runner, not behind it.
    const float first = terrain->listShowTerrain.front()->transform().localPosition.z;
    // The front segment has already moved back a little, but by no more than destanShowMore.
    EXPECT_GE(first, -terrain->destanShowMore);
    EXPECT_LT(first, 0.0f);
    Modules::statusGame = StatusGame::play;
    // Three seconds are time for twelve steps of the preview. A single one left over would lift
    // the speed from 0.9 to 1.65, while the game's own steps add 0.001 each.
    Advance(3.0f);
    EXPECT_LT(Modules::speedGame, 1.0f);  // the preview's acceleration is over with it
}

// In play the speed grows by 0.001 every three seconds. Once it has reached the maximum the
// stepping stops for good, and a reset starts it again.
TEST_F(TrackTest, GameSpeedStepsUpInPlayUntilPastTheMaximumOnce) {
    Stream(Catalogue({Scene("city", R"("X", "X", "X", "X", "X", "X")")}));
    Modules::statusGame = StatusGame::menu;
    // Half a step below 1.5, so that two intervals are enough to reach the maximum.
    Modules::speedGame = 1.4995f;
    ResetAt(0, 0);
    // The extra 0.05 s carries the clock safely past the end of an interval. The later waits of
    // exactly 3 s then also end just after a step and not on its edge.
    Advance(3.05f);
    EXPECT_EQ(Modules::speedGame, 1.4995f);  // outside a run it only waits
    Modules::statusGame = StatusGame::play;
    Advance(3.0f);
    EXPECT_FLOAT_EQ(Modules::speedGame, 1.5005f);
    Advance(3.0f);
    EXPECT_EQ(Modules::speedGame, Modules::maxSpeedGame);
    // Lowering the speed by hand shows that the stepping has really ended and is not merely held
    // at the maximum: three more steps would give 1.003.
    Modules::speedGame = 1.0f;
    Advance(9.0f);
    EXPECT_EQ(Modules::speedGame, 1.0f);  // no more steps until the next reset
    ResetAt(0, 0);
    Advance(3.05f);
    EXPECT_FLOAT_EQ(Modules::speedGame, 1.001f);
}

// Seven digits are a minimum width: shorter scores get zeros in front, and a score of eight digits
// is shown in full. 1234.6 rounds up to 1235 before it is padded.
TEST(TrackScoreText, RoundedAndPaddedToSevenDigits) {
    EXPECT_EQ(TerrainController::ScoreText(0.0f), "0000000");
    EXPECT_EQ(TerrainController::ScoreText(1234.6f), "0001235");
    EXPECT_EQ(TerrainController::ScoreText(12345678.2f), "12345678");
}

class ScoreToBeatTest : public TrackTest {
protected:
    // Builds the panel that names the next score to beat and a template for the effect shown when
    // it is passed. Both need children called "Avatar" and "TextHighScore", since parts are looked
    // up by name. The template stays inactive, and the copies that are shown hang under the
    // container.
    ScoreToBeatTest() {
        Stream(Catalogue({Scene("city", R"("X", "X", "X", "X", "X", "X")")}));
        panel = GameObject::Create("HighScoreNow");
        Child(panel, "Avatar")->AddComponent<engine::Image>();
        panelName = Child(panel, "TextHighScore")->AddComponent<engine::Text>();
        Modules::panelHighScoreNow = panel;
        Modules::textHighScore = GameObject::Create("ToBeat")->AddComponent<engine::Text>();
        GameObject* effect = GameObject::Create("EffectAvatar");
        Child(effect, "Avatar")->AddComponent<engine::Image>();
        Child(effect, "TextHighScore")->AddComponent<engine::Text>();
        effect->SetActive(false);
        terrain->effectAvatar = effect;
        container = GameObject::Create("Effects");
        terrain->containEffectAvatar = container;
        Modules::statusGame = StatusGame::play;
        ResetAt(0, 0);
        Modules::speedGame = 0.1f;  // a few units a second: the score moves by hand here
    }

    // The names on the effects now alive, in child order. An effect that has ended is no longer
    // under the container, so an empty result means none is showing.
    std::vector<std::string> EffectNames() const {
        std::vector<std::string> names;
        for (engine::Transform* copy : container->transform().children())
            names.push_back(Modules::GetChildGameObject(&copy->gameObject(), "TextHighScore")
                                ->GetComponent<engine::Text>()
                                ->text);
        return names;
    }

    GameObject* panel;
    // Names the target now being chased. When it is passed, the effect carries this text and the
    // panel goes on to the next name.
    engine::Text* panelName;
    GameObject* container;
};

TEST_F(ScoreToBeatTest, TwoTargetsPassedAtOnceGiveOneEffectAndTheLastHidesThePanel) {
    // The three lists run in parallel with the highest score first, so the next target is the last
    // entry: ann with 100, then bob with 300. totalScoreNow holds the score of the target being
    // chased.
    Modules::fbHighScore = {300.0f, 100.0f};
    Modules::fbNameEnemy = {"bob", "ann"};
    Modules::fbAvatarEnemy = {"bob.png", "ann.png"};
    Modules::totalScoreNow = 100.0f;
    panelName->text = "ANN";
    Modules::scorePlayer = 40.0f;
    Frame();
    // The label counts down what is still missing: 100 to beat less 40 reached.
    EXPECT_EQ(Modules::textHighScore->text, "60");
    EXPECT_TRUE(EffectNames().empty());

    Modules::scorePlayer = 350.0f;  // past both in one go
    Frame();
    EXPECT_EQ(EffectNames(), (std::vector<std::string>{"ANN"}));
    // One frame deals with one target, so bob's 300 is up next although 350 is already past it.
    // Names are shown in capitals.
    EXPECT_EQ(panelName->text, "BOB");
    EXPECT_EQ(Modules::totalScoreNow, 300.0f);
    Frame();
    // The second frame passes bob as well. His target is used up, but no second effect is made so
    // soon after the first.
    EXPECT_EQ(EffectNames(), (std::vector<std::string>{"ANN"}));  // within 0.2 s of the first
    EXPECT_TRUE(Modules::fbHighScore.empty());
    EXPECT_TRUE(Modules::fbNameEnemy.empty());
    EXPECT_TRUE(Modules::fbAvatarEnemy.empty());
    EXPECT_FALSE(panel->activeSelf());
    // An effect lives for about a second and is then removed from the container.
    Advance(1.1f);
    EXPECT_TRUE(EffectNames().empty());
}

// This test sets no list of other players, so the 100 is the player's own best. The effect then
// shows the phrase for the current language instead of a name.
TEST_F(ScoreToBeatTest, PassingTheOwnBestShowsItsEffectAndHidesThePanel) {
    Modules::totalScoreNow = 100.0f;
    Modules::scorePlayer = 120.0f;
    Frame();
    EXPECT_EQ(EffectNames(), (std::vector<std::string>{AllLanguages::playHighScore[AllLanguages::CurrentIndex()]}));
    EXPECT_FALSE(panel->activeSelf());
}

// A run may restart where the menu can stand, which takes a front segment that supports it and
// enough such road ahead. Otherwise the snapshot moves the offset, or looks back through the scene
// for a fitting segment.
TEST_F(TrackTest, SnapshotSavesWhereARunMayRestartUnderTheMenu) {
    Stream(Unchecked({
        {"one", R"("M", "X", "X", "X", "X", "X")"},
        {"menu pair, wrapped", R"("N", "N", "N", "N", "M", "M")"},
        {"menu then far", R"("ML", "N", "N", "N", "N", "N")"},
        {"menu then near", R"("M", "N", "N", "N", "N", "N")"},
        {"search back", R"("N", "M", "N", "N", "N", "N", "N")"},
        {"none", R"("N", "N", "N", "N", "N", "N")"},
        {"gold", R"("M", "M", "M", "M", "M", "M")", TerrainSceneKind::bonusRoad},
    }));
    struct Case {
        int scene;
        int start;
        float z;
        // In order: scene, position in its sequence, offset of the front segment, and ground
        // height, which is 0 here as there is no runner.
        engine::Vector4 saved;
        const char* codes;
    };
    // Two menu segments, or one long one (ML, 40), keep the offset of -3. A short M followed by N
    // is saved at offset 0. Starting from N at 3, the search goes back to M at 1, and with no menu
    // segment at all the position is -1. In these last two cases the codes are empty, as the saved
    // place is not the stretch on show.
    const Case cases[] = {
        {1, 4, -3.0f, {1.0f, 4.0f, -3.0f, 0.0f}, "M;M;N;N"},
        {2, 0, -3.0f, {2.0f, 0.0f, -3.0f, 0.0f}, "ML;N;N;N"},
        {3, 0, -3.0f, {3.0f, 0.0f, 0.0f, 0.0f}, "M;N;N;N"},
        {4, 3, -3.0f, {4.0f, 1.0f, 0.0f, 0.0f}, ""},
        {5, 2, -3.0f, {5.0f, -1.0f, 0.0f, 0.0f}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(pool->sceneNames[static_cast<std::size_t>(c.scene)]);
        ResetAt(c.scene, c.start, c.z);
        EXPECT_EQ(terrain->GetPointRunTerrain(), c.saved);
        EXPECT_EQ(terrain->codesShown(), c.codes);
    }

    // A single active segment counts as a menu pair.
    terrain->maxShowTerrainFront = terrain->originMaxShowFront = 1;
    // With one segment shown there is no neighbour to ask, and the offset of -2 is kept, where a
    // short M before an N would have been moved to 0.
    ResetAt(0, 0, -2.0f);
    EXPECT_EQ(terrain->GetPointRunTerrain(), (engine::Vector4{0.0f, 0.0f, -2.0f, 0.0f}));
    EXPECT_EQ(terrain->codesShown(), "M");

    // On the bonus road nothing is saved and the queue is left alone.
    terrain->indexScenesNow = 6;
    // A made-up queue that does not match the scene, so that any rewriting of it would show.
    terrain->listCodeTerrain = "M;M";
    EXPECT_EQ(terrain->GetPointRunTerrain(), (engine::Vector4{0.0f, 0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(terrain->codesShown(), "M;M");
}

// A runner that reports a fixed ground height, as HeroController reports its probe's.
class RunnerOnGround : public engine::Behaviour<RunnerOnGround>, public IRunnerGround {
public:
    float height = 0.0f;
    float GetGroundNear() override { return height; }
};

TEST_F(TrackTest, SnapshotTakesTheGroundHeightFromTheRunner) {
    Stream(Unchecked({{"one", R"("M", "X", "X", "X", "X", "X")"}}));
    ResetAt(0, 4, -3.0f);
    EXPECT_EQ(terrain->GetPointRunTerrain().w, 0.0f) << "no runner: no height";
    auto* runner = GameObject::Create("Runner")->AddComponent<RunnerOnGround>();
    runner->height = 2.5f;
    // The stream finds the runner through Modules::mainCharacter, and the height in the snapshot
    // comes from its GetGroundNear.
    Modules::mainCharacter = &runner->gameObject();
    EXPECT_EQ(terrain->GetPointRunTerrain().w, 2.5f);
}

// Saves a run in mid-motion and resets from it. The saved codes must bring back the drawn variant,
// because drawing again could give another road than the one the player saw.
TEST_F(TrackTest, ResetAfterTheSnapshotShowsTheSameStretchWithTheSameVariants) {
    // A at 1 becomes B (borrowed from 7) whenever it is drawn.
    Stream(Unchecked({{"city", R"("M", "A", "X", "X", "X", "X", "X", "B")"}}));
    Modules::statusGame = StatusGame::play;
    ResetAt(0, 0);
    ASSERT_EQ(Codes(), (std::vector<std::string>{"M", "B", "X", "X"}));
    // One short frame moves the road off 0, so the saved offset has a value that a plain reset
    // would not produce.
    Frame(0.1f);
    const float firstZ = terrain->listShowTerrain.front()->transform().localPosition.z;
    ASSERT_LT(firstZ, 0.0f);
    // Copies the stream's snapshot into Modules, from where ResetTerrain below picks up the
    // position, the offset and the codes.
    Modules::UpdateIndexRunTerrain();
    EXPECT_EQ(Modules::indexRunTerrain, 0);
    EXPECT_EQ(Modules::pointRunTerrain, firstZ);
    EXPECT_EQ(Modules::listCodeTerrain, "M;B;X;X");

    // With the chance at 0, a B at position 1 can come from nowhere but the saved codes.
    pool->SegmentAt(0, 1)->percentRan = 0;  // the next run may not draw it again
    terrain->ResetTerrain();
    EXPECT_EQ(Codes(), (std::vector<std::string>{"M", "B", "X", "X"}));
    // The second segment is again the instance borrowed from 7, so the restored road matches in
    // its instances as well as in its codes.
    EXPECT_EQ(PooledPositions(), (std::vector<int>{0, 7, 2, 3}));
    EXPECT_EQ(terrain->listShowTerrain.front()->transform().localPosition.z, firstZ);
}
