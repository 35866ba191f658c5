/*
 * Turns one catalogue template into a tree of game objects: rails, city, side dressing, obstacles
 * and items under a root whose TerrainInformation points at the groups. BuildTrackSegment drives
 * the work, and its order matters. Shown obstacles are built first and collected as Spans, ramps
 * are then merged into their trains, and after that the alternative entries are built and matched
 * to an owner by lane and distance. Alternatives with an owner hang on its controller's
 * objectOther; the rest are moved to the coin alternatives.
 */
#include "game/content/TrackSegments.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "game/content/ModelColliders.h"
#include "game/content/WorldDressing.h"
#include "game/content/models/City.h"
#include "game/content/models/Obstacles.h"
#include "game/content/models/Pickups.h"
#include "game/content/models/TrackPieces.h"
#include "game/content/sounds/SoundLibrary.h"
#include "game/core/Modules.h"
#include "game/track/BarrierController.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/track/ItemInformation.h"
#include "game/track/TerrainInformation.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr float kMovingTrainStep = -0.25f;  // per fixed step at game speed 1: 12.5 units/s
// SeedOf(code) modulo this picks the look, so raising it adds distinct street meshes to be held in
// memory.
constexpr std::uint32_t kCityLooks = 6;

GameObject* Group(const char* name, GameObject* parent) { return model::Node(name, parent, Vector3(0.0f)); }

Vector3 At(const TerrainPlacement& at) { return {at.x, at.y, at.z}; }

// Equal codes give equal seeds within a run, but std::hash is implementation-defined: another
// standard library may pick other street looks and sides for the same catalogue.
std::uint32_t SeedOf(const std::string& code) { return static_cast<std::uint32_t>(std::hash<std::string>{}(code)); }

// ---- obstacles ----

model::WorldModel ObstacleModel(const TerrainObstacle& entry, GameObject* parent) {
    const auto& styles = model::TrainStyles();
    // The modulo wraps a style index past the end of the list, so index 7 of 5 styles gives style
    // 2. The list must not be empty.
    const model::TrainStyle& style = styles[static_cast<std::size_t>(entry.style) % styles.size()];
    switch (entry.kind) {
        case TerrainObstacleKind::standingTrain: return model::StandingTrain(style, parent);
        case TerrainObstacleKind::movingTrain: return model::MovingTrain(style, parent);
        case TerrainObstacleKind::trainRamp: return model::TrainRamp(parent);
        case TerrainObstacleKind::highBarrier: return model::HighBarrier(parent);
        case TerrainObstacleKind::lowBarrier: return model::LowBarrier(parent);
        case TerrainObstacleKind::signBarrier: return model::SignBarrier(parent);
        case TerrainObstacleKind::bufferStop: return model::BufferStop(parent);
        case TerrainObstacleKind::sideWall: return model::LaneWall(entry.length, parent);
        case TerrainObstacleKind::tunnel: break;  // scenery, built with the segment
    }
    // An empty model tells BuildObstacle that there is nothing to place, and it answers with null.
    return {};
}

BarrierController* BuildObstacle(const TerrainObstacle& entry, GameObject* parent) {
    model::WorldModel built = ObstacleModel(entry, parent);
    if (!built.root) return nullptr;
    built.root->transform().localPosition = At(entry.at);
    AttachColliders(built);
    auto* controller = built.root->AddComponent<BarrierController>();
    // The length comes from the built model, not from the entry. BuildTrackSegment halves it for
    // the Span, so owner matching and ramp joining rest on this value.
    controller->lengthBarrier = built.length;
    controller->percentShow = entry.percentShow;
    if (entry.kind == TerrainObstacleKind::movingTrain) {
        controller->speedMove = kMovingTrainStep;
        controller->audioHorn = sound::GameSound("trainHorn");
        controller->listLights = Modules::GetChildGameObject(built.root, "Lights");
    }
    return controller;
}

// The tube over every lane with its portal at the near end, and the markers a run reads to
// know it is inside.
void BuildTunnel(const TerrainObstacle& entry, GameObject* segment, GameObject* displays) {
    // The entry's z is the tunnel's middle. With z = 10 and length 40 the near end is -10, the far
    // end 30, and the portal stands at -9. The entry's x and y are not used, since the tube covers
    // all lanes.
    const float nearEnd = entry.at.z - 0.5f * entry.length;
    model::WorldModel tube = model::TunnelSection(entry.length, segment);
    tube.root->transform().localPosition = {0.0f, 0.0f, entry.at.z};
    AttachColliders(tube);
    model::WorldModel portal = model::TunnelEntrance(segment);
    portal.root->transform().localPosition = {0.0f, 0.0f, nearEnd + 1.0f};
    AttachColliders(portal);
    for (auto [name, kind, z] : {std::tuple{"TunnelStart", TypeItems::startTunner, nearEnd},
                                 std::tuple{"TunnelEnd", TypeItems::endTunner, nearEnd + entry.length}}) {
        // The markers are ordinary items under displays, told apart by typeItem. AddPickupTrigger
        // recognises these two types and gives them a wide gate instead of a sphere.
        GameObject* marker = model::Node(name, displays, {0.0f, 0.0f, z});
        marker->AddComponent<ItemInformation>()->typeItem = kind;
        AddPickupTrigger(*marker, kind);
    }
}

// ---- items ----


struct ItemLook {
    TypeItems type;
    model::Pickup pickup;
};

// Pairs the type the game acts on with the model that is drawn. Mission items and letters name the
// coin here merely to fill the field: ItemModel builds them before it looks at the pickup.
ItemLook LookOf(TerrainItemKind kind) {
    using P = model::Pickup;
    switch (kind) {
        case TerrainItemKind::coin: return {TypeItems::coin, P::Coin};
        case TerrainItemKind::key: return {TypeItems::key, P::Key};
        case TerrainItemKind::sneakers: return {TypeItems::sneaker, P::Sneakers};
        case TerrainItemKind::magnet: return {TypeItems::magnet, P::Magnet};
        case TerrainItemKind::jetpack: return {TypeItems::jetpack, P::Jetpack};
        case TerrainItemKind::multiplier: return {TypeItems::xpoint, P::Multiplier};
        case TerrainItemKind::mysteryBox: return {TypeItems::mysteryBox, P::MysteryBox};
        case TerrainItemKind::trampoline: return {TypeItems::trampoline, P::Trampoline};
        case TerrainItemKind::bonusRoad: return {TypeItems::roadBonus, P::BonusRoad};
        case TerrainItemKind::bonusBox: return {TypeItems::boxBonus, P::BonusBox};
        case TerrainItemKind::balloon: return {TypeItems::balloon, P::Balloon};
        case TerrainItemKind::hoverbike: return {TypeItems::hoverbike, P::Hoverbike};
        case TerrainItemKind::missionItem: return {TypeItems::missions, P::Coin};
        case TerrainItemKind::letter: return {TypeItems::challenge, P::Coin};
    }
    // Reached when the value matches none of the cases above; such an entry is treated as a coin.
    return {TypeItems::coin, P::Coin};
}

GameObject* ItemModel(TerrainItemKind kind, GameObject* parent) {
    // Mission items and letters take the model of the current mission or letter when placed;
    // until then they carry a stand-in of their family.
    if (kind == TerrainItemKind::missionItem) return model::BuildMissionItem(model::MissionItem::Star, parent);
    if (kind == TerrainItemKind::letter) return model::BuildLetter('A', parent);
    return model::BuildPickup(LookOf(kind).pickup, parent);
}

ItemInformation* BuildItem(const TerrainItem& entry, GameObject* parent) {
    GameObject* root = ItemModel(entry.kind, parent);
    if (!root) return nullptr;
    const ItemLook look = LookOf(entry.kind);
    // For mission items and letters look.pickup is the coin filler, which says nothing about their
    // real model, so they are excluded by kind and get the lift like other floating items.
    const bool grounded = model::FindPickup(look.pickup).grounded && entry.kind != TerrainItemKind::missionItem &&
                          entry.kind != TerrainItemKind::letter;
    Vector3 p = At(entry.at);
    // The entry's y is added to the lift: y = 0 puts the item at 1.2 and y = 2 at 3.2. Grounded
    // items keep the entry's height unchanged.
    if (!grounded) p.y += kPickupLift;
    root->transform().localPosition = p;
    auto* item = root->AddComponent<ItemInformation>();
    item->typeItem = look.type;
    item->percentShow = entry.percentShow;
    item->meshShow = Modules::GetChildGameObject(root, "Show");
    // Items that stand on the ground do not spin; the others keep the component's default speed.
    if (grounded) item->speedRotate = 0.0f;
    AddPickupTrigger(*root, look.type);
    return item;
}

// ---- alternatives ----

struct Span {
    // Points into the template's obstacle list, so a Span is valid only while that template is
    // alive and its list unchanged.
    const TerrainObstacle* entry;
    BarrierController* controller;
    // Measured when the obstacle is built. Joining a ramp lengthens the controller's lengthBarrier
    // but leaves this value at the train's own half length.
    float halfLength;
};

// The shown obstacle an alternative entry stands in for: same lane, its z within the
// obstacle's length (or the nearest one in the lane within a segment's reach).
BarrierController* OwnerOf(const TerrainPlacement& at, const std::vector<Span>& shown) {
    BarrierController* best = nullptr;
    // Upper limit on the gap between an alternative and its owner. Nothing in the lane closer than
    // this leaves best null, and the caller then treats the entry as ownerless.
    float bestGap = 12.0f;
    for (const Span& span : shown) {
        if (std::abs(span.entry->at.x - at.x) > 0.5f * model::kLaneWidth) continue;
        // The gap is counted from the obstacle's end and is zero anywhere along it. For an
        // obstacle at z = 0 with half length 10, an entry at z = 15 has a gap of 5 and can be
        // owned, while one at z = 25 has a gap of 15 and cannot.
        const float gap = std::max(0.0f, std::abs(span.entry->at.z - at.z) - span.halfLength);
        // The comparison is strict, so of two equally near obstacles the one listed first in the
        // template wins.
        if (gap < bestGap || (gap == 0.0f && !best)) {
            bestGap = gap;
            best = span.controller;
        }
    }
    return best;
}

// Gives each obstacle its alternatives: one object as it is, several in a group of their own.
void LinkAlternatives(const std::vector<std::pair<BarrierController*, GameObject*>>& pairs, GameObject* insteads) {
    // Collects each owner once, in the order first met. Pairs without an owner are left out here,
    // because BuildTrackSegment has already moved their objects elsewhere.
    std::vector<BarrierController*> owners;
    for (auto& [owner, object] : pairs)
        if (owner && std::find(owners.begin(), owners.end(), owner) == owners.end()) owners.push_back(owner);
    for (BarrierController* owner : owners) {
        std::vector<GameObject*> mine;
        for (auto& [o, object] : pairs)
            if (o == owner) mine.push_back(object);
        // objectOther holds a single object. One alternative can be stored directly and stays
        // under insteads; two or more need a common parent so that they can be switched together.
        if (mine.size() == 1) {
            owner->objectOther = mine.front();
            continue;
        }
        GameObject* group = Group("Other", insteads);
        // The new group sits at zero inside insteads, where the objects were placed, so keeping
        // their local positions leaves them in the same spot.
        for (GameObject* object : mine) object->transform().SetParent(&group->transform(), false);
        owner->objectOther = group;
    }
}

bool IsTrain(TerrainObstacleKind kind) {
    return kind == TerrainObstacleKind::standingTrain || kind == TerrainObstacleKind::movingTrain;
}

// A ramp that meets a train's near end in its lane becomes part of that train: they appear,
// stay away and are cleared together (a ramp removed before the start would leave a train
// nobody can climb), and the train is climbed, not crashed into: the runner comes off the
// ramp's top still rising and touches the train's front above its knees. The train's length
// then reaches from the ramp's foot, so the near-start rule measures from there.
void JoinRampsToTrains(std::vector<Span>& shown) {
    // The loop advances by hand because erase returns the following element; an increment in the
    // header would skip the entry after a joined ramp.
    for (auto ramp = shown.begin(); ramp != shown.end();) {
        if (ramp->entry->kind != TerrainObstacleKind::trainRamp) {
            ++ramp;
            continue;
        }
        // The ramp's far end, where a train must begin. A ramp at z = 5 with half length 5 ends at
        // 10, so a train qualifies when its near end lies from 9 to 11 and its x differs by at
        // most 0.5.
        const float rampTop = ramp->entry->at.z + ramp->halfLength;
        auto train = std::find_if(shown.begin(), shown.end(), [&](const Span& t) {
            return IsTrain(t.entry->kind) && std::abs(t.entry->at.x - ramp->entry->at.x) <= 0.5f &&
                   std::abs(t.entry->at.z - t.halfLength - rampTop) <= 1.0f;
        });
        if (train == shown.end()) {
            ++ramp;
            continue;
        }
        GameObject& trainObject = train->controller->gameObject();
        GameObject& rampObject = ramp->controller->gameObject();
        // The train's object has its own position along the track, so the ramp keeps its world
        // placement while changing parent.
        rampObject.transform().SetParent(&trainObject.transform(), true);
        // Just the ramp's controller goes; its object and colliders stay as part of the train.
        // From here the train's controller decides for both.
        engine::Destroy(ramp->controller);
        std::vector<BarrierInformation*> parts;
        // Collected after the ramp has been moved under the train, so the ramp's barrier parts are
        // included and get the same type and parent.
        trainObject.GetComponentsInChildren(parts, true);
        for (BarrierInformation* part : parts) {
            part->typeBarrier = TypeBarrier::neverFall;
            part->parentBarrier = &trainObject;
        }
        // Length is measured symmetrically about the train's centre, so the reach to the ramp's
        // foot is doubled. With a train half length of 10 and a ramp half length of 4 the foot is
        // 18 away, giving 36 rather than the 28 the two measure end to end.
        train->controller->lengthBarrier = 2.0f * (train->halfLength + 2.0f * ramp->halfLength);
        // The entry must leave the list because its controller is being destroyed and OwnerOf
        // could otherwise hand it out. Erasing comes last since it can invalidate the train
        // iterator as well.
        ramp = shown.erase(ramp);
    }
}

// ---- the segment ----

GameObject* BuildSideDressing(const TerrainTemplate& segment, GameObject* root) {
    const std::string& kind = segment.sideDressing;
    // Null means no dressing was asked for. A name matching no branch below, such as
    // "trackBridge", still yields an empty group.
    if (kind.empty()) return nullptr;
    GameObject* sides = Group("TwoSide", root);
    const float length = segment.lengthTerrain;
    auto place = [](model::WorldModel piece, float z = 0.0f) {
        // Only z is written, so the sideways offset that a piece's model has chosen for its side
        // is kept.
        piece.root->transform().localPosition.z = z;
        AttachColliders(piece);
    };
    // The seed's parity chooses the side, so a given template gets the same arrangement each time
    // it is built in a run.
    const model::Side first = SeedOf(segment.codeTerrain) % 2 ? model::Side::Left : model::Side::Right;
    const model::Side second = first == model::Side::Left ? model::Side::Right : model::Side::Left;
    if (kind == "platforms") {
        place(model::Platform(first, length, sides));
        place(model::Fence(second, length, sides));
    } else if (kind == "fences") {
        place(model::Fence(model::Side::Left, length, sides));
        place(model::Fence(model::Side::Right, length, sides));
    } else if (kind == "lampPosts") {
        // Left and right posts are staggered by 8. For length 60 the left ones stand at -22, -6,
        // 10 and 26 and the right ones at -14, 2 and 18; the last would fall at 34, beyond the end
        // at 30, so it is set opposite its partner at 26.
        for (float z = -0.5f * length + 8.0f; z < 0.5f * length; z += 16.0f) {
            place(model::LampPost(model::Side::Left, sides), z);
            place(model::LampPost(model::Side::Right, sides), z + 8.0f < 0.5f * length ? z + 8.0f : z);
        }
    } else if (kind == "signals") {
        InstallTrafficSignal(BuildTrafficSignal(sides, first, -0.25f * length));
        place(model::Fence(second, length, sides));
    } else if (kind == "overpass") {
        place(model::Overpass(sides));
    }
    return sides;
}

}  // namespace

engine::GameObject* BuildTrackSegment(const TerrainTemplate& segment, engine::GameObject& parent) {
    // The root is placed at zero under the parent, and everything below uses positions relative to
    // the segment's middle, with z from minus half its length to plus half.
    GameObject* root = model::Node("Segment" + segment.codeTerrain, &parent, Vector3(0.0f));
    auto* information = root->AddComponent<TerrainInformation>();
    information->codeTerrain = segment.codeTerrain;
    information->lengthTerrain = segment.lengthTerrain;
    information->listTerrainRan = segment.listTerrainRan;
    information->percentRan = segment.percentRan;
    information->supportMenu = segment.supportMenu;

    const float length = segment.lengthTerrain;
    const bool golden = segment.sideDressing == "goldenRoad";
    model::WorldModel bed = golden                                   ? model::GoldenRoad(length, root)
                            : segment.sideDressing == "trackBridge" ? model::TrackBridge(length, root)
                                                                    : model::StraightTrack(length, root);
    AttachColliders(bed);
    if (!golden) {
        // The golden road runs above the city: no streets beside it.
        // A few looks of the street, shared by every segment that draws one: a mesh per
        // template would hold a city's worth of vertices for little more variety.
        const std::uint32_t look = SeedOf(segment.codeTerrain) % kCityLooks;
        // Left numbers run from 11 to 16 and right ones from 37 to 42. Since 5 and 6 share no
        // factor, each look gets its own right-hand number: look 0 pairs 11 with 39, look 1 pairs
        // 12 with 38. That makes six pairs in all, so the meshes can be shared.
        AttachColliders(model::CityBlock(model::Side::Left, length, 11u + look, root));
        AttachColliders(model::CityBlock(model::Side::Right, length, 37u + (look * 5u + 2u) % kCityLooks, root));
        information->objectTwoSide = BuildSideDressing(segment, root);
    }

    GameObject* displays = Group("Displays", root);
    GameObject* insteads = Group("Insteads", root);
    GameObject* coinDisplays = Group("CoinDisplays", root);
    GameObject* coinInsteads = Group("CoinInsteads", root);
    // Shown coins get a group apart from the other items, which go straight under displays beside
    // the obstacles.
    GameObject* coinsShown = Group("Coins", coinDisplays);
    information->containDisplays = displays;
    information->containInsteads = insteads;
    information->coinDisplays = coinDisplays;
    information->coinInsteads = coinInsteads;

    std::vector<Span> shown;
    std::vector<const TerrainObstacle*> alternativeObstacles;
    for (const TerrainObstacle& entry : segment.obstacles) {
        // Tunnels are handled before the alternative flag is read and do not enter shown, so they
        // cannot own alternatives.
        if (entry.kind == TerrainObstacleKind::tunnel) {
            BuildTunnel(entry, root, displays);
            continue;
        }
        if (entry.at.alternative) {
            // Put off until the loop is done: the template may list an alternative before the
            // obstacle it replaces, and ownership needs the complete shown list.
            alternativeObstacles.push_back(&entry);
            continue;
        }
        if (BarrierController* controller = BuildObstacle(entry, displays))
            shown.push_back({&entry, controller, 0.5f * controller->lengthBarrier});
    }
    // Must run before any OwnerOf call. Otherwise an alternative could be linked to a ramp
    // controller that is about to be destroyed.
    JoinRampsToTrains(shown);
    std::vector<std::pair<BarrierController*, GameObject*>> alternatives;
    for (const TerrainObstacle* entry : alternativeObstacles)
        if (BarrierController* controller = BuildObstacle(*entry, insteads))
            alternatives.push_back({OwnerOf(entry->at, shown), &controller->gameObject()});
    GameObject* coinsInstead = nullptr;
    for (const TerrainItem& entry : segment.items) {
        const bool coin = entry.kind == TerrainItemKind::coin;
        if (!entry.at.alternative) {
            BuildItem(entry, coin ? coinsShown : displays);
            continue;
        }
        // Alternative coins also start under insteads, since it is the owner and not the kind of
        // item that decides where they end up.
        if (ItemInformation* item = BuildItem(entry, insteads))
            alternatives.push_back({OwnerOf(entry.at, shown), &item->gameObject()});
    }
    // Alternatives nobody stands for stay hidden among the coin alternatives.
    for (auto& [owner, object] : alternatives) {
        if (owner) continue;
        // Made on first need, so a segment whose alternatives all have owners carries no empty
        // group.
        if (!coinsInstead) coinsInstead = Group("Coins", coinInsteads);
        object->transform().SetParent(&coinsInstead->transform(), false);
    }
    LinkAlternatives(alternatives, insteads);
    return root;
}

void AddPickupTrigger(engine::GameObject& item, TypeItems kind) {
    if (kind == TypeItems::startTunner || kind == TypeItems::endTunner) {
        // A gate over all three lanes, as high as a flight.
        auto* gate = item.AddComponent<engine::BoxCollider>();
        gate->isTrigger = true;
        gate->size = {3.0f * model::kLaneWidth, 12.0f, 0.6f};
        // Centred at half its height, the gate reaches from the marker's level up to 12, so a
        // runner passing high above the rails still meets it.
        gate->center = {0.0f, 6.0f, 0.0f};
        return;
    }
    auto* sphere = item.AddComponent<engine::SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = kind == TypeItems::coin ? 0.6f : 0.9f;
    // Larger items have their sphere raised by 0.4. With the usual lift of 1.2 it covers heights
    // 0.7 to 2.5, while a coin's covers 0.6 to 1.8.
    sphere->center = {0.0f, kind == TypeItems::coin ? 0.0f : 0.4f, 0.0f};
}
