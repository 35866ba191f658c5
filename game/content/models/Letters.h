#pragma once
// Challenge letters, and the flat outlines and two-mesh props the other prop builders share.
#include "game/content/models/ModelKit.h"
#include "game/core/ListChallengeClass.h"

#include <string>
#include <vector>

namespace model {

// A convex, counter-clockwise polygon in the xy plane: what MeshBuilder::Extrude fans safely.
using Outline = std::vector<engine::Vector2>;

// Star-shaped outlines around their centre (Extrude fans them from the centroid).
Outline CircleOutline(float radius, int segments, const engine::Vector2& center = engine::Vector2(0.0f));
Outline EllipseOutline(float rx, float ry, int segments, const engine::Vector2& center = engine::Vector2(0.0f));
Outline StarOutline(float outer, float inner, int points, const engine::Vector2& center = engine::Vector2(0.0f));
// A tapered, pointed feather from `root` towards `angleDegrees` (0 along +x, 90 along +y).
Outline FeatherOutline(const engine::Vector2& root, float angleDegrees, float length, float halfWidth);
// The same convex outline grown outwards by `amount` (a rim around it).
Outline GrowOutline(const Outline& outline, float amount);
// An arc band as a run of convex trapezoids: centre line on the ellipse (rx, ry), `halfWidth`
// either side, from `fromDegrees` counter-clockwise to `toDegrees`, one piece per 30 degrees.
std::vector<Outline> ArcOutlines(const engine::Vector2& center, float rx, float ry, float halfWidth, float fromDegrees,
                                 float toDegrees);
float SignedArea(const Outline& outline);
Outline CounterClockwise(Outline outline);  // reversed when it runs clockwise

// Mesh pieces the prop builders share.
void ExtrudeAll(engine::MeshBuilder& b, const std::vector<Outline>& pieces, float depth, const engine::Color& color);
void AddStrut(engine::MeshBuilder& b, const engine::Vector3& from, const engine::Vector3& to, float thickness,
              const engine::Color& color);  // a square bar from one point to another
// A cylinder lying along z (`radiusFront` at +z; 0 makes a cone) or along x.
void AddCylinderZ(engine::MeshBuilder& b, const engine::Vector3& center, float radius, float length,
                  const engine::Color& color, int segments, float radiusFront = -1.0f);
void AddCylinderX(engine::MeshBuilder& b, const engine::Vector3& center, float radius, float length,
                  const engine::Color& color, int segments);

// A prop in two meshes: the lit body and the parts that glow in `glowColor`.
struct PropMeshes {
    engine::MeshPtr body;
    engine::MeshPtr glow;  // may be null
    engine::Color glowColor{1, 1, 1, 1};  // its emission; a grey one lifts many hues alike
};
// Objects "Body" and "Glow" under `root`; the glow material is shared per `glowName`.
void AttachPropMeshes(const PropMeshes& meshes, const std::string& glowName, engine::GameObject* root);

// A glyph in cap-height units: baseline y = 0, cap height 1, x from 0 to `width`. Holes are
// left open by building every stroke as its own convex bar, so each piece extrudes cleanly.
struct Glyph {
    char symbol = ' ';
    float width = 0.8f;
    std::vector<Outline> pieces;
};
// 'A'..'Z' (lower case folds to upper), plus '2', '?' and '+' for the item boxes; null otherwise.
const Glyph* FindGlyph(char symbol);
const std::vector<Glyph>& Glyphs();

// Extrudes `glyph` at `height`, centred on x = 0 with its baseline at y = 0, depth along z.
void AddGlyph(engine::MeshBuilder& builder, const Glyph& glyph, float height, float depth, const engine::Color& color);

// Challenge letter on the track: about 1.9 tall, centred on its origin so it spins in place.
constexpr float kLetterHeight = 1.9f;
constexpr float kLetterDepth = 0.42f;
// Body: dark rim; glow: the letter face; shared by every copy. Null body if unknown.
PropMeshes LetterMeshes(char letter);
// The letter model "Letter<X>" under `parent`; null for a character without a glyph.
engine::GameObject* BuildLetter(char letter, engine::GameObject* parent);
// One inactive template per letter A..Z under `parent`, as the challenge list expects them.
std::vector<ListChallengeClass> BuildChallengeLetters(engine::GameObject* parent);

}  // namespace model
