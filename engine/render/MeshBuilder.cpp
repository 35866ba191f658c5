/*
 * Builds a mesh from simple solids placed by a stack of matrices. Each shape works out its corners
 * in local space and passes them to AddFace, which transforms them by the top matrix, finds one
 * flat normal and adds the vertices and triangles; Append instead copies a finished mesh through
 * the same matrix. Faces share no vertices, so edges stay hard. Corner order decides which way a
 * face looks: counter-clockwise seen from outside. Build hands over the result and resets the
 * builder, which can then start another mesh.
 */
#include "engine/render/MeshBuilder.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr float kTau = glm::two_pi<float>();
}

MeshBuilder::MeshBuilder() { stack_.push_back(glm::mat4(1.0f)); }

MeshBuilder& MeshBuilder::Push(const Vector3& translate, const Vector3& eulerDegrees, const Vector3& scale) {
    // Read from right to left: a point is scaled, then rotated, then moved. Without rotation, a
    // scale of 2 and a move of 5 along x take (1, 0, 0) to (7, 0, 0).
    glm::mat4 local = glm::translate(glm::mat4(1.0f), translate) * glm::mat4_cast(Euler(eulerDegrees)) *
                      glm::scale(glm::mat4(1.0f), scale);
    // The parent goes on the left, so the new transform works inside the space of the one below
    // it.
    stack_.push_back(stack_.back() * local);
    return *this;
}

MeshBuilder& MeshBuilder::Pop() {
    // The identity at the bottom stays, since Place and Push read back() without checking; a
    // surplus Pop does nothing.
    if (stack_.size() > 1) stack_.pop_back();
    return *this;
}

Vector3 MeshBuilder::Place(const Vector3& p) const { return Vector3(stack_.back() * glm::vec4(p, 1.0f)); }

Vector3 MeshBuilder::PlaceNormal(const Vector3& n) const {
    // The inverse transpose keeps normals perpendicular under uneven scale. With x scaled by 2,
    // the slope (-1, 1) becomes (-2, 1), and its normal (1, 1) becomes (0.5, 1), still at a right
    // angle to it. The matrix must be invertible, so no axis may have scale 0.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(stack_.back())));
    return glm::normalize(normalMatrix * n);
}

// Adds one flat polygon. The points must lie in a plane and form a shape that a fan from the first
// point covers, such as a convex one. When given, `uvs` needs an entry for each point.
void MeshBuilder::AddFace(const std::vector<Vector3>& localPoints, const Color& color, const std::vector<Vector2>* uvs) {
    if (localPoints.size() < 3) return;
    std::vector<Vector3> points;
    points.reserve(localPoints.size());
    for (const Vector3& p : localPoints) points.push_back(Place(p));
    // Taken from the placed points, so it already includes rotation and scale and needs no
    // PlaceNormal.
    Vector3 normal = glm::cross(points[1] - points[0], points[2] - points[0]);
    // Degenerate first corner (a bevel or a cone tip): look further round the face.
    for (std::size_t i = 2; glm::length(normal) < 1e-12f && i + 1 < points.size(); ++i)
        normal = glm::cross(points[i] - points[0], points[i + 1] - points[0]);
    // A face without area has no direction to normalise, so it is dropped. Shapes rely on this for
    // collapsed sides, such as a cylinder of height 0.
    if (glm::length(normal) < 1e-12f) return;
    normal = glm::normalize(normal);
    const auto base = static_cast<std::uint32_t>(mesh_.vertices.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        Vertex v;
        v.position = points[i];
        v.normal = normal;
        v.color = color;
        v.uv = uvs ? (*uvs)[i] : Vector2(0.0f);
        mesh_.vertices.push_back(v);
    }
    // A fan of n - 2 triangles: four points give (0, 1, 2) and (0, 2, 3), offset by the vertices
    // already in the mesh.
    for (std::uint32_t i = 1; i + 1 < points.size(); ++i) {
        mesh_.indices.push_back(base);
        mesh_.indices.push_back(base + i);
        mesh_.indices.push_back(base + i + 1);
    }
}

MeshBuilder& MeshBuilder::Triangle(const Vector3& a, const Vector3& b, const Vector3& c, const Color& color) {
    AddFace({a, b, c}, color);
    return *this;
}

MeshBuilder& MeshBuilder::QuadFace(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                                   const Color& color) {
    AddFace({a, b, c, d}, color);
    return *this;
}

MeshBuilder& MeshBuilder::Box(const Vector3& center, const Vector3& size, const Color& color, float bevel) {
    const Vector3 h = size * 0.5f;
    // At most 90% of the smallest half size, so the inset faces keep some area: a unit cube with
    // bevel 0.5 gets 0.45, leaving faces 0.1 wide. A zero or negative bevel, or a flat box, takes
    // the sharp branch, the only one that sets texture coordinates.
    const float b = std::min({bevel, h.x * 0.9f, h.y * 0.9f, h.z * 0.9f});
    if (b <= 0.0f) {
        const Vector3 c = center;
        Vector3 p[8] = {c + Vector3(-h.x, -h.y, -h.z), c + Vector3(h.x, -h.y, -h.z), c + Vector3(h.x, h.y, -h.z),
                        c + Vector3(-h.x, h.y, -h.z),  c + Vector3(-h.x, -h.y, h.z), c + Vector3(h.x, -h.y, h.z),
                        c + Vector3(h.x, h.y, h.z),    c + Vector3(-h.x, h.y, h.z)};
        static const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const std::vector<Vector2> uvs(uv, uv + 4);
        AddFace({p[4], p[5], p[6], p[7]}, color, &uvs);  // +z
        AddFace({p[1], p[0], p[3], p[2]}, color, &uvs);  // -z
        AddFace({p[5], p[1], p[2], p[6]}, color, &uvs);  // +x
        AddFace({p[0], p[4], p[7], p[3]}, color, &uvs);  // -x
        AddFace({p[7], p[6], p[2], p[3]}, color, &uvs);  // +y
        AddFace({p[0], p[1], p[5], p[4]}, color, &uvs);  // -y
        return *this;
    }
    // Chamfered box: the six faces inset by b, eight corner triangles and twelve edge strips.
    const Vector3 in = h - Vector3(b);
    auto P = [&](float x, float y, float z) { return center + Vector3(x, y, z); };
    for (int axis = 0; axis < 3; ++axis) {
        for (int sign = -1; sign <= 1; sign += 2) {
            // u and v follow the axis in cyclic order (for y they are z and x), so u cross v
            // points along +axis and the corner order below faces outwards on the positive side.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            std::vector<Vector3> face(4);
            const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k) {
                Vector3 q(0.0f);
                q[axis] = sign * h[axis];
                q[u] = su[k] * in[u];
                q[v] = sv[k] * in[v];
                face[k] = center + q;
            }
            // On the negative side the same order would face inwards; swapping two opposite
            // corners reverses it.
            if (sign < 0) std::swap(face[1], face[3]);
            AddFace(face, color);
        }
    }
    for (int sx = -1; sx <= 1; sx += 2)
        for (int sy = -1; sy <= 1; sy += 2)
            for (int sz = -1; sz <= 1; sz += 2) {
                // The corner triangle has one point on each of the three faces that meet here,
                // pushed out to the full half size on that face's axis and inset on the other two.
                Vector3 a = P(sx * h.x, sy * in.y, sz * in.z);
                Vector3 bb = P(sx * in.x, sy * h.y, sz * in.z);
                Vector3 c = P(sx * in.x, sy * in.y, sz * h.z);
                // Each mirrored axis reverses the winding, so an odd number of negative signs
                // needs the other order.
                if (sx * sy * sz > 0)
                    AddFace({a, bb, c}, color);
                else
                    AddFace({a, c, bb}, color);
            }
    // Edge strips along each axis.
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (int su = -1; su <= 1; su += 2)
            for (int sv = -1; sv <= 1; sv += 2) {
                // A point on the edge of one of the two faces beside the strip: with onU it lies
                // on the u face, otherwise on the v face. Both use the inset length along the
                // axis, so the strips end exactly at the corner triangles.
                auto corner = [&](float along, bool onU) {
                    Vector3 q(0.0f);
                    q[axis] = along;
                    q[u] = su * (onU ? h[u] : in[u]);
                    q[v] = sv * (onU ? in[v] : h[v]);
                    return center + q;
                };
                Vector3 a = corner(-in[axis], true), bq = corner(in[axis], true);
                Vector3 c = corner(in[axis], false), d = corner(-in[axis], false);
                // Same reasoning as for the corners, with two mirrored directions: equal signs
                // keep the order, different signs reverse it.
                if (su * sv > 0)
                    AddFace({a, d, c, bq}, color);
                else
                    AddFace({a, bq, c, d}, color);
            }
    }
    return *this;
}

MeshBuilder& MeshBuilder::Cylinder(const Vector3& center, float radius, float height, const Color& color, int segments,
                                   float radiusTop, bool caps) {
    segments = std::max(segments, 3);
    // A negative radiusTop means the same radius as the bottom, and 0 makes a cone.
    const float top = radiusTop < 0.0f ? radius : radiusTop;
    const float y0 = center.y - height * 0.5f, y1 = center.y + height * 0.5f;
    auto ring = [&](float r, float y, int i) {
        float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
        return Vector3(center.x + r * std::cos(a), y, center.z + r * std::sin(a));
    };
    for (int i = 0; i < segments; ++i) {
        Vector3 a0 = ring(radius, y0, i), a1 = ring(radius, y0, i + 1);
        Vector3 b0 = ring(top, y1, i), b1 = ring(top, y1, i + 1);
        // At a cone's tip b0 and b1 coincide, so one triangle does instead of a quad with an empty
        // half.
        if (top <= 0.0f)
            AddFace({a0, b0, a1}, color);
        else
            AddFace({a0, b0, b1, a1}, color);
    }
    if (caps) {
        std::vector<Vector3> bottom, upper;
        for (int i = 0; i < segments; ++i) bottom.push_back(ring(radius, y0, i));
        AddFace(bottom, color);
        if (top > 0.0f) {
            // Rising angles run from +x towards +z, which faces down and suits the bottom; the top
            // goes round backwards to face up.
            for (int i = segments - 1; i >= 0; --i) upper.push_back(ring(top, y1, i));
            AddFace(upper, color);
        }
    }
    return *this;
}

MeshBuilder& MeshBuilder::Sphere(const Vector3& center, float radius, const Color& color, int segments, int rings) {
    segments = std::max(segments, 3);
    // Two rings is the least that gives both a top and a bottom cap; with three segments that
    // makes six triangles.
    rings = std::max(rings, 2);
    auto point = [&](int ring, int seg) {
        // Ring 0 is the top pole and ring `rings` the bottom one.
        float phi = glm::pi<float>() * static_cast<float>(ring) / static_cast<float>(rings);
        float theta = kTau * static_cast<float>(seg) / static_cast<float>(segments);
        return center + radius * Vector3(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            Vector3 a = point(r, s), b = point(r, s + 1), c = point(r + 1, s + 1), d = point(r + 1, s);
            // At a pole two corners of the quad fall together: a and b at the top, c and d at the
            // bottom. Leaving one out avoids a sliver with no useful normal.
            if (r == 0)
                AddFace({a, c, d}, color);
            else if (r == rings - 1)
                AddFace({a, b, d}, color);
            else
                AddFace({a, b, c, d}, color);
        }
    return *this;
}

MeshBuilder& MeshBuilder::Capsule(const Vector3& center, float radius, float height, const Color& color, int segments) {
    // `height` includes both round ends: height 2 with radius 0.5 leaves a body of 1. Below twice
    // the radius the body is 0, its sides are dropped and a full sphere remains, taller than asked
    // for.
    const float body = std::max(height - 2.0f * radius, 0.0f);
    // Without caps, since the half spheres close both ends.
    Cylinder(center, radius, body, color, segments, -1.0f, false);
    const int rings = 4;
    for (int end = -1; end <= 1; end += 2) {
        const Vector3 c = center + Vector3(0.0f, end * body * 0.5f, 0.0f);
        for (int r = 0; r < rings; ++r)
            for (int s = 0; s < segments; ++s) {
                auto point = [&](int ring, int seg) {
                    float phi = glm::half_pi<float>() * static_cast<float>(ring) / rings;  // 0 at the pole
                    float theta = kTau * static_cast<float>(seg) / segments;
                    return c + radius * Vector3(std::sin(phi) * std::cos(theta), end * std::cos(phi),
                                                std::sin(phi) * std::sin(theta));
                };
                Vector3 a = point(r, s), b = point(r, s + 1), cc = point(r + 1, s + 1), d = point(r + 1, s);
                std::vector<Vector3> face = r == 0 ? std::vector<Vector3>{a, cc, d} : std::vector<Vector3>{a, b, cc, d};
                // The lower half mirrors the upper one in y, which turns its faces inwards until
                // the order is reversed.
                if (end < 0) std::reverse(face.begin(), face.end());
                AddFace(face, color);
            }
    }
    return *this;
}

// The outline lies in x and y and is centred on z = 0 in depth. It must run counter-clockwise seen
// from +z, and the last point joins the first by itself.
MeshBuilder& MeshBuilder::Extrude(const std::vector<Vector2>& outline, float depth, const Color& color) {
    if (outline.size() < 3) return *this;
    const float z0 = -depth * 0.5f, z1 = depth * 0.5f;
    // This is the average of the points, not the centre of the area, so crowded points pull it
    // towards them. The whole outline must be visible from it, or the fans overlap.
    Vector2 centroid(0.0f);
    for (const Vector2& p : outline) centroid += p;
    centroid /= static_cast<float>(outline.size());
    const std::size_t n = outline.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 a = outline[i], b = outline[(i + 1) % n];
        AddFace({Vector3(a, z1), Vector3(a, z0), Vector3(b, z0), Vector3(b, z1)}, color);
        // Front and back as fans around the centroid, which also serves concave star shapes.
        AddFace({Vector3(centroid, z1), Vector3(a, z1), Vector3(b, z1)}, color);
        AddFace({Vector3(centroid, z0), Vector3(b, z0), Vector3(a, z0)}, color);
    }
    return *this;
}

// Lies flat in x and z facing +y, with size.y measured along z. A uvScale of (4, 2) runs the
// coordinates to 4 across x and 2 along z.
MeshBuilder& MeshBuilder::Quad(const Vector3& center, const Vector2& size, const Color& color, const Vector2& uvScale) {
    const float hx = size.x * 0.5f, hz = size.y * 0.5f;
    const std::vector<Vector2> uvs = {{0, 0}, {0, uvScale.y}, {uvScale.x, uvScale.y}, {uvScale.x, 0}};
    AddFace({center + Vector3(-hx, 0, -hz), center + Vector3(-hx, 0, hz), center + Vector3(hx, 0, hz),
             center + Vector3(hx, 0, -hz)},
            color, &uvs);
    return *this;
}

MeshBuilder& MeshBuilder::Torus(const Vector3& center, float radius, float tube, const Color& color, int segments,
                                int sides) {
    auto point = [&](int s, int t) {
        float a = kTau * static_cast<float>(s) / segments, b = kTau * static_cast<float>(t) / sides;
        // Distance from the central axis: radius + tube on the outside (b = 0), radius - tube on
        // the inside (b = half a turn).
        float r = radius + tube * std::cos(b);
        return center + Vector3(r * std::cos(a), tube * std::sin(b), r * std::sin(a));
    };
    for (int s = 0; s < segments; ++s)
        for (int t = 0; t < sides; ++t) AddFace({point(s, t), point(s, t + 1), point(s + 1, t + 1), point(s + 1, t)}, color);
    return *this;
}

MeshBuilder& MeshBuilder::Append(const Mesh& mesh) {
    // Read before adding vertices: the appended indices count from 0 and must be moved past those
    // already here.
    const auto base = static_cast<std::uint32_t>(mesh_.vertices.size());
    for (Vertex v : mesh.vertices) {
        v.position = Place(v.position);
        v.normal = PlaceNormal(v.normal);
        mesh_.vertices.push_back(v);
    }
    for (std::uint32_t index : mesh.indices) mesh_.indices.push_back(base + index);
    return *this;
}

MeshBuilder& MeshBuilder::Append(const Mesh& mesh, const Color& tint) {
    // Marks where the new vertices begin, so the tint leaves earlier shapes alone.
    const std::size_t first = mesh_.vertices.size();
    Append(mesh);
    for (std::size_t i = first; i < mesh_.vertices.size(); ++i) mesh_.vertices[i].color = tint;
    return *this;
}

MeshPtr MeshBuilder::Build(std::string name) {
    auto mesh = std::make_shared<Mesh>(std::move(mesh_));
    mesh->name = std::move(name);
    // Adding faces doesn't update the bounds, so they are computed here, once the mesh is
    // complete.
    mesh->MarkChanged();
    mesh_ = Mesh{};
    // Back to a single identity, so a Push left without its Pop can't shift the next mesh.
    stack_.assign(1, glm::mat4(1.0f));
    return mesh;
}

}  // namespace engine
