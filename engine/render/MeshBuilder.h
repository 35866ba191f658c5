#pragma once
#include "engine/render/Mesh.h"

#include <glm/mat4x4.hpp>

#include <string>
#include <vector>

namespace engine {

// Builds low-poly meshes from primitives, flat shaded (each face has its own normal) with a
// colour per primitive. Primitives are placed through a transform stack, so a part can be
// modelled around its own origin and then moved, turned and scaled into place.
class MeshBuilder {
public:
    MeshBuilder();

    // The transform applied to the primitives that follow, on top of the enclosing ones.
    MeshBuilder& Push(const Vector3& translate, const Vector3& eulerDegrees = Vector3(0.0f),
                      const Vector3& scale = Vector3(1.0f));
    MeshBuilder& Pop();

    // An axis-aligned box; a bevel > 0 cuts its edges and corners (chamfer) by that length.
    MeshBuilder& Box(const Vector3& center, const Vector3& size, const Color& color, float bevel = 0.0f);
    // Along the local y axis, centred on `center`; `radiusTop` 0 makes a cone.
    MeshBuilder& Cylinder(const Vector3& center, float radius, float height, const Color& color, int segments = 12,
                          float radiusTop = -1.0f, bool caps = true);
    // A pill along the local y axis: `height` is the total length including the round ends.
    MeshBuilder& Capsule(const Vector3& center, float radius, float height, const Color& color, int segments = 10);
    MeshBuilder& Sphere(const Vector3& center, float radius, const Color& color, int segments = 12, int rings = 8);
    // A flat polygon outline in the local xy plane (counter-clockwise, convex or star-shaped
    // around its first point's centroid) extruded along z by `depth`, centred on z = 0.
    MeshBuilder& Extrude(const std::vector<Vector2>& outline, float depth, const Color& color);
    // One quad facing +y (or the given normal after transforms); size in x and z.
    MeshBuilder& Quad(const Vector3& center, const Vector2& size, const Color& color, const Vector2& uvScale = Vector2(1.0f));
    // A torus around the local y axis.
    MeshBuilder& Torus(const Vector3& center, float radius, float tube, const Color& color, int segments = 16,
                       int sides = 8);
    // Another mesh, transformed, optionally recoloured.
    MeshBuilder& Append(const Mesh& mesh);
    MeshBuilder& Append(const Mesh& mesh, const Color& tint);

    // Raw triangles in the current transform (counter-clockwise seen from outside).
    MeshBuilder& Triangle(const Vector3& a, const Vector3& b, const Vector3& c, const Color& color);
    MeshBuilder& QuadFace(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Color& color);

    std::size_t vertexCount() const { return mesh_.vertices.size(); }
    MeshPtr Build(std::string name);

private:
    void AddFace(const std::vector<Vector3>& points, const Color& color, const std::vector<Vector2>* uvs = nullptr);
    Vector3 Place(const Vector3& p) const;
    Vector3 PlaceNormal(const Vector3& n) const;

    Mesh mesh_;
    std::vector<glm::mat4> stack_;
};

}  // namespace engine
