// The mystery box's pictures: the closed box, the glow behind it and the burst as it opens.
#include "game/content/ui/UiDraw.h"

namespace uiart {
namespace {

using namespace palette;

constexpr Color kOutline = Hex(0x1D2740);
constexpr Color kViolet = Hex(0x7B3FE4), kVioletDark = Hex(0x4B1FA0), kVioletLight = Hex(0xA678FF);

// A gift box seen a little from above: a lid, a front with a gold ribbon cross and bow, and a
// big question mark. Drawn on a 120 x 120 canvas.
void MysteryBox(VectorPainter& p) {
    p.Ellipse({60, 111}, {44, 6}, WithAlpha(kInk, 0.25f));
    // The body, then the lid overhanging it.
    p.RoundRect({16, 44}, {104, 110}, 9, kOutline);
    p.RoundRect({19.5f, 47}, {100.5f, 106.5f}, 6, Paint::Vertical(47, kViolet, 106, kVioletDark));
    p.RoundRect({8, 28}, {112, 54}, 9, kOutline);
    p.RoundRect({11.5f, 31.5f}, {108.5f, 50.5f}, 6, Paint::Vertical(31, kVioletLight, 50, kViolet));
    p.Line({16, 36}, {104, 36}, 2.4f, Color{1, 1, 1, 0.35f});
    // The ribbon down the middle of lid and body, its shade on the body below the lid.
    p.Rect({51, 31.5f}, {69, 106.5f}, Paint::Vertical(31, Hex(0xFFE27A), 106, kYellowEdge));
    p.Rect({19.5f, 54}, {100.5f, 58}, WithAlpha(kInk, 0.25f));
    // The bow: two loops and a knot.
    for (float side : {-1.0f, 1.0f}) {
        const auto loop = EllipsePoints({60 + side * 17, 19}, {17, 10}, side * -18, 32);
        Blob(p, loop, 3.5f, kOutline);
        p.Polygon(loop, Paint::Vertical(9, Hex(0xFFE27A), 29, kYellowEdge));
        p.Polygon(EllipsePoints({60 + side * 16, 19}, {7, 3.5f}, side * -18, 20), Hex(0xB8701A));
    }
    p.Circle({60, 26}, 8.5f, kOutline);
    p.Circle({60, 26}, 6, Paint::Vertical(20, Hex(0xFFF0B0), 32, kYellow));
    // A question mark each side of the ribbon: it reads at a glance.
    for (float x : {35.5f, 84.5f}) {
        p.Arc({x, 70}, 8.5f, 6.5f, 180, 405, kOutline, true);
        p.Line({x + 6, 76}, {x, 82}, 6.5f, kOutline);
        p.Circle({x, 95}, 4.6f, kOutline);
        p.Arc({x, 70}, 8.5f, 4, 180, 405, kWhite, true);
        p.Line({x + 6, 76}, {x, 82}, 4, kWhite);
        p.Line({x, 82}, {x, 85}, 4, kWhite);
        p.Circle({x, 95}, 3, kWhite);
    }
}

// Soft gold rays round a bright middle, to turn slowly behind the box.
void Glow(VectorPainter& p) {
    const Vector2 c(64, 64);
    p.Circle(c, 62, Paint::Radial(c, 62, Color{1.0f, 0.93f, 0.55f, 0.85f}, Color{1.0f, 0.77f, 0.24f, 0.0f}));
    constexpr int kRays = 12;
    for (int i = 0; i < kRays; ++i) {
        const float a = 360.0f / kRays * i;
        const Vector2 left = Turn(c + Vector2(63, 0), c, a - 7.0f), right = Turn(c + Vector2(63, 0), c, a + 7.0f);
        p.Polygon(std::vector<Vector2>{c, left, right},
                  Paint::Radial(c, 63, Color{1.0f, 0.95f, 0.6f, 0.75f}, Color{1.0f, 0.8f, 0.3f, 0.0f}));
    }
}

// The flash as the lid flies off: a white star with gold sparks round it.
void Burst(VectorPainter& p) {
    const Vector2 c(64, 64);
    p.Circle(c, 40, Paint::Radial(c, 40, Color{1, 1, 1, 0.95f}, Color{1, 0.9f, 0.5f, 0.0f}));
    p.Star(c, 8, 46, 14, Paint::Radial(c, 46, Color{1, 1, 1, 1}, Color{1.0f, 0.85f, 0.35f, 0.6f}), 22.5f);
    for (int i = 0; i < 10; ++i) {
        const Vector2 at = Turn(c + Vector2(i % 2 ? 52.0f : 44.0f, 0), c, 36.0f * i + 10.0f);
        p.Star(at, 4, i % 2 ? 7.0f : 9.0f, 2.5f, i % 3 ? kYellow : kWhite);
    }
}

void Picture(engine::SpriteAtlas& atlas, const std::string& name, float size, void (*draw)(VectorPainter&)) {
    VectorPainter p(size, size, kDetail);
    draw(p);
    Add(atlas, name, p);
}

}  // namespace

void AddBoxArt(engine::SpriteAtlas& atlas) {
    // The shade the box page lays over the world, translucent in itself.
    VectorPainter shade(8, 8, kDetail);
    shade.Rect({0, 0}, {8, 8}, WithAlpha(Hex(0x0B1128), 0.72f));
    Add(atlas, "box-shade", shade);
    Picture(atlas, "mystery-box", 120, MysteryBox);
    Picture(atlas, "box-glow", 128, Glow);
    Picture(atlas, "box-burst", 128, Burst);
}

}  // namespace uiart
