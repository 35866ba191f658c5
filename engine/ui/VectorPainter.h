#pragma once
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <span>
#include <string>
#include <vector>

namespace engine {

// How a shape's coverage meets what is already painted.
enum class Blend : unsigned char {
    Over,   // the shape in front (the usual case)
    Under,  // the shape behind what is there (shadows and rims added afterwards)
    Erase,  // cuts the shape out: alpha is reduced by the coverage (holes in glyphs)
    Mask,   // keeps only what lies inside the shape; everything outside it is cleared
};

// A colour, or a linear or radial ramp between two, given in the painter's units.
struct Paint {
    enum class Kind : unsigned char { Solid, Linear, Radial };
    Kind kind = Kind::Solid;
    Color from{1, 1, 1, 1};
    Color to{1, 1, 1, 1};
    Vector2 start{0.0f};  // Linear: the point painted `from`; Radial: the centre
    Vector2 end{0.0f};    // Linear: the point painted `to`; Radial: end.x is the radius
    Blend blend = Blend::Over;

    Paint() = default;
    Paint(const Color& c) : from(c), to(c) {}  // NOLINT: a colour is a paint
    static Paint Vertical(float y0, const Color& top, float y1, const Color& bottom);
    static Paint Horizontal(float x0, const Color& left, float x1, const Color& right);
    static Paint Linear(Vector2 p0, const Color& c0, Vector2 p1, const Color& c1);
    static Paint Radial(Vector2 centre, float radius, const Color& inner, const Color& outer);
    Paint With(Blend b) const {
        Paint p = *this;
        p.blend = b;
        return p;
    }
    Color At(Vector2 p) const;
};

enum class FillRule : unsigned char { NonZero, EvenOdd };

// Draws anti-aliased shapes into an RGBA picture. Colours are kept with straight (not
// premultiplied) alpha, as Texture and PNG keep them; "over" is
//   a = as + ad (1 - as),  c = (cs as + cd ad (1 - as)) / a,
// so a half-covered edge over a transparent pixel stays its own colour at half alpha.
//
// Coordinates are in units with y downwards; one unit is `scale` pixels, so the same drawing
// code makes a picture at 1x or 2x. Edges are smoothed over about one pixel whatever the scale.
// Angles are in degrees, clockwise from +x on the screen (y is down).
class VectorPainter {
public:
    // A transparent picture of width x height units, i.e. ceil(width*scale) x ceil(height*scale) pixels.
    VectorPainter(float width, float height, float scale = 1.0f);

    int PixelWidth() const { return pixelWidth_; }
    int PixelHeight() const { return pixelHeight_; }
    float Scale() const { return scale_; }
    Vector2 Size() const { return size_; }

    void Clear(const Color& c = {0, 0, 0, 0});

    // radii: top-left, top-right, bottom-right, bottom-left (clamped to half the short side).
    void RoundRect(Vector2 min, Vector2 max, Vector4 radii, const Paint& paint);
    void RoundRect(Vector2 min, Vector2 max, float radius, const Paint& paint) {
        RoundRect(min, max, Vector4(radius), paint);
    }
    void Rect(Vector2 min, Vector2 max, const Paint& paint) { RoundRect(min, max, 0.0f, paint); }
    // The band of `width` just inside a rounded rectangle's edge.
    void RoundRectOutline(Vector2 min, Vector2 max, float radius, float width, const Paint& paint);
    void Circle(Vector2 centre, float radius, const Paint& paint);
    void Ellipse(Vector2 centre, Vector2 radii, const Paint& paint);
    // A circle's outline: the band of `width` centred on `radius`.
    void Ring(Vector2 centre, float radius, float width, const Paint& paint);
    // A segment with round ends, `width` across.
    void Line(Vector2 a, Vector2 b, float width, const Paint& paint);
    // A connected run of round-ended segments.
    void Polyline(std::span<const Vector2> points, float width, const Paint& paint);
    // Any simple or self-crossing polygon; edge coverage from eight scanlines per pixel row.
    void Polygon(std::span<const Vector2> points, const Paint& paint, FillRule rule = FillRule::NonZero);
    // A star of `points` tips; rotation 0 puts a tip straight up.
    void Star(Vector2 centre, int points, float outerRadius, float innerRadius, const Paint& paint,
              float rotationDegrees = 0.0f);
    // A slice of a disc between two angles (clockwise from start to end).
    void Pie(Vector2 centre, float radius, float startDegrees, float endDegrees, const Paint& paint);
    // A band of `width` along a circle between two angles, with butt or round ends.
    void Arc(Vector2 centre, float radius, float width, float startDegrees, float endDegrees,
             const Paint& paint, bool roundEnds = false);
    // A blurred rounded rectangle: the shape's own edge sits at half strength, `blur` is the
    // distance over which it fades (about two standard deviations each side).
    void Shadow(Vector2 min, Vector2 max, float radius, float blur, const Paint& paint);
    // A blurred copy of everything painted so far, tinted and moved, put behind it.
    void DropShadow(Vector2 offset, float blur, const Color& color);

    // The colour of one pixel (straight alpha).
    Color Pixel(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * pixelWidth_ + x]; }
    Texture ToTexture(std::string name = {}) const;

private:
    // Paints the shape whose signed distance (in units, negative inside) `sdf` gives,
    // over the pixel box that bounds it.
    template <class Sdf>
    void FillSdf(Vector2 min, Vector2 max, const Sdf& sdf, const Paint& paint);
    // Paints coverage values in [0, 1] given per pixel.
    template <class Coverage>
    void FillCoverage(Vector2 min, Vector2 max, const Coverage& coverage, const Paint& paint);
    void Put(int x, int y, float coverage, const Paint& paint);

    float scale_;
    Vector2 size_;
    int pixelWidth_;
    int pixelHeight_;
    std::vector<Color> pixels_;
};

}  // namespace engine
