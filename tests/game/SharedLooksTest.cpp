// Objects that look the same share their meshes: the track's pools hold thousands of pick-ups,
// and a mesh of their own for each would cost tens of megabytes and a third of the loading.
#include "MainSceneRunFixture.h"
#include "tests/engine/GlDriversLoaded.h"
#include "tests/engine/RenderTestScene.h"

#include "engine/platform/Window.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "game/content/models/Boards.h"
#include "game/content/models/Pickups.h"
#include "game/content/models/PowerUpModels.h"
#include "game/runner/HeroController.h"
#include "game/track/ItemInformation.h"

#include <map>
#include <memory>
#include <set>
#include <string>

using engine::GameObject;

namespace {

// Per look ("Coin/Show/Body", ...): the meshes its copies draw, and how many copies there are.
struct Looks {
    std::map<std::string, std::set<const engine::Mesh*>> meshes;
    std::map<std::string, int> copies;
};

void CollectParts(GameObject& object, const std::string& path, Looks& looks) {
    if (auto* renderer = object.GetComponent<engine::MeshRenderer>(); renderer && renderer->mesh)
        looks.meshes[path].insert(renderer->mesh.get());
    for (engine::Transform* child : object.transform().children())
        CollectParts(child->gameObject(), path + "/" + child->gameObject().name, looks);
}

// Every item under `object`, active or not, keyed by its model's name.
void CollectItems(GameObject& object, Looks& looks) {
    if (object.GetComponent<ItemInformation>()) {
        ++looks.copies[object.name];
        CollectParts(object, object.name, looks);
        return;
    }
    for (engine::Transform* child : object.transform().children()) CollectItems(child->gameObject(), looks);
}

}  // namespace

class SharedLooksTest : public MainSceneRunTest {};

TEST_F(SharedLooksTest, EveryPickupKindOfThePoolsDrawsOneMesh) {
    ASSERT_TRUE(Modules::poolTerrains && Modules::poolOthers);
    Looks looks;
    CollectItems(*Modules::poolTerrains, looks);
    CollectItems(*Modules::poolOthers, looks);
    // The real catalogue: thousands of coins on the segments, the airborne ones with halos.
    ASSERT_GT(looks.copies["Coin"], 1000);
    ASSERT_GT(looks.copies["ItemMagnet"], 2);
    ASSERT_TRUE(looks.meshes.count("Coin/Halo"));
    for (const auto& [part, meshes] : looks.meshes) EXPECT_EQ(meshes.size(), 1u) << part;
    // And those are the kind's own meshes, as every other builder of the kind gets them.
    EXPECT_EQ(*looks.meshes["Coin/Show/Body"].begin(), model::PickupMeshes(model::Pickup::Coin).body.get());
    EXPECT_EQ(*looks.meshes["ItemMagnet/Show/Glow"].begin(), model::PickupMeshes(model::Pickup::Magnet).glow.get());
}

TEST_F(SharedLooksTest, PowerUpModelsAndTheirWornCopiesDrawTheModelsMeshes) {
    const std::pair<model::Wearable, ObjectRef*> worn[] = {
        {model::Wearable::ShoeLeft, &Modules::itemShoeLeft}, {model::Wearable::Magnet, &Modules::itemMagnet},
        {model::Wearable::Rocket, &Modules::itemRocket},     {model::Wearable::Cable, &Modules::itemCable},
    };
    for (auto [wearable, slot] : worn) {
        SCOPED_TRACE(model::WearableName(wearable));
        ASSERT_TRUE(*slot);
        const model::PropMeshes meshes = model::WearableMeshes(wearable);
        GameObject* copy = engine.Instantiate(**slot);
        for (GameObject* model : {slot->get(), copy}) {
            auto* body = model->transform().Find("Body");
            ASSERT_TRUE(body);
            EXPECT_EQ(body->gameObject().GetComponent<engine::MeshRenderer>()->mesh, meshes.body);
        }
    }
    // The board the runner rides and the one on its back are the chosen board's look.
    auto* hero = OnMainCharacter<HeroController>();
    ASSERT_TRUE(hero && hero->mySkis);
    const engine::MeshPtr board = model::BoardMeshes(Modules::codeSkisUse).body;
    ASSERT_TRUE(board);
    GameObject* back = Modules::GetChildGameObject(&hero->gameObject(), "BackBoard");
    ASSERT_TRUE(back);
    for (GameObject* ridden : {hero->mySkis.get(), back})
        EXPECT_EQ(ridden->transform().Find("Body")->gameObject().GetComponent<engine::MeshRenderer>()->mesh, board);
}

// Built once, the look is what the builder made: a second request neither builds nor differs.
TEST(SharedLook, BuildsEachLookOnceAndKeepsItApartFromTheOthers) {
    int built = 0;
    auto build = [&built](const char* name) {
        return std::function<model::PropMeshes()>([&built, name] {
            ++built;
            engine::MeshBuilder b;
            b.Box(engine::Vector3(0.0f), engine::Vector3(1.0f), {1, 1, 1, 1});
            return model::PropMeshes{b.Build(name), nullptr};
        });
    };
    const model::PropMeshes& first = model::SharedLook("SharedLookTest/A", build("a"));
    const model::PropMeshes& again = model::SharedLook("SharedLookTest/A", build("other"));
    const model::PropMeshes& second = model::SharedLook("SharedLookTest/B", build("b"));
    EXPECT_EQ(built, 2);
    EXPECT_EQ(first.body, again.body);
    EXPECT_EQ(first.body->name, "a");
    EXPECT_NE(first.body, second.body);
}

// Coins side by side, each turned its own way as they spin on the track, drawn off-screen:
// with the one shared mesh the GPU holds one buffer, and the picture is the one that coins with
// a mesh each draw.
TEST(SharedLooksDrawing, CoinsSharingAMeshDrawAsCoinsWithOneEach) {
    rendertest::KeepGlDriversLoaded();
    engine::RenderSettings::Reset();
    engine::RenderSettings::Current().fog = false;
    engine::WindowOptions options;
    options.offscreen = true;
    options.width = 160;
    options.height = 80;
    std::string error;
    const auto window = engine::Window::Open(options, &error);
    ASSERT_TRUE(window) << "an off-screen GL context is required (install Mesa: scripts/install-deps): " << error;

    struct Drawn {
        engine::Texture picture;
        std::size_t gpuMeshes = 0;
    };
    auto draw = [&](bool meshEach) {
        engine::Engine engine;
        auto backend = engine::GlRenderBackend::Create(window->glLoader(), &error);
        EXPECT_TRUE(backend) << error;
        if (!backend) return Drawn{};
        engine::GlRenderBackend* gl = backend.get();
        engine::RenderSystem renderer(engine, std::move(backend));
        renderer.SetTarget({engine::RenderTarget::Kind::Offscreen, options.width, options.height});
        rendertest::AddCamera(engine, {0.0f, 0.0f, -2.5f});
        const float turns[] = {0.0f, 40.0f, 75.0f};
        for (int i = 0; i < 3; ++i) {
            GameObject* coin = model::BuildPickup(model::Pickup::Coin, nullptr);
            coin->transform().localPosition = {-1.8f + 1.8f * i, 0.0f, 0.0f};
            GameObject& show = coin->transform().GetChild(0)->gameObject();
            show.transform().localRotation = engine::Euler({0.0f, turns[i], 0.0f});
            auto* body = show.transform().Find("Body")->gameObject().GetComponent<engine::MeshRenderer>();
            if (meshEach) body->mesh = std::make_shared<engine::Mesh>(*body->mesh);
        }
        engine.Tick(1.0f / 60.0f);
        return Drawn{renderer.ReadPixels(), gl->cachedMeshCount()};
    };
    const Drawn shared = draw(false);
    const Drawn own = draw(true);
    engine::RenderSettings::Reset();
    EXPECT_EQ(shared.gpuMeshes, 1u);
    EXPECT_EQ(own.gpuMeshes, 3u);
    ASSERT_EQ(shared.picture.pixels.size(), own.picture.pixels.size());
    EXPECT_TRUE(shared.picture.pixels == own.picture.pixels);
    // And the coins are in the picture: in each third, gold (red over blue) where the clear
    // colour is blue.
    for (int third = 0; third < 3; ++third) {
        int gold = 0;
        for (int y = 0; y < options.height; ++y)
            for (int x = third * options.width / 3; x < (third + 1) * options.width / 3; ++x) {
                const std::uint8_t* p = &shared.picture.pixels[(static_cast<std::size_t>(y) * options.width + x) * 4];
                gold += p[0] > p[2] + 40;
            }
        EXPECT_GT(gold, 40) << "third " << third;
    }
}
