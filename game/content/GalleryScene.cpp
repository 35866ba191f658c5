/*
 * Lays out the game's models in six rows in front of a fixed camera, so that they can be looked at
 * together. Each Row is filled first: Add turns a model and settles its scale. Place then measures
 * the finished models and spreads them along x, which needs the width of the whole row and so has
 * to come last.
 */
#include "game/content/GalleryScene.h"

#include "engine/animation/Animation.h"
#include "engine/render/Camera.h"
#include "engine/render/Culling.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/content/models/Boards.h"
#include "game/content/models/CharacterClips.h"
#include "game/content/models/Characters.h"
#include "game/content/models/Letters.h"
#include "game/content/models/Obstacles.h"
#include "game/content/models/Pickups.h"
#include "game/content/models/PowerUpModels.h"
#include "game/content/models/Pursuer.h"
#include "game/content/models/Sky.h"
#include "game/content/models/TrackPieces.h"

#include <glm/common.hpp>

#include <functional>
#include <vector>

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr float kGap = 1.2f;

// The drawn extent of a model in its root's space, from its meshes.
engine::Bounds DrawnBounds(GameObject& root) {
    std::vector<engine::MeshRenderer*> renderers;
    root.GetComponentsInChildren(renderers, true);
    // Starts inside out, so the first mesh sets both corners. If no renderer has a mesh, min stays
    // above max and the check at the end returns a default box instead of these huge numbers.
    engine::Bounds box{Vector3(1e30f), Vector3(-1e30f)};
    const glm::mat4 toRoot = root.transform().worldToLocalMatrix();
    for (engine::MeshRenderer* renderer : renderers) {
        if (!renderer->mesh) continue;
        const engine::Bounds part = engine::TransformBounds(renderer->mesh->bounds(),
                                                            toRoot * renderer->transform().localToWorldMatrix());
        box.min = glm::min(box.min, part.min);
        box.max = glm::max(box.max, part.max);
    }
    if (box.min.x > box.max.x) box = {};
    return box;
}

// Lays models side by side along x, centred, each standing on `y`, turned to show its shape.
class Row {
public:
    // Models are scaled by `scale`, and further down to fit `maxHeight` (0: no limit).
    Row(float y, float z, Vector3 turn, float scale = 1.0f, float maxHeight = 0.0f)
        : y_(y), z_(z), turn_(turn), scale_(scale), maxHeight_(maxHeight) {}

    void Add(GameObject* model) {
        if (!model) return;
        model->transform().SetLocalEulerAngles(turn_);
        float scale = scale_;
        // The height is taken in the model's own space, before the turn. With scale 0.6 and a
        // limit of 4.5, a model 10 high would stand 6 high, so its scale becomes 0.6 * 4.5 / 6 =
        // 0.45.
        const float height = DrawnBounds(*model).size().y * scale_;
        if (maxHeight_ > 0.0f && height > maxHeight_) scale *= maxHeight_ / height;
        model->transform().localScale = Vector3(scale);
        models_.push_back(model);
    }

    void Place() {
        std::vector<engine::Bounds> boxes;
        float width = 0.0f;
        for (GameObject* model : models_) {
            // Cleared before measuring, because Measure applies the whole local matrix and an old
            // position would shift the box.
            model->transform().localPosition = Vector3(0.0f);
            boxes.push_back(Measure(*model));
            // Models 4 and 6 wide give 12.4 with their gaps: x starts at 6.2, the centres land at
            // 4.2 and -2, and 1.2 is left between the two.
            width += boxes.back().size().x + kGap;
        }
        float x = width * 0.5f;  // the camera looks down -z, so +x is on the left of the picture
        for (std::size_t i = 0; i < models_.size(); ++i) {
            const engine::Bounds& box = boxes[i];
            const float centre = x - box.size().x * 0.5f;
            // A model's origin need not be at its middle or its foot, so the box's own centre and
            // lowest point are taken off to put the drawn shape in place.
            models_[i]->transform().localPosition = {centre - box.center().x, y_ - box.min.y, z_ - box.center().z};
            x -= box.size().x + kGap;
        }
    }

private:
    // The model's extent in world axes after its turn and scale.
    static engine::Bounds Measure(GameObject& model) {
        return engine::TransformBounds(DrawnBounds(model), model.transform().localMatrix());
    }

    float y_, z_;
    Vector3 turn_;
    float scale_;
    float maxHeight_;
    std::vector<GameObject*> models_;
};

// Returns the figure so that the call fits inside Row::Add. The clip is read for its name, so it
// must not be null.
GameObject* Idle(GameObject* figure, const engine::AnimationClipPtr& clip, const model::ClipList& clips) {
    model::AddClipPlayer(figure, clips, clip->name);
    return figure;
}

}  // namespace

void BuildGalleryScene(engine::Engine& engine) {
    // The reset comes before fog is switched off, so that it cannot undo that setting.
    engine::RenderSettings::Reset();
    engine::RenderSettings::Current().fog = false;

    GameObject* camera = engine.CreateGameObject("Main Camera");
    camera->tag = "MainCamera";
    auto* lens = camera->AddComponent<engine::Camera>();
    lens->fieldOfView = 34.0f;
    lens->farClip = 1000.0f;
    lens->clearColor = {0.86f, 0.92f, 0.98f, 1.0f};
    camera->transform().localPosition = {0.0f, 9.0f, 74.0f};
    camera->transform().SetLocalEulerAngles({3.0f, 180.0f, 0.0f});
    GameObject* sun = engine.CreateGameObject("Sun");
    sun->transform().SetLocalEulerAngles({40.0f, 150.0f, 0.0f});
    sun->AddComponent<engine::Light>();

    Row obstacles(-10.0f, -10.0f, {0.0f, 125.0f, 0.0f}, 0.5f);
    for (const auto& style : model::TrainStyles()) obstacles.Add(model::StandingTrain(style).root);
    // Index 1 needs at least two train styles in the list.
    obstacles.Add(model::MovingTrain(model::TrainStyles()[1]).root);
    Row barriers(-4.0f, -4.0f, {0.0f, 150.0f, 0.0f}, 0.6f, 4.5f);
    // The builders in this list must share one signature, since the loop deduces a single function
    // pointer type from them. The two posts below take a side instead and are added separately.
    for (auto build : {model::TrainRamp, model::HighBarrier, model::LowBarrier, model::SignBarrier, model::BufferStop,
                       model::TunnelEntrance, model::Overpass})
        barriers.Add(build(nullptr).root);
    barriers.Add(model::TrafficLightPost(model::Side::Left).model.root);
    barriers.Add(model::LampPost(model::Side::Left).root);

    // At scale 1.5 the limit of 6 takes effect for models more than 4 high, so a tall figure is
    // shrunk while shorter ones keep their relative sizes.
    Row cast(2.0f, 0.0f, {0.0f, 20.0f, 0.0f}, 1.5f, 6.0f);
    const model::CharacterClips& clips = model::RunnerClips();
    for (const model::CharacterLook& look : model::CharacterCatalogue())
        cast.Add(Idle(model::BuildCharacter(look.code, nullptr), clips.aniIdleMenu, clips.All()));
    const model::PursuerClips& pursuerClips = model::PursuerClipSet();
    cast.Add(Idle(model::BuildPursuer(nullptr), pursuerClips.aniIdleStart, pursuerClips.All()));
    cast.Add(model::BuildPoliceCar(nullptr));

    Row boards(10.0f, 2.0f, {-55.0f, 180.0f, 0.0f}, 1.0f, 2.6f);
    for (const model::BoardInfo& board : model::BoardCatalogue()) boards.Add(model::BuildBoard(board.code, nullptr));
    for (model::Wearable wearable : model::Wearables()) boards.Add(model::BuildPowerUp(wearable, nullptr));

    Row pickups(14.0f, 2.0f, {10.0f, 200.0f, 0.0f}, 0.9f, 1.9f);
    for (const model::PickupInfo& pickup : model::PickupCatalogue()) pickups.Add(model::BuildPickup(pickup.kind, nullptr));
    for (const model::MissionItemInfo& item : model::MissionItemCatalogue())
        pickups.Add(model::BuildMissionItem(item.kind, nullptr));

    // No height limit here, so the letters share one scale and keep their sizes relative to each
    // other.
    Row letters(18.5f, 2.0f, {0.0f, 180.0f, 0.0f}, 0.8f);
    for (char c = 'A'; c <= 'Z'; ++c) letters.Add(model::BuildLetter(c, nullptr));

    for (Row* row : {&obstacles, &barriers, &cast, &boards, &pickups, &letters}) row->Place();
}
