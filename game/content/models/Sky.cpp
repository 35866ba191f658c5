#include "game/content/models/Sky.h"

#include "game/content/models/Obstacles.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace model {

using engine::Color;
using engine::MeshBuilder;
using engine::Vector3;

namespace {

constexpr Color kHorizon{1.00f, 0.92f, 0.80f, 1};
constexpr Color kHighSky{0.36f, 0.62f, 0.95f, 1};
constexpr Color kZenith{0.13f, 0.32f, 0.78f, 1};
constexpr float kHighSkyAt = 0.25f;  // sine of elevation where the pale band has turned blue
constexpr Color kCloudTop{1.0f, 1.0f, 1.0f, 1};
constexpr Color kCloudBelly{0.80f, 0.84f, 0.93f, 1};

constexpr int kAzimuthSteps = 24;
// Ring elevations in degrees: dense near the horizon where the colour changes fastest, and
// starting below it so that no gap shows under the fogged ground.
constexpr float kRings[] = {-15.0f, 0.0f, 5.0f, 11.0f, 19.0f, 30.0f, 45.0f, 62.0f, 78.0f, 90.0f};

struct CloudLook {
    float azimuth, elevation, size;
};
const CloudLook kClouds[] = {{10.0f, 9.0f, 22.0f},  {65.0f, 16.0f, 18.0f},  {130.0f, 11.0f, 26.0f},
                             {200.0f, 20.0f, 16.0f}, {255.0f, 8.0f, 24.0f}, {320.0f, 14.0f, 20.0f}};
// Each cloud is a few flattened puffs side by side: offset along the cloud, lift, scale.
const Vector3 kPuffs[] = {{-1.0f, 0.0f, 0.70f}, {0.0f, 0.25f, 1.0f}, {0.9f, 0.05f, 0.75f}, {1.7f, -0.1f, 0.5f}};
constexpr float kCloudDistance = 0.85f;  // of the radius: in front of the dome

Vector3 DomePoint(float elevationDegrees, int azimuthStep) {
    const float e = glm::radians(elevationDegrees);
    const float a = glm::radians(360.0f * static_cast<float>(azimuthStep) / kAzimuthSteps);
    return kSkyRadius * Vector3(std::cos(a) * std::cos(e), std::sin(e), std::sin(a) * std::cos(e));
}

void AddDome(MeshBuilder& b) {
    constexpr int rings = static_cast<int>(std::size(kRings));
    for (int r = 0; r + 1 < rings; ++r)
        for (int i = 0; i < kAzimuthSteps; ++i) {
            const Vector3 p00 = DomePoint(kRings[r], i), p01 = DomePoint(kRings[r], i + 1);
            const Vector3 p11 = DomePoint(kRings[r + 1], i + 1), p10 = DomePoint(kRings[r + 1], i);
            if (r + 2 == rings)
                b.Triangle(p00, p01, p10, kZenith);  // the top ring closes on the zenith
            else
                b.QuadFace(p00, p01, p11, p10, kZenith);
        }
}

void AddCloud(MeshBuilder& b, const CloudLook& cloud) {
    const float e = glm::radians(cloud.elevation), a = glm::radians(cloud.azimuth);
    const Vector3 center =
        kSkyRadius * kCloudDistance * Vector3(std::cos(a) * std::cos(e), std::sin(e), std::sin(a) * std::cos(e));
    // Spread the puffs sideways, across the line of sight.
    const Vector3 across = glm::normalize(Vector3(-std::sin(a), 0.0f, std::cos(a)));
    for (const Vector3& puff : kPuffs) {
        const float radius = cloud.size * puff.z;
        b.Push(center + across * (puff.x * cloud.size) + Vector3(0.0f, puff.y * cloud.size, 0.0f), Vector3(0.0f),
               Vector3(1.0f, 0.45f, 1.0f));
        b.Sphere(Vector3(0.0f), radius, kCloudTop, 8, 4);
        b.Pop();
    }
}

}  // namespace

engine::MaterialPtr SkyMaterial() {
    static engine::MaterialPtr material;
    if (!material) {
        material = engine::MakeMaterial("Sky", engine::ShaderKind::Sky);
        material->SetFloat("_Rotation", 0.0f);
    }
    return material;
}

Color SkyColor(float sineOfElevation) {
    const float s = std::clamp(sineOfElevation, 0.0f, 1.0f);
    if (s < kHighSkyAt) return Color::Lerp(kHorizon, kHighSky, s / kHighSkyAt);
    return Color::Lerp(kHighSky, kZenith, (s - kHighSkyAt) / (1.0f - kHighSkyAt));
}

engine::MeshPtr SkyDomeMesh() {
    return SharedMesh("SkyDome", [] {
        MeshBuilder b;
        AddDome(b);
        for (const CloudLook& cloud : kClouds) AddCloud(b, cloud);
        engine::MeshPtr mesh = b.Build("SkyDome");
        ShadeVertices(*mesh, [](const engine::Vertex& v) {
            const float distance = glm::length(v.position);
            if (distance > kSkyRadius * 0.97f) return SkyColor(v.position.y / distance);
            return Color::Lerp(kCloudBelly, kCloudTop, std::clamp(v.normal.y * 0.5f + 0.5f, 0.0f, 1.0f));
        });
        return mesh;
    });
}

engine::GameObject* SkyDome(engine::GameObject* parent) {
    return MeshObject("SkyDome", SkyDomeMesh(), parent, SkyMaterial());
}

}  // namespace model
