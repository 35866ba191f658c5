// How frames reach the player, without a display: a headless run without pictures costs no
// culling on its frames, and its last frame is counted for the report.
#include "app/Presentation.h"

#include "engine/core/Engine.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/RenderSystem.h"
#include "tests/engine/RenderTestScene.h"

#include <gtest/gtest.h>

namespace {

TEST(Presentation, HeadlessFramesWithoutAPictureAreNotCulledUntilTheLastIsCounted) {
    engine::Engine engine;
    std::string error;
    auto presentation = Presentation::Create(engine, Presentation::Mode::Null, &error);
    ASSERT_TRUE(presentation) << error;
    rendertest::AddCamera(engine, engine::Vector3(0.0f));
    auto material = engine::MakeMaterial("m");
    rendertest::AddRenderer(engine, {0, 0, 10}, rendertest::BoxMesh(), material);
    rendertest::AddRenderer(engine, {0, 0, -10}, rendertest::BoxMesh(), material);  // behind the camera
    for (int frame = 0; frame < 3; ++frame) engine.Tick(1.0f / 60.0f);
    const engine::RenderStats& stats = presentation->renderer().stats();
    EXPECT_EQ(stats.visibleRenderers + stats.culledRenderers, 0) << "a frame nobody sees was culled";

    presentation->CountLastFrame();
    EXPECT_EQ(stats.visibleRenderers, 1);
    EXPECT_EQ(stats.culledRenderers, 1);
    EXPECT_EQ(stats.drawCalls, 1);
}

}  // namespace
