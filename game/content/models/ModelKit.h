#pragma once
// Shared conventions of the game's procedural models: scale, palette, materials and how a
// model becomes scene objects. Every model builder uses these so the world looks of one piece.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"

#include <functional>
#include <map>
#include <string>

namespace model {

// World units: lanes are 5 apart (x = -5, 0, 5), the runner stays at z = 0 facing +z and the
// track streams towards it along -z. A runner stands about 3.6 units tall, feet at y = 0.
constexpr float kLaneWidth = 5.0f;
constexpr float kRunnerHeight = 3.6f;
constexpr float kTrainWidth = 4.2f;
constexpr float kTrainHeight = 6.0f;
constexpr float kRailGauge = 2.4f;

// A bright, slightly warm palette; models pick from it so colours stay coherent.
namespace palette {
inline constexpr engine::Color kWhite{0.96f, 0.96f, 0.94f, 1};
inline constexpr engine::Color kInk{0.12f, 0.13f, 0.17f, 1};
inline constexpr engine::Color kSkin1{0.98f, 0.80f, 0.66f, 1};  // light
inline constexpr engine::Color kSkin2{0.86f, 0.64f, 0.47f, 1};  // medium
inline constexpr engine::Color kSkin3{0.62f, 0.42f, 0.29f, 1};  // deep
inline constexpr engine::Color kRed{0.90f, 0.22f, 0.20f, 1};
inline constexpr engine::Color kOrange{0.98f, 0.55f, 0.14f, 1};
inline constexpr engine::Color kYellow{0.99f, 0.82f, 0.18f, 1};
inline constexpr engine::Color kGold{1.00f, 0.76f, 0.10f, 1};
inline constexpr engine::Color kGreen{0.35f, 0.78f, 0.32f, 1};
inline constexpr engine::Color kTeal{0.12f, 0.70f, 0.68f, 1};
inline constexpr engine::Color kBlue{0.22f, 0.48f, 0.92f, 1};
inline constexpr engine::Color kNavy{0.14f, 0.20f, 0.42f, 1};
inline constexpr engine::Color kPurple{0.56f, 0.32f, 0.82f, 1};
inline constexpr engine::Color kPink{0.96f, 0.45f, 0.68f, 1};
inline constexpr engine::Color kBrown{0.50f, 0.33f, 0.20f, 1};
inline constexpr engine::Color kGrey{0.58f, 0.60f, 0.63f, 1};
inline constexpr engine::Color kDarkGrey{0.30f, 0.31f, 0.34f, 1};
inline constexpr engine::Color kSteel{0.72f, 0.75f, 0.79f, 1};
inline constexpr engine::Color kGravel{0.55f, 0.50f, 0.45f, 1};
inline constexpr engine::Color kConcrete{0.78f, 0.76f, 0.72f, 1};
inline constexpr engine::Color kGrass{0.46f, 0.74f, 0.34f, 1};
}  // namespace palette

// Shared materials: one per look, so draw calls batch. Vertex colours carry the detail.
engine::MaterialPtr LitMaterial();                        // vertex colour, lit, fogged, bent
engine::MaterialPtr UnlitMaterial();                      // vertex colour, unlit (glowing parts)
engine::MaterialPtr GlowMaterial(const std::string& name, const engine::Color& emission);  // one per name
engine::MaterialPtr TransparentMaterial(const std::string& name, const engine::Color& color);
void ResetSharedMaterials();  // tests that change shared materials start clean

// What copies that look the same share: a look is built once per key, the first time it is asked
// for, and kept for the process. Pooled segments and pick-ups repeat the same models thousands of
// times, and the renderer keeps GPU buffers per mesh, so those are shared as well. A shared look
// is never edited: a copy that should look different takes another material or another key.
template <class Look>
const Look& SharedLook(const std::string& key, const std::function<Look()>& build) {
    static std::map<std::string, Look, std::less<>> looks;
    auto found = looks.find(key);
    if (found == looks.end()) found = looks.emplace(key, build()).first;
    return found->second;
}

// A child object `name` under `parent` (a root when null) drawing `mesh`.
engine::GameObject* MeshObject(const std::string& name, engine::MeshPtr mesh, engine::GameObject* parent,
                               engine::MaterialPtr material = nullptr);
// An empty child object (a bone, an anchor), placed at a local position.
engine::GameObject* Node(const std::string& name, engine::GameObject* parent, const engine::Vector3& localPosition,
                         const engine::Vector3& localEuler = engine::Vector3(0.0f));

}  // namespace model
