#pragma once
// Challenge letters, and the flat outlines and two-mesh props the other prop builders share.
#include "game/content/models/ModelKit.h"
#include "game/goals/ListChallengeClass.h"

#include <string>
#include <vector>

namespace model {

// A convex, counter-clockwise polygon in the xy plane: what MeshBuilder::Extrude fans safely.
using Outline = std::vector<engine::Vector2>;

// Star-shaped outlines around their centre (Extrude fans them from the centroid).
Outline CircleOutline(float radius, int segments, const engine::Vector2& center = engine::Vector2(0.0f));
Outline EllipseOutline(float rx, float ry, int segments, const engine::Vector2& center = engine::Vector2(0.0f));
Outline StarOutline(float outer, float inner, int points, const engine::Vector2& center = engine::Vector2(0.0f));
// The same convex outline grown outwards by `amount` (a rim around it).
Outline GrowOutline(const Outline& outline, float amount);
float SignedArea(const Outline& outline);

// A prop in two meshes: the lit body and the parts that glow in `glowColor`.
struct PropMeshes {
    engine::MeshPtr body;
    engine::MeshPtr glow;  // may be null
    engine::Color glowColor{1, 1, 1, 1};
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
PropMeshes LetterMeshes(char letter);  // body: dark rim; glow: the letter face. Null body if unknown.
// The letter model "Letter<X>" under `parent`; null for a character without a glyph.
engine::GameObject* BuildLetter(char letter, engine::GameObject* parent);
// One inactive template per letter A..Z under `parent`, as the challenge list expects them.
std::vector<ListChallengeClass> BuildChallengeLetters(engine::GameObject* parent);

}  // namespace model
