// Full-colour pictures of the mission item kinds, as the dialog and the run's banner show the
// item to collect; named "mission-<kind>" after the models' catalogue, in the models' colours.
#include "game/content/ui/UiDraw.h"

#include <functional>

namespace uiart {
namespace {

using namespace palette;

constexpr Color kOutline = Hex(0x1D2740);
const Color kGloss{1, 1, 1, 0.6f};

// Works on its own copy, so the same shape can be drawn again unmoved afterwards.
std::vector<Vector2> Moved(std::vector<Vector2> points, Vector2 by) {
    for (Vector2& q : points) q += by;
    return points;
}

// A shape with the items' ink outline and a darker copy below it for thickness.
void Solid(VectorPainter& p, const std::vector<Vector2>& shape, float round, const Paint& face, const Color& under) {
    // The outline uses the same points as the face with a radius 2.2 larger, which leaves an even
    // rim all round. The lowered copies have to come first, so that the shape itself covers them
    // and only their lower edge shows.
    Blob(p, Moved(shape, {0, 3}), round + 2.2f, kOutline);
    Blob(p, Moved(shape, {0, 2}), round, under);
    Blob(p, shape, round + 2.2f, kOutline);
    Blob(p, shape, round, face);
}

void Crown(VectorPainter& p) {
    const std::vector<Vector2> crown{{8, 50}, {6, 20}, {20, 32}, {32, 12}, {44, 32}, {58, 20}, {56, 50}};
    Solid(p, crown, 2.5f, Paint::Vertical(12, Hex(0xFFE58A), 50, kYellowEdge), Hex(0xB86A18));
    p.RoundRect({9, 42}, {55, 50}, 2, Hex(0xE0902A));
    for (Vector2 tip : {Vector2(6, 19), Vector2(32, 11), Vector2(58, 19)}) {
        p.Circle(tip, 4.2f, kOutline);
        p.Circle(tip, 2.6f, kWhite);
    }
    p.Circle({20, 46}, 3, kRed);
    p.Circle({32, 46}, 3, kBlue);
    p.Circle({44, 46}, 3, kRed);
    p.Line({14, 28}, {15, 40}, 2, kGloss);
}

void Trophy(VectorPainter& p) {
    for (float side : {-1.0f, 1.0f}) {
        // Angles run clockwise from the right: 90 to 270 is the left half of the circle and -90 to
        // 90 the right half. The ends, at x 15 and 49, lie under the cup drawn next, which spans
        // 12 to 52.
        p.Arc({32 + side * 17, 24}, 8, 7, side < 0 ? 90 : -90, side < 0 ? 270 : 90, kOutline);
        p.Arc({32 + side * 17, 24}, 8, 3.5f, side < 0 ? 90 : -90, side < 0 ? 270 : 90, kYellowEdge);
    }
    p.RoundRect({12, 8}, {52, 40}, {3, 3, 20, 20}, kOutline);
    p.RoundRect({15, 10.5f}, {49, 37.5f}, {2, 2, 17, 17}, Paint::Vertical(10, Hex(0xFFE58A), 38, kYellowEdge));
    p.Rect({27, 36}, {37, 47}, kOutline);
    // Starts at y 36, above the lower end of the cup's gold at 37.5, so the two run together and
    // the dark outline between them is interrupted.
    p.Rect({29.5f, 36}, {34.5f, 47}, kYellowEdge);
    p.RoundRect({16, 45}, {48, 57}, 3, kOutline);
    p.RoundRect({18.5f, 47.5f}, {45.5f, 54.5f}, 2, Hex(0x7A4A1E));
    p.Star({32, 22}, 5, 7, 3, kWhite);
    p.Line({20, 15}, {21, 28}, 2.2f, kGloss);
}

void Gem(VectorPainter& p) {
    const std::vector<Vector2> gem{{14, 22}, {24, 10}, {40, 10}, {50, 22}, {32, 56}};
    Blob(p, gem, 3, kOutline);
    p.Polygon(gem, Paint::Vertical(10, Hex(0x9BF2FF), 56, Hex(0x1E9BC8)));
    // Facets: the crown's band and the light and dark sides of the pavilion.
    p.Polygon(std::vector<Vector2>{{14, 22}, {50, 22}, {40, 10}, {24, 10}}, Hex(0xC8FAFF));
    // The side facets take 12 units each of the line at y 22, 14 to 26 and 38 to 50; the middle
    // third between them keeps the gradient painted before.
    p.Polygon(std::vector<Vector2>{{14, 22}, {26, 22}, {32, 56}}, Hex(0x5FDCF5));
    p.Polygon(std::vector<Vector2>{{38, 22}, {50, 22}, {32, 56}}, Hex(0x1586B5));
    p.Line({14, 22}, {50, 22}, 1.5f, WithAlpha(kOutline, 0.5f));
    p.Line({26, 22}, {32, 56}, 1.2f, WithAlpha(kOutline, 0.35f));
    p.Line({38, 22}, {32, 56}, 1.2f, WithAlpha(kOutline, 0.35f));
    p.Line({24, 13}, {30, 13}, 2, kWhite);
}

void Star(VectorPainter& p) {
    const Vector2 c(32, 33);
    p.Star(c + Vector2(0, 2.5f), 5, 28, 13, kOutline, 0);
    p.Star(c, 5, 28, 13, kOutline, 0);
    // Leaves a rim of 28 - 25 = 3 at the tips and 13 - 11 = 2 in the notches.
    p.Star(c, 5, 25, 11, Paint::Vertical(8, Hex(0xFFB347), 58, Hex(0xE0701A)), 0);
    p.Star(c, 5, 15, 7, Paint::Vertical(18, Hex(0xFFF2A0), 48, kYellow), 0);
    p.Circle({27, 27}, 2.2f, kGloss);
}

void Heart(VectorPainter& p) {
    auto heart = [](float grow) {
        std::vector<Vector2> pts;
        for (int i = 0; i < 48; ++i) {
            // The classic heart curve, scaled into the picture.
            const float t = 6.2831853f * i / 48;
            const float x = 16 * std::pow(std::sin(t), 3.0f);
            const float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
            // The curve has y growing upwards, hence the minus. grow enlarges the heart about (32,
            // 30), so the rim is not even: 16 * 0.14 = 2.24 at the widest point, only 5 * 0.14 =
            // 0.7 in the top notch. The lowered outline ends at 30 + 17 * 1.79 + 3 = 63.4, so
            // there is hardly room for a larger heart.
            pts.push_back({32 + x * (1.65f + grow), 30 - y * (1.65f + grow)});
        }
        return pts;
    };
    p.Polygon(Moved(heart(0.14f), {0, 3}), kOutline);
    p.Polygon(heart(0.14f), kOutline);
    p.Polygon(heart(0), Paint::Vertical(8, Hex(0xFF6F8A), 56, Hex(0xD81E45)));
    Blob(p, EllipsePoints({21, 21}, {5.5f, 3.5f}, -35, 16), 0.5f, kGloss);
}

void SprayCan(VectorPainter& p) {
    p.Circle({47, 11}, 4.5f, WithAlpha(Hex(0xFF6FB5), 0.85f));
    p.Circle({54, 7}, 3, WithAlpha(Hex(0xFF6FB5), 0.7f));
    p.Circle({55, 15}, 2.5f, WithAlpha(Hex(0xFF6FB5), 0.6f));
    // Nozzle, cap and can overlap by a few units and are drawn from the top down, so each part
    // hides the lower end of the one before.
    p.RoundRect({29, 6}, {37, 14}, 1.5f, kOutline);
    p.RoundRect({23, 11}, {41, 20}, {5, 5, 0, 0}, kOutline);
    p.RoundRect({25.5f, 13}, {38.5f, 20}, {4, 4, 0, 0}, Paint::Horizontal(25, Hex(0xE6EAF0), 39, Hex(0x9AA2B2)));
    p.RoundRect({18, 18}, {46, 58}, 5, kOutline);
    p.RoundRect({20.5f, 20.5f}, {43.5f, 55.5f}, 3.5f, Paint::Horizontal(20, Lighter(kBlue, 0.3f), 44, kBlueEdge));
    p.Rect({20.5f, 31}, {43.5f, 43}, Paint::Horizontal(20, kWhite, 44, Hex(0xC9CED8)));
    p.Circle({32, 37}, 3.5f, Hex(0xFF6FB5));
    p.Line({25, 24}, {25, 29}, 2.2f, kGloss);
    p.Line({25, 46}, {25, 52}, 2.2f, kGloss);
}

void Donut(VectorPainter& p) {
    const Vector2 c(32, 32);
    p.Circle(c + Vector2(0, 3), 27, kOutline);
    p.Circle(c, 27, kOutline);
    p.Circle(c, 24.5f, Paint::Vertical(8, Hex(0xE6A862), 56, Hex(0xB8733A)));
    // The icing, with a wavy edge.
    std::vector<Vector2> icing;
    for (int i = 0; i < 48; ++i) {
        const float a = 6.2831853f * i / 48;
        // Seven whole waves fit the circle, so the edge closes without a step; the radius swings
        // between 18.2 and 21.8.
        const float r = 20 + 1.8f * std::sin(a * 7);
        icing.push_back(c + Vector2(std::cos(a) * r, std::sin(a) * r - 1.5f));
    }
    p.Polygon(icing, Paint::Vertical(8, Hex(0xFF9CCB), 52, Hex(0xF0569E)));
    p.Circle(c, 9.5f, kOutline);
    // Cuts a real hole through dough, icing and outline, leaving a dark ring of 2. It has to
    // follow them, or they would fill the hole again.
    p.Circle(c, 7.5f, Paint(kWhite).With(engine::Blend::Erase));
    const Color sprinkles[] = {kYellow, Hex(0x3FE0C5), kWhite, kBlue};
    for (int i = 0; i < 10; ++i) {
        const float a = 6.2831853f * i / 10 + 0.3f;
        const Vector2 at = c + Vector2(std::cos(a), std::sin(a)) * 15.0f;
        // The direction comes from three times the angle, so the sprinkles look scattered but are
        // the same on every run.
        const Vector2 d = Vector2(std::cos(a * 3), std::sin(a * 3)) * 2.6f;
        p.Line(at - d, at + d, 2.4f, sprinkles[i % 4]);
    }
}

void Bolt(VectorPainter& p) {
    const std::vector<Vector2> bolt{{36, 4}, {14, 36}, {29, 36}, {24, 60}, {50, 26}, {34, 26}, {42, 4}};
    Solid(p, bolt, 1.5f, Paint::Vertical(4, Hex(0xFFF2A0), 60, Hex(0xFFB020)), Hex(0xE0701A));
    p.Line({35, 9}, {22, 31}, 2, kGloss);
}

void Icon(engine::SpriteAtlas& atlas, const std::string& kind, const std::function<void(VectorPainter&)>& draw) {
    VectorPainter p(64, 64, kDetail);
    draw(p);
    // The kind goes into the name unchanged, capitals included: SprayCan becomes mission-SprayCan.
    Add(atlas, "mission-" + kind, p);
}

}  // namespace

void AddMissionItems(engine::SpriteAtlas& atlas) {
    Icon(atlas, "Crown", Crown);
    Icon(atlas, "Trophy", Trophy);
    Icon(atlas, "Gem", Gem);
    Icon(atlas, "Star", Star);
    Icon(atlas, "Heart", Heart);
    Icon(atlas, "SprayCan", SprayCan);
    Icon(atlas, "Donut", Donut);
    Icon(atlas, "Bolt", Bolt);
}

}  // namespace uiart
