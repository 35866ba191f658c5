#include "game/content/models/PowerUpModels.h"

#include "game/content/models/Boards.h"
#include "game/content/models/Characters.h"

#include <algorithm>

namespace model {
namespace {

using engine::Color;
using engine::MeshBuilder;
using engine::Vector2;
using engine::Vector3;
namespace pal = palette;

// The runner's soles sit this far below its ankle bones; the sneakers are made to match.
constexpr float kSole = -0.16f;
// The jetpack is made for a back 0.24 behind the chest bone. How far each body's back reaches
// with what it wears there (a hood, a headdress, a guitar), so the pack hangs clear of it.
constexpr float kModelBack = 0.24f;
struct BackDepth {
    const char* body;
    float depth;
};
constexpr BackDepth kBackDepths[] = {{"N01", 0.45f}, {"N05", 0.42f}, {"N06", 0.42f}};

constexpr Color kShoeMain{0.30f, 0.85f, 0.35f, 1};
constexpr Color kShoeGlow{0.55f, 1.0f, 0.3f, 1};
constexpr Color kMagnetRed{0.88f, 0.16f, 0.16f, 1};
constexpr Color kMagnetGlow{0.4f, 0.85f, 1.0f, 1};
constexpr Color kFlame{1.0f, 0.55f, 0.15f, 1};
constexpr Color kBikeHull{0.12f, 0.66f, 0.72f, 1};
constexpr Color kBikeGlow{0.35f, 0.9f, 1.0f, 1};

}  // namespace

const std::vector<Wearable>& Wearables() {
    static const std::vector<Wearable> all = {Wearable::ShoeLeft, Wearable::ShoeRight, Wearable::Magnet,
                                              Wearable::Rocket,   Wearable::Cable,     Wearable::Skis};
    return all;
}

const char* WearableName(Wearable wearable) {
    switch (wearable) {
        case Wearable::ShoeLeft:
            return "ShoeLeft";
        case Wearable::ShoeRight:
            return "ShoeRight";
        case Wearable::Magnet:
            return "Magnet";
        case Wearable::Rocket:
            return "Rocket";
        case Wearable::Cable:
            return "Cable";
        case Wearable::Skis:
            return "Skis";
    }
    return "";
}

std::vector<std::string> BodyCodes() {
    std::vector<std::string> codes;
    for (const CharacterLook& look : CharacterCatalogue())
        if (std::find(codes.begin(), codes.end(), look.bodyCode) == codes.end()) codes.push_back(look.bodyCode);
    return codes;
}

namespace {

float BackOf(const std::string& body) {
    for (const BackDepth& back : kBackDepths)
        if (body == back.body) return back.depth;
    return kModelBack;
}

SetupItemBody Record(Wearable wearable, const CharacterLook& look) {
    SetupItemBody record{look.bodyCode, "", Vector3(0.0f), Vector3(0.0f), Vector3(1.0f)};
    switch (wearable) {
        case Wearable::ShoeLeft:
            record.nameBoneAdd = BoneName(Bone::FootL);
            break;
        case Wearable::ShoeRight:
            record.nameBoneAdd = BoneName(Bone::FootR);
            break;
        case Wearable::Magnet:
            record.nameBoneAdd = BoneName(Bone::HandR);
            record.localPoint = {0.0f, -0.12f, 0.08f};  // in the fist
            record.localAngle = {-60.0f, 0.0f, 0.0f};   // poles up and ahead, the U towards the camera
            break;
        case Wearable::Rocket:
            record.nameBoneAdd = BoneName(Bone::Chest);
            record.localPoint = {0.0f, 0.0f, kModelBack - BackOf(look.bodyCode)};
            break;
        case Wearable::Cable:
        case Wearable::Skis:
            record.nameBoneAdd = BoneName(Bone::Root);
            break;  // under the soles
    }
    return record;
}

}  // namespace

std::vector<SetupItemBody> AttachmentRecords(Wearable wearable) {
    std::vector<SetupItemBody> records;
    for (const std::string& code : BodyCodes())
        for (const CharacterLook& look : CharacterCatalogue())
            if (look.bodyCode == code) {
                records.push_back(Record(wearable, look));
                break;
            }
    return records;
}

PropMeshes SneakerMeshes(bool left) {
    // Round the runner's foot: ankle at the origin, sole at kSole, toe towards +z, a wing on
    // the outer side (the left foot's is at -x).
    const float side = left ? -1.0f : 1.0f;
    MeshBuilder body, glow;
    body.Box({0.0f, kSole + 0.05f, 0.1f}, {0.35f, 0.1f, 0.62f}, pal::kWhite, 0.03f);  // sole
    body.Box({0.0f, kSole + 0.005f, 0.1f}, {0.3f, 0.02f, 0.56f}, pal::kOrange);       // tread
    body.Box({0.0f, -0.02f, 0.17f}, {0.33f, 0.15f, 0.46f}, kShoeMain, 0.06f);         // toe box
    body.Box({0.0f, 0.04f, -0.05f}, {0.34f, 0.3f, 0.31f}, kShoeMain, 0.06f);          // heel and ankle
    body.Box({0.0f, 0.2f, -0.05f}, {0.36f, 0.07f, 0.33f}, pal::kOrange, 0.025f);      // collar
    body.Box({0.0f, 0.12f, 0.1f}, {0.18f, 0.2f, 0.07f}, pal::kOrange, 0.02f);         // tongue
    for (int i = 0; i < 3; ++i) body.Box({0.0f, 0.06f, 0.15f + 0.075f * i}, {0.22f, 0.025f, 0.035f}, pal::kWhite);
    body.Push({side * 0.18f, 0.06f, -0.08f}, {0.0f, 90.0f, 0.0f});
    for (int f = 0; f < 3; ++f)
        body.Extrude(FeatherOutline({0.0f, 0.0f}, 20.0f + 22.0f * f, 0.4f - 0.08f * f, 0.06f), 0.03f,
                     f == 1 ? pal::kYellow : pal::kGold);
    body.Pop();
    glow.Box({0.0f, kSole + 0.06f, 0.1f}, {0.365f, 0.03f, 0.635f}, kShoeGlow);  // light band round the sole
    return {body.Build(left ? "ShoeLeft" : "ShoeRight"), glow.Build("ShoeGlow"), kShoeGlow};
}

PropMeshes MagnetMeshes() {
    // A horseshoe held at its bend (the origin), its poles pointing forward along +z. It is
    // drawn bend up in the xy plane, then turned so that "down" becomes "forward".
    MeshBuilder body, glow;
    const float radius = 0.24f, band = 0.15f, depth = 0.2f, leg = 0.34f;
    for (MeshBuilder* b : {&body, &glow})
        b->Push(Vector3(0.0f), {-90.0f, 0.0f, 0.0f}).Push({0.0f, -radius - band * 0.5f, 0.0f});
    ExtrudeAll(body, ArcOutlines(Vector2(0.0f), radius, radius, band * 0.5f, 0.0f, 180.0f), depth, kMagnetRed);
    for (float x : {-radius, radius}) {
        body.Box({x, -leg * 0.35f, 0.0f}, {band, leg * 0.7f, depth}, kMagnetRed);
        body.Box({x, -leg * 0.85f, 0.0f}, {band, leg * 0.3f, depth}, pal::kSteel);
        glow.Box({x, -leg - 0.015f, 0.0f}, {band * 0.9f, 0.03f, depth * 0.9f}, kMagnetGlow);  // pole faces
    }
    return {body.Build("Magnet"), glow.Build("MagnetGlow"), kMagnetGlow};
}

PropMeshes JetpackMeshes() {
    // Behind the chest bone, level with the torso: the back plate's front face just clear of a
    // back at kModelBack, tanks behind it, nozzles below.
    MeshBuilder body, glow;
    body.Box({0.0f, 0.2f, -kModelBack - 0.05f}, {0.62f, 0.78f, 0.08f}, pal::kDarkGrey, 0.03f);  // back plate
    body.Box({0.0f, 0.18f, -0.43f}, {0.3f, 0.7f, 0.22f}, pal::kNavy, 0.05f);                    // core
    body.Box({0.0f, 0.36f, -0.55f}, {0.16f, 0.16f, 0.04f}, pal::kYellow, 0.02f);                // gauge
    for (float x : {-0.24f, 0.24f}) {
        body.Cylinder({x, 0.15f, -0.51f}, 0.19f, 0.8f, pal::kRed, 12);
        body.Sphere({x, 0.55f, -0.51f}, 0.19f, pal::kSteel, 12, 6);
        body.Cylinder({x, 0.18f, -0.51f}, 0.2f, 0.06f, pal::kSteel, 12);            // band
        body.Cylinder({x, -0.35f, -0.51f}, 0.1f, 0.2f, pal::kDarkGrey, 10, 0.16f);  // nozzle
        glow.Push({x, -0.46f, -0.51f}, {180.0f, 0.0f, 0.0f});                       // flame pointing down
        glow.Cylinder({0.0f, 0.2f, 0.0f}, 0.13f, 0.42f, kFlame, 8, 0.0f);
        glow.Pop();
    }
    return {body.Build("Rocket"), glow.Build("RocketGlow"), kFlame};
}

PropMeshes HoverbikeMeshes() {
    // Ridden standing, so it suits any pose: the footboard top is the origin under the soles,
    // the hull below it, the handlebar at the height of the runner's hands, nose towards +z.
    MeshBuilder body, glow;
    body.Push({0.0f, -0.42f, 0.2f}, {90.0f, 0.0f, 0.0f}, {1.1f, 1.0f, 0.8f});
    body.Capsule({0.0f, 0.0f, 0.0f}, 0.5f, 3.2f, kBikeHull, 12);
    body.Pop();
    body.Box({0.0f, -0.04f, -0.05f}, {0.9f, 0.08f, 1.3f}, pal::kDarkGrey, 0.03f);                    // footboard
    for (float x : {-0.22f, 0.22f}) body.Box({x, 0.005f, -0.05f}, {0.16f, 0.01f, 1.1f}, pal::kInk);  // grip pads
    body.Push({0.0f, -0.12f, 1.15f}, {-24.0f, 0.0f, 0.0f});
    body.Box({0.0f, 0.0f, 0.0f}, {0.76f, 0.16f, 1.0f}, pal::kWhite, 0.06f);  // nose fairing
    body.Pop();
    AddStrut(body, {0.0f, 0.0f, 0.95f}, {0.0f, 1.3f, 0.6f}, 0.1f, pal::kDarkGrey);  // steering column
    body.Push({0.0f, 1.18f, 0.72f}, {-20.0f, 0.0f, 0.0f});
    body.Box({0.0f, 0.0f, 0.0f}, {0.5f, 0.3f, 0.06f}, pal::kSteel, 0.02f);  // windscreen
    body.Pop();
    body.Push({0.0f, 1.34f, 0.58f}, {0.0f, 0.0f, 90.0f});
    body.Cylinder({0.0f, 0.0f, 0.0f}, 0.04f, 1.0f, pal::kSteel, 8);  // handlebar
    for (float y : {-0.44f, 0.44f}) body.Cylinder({0.0f, y, 0.0f}, 0.06f, 0.16f, pal::kInk, 8);
    body.Pop();
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * 0.78f;
        AddCylinderZ(body, {x, -0.5f, -0.1f}, 0.22f, 1.6f, pal::kWhite, 10, 0.15f);  // thruster pods
        AddCylinderZ(body, {x, -0.5f, -0.92f}, 0.24f, 0.08f, pal::kDarkGrey, 10);
        body.Box({side * 0.55f, -0.45f, -0.1f}, {0.3f, 0.08f, 0.5f}, pal::kDarkGrey);  // pylons
        glow.Push({x, -0.5f, -0.96f}, {-90.0f, 0.0f, 0.0f});
        glow.Cylinder({0.0f, 0.2f, 0.0f}, 0.17f, 0.4f, kBikeGlow, 8, 0.0f);  // exhaust glow
        glow.Pop();
        glow.Cylinder({x, -0.75f, -0.1f}, 0.26f, 0.04f, kBikeGlow, 10);  // hover glow
    }
    body.Push({0.0f, -0.1f, -1.2f}, {0.0f, 90.0f, 0.0f});
    body.Extrude({{-0.3f, 0.0f}, {0.35f, 0.0f}, {0.55f, 0.5f}, {0.32f, 0.5f}}, 0.06f, pal::kOrange);  // tail fin
    body.Pop();
    AddCylinderZ(glow, {0.0f, -0.36f, 1.82f}, 0.14f, 0.06f, pal::kWhite, 10);  // headlight
    glow.Box({0.0f, -0.84f, 0.2f}, {0.5f, 0.03f, 2.4f}, kBikeGlow);
    return {body.Build("Cable"), glow.Build("CableGlow"), kBikeGlow};
}

namespace {

PropMeshes BuildWearableMeshes(Wearable wearable) {
    switch (wearable) {
        case Wearable::ShoeLeft:
            return SneakerMeshes(true);
        case Wearable::ShoeRight:
            return SneakerMeshes(false);
        case Wearable::Magnet:
            return MagnetMeshes();
        case Wearable::Rocket:
            return JetpackMeshes();
        case Wearable::Cable:
            return HoverbikeMeshes();
        case Wearable::Skis:
            return BoardMeshes("001");
    }
    return {};
}

}  // namespace

PropMeshes WearableMeshes(Wearable wearable) {
    return SharedLook<PropMeshes>(std::string("Wearable/") + WearableName(wearable),
                             [wearable] { return BuildWearableMeshes(wearable); });
}

engine::GameObject* BuildPowerUp(Wearable wearable, engine::GameObject* parent) {
    if (wearable == Wearable::Skis) {
        engine::GameObject* board = BuildBoard("001", parent);
        board->name = WearableName(wearable);
        return board;
    }
    engine::GameObject* root = Node(WearableName(wearable), parent, Vector3(0.0f));
    AttachPropMeshes(WearableMeshes(wearable), WearableName(wearable), root);
    root->AddComponent<ItemAddHero>()->setupItem = AttachmentRecords(wearable);
    return root;
}

}  // namespace model
