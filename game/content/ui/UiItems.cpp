// Full-colour pictures: the currencies, items, boosters and power-ups.
#include "game/content/ui/UiDraw.h"

#include <functional>

namespace uiart {
namespace {

using namespace palette;

// UiMissionItems.cpp defines the same outline and gloss for itself, so a new value here has to be
// repeated there or the two sets of pictures stop matching.
constexpr Color kOutline = Hex(0x1D2740);
const Color kGloss{1, 1, 1, 0.6f};

// Gives each picture its own 64 by 64 painter, so a mask or erase in one drawing cannot touch
// another, and stores the result under name. The drawing functions place everything in these units
// with y growing downwards, and later shapes cover earlier ones, so the order of calls inside them
// matters.
void Item(engine::SpriteAtlas& atlas, const std::string& name, const std::function<void(VectorPainter&)>& draw) {
    VectorPainter p(64, 64, kDetail);
    draw(p);
    Add(atlas, name, p);
}

// "x2" drawn with strokes, centred on c.
void TimesTwo(VectorPainter& p, Vector2 c, float w, const Paint& paint) {
    p.Line(c + Vector2(-14, -7), c + Vector2(-3, 7), w, paint);
    p.Line(c + Vector2(-3, -7), c + Vector2(-14, 7), w, paint);
    // Angles run clockwise from the right, so the arc ends at 380, the same as 20 degrees: x is 8
    // + 5.5 * cos 20 = 13.2 and y is -3 + 5.5 * sin 20 = -1.1. The tail starts on that point;
    // changing the radius or the end angle means working it out again.
    p.Arc(c + Vector2(8, -3), 5.5f, w, 190, 380, paint, true);
    const std::vector<Vector2> tail{c + Vector2(13.2f, -1.1f), c + Vector2(3, 8), c + Vector2(14, 8)};
    p.Polyline(tail, w, paint);
}

void Coin(VectorPainter& p) {
    const Vector2 c(32, 30.5f);
    p.Circle(c + Vector2(0, 3), 28, Hex(0xB86A18));
    p.Circle(c, 28, Paint::Vertical(c.y - 28, Hex(0xFFE58A), c.y + 28, kYellowEdge));
    p.Circle(c, 21.5f, Paint::Vertical(c.y - 21, Hex(0xF0A531), c.y + 21, Hex(0xFFCF52)));
    // One unit smaller than the disc before it and shifted right and down, so a thin darker
    // crescent stays visible at the upper left and the middle looks sunken.
    p.Circle(c + Vector2(0.6f, 1.2f), 20.5f, Paint::Vertical(c.y - 21, Hex(0xFFC93F), c.y + 21, Hex(0xFFD865)));
    p.Star(c + Vector2(1, 1.8f), 5, 13, 5.8f, Hex(0xC97A1E));
    p.Star(c, 5, 13, 5.8f, Paint::Vertical(c.y - 13, Hex(0xFFF2B8), c.y + 12, Hex(0xFFD24D)));
    p.Arc(c, 24.8f, 3, 200, 250, Color{1, 1, 1, 0.75f}, true);
    p.Ring(c + Vector2(0, 1.5f), 28.6f, 1.6f, WithAlpha(Hex(0x8A4A0E), 0.55f));
}

void Key(VectorPainter& p) {
    // The key is laid out flat and then turned about the middle. The bow's ring of radius 10
    // around x 17 reaches x 27, so the shaft starting at 26 overlaps it and leaves no gap.
    const Vector2 pivot(32, 32);
    const float turn = -40;
    const Vector2 bow = Turn({17, 32}, pivot, turn);
    const std::vector<Vector2> shaft = Turned({{26, 32}, {54, 32}}, pivot, turn);
    const std::vector<Vector2> tooth1 = Turned({{44, 32}, {44, 42}}, pivot, turn);
    const std::vector<Vector2> tooth2 = Turned({{52, 32}, {52, 40}}, pivot, turn);
    const Color dark = Hex(0x0F4F8A);
    // Draws the whole key with every stroke wider by grow. The first call uses 4, which leaves a
    // dark edge of 2 on each side; painting all parts dark before any part blue keeps outlines
    // from crossing the joints.
    auto shape = [&](float grow, const Paint& paint) {
        p.Ring(bow, 10, 8 + grow, paint);
        p.Line(shaft[0], shaft[1], 7 + grow, paint);
        p.Line(tooth1[0], tooth1[1], 6 + grow, paint);
        p.Line(tooth2[0], tooth2[1], 6 + grow, paint);
    };
    shape(4, dark);
    shape(0, Paint::Vertical(10, Lighter(kKey, 0.3f), 54, Hex(0x2279C8)));
    p.Arc(bow, 11, 2.2f, 195, 265, kGloss, true);
    const std::vector<Vector2> shine = Turned({{28, 30.2f}, {50, 30.2f}}, pivot, turn);
    p.Line(shine[0], shine[1], 1.8f, Color{1, 1, 1, 0.5f});
}

void Hoverboard(VectorPainter& p) {
    const Vector2 pivot(32, 31);
    const float turn = -28;
    p.Ellipse({32, 52}, {22, 5}, WithAlpha(kInk, 0.22f));
    auto board = [&](float grow) {
        return Turned({{6 - grow, 31}, {12, 22 - grow}, {50, 22 - grow}, {59 + grow, 31}, {50, 40 + grow}, {12, 40 + grow}},
                      pivot, turn);
    };
    // Takes the points by value, so the caller's list is untouched. The shift happens after the
    // turn and therefore goes straight down in the picture instead of across the tilted board.
    auto moved = [](std::vector<Vector2> pts, Vector2 by) {
        for (Vector2& q : pts) q += by;
        return pts;
    };
    // These two lower copies become the board's thickness. Below the lowest corner the purple
    // reaches 4 + 5 = 9 and its dark edge 5 + 7 = 12, while the deck's own outline drawn over them
    // stops at 7.
    Blob(p, moved(board(0), {0, 5}), 7, Hex(0x4A1670));
    Blob(p, moved(board(0), {0, 4}), 5, Hex(0x7A2FA0));
    Blob(p, board(0), 7, Hex(0x4A1670));
    Blob(p, board(0), 5, Paint::Linear(Turn({8, 31}, pivot, turn), Hex(0xF06BC0), Turn({58, 31}, pivot, turn), kBoard));
    // A racing stripe and two chevrons on the deck.
    const std::vector<Vector2> stripe = Turned({{14, 31}, {44, 31}}, pivot, turn);
    p.Line(stripe[0], stripe[1], 4, Color{1, 1, 1, 0.85f});
    for (float x : {48.0f, 53.0f}) {
        const std::vector<Vector2> chevron = Turned({{x - 2, 25}, {x + 2, 31}, {x - 2, 37}}, pivot, turn);
        p.Polyline(chevron, 2.5f, Color{1, 1, 1, 0.85f});
    }
    const std::vector<Vector2> shine = Turned({{14, 21.5f}, {48, 21.5f}}, pivot, turn);
    p.Line(shine[0], shine[1], 2, Color{1, 1, 1, 0.45f});
}

void GoldStar(VectorPainter& p) {
    const Vector2 c(32, 33);
    std::vector<Vector2> pts;
    // Even steps use the outer radius 25.5 and odd ones the inner 12.5, each 36 degrees on: the
    // first point is straight up, the next a notch at 36 degrees, then a tip at 72.
    for (int i = 0; i < 10; ++i)
        pts.push_back(Turn(c + Vector2(0, i % 2 ? -12.5f : -25.5f), c, 36.0f * i));
    Blob(p, [&] { auto q = pts; for (Vector2& v : q) v += Vector2(0, 2.5f); return q; }(), 5, Hex(0xB86A18));
    Blob(p, pts, 5, Hex(0x8A4A0E));
    Blob(p, pts, 2.8f, Paint::Vertical(8, Hex(0xFFE58A), 56, Hex(0xF5A020)));
    Blob(p, EllipsePoints({24, 25}, {5, 2.6f}, -35, 16), 0.5f, kGloss);
}

void Rocket(VectorPainter& p) {
    const Vector2 pivot(32, 32);
    const float turn = 45;
    auto T = [&](std::initializer_list<Vector2> pts) { return Turned(pts, pivot, turn); };
    // Flame behind.
    Blob(p, EllipsePoints(Turn({32, 53}, pivot, turn), {5.5f, 10}, turn, 24), 1, Hex(0xFF7A1F));
    Blob(p, EllipsePoints(Turn({32, 51}, pivot, turn), {3, 6}, turn, 20), 1, Hex(0xFFE070));
    // Fins.
    for (float side : {-1.0f, 1.0f}) {
        // side mirrors the fin about x 32. Its root lies within the body, for example x 40 at y 32
        // where the body reaches almost 42, so the body painted afterwards hides the join.
        auto fin = T({{32 + side * 8, 32}, {32 + side * 17, 44}, {32 + side * 16, 50}, {32 + side * 7, 45}});
        Blob(p, fin, 3.5f, kOutline);
        Blob(p, fin, 1.5f, kRed);
    }
    const auto body = EllipsePoints(Turn({32, 30}, pivot, turn), {10, 21}, turn, 48);
    Blob(p, body, 2.2f, kOutline);
    p.Polygon(body, Paint::Linear(Turn({22, 30}, pivot, turn), kWhite, Turn({42, 30}, pivot, turn), Hex(0xBFC6D4)));
    // The nose: the ellipse's top, cut by a chord.
    std::vector<Vector2> nose;
    for (int i = 0; i <= 16; ++i) {
        const float a = 3.14159265f + 3.14159265f * i / 16.0f;
        const Vector2 q(32 + std::cos(a) * 10, 30 + std::sin(a) * 21);
        if (q.y <= 17) nose.push_back(Turn(q, pivot, turn));
    }
    // The loop keeps steps 4 to 12 of the upper half, whose outermost samples lie at about y 15.2,
    // short of the cut. So the exact ends of the chord are added: at y 17, 13 above the centre,
    // the half width is 10 * sqrt(1 - (13 / 21)^2) = 7.85, giving x 24.15 and 39.85. One goes to
    // the front and one to the back to keep the contour in order.
    nose.insert(nose.begin(), Turn({32 - 10 * std::sqrt(1 - (13.0f / 21) * (13.0f / 21)), 17}, pivot, turn));
    nose.push_back(Turn({32 + 10 * std::sqrt(1 - (13.0f / 21) * (13.0f / 21)), 17}, pivot, turn));
    p.Polygon(nose, kRed);
    const Vector2 window = Turn({32, 29}, pivot, turn);
    p.Circle(window, 6.5f, kOutline);
    p.Circle(window, 4.5f, Paint::Vertical(window.y - 4.5f, Hex(0x9BE0FF), window.y + 4.5f, kKey));
    p.Circle(window + Vector2(-1.5f, -1.5f), 1.5f, kWhite);
}

void ScoreBooster(VectorPainter& p) {
    const Vector2 c(32, 32);
    p.Star(c + Vector2(0, 2), 12, 30, 25, kOutline, 0);
    p.Star(c, 12, 30, 25, kOutline, 0);
    p.Star(c, 12, 27, 22.5f, Paint::Vertical(6, Lighter(kBlue, 0.35f), 58, kBlueEdge), 0);
    p.Circle(c, 18, WithAlpha(Hex(0x114090), 0.35f));
    TimesTwo(p, c + Vector2(0.5f, 1.5f), 5, WithAlpha(kOutline, 0.6f));
    TimesTwo(p, c + Vector2(0.5f, 0), 5, kWhite);
}

void Multiplier(VectorPainter& p) {
    p.RoundRect({5, 8}, {59, 60}, 14, kOutline);
    p.RoundRect({5, 5}, {59, 57}, 14, kOutline);
    p.RoundRect({7.5f, 7.5f}, {56.5f, 54.5f}, 12, Paint::Vertical(7, Lighter(kGreen, 0.3f), 55, kGreenEdge));
    p.RoundRect({11, 10}, {53, 26}, {9, 9, 4, 4}, Paint::Vertical(10, Color{1, 1, 1, 0.45f}, 26, Color{1, 1, 1, 0.05f}));
    TimesTwo(p, {32.5f, 33.5f}, 5.5f, WithAlpha(kOutline, 0.6f));
    TimesTwo(p, {32.5f, 31.5f}, 5.5f, kWhite);
}

void Magnet(VectorPainter& p) {
    const Vector2 pivot(32, 32);
    const float turn = -20;
    const Vector2 c = Turn({32, 34}, pivot, turn);
    auto shape = [&](float grow, const Paint& body, const Paint& tips) {
        // The bend is the lower half circle with its middle line at radius 13, so the legs stand
        // at 32 - 13 = 19 and 32 + 13 = 45, with the same width of 14. A stroke spreads grow over
        // both sides, but Blob adds its radius on every side, hence half of it for the legs.
        p.Arc(c, 13, 14 + grow, 0 + turn, 180 + turn, body);
        for (float x : {19.0f, 45.0f}) {
            Blob(p, Bar(Turn({x, 24}, pivot, turn), 14, 20, turn), grow * 0.5f, body);
            Blob(p, Bar(Turn({x, 14}, pivot, turn), 14, 8, turn), grow * 0.5f, tips);
        }
    };
    shape(4, Hex(0x6E1616), Hex(0x6E1616));
    shape(0, Paint::Vertical(10, Hex(0xFF7A6A), 54, Hex(0xC82828)), Paint::Vertical(10, Hex(0xF4F6FA), 18, Hex(0xAEB6C4)));
    p.Arc(c, 17.5f, 2.2f, 110 + turn, 160 + turn, Color{1, 1, 1, 0.5f}, true);
    const std::vector<Vector2> shine = Turned({{14.5f, 20}, {14.5f, 32}}, pivot, turn);
    p.Line(shine[0], shine[1], 2.2f, Color{1, 1, 1, 0.5f});
}

void Jetpack(VectorPainter& p) {
    // Flame, nozzle and tank are drawn from back to front: the tank ends at y 47 and hides the top
    // of the nozzle, which starts at 43. The tanks leave a gap between x 31.5 and 32.5, which the
    // box drawn after the loop bridges.
    for (float x : {21.5f, 42.5f}) {
        Blob(p, EllipsePoints({x, 55}, {4.5f, 8}, 0, 24), 0.5f, Hex(0xFF7A1F));
        Blob(p, EllipsePoints({x, 53.5f}, {2.5f, 5}, 0, 20), 0.5f, Hex(0xFFE070));
        p.RoundRect({x - 6.5f, 43}, {x + 6.5f, 51}, 2.5f, kOutline);
        p.RoundRect({x - 4.5f, 44}, {x + 4.5f, 49}, 1.5f, Hex(0x5B6478));
        p.RoundRect({x - 10, 8}, {x + 10, 47}, 10, kOutline);
        p.RoundRect({x - 8, 10}, {x + 8, 45}, 8, Paint::Vertical(10, Hex(0xFF7A6A), 45, Hex(0xC82828)));
        p.RoundRect({x - 5.5f, 14}, {x - 2, 36}, 1.75f, Color{1, 1, 1, 0.5f});
    }
    p.RoundRect({24, 18}, {40, 38}, 4, kOutline);
    p.RoundRect({26, 20}, {38, 36}, 2.5f, Paint::Vertical(20, Hex(0xA6AFC2), 36, Hex(0x6B7488)));
    p.Circle({32, 28}, 2.5f, kYellow);
}

void Sneaker(VectorPainter& p) {
    const std::vector<Vector2> upper{{12, 44}, {12, 24}, {16, 17}, {25, 17}, {31, 27}, {45, 30}, {55, 36}, {58, 44}};
    // A small wing at the heel: sneakers that make you jump.
    for (int i = 0; i < 3; ++i) {
        const auto feather = EllipsePoints({9, 20.0f + i * 5.5f}, {8.5f - i * 1.5f, 2.6f}, -20.0f + i * 10, 20);
        Blob(p, feather, 2.2f, kOutline);
    }
    // A second pass with the same numbers, so that no feather's outline cuts across the white of
    // another. Change both loops together.
    for (int i = 0; i < 3; ++i)
        p.Polygon(EllipsePoints({9, 20.0f + i * 5.5f}, {8.5f - i * 1.5f, 2.6f}, -20.0f + i * 10, 20), kWhite);
    // Both outlines come before both faces: the upper's green then covers the sole's outline
    // between y 41 and 43.5, and no dark line separates the two.
    Blob(p, upper, 5, kOutline);
    p.RoundRect({5, 41}, {61, 57}, 7, kOutline);
    Blob(p, upper, 3, Paint::Vertical(16, Lighter(kGreen, 0.25f), 46, kGreenEdge));
    p.RoundRect({7.5f, 43.5f}, {58.5f, 54.5f}, 5, Paint::Vertical(43, kWhite, 55, Hex(0xC9CED8)));
    p.Line({8, 49}, {58, 49}, 1.2f, WithAlpha(kInk, 0.25f));
    const std::vector<Vector2> stripe{{17, 40}, {29, 33}, {42, 39}};
    p.Polyline(stripe, 4, kWhite);
    for (Vector2 dot : {Vector2(31, 25), Vector2(36, 28), Vector2(41, 30)}) p.Circle(dot, 1.8f, kWhite);
    p.Line({15, 22}, {22, 20}, 2, Color{1, 1, 1, 0.5f});
}

// A hover bike seen from the side: a teal body with a seat and a windscreen over two glowing pods.
void Hoverbike(VectorPainter& p) {
    p.Ellipse({32, 56}, {24, 4}, WithAlpha(kInk, 0.22f));
    for (float x : {17.0f, 47.0f}) {
        // Painted before the pod, so the glow shows mainly beneath it: the ellipse reaches y 51.5
        // and the pod ends at 46.
        p.Ellipse({x, 47}, {9, 4.5f}, Color{0.35f, 0.9f, 1.0f, 0.45f});
        p.RoundRect({x - 9, 40}, {x + 9, 46}, 3, kOutline);
        p.RoundRect({x - 7.5f, 41}, {x + 7.5f, 45}, 2, Paint::Vertical(41, Hex(0x9FF4FF), 45, Hex(0x2FB8E0)));
    }
    const std::vector<Vector2> body{{6, 34}, {14, 24}, {30, 22}, {44, 18}, {58, 24}, {56, 36}, {40, 40}, {12, 40}};
    Blob(p, body, 4, kOutline);
    Blob(p, body, 2.5f, Paint::Vertical(18, Hex(0x3FE0C5), 40, Hex(0x118C7A)));
    p.RoundRect({16, 18}, {32, 24}, 3, kOutline);
    p.RoundRect({17.5f, 19.5f}, {30.5f, 22.5f}, 1.5f, Hex(0x2B3245));
    p.Line({44, 18}, {52, 9}, 4, kOutline);
    p.Line({44, 18}, {52, 9}, 2, Color{0.75f, 0.95f, 1.0f, 0.9f});
    p.Line({12, 31}, {48, 27}, 2, Color{1, 1, 1, 0.55f});
}

void AvatarNull(VectorPainter& p) {
    const Vector2 c(32, 32);
    p.Circle(c, 30, Paint::Vertical(2, Hex(0xDDE1E8), 62, Hex(0xB5BCC9)));
    p.Circle({32, 25}, 11, Hex(0x8A93A6));
    p.RoundRect({12, 40}, {52, 70}, {20, 20, 0, 0}, Hex(0x8A93A6));
    // Keeps only what lies inside the circle, which trims the shoulders that run past it. The
    // rings must come afterwards, since the outer one at radius 31 lies beyond the mask's 30 and
    // would be removed.
    p.Circle(c, 30, Paint(kWhite).With(engine::Blend::Mask));
    p.Ring(c, 29, 3, kWhite);
    p.Ring(c, 31, 1.2f, WithAlpha(kInk, 0.25f));
}

}  // namespace

void AddItems(engine::SpriteAtlas& atlas) {
    Item(atlas, "coin", Coin);
    Item(atlas, "key", Key);
    Item(atlas, "hoverboard", Hoverboard);
    Item(atlas, "star", GoldStar);
    Item(atlas, "rocket", Rocket);
    Item(atlas, "score-booster", ScoreBooster);
    Item(atlas, "multiplier", Multiplier);
    Item(atlas, "magnet", Magnet);
    Item(atlas, "jetpack", Jetpack);
    Item(atlas, "sneaker", Sneaker);
    Item(atlas, "hoverbike", Hoverbike);
    Item(atlas, "avatar-null", AvatarNull);
}

}  // namespace uiart
