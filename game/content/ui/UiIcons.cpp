// White glyphs that sit on coloured buttons; each has a soft shadow so it reads on any colour.
#include "game/content/ui/UiDraw.h"

#include <functional>

namespace uiart {
namespace {

using namespace palette;
using engine::Blend;

// Removes what is already painted, leaving a see-through hole where the button's colour shows. It
// only affects earlier shapes, so the order of calls inside a glyph matters.
const Paint kCut = Paint(kWhite).With(Blend::Erase);

// `draw` works in a square of `size` units. The shadow is added last so that it follows the
// finished outline, holes included, and it scales with the size: at 32 its offset is (0.4, 1) and
// its blur 1.25.
void Glyph(engine::SpriteAtlas& atlas, const std::string& name, const std::function<void(VectorPainter&)>& draw,
           float size = 64) {
    VectorPainter p(size, size, kDetail);
    draw(p);
    p.DropShadow(kShadowOffset * (size / 64.0f), 2.5f * (size / 64.0f), WithAlpha(kInk, 0.35f));
    Add(atlas, name, p);
}

// A head and shoulders placed from the head's centre. All offsets and radii scale about that
// point, so two calls with the same `head` give concentric figures.
void Person(VectorPainter& p, Vector2 head, float scale, const Paint& paint) {
    p.Circle(head, 10 * scale, paint);
    p.RoundRect(head + Vector2(-17, 13) * scale, head + Vector2(17, 35) * scale, Vector4(15, 15, 4, 4) * scale, paint);
}

// The shape is drawn pointing right and turned about the picture's centre. With y down a positive
// angle turns clockwise: at 90 degrees the tip moves from (53, 32) to (32, 53), pointing down.
void Arrow(VectorPainter& p, float degrees) {
    const Vector2 c(32, 32);
    Blob(p, Turned({{12, 25}, {33, 25}, {33, 14}, {53, 32}, {33, 50}, {33, 39}, {12, 39}}, c, degrees), 3, kWhite);
}

void Gear(VectorPainter& p) {
    const Vector2 c(32, 32);
    for (int i = 0; i < 8; ++i) {
        const float a = i * 45.0f;
        // One tooth is drawn at the top and repeated every 45 degrees. Its wide foot lies 14 from
        // the centre, inside the disc of radius 19, so the disc hides the joints.
        Blob(p, Turned({{c.x - 5, c.y - 27}, {c.x + 5, c.y - 27}, {c.x + 7, c.y - 14}, {c.x - 7, c.y - 14}}, c, a), 1.5f, kWhite);
    }
    p.Circle(c, 19, kWhite);
    p.Circle(c, 8, kCut);
}

}  // namespace

void AddIcons(engine::SpriteAtlas& atlas) {
    Glyph(atlas, "pause-glyph", [](VectorPainter& p) {
        p.RoundRect({17, 13}, {28, 51}, 3.5f, kWhite);
        p.RoundRect({36, 13}, {47, 51}, 3.5f, kWhite);
    });
    // The corners average to about (31.7, 32), so the triangle is centred by its weight; its
    // bounding box sits to the right.
    Glyph(atlas, "play-glyph", [](VectorPainter& p) { Blob(p, {{23, 16}, {49, 32}, {23, 48}}, 4, kWhite); });
    Glyph(atlas, "settings-glyph", Gear);
    Glyph(atlas, "close-glyph", [](VectorPainter& p) {
        p.Line({18, 18}, {46, 46}, 10, kWhite);
        p.Line({46, 18}, {18, 46}, 10, kWhite);
    });
    Glyph(atlas, "home-glyph", [](VectorPainter& p) {
        p.RoundRect({41, 12}, {48, 28}, 1.5f, kWhite);
        Blob(p, {{32, 10}, {55, 30}, {9, 30}}, 2.5f, kWhite);
        p.RoundRect({15, 27}, {49, 54}, {0, 0, 4, 4}, kWhite);
        // The door is cut after the walls and runs to 55, one unit below their base, so no sliver
        // is left under it.
        p.RoundRect({27, 37}, {37, 55}, {4, 4, 0, 0}, kCut);
    });
    Glyph(atlas, "trophy-glyph", [](VectorPainter& p) {
        p.Arc({18, 23}, 7.5f, 4.5f, 90, 270, kWhite);
        p.Arc({46, 23}, 7.5f, 4.5f, -90, 90, kWhite);
        // The cup overlaps the inner ends of both handles, joining them into one shape.
        p.RoundRect({16, 10}, {48, 36}, {2, 2, 16, 16}, kWhite);
        p.RoundRect({28.5f, 34}, {35.5f, 46}, 0, kWhite);
        p.RoundRect({19, 44}, {45, 53}, 3, kWhite);
        p.Star({32, 23}, 5, 7, 3, kCut);
    });
    Glyph(atlas, "cart-glyph", [](VectorPainter& p) {
        Blob(p, {{15, 19}, {53, 19}, {48, 35}, {20, 35}}, 2, kWhite);
        const std::vector<Vector2> handle{{5, 12}, {11, 12}, {18, 41}, {49, 41}};
        p.Polyline(handle, 5, kWhite);
        p.Line({29, 22}, {30, 33}, 2.5f, kCut);
        p.Line({39, 22}, {38, 33}, 2.5f, kCut);
        p.Circle({22, 50}, 5, kWhite);
        p.Circle({45, 50}, 5, kWhite);
    });
    Glyph(atlas, "person-glyph", [](VectorPainter& p) { Person(p, {32, 19}, 1.05f, kWhite); });
    Glyph(atlas, "globe-glyph", [](VectorPainter& p) {
        const Vector2 c(32, 32);
        p.Ring(c, 20, 5, kWhite);
        p.Ellipse(c, {10.5f, 21}, kWhite);
        // This cut turns the white ellipse into a thin meridian but also clears everything inside
        // it, so the latitude lines have to come later.
        p.Ellipse(c, {6, 18}, kCut);
        p.Line({13, 32}, {51, 32}, 4, kWhite);
        p.Line({16, 21.5f}, {48, 21.5f}, 3.5f, kWhite);
        p.Line({16, 42.5f}, {48, 42.5f}, 3.5f, kWhite);
        p.Ring(c, 24, 3.5f, kCut);  // trims the latitudes to the rim
    });
    Glyph(atlas, "music-glyph", [](VectorPainter& p) {
        Blob(p, {{25, 15}, {52, 9}, {52, 17}, {25, 23}}, 1, kWhite);
        p.Rect({24.5f, 15}, {29.5f, 46}, kWhite);
        p.Rect({47.5f, 10}, {52.5f, 40}, kWhite);
        Blob(p, EllipsePoints({21, 46}, {8, 5.5f}, -20, 24), 0.5f, kWhite);
        Blob(p, EllipsePoints({44, 40}, {8, 5.5f}, -20, 24), 0.5f, kWhite);
    });
    Glyph(atlas, "sound-glyph", [](VectorPainter& p) {
        Blob(p, {{10, 25}, {20, 25}, {33, 13}, {33, 51}, {20, 39}, {10, 39}}, 2, kWhite);
        p.Arc({33, 32}, 10, 5, -45, 45, kWhite, true);
        p.Arc({33, 32}, 19, 5, -50, 50, kWhite, true);
    });
    Glyph(atlas, "share-glyph", [](VectorPainter& p) {
        p.Line({44, 16}, {20, 32}, 4.5f, kWhite);
        p.Line({20, 32}, {44, 48}, 4.5f, kWhite);
        p.Circle({44, 16}, 8, kWhite);
        p.Circle({20, 32}, 8, kWhite);
        p.Circle({44, 48}, 8, kWhite);
    });
    Glyph(atlas, "invite-glyph", [](VectorPainter& p) {
        // The farther friend goes first. The nearer one is then cut out at scale 1.18 and drawn at
        // 0.95 from the same head point, which leaves a gap of 2.3 units around the head.
        Person(p, {42, 17}, 0.85f, kWhite);
        // A gap around the nearer friend keeps the two apart.
        Person(p, {24, 22}, 1.18f, kCut);
        Person(p, {24, 22}, 0.95f, kWhite);
    });
    Glyph(atlas, "mission-glyph", [](VectorPainter& p) {
        p.RoundRect({12, 11}, {52, 58}, 6, kWhite);
        // Clears a margin of 3 units beside and below the clip, which would otherwise merge with
        // the white board.
        p.RoundRect({19, 4}, {45, 18}, 5, kCut);
        p.RoundRect({22, 6}, {42, 15}, 3.5f, kWhite);
        const std::vector<Vector2> check{{21, 36}, {29, 44}, {44, 27}};
        p.Polyline(check, 6.5f, kCut);
    });
    Glyph(atlas, "challenge-glyph", [](VectorPainter& p) {
        // A jigsaw piece: letters come together like one.
        p.RoundRect({12, 18}, {46, 52}, 4, kWhite);
        p.Circle({29, 14}, 7, kWhite);
        p.Circle({50, 35}, 7, kWhite);
        p.Circle({12, 35}, 6, kCut);
        p.Circle({29, 52}, 6, kCut);
    });
    Glyph(atlas, "video-glyph", [](VectorPainter& p) {
        p.RoundRect({7, 18}, {41, 47}, 7, kWhite);
        Blob(p, {{43, 30}, {55, 21}, {55, 44}, {43, 35}}, 2, kWhite);
        p.Circle({16, 27}, 3.5f, kCut);
    });
    // Drawn in a square of 32 units instead of 64, so the coordinates centre on 16.
    Glyph(atlas, "plus-glyph", [](VectorPainter& p) {
        p.Line({16, 7}, {16, 25}, 7, kWhite);
        p.Line({7, 16}, {25, 16}, 7, kWhite);
    }, 32);
    Glyph(atlas, "lock-glyph", [](VectorPainter& p) {
        // The upper half of a ring spanning radii 8 to 14, so its ends cover x 18 to 24 and 40 to
        // 46. The two legs below use just these ranges and run 2 units into the body, leaving no
        // gap.
        p.Arc({32, 25}, 11, 6, 180, 360, kWhite);
        p.Rect({18, 24}, {24, 32}, kWhite);
        p.Rect({40, 24}, {46, 32}, kWhite);
        p.RoundRect({13, 30}, {51, 57}, 6, kWhite);
        p.Circle({32, 41}, 4.5f, kCut);
        p.RoundRect({29.5f, 42}, {34.5f, 50}, 1.5f, kCut);
    });
    Glyph(atlas, "arrow-right-glyph", [](VectorPainter& p) { Arrow(p, 0); });
    Glyph(atlas, "arrow-down-glyph", [](VectorPainter& p) { Arrow(p, 90); });
    Glyph(atlas, "arrow-left-glyph", [](VectorPainter& p) { Arrow(p, 180); });
    Glyph(atlas, "arrow-up-glyph", [](VectorPainter& p) { Arrow(p, 270); });
    Glyph(atlas, "hand-glyph", [](VectorPainter& p) {
        p.Arc({27, 14}, 10, 3, 200, 340, kWhite, true);
        p.Line({27, 17}, {27, 40}, 10, kWhite);
        p.Line({36, 32}, {36, 40}, 9, kWhite);
        p.Line({44.5f, 34}, {44.5f, 41}, 8.5f, kWhite);
        p.Line({22, 46}, {13, 36}, 9, kWhite);
        // The palm covers the lower ends of the fingers and thumb, so their strokes need not meet
        // exactly.
        p.RoundRect({21, 33}, {49, 59}, {4, 8, 11, 11}, kWhite);
    });
}

}  // namespace uiart
