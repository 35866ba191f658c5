#pragma once
// Shared by the files that draw the interface atlas: the palette and a few shape helpers.
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/VectorPainter.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace uiart {

using engine::Color;
using engine::Paint;
using engine::Vector2;
using engine::Vector4;
using engine::VectorPainter;

// Every picture is drawn at twice its size on the canvas.
constexpr float kDetail = 2.0f;

constexpr Color Hex(std::uint32_t rgb, float alpha = 1.0f) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
}
inline Color WithAlpha(Color c, float a) {
    c.a = a;
    return c;
}
inline Color Mix(const Color& a, const Color& b, float t) { return Color::Lerp(a, b, t); }
inline Color Lighter(const Color& c, float t) { return Mix(c, {1, 1, 1, c.a}, t); }
inline Color Darker(const Color& c, float t) { return Mix(c, {0.05f, 0.06f, 0.12f, c.a}, t); }

namespace palette {
constexpr Color kYellow = Hex(0xFFC43D), kYellowEdge = Hex(0xE0902A);
constexpr Color kBlue = Hex(0x2E8BFF), kBlueEdge = Hex(0x1C5FC0);
constexpr Color kGreen = Hex(0x3CC84A), kGreenEdge = Hex(0x23902E);
constexpr Color kRed = Hex(0xF04848), kRedEdge = Hex(0xB02A2A);
constexpr Color kGrey = Hex(0xB4BAC6), kGreyEdge = Hex(0x838B9C);
constexpr Color kInk = Hex(0x1D2740);
constexpr Color kCoin = Hex(0xFFC43D), kKey = Hex(0x3FA9F5), kBoard = Hex(0xC65BF0);
constexpr Color kWhite{1, 1, 1, 1};
}  // namespace palette

// Light comes from the top left: glyph shadows fall this way.
constexpr Vector2 kShadowOffset{0.8f, 2.0f};

inline Vector2 Turn(Vector2 p, Vector2 pivot, float degrees) {
    const float r = degrees * 0.017453292519943295f, c = std::cos(r), s = std::sin(r);
    const Vector2 d = p - pivot;
    return pivot + Vector2(d.x * c - d.y * s, d.x * s + d.y * c);
}

inline std::vector<Vector2> Turned(std::initializer_list<Vector2> points, Vector2 pivot, float degrees) {
    std::vector<Vector2> out;
    for (Vector2 p : points) out.push_back(Turn(p, pivot, degrees));
    return out;
}

// A polygon with its corners rounded by `round`: the outline grows by that much.
inline void Blob(VectorPainter& p, const std::vector<Vector2>& points, float round, const Paint& paint) {
    p.Polygon(points, paint);
    if (round <= 0.0f) return;
    std::vector<Vector2> closed = points;
    closed.push_back(points.front());
    p.Polyline(closed, round * 2.0f, paint);
}

// A rectangle `length` x `width` centred at `centre`, turned by `degrees`.
inline std::vector<Vector2> Bar(Vector2 centre, float length, float width, float degrees) {
    const float l = length * 0.5f, w = width * 0.5f;
    return Turned({centre + Vector2(-l, -w), centre + Vector2(l, -w), centre + Vector2(l, w), centre + Vector2(-l, w)},
                  centre, degrees);
}

inline std::vector<Vector2> EllipsePoints(Vector2 centre, Vector2 radii, float degrees, int count = 40) {
    std::vector<Vector2> out;
    for (int i = 0; i < count; ++i) {
        const float a = 6.2831853f * i / count;
        out.push_back(Turn(centre + Vector2(std::cos(a) * radii.x, std::sin(a) * radii.y), centre, degrees));
    }
    return out;
}

inline void Add(engine::SpriteAtlas& atlas, const std::string& name, const VectorPainter& p,
                Vector4 border = Vector4(0.0f)) {
    atlas.Add(name, p.ToTexture(name), p.Scale(), border);
}

// The parts of the atlas, each in its own file.
void AddBodies(engine::SpriteAtlas& atlas);
void AddIcons(engine::SpriteAtlas& atlas);
void AddItems(engine::SpriteAtlas& atlas);
void AddMissionItems(engine::SpriteAtlas& atlas);
void AddFlags(engine::SpriteAtlas& atlas);
void AddBoxArt(engine::SpriteAtlas& atlas);

}  // namespace uiart
