#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/VectorPainter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

using engine::Blend;
using engine::Color;
using engine::Paint;
using engine::SpriteAtlas;
using engine::Texture;
using engine::Vector2;
using engine::Vector4;
using engine::VectorPainter;

namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

struct Probe {
    int x, y;
    float lo, hi;  // alpha expected in [lo, hi]
};

void ExpectAlphas(const VectorPainter& p, const std::vector<Probe>& probes, const char* what) {
    for (const Probe& probe : probes) {
        const float a = p.Pixel(probe.x, probe.y).a;
        EXPECT_GE(a, probe.lo) << what << " at " << probe.x << "," << probe.y;
        EXPECT_LE(a, probe.hi) << what << " at " << probe.x << "," << probe.y;
    }
}

void ExpectColour(const Color& c, const Color& want, const char* what) {
    EXPECT_NEAR(c.r, want.r, 0.01f) << what;
    EXPECT_NEAR(c.g, want.g, 0.01f) << what;
    EXPECT_NEAR(c.b, want.b, 0.01f) << what;
    EXPECT_NEAR(c.a, want.a, 0.01f) << what;
}

}  // namespace

// Inside, outside and on the edge, at 1x and 2x: the edge pixel is partly covered, about half
// when its centre lies on the edge, whatever the scale.
TEST(VectorPainter, CoverageInsideOnTheEdgeAndOutside) {
    for (float scale : {1.0f, 2.0f}) {
        const int k = static_cast<int>(scale);
        VectorPainter circle(20, 20, scale);
        // Centred on a pixel corner so that pixel (15k) has its centre right on the rim at 1x.
        circle.Circle({9.5f, 10.5f}, 6.0f, kRed);
        ExpectAlphas(circle, {{9 * k, 10 * k, 1, 1}, {1 * k, 1 * k, 0, 0}, {19 * k, 10 * k, 0, 0}}, "circle");
        if (scale == 1.0f) ExpectAlphas(circle, {{15, 10, 0.4f, 0.6f}, {3, 10, 0.4f, 0.6f}}, "circle rim");
        else ExpectAlphas(circle, {{30, 21, 0.9f, 1}, {31, 21, 0, 0.1f}}, "circle rim at 2x: one pixel wide");

        VectorPainter box(20, 20, scale);
        box.RoundRect({2, 2}, {18, 18}, 6.0f, kRed);
        ExpectAlphas(box, {{10 * k, 10 * k, 1, 1},
                           {2 * k, 10 * k, 0.99f, 1},  // the first pixel inside a straight side
                           {2 * k, 2 * k, 0, 0},  // inside the box, outside the corner's arc
                           {1 * k, 10 * k, 0, 0}},
                     "rounded rect");
    }
    VectorPainter half(8, 8);
    half.Rect({2, 2}, {5.5f, 6}, kRed);
    ExpectAlphas(half, {{5, 3, 0.45f, 0.55f}, {4, 3, 1, 1}, {6, 3, 0, 0}}, "half-covered column");
}

// Each radius rounds its own corner: top-left, top-right, bottom-right, bottom-left.
TEST(VectorPainter, PerCornerRadii) {
    const std::vector<std::pair<int, int>> corners{{0, 0}, {19, 0}, {19, 19}, {0, 19}};
    for (int rounded = 0; rounded < 4; ++rounded) {
        Vector4 radii(0.0f);
        radii[rounded] = 8.0f;
        VectorPainter p(20, 20);
        p.RoundRect({0, 0}, {20, 20}, radii, kRed);
        for (int c = 0; c < 4; ++c)
            EXPECT_FLOAT_EQ(p.Pixel(corners[c].first, corners[c].second).a, c == rounded ? 0.0f : 1.0f)
                << "radius on corner " << rounded << ", corner " << c;
    }
}

// Straight alpha: a soft edge over nothing keeps the shape's own colour; over a colour it mixes.
TEST(VectorPainter, CompositingKeepsStraightAlpha) {
    struct Case {
        const char* what;
        std::function<void(VectorPainter&)> draw;
        Color want;
    };
    const Color halfRed{1, 0, 0, 0.5f};
    const std::vector<Case> cases{
        {"half red over nothing", [&](VectorPainter& p) { p.Rect({0, 0}, {4, 4}, halfRed); }, {1, 0, 0, 0.5f}},
        {"half red over blue", [&](VectorPainter& p) { p.Clear(kBlue); p.Rect({0, 0}, {4, 4}, halfRed); }, {0.5f, 0, 0.5f, 1}},
        {"half red over half blue",
         [&](VectorPainter& p) { p.Clear({0, 0, 1, 0.5f}); p.Rect({0, 0}, {4, 4}, halfRed); },
         {2.0f / 3.0f, 0, 1.0f / 3.0f, 0.75f}},
        {"blue under half red",
         [&](VectorPainter& p) { p.Clear(halfRed); p.Rect({0, 0}, {4, 4}, Paint(kBlue).With(Blend::Under)); },
         {0.5f, 0, 0.5f, 1}},
        {"half erase of red",
         [&](VectorPainter& p) { p.Clear(kRed); p.Rect({0, 0}, {4, 4}, Paint(halfRed).With(Blend::Erase)); },
         {1, 0, 0, 0.5f}},
        {"gradient at its top",
         [&](VectorPainter& p) { p.Rect({0, 0}, {4, 4}, Paint::Vertical(0.5f, kRed, 3.5f, kBlue)); }, kRed},
    };
    for (const Case& c : cases) {
        VectorPainter p(4, 4);
        c.draw(p);
        ExpectColour(p.Pixel(0, 0), c.want, c.what);
    }
    // A mask keeps what lies inside and clears the rest, even far from the shape.
    VectorPainter masked(20, 20);
    masked.Clear(kRed);
    masked.Circle({10, 10}, 4, Paint(kRed).With(Blend::Mask));
    ExpectAlphas(masked, {{10, 10, 1, 1}, {0, 0, 0, 0}, {19, 19, 0, 0}}, "mask");
}

TEST(VectorPainter, PolygonFillRulesAndConcaveShapes) {
    // An L: the notch stays empty.
    VectorPainter l(20, 20);
    l.Polygon(std::vector<Vector2>{{2, 2}, {8, 2}, {8, 12}, {18, 12}, {18, 18}, {2, 18}}, kRed);
    ExpectAlphas(l, {{4, 4, 1, 1}, {14, 15, 1, 1}, {14, 6, 0, 0}, {8, 6, 0, 0}}, "L shape");
    // A pentagram traced point to point: its centre is wound twice.
    std::vector<Vector2> pentagram;
    for (int i = 0; i < 5; ++i) {
        const float a = (-90.0f + 144.0f * i) * engine::Mathf::Deg2Rad;
        pentagram.push_back(Vector2(20, 20) + 16.0f * Vector2(std::cos(a), std::sin(a)));
    }
    VectorPainter nonZero(40, 40), evenOdd(40, 40);
    nonZero.Polygon(pentagram, kRed, engine::FillRule::NonZero);
    evenOdd.Polygon(pentagram, kRed, engine::FillRule::EvenOdd);
    EXPECT_FLOAT_EQ(nonZero.Pixel(20, 20).a, 1.0f);
    EXPECT_FLOAT_EQ(evenOdd.Pixel(20, 20).a, 0.0f);
    EXPECT_FLOAT_EQ(evenOdd.Pixel(20, 9).a, 1.0f);  // a tip is filled by both rules
    // A diagonal edge is smoothed: the pixel it crosses through the middle is about half.
    VectorPainter tri(10, 10);
    tri.Polygon(std::vector<Vector2>{{0, 0}, {10, 0}, {0, 10}}, kRed);
    ExpectAlphas(tri, {{4, 5, 0.4f, 0.6f}, {2, 2, 1, 1}, {7, 7, 0, 0}}, "triangle");
}

// Pie and arc angles run clockwise on the screen from +x, y downwards.
TEST(VectorPainter, PieAndArcFollowScreenAngles) {
    VectorPainter pie(20, 20);
    pie.Pie({10, 10}, 8, 0, 90, kRed);
    ExpectAlphas(pie, {{13, 13, 1, 1}, {6, 13, 0, 0}, {13, 6, 0, 0}, {6, 6, 0, 0}}, "quarter pie");
    VectorPainter arc(20, 20);
    arc.Arc({10, 10}, 6, 2, 180, 360, kRed);
    ExpectAlphas(arc, {{9, 4, 1, 1}, {9, 15, 0, 0}, {9, 9, 0, 0}}, "upper arc");
}

TEST(VectorPainter, ShadowsFadeOutwards) {
    VectorPainter p(40, 40);
    p.Shadow({10, 10}, {30, 30}, 4, 6, kRed);
    EXPECT_GT(p.Pixel(20, 20).a, 0.95f);
    EXPECT_GT(p.Pixel(31, 20).a, p.Pixel(34, 20).a);
    EXPECT_GT(p.Pixel(34, 20).a, 0.0f);
    EXPECT_LT(p.Pixel(38, 20).a, 0.05f);

    VectorPainter drop(20, 20);
    drop.Rect({5, 5}, {10, 10}, kRed);
    drop.DropShadow({0, 4}, 1, kBlue);
    ExpectColour(drop.Pixel(7, 7), kRed, "the shape stays in front");
    EXPECT_GT(drop.Pixel(7, 12).a, 0.3f);
    EXPECT_GT(drop.Pixel(7, 12).b, 0.9f);
    EXPECT_FLOAT_EQ(drop.Pixel(7, 2).a, 0.0f);  // nothing above: the shadow only moved down
}

namespace {

Texture Solid(int w, int h, std::uint8_t value) {
    Texture t;
    t.width = w;
    t.height = h;
    t.pixels.assign(static_cast<std::size_t>(w) * h * 4, 255);
    for (std::size_t i = 0; i < t.pixels.size(); i += 4) t.pixels[i] = value;  // red channel tells them apart
    return t;
}

const std::uint8_t* AtlasPixel(const Texture& atlas, int x, int y) {
    return &atlas.pixels[(static_cast<std::size_t>(y) * atlas.width + x) * 4];
}

}  // namespace

TEST(SpriteAtlas, PacksWithoutOverlapAndRepeatsEdges) {
    SpriteAtlas atlas;
    const std::vector<std::pair<int, int>> sizes{{100, 40}, {30, 90}, {64, 64}, {200, 10}, {1, 1}, {17, 33}, {128, 128}};
    for (std::size_t i = 0; i < sizes.size(); ++i)
        atlas.Add("p" + std::to_string(i), Solid(sizes[i].first, sizes[i].second, static_cast<std::uint8_t>(10 + i)), 2.0f,
                  Vector4(1, 2, 3, 4));
    ASSERT_TRUE(atlas.Pack(1024));
    const Texture& tex = *atlas.GetTexture();

    struct Box {
        int x0, y0, x1, y1;
    };
    std::vector<Box> cells;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        auto s = atlas.Find("p" + std::to_string(i));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->texture, atlas.GetTexture());
        EXPECT_EQ(s->size, Vector2(sizes[i].first, sizes[i].second) / 2.0f);
        EXPECT_EQ(s->border, Vector4(1, 2, 3, 4));
        EXPECT_GE(s->uvMin.x, 0.0f);
        EXPECT_GE(s->uvMin.y, 0.0f);
        EXPECT_LE(s->uvMax.x, 1.0f);
        EXPECT_LE(s->uvMax.y, 1.0f);
        const int x0 = static_cast<int>(std::lround(s->uvMin.x * tex.width));
        const int y0 = static_cast<int>(std::lround(s->uvMin.y * tex.height));
        const int x1 = static_cast<int>(std::lround(s->uvMax.x * tex.width));
        const int y1 = static_cast<int>(std::lround(s->uvMax.y * tex.height));
        EXPECT_EQ(x1 - x0, sizes[i].first);
        EXPECT_EQ(y1 - y0, sizes[i].second);
        // The picture itself, and its edge repeated into the padding on every side.
        const std::uint8_t want = static_cast<std::uint8_t>(10 + i);
        const int pad = SpriteAtlas::kPadding;
        for (auto [x, y] : {std::pair{x0, y0}, std::pair{x1 - 1, y1 - 1}, std::pair{x0 - pad, y0 - pad},
                            std::pair{x1 - 1 + pad, y1 - 1 + pad}, std::pair{x0 - 1, (y0 + y1) / 2}})
            EXPECT_EQ(AtlasPixel(tex, x, y)[0], want) << "picture " << i << " at " << x << "," << y;
        cells.push_back({x0 - pad, y0 - pad, x1 + pad, y1 + pad});
    }
    for (std::size_t a = 0; a < cells.size(); ++a)
        for (std::size_t b = a + 1; b < cells.size(); ++b) {
            const bool apart = cells[a].x1 <= cells[b].x0 || cells[b].x1 <= cells[a].x0 || cells[a].y1 <= cells[b].y0 ||
                               cells[b].y1 <= cells[a].y0;
            EXPECT_TRUE(apart) << "cells " << a << " and " << b << " overlap";
        }

    EXPECT_EQ(atlas.Find("missing"), nullptr);
    auto white = atlas.Find("white");
    ASSERT_NE(white, nullptr);
    const int wx = static_cast<int>((white->uvMin.x + white->uvMax.x) * 0.5f * tex.width);
    const int wy = static_cast<int>((white->uvMin.y + white->uvMax.y) * 0.5f * tex.height);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(AtlasPixel(tex, wx, wy)[c], 255);
}

// The same pictures make the same atlas, whatever order they were added in.
TEST(SpriteAtlas, PackingIsDeterministic) {
    auto build = [](bool reversed) {
        SpriteAtlas atlas;
        std::vector<int> order{0, 1, 2, 3, 4};
        if (reversed) std::reverse(order.begin(), order.end());
        for (int i : order) atlas.Add("p" + std::to_string(i), Solid(20 + 7 * (i % 3), 20, static_cast<std::uint8_t>(i)));
        EXPECT_TRUE(atlas.Pack());
        return atlas.GetTexture()->pixels;
    };
    EXPECT_EQ(build(false), build(true));
}

TEST(SpriteAtlas, RefusesWhatCannotFit) {
    SpriteAtlas atlas;
    atlas.Add("wide", Solid(300, 4, 1));
    EXPECT_FALSE(atlas.Pack(256));
    EXPECT_EQ(atlas.GetTexture(), nullptr);
}

// Transparent pixels beside a visible one take its colour, so filtering does not darken edges.
TEST(SpriteAtlas, SoftEdgesDoNotFilterTowardsBlack) {
    VectorPainter p(8, 8);
    p.Rect({0, 0}, {4, 8}, Color{0.2f, 0.6f, 1.0f, 1.0f});
    SpriteAtlas atlas;
    atlas.Add("half", p.ToTexture());
    ASSERT_TRUE(atlas.Pack());
    auto s = atlas.Find("half");
    const Texture& tex = *atlas.GetTexture();
    const int x = static_cast<int>(std::lround(s->uvMin.x * tex.width)) + 4;
    const int y = static_cast<int>(std::lround(s->uvMin.y * tex.height)) + 3;
    const std::uint8_t* beside = AtlasPixel(tex, x, y);
    EXPECT_EQ(beside[3], 0);
    EXPECT_NEAR(beside[0], 51, 1);
    EXPECT_NEAR(beside[1], 153, 1);
    EXPECT_NEAR(beside[2], 255, 1);
}
