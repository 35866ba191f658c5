/*
 * Turns shapes into coverage per pixel on the CPU and blends a paint through it into a buffer of
 * float colours. Most shapes give FillSdf a signed distance in units, which becomes coverage for
 * FillCoverage; square rectangles, polylines and shadows supply coverage themselves, and polygons
 * (stars among them) call Put directly. Put applies the blend mode to one pixel. Order of calls
 * matters, because each shape meets only what was painted before it, and DropShadow takes its
 * outline from the picture as it stands. ToTexture copies the result out as bytes and leaves the
 * buffer unchanged.
 */
#include "engine/ui/VectorPainter.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Positive when b lies clockwise of a on the screen, as y grows downwards: a = (1, 0), b = (0, 1)
// gives 1.
float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

Vector2 Direction(float degrees) {
    const float r = degrees * Mathf::Deg2Rad;
    return {std::cos(r), std::sin(r)};
}

float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 pa = p - a, ba = b - a;
    const float len2 = glm::dot(ba, ba);
    // The nearest point's place along the segment, held to 0..1 so that points past an end measure
    // to that end; this is what rounds the ends of lines. A segment of no length measures to a
    // instead of dividing by zero.
    const float h = len2 > 0.0f ? std::clamp(glm::dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(pa - ba * h);
}

float RoundRectDistance(Vector2 p, Vector2 centre, Vector2 half, Vector4 radii) {
    p -= centre;
    // radii: top-left, top-right, bottom-right, bottom-left; y grows downwards.
    float r = p.x < 0.0f ? (p.y < 0.0f ? radii.x : radii.w) : (p.y < 0.0f ? radii.y : radii.z);
    // Folding p into one quadrant leaves a single corner to measure, pulled in by r and given back
    // at the end. With half (10, 5), r 2 and p (12, 0), q is (4, -3) and the result 0 + 4 - 2 = 2,
    // outside.
    const Vector2 q = glm::abs(p) - half + Vector2(r);
    return std::min(std::max(q.x, q.y), 0.0f) + glm::length(glm::max(q, Vector2(0.0f))) - r;
}

// Signed distance to the wedge swept clockwise from `start` to `end` (rough near the apex).
float WedgeDistance(Vector2 p, float startDegrees, float endDegrees) {
    const float span = endDegrees - startDegrees;
    // A full turn has no straight edges, so a value far below zero leaves the caller's max to the
    // radius alone.
    if (span >= 360.0f) return -1e9f;
    // Distances to the lines through the apex: negative clockwise of the start and anticlockwise
    // of the end.
    const float toStart = -Cross(Direction(startDegrees), p);
    const float toEnd = Cross(Direction(endDegrees), p);
    // Up to half a turn the wedge is the overlap of two half-planes, beyond it their union.
    // Sweeping 0 to 270, p (1, 1) gives toStart -1 and toEnd 1: min puts it inside, where max
    // would not.
    return span <= 180.0f ? std::max(toStart, toEnd) : std::min(toStart, toEnd);
}

// srcAlpha already includes the coverage, so src.a is not read. Over an empty pixel the source
// colour is taken unmixed, which keeps a colour hidden under zero alpha from bleeding in. Half
// over half gives a = 0.75 with weights 2/3 and 1/3.
Color Over(const Color& dst, const Color& src, float srcAlpha) {
    if (srcAlpha >= 1.0f || dst.a <= 0.0f) return {src.r, src.g, src.b, srcAlpha};
    const float a = srcAlpha + dst.a * (1.0f - srcAlpha);
    if (a <= 0.0f) return {0, 0, 0, 0};
    const float kd = dst.a * (1.0f - srcAlpha) / a, ks = srcAlpha / a;
    return {src.r * ks + dst.r * kd, src.g * ks + dst.g * kd, src.b * ks + dst.b * kd, a};
}

}  // namespace

Paint Paint::Vertical(float y0, const Color& top, float y1, const Color& bottom) {
    return Linear({0.0f, y0}, top, {0.0f, y1}, bottom);
}

Paint Paint::Horizontal(float x0, const Color& left, float x1, const Color& right) {
    return Linear({x0, 0.0f}, left, {x1, 0.0f}, right);
}

Paint Paint::Linear(Vector2 p0, const Color& c0, Vector2 p1, const Color& c1) {
    Paint p;
    p.kind = Kind::Linear;
    p.from = c0;
    p.to = c1;
    p.start = p0;
    p.end = p1;
    return p;
}

Paint Paint::Radial(Vector2 centre, float radius, const Color& inner, const Color& outer) {
    Paint p;
    p.kind = Kind::Radial;
    p.from = inner;
    p.to = outer;
    p.start = centre;
    p.end = {radius, 0.0f};
    return p;
}

// The linear ramp projects p onto start-end: from y 10 to y 30, a point at y 15 gives 5 * 20 / 400
// = 0.25. Coincident ends or a radius of zero paint `from`. The ramp position is passed on
// unclamped, so what lies past the ends is up to Color::Lerp.
Color Paint::At(Vector2 p) const {
    switch (kind) {
    case Kind::Solid: return from;
    case Kind::Linear: {
        const Vector2 d = end - start;
        const float len2 = glm::dot(d, d);
        return Color::Lerp(from, to, len2 > 0.0f ? glm::dot(p - start, d) / len2 : 0.0f);
    }
    case Kind::Radial:
        return Color::Lerp(from, to, end.x > 0.0f ? glm::length(p - start) / end.x : 0.0f);
    }
    return from;
}

// The small subtraction stops rounding noise from adding a pixel: 11.0001 stays 11 instead of
// becoming 12. Both sides are at least one pixel. The sizes read scale_ and the buffer reads both
// sizes, so the members must stay declared in this order.
VectorPainter::VectorPainter(float width, float height, float scale)
    : scale_(scale > 0.0f ? scale : 1.0f),
      size_(width, height),
      pixelWidth_(std::max(1, static_cast<int>(std::ceil(width * scale_ - 1e-3f)))),
      pixelHeight_(std::max(1, static_cast<int>(std::ceil(height * scale_ - 1e-3f)))),
      pixels_(static_cast<std::size_t>(pixelWidth_) * pixelHeight_, Color{0, 0, 0, 0}) {}

void VectorPainter::Clear(const Color& c) { std::fill(pixels_.begin(), pixels_.end(), c); }

// x and y must lie inside the picture; callers clip, nothing is checked here.
void VectorPainter::Put(int x, int y, float coverage, const Paint& paint) {
    Color& dst = pixels_[static_cast<std::size_t>(y) * pixelWidth_ + x];
    // Handled before the exit for zero coverage, since pixels with none are the ones a mask must
    // clear. The paint's colour plays no part.
    if (paint.blend == Blend::Mask) {
        dst.a *= coverage;
        return;
    }
    if (coverage <= 0.0f) return;
    const Color src = paint.kind == Paint::Kind::Solid ? paint.from : paint.At({(x + 0.5f) / scale_, (y + 0.5f) / scale_});
    const float a = src.a * coverage;
    switch (paint.blend) {
    case Blend::Over: dst = Over(dst, src, a); break;
    // The roles are swapped: the existing pixel is laid over the new colour, so an opaque pixel
    // keeps its colour.
    case Blend::Under: {
        Color under = src;
        under.a = a;
        dst = Over(under, dst, dst.a);
        break;
    }
    // Only the paint's alpha counts: a pixel at alpha 0.8, half covered by an opaque paint, drops
    // to 0.4.
    case Blend::Erase: dst.a *= 1.0f - a; break;
    case Blend::Mask: break;
    }
}

template <class Coverage>
void VectorPainter::FillCoverage(Vector2 min, Vector2 max, const Coverage& coverage, const Paint& paint) {
    int x0 = 0, y0 = 0, x1 = pixelWidth_, y1 = pixelHeight_;
    // A mask has to visit the whole picture to clear what lies outside the shape. Other blends
    // leave uncovered pixels alone, so the bounding box is enough; it grows by a pixel for the
    // soft edge and is clipped so that Put's index stays valid.
    if (paint.blend != Blend::Mask) {
        x0 = std::max(0, static_cast<int>(std::floor(min.x * scale_)) - 1);
        y0 = std::max(0, static_cast<int>(std::floor(min.y * scale_)) - 1);
        x1 = std::min(pixelWidth_, static_cast<int>(std::ceil(max.x * scale_)) + 1);
        y1 = std::min(pixelHeight_, static_cast<int>(std::ceil(max.y * scale_)) + 1);
    }
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) Put(x, y, coverage(x, y), paint);
}

template <class Sdf>
void VectorPainter::FillSdf(Vector2 min, Vector2 max, const Sdf& sdf, const Paint& paint) {
    const float s = scale_;
    FillCoverage(min, max, [&](int x, int y) {
        // The distance is taken at the pixel's centre and turned into pixels. Coverage is 0.5 on
        // the edge and reaches 0 or 1 half a pixel away: at scale 2 a centre 0.125 units inside
        // has d = -0.25 and coverage 0.75.
        const float d = sdf(Vector2((x + 0.5f) / s, (y + 0.5f) / s)) * s;
        return std::clamp(0.5f - d, 0.0f, 1.0f);
    }, paint);
}

void VectorPainter::RoundRect(Vector2 min, Vector2 max, Vector4 radii, const Paint& paint) {
    const Vector2 half = (max - min) * 0.5f, centre = (min + max) * 0.5f;
    if (half.x <= 0.0f || half.y <= 0.0f) return;
    radii = glm::clamp(radii, Vector4(0.0f), Vector4(std::min(half.x, half.y)));
    if (radii == Vector4(0.0f)) {
        // Square corners: how much of each pixel is covered, row share times column share.
        const float s = scale_;
        // A side from 2.25 to 5 covers 0.75 of pixel 2. Areas stay true for thin bars too: half a
        // pixel wide and centred in its pixel gives 0.5, where the distance would give 0.75.
        auto share = [](float lo, float hi, int i) { return std::clamp(std::min(hi, i + 1.0f) - std::max(lo, float(i)), 0.0f, 1.0f); };
        FillCoverage(min, max, [&](int x, int y) {
            return share(min.x * s, max.x * s, x) * share(min.y * s, max.y * s, y);
        }, paint);
        return;
    }
    FillSdf(min, max, [&](Vector2 p) { return RoundRectDistance(p, centre, half, radii); }, paint);
}

void VectorPainter::RoundRectOutline(Vector2 min, Vector2 max, float radius, float width, const Paint& paint) {
    const Vector2 half = (max - min) * 0.5f, centre = (min + max) * 0.5f;
    if (half.x <= 0.0f || half.y <= 0.0f) return;
    const Vector4 radii(std::clamp(radius, 0.0f, std::min(half.x, half.y)));
    FillSdf(min, max, [&](Vector2 p) {
        // The shift puts zero in the middle of the band and abs folds its two sides together. With
        // width 4, distances 0 and -4 both give 0, the band's edges, and -2 gives -2, its middle.
        return std::abs(RoundRectDistance(p, centre, half, radii) + width * 0.5f) - width * 0.5f;
    }, paint);
}

void VectorPainter::Circle(Vector2 centre, float radius, const Paint& paint) {
    FillSdf(centre - radius, centre + radius,
            [&](Vector2 p) { return glm::length(p - centre) - radius; }, paint);
}

void VectorPainter::Ellipse(Vector2 centre, Vector2 radii, const Paint& paint) {
    if (radii.x <= 0.0f || radii.y <= 0.0f) return;
    FillSdf(centre - radii, centre + radii, [&](Vector2 p) {
        // A close bound: exact on the axes, good to a fraction of a pixel elsewhere.
        const Vector2 q = p - centre;
        // k0 is 1 on the outline, and dividing by k1 turns the excess into a length. For radii
        // (10, 5) and q (12, 0), k0 is 1.2 and k1 0.12, giving 1.2 * 0.2 / 0.12 = 2. The centre,
        // where k1 is 0, takes the short radius.
        const float k0 = glm::length(q / radii);
        const float k1 = glm::length(q / (radii * radii));
        return k1 > 0.0f ? k0 * (k0 - 1.0f) / k1 : -std::min(radii.x, radii.y);
    }, paint);
}

void VectorPainter::Ring(Vector2 centre, float radius, float width, const Paint& paint) {
    const float outer = radius + width * 0.5f;
    FillSdf(centre - outer, centre + outer,
            [&](Vector2 p) { return std::abs(glm::length(p - centre) - radius) - width * 0.5f; }, paint);
}

void VectorPainter::Line(Vector2 a, Vector2 b, float width, const Paint& paint) {
    const float r = width * 0.5f;
    FillSdf(glm::min(a, b) - r, glm::max(a, b) + r,
            [&](Vector2 p) { return SegmentDistance(p, a, b) - r; }, paint);
}

void VectorPainter::Polyline(std::span<const Vector2> points, float width, const Paint& paint) {
    if (points.empty()) return;
    const float r = width * 0.5f, s = scale_;
    Vector2 lo = points[0], hi = points[0];
    for (Vector2 p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const int x0 = std::max(0, static_cast<int>(std::floor((lo.x - r) * s)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor((lo.y - r) * s)) - 1);
    const int x1 = std::min(pixelWidth_, static_cast<int>(std::ceil((hi.x + r) * s)) + 1);
    const int y1 = std::min(pixelHeight_, static_cast<int>(std::ceil((hi.y + r) * s)) + 1);
    if (x0 >= x1 || y0 >= y1) return;
    // The nearest segment per pixel, each segment visiting only the pixels it can reach;
    // then one pass over the union, so overlapping joints are not painted twice.
    const int bw = x1 - x0;
    std::vector<float> nearest(static_cast<std::size_t>(bw) * (y1 - y0), 1e9f);
    // A single point counts as one segment with equal ends and draws a dot.
    const std::size_t count = points.size() == 1 ? 1 : points.size() - 1;
    for (std::size_t i = 0; i < count; ++i) {
        const Vector2 a = points[i], b = points[std::min(i + 1, points.size() - 1)];
        // The margin of 1.5 pixels takes in the soft edge. Pixels no segment visits keep 1e9 and
        // so get zero coverage.
        const Vector2 slo = glm::min(a, b) - (r + 1.5f / s), shi = glm::max(a, b) + (r + 1.5f / s);
        const int sx0 = std::max(x0, static_cast<int>(std::floor(slo.x * s)));
        const int sy0 = std::max(y0, static_cast<int>(std::floor(slo.y * s)));
        const int sx1 = std::min(x1, static_cast<int>(std::ceil(shi.x * s)));
        const int sy1 = std::min(y1, static_cast<int>(std::ceil(shi.y * s)));
        for (int y = sy0; y < sy1; ++y)
            for (int x = sx0; x < sx1; ++x) {
                float& d = nearest[static_cast<std::size_t>(y - y0) * bw + (x - x0)];
                d = std::min(d, SegmentDistance(Vector2((x + 0.5f) / s, (y + 0.5f) / s), a, b));
            }
    }
    // Drawn in by a pixel because FillCoverage widens its box by one.
    const Vector2 boxMin(x0 / s + 1.0f / s, y0 / s + 1.0f / s), boxMax(x1 / s - 1.0f / s, y1 / s - 1.0f / s);
    FillCoverage(boxMin, boxMax, [&](int x, int y) {
        // A mask visits the whole picture, and rounding may stretch the box by a pixel, so
        // anything outside the buffer must be turned away before it is indexed.
        if (x < x0 || y < y0 || x >= x1 || y >= y1) return 0.0f;
        const float d = (nearest[static_cast<std::size_t>(y - y0) * bw + (x - x0)] - r) * s;
        return std::clamp(0.5f - d, 0.0f, 1.0f);
    }, paint);
}

void VectorPainter::Polygon(std::span<const Vector2> points, const Paint& paint, FillRule rule) {
    if (points.size() < 3) return;
    const float s = scale_;
    Vector2 lo = points[0], hi = points[0];
    for (Vector2 p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    int x0 = 0, y0 = 0, x1 = pixelWidth_, y1 = pixelHeight_;
    if (paint.blend != Blend::Mask) {
        x0 = std::max(0, static_cast<int>(std::floor(lo.x * s)));
        y0 = std::max(0, static_cast<int>(std::floor(lo.y * s)));
        x1 = std::min(pixelWidth_, static_cast<int>(std::ceil(hi.x * s)) + 1);
        y1 = std::min(pixelHeight_, static_cast<int>(std::ceil(hi.y * s)) + 1);
    }
    if (x0 >= x1 || y0 >= y1) return;
    // Scanlines: eight per pixel row, each crossing span counted exactly along the row.
    constexpr int kRows = 8;
    constexpr float kWeight = 1.0f / kRows;
    std::vector<float> cover(static_cast<std::size_t>(x1 - x0));
    struct Crossing {
        float x;
        int dir;
    };
    std::vector<Crossing> crossings;
    // Takes a span in pixels along the row. From 2.25 to 4.5 it adds 0.75 to pixel 2, 1 to pixel 3
    // and 0.5 to pixel 4, each times kWeight, so eight full rows add up to 1.
    auto addSpan = [&](float a, float b) {
        a = std::clamp(a, static_cast<float>(x0), static_cast<float>(x1));
        b = std::clamp(b, static_cast<float>(x0), static_cast<float>(x1));
        if (b <= a) return;
        const int ia = static_cast<int>(a), ib = static_cast<int>(b);
        if (ia == ib) {
            cover[ia - x0] += (b - a) * kWeight;
            return;
        }
        cover[ia - x0] += (ia + 1 - a) * kWeight;
        for (int k = ia + 1; k < ib; ++k) cover[k - x0] += kWeight;
        // b may equal x1 after clamping; its cell would then be one past the end of cover.
        if (ib < x1) cover[ib - x0] += (b - ib) * kWeight;
    };
    // Where two loops of the same direction overlap the winding is 2: NonZero fills the area,
    // EvenOdd leaves a hole.
    auto inside = [rule](int w) { return rule == FillRule::NonZero ? w != 0 : (w & 1) != 0; };
    const std::size_t n = points.size();
    for (int y = y0; y < y1; ++y) {
        std::fill(cover.begin(), cover.end(), 0.0f);
        for (int row = 0; row < kRows; ++row) {
            const float sy = (y + (row + 0.5f) * kWeight) / s;
            crossings.clear();
            for (std::size_t i = 0; i < n; ++i) {
                // The last point joins back to the first, so callers need not repeat it.
                const Vector2 a = points[i], b = points[(i + 1) % n];
                int dir = 0;
                // Each edge includes its end of smaller y and excludes the other. A corner on the
                // scanline is thus counted once where the outline passes through it, and level
                // edges are skipped, which keeps the division below from meeting zero.
                if (a.y <= sy && b.y > sy) dir = 1;
                else if (b.y <= sy && a.y > sy) dir = -1;
                else continue;
                crossings.push_back({(a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y)) * s, dir});
            }
            std::sort(crossings.begin(), crossings.end(), [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
            int winding = 0;
            float spanStart = 0.0f;
            for (const Crossing& c : crossings) {
                const bool was = inside(winding);
                winding += c.dir;
                const bool is = inside(winding);
                if (!was && is) spanStart = c.x;
                else if (was && !is) addSpan(spanStart, c.x);
            }
        }
        // Uncovered pixels are passed on too, as a mask needs them. The min takes off what
        // rounding may add above 1.
        for (int x = x0; x < x1; ++x) Put(x, y, std::min(cover[x - x0], 1.0f), paint);
    }
}

void VectorPainter::Star(Vector2 centre, int points, float outerRadius, float innerRadius,
                         const Paint& paint, float rotationDegrees) {
    if (points < 2) return;
    std::vector<Vector2> corners;
    corners.reserve(static_cast<std::size_t>(points) * 2);
    for (int i = 0; i < points * 2; ++i) {
        // Even corners are tips, odd ones notches, half a tip's spacing apart: five points put a
        // tip at -90 (up), a notch at -54 and the next tip at -18.
        const float angle = rotationDegrees - 90.0f + 180.0f * i / points;
        corners.push_back(centre + Direction(angle) * (i % 2 == 0 ? outerRadius : innerRadius));
    }
    Polygon(corners, paint);
}

void VectorPainter::Pie(Vector2 centre, float radius, float startDegrees, float endDegrees,
                        const Paint& paint) {
    // The end must be greater than the start, so a slice across +x is given as 300 to 420, not 300
    // to 60.
    if (endDegrees <= startDegrees) return;
    FillSdf(centre - radius, centre + radius, [&](Vector2 p) {
        const Vector2 q = p - centre;
        return std::max(glm::length(q) - radius, WedgeDistance(q, startDegrees, endDegrees));
    }, paint);
}

void VectorPainter::Arc(Vector2 centre, float radius, float width, float startDegrees, float endDegrees,
                        const Paint& paint, bool roundEnds) {
    if (endDegrees <= startDegrees) return;
    const float half = width * 0.5f, outer = radius + half;
    const Vector2 a = Direction(startDegrees) * radius, b = Direction(endDegrees) * radius;
    FillSdf(centre - outer, centre + outer, [&](Vector2 p) {
        const Vector2 q = p - centre;
        float d = std::max(std::abs(glm::length(q) - radius) - half, WedgeDistance(q, startDegrees, endDegrees));
        // The min joins a disc of half the width to each end, so round ends reach past the given
        // angles.
        if (roundEnds) d = std::min({d, glm::length(q - a) - half, glm::length(q - b) - half});
        return d;
    }, paint);
}

void VectorPainter::Shadow(Vector2 min, Vector2 max, float radius, float blur, const Paint& paint) {
    const Vector2 half = (max - min) * 0.5f, centre = (min + max) * 0.5f;
    if (half.x <= 0.0f || half.y <= 0.0f) return;
    radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    // The floor of half a pixel keeps a blur of zero from dividing by zero and leaves the edge
    // smooth.
    const float sigma = std::max(blur * 0.5f, 0.5f / scale_);
    const float s = scale_;
    // Three sigmas out the strength is near 0.001, so cutting off there does not show.
    const Vector2 reach(sigma * 3.0f);
    FillCoverage(min - reach, max + reach, [&](int x, int y) {
        const float d = RoundRectDistance(Vector2((x + 0.5f) / s, (y + 0.5f) / s), centre, half, Vector4(radius));
        // The Gaussian's tail beyond d: 0.5 on the edge, about 0.16 one sigma outside and 0.84 one
        // sigma inside. This fits a long straight edge; corners and narrow shapes are
        // approximated.
        return 0.5f * std::erfc(d / (sigma * 1.41421356f));
    }, paint);
}

void VectorPainter::DropShadow(Vector2 offset, float blur, const Color& color) {
    const int w = pixelWidth_, h = pixelHeight_;
    std::vector<float> alpha(pixels_.size()), scratch(pixels_.size());
    // Copied first, because the pixels change while the shadow is being laid in.
    for (std::size_t i = 0; i < pixels_.size(); ++i) alpha[i] = pixels_[i].a;
    // Three box passes each way come close to a Gaussian of the same spread.
    const float sigma = blur * 0.5f * scale_;
    // Three boxes of radius r spread by sqrt(r(r + 1)), close to r + 0.5. A sigma of 2.5 gives r =
    // 2 and a spread of about 2.45.
    const int r = std::max(1, static_cast<int>(std::lround(sigma - 0.5f)));
    // Keeps a running sum, so the cost does not grow with r. `from` and `to` must differ, as old
    // samples are still subtracted after their place is written. Samples beyond the picture count
    // as zero. The steps choose the direction: (1, w) runs along rows, (w, 1) down columns.
    auto pass = [&](std::vector<float>& from, std::vector<float>& to, int step, int count, int lines, int lineStep) {
        const float k = 1.0f / (2 * r + 1);
        for (int line = 0; line < lines; ++line) {
            const int base = line * lineStep;
            float sum = 0.0f;
            for (int i = -r; i <= r; ++i) sum += (i >= 0 && i < count) ? from[base + i * step] : 0.0f;
            for (int i = 0; i < count; ++i) {
                to[base + i * step] = sum * k;
                const int out = i - r, in = i + r + 1;
                if (out >= 0) sum -= from[base + out * step];
                if (in < count) sum += from[base + in * step];
            }
        }
    };
    if (blur > 0.0f) {
        for (int n = 0; n < 3; ++n) {
            pass(alpha, scratch, 1, w, h, w);
            pass(scratch, alpha, w, h, w, 1);
        }
    }
    const int dx = static_cast<int>(std::lround(offset.x * scale_));
    const int dy = static_cast<int>(std::lround(offset.y * scale_));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Looks back from the target pixel to its source, with the offset rounded to whole
            // pixels. Shadow that falls outside the picture is lost, so the drawing needs room
            // around it.
            const int sx = x - dx, sy = y - dy;
            if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
            const float a = alpha[static_cast<std::size_t>(sy) * w + sx] * color.a;
            if (a <= 0.0f) continue;
            Color& dst = pixels_[static_cast<std::size_t>(y) * w + x];
            Color under = color;
            under.a = a;
            dst = Over(under, dst, dst.a);
        }
}

Texture VectorPainter::ToTexture(std::string name) const {
    Texture t;
    t.name = std::move(name);
    t.width = pixelWidth_;
    t.height = pixelHeight_;
    t.pixels.resize(pixels_.size() * 4);
    // The added 0.5 rounds to the nearest byte: 0.5 becomes 128. Values outside 0..1 are clamped
    // first, as the cast would not do it.
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        const Color& c = pixels_[i];
        t.pixels[i * 4 + 0] = byte(c.r);
        t.pixels[i * 4 + 1] = byte(c.g);
        t.pixels[i * 4 + 2] = byte(c.b);
        t.pixels[i * 4 + 3] = byte(c.a);
    }
    t.version = 1;
    return t;
}

}  // namespace engine
