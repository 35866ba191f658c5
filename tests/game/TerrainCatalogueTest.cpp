/*
 * Checks that terrain catalogues are read into templates and scenes, and that faulty ones are
 * refused with a single exact message. The tests take the same loader through three kinds of
 * input: the game's own track folder, JSON texts built in the test, and a temporary folder whose
 * files are changed step by step. The small text builders near the top wrap one template or one
 * entry in an otherwise loadable catalogue, so a refusal comes from the part under test. A load
 * gives either a catalogue or an error, and tests that go on to use the catalogue assert it first.
 */
#include "engine/core/AssetPaths.h"
#include "game/track/TerrainCatalogue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

// A catalogue that loads, with `templates` and `scenes` put in as they are.
std::string Catalogue(const std::string& templates, const std::string& scenes) {
    // The arguments are pasted between the brackets unchanged, so a caller with several entries
    // supplies the commas between them.
    return R"({"templates": [)" + templates + R"(], "scenes": [)" + scenes + "]}";
}

// The length of 40 sets the limits quoted in the messages below: z is measured from the middle of
// a segment, so it runs from -20 to 20.
const std::string kPlain = R"({"codeTerrain": "A00", "lengthTerrain": 40})";
// Lists only A00, so templates paired with this scene have to define that code, or the missing
// template would be reported as well as the fault meant.
const std::string kCity = R"({"name": "city", "listTerrain": ["A00"]})";

std::string WithObstacle(const std::string& obstacle) {
    return Catalogue(R"({"codeTerrain": "A00", "lengthTerrain": 40, "obstacles": [)" + obstacle + "]}", kCity);
}

// The text may hold several entries separated by commas. Messages number them from 1, so a bad
// second entry is reported as item 2.
std::string WithItem(const std::string& item) {
    return Catalogue(R"({"codeTerrain": "A00", "lengthTerrain": 40, "items": [)" + item + "]}", kCity);
}

}  // namespace

TEST(TerrainCatalogue, GameCatalogueLoadsWithMenuSegmentAndBothSceneKinds) {
    auto load = LoadTerrainCatalogue(engine::AssetPaths::Resolve("track"));
    ASSERT_TRUE(load.catalogue) << load.error;
    const auto& catalogue = *load.catalogue;

    // Both lists are indexed with [0] further down, so an empty one has to end the test here.
    ASSERT_FALSE(catalogue.SceneIndices(TerrainSceneKind::normal).empty());
    ASSERT_FALSE(catalogue.SceneIndices(TerrainSceneKind::bonusRoad).empty());

    int withObstaclesAndCoins = 0;
    for (const auto& segment : catalogue.templates) {
        bool coins = false;
        for (const auto& item : segment.items) coins = coins || item.kind == TerrainItemKind::coin;
        // Counts a segment once however many coins it has, and only if it has an obstacle too.
        if (!segment.obstacles.empty() && coins) ++withObstaclesAndCoins;
    }
    EXPECT_GE(withObstaclesAndCoins, 6);

    // A run restarts under the menu on the first segment of the normal scene.
    const auto& city = catalogue.scenes[static_cast<size_t>(catalogue.SceneIndices(TerrainSceneKind::normal)[0])];
    const auto* first = catalogue.Find(city.listTerrain.front());
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->supportMenu);
    EXPECT_TRUE(first->obstacles.empty()) << "the menu segment must be clear to start on";

    // The bonus road ends with its chest.
    const auto& bonus = catalogue.scenes[static_cast<size_t>(catalogue.SceneIndices(TerrainSceneKind::bonusRoad)[0])];
    bool chest = false;
    // The result of Find is used without a null check: a catalogue that loaded has a template for
    // each code in its scenes, as the first broken case below shows.
    for (const auto& item : catalogue.Find(bonus.listTerrain.back())->items)
        chest = chest || item.kind == TerrainItemKind::bonusBox;
    EXPECT_TRUE(chest);
}

TEST(TerrainCatalogue, VariantsPercentContentAndCoinLinesReadRight) {
    // The city list is spaced on purpose. A01 stands at positions 1 and 6 and names both B01 and
    // itself as variants, and a variant needs a copy more than 3 positions away to be accepted.
    // From position 1, B01 is found 4 places on and A01 5 places on; a shorter list would be
    // refused.
    auto text = Catalogue(
        R"({"codeTerrain": "A01", "lengthTerrain": 30, "listTerrainRan": ["B01", "A01"], "percentRan": 45,
            "supportMenu": false, "sideDressing": "fences",
            "obstacles": [{"kind": "movingTrain", "lane": 1, "z": -15},
                          {"kind": "lowBarrier", "x": -2.5, "z": 15, "alternative": true}],
            "items": [{"kind": "coin", "lane": -1, "y": 6.8, "z": -5, "count": 3, "step": 2.5},
                      {"kind": "key", "lane": 0, "z": 0}]},
           {"codeTerrain": "B01", "lengthTerrain": 20})",
        R"({"name": "road", "kind": "bonusRoad", "listTerrain": ["B01"]},
           {"name": "city", "listTerrain": ["A01", "B01", "B01", "B01", "B01", "A01", "B01", "B01", "B01", "B01"]})");
    auto load = TerrainCatalogueFromText(text, "test.json");
    ASSERT_TRUE(load.catalogue) << load.error;
    const auto& catalogue = *load.catalogue;

    const auto* a = catalogue.Find("A01");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->listTerrainRan, (std::vector<std::string>{"B01", "A01"}));
    EXPECT_EQ(a->percentRan, 45);
    EXPECT_FALSE(a->supportMenu);
    EXPECT_EQ(a->sideDressing, "fences");
    EXPECT_FLOAT_EQ(a->lengthTerrain, 30.0f);

    ASSERT_EQ(a->obstacles.size(), 2u);
    EXPECT_EQ(a->obstacles[0].kind, TerrainObstacleKind::movingTrain);
    EXPECT_EQ(a->obstacles[0].at.lane, 1);
    // A lane is turned into x by multiplying it by the lane spacing, so lane 1 gives +spacing and
    // the coins' lane -1 gives -spacing.
    EXPECT_FLOAT_EQ(a->obstacles[0].at.x, kTerrainLaneSpacing);
    EXPECT_FALSE(a->obstacles[0].at.alternative);
    // An entry placed by x has no lane, even when the x lies close to one.
    EXPECT_EQ(a->obstacles[1].at.lane, std::nullopt);
    EXPECT_FLOAT_EQ(a->obstacles[1].at.x, -2.5f);
    EXPECT_TRUE(a->obstacles[1].at.alternative);

    ASSERT_EQ(a->items.size(), 4u);  // the line of three coins, then the key
    for (int i = 0; i < 3; ++i) {
        const auto& coin = a->items[static_cast<size_t>(i)];
        EXPECT_EQ(coin.kind, TerrainItemKind::coin);
        EXPECT_FLOAT_EQ(coin.at.x, -kTerrainLaneSpacing);
        EXPECT_FLOAT_EQ(coin.at.y, 6.8f);
        // A coin line is unrolled on loading into single items, each one step further along: -5,
        // -2.5 and 0. The key written second in the text therefore ends up at index 3.
        EXPECT_FLOAT_EQ(coin.at.z, -5.0f + 2.5f * static_cast<float>(i));
    }
    EXPECT_EQ(a->items[3].kind, TerrainItemKind::key);

    // Defaults of a bare template.
    const auto* b = catalogue.Find("B01");
    // B01 gives only its code and length. A01 set supportMenu to false above, so the true here
    // also shows that nothing carries over from the template before.
    EXPECT_TRUE(b->supportMenu);
    EXPECT_EQ(b->percentRan, 0);
    EXPECT_TRUE(b->listTerrainRan.empty());
    EXPECT_EQ(b->source, "test.json");

    // The indices point into scenes in the order of the text. The bonus road is written first to
    // make its index 0 and the city's 1, so a mix-up of the two kinds cannot pass.
    EXPECT_EQ(catalogue.SceneIndices(TerrainSceneKind::normal), std::vector<int>{1});
    EXPECT_EQ(catalogue.SceneIndices(TerrainSceneKind::bonusRoad), std::vector<int>{0});
    // Repeated codes are kept as separate positions, since the order and the distances between
    // copies matter.
    EXPECT_EQ(catalogue.scenes[1].listTerrain.size(), 10u);
    EXPECT_EQ(catalogue.scenes[1].listTerrain[5], "A01");
    // No pace given: the stream's own.
    EXPECT_EQ(catalogue.pace.stepSpeedMove, TerrainPace{}.stepSpeedMove);
}

// Follows the three numbers from one text into the catalogue. The refusal of a second pace takes
// two files and is checked in the folder test at the end.
TEST(TerrainCatalogue, PaceIsReadOnceFromAnyFile) {
    auto load = TerrainCatalogueFromText(
        R"({"pace": {"numEditSpeed": 28, "timeChangeSpeed": 6, "stepSpeedMove": 0.008},
            "templates": [{"codeTerrain": "A00", "lengthTerrain": 40}],
            "scenes": [{"name": "city", "listTerrain": ["A00"]}]})",
        "t.json");
    ASSERT_TRUE(load.catalogue) << load.error;
    EXPECT_FLOAT_EQ(load.catalogue->pace.numEditSpeed, 28.0f);
    EXPECT_FLOAT_EQ(load.catalogue->pace.timeChangeSpeed, 6.0f);
    EXPECT_FLOAT_EQ(load.catalogue->pace.stepSpeedMove, 0.008f);
}

TEST(TerrainCatalogue, KindNameTablesRoundTrip) {
    // Shared by both loops, so a name may not appear twice in one table nor once in each. Within a
    // table, two names for one kind would already fail the NameOf check, which can give back only
    // one of them.
    std::set<std::string_view> seen;
    for (auto [name, kind] : TerrainObstacleKindNames()) {
        EXPECT_EQ(NameOf(kind), name);
        EXPECT_TRUE(seen.insert(name).second) << name;
    }
    for (auto [name, kind] : TerrainItemKindNames()) {
        EXPECT_EQ(NameOf(kind), name);
        EXPECT_TRUE(seen.insert(name).second) << name;
    }
}

// One faulty catalogue with the full error expected for it. The label appears only in the output
// of a failed check.
struct BrokenCase {
    const char* label;
    std::string text;
    std::string message;
};

// The messages are compared whole, so changing the wording in the loader means changing it here
// too. Positions, obstacles, items and variants are counted from 1, and when several entries share
// a fault the first one is named.
TEST(TerrainCatalogue, BrokenTextsGiveOneLineNamingFileEntryAndProblem) {
    // Some limits need working out. Six coins from z 10 in steps of 2.5 put the fifth at 20, still
    // allowed, and the sixth at 22.5. A wall of length 24 centred on z 10 ends at 10 + 12 = 22. A
    // variant 3 positions away, from 1 to 4, is still too near, and one that is never placed is
    // refused even with percentRan left at 0. A balloon with percentShow 0 counts as none, which
    // matters only when there is another normal scene to reach.
    const BrokenCase cases[] = {
        {"scene code without template", Catalogue(kPlain, R"({"name": "city", "listTerrain": ["A00", "Z09"]})"),
         "t.json: scene 'city': position 2: code 'Z09' has no template"},
        {"unknown obstacle kind", WithObstacle(R"({"kind": "cow", "lane": 0, "z": 0})"),
         "t.json: template 'A00': obstacle 1: unknown obstacle kind 'cow'"},
        {"unknown item kind", WithItem(R"({"kind": "coin", "lane": 0, "z": 0}, {"kind": "ruby", "lane": 0, "z": 0})"),
         "t.json: template 'A00': item 2: unknown item kind 'ruby'"},
        {"z past the far end", WithObstacle(R"({"kind": "lowBarrier", "lane": 0, "z": 20.5})"),
         "t.json: template 'A00': obstacle 1: z 20.5 is outside the segment (-20 to 20)"},
        {"z before the near end", WithItem(R"({"kind": "key", "lane": 0, "z": -21})"),
         "t.json: template 'A00': item 1: z -21 is outside the segment (-20 to 20)"},
        {"coin line running off the end (its fifth coin sits on the edge)",
         WithItem(R"({"kind": "coin", "lane": 0, "z": 10, "count": 6, "step": 2.5})"),
         "t.json: template 'A00': item 1: coin 6 of 6: z 22.5 is outside the segment (-20 to 20)"},
        {"variant at no position of the scene",
         Catalogue(R"({"codeTerrain": "A00", "lengthTerrain": 40, "listTerrainRan": ["A01"]},
                      {"codeTerrain": "A01", "lengthTerrain": 40})",
                   kCity),
         "t.json: scene 'city': position 1: variant 'A01' of 'A00' is at no position of this scene, so it is never placed"},
        {"variant whose only copy is among the positions about to be placed after it",
         Catalogue(R"({"codeTerrain": "A00", "lengthTerrain": 40, "listTerrainRan": ["A01"], "percentRan": 50},
                      {"codeTerrain": "A01", "lengthTerrain": 40})",
                   R"({"name": "city", "listTerrain": ["A00", "A00", "A00", "A01", "A00", "A00", "A00", "A00"]})"),
         "t.json: scene 'city': position 1: variant 'A01' of 'A00' is only within 3 positions of it, so it is never "
         "placed"},
        {"variant whose only copy is still in view behind it",
         Catalogue(R"({"codeTerrain": "A00", "lengthTerrain": 40, "listTerrainRan": ["A01"], "percentRan": 50},
                      {"codeTerrain": "A01", "lengthTerrain": 40})",
                   R"({"name": "city", "listTerrain": ["A01", "A00", "A00", "A00", "A00", "A00", "A00", "A00"]})"),
         "t.json: scene 'city': position 2: variant 'A01' of 'A00' is only within 3 positions of it, so it is never "
         "placed"},
        {"a normal scene without a balloon is never left for the others",
         Catalogue(R"({"codeTerrain": "A00", "lengthTerrain": 40,
                       "items": [{"kind": "balloon", "lane": 0, "z": 0, "percentShow": 30}]},
                      {"codeTerrain": "B00", "lengthTerrain": 40,
                       "items": [{"kind": "balloon", "lane": 0, "z": 0, "percentShow": 0}]})",
                   R"({"name": "city", "listTerrain": ["A00"]}, {"name": "harbour", "listTerrain": ["B00"]})"),
         "t.json: scene 'harbour': no position offers a balloon, so a run that starts here never reaches the other 1 "
         "normal scenes"},
        {"pace not positive",
         R"({"pace": {"numEditSpeed": 30, "timeChangeSpeed": 0, "stepSpeedMove": 0.01},
             "templates": [{"codeTerrain": "A00", "lengthTerrain": 40}], "scenes": [{"name": "city", "listTerrain": ["A00"]}]})",
         "t.json: pace: 'timeChangeSpeed' 0 must be positive"},
        {"tunnel without its length", WithObstacle(R"({"kind": "tunnel", "lane": 0, "z": 0})"),
         "t.json: template 'A00': obstacle 1: 'length' is missing"},
        {"wall running off the segment", WithObstacle(R"({"kind": "sideWall", "lane": 1, "z": 10, "length": 24})"),
         "t.json: template 'A00': obstacle 1: its end at z 22 is outside the segment (-20 to 20)"},
        {"length on a kind built to its own", WithObstacle(R"({"kind": "lowBarrier", "lane": 0, "z": 0, "length": 3})"),
         "t.json: template 'A00': obstacle 1: a lowBarrier has its own length; 'length' is only for walls and tunnels"},
        {"item chance above 100", WithItem(R"({"kind": "key", "lane": 0, "z": 0, "percentShow": 150})"),
         "t.json: template 'A00': item 1: percentShow 150 is outside 0 to 100"},
        {"lane out of range", WithObstacle(R"({"kind": "bufferStop", "lane": 2, "z": 0})"),
         "t.json: template 'A00': obstacle 1: lane 2 is not -1, 0 or 1"},
        {"x off the bed", WithItem(R"({"kind": "coin", "x": -9, "z": 0})"),
         "t.json: template 'A00': item 1: x -9 is off the track (-8 to 8)"},
        {"lane and x together", WithItem(R"({"kind": "coin", "lane": 0, "x": 0, "z": 0})"),
         "t.json: template 'A00': item 1: give either 'lane' or 'x'"},
        {"variant without template",
         Catalogue(R"({"codeTerrain": "A00", "lengthTerrain": 40, "listTerrainRan": ["A00", "Q1"]})", kCity),
         "t.json: template 'A00': variant 2 names 'Q1', which has no template"},
        {"percent above 100", Catalogue(R"({"codeTerrain": "A00", "lengthTerrain": 40, "percentRan": 101})", kCity),
         "t.json: template 'A00': percentRan 101 is outside 0 to 100"},
        {"percent below 0", Catalogue(R"({"codeTerrain": "A00", "lengthTerrain": 40, "percentRan": -1})", kCity),
         "t.json: template 'A00': percentRan -1 is outside 0 to 100"},
        {"duplicate code", Catalogue(kPlain + "," + kPlain, kCity),
         "t.json: template 'A00': duplicate code, first defined in t.json"},
        {"empty scene", Catalogue(kPlain, kCity + R"(, {"name": "road", "kind": "bonusRoad", "listTerrain": []})"),
         "t.json: scene 'road': 'listTerrain' is empty"},
        {"no normal scene", Catalogue(kPlain, R"({"name": "road", "kind": "bonusRoad", "listTerrain": ["A00"]})"),
         "t.json: no normal scene among 1 scenes"},
        {"unknown scene kind", Catalogue(kPlain, R"({"name": "city", "kind": "night", "listTerrain": ["A00"]})"),
         "t.json: scene 'city': kind 'night' is neither 'normal' nor 'bonusRoad'"},
        {"misspelt key", Catalogue(R"({"codeTerrain": "A00", "lengthTerrain": 40, "percentRam": 5})", kCity),
         "t.json: template 'A00': unknown key 'percentRam'"},
        {"missing code", Catalogue(R"({"lengthTerrain": 40})", kCity), "t.json: template 1: 'codeTerrain' is missing"},
        {"length not positive", Catalogue(R"({"codeTerrain": "A00", "lengthTerrain": 0})", kCity),
         "t.json: template 'A00': lengthTerrain 0 must be positive"},
        {"unknown side dressing",
         Catalogue(R"({"codeTerrain": "A00", "lengthTerrain": 40, "sideDressing": "sea"})", kCity),
         "t.json: template 'A00': unknown side dressing 'sea'"},
        {"line of keys", WithItem(R"({"kind": "key", "lane": 0, "z": 0, "count": 2, "step": 1})"),
         "t.json: template 'A00': item 1: only coins come in lines ('count')"},
        {"malformed JSON", "{\n  \"templates\": [\n    {\"codeTerrain\": \"A00\",,}\n  ]\n}",
         "t.json: line 3: not valid JSON"},
        {"not an object", "[1, 2]", "t.json: not a JSON object"},
    };
    for (const auto& test : cases) {
        auto load = TerrainCatalogueFromText(test.text, "t.json");
        // EXPECT lets the loop go on, so one run lists all the cases that fail. A refused text
        // must leave no catalogue behind, not a partly filled one.
        EXPECT_FALSE(load.catalogue) << test.label;
        EXPECT_EQ(load.error, test.message) << test.label;
        EXPECT_EQ(load.error.find('\n'), std::string::npos) << test.label;
    }
}

TEST(TerrainCatalogue, FolderFilesMakeOneCatalogueAndDuplicatesNameBothFiles) {
    // The clock ticks in the name keep runs from sharing a folder and finding each other's files.
    auto folder = std::filesystem::path(::testing::TempDir()) /
                  ("zv-catalogue-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the next load. Opening it also empties an existing file, which lets later steps
    // replace a file by writing it again.
    auto write = [&](const char* name, const std::string& text) { std::ofstream(folder / name) << text; };

    // A folder that exists but holds no catalogue is told apart from one that is gone, which is
    // checked last.
    EXPECT_EQ(LoadTerrainCatalogue(folder).error, folder.string() + ": no catalogue files (*.json)");

    // Scenes in one file may use templates of another, whatever the order of the files.
    write("a-scenes.json", R"({"scenes": [{"name": "city", "listTerrain": ["A00", "B00"]}]})");
    // The scenes file comes first by name and uses codes defined only here, so codes can be looked
    // up only after all files are read.
    write("b-templates.json", R"({"templates": [{"codeTerrain": "A00", "lengthTerrain": 40},
                                                {"codeTerrain": "B00", "lengthTerrain": 20}]})");
    // Not JSON, so the load below would fail if files were picked by anything but their extension.
    write("notes.txt", "not a catalogue file");
    auto load = LoadTerrainCatalogue(folder);
    ASSERT_TRUE(load.catalogue) << load.error;
    EXPECT_EQ(load.catalogue->templates.size(), 2u);
    // Each template remembers the full path of its file, which the duplicate message below quotes.
    EXPECT_EQ(load.catalogue->Find("B00")->source, (folder / "b-templates.json").string());

    // The later file by name is blamed and the earlier one is given as the first. That needs the
    // files taken in name order, as a directory listing has no fixed order of its own.
    write("c-more.json", R"({"templates": [{"codeTerrain": "B00", "lengthTerrain": 10}]})");
    EXPECT_EQ(LoadTerrainCatalogue(folder).error, (folder / "c-more.json").string() +
                                                      ": template 'B00': duplicate code, first defined in " +
                                                      (folder / "b-templates.json").string());

    // The pace is given once for the whole catalogue.
    write("c-more.json", R"({"pace": {"numEditSpeed": 30, "timeChangeSpeed": 3, "stepSpeedMove": 0.01}})");
    write("d-more.json", R"({"pace": {"numEditSpeed": 30, "timeChangeSpeed": 3, "stepSpeedMove": 0.02}})");
    EXPECT_EQ(LoadTerrainCatalogue(folder).error, (folder / "d-more.json").string() + ": 'pace' is given again, first in " +
                                                      (folder / "c-more.json").string());
    std::filesystem::remove(folder / "d-more.json");

    // With both extra files gone, only the scenes and templates files remain, so the next error
    // can come from the changed scene alone.
    std::filesystem::remove(folder / "c-more.json");
    // C00 is in no file. The message names the file that holds the scene, since that is where the
    // code is used.
    write("a-scenes.json", R"({"scenes": [{"name": "city", "listTerrain": ["A00", "C00"]}]})");
    EXPECT_EQ(LoadTerrainCatalogue(folder).error,
              (folder / "a-scenes.json").string() + ": scene 'city': position 2: code 'C00' has no template");

    // Tidies up and sets up the last check in one step: the folder itself is now missing.
    std::filesystem::remove_all(folder);
    EXPECT_EQ(LoadTerrainCatalogue(folder).error, folder.string() + ": cannot be read");
}
