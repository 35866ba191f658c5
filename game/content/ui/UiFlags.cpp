// The language flags, 96 x 64 on the canvas, each in a rounded frame.
#include "game/content/ui/UiDraw.h"

#include <cmath>
#include <functional>

namespace uiart {
namespace {

using namespace palette;

// Floats, so that divisions such as H / 4 or W * i / n in the painters keep their fractions.
constexpr float W = 96, H = 64;

// `draw` paints the bare design over the whole 96 x 64 area and need not care about corners or
// overshoot. The frame is added here, and the sprite's name is "flag-" plus the code, as in
// "flag-EN".
void Flag(engine::SpriteAtlas& atlas, const std::string& code, const std::function<void(VectorPainter&)>& draw) {
    VectorPainter p(W, H, kDetail);
    draw(p);
    const Vector2 lo(1, 1), hi(W - 1, H - 1);
    // The mask has to follow the design, since it keeps only what is already painted inside the
    // rounded shape. The gloss and outline come after it and use the same corners.
    p.RoundRect(lo, hi, 9, Paint(kWhite).With(engine::Blend::Mask));
    // A faint gloss on the upper half and a dark frame keep light flags apart from a light panel.
    p.RoundRect(lo, {hi.x, H * 0.5f}, {9, 9, 0, 0}, Paint::Vertical(1, Color{1, 1, 1, 0.22f}, H * 0.5f, Color{1, 1, 1, 0.0f}));
    p.RoundRectOutline(lo, hi, 9, 2, WithAlpha(kInk, 0.35f));
    Add(atlas, "flag-" + code, p);
}

// Equal stripes in list order, left to right or top to bottom. Each but the last runs half a unit
// too far and the next one paints over the excess, so no seam shows between soft edges. With three
// vertical stripes the first covers 0 to 32.5 and the second starts at 32.
void Stripes(VectorPainter& p, std::initializer_list<Color> colours, bool vertical) {
    const float n = static_cast<float>(colours.size());
    int i = 0;
    for (const Color& c : colours) {
        if (vertical) p.Rect({W * i / n, 0}, {W * (i + 1) / n + (i + 1 < n ? 0.5f : 0), H}, c);
        else p.Rect({0, H * i / n}, {W, H * (i + 1) / n + (i + 1 < n ? 0.5f : 0)}, c);
        ++i;
    }
}

void Union(VectorPainter& p) {
    const Color blue = Hex(0x012169), red = Hex(0xC8102E);
    const Vector2 c(W / 2, H / 2);
    p.Clear(blue);
    const float u = H / 30.0f;  // the flag is 60 x 30 units; this one is a little wider
    for (Vector2 corner : {Vector2(0, 0), Vector2(W, 0), Vector2(W, H), Vector2(0, H)}) {
        // The arm runs 10 units past the corner, so its square end falls outside the picture.
        const Vector2 dir = glm::normalize(corner - c);
        p.Line(c, corner + dir * 10.0f, 6 * u, kWhite);
    }
    // The red diagonals are counterchanged: each half sits off the centre line.
    for (Vector2 corner : {Vector2(0, 0), Vector2(W, 0), Vector2(W, H), Vector2(0, H)}) {
        const Vector2 dir = glm::normalize(corner - c);
        // `side` is `dir` turned a quarter, so it swings round with the arm. Towards the upper
        // left it points up and right, towards the lower right down and left; that puts the red on
        // opposite sides of the two halves of one diagonal.
        const Vector2 side(-dir.y, dir.x);
        const Vector2 off = side * (1.0f * u);
        p.Polygon(std::vector<Vector2>{c + off, corner + dir * 10.0f + off, corner + dir * 10.0f + off + side * (2 * u),
                                       c + off + side * (2 * u)},
                  red);
    }
    // The upright cross comes last to cover the spot where the diagonals meet. White is 10 units
    // wide and red 6, which leaves a white border of 2 on either side.
    p.Rect({c.x - 5 * u, 0}, {c.x + 5 * u, H}, kWhite);
    p.Rect({0, c.y - 5 * u}, {W, c.y + 5 * u}, kWhite);
    p.Rect({c.x - 3 * u, 0}, {c.x + 3 * u, H}, red);
    p.Rect({0, c.y - 3 * u}, {W, c.y + 3 * u}, red);
}

void Spain(VectorPainter& p) {
    const Color red = Hex(0xAA151B), yellow = Hex(0xF1BF00);
    p.Clear(red);
    // Bands in the ratio 1:2:1: yellow takes 16 to 48 of the 64 units of height.
    p.Rect({0, H / 4}, {W, H * 3 / 4}, yellow);
    // The arms, simplified: a crowned shield between two pillars.
    const Vector2 s(W * 0.32f, H * 0.5f);
    p.RoundRect(s + Vector2(-13, -8), s + Vector2(-10, 11), 1, Hex(0xC8B99A));
    p.RoundRect(s + Vector2(10, -8), s + Vector2(13, 11), 1, Hex(0xC8B99A));
    p.RoundRect(s + Vector2(-7, -14), s + Vector2(7, -9), {2, 2, 0, 0}, Hex(0xC79A22));
    p.RoundRect(s + Vector2(-8, -9), s + Vector2(8, 12), {1, 1, 8, 8}, Hex(0x9C1B22));
    p.RoundRect(s + Vector2(-5.5f, -6.5f), s + Vector2(0, 2), 0, Hex(0xE8C04A));
    p.RoundRect(s + Vector2(0, 2), s + Vector2(5.5f, 9.5f), {0, 0, 5, 0}, Hex(0xE8C04A));
    p.RoundRect(s + Vector2(0, -6.5f), s + Vector2(5.5f, 2), 0, Hex(0xD8D0C0));
    p.RoundRect(s + Vector2(-5.5f, 2), s + Vector2(0, 9.5f), {0, 0, 0, 5}, Hex(0xB82028));
}

void Portugal(VectorPainter& p) {
    p.Clear(Hex(0xFF0000));
    p.Rect({0, 0}, {W * 0.4f, H}, Hex(0x006600));
    // The arms are centred on the seam between green and red, 38.4 units from the left. The rings
    // go first because the shield has to cover their middle.
    const Vector2 c(W * 0.4f, H * 0.5f);
    const Color gold = Hex(0xFFE000);
    p.Ring(c, 14, 2.5f, gold);
    p.Ellipse(c, {14, 4}, gold);
    p.Ellipse(c, {12, 2.2f}, Hex(0xC83020));
    p.Line(c + Vector2(0, -14), c + Vector2(0, 14), 2, gold);
    p.RoundRect(c + Vector2(-8, -9), c + Vector2(8, 9), {1, 1, 8, 8}, Hex(0xFF0000));
    p.RoundRect(c + Vector2(-5.5f, -6.5f), c + Vector2(5.5f, 6.5f), {0.5f, 0.5f, 5.5f, 5.5f}, kWhite);
    for (Vector2 d : {Vector2(0, -3.5f), Vector2(-3, 0), Vector2(0, 0), Vector2(3, 0), Vector2(0, 3.5f)})
        p.Circle(c + d, 1.2f, Hex(0x003399));
}

void Saudi(VectorPainter& p) {
    p.Clear(Hex(0x006C35));
    // A flowing band stands for the inscription (no real letters), the sword lies beneath.
    const std::vector<Vector2> script{{22, 28}, {27, 20}, {31, 28}, {36, 18}, {40, 27}, {46, 21}, {50, 28},
                                      {55, 17}, {58, 27}, {64, 20}, {68, 28}, {74, 19}};
    p.Polyline(script, 3, kWhite);
    p.Line({24, 30}, {72, 30}, 2.2f, kWhite);
    p.Circle({44, 14}, 1.6f, kWhite);
    p.Circle({60, 13}, 1.6f, kWhite);
    const std::vector<Vector2> blade{{20, 42}, {70, 42}, {75, 40}, {70, 45}, {20, 45}};
    p.Polygon(blade, kWhite);
    p.RoundRect({70, 38}, {73, 48}, 1.2f, kWhite);
    p.RoundRect({73, 41.5f}, {82, 44.5f}, 1.5f, kWhite);
    p.Arc({20, 38}, 5, 2, 90, 200, kWhite, true);
}

void Japan(VectorPainter& p) {
    p.Clear(kWhite);
    // The radius is 19.2, so the disc's diameter is three fifths of the flag's height.
    p.Circle({W / 2, H / 2}, H * 0.3f, Hex(0xBC002D));
}

void Korea(VectorPainter& p) {
    p.Clear(kWhite);
    const Vector2 c(W / 2, H / 2);
    const float r = H / 4;
    // About 33.7 degrees for 96 x 64. Angles grow clockwise on screen because y points down, so
    // this tilt descends to the right.
    const float tilt = std::atan2(H, W) * 57.29578f;  // the symbol lies along the flag's diagonal
    const Color red = Hex(0xCD2E3A), blue = Hex(0x0047A0), black = Hex(0x111111);
    // Two half discs split along the tilted axis, red above and blue below. The smaller circles
    // that follow bend this straight split into a wave, so they must be painted over the halves.
    p.Pie(c, r, 180 + tilt, 360 + tilt, red);
    p.Pie(c, r, tilt, 180 + tilt, blue);
    const float t = tilt * 0.017453292f;
    const Vector2 axis(std::cos(t), std::sin(t));
    // Red's head on the left, blue's on the right.
    p.Circle(c - axis * (r / 2), r / 2, red);
    // Both circles have radius 8 and sit 8 from the centre, so they only touch there and neither
    // hides the other.
    p.Circle(c + axis * (r / 2), r / 2, blue);
    // Trigrams: bars across each diagonal, some broken in the middle.
    const float bar = H / 48.0f * 2.0f, len = H / 48.0f * 12.0f, gap = H / 48.0f * 1.0f;
    struct Trigram {
        Vector2 dir;
        // Listed from the centre outwards: entry 0 is the bar nearest the symbol.
        bool broken[3];
    };
    const Trigram trigrams[] = {
        {{-W, -H}, {false, false, false}},  // heaven, upper left
        {{W, H}, {true, true, true}},       // earth, lower right
        {{W, -H}, {true, false, true}},     // water, upper right
        {{-W, H}, {false, true, false}},    // fire, lower left
    };
    for (const Trigram& g : trigrams) {
        const Vector2 d = glm::normalize(g.dir);
        // The quarter turn lays each bar across its diagonal instead of along it.
        const float angle = std::atan2(d.y, d.x) * 57.29578f + 90.0f;
        for (int i = 0; i < 3; ++i) {
            // Bar centres lie about 26.3, 30.3 and 34.3 units out; the symbol's radius is 16, so
            // the innermost bar stays well clear of it.
            const Vector2 at = c + d * (r * 1.5f + i * (bar + gap) + bar * 0.5f + 1.0f);
            if (!g.broken[i]) {
                p.Polygon(Bar(at, len, bar, angle), black);
            } else {
                const Vector2 along(std::cos((angle) * 0.017453292f), std::sin((angle) * 0.017453292f));
                // Each half is 7.33 long and shifted by 4.33, so it spans 0.67 to 8 from the
                // middle. A broken bar therefore has the same overall length as a whole one.
                const float piece = (len - gap) / 2;
                p.Polygon(Bar(at - along * ((piece + gap) / 2), piece, bar, angle), black);
                p.Polygon(Bar(at + along * ((piece + gap) / 2), piece, bar, angle), black);
            }
        }
    }
}

void China(VectorPainter& p) {
    p.Clear(Hex(0xDE2910));
    const Color yellow = Hex(0xFFDE00);
    // Positions are on a grid of 30 x 20 squares, each 3.2 units: the big star's centre at (5, 5)
    // becomes (16, 16).
    const float u = H / 20.0f;
    const Vector2 big(5 * u, 5 * u);
    p.Star(big, 5, 3 * u, 1.15f * u, yellow);
    for (Vector2 at : {Vector2(10, 2), Vector2(12, 4), Vector2(12, 7), Vector2(10, 9)}) {
        const Vector2 centre = at * u;
        const Vector2 toBig = big - centre;
        // Each small star points one tip at the big one.
        const float angle = std::atan2(toBig.y, toBig.x) * 57.29578f + 90.0f;
        p.Star(centre, 5, 1.1f * u, 0.42f * u, yellow, angle);
    }
}

void Vietnam(VectorPainter& p) {
    p.Clear(Hex(0xDA251D));
    // A five-pointed star reaches farther above its centre than below, here 19.8 against about 16.
    // The shift of 1.5 down makes it look centred.
    p.Star({W / 2, H / 2 + 1.5f}, 5, H * 0.31f, H * 0.12f, Hex(0xFFFF00));
}

}  // namespace

// The codes become part of the sprite names, so changing one here changes the name a lookup must
// use.
void AddFlags(engine::SpriteAtlas& atlas) {
    Flag(atlas, "EN", Union);
    Flag(atlas, "RU", [](VectorPainter& p) { Stripes(p, {kWhite, Hex(0x0039A6), Hex(0xD52B1E)}, false); });
    Flag(atlas, "FR", [](VectorPainter& p) { Stripes(p, {Hex(0x0055A4), kWhite, Hex(0xEF4135)}, true); });
    Flag(atlas, "DE", [](VectorPainter& p) { Stripes(p, {Hex(0x000000), Hex(0xDD0000), Hex(0xFFCE00)}, false); });
    Flag(atlas, "ES", Spain);
    Flag(atlas, "PT", Portugal);
    Flag(atlas, "SA", Saudi);
    Flag(atlas, "JP", Japan);
    Flag(atlas, "KR", Korea);
    Flag(atlas, "CN", China);
    Flag(atlas, "VN", Vietnam);
}

}  // namespace uiart
