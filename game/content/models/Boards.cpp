/*
 * Builds hoverboard models from a table of records. A record supplies size, outline exponents,
 * colours, price and optional function pointers for a special deck shape and for decoration.
 * Building lays down the deck pieces with their rails, then the hover parts, then the decoration,
 * filling one builder for solid parts and one for glowing parts. Finished meshes are shared per
 * board code, while each placed board gets its own node, edge anchors and shop data. Records live
 * in a table made once and never changed, so pointers to them stay valid for the whole program.
 */
#include "game/content/models/Boards.h"

#include "game/content/models/PowerUpModels.h"
#include "game/core/ItemAddHero.h"
#include "game/runner/SkisController.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace model {
namespace {

using engine::Color;
using engine::MeshBuilder;
using engine::Vector2;
using engine::Vector3;
namespace pal = palette;

constexpr float kPi = 3.14159265f;

// A flat piece seen from above (outline x across, y along z), `thickness` tall around `y`.
void Slab(MeshBuilder& b, const Outline& outline, float y, float thickness, const Color& color) {
    // The quarter turn about x carries the outline's y onto the board's z and the extrusion onto
    // the vertical. Nested pushes still apply, so a slab can be drawn inside a tilted or moved
    // frame, as the wings and flippers do.
    b.Push(Vector3(0.0f, y, 0.0f), Vector3(90.0f, 0.0f, 0.0f));
    b.Extrude(outline, thickness, color);
    b.Pop();
}

// A thin decal standing just proud of the deck top.
void Decal(MeshBuilder& b, const Outline& outline, const Color& color, float lift = 0.0f) {
    // Centre 0.012 and thickness 0.024 put the underside at y = 0, on the deck, and the top at
    // 0.024. Where decals overlap, the upper one needs a larger `lift`, or the two tops share a
    // plane and flicker.
    Slab(b, outline, 0.012f + lift, 0.024f, color);
}

// Corners run counter-clockwise as long as x0 < x1 and y0 < y1; swapping one pair reverses the
// winding.
Outline Rect(float x0, float y0, float x1, float y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// A bar between two points on the deck plane, `width` wide.
Outline Stripe(Vector2 a, Vector2 b, float width) {
    // `side` is the left-hand normal scaled to half the width. From (0, 0) to (0, 1) with width
    // 0.2 it is (-0.1, 0), which gives a bar from x = -0.1 to 0.1. The points must differ, because
    // a zero-length direction cannot be normalised.
    const Vector2 along = glm::normalize(b - a), side = Vector2(-along.y, along.x) * (width * 0.5f);
    return {a - side, b - side, b + side, a + side};
}

// A superellipse: each half (nose, tail) with its own exponent, so one record gives a pointed
// nose and a square tail.
Outline SuperEllipse(float halfWidth, float halfLength, float noseRound, float tailRound, int segments,
                     float centerY = 0.0f) {
    // Points run counter-clockwise from +x, and the first is not repeated at the end. Both halves
    // reach the full half width at the centre line, so different exponents still join without a
    // step.
    Outline outline;
    for (int i = 0; i < segments; ++i) {
        const float t = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const float c = std::cos(t), s = std::sin(t);
        const float p = s >= 0.0f ? noseRound : tailRound;
        // The power is taken of the absolute value and the sign put back afterwards, since a
        // negative base with a fractional exponent gives NaN. At 45 degrees the cosine is 0.707:
        // exponent 2 keeps it, 4 pushes it out to 0.84 (squarer), and 1.25 pulls it in to 0.57
        // (more pointed).
        const float x = std::copysign(std::pow(std::abs(c), 2.0f / p), c) * halfWidth;
        const float y = std::copysign(std::pow(std::abs(s), 2.0f / p), s) * halfLength;
        outline.push_back({x, centerY + y});
    }
    return outline;
}

// Wraps the single outline in a list so that the mesh builder treats plain and multi-piece decks
// alike.
std::vector<Outline> StandardDeck(const BoardInfo& board) {
    return {BoardOutline(board)};
}

// ---- what makes each board itself -------------------------------------------------------

void DecorateTourister(MeshBuilder& body, MeshBuilder&, const BoardInfo& b) {
    // Decorators measure in board units, with L and W taken from the record. Positions given as
    // fractions follow the board's size, while bare numbers such as the 0.045 half width of a
    // stripe stay the same on every board.
    const float L = b.length(), W = b.width();
    for (float x : {-0.16f * W, 0.16f * W}) Decal(body, Rect(x - 0.045f, -0.42f * L, x + 0.045f, 0.42f * L), b.accent);
    // Kick bumpers at nose and tail, the classic deck's tell.
    for (float end : {-1.0f, 1.0f}) body.Box({0.0f, 0.05f, end * 0.44f * L}, {0.55f * W, 0.08f, 0.1f}, b.rail, 0.03f);
    // The disc reaches 0.13 from the middle and so overlaps the inner edges of the two stripes,
    // which start near 0.10. The extra 0.005 keeps its top above theirs.
    Decal(body, CircleOutline(0.13f, 10, {0.0f, 0.0f}), pal::kWhite, 0.005f);
}

void DecorateOutspace(MeshBuilder& body, MeshBuilder& glow, const BoardInfo& b) {
    const float L = b.length(), W = b.width();
    // Star positions are fractions of W and L; `sizes` holds the matching outer radii in board
    // units, so the two arrays must keep the same length and order.
    const Vector2 stars[] = {{0.0f, 0.3f}, {-0.22f, 0.05f}, {0.2f, -0.12f}, {-0.05f, -0.3f}};
    const float sizes[] = {0.16f, 0.1f, 0.12f, 0.09f};
    for (int i = 0; i < 4; ++i)
        Decal(body, StarOutline(sizes[i], sizes[i] * 0.45f, 5, {stars[i].x * W, stars[i].y * L}),
              i == 0 ? pal::kYellow : pal::kWhite);
    // Tail fins, seen from the side: swept triangles standing on the rails.
    for (float side : {-1.0f, 1.0f}) {
        // The quarter turn about y lays the outline's x along the board and its extrusion across
        // it, so each fin stands upright as a plate 0.05 thick.
        body.Push({side * 0.38f * W, 0.0f, -0.36f * L}, {0.0f, 90.0f, 0.0f});
        body.Extrude({{-0.32f, 0.0f}, {0.12f, 0.0f}, {-0.28f, 0.34f}}, 0.05f, b.accent);
        body.Pop();
    }
    glow.Box({0.0f, -0.02f, -0.5f * L}, {0.3f * W, 0.05f, 0.06f}, b.glow);  // engine slit at the tail
}

std::vector<Outline> SplitTailDeck(const BoardInfo& b) {
    const float L = b.length(), W = b.width();
    // The front piece is centred at 0.1 L with a half length of 0.4 L, so it spans -0.3 L to 0.5
    // L. The two prongs start at -0.22 L and overlap it by 0.08 L, which leaves no gap at the
    // joint. The tail exponent is fixed at 4 here, and the record's own is not used.
    std::vector<Outline> pieces = {SuperEllipse(W * 0.5f, L * 0.4f, b.noseRound, 4.0f, 20, L * 0.1f)};
    for (float side : {-1.0f, 1.0f}) {
        // Multiplying x by `side` mirrors the prong and thereby reverses its point order, hence
        // the winding pass. The slot between the prongs widens from 0.2 W to 0.4 W at the tail.
        pieces.push_back(CounterClockwise({{side * 0.5f * W, -0.22f * L},
                                           {side * 0.1f * W, -0.22f * L},
                                           {side * 0.2f * W, -0.5f * L},
                                           {side * 0.47f * W, -0.5f * L}}));
    }
    return pieces;
}

void DecorateSplitex(MeshBuilder& body, MeshBuilder&, const BoardInfo& b) {
    const float L = b.length(), W = b.width();
    // Chevrons pointing at the nose, the "G force" arrows.
    for (int i = 0; i < 3; ++i) {
        // Tips fall at 0.22, 0.06 and -0.10 L. The last pair of arms ends at -0.22 L, just where
        // the prongs begin.
        const float y = (0.22f - 0.16f * i) * L;
        for (float side : {-1.0f, 1.0f})
            Decal(body, Stripe({side * 0.34f * W, y - 0.12f * L}, {0.0f, y}, 0.07f), b.accent);
    }
    // One stripe along each prong, kept within the prong's outline rather than across the slot.
    for (float side : {-1.0f, 1.0f})
        Decal(body, Stripe({side * 0.34f * W, -0.28f * L}, {side * 0.32f * W, -0.46f * L}, 0.06f), b.accent);
}

// Two bars meeting at (0, y), with their outer ends `span` to each side and `depth` further back,
// so the tip points at the nose.
void Chevron(MeshBuilder& body, float y, float span, float depth, const Color& color) {
    for (float side : {-1.0f, 1.0f}) Decal(body, Stripe({side * span, y - depth}, {0.0f, y}, 0.08f), color);
}

void DecorateSpeedster(MeshBuilder& body, MeshBuilder& glow, const BoardInfo& b) {
    const float L = b.length(), W = b.width();
    // The tips step back through 0.30, 0.17 and 0.04 L; only the foremost is white.
    for (int i = 0; i < 3; ++i)
        Chevron(body, (0.3f - 0.13f * i) * L, 0.3f * W, 0.1f * L, i == 0 ? pal::kWhite : b.accent);
    // Rear wing on two struts.
    for (float side : {-1.0f, 1.0f}) body.Box({side * 0.3f * W, 0.16f, -0.4f * L}, {0.06f, 0.3f, 0.14f}, pal::kInk);
    // The wing's underside is at 0.305 and the struts reach 0.31, so they run slightly into it.
    // Raising the wing means lengthening the struts and moving the light strip, which barely
    // clears the wing's top at 0.355.
    body.Box({0.0f, 0.33f, -0.42f * L}, {1.05f * W, 0.05f, 0.26f}, b.rail, 0.02f);
    glow.Box({0.0f, 0.36f, -0.42f * L}, {1.0f * W, 0.012f, 0.04f}, b.glow);  // light strip on the wing
}

void DecorateImpedus(MeshBuilder& body, MeshBuilder&, const BoardInfo& b) {
    const float L = b.length(), W = b.width(), t = b.thickness;
    for (float side : {-1.0f, 1.0f}) {
        // The side beams are centred on the deck's edge, so half of each overhangs it. Their
        // height follows the record's thickness.
        body.Box({side * 0.5f * W, -0.02f, 0.0f}, {0.16f, t + 0.1f, 0.74f * L}, b.rail, 0.05f);
        for (int i = -3; i <= 3; ++i)
            body.Box({side * 0.5f * W, 0.06f, i * 0.1f * L}, {0.06f, 0.04f, 0.06f}, pal::kSteel);
    }
    body.Box({0.0f, -0.02f, 0.46f * L}, {0.8f * W, t + 0.06f, 0.12f}, b.rail, 0.04f);  // ram at the nose
    Decal(body, Rect(-0.3f * W, -0.3f * L, 0.3f * W, 0.32f * L), pal::kInk);           // grip plate
    // Hazard stripes at the tail.
    for (int i = 0; i < 5; ++i) {
        // Five stripes spaced 0.16 W apart, from -0.32 W to 0.32 W, alternate yellow and ink,
        // starting and ending in yellow. They stop at -0.38 L, clear of the grip plate that ends
        // at -0.3 L.
        const float x = (-0.32f + 0.16f * i) * W;
        Decal(body, Stripe({x - 0.04f, -0.46f * L}, {x + 0.06f, -0.38f * L}, 0.07f), i % 2 ? pal::kInk : pal::kYellow);
    }
}

// A round head at the nose above a long body, the ears rising from the head.
std::vector<Outline> BunnyDeck(const BoardInfo& b) {
    const float L = b.length(), W = b.width();
    // The body spans -0.5 L to 0.26 L and the head 0.16 L to 0.5 L: they overlap by 0.1 L and
    // together fill exactly the catalogue length. Their roundness is fixed here, not read from the
    // record.
    return {SuperEllipse(W * 0.46f, L * 0.38f, 2.2f, 2.2f, 20, -0.12f * L),
            EllipseOutline(0.5f * W, 0.17f * L, 16, {0.0f, 0.33f * L})};
}

void DecorateBunny(MeshBuilder& body, MeshBuilder&, const BoardInfo& b) {
    const float L = b.length(), W = b.width();
    // Ears rising from the nose, leaning back, each with a pink inside.
    for (float side : {-1.0f, 1.0f}) {
        // The outer frame sits at the ear's root and tilts it, back for both ears and outwards by
        // way of `side`. The inner frame lifts the ear along that tilt and flattens it in its own
        // depth, so both capsules share one shape. Each push needs its own pop before the eyes are
        // drawn in board space.
        body.Push({side * 0.17f * W, 0.0f, 0.36f * L}, {-22.0f, 0.0f, side * -14.0f});
        body.Push({0.0f, 0.42f, 0.0f}, Vector3(0.0f), {1.0f, 1.0f, 0.45f});
        body.Capsule({0.0f, 0.0f, 0.0f}, 0.13f, 0.9f, pal::kWhite, 8);
        // Offset 0.07 plus radius 0.07 reaches 0.14 against the ear's 0.13, so the inside shows
        // just through the front of the ear.
        body.Capsule({0.0f, 0.02f, 0.07f}, 0.07f, 0.66f, b.accent, 6);
        body.Pop();
        body.Pop();
        body.Sphere({side * 0.14f * W, 0.05f, 0.28f * L}, 0.06f, pal::kInk, 6, 4);  // eyes
    }
    body.Sphere({0.0f, 0.04f, 0.44f * L}, 0.06f, b.accent, 6, 4);    // nose
    body.Sphere({0.0f, 0.1f, -0.48f * L}, 0.2f, pal::kWhite, 8, 6);  // pom-pom tail
    for (float y : {-0.05f, -0.2f}) Decal(body, StarOutline(0.07f, 0.035f, 6, {0.0f, y * L}), pal::kWhite);
}

std::vector<Outline> GuitarDeck(const BoardInfo& b) {
    const float L = b.length(), W = b.width();
    // Each piece overlaps the next, so the silhouette has no gaps: the lower bout ends at -0.09 L,
    // past the upper bout's start at -0.18 L; the neck starts at 0, inside the upper bout; the
    // head starts at 0.38 L, just before the neck ends.
    return {
        EllipseOutline(0.5f * W, 0.2f * L, 16, {0.0f, -0.29f * L}),   // lower bout
        EllipseOutline(0.4f * W, 0.14f * L, 14, {0.0f, -0.04f * L}),  // upper bout
        Rect(-0.13f * W, 0.0f, 0.13f * W, 0.39f * L),                 // neck
        CounterClockwise(
            {{-0.14f * W, 0.38f * L}, {0.14f * W, 0.38f * L}, {0.2f * W, 0.5f * L}, {-0.2f * W, 0.5f * L}}),
    };
}

void DecorateGuitar(MeshBuilder& body, MeshBuilder& glow, const BoardInfo& b) {
    const float L = b.length(), W = b.width();
    Decal(body, EllipseOutline(0.34f * W, 0.13f * L, 14, {0.0f, -0.3f * L}), b.accent);  // sunburst centre
    // Uses the same rectangle as the neck piece of the deck, so the two must change together.
    Decal(body, Rect(-0.13f * W, 0.0f, 0.13f * W, 0.39f * L), pal::kBrown);              // fretboard
    // Lifts set the stacking order: the fretboard's top is at 0.024, frets at 0.029, bridge and
    // pickups at 0.034, and the strings float above them all from 0.044.
    Decal(body, Rect(-0.3f * W, -0.42f * L, 0.3f * W, -0.39f * L), pal::kInk, 0.01f);    // bridge
    for (float y : {-0.3f, -0.17f})
        Decal(body, Rect(-0.22f * W, y * L - 0.05f, 0.22f * W, y * L + 0.05f), pal::kInk, 0.01f);
    for (int i = 1; i <= 6; ++i)
        Decal(body, Rect(-0.13f * W, i * 0.055f * L, 0.13f * W, i * 0.055f * L + 0.02f), pal::kSteel, 0.005f);
    for (int i = 0; i < 4; ++i) {
        // The strings sit at -0.09, -0.03, 0.03 and 0.09 W, within the neck's 0.13 W half width.
        // Their length of 0.8 L carries them from the bridge to the head.
        const float x = (-0.09f + 0.06f * i) * W;
        glow.Box({x, 0.05f, 0.0f}, {0.012f, 0.012f, 0.8f * L}, b.glow);  // glowing strings
    }
    for (float side : {-1.0f, 1.0f})
        for (float y : {0.41f, 0.45f}) {
            body.Push({side * 0.2f * W, 0.0f, y * L}, {0.0f, 0.0f, 90.0f});
            // The roll turns local +y towards -x, so the offset `side * -0.06` moves the peg
            // outwards on both sides.
            body.Cylinder({0.0f, side * -0.06f, 0.0f}, 0.035f, 0.14f, pal::kSteel, 6);
            body.Pop();
        }
}

void DecorateHorus(MeshBuilder& body, MeshBuilder& glow, const BoardInfo& b) {
    const float L = b.length(), W = b.width();
    // Spread wings: three layers of feathers fanned from the deck's sides, the long flight
    // feathers at the bottom, tilted up a little towards the tips.
    struct Layer {
        float length, width, y;
        Color color;
    };
    // Layers are 0.025 apart but 0.035 thick, so neighbours overlap by 0.01 while the shorter ones
    // still lie on top.
    const Layer layers[] = {
        {1.1f * W, 0.15f, -0.07f, b.deck}, {0.8f * W, 0.14f, -0.045f, b.accent}, {0.5f * W, 0.12f, -0.02f, pal::kNavy}};
    for (float side : {-1.0f, 1.0f}) {
        // The wing hangs from a point inside the deck's edge, which hides the feather roots.
        // Signing the roll with `side` raises both tips.
        body.Push({side * 0.3f * W, 0.0f, 0.0f}, {0.0f, 0.0f, side * 8.0f});
        for (const Layer& layer : layers)
            for (int f = 0; f < 6; ++f) {
                // From front to back the angle falls from 12 to -53 degrees and the length shrinks
                // to 65 percent, while the root moves back by 0.04 L per feather.
                const float angle = 12.0f - 13.0f * f, length = layer.length * (1.0f - 0.07f * f);
                Outline feather = FeatherOutline({0.0f, (0.12f - 0.04f * f) * L}, angle, length, layer.width);
                if (side < 0)
                    for (Vector2& p : feather) p.x = -p.x;
                // Left feathers are the right ones with x negated, which reverses their winding;
                // it is put right before extruding.
                Slab(body, CounterClockwise(feather), layer.y, 0.035f, layer.color);
            }
        body.Pop();
    }
    // An eye on the nose in turquoise, white and ink.
    Decal(body, EllipseOutline(0.26f * W, 0.06f * L, 12, {0.0f, 0.3f * L}), pal::kTeal);
    // The lifts of 0, 0.006 and 0.012 nest the white inside the teal and the pupil on top.
    Decal(body, EllipseOutline(0.2f * W, 0.04f * L, 12, {0.0f, 0.3f * L}), pal::kWhite, 0.006f);
    Decal(body, CircleOutline(0.06f, 8, {0.0f, 0.3f * L}), pal::kInk, 0.012f);
    Decal(body, Stripe({0.0f, 0.26f * L}, {-0.06f * W, 0.16f * L}, 0.05f), pal::kTeal);
    glow.Box({0.0f, -0.1f, 0.0f}, {1.6f * W, 0.03f, 0.04f}, b.glow);  // shimmer along the wing roots
}

void DecorateKareta(MeshBuilder& body, MeshBuilder&, const BoardInfo& b) {
    const float L = b.length(), W = b.width();
    // Shell plates: a spine of hexagons with a ring of side plates.
    const Color plate = b.accent;
    for (int i = -1; i <= 1; ++i) Decal(body, CircleOutline(0.14f * L, 6, {0.0f, i * 0.24f * L}), plate);
    for (float side : {-1.0f, 1.0f})
        for (int i = 0; i < 2; ++i)
            Decal(body, CircleOutline(0.11f * L, 6, {side * 0.3f * W, (0.12f - 0.24f * i) * L}), plate);
    // Flippers at the four corners, turned outwards; the front pair longer.
    for (float side : {-1.0f, 1.0f})
        for (float end : {-1.0f, 1.0f}) {
            // Front and rear pairs differ in both sweep and size. Signing the sweep with `side`
            // keeps left and right mirrored, and shifting the ellipse by half its length puts its
            // root on the pivot, so it swings from the shell.
            const float sweep = end > 0 ? 35.0f : -30.0f, size = end > 0 ? 0.42f : 0.3f;
            body.Push({side * 0.42f * W, -0.06f, end * 0.26f * L}, {0.0f, side * sweep, 0.0f});
            Slab(body, EllipseOutline(size * 0.5f, 0.12f, 10, {side * size * 0.5f, 0.0f}), 0.0f, 0.05f, b.rail);
            body.Pop();
        }
    // The scale flattens only the head; the eyes come after the pop so that they stay round.
    body.Push({0.0f, 0.02f, 0.49f * L}, Vector3(0.0f), {0.8f, 0.55f, 1.0f});  // head
    body.Sphere({0.0f, 0.0f, 0.0f}, 0.24f, b.rail, 10, 6);
    body.Pop();
    for (float side : {-1.0f, 1.0f}) body.Sphere({side * 0.11f, 0.1f, 0.56f * L}, 0.035f, pal::kInk, 6, 4);
    body.Push({0.0f, -0.04f, -0.5f * L}, {-90.0f, 0.0f, 0.0f});
    body.Cylinder({0.0f, 0.0f, 0.0f}, 0.07f, 0.2f, b.rail, 6, 0.0f);  // tail
    body.Pop();
}

void DecorateTurbo(MeshBuilder& body, MeshBuilder& glow, const BoardInfo& b) {
    const float L = b.length(), W = b.width();
    for (float x : {-0.08f * W, 0.08f * W}) Decal(body, Rect(x - 0.06f, -0.46f * L, x + 0.06f, 0.46f * L), b.accent);
    // Twin exhausts out of the tail, each with a glowing flame.
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * 0.3f * W;
        // The exhaust frame turns local +y towards the nose, so the rim at -0.38 lies at the rear
        // end. The flame frame turns the other way, making +y point backwards, and its base starts
        // just inside the rim.
        body.Push({x, 0.04f, -0.4f * L}, {90.0f, 0.0f, 0.0f});
        body.Cylinder({0.0f, 0.0f, 0.0f}, 0.15f, 0.7f, pal::kSteel, 10);
        body.Cylinder({0.0f, -0.38f, 0.0f}, 0.17f, 0.08f, pal::kDarkGrey, 10);
        body.Pop();
        glow.Push({x, 0.04f, -0.5f * L}, {-90.0f, 0.0f, 0.0f});
        glow.Cylinder({0.0f, 0.2f, 0.0f}, 0.12f, 0.42f, b.glow, 8, 0.0f);
        glow.Pop();
        body.Box({side * 0.44f * W, 0.05f, 0.18f * L}, {0.12f, 0.1f, 0.3f * L}, pal::kInk, 0.03f);  // intakes
    }
    body.Box({0.0f, -0.1f, 0.49f * L}, {1.02f * W, 0.05f, 0.14f}, pal::kInk);  // front splitter
}

constexpr Color Rgb(float r, float g, float b) { return {r, g, b, 1}; }

// Fields left out take the defaults of `BoardInfo`: tail exponent 2.5, thickness 0.14, and the
// plain outline when `shape` is absent. Designated initialisers must follow the declaration order
// of the struct. Codes have to be unique, since they serve as lookup key, mesh name and sharing
// key.
std::vector<BoardInfo> MakeCatalogue() {
    return {
        {.code = "001", .name = "Tourister 2000", .noteIndex = 0, .lengthCm = 75, .widthCm = 24, .weightKg = 2.0f,
         .cost = 0, .noseRound = 3.2f, .tailRound = 3.2f, .deck = pal::kBlue, .rail = pal::kNavy, .accent = pal::kWhite,
         .glow = pal::kTeal, .decorate = DecorateTourister},
        {.code = "002", .name = "Outspace SL", .noteIndex = 1, .lengthCm = 70, .widthCm = 22, .weightKg = 2.5f,
         .cost = 5000, .noseRound = 1.4f, .deck = pal::kNavy, .rail = pal::kPurple, .accent = pal::kPurple,
         .glow = Rgb(0.7f, 0.4f, 1.0f), .decorate = DecorateOutspace},
        {.code = "003", .name = "Splitex G Force", .noteIndex = 2, .lengthCm = 65, .widthCm = 20, .weightKg = 1.5f,
         .cost = 8000, .noseRound = 2.0f, .deck = pal::kInk, .rail = pal::kGreen, .accent = Rgb(0.7f, 1.0f, 0.2f),
         .glow = Rgb(0.6f, 1.0f, 0.3f), .shape = SplitTailDeck, .decorate = DecorateSplitex},
        {.code = "004", .name = "Speedster", .noteIndex = 3, .lengthCm = 80, .widthCm = 26, .weightKg = 2.2f,
         .cost = 10000, .noseRound = 1.25f, .tailRound = 3.5f, .deck = pal::kRed, .rail = pal::kInk,
         .accent = pal::kOrange, .glow = pal::kOrange, .decorate = DecorateSpeedster},
        {.code = "005", .name = "Impedus Magnus", .noteIndex = 4, .lengthCm = 82, .widthCm = 30, .weightKg = 2.5f,
         .cost = 12000, .noseRound = 4.5f, .tailRound = 4.5f, .thickness = 0.22f, .deck = pal::kDarkGrey,
         .rail = pal::kGrey, .accent = pal::kYellow, .glow = pal::kRed, .decorate = DecorateImpedus},
        {.code = "006", .name = "Hunny Bunny", .noteIndex = 5, .lengthCm = 78, .widthCm = 25, .weightKg = 1.8f,
         .cost = 15000, .noseRound = 2.2f, .tailRound = 2.2f, .deck = pal::kPink, .rail = pal::kWhite,
         .accent = Rgb(1.0f, 0.62f, 0.78f), .glow = Rgb(1.0f, 0.5f, 0.8f), .shape = BunnyDeck,
         .decorate = DecorateBunny},
        {.code = "007", .name = "Rock Guitar", .noteIndex = 6, .lengthCm = 88, .widthCm = 23, .weightKg = 2.1f,
         .cost = 18000, .deck = Rgb(0.75f, 0.1f, 0.12f), .rail = pal::kInk, .accent = pal::kOrange,
         .glow = pal::kYellow, .shape = GuitarDeck, .decorate = DecorateGuitar},
        {.code = "008", .name = "Gold Wings of Horus", .noteIndex = 7, .lengthCm = 80, .widthCm = 28, .weightKg = 0.5f,
         .cost = 25000, .noseRound = 1.6f, .deck = pal::kGold, .rail = Rgb(0.7f, 0.5f, 0.08f), .accent = pal::kTeal,
         .glow = Rgb(1.0f, 0.85f, 0.3f), .decorate = DecorateHorus},
        {.code = "009", .name = "Kareta", .noteIndex = 8, .lengthCm = 75, .widthCm = 40, .weightKg = 3.5f,
         .cost = 30000, .noseRound = 2.0f, .tailRound = 2.0f, .deck = Rgb(0.42f, 0.55f, 0.3f),
         .rail = Rgb(0.36f, 0.62f, 0.5f), .accent = Rgb(0.55f, 0.38f, 0.2f), .glow = pal::kTeal,
         .decorate = DecorateKareta},
        {.code = "010", .name = "Turbo GX Sport", .noteIndex = 9, .lengthCm = 80, .widthCm = 50, .weightKg = 3.8f,
         .cost = 40000, .noseRound = 3.8f, .tailRound = 3.8f, .thickness = 0.18f, .deck = pal::kYellow,
         .rail = pal::kInk, .accent = pal::kInk, .glow = Rgb(0.3f, 0.6f, 1.0f), .decorate = DecorateTurbo},
    };
}

// Hover pads under the deck with the glow they float on.
void AddHoverGlow(MeshBuilder& body, MeshBuilder& glow, const BoardInfo& board) {
    const float L = board.length(), W = board.width(), t = board.thickness;
    // The pads' tops touch the underside at -t, and the glow discs hang 0.015 below the pads.
    // Working from the thickness keeps this spacing on thick and thin boards alike.
    for (float end : {-0.28f, 0.28f}) {
        body.Cylinder({0.0f, -t - 0.04f, end * L}, 0.26f * W, 0.08f, pal::kDarkGrey, 10);
        glow.Cylinder({0.0f, -t - 0.12f, end * L}, 0.3f * W, 0.05f, board.glow, 10);
    }
    Slab(glow, EllipseOutline(0.36f * W, 0.42f * L, 14), -t - 0.2f, 0.03f, board.glow);
}

}  // namespace

const std::vector<BoardInfo>& BoardCatalogue() {
    // Built on the first call and kept until exit. `FindBoard` hands out pointers into this
    // vector, so it must never be resized.
    static const std::vector<BoardInfo> boards = MakeCatalogue();
    return boards;
}

// Exact match on the code; the first hit wins, and an unknown code gives null, which callers have
// to check.
const BoardInfo* FindBoard(const std::string& code) {
    for (const BoardInfo& board : BoardCatalogue())
        if (board.code == code) return &board;
    return nullptr;
}

Outline BoardOutline(const BoardInfo& board, int segments) {
    // Halves the full sizes, as the superellipse measures from its centre. Boards with their own
    // `shape` still get the plain outline here, not their special pieces.
    return SuperEllipse(board.width() * 0.5f, board.length() * 0.5f, board.noseRound, board.tailRound, segments);
}

namespace {

PropMeshes BuildBoardMeshes(const BoardInfo* board) {
    PropMeshes meshes;
    const std::string& code = board->code;
    MeshBuilder body, glow;
    const float t = board->thickness;
    // With a thickness of 0.14 the deck fills -0.14 to 0, and the rail, 0.6 as tall around the
    // same middle, fills -0.112 to -0.028. Its faces are thus buried in the deck, and only the
    // 0.05 it was grown by sticks out.
    for (const Outline& piece : board->shape ? board->shape(*board) : StandardDeck(*board)) {
        Slab(body, piece, -t * 0.5f, t, board->deck);
        // The rail is a grown copy set inside the deck's height: only its edge shows.
        Slab(body, GrowOutline(piece, 0.05f), -t * 0.5f, t * 0.6f, board->rail);
    }
    AddHoverGlow(body, glow, *board);
    // Decoration goes into the same two builders and therefore has to come before they are turned
    // into meshes.
    if (board->decorate) board->decorate(body, glow, *board);
    meshes.body = body.Build("Board" + code);
    meshes.glow = glow.Build("Board" + code + "Glow");
    meshes.glowColor = board->glow;
    return meshes;
}

}  // namespace

PropMeshes BoardMeshes(const std::string& code) {
    const BoardInfo* board = FindBoard(code);
    // Checked before the shared store is asked, so an unknown code leaves no entry there. The
    // captured pointer refers to the permanent table and can safely outlive this call.
    if (!board) return {};
    return SharedLook<PropMeshes>("Board/" + code, [board] { return BuildBoardMeshes(board); });
}

engine::GameObject* BuildBoard(const std::string& code, engine::GameObject* parent) {
    const BoardInfo* board = FindBoard(code);
    // Returns before any node is made, so a wrong code leaves nothing behind under `parent`.
    if (!board) return nullptr;
    engine::GameObject* root = Node("Board" + code, parent, Vector3(0.0f));
    AttachPropMeshes(BoardMeshes(code), "Board" + code, root);
    // The anchors sit on the deck's sides at half its thickness; for board 001 that is about 0.46
    // out and 0.07 down.
    const float edge = board->width() * 0.5f;
    Node("EdgeL", root, {-edge, -board->thickness * 0.5f, 0.0f});
    Node("EdgeR", root, {edge, -board->thickness * 0.5f, 0.0f});
    root->AddComponent<ItemAddHero>()->setupItem = AttachmentRecords(Wearable::Skis);
    auto* shop = root->AddComponent<SkisController>();
    shop->idSkis = board->code;
    // The cast drops any fraction, so prices in the table should be whole numbers.
    shop->costSkis = static_cast<int>(board->cost);
    shop->noteSkis = board->noteIndex;
    return root;
}

}  // namespace model
