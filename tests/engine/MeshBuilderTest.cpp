/*
 * Builds meshes with MeshBuilder and checks their geometry rather than any rendered picture. One
 * helper walks the triangles of a solid and compares winding, stored normal and centre, and the
 * first test runs it over the closed shapes. The second nests transforms and reads the result back
 * from the bounds and the triangle count.
 */
#include "engine/render/MeshBuilder.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

using engine::MeshBuilder;
using engine::Vector3;

namespace {

// Every triangle of a closed convex solid faces away from its centre, and its stored normal
// agrees with its winding.
void ExpectOutward(const engine::Mesh& mesh, const Vector3& center, const std::string& what) {
    // Without this an empty mesh would skip the loop and pass.
    ASSERT_GT(mesh.triangleCount(), 0u) << what;
    for (std::size_t t = 0; t < mesh.triangleCount(); ++t) {
        const auto& a = mesh.vertices[mesh.indices[3 * t]];
        const auto& b = mesh.vertices[mesh.indices[3 * t + 1]];
        const auto& c = mesh.vertices[mesh.indices[3 * t + 2]];
        // The cross product points to the side from which a, b, c run counter-clockwise, and its
        // length is twice the triangle's area.
        Vector3 winding = glm::cross(b.position - a.position, c.position - a.position);
        // A triangle with almost no area has no direction to test, and normalizing a zero vector
        // would give NaN.
        if (glm::length(winding) < 1e-9f) continue;
        Vector3 mid = (a.position + b.position + c.position) / 3.0f;
        EXPECT_GT(glm::dot(winding, mid - center), 0.0f) << what << " triangle " << t;
        // A dot product of 0.99 allows about 8 degrees between the two. Only the first corner's
        // normal is compared.
        EXPECT_GT(glm::dot(glm::normalize(winding), a.normal), 0.99f) << what << " triangle " << t;
    }
}

}  // namespace

TEST(MeshBuilder, ClosedPrimitivesFaceOutward) {
    // Away from the origin, so a shape that ignored its centre would fail too.
    const Vector3 c(1.0f, 2.0f, -3.0f);
    const engine::Color red{1, 0, 0, 1};
    ExpectOutward(*MeshBuilder().Box(c, {2, 1, 3}, red).Build("box"), c, "box");
    ExpectOutward(*MeshBuilder().Box(c, {2, 1, 3}, red, 0.2f).Build("bevel"), c, "bevelled box");
    ExpectOutward(*MeshBuilder().Cylinder(c, 0.5f, 2.0f, red, 10).Build("cyl"), c, "cylinder");
    ExpectOutward(*MeshBuilder().Cylinder(c, 0.5f, 2.0f, red, 10, 0.0f).Build("cone"), c, "cone");
    ExpectOutward(*MeshBuilder().Capsule(c, 0.4f, 2.0f, red).Build("capsule"), c, "capsule");
    ExpectOutward(*MeshBuilder().Sphere(c, 1.0f, red).Build("sphere"), c, "sphere");
    // Extrude is given an outline and a depth but no position, so Push moves it to c.
    ExpectOutward(*MeshBuilder().Push(c).Extrude({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, 0.5f, red).Build("prism"), c,
                  "extrusion");
    // Mirrored by a transform, the winding is kept outward.
    ExpectOutward(*MeshBuilder().Push(c, {0, 45, 0}, {2, 1, 1}).Box({}, {1, 1, 1}, red, 0.1f).Build("turned"), c,
                  "turned box");
}

TEST(MeshBuilder, TransformsPlacePartsAndBoundsFollow) {
    // Pushes nest: the post is centred at y = 1 and spans 0 to 2, and the second push adds 1,
    // which centres the bar at y = 2.
    auto mesh = MeshBuilder()
                    .Push({0, 1, 0})
                    .Box({}, {1, 2, 1}, {1, 1, 1, 1})
                    .Push({0, 1, 0}, {0, 0, 90})
                    .Box({}, {2, 0.2f, 0.2f}, {0, 0, 1, 1})
                    .Pop()
                    .Pop()
                    .Build("post");
    EXPECT_NEAR(mesh->bounds().min.y, 0.0f, 1e-5f);
    EXPECT_NEAR(mesh->bounds().max.y, 3.0f, 1e-5f);  // the turned bar stands up from y = 1 to 3
    // The post's half width. Turned by 90 degrees the bar reaches only 0.1 sideways; unturned it
    // would reach 1.
    EXPECT_NEAR(mesh->bounds().max.x, 0.5f, 1e-5f);
    EXPECT_EQ(mesh->name, "post");
    // Two plain boxes of 12 triangles each.
    EXPECT_EQ(mesh->triangleCount(), 24u);
}
