/*
 * Builds the surroundings of a scene: light and fog, sky, world bend, a fixed stretch of railway
 * and the distant skyline. BuildWorldDressing calls the helpers in turn and gathers the objects in
 * one WorldDressing, whose look member collects the parts to be animated later. The railway object
 * has to exist before BuildRailway runs, because the pieces, signals and skyline become its
 * children. BuildTrafficSignal is also used on its own for signals elsewhere on the track.
 */
#include "game/content/WorldDressing.h"

#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/WorldBend.h"
#include "game/content/ModelColliders.h"
#include "game/content/models/City.h"
#include "game/content/models/Obstacles.h"
#include "game/content/models/Sky.h"
#include "game/content/models/TrackPieces.h"

namespace {

constexpr float kFirstSegmentZ = -160.0f;  // the home view looks back down the line
constexpr engine::Vector2 kGroundFog{70.0f, 130.0f};

void SetUpLighting(engine::Engine& engine) {
    // Resetting first keeps one scene's settings from leaking into the next; fields not assigned
    // below stay at their reset values.
    engine::RenderSettings::Reset();
    engine::RenderSettings& settings = engine::RenderSettings::Current();
    settings.fogColor = {0.80f, 0.89f, 0.98f, 1.0f};
    settings.fogStartDistance = kGroundFog.x;
    settings.fogEndDistance = kGroundFog.y;
    engine::GameObject* sun = engine.CreateGameObject("Sun");
    sun->transform().SetLocalEulerAngles({48.0f, 35.0f, 0.0f});
    auto* light = sun->AddComponent<engine::Light>();
    light->intensity = 1.05f;
}

engine::WorldBend* BuildBend(engine::Engine& engine) {
    engine::GameObject* bend = engine.CreateGameObject("CurvedWorld");
    auto* world = bend->AddComponent<engine::WorldBend>();
    world->xBend = 0.6f;
    world->yBend = 0.9f;
    world->xBias = 10.0f;
    world->yBias = 10.0f;
    return world;
}

}  // namespace

TrafficSignal BuildTrafficSignal(engine::GameObject* railway, model::Side side, float z) {
    model::TrafficLight light = model::TrafficLightPost(side, railway);
    light.model.root->transform().localPosition.z = z;
    // One lamp shows the cycling colour; the others stay dark.
    light.lamps[0]->material = light.off;
    // Lamps 0 and 2 get the unlit material for good. The returned record holds lamp 1 with three
    // lit materials, so one lamp can show all the colours in turn.
    light.lamps[2]->material = light.off;
    return {light.model.root, light.lamps[1], light.lit[0], light.lit[1], light.lit[2]};
}

namespace {

void BuildRailway(engine::GameObject* railway, RailwayStretch stretch, WorldLookParts& look) {
    const auto& styles = model::TrainStyles();
    for (int i = 0; i < stretch.segments; ++i) {
        // Piece 0 stands at -160 and each later one a segment length further on, so raising the
        // count extends the railway forwards and leaves its start in place.
        const float z = kFirstSegmentZ + model::kSegmentLength * static_cast<float>(i);
        auto place = [z](const model::WorldModel& piece) {
            piece.root->transform().localPosition.z = z;
            AttachColliders(piece);
        };
        place(model::StraightTrack(model::kSegmentLength, railway));
        // Fence and platform swap sides from piece to piece: even pieces have the fence on the
        // right and the platform on the left, odd ones the reverse.
        place(model::Fence(i % 2 ? model::Side::Left : model::Side::Right, model::kSegmentLength, railway));
        place(model::Platform(i % 2 ? model::Side::Right : model::Side::Left, model::kSegmentLength, railway));
        place(model::CityBlock(model::Side::Left, model::kSegmentLength, 11u + static_cast<unsigned>(i), railway));
        place(model::CityBlock(model::Side::Right, model::kSegmentLength, 37u + static_cast<unsigned>(i), railway));
        // Signals come on odd pieces and lamp posts on even ones, both on the platform's side.
        // Four segments give signals on pieces 1 and 3 and lamp posts on 0 and 2.
        if (i % 2 == 1) look.signals.push_back(BuildTrafficSignal(railway, i % 2 ? model::Side::Right : model::Side::Left, z + 6.0f));
        if (i % 2 == 0) place(model::LampPost(model::Side::Left, railway));
    }
    // Set before the early return below, because the skyline is built whether or not trains stand
    // ahead.
    look.cityBackdrop = model::CityBackdropMaterial();
    if (!stretch.trainsAhead) return;
    // Parked trains in the side lanes, as the runner sees them waiting at the start.
    model::WorldModel left = model::StandingTrain(styles[0], railway);
    left.root->transform().localPosition = {-model::kLaneWidth, 0.0f, 26.0f};
    AttachColliders(left);
    // The modulo guards a short list: with two styles it falls back to style 0, with three or more
    // it takes style 2.
    model::WorldModel right = model::StandingTrain(styles[2 % styles.size()], railway);
    right.root->transform().localPosition = {model::kLaneWidth, 0.0f, 58.0f};
    AttachColliders(right);
    model::WorldModel overpass = model::Overpass(railway);
    overpass.root->transform().localPosition.z = 110.0f;
    AttachColliders(overpass);
}

}  // namespace

WorldDressing BuildWorldDressing(engine::Engine& engine, RailwayStretch stretch) {
    WorldDressing world;
    SetUpLighting(engine);
    world.sky = model::SkyDome(nullptr);
    world.look.sky = world.sky;
    world.look.skyMaterial = model::SkyMaterial();
    world.look.skyDegreesPerSecond = 1.5f;
    world.look.fog = kGroundFog;
    world.look.bend = BuildBend(engine);
    // The bend's object is reached through the component stored in look, so that assignment has to
    // come first.
    world.bend = &world.look.bend->gameObject();
    world.railway = engine.CreateGameObject("Railway");
    BuildRailway(world.railway, stretch, world.look);
    world.cityBackdrop = model::CityBackdrop(world.railway).root;
    return world;
}
