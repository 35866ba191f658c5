// The segment pool, built while the loading bar fills.
#include "TrackFixture.h"

using engine::GameObject;
using namespace track_test;

// Drives the pool one fixed step at a time. The two scenes hold 3 + 2 positions, so five steps of
// 0.02 s finish the build and each adds a fifth to the percentage. The factory counts its calls,
// which shows when instances are made, and the finished pool is then checked position by position.
TEST_F(TrackTest, PoolBuildsOneInstancePerFixedStepAndRecordsEachLayout) {
    auto load = TerrainCatalogueFromText(R"({"templates": [{"codeTerrain": "A", "lengthTerrain": 10},
                                                           {"codeTerrain": "B", "lengthTerrain": 20}],
                                             "scenes": [{"name": "city", "listTerrain": ["A", "B", "A"]},
                                                        {"name": "gold", "kind": "bonusRoad", "listTerrain": ["B", "A"]}]})",
                                         "pool.json");
    // Stops here on a refused catalogue, since the pool below dereferences it.
    ASSERT_TRUE(load.catalogue) << load.error;
    GameObject* object = GameObject::Create("PoolTerrains");
    int built = 0;
    CreatePoolTerrains* builder =
        InstallTerrainPool(*object, *load.catalogue, [&built](const TerrainTemplate& from, GameObject& parent) {
            // Captured by reference, so the count can be read between frames while the builder
            // keeps the factory.
            ++built;
            TerrainInformation* segment = MakeSegment(from, &parent);
            // Only the container is set here; the lists checked at the end must be filled by the
            // pool from its children.
            segment->containDisplays = Child(&segment->gameObject(), "Displays");
            AddItem(segment->containDisplays.get(), "Key", {5.0f, 0.0f, 3.0f});
            return &segment->gameObject();
        });
    // A second template of an existing code is never used: the first one in the list is.
    builder->listTypeTerrain.push_back(builder->listTypeTerrain.front());
    // The differing length gives a wrong pick away: an "A" built from this entry would measure 99
    // instead of 10.
    builder->listTypeTerrain.back().lengthTerrain = 99.0f;

    Frame(0.02f);
    EXPECT_EQ(built, 0);  // nothing before the loading screen starts it
    EXPECT_EQ(builder->GetPercent(), 0.0f);
    builder->CallStart();
    for (int step = 1; step <= 5; ++step) {
        Frame(0.02f);
        EXPECT_EQ(built, step);
        EXPECT_FLOAT_EQ(builder->GetPercent(), 0.2f * static_cast<float>(step));
    }
    Frame(0.02f);
    // A restart would show in the next frame as a sixth instance or an incomplete pool.
    builder->CallStart();  // built once per program
    Frame(0.02f);
    EXPECT_EQ(built, 5);
    EXPECT_TRUE(builder->complete());

    ASSERT_EQ(builder->listUseTerrain.size(), 2u);
    EXPECT_EQ(builder->listUseTerrain[0].listTerrain.size(), 3u);
    EXPECT_EQ(builder->listUseTerrain[1].listTerrain.size(), 2u);
    EXPECT_NE(builder->SegmentAt(0, 0), builder->SegmentAt(0, 2));  // the same code twice: two instances
    // The nullptr only pads the shorter row; a scene length of 2 ends the loop before it.
    const char* const codes[2][3] = {{"A", "B", "A"}, {"B", "A", nullptr}};
    for (int scene = 0; scene < 2; ++scene)
        for (int p = 0; p < builder->SceneLength(scene); ++p) {
            SCOPED_TRACE(testing::Message() << "scene " << scene << " position " << p);
            TerrainInformation* segment = builder->SegmentAt(scene, p);
            ASSERT_NE(segment, nullptr);
            EXPECT_EQ(segment->codeTerrain, codes[scene][p]);
            EXPECT_EQ(segment->lengthTerrain, segment->codeTerrain == "A" ? 10.0f : 20.0f);
            // The factory leaves its segments active, so the pool is what switches them off.
            EXPECT_FALSE(segment->gameObject().activeSelf());
            EXPECT_EQ(segment->transform().parent(), &object->transform());
            ASSERT_EQ(segment->listDisplays.size(), 1u);
            EXPECT_EQ(segment->listOriginPointDisplays, (std::vector<engine::Vector3>{{5.0f, 0.0f, 3.0f}}));
        }
}

TEST_F(TrackTest, AStreamNotHandedItsPoolFindsThePoolByItsObject) {
    Stream(R"({"templates": [{"codeTerrain": "A", "lengthTerrain": 10}],
               "scenes": [{"name": "city", "listTerrain": ["A", "A", "A"]}]})");
    GameObject* other = GameObject::Create("Second Camera");
    auto* stream = other->AddComponent<TerrainController>();
    // Added directly rather than through the installer, so the pool found after the frame comes
    // from the stream's own lookup.
    ASSERT_EQ(stream->poolTerrains, nullptr);
    Frame();
    EXPECT_EQ(stream->poolTerrains, pool);
    EXPECT_EQ(stream->SceneLength(), terrain->SceneLength());
    // Two empty streams would also compare equal above.
    EXPECT_GT(stream->SceneLength(), 0);
}
