/*
 * Checks that AttachColliders gives the collider boxes of six sample models what their kind calls
 * for: a box collider and a layer on the anchor, plus barrier data where the kind is an obstacle.
 * For() supplies the expected values from a table, and the test walks model by model and box by
 * box against it.
 */
#include "GameStateFixture.h"

#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "game/content/ModelColliders.h"
#include "game/content/models/Obstacles.h"
#include "game/content/models/TrackPieces.h"
#include "game/track/BarrierInformation.h"

namespace {

// `type` is compared only where `obstacle` is true, so in the Ground and Ceiling rows it is a
// filler.
struct Expectation {
    model::ColliderKind kind;
    const char* layer;
    bool obstacle;
    TypeBarrier type;
};

const Expectation* For(model::ColliderKind kind) {
    static const Expectation table[] = {
        {model::ColliderKind::Ground, "KVL-Terrain", false, TypeBarrier::normal},
        {model::ColliderKind::Ceiling, "KVL-Barrier", false, TypeBarrier::normal},
        {model::ColliderKind::Body, "KVL-Barrier", true, TypeBarrier::normal},
        {model::ColliderKind::Roof, "KVL-Barrier", true, TypeBarrier::neverFall},
        {model::ColliderKind::Ramp, "KVL-Barrier", true, TypeBarrier::neverFall},
        {model::ColliderKind::Barrier, "KVL-Barrier", true, TypeBarrier::alwaysFall},
        {model::ColliderKind::Wall, "KVL-Barrier", true, TypeBarrier::normal},
    };
    for (const Expectation& e : table)
        if (e.kind == kind) return &e;
    // A kind without a row ends as a failed assertion in the test, so a new kind needs a row here.
    return nullptr;
}

}  // namespace

TEST_F(GameStateTest, ModelCollidersGetTheLayerAndObstacleDataOfTheirKind) {
    std::vector<model::WorldModel> models = {model::StraightTrack(), model::StandingTrain(model::TrainStyles()[0]),
                                             model::TrainRamp(),     model::LowBarrier(),
                                             model::TunnelSection(40.0f), model::Overpass()};
    int checked = 0;
    for (const model::WorldModel& m : models) {
        AttachColliders(m);
        for (const model::ColliderBox& box : m.colliders) {
            SCOPED_TRACE(box.name);
            const Expectation* e = For(box.kind);
            ASSERT_NE(e, nullptr);
            EXPECT_NE(box.anchor->GetComponent<engine::BoxCollider>(), nullptr);
            EXPECT_EQ(box.anchor->layer, engine::Layers::NameToLayer(e->layer));
            auto* info = box.anchor->GetComponent<BarrierInformation>();
            // This works both ways: barrier data on a Ground box fails just as its absence on a
            // Wall does.
            ASSERT_EQ(info != nullptr, e->obstacle);
            if (!info) continue;
            EXPECT_EQ(info->typeBarrier, e->type);
            EXPECT_EQ(info->parentBarrier.get(), m.root);
            if (box.kind == model::ColliderKind::Wall) {
                // On two bools != means exactly one is set. A wall at x = -2 must be the left one;
                // x = 0 counts as right.
                EXPECT_TRUE(info->isWallLeft != info->isWallRight);
                EXPECT_EQ(info->isWallLeft, box.anchor->transform().position().x < 0.0f);
            }
            ++checked;
        }
    }
    // Only obstacle boxes are counted, and the count keeps empty collider lists from passing
    // unnoticed.
    EXPECT_GT(checked, 5);
}
