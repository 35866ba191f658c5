/*
 * Turns stroke records for the letters A to Z, '2', '?' and '+' into meshes, and supplies the flat
 * outlines and simple solids that such props are made of. Each record lists centre lines in units
 * of the cap height; these are thickened into small overlapping outlines, wound counter-clockwise,
 * and each outline is extruded on its own. A collectable letter draws its glyph twice, as a wide
 * dark rim and as a narrower, deeper glowing face. Records and finished glyphs sit in static
 * tables filled on first use, so pointers into them stay valid while the program runs.
 */
#include "game/content/models/Letters.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace model {
namespace {

using engine::Vector2;
using engine::Vector3;

constexpr float kPi = 3.14159265f;
constexpr float kStroke = 0.2f;  // of the cap height: bold enough to read from the runner's camera
// All glyph measures are fractions of the cap height, with the baseline at y = 0 and the cap line
// at y = 1; AddGlyph scales them to the real size.
constexpr float kHalf = kStroke * 0.5f;

// Stroke centre lines of a glyph; the builder thickens them into convex bars.
struct Stroke {
    enum Kind { kBar, kArc } kind;
    float a, b, c, d;        // bar: x0 y0 x1 y1; arc: centre x y, radii x y
    // Every record keeps from below to, and AddArcPieces relies on it: it lowers from and raises
    // to in order to lengthen an arc. Bars leave both at 0.
    float from = 0, to = 0;  // arc: degrees, counter-clockwise
};
constexpr Stroke Bar(float x0, float y0, float x1, float y1) {
    return {Stroke::kBar, x0, y0, x1, y1};
}
constexpr Stroke Arc(float cx, float cy, float rx, float ry, float from, float to) {
    return {Stroke::kArc, cx, cy, rx, ry, from, to};
}

// The symbol must be stored in upper case, because both lookups convert the character they are
// given to upper case before comparing. The width is the full box, strokes included, and AddGlyph
// centres the glyph by it.
struct GlyphRecord {
    char symbol;
    float width;
    std::vector<Stroke> strokes;
};

// Centre lines sit half a stroke inside the glyph box, so the bars fill it: with width 0.8
// the left stem is at x = 0.1, the right at 0.7, the top at y = 0.9, the baseline bar at 0.1.
const std::vector<GlyphRecord>& GlyphRecords() {
    // BuildChallengeLetters needs a record for every letter from A to Z, since it uses each model
    // without a null check. Other symbols can be added or removed freely as far as that loop is
    // concerned.
    static const std::vector<GlyphRecord> records = {
        {'A', 0.84f, {Bar(0.1f, 0.1f, 0.34f, 0.9f), Bar(0.5f, 0.9f, 0.74f, 0.1f), Bar(0.34f, 0.9f, 0.5f, 0.9f),
                      Bar(0.22f, 0.38f, 0.62f, 0.38f)}},
        {'B', 0.8f, {Bar(0.1f, 0.1f, 0.1f, 0.9f), Bar(0.1f, 0.9f, 0.45f, 0.9f), Bar(0.1f, 0.52f, 0.45f, 0.52f),
                      Bar(0.1f, 0.1f, 0.5f, 0.1f), Arc(0.45f, 0.71f, 0.2f, 0.19f, -90, 90),
                      Arc(0.5f, 0.31f, 0.2f, 0.21f, -90, 90)}},
        {'C', 0.8f, {Arc(0.42f, 0.5f, 0.3f, 0.4f, 50, 310)}},
        {'D', 0.8f, {Bar(0.1f, 0.1f, 0.1f, 0.9f), Bar(0.1f, 0.9f, 0.32f, 0.9f), Bar(0.1f, 0.1f, 0.32f, 0.1f),
                      Arc(0.32f, 0.5f, 0.38f, 0.4f, -90, 90)}},
        {'E', 0.74f, {Bar(0.1f, 0.1f, 0.1f, 0.9f), Bar(0.1f, 0.9f, 0.64f, 0.9f), Bar(0.1f, 0.5f, 0.54f, 0.5f),
                      Bar(0.1f, 0.1f, 0.64f, 0.1f)}},
        {'F', 0.72f, {Bar(0.1f, 0.1f, 0.1f, 0.9f), Bar(0.1f, 0.9f, 0.62f, 0.9f), Bar(0.1f, 0.5f, 0.52f, 0.5f)}},
        {'G', 0.84f, {Arc(0.42f, 0.5f, 0.32f, 0.4f, 50, 360), Bar(0.74f, 0.5f, 0.74f, 0.3f),
                      Bar(0.46f, 0.46f, 0.74f, 0.46f)}},
        {'H', 0.8f, {Bar(0.1f, 0.1f, 0.1f, 0.9f), Bar(0.7f, 0.1f, 0.7f, 0.9f), Bar(0.1f, 0.5f, 0.7f, 0.5f)}},
        {'I', 0.56f, {Bar(0.28f, 0.1f, 0.28f, 0.9f), Bar(0.1f, 0.9f, 0.46f, 0.9f), Bar(0.1f, 0.1f, 0.46f, 0.1f)}},
        {'J', 0.74f, {Bar(0.64f, 0.9f, 0.64f, 0.36f), Bar(0.34f, 0.9f, 0.64f, 0.9f),
                      Arc(0.37f, 0.36f, 0.27f, 0.26f, 180, 360)}},
        {'K', 0.8f, {Bar(0.1f, 0.1f, 0.1f, 0.9f), Bar(0.14f, 0.42f, 0.7f, 0.9f), Bar(0.34f, 0.58f, 0.72f, 0.1f)}},
        {'L', 0.7f, {Bar(0.1f, 0.1f, 0.1f, 0.9f), Bar(0.1f, 0.1f, 0.6f, 0.1f)}},
        {'M', 1.0f, {Bar(0.1f, 0.1f, 0.1f, 0.9f), Bar(0.9f, 0.1f, 0.9f, 0.9f), Bar(0.1f, 0.9f, 0.5f, 0.38f),
                      Bar(0.5f, 0.38f, 0.9f, 0.9f)}},
        {'N', 0.82f, {Bar(0.1f, 0.1f, 0.1f, 0.9f), Bar(0.72f, 0.1f, 0.72f, 0.9f), Bar(0.1f, 0.9f, 0.72f, 0.1f)}},
        {'O', 0.86f, {Arc(0.43f, 0.5f, 0.33f, 0.4f, 0, 360)}},
        {'P', 0.78f, {Bar(0.1f, 0.1f, 0.1f, 0.9f), Bar(0.1f, 0.9f, 0.42f, 0.9f), Bar(0.1f, 0.44f, 0.42f, 0.44f),
                      Arc(0.42f, 0.67f, 0.26f, 0.23f, -90, 90)}},
        {'Q', 0.88f, {Arc(0.43f, 0.52f, 0.33f, 0.38f, 0, 360), Bar(0.5f, 0.3f, 0.78f, 0.08f)}},
        {'R', 0.8f, {Bar(0.1f, 0.1f, 0.1f, 0.9f), Bar(0.1f, 0.9f, 0.42f, 0.9f), Bar(0.1f, 0.46f, 0.42f, 0.46f),
                      Arc(0.42f, 0.68f, 0.26f, 0.22f, -90, 90), Bar(0.38f, 0.46f, 0.7f, 0.1f)}},
        {'S', 0.8f, {Arc(0.4f, 0.7f, 0.28f, 0.2f, 20, 270), Arc(0.4f, 0.3f, 0.3f, 0.2f, -160, 90)}},
        {'T', 0.8f, {Bar(0.1f, 0.9f, 0.7f, 0.9f), Bar(0.4f, 0.1f, 0.4f, 0.9f)}},
        {'U', 0.8f, {Bar(0.1f, 0.9f, 0.1f, 0.38f), Bar(0.7f, 0.9f, 0.7f, 0.38f),
                      Arc(0.4f, 0.38f, 0.3f, 0.28f, 180, 360)}},
        {'V', 0.84f, {Bar(0.1f, 0.9f, 0.42f, 0.1f), Bar(0.42f, 0.1f, 0.74f, 0.9f)}},
        {'W', 1.1f, {Bar(0.1f, 0.9f, 0.3f, 0.1f), Bar(0.3f, 0.1f, 0.55f, 0.66f), Bar(0.55f, 0.66f, 0.8f, 0.1f),
                      Bar(0.8f, 0.1f, 1.0f, 0.9f)}},
        {'X', 0.82f, {Bar(0.12f, 0.9f, 0.7f, 0.1f), Bar(0.12f, 0.1f, 0.7f, 0.9f)}},
        {'Y', 0.82f, {Bar(0.1f, 0.9f, 0.41f, 0.48f), Bar(0.72f, 0.9f, 0.41f, 0.48f), Bar(0.41f, 0.1f, 0.41f, 0.5f)}},
        {'Z', 0.78f, {Bar(0.1f, 0.9f, 0.68f, 0.9f), Bar(0.1f, 0.1f, 0.68f, 0.1f), Bar(0.62f, 0.86f, 0.16f, 0.14f)}},
        {'2', 0.8f, {Arc(0.4f, 0.66f, 0.28f, 0.24f, -35, 170), Bar(0.63f, 0.52f, 0.14f, 0.12f),
                      Bar(0.1f, 0.1f, 0.7f, 0.1f)}},
        {'?', 0.76f, {Arc(0.38f, 0.7f, 0.26f, 0.2f, -60, 170), Bar(0.51f, 0.53f, 0.38f, 0.42f),
                      Bar(0.38f, 0.42f, 0.38f, 0.34f), Bar(0.38f, 0.1f, 0.38f, 0.1f)}},
        {'+', 0.8f, {Bar(0.4f, 0.2f, 0.4f, 0.8f), Bar(0.1f, 0.5f, 0.7f, 0.5f)}},
    };
    return records;
}

// Keeps the part of a convex polygon inside [lo, hi] along one axis (0 = x, 1 = y).
Outline ClipAxis(const Outline& polygon, int axis, float lo, float hi) {
    // Two passes, first against lo and then against hi, each reading the result of the one before.
    // If the first pass removes everything, the second loops over nothing and the result is empty.
    Outline out = polygon;
    for (int side = 0; side < 2; ++side) {
        const Outline in = out;
        out.clear();
        auto inside = [&](const Vector2& p) { return side == 0 ? p[axis] >= lo : p[axis] <= hi; };
        const float limit = side == 0 ? lo : hi;
        for (std::size_t i = 0; i < in.size(); ++i) {
            const Vector2 a = in[i], b = in[(i + 1) % in.size()];
            if (inside(a)) out.push_back(a);
            // An edge that crosses the limit adds the crossing point after its start corner, which
            // keeps the winding. The division cannot be by zero: one end is inside and the other
            // is not, so their coordinates on this axis differ.
            if (inside(a) != inside(b)) out.push_back(a + (b - a) * ((limit - a[axis]) / (b[axis] - a[axis])));
        }
    }
    return out;
}

// A bar `half` wide each side of its centre line, with square caps reaching `half` past
// both ends so joints close up. A slanted bar is then trimmed to the box of its centre line
// grown by `half`, so its ends sit flat on the baseline, the cap line and the joints instead
// of poking out as corners. A zero-length bar is a square dot.
Outline BarPiece(Vector2 p0, Vector2 p1, float half) {
    Vector2 along = p1 - p0;
    // Normalizing a zero vector would give NaN, so a dot gets an arbitrary direction. The dot of
    // '?' at (0.38, 0.1) becomes the square from (0.28, 0) to (0.48, 0.2).
    along = glm::length(along) > 1e-6f ? glm::normalize(along) : Vector2(1.0f, 0.0f);
    const Vector2 side(-along.y, along.x);
    const Vector2 a = p0 - along * half, b = p1 + along * half;
    Outline bar = {a - side * half, b - side * half, b + side * half, a + side * half};
    // The diagonal of 'N' runs from (0.1, 0.9) to (0.72, 0.1); with half = 0.1 its box is x 0 to
    // 0.82 and y 0 to 1, exactly the glyph box. Upright and level bars already fill their box, so
    // the trim only changes slanted ones.
    const Vector2 lo = glm::min(p0, p1) - Vector2(half), hi = glm::max(p0, p1) + Vector2(half);
    return ClipAxis(ClipAxis(bar, 0, lo.x, hi.x), 1, lo.y, hi.y);
}

// An open arc grows past its ends by the extra width too, so a rim covers its caps.
void AddArcPieces(const Stroke& s, float half, std::vector<Outline>& pieces) {
    const bool closed = std::abs(s.to - s.from) >= 359.0f;
    // Extra width divided by radius is an angle in radians, turned into degrees here; the smaller
    // radius gives the larger angle, so the ends reach far enough on an ellipse too. For the rim
    // of 'D', 0.05 / 0.38 is about 7.5 degrees at each end. At kHalf the result is 0, and a full
    // ring has no ends to extend.
    const float grow = closed ? 0.0f : (half - kHalf) / std::min(s.c, s.d) * 180.0f / kPi;
    for (Outline& piece : ArcOutlines({s.a, s.b}, s.c, s.d, half, s.from - grow, s.to + grow))
        pieces.push_back(std::move(piece));
}

// `half` is half the stroke width: kHalf for the letter, more for the rim behind it.
Glyph MakeGlyph(const GlyphRecord& record, float half) {
    // The width stays the record's own whatever `half` is, so a rim and its face are centred alike
    // and line up. Pieces may overlap at the joints; they are not merged.
    Glyph glyph;
    glyph.symbol = record.symbol;
    glyph.width = record.width;
    for (const Stroke& s : record.strokes) {
        if (s.kind == Stroke::kBar)
            glyph.pieces.push_back(CounterClockwise(BarPiece({s.a, s.b}, {s.c, s.d}, half)));
        else
            AddArcPieces(s, half, glyph.pieces);
    }
    return glyph;
}

const GlyphRecord* FindRecord(char symbol) {
    // toupper is undefined for negative values other than EOF, which a plain char can hold, hence
    // the cast to unsigned char first.
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(symbol)));
    for (const GlyphRecord& record : GlyphRecords())
        if (record.symbol == upper) return &record;
    return nullptr;
}

// In cap heights, added to half the stroke: the rim's strokes are 0.15 each side of the centre
// line against 0.1 for the face.
constexpr float kRimWidth = 0.05f;
// Glowing parts add this much of their glow colour on top of their lit vertex colours: enough
// to shine in shade, not so much that their hues wash out to white.
constexpr float kGlowStrength = 0.4f;
constexpr engine::Color kLetterFace{1.0f, 0.22f, 0.72f, 1};  // a hot pink that reads on rails and sky
constexpr engine::Color kLetterRim{0.20f, 0.05f, 0.28f, 1};

}  // namespace

// Points run counter-clockwise from the +x end for positive radii, and the first is not repeated
// at the end: users of an Outline close it themselves. Fewer than 3 segments are raised to 3.
Outline EllipseOutline(float rx, float ry, int segments, const Vector2& center) {
    Outline outline;
    segments = std::max(segments, 3);
    for (int i = 0; i < segments; ++i) {
        const float t = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        outline.push_back(center + Vector2(rx * std::cos(t), ry * std::sin(t)));
    }
    return outline;
}

Outline CircleOutline(float radius, int segments, const Vector2& center) {
    return EllipseOutline(radius, radius, segments, center);
}

// Outer and inner corners alternate, starting with an outer one straight up. Five points give ten
// corners 36 degrees apart: outer at 90, inner at 126, outer at 162 and so on.
Outline StarOutline(float outer, float inner, int points, const Vector2& center) {
    Outline outline;
    points = std::max(points, 3);
    for (int i = 0; i < 2 * points; ++i) {
        const float t = kPi * 0.5f + kPi * static_cast<float>(i) / static_cast<float>(points);
        const float r = i % 2 == 0 ? outer : inner;
        outline.push_back(center + Vector2(r * std::cos(t), r * std::sin(t)));
    }
    return outline;
}

// A five-cornered blade: full width at the root, 0.6 of it at the shoulder, then a point. The
// shoulder lies halfWidth short of the tip, so length should exceed halfWidth. At 90 degrees,
// length 1 and halfWidth 0.1, the shoulder corners are at (0.06, 0.9) and (-0.06, 0.9).
Outline FeatherOutline(const Vector2& root, float angleDegrees, float length, float halfWidth) {
    const float a = angleDegrees * kPi / 180.0f;
    const Vector2 along(std::cos(a), std::sin(a)), side(-along.y, along.x);
    const Vector2 tip = root + along * length, shoulder = tip - along * halfWidth;
    return CounterClockwise({root - side * halfWidth, shoulder - side * halfWidth * 0.6f, tip,
                             shoulder + side * halfWidth * 0.6f, root + side * halfWidth});
}

// Moves every edge outward by `amount`, by shifting each corner along the average of its two edge
// normals. The outline must be counter-clockwise, or it shrinks instead, and neighbouring points
// must differ, since each edge is normalized.
Outline GrowOutline(const Outline& outline, float amount) {
    const std::size_t n = outline.size();
    Outline grown(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 prev = outline[(i + n - 1) % n], here = outline[i], next = outline[(i + 1) % n];
        const Vector2 e0 = glm::normalize(here - prev), e1 = glm::normalize(next - here);
        // Outward normals of a counter-clockwise polygon point to the right of each edge.
        const Vector2 n0(e0.y, -e0.x), n1(e1.y, -e1.x);
        Vector2 miter = n0 + n1;
        const float len = glm::length(miter);
        // Where the outline doubles straight back, the two normals cancel out and there is no
        // average to normalize, so one of them is used.
        miter = len > 1e-6f ? miter / len : n0;
        // Dividing by this cosine makes the edges, not the corner, move by `amount`: a square
        // corner has 0.707 and shifts 1.41 times as far. The floor of 0.35 limits the shift to
        // about 2.86 times.
        const float cosHalf = std::max(glm::dot(miter, n0), 0.35f);  // keeps sharp corners short
        grown[i] = here + miter * (amount / cosHalf);
    }
    return grown;
}

// Shoelace sum: positive for counter-clockwise outlines, negative for clockwise ones. The unit
// square taken counter-clockwise sums to 2 and gives 1.
float SignedArea(const Outline& outline) {
    float area = 0.0f;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vector2 a = outline[i], b = outline[(i + 1) % outline.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area * 0.5f;
}

std::vector<Outline> ArcOutlines(const Vector2& center, float rx, float ry, float halfWidth, float fromDegrees,
                                 float toDegrees) {
    // One piece covers at most 30 degrees, and there are at least two. The 260 degrees of 'C' give
    // 8.67, rounded up to 9 pieces of about 28.9 degrees.
    const int steps = std::max(2, static_cast<int>(std::ceil(std::abs(toDegrees - fromDegrees) / 30.0f)));
    // The offset is added to both radii, so the inner edge needs halfWidth below rx and ry, or it
    // would pass through the centre and fold the piece over.
    auto point = [&](float degrees, float offset) {
        const float t = degrees * kPi / 180.0f;
        return center + Vector2((rx + offset) * std::cos(t), (ry + offset) * std::sin(t));
    };
    std::vector<Outline> pieces;
    for (int i = 0; i < steps; ++i) {
        const float d0 = fromDegrees + (toDegrees - fromDegrees) * static_cast<float>(i) / steps;
        // Computed just as the next piece computes its d0, so neighbours share the same edge
        // points and leave no gap.
        const float d1 = fromDegrees + (toDegrees - fromDegrees) * static_cast<float>(i + 1) / steps;
        // The corners run along the outer edge and back along the inner one, which is clockwise
        // when toDegrees is below fromDegrees; CounterClockwise evens that out.
        pieces.push_back(CounterClockwise(
            {point(d0, halfWidth), point(d1, halfWidth), point(d1, -halfWidth), point(d0, -halfWidth)}));
    }
    return pieces;
}

void ExtrudeAll(engine::MeshBuilder& b, const std::vector<Outline>& pieces, float depth, const engine::Color& color) {
    for (const Outline& piece : pieces) b.Extrude(piece, depth, color);
}

// Builds an upright box as long as the distance and turns its y axis onto the line between the
// ends. The ends must differ, because the direction is found by dividing by their distance.
void AddStrut(engine::MeshBuilder& b, const Vector3& from, const Vector3& to, float thickness,
              const engine::Color& color) {
    const Vector3 d = to - from, up(0.0f, 1.0f, 0.0f);
    const float length = glm::length(d);
    const Vector3 axis = glm::cross(up, d / length);
    // Rounding can push the dot product slightly past 1, where acos returns NaN, so it is clamped.
    const float angle = std::acos(std::clamp(glm::dot(up, d / length), -1.0f, 1.0f));
    const engine::Quaternion turn =
        glm::length(axis) > 1e-6f ? glm::angleAxis(angle, glm::normalize(axis)) : engine::Quaternion(1, 0, 0, 0);
    b.Push((from + to) * 0.5f, engine::EulerAngles(turn));
    b.Box(Vector3(0.0f), {thickness, length, thickness}, color);
    b.Pop();
}

void AddCylinderZ(engine::MeshBuilder& b, const Vector3& center, float radius, float length, const engine::Color& color,
                  int segments, float radiusFront) {
    b.Push(center, {90.0f, 0.0f, 0.0f});  // the cylinder's +y turns to +z
    b.Cylinder(Vector3(0.0f), radius, length, color, segments, radiusFront);
    b.Pop();
}

void AddCylinderX(engine::MeshBuilder& b, const Vector3& center, float radius, float length, const engine::Color& color,
                  int segments) {
    // A quarter turn about z lays the cylinder's y axis along x.
    b.Push(center, {0.0f, 0.0f, 90.0f});
    b.Cylinder(Vector3(0.0f), radius, length, color, segments);
    b.Pop();
}

Outline CounterClockwise(Outline outline) {
    // An outline with zero area has no winding and is returned as it came.
    if (SignedArea(outline) < 0.0f) std::reverse(outline.begin(), outline.end());
    return outline;
}

// Adds up to two children below root and skips a mesh that is null or has no triangles, so a prop
// may have only a body or only a glow.
void AttachPropMeshes(const PropMeshes& meshes, const std::string& glowName, engine::GameObject* root) {
    if (meshes.body && meshes.body->triangleCount() > 0) MeshObject("Body", meshes.body, root);
    if (meshes.glow && meshes.glow->triangleCount() > 0) {
        const engine::Color& c = meshes.glowColor;
        // The letter face colour (1, 0.22, 0.72) gives an emission of (0.4, 0.088, 0.288).
        const engine::Color emission{c.r * kGlowStrength, c.g * kGlowStrength, c.b * kGlowStrength, 1};
        MeshObject("Glow", meshes.glow, root, GlowMaterial(glowName, emission));
    }
}

const std::vector<Glyph>& Glyphs() {
    static const std::vector<Glyph> glyphs = [] {
        std::vector<Glyph> out;
        for (const GlyphRecord& record : GlyphRecords()) out.push_back(MakeGlyph(record, kHalf));
        return out;
    }();
    return glyphs;
}

// Ignores case and returns null for a symbol without a record, such as a space.
const Glyph* FindGlyph(char symbol) {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(symbol)));
    for (const Glyph& glyph : Glyphs())
        if (glyph.symbol == upper) return &glyph;
    return nullptr;
}

void AddGlyph(engine::MeshBuilder& builder, const Glyph& glyph, float height, float depth, const engine::Color& color) {
    // Centres the glyph on x = 0 with its baseline on y = 0; the shift is multiplied by height
    // because the outlines are scaled as well. The z scale stays 1, so depth is in final units and
    // does not grow with height.
    builder.Push(Vector3(-glyph.width * 0.5f * height, 0.0f, 0.0f), Vector3(0.0f), Vector3(height, height, 1.0f));
    for (const Outline& piece : glyph.pieces) builder.Extrude(piece, depth, color);
    builder.Pop();
}

namespace {

// The glyph must come from the table: its symbol is looked up again for the rim, and the result is
// used without a null check. The rim goes out as the body and the face as the glow, so only the
// face shines.
PropMeshes BuildLetterMeshes(const Glyph& glyph) {
    const std::string name = std::string("Letter") + glyph.symbol;
    // The dark rim is thinner than the face, so the face covers it except at the edges,
    // from the front and from the back as the letter spins.
    const Glyph rim = MakeGlyph(*FindRecord(glyph.symbol), kHalf + kRimWidth);
    engine::MeshBuilder body, face;
    // Both meshes drop by half the letter height, which puts the origin in the middle of the
    // letter, so it spins about its centre instead of its baseline.
    body.Push(Vector3(0.0f, -kLetterHeight * 0.5f, 0.0f));
    AddGlyph(body, rim, kLetterHeight, kLetterDepth * 0.6f, kLetterRim);
    face.Push(Vector3(0.0f, -kLetterHeight * 0.5f, 0.0f));
    AddGlyph(face, glyph, kLetterHeight, kLetterDepth, kLetterFace);
    return {body.Build(name + "Rim"), face.Build(name), kLetterFace};
}

}  // namespace

PropMeshes LetterMeshes(char letter) {
    const Glyph* glyph = FindGlyph(letter);
    if (!glyph) return {};
    // The key uses the glyph's own symbol and not the argument, so 'a' and 'A' ask for the same
    // entry. The captured pointer leads into the static glyph table and stays valid whenever the
    // builder runs.
    return SharedLook<PropMeshes>(std::string("Letter/") + glyph->symbol, [glyph] { return BuildLetterMeshes(*glyph); });
}

engine::GameObject* BuildLetter(char letter, engine::GameObject* parent) {
    const PropMeshes meshes = LetterMeshes(letter);
    // An unknown letter yields empty meshes, so this check must come before the glow mesh is read
    // for its name on the next line. No node is created in that case.
    if (!meshes.body) return nullptr;
    engine::GameObject* root = Node(meshes.glow->name, parent, Vector3(0.0f));
    AttachPropMeshes(meshes, "Letter", root);
    return root;
}

std::vector<ListChallengeClass> BuildChallengeLetters(engine::GameObject* parent) {
    std::vector<ListChallengeClass> list;
    for (char c = 'A'; c <= 'Z'; ++c) {
        engine::GameObject* model = BuildLetter(c, parent);
        // Every letter starts switched off, and the list holds them in order from A to Z under
        // one-character names.
        model->SetActive(false);
        list.emplace_back(std::string(1, c), model);
    }
    return list;
}

}  // namespace model
