// The boards' shop data and the display that takes the selected board's look.
#include "GameStateFixture.h"

#include "engine/render/MeshRenderer.h"
#include "game/content/models/Boards.h"
#include "game/core/Modules.h"
#include "game/runner/ChangeMeshHoverboard.h"
#include "game/runner/SkisController.h"

using BoardLooksTest = GameStateTest;

// Builds a board for each catalogue entry and compares its shop component with that entry. The
// asserts stop the test before a null pointer is used. The cost is cut to a whole number before
// comparing, so a fraction would be dropped.
TEST_F(BoardLooksTest, EveryBoardTemplateCarriesItsCodePriceAndDescriptionRow) {
    for (const model::BoardInfo& info : model::BoardCatalogue()) {
        SCOPED_TRACE(info.code);
        engine::GameObject* board = model::BuildBoard(info.code, nullptr);
        ASSERT_TRUE(board);
        auto* shop = board->GetComponent<SkisController>();
        ASSERT_TRUE(shop);
        EXPECT_EQ(shop->idSkis, info.code);
        EXPECT_EQ(shop->costSkis, static_cast<int>(info.cost));
        EXPECT_EQ(shop->noteSkis, info.noteIndex);
    }
}

TEST_F(BoardLooksTest, ADisplayTakesTheSelectedBoardsLookWhenShownAndKeepsItsOwnForAnUnknownOne) {
    const auto material = std::make_shared<engine::Material>("deck");
    engine::GameObject* display = engine.CreateGameObject("Display");
    auto* renderer = display->AddComponent<engine::MeshRenderer>();
    const engine::MeshPtr own = model::BoardMeshes("001").body;
    renderer->mesh = own;
    engine::GameObject* skin = engine.CreateGameObject("Skin", display);
    // Hidden while the component is added and its list filled, so that showing it later is the
    // moment the look is taken.
    skin->SetActive(false);
    auto* change = skin->AddComponent<ChangeMeshHoverboard>();
    for (const char* code : {"001", "002", "003"}) change->listHoverboard.push_back({code, model::BoardMeshes(code).body, material});

    // "003" is the third entry pushed, hence index 2 below. The display starts with the mesh of
    // "001", so the result shows a real switch.
    Modules::codeSkisUse = "003";
    skin->SetActive(true);
    EXPECT_EQ(renderer->mesh, change->listHoverboard[2].mesh);
    EXPECT_EQ(renderer->material, material);

    // Hides the skin and restores the first mesh, so the next showing starts afresh. "999" is not
    // in the list, and the mesh must stay as it was.
    skin->SetActive(false);
    renderer->mesh = own;
    Modules::codeSkisUse = "999";
    skin->SetActive(true);
    EXPECT_EQ(renderer->mesh, own);
}
