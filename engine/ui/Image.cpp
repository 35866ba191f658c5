/*
 * Builds the quads that show an image on the interface. Image::Populate stores a snapshot of the
 * current settings, which Changed compares with a fresh one, then fits the box to the sprite's
 * aspect and chooses a whole, nine-sliced or filled build. Straight fills cut one box, while
 * radial fills go on to a fan about the centre. In all of them v runs against the box's y, so the
 * uv corners are swapped vertically. RawImage does the same with a single box and its own stored
 * fields.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The picture's coordinates at a point of the box (uv v downwards, box y upwards).
Vector2 UvAt(const Rect& box, Vector2 uvMin, Vector2 uvMax, Vector2 p) {
    // The floor of 1e-6 keeps a box without width or height from dividing by zero. With v from 0
    // to 1, a point a quarter of the way up gets 1 + (0 - 1) * 0.25 = 0.75.
    const Vector2 t = (p - box.min) / glm::max(box.size(), Vector2(1e-6f));
    return {uvMin.x + (uvMax.x - uvMin.x) * t.x, uvMax.y + (uvMin.y - uvMax.y) * t.y};
}

}  // namespace

// Without a sprite its fields keep their defaults, so gaining or losing one makes the snapshot
// differ. A new setting that affects the quads must be added here and to Look, or changing it
// would not count as a change.
Image::Look Image::Now() const {
    Look look;
    look.color = color;
    if (sprite) {
        look.sprite = sprite.get();
        look.texture = sprite->texture.get();
        look.uvMin = sprite->uvMin;
        look.uvMax = sprite->uvMax;
        look.size = sprite->size;
        look.border = sprite->border;
    }
    look.type = type;
    look.fillMethod = fillMethod;
    look.fillOrigin = fillOrigin;
    look.fillAmount = fillAmount;
    look.fillClockwise = fillClockwise;
    look.preserveAspect = preserveAspect;
    return look;
}

void Image::Populate(UiMesh& mesh, const Rect& boxIn, float) {
    // Taken before the builds that may return without adding a quad, so an image filled to 0 still
    // counts as up to date.
    built_ = Now();
    Rect box = boxIn;
    if (preserveAspect && sprite && sprite->size.x > 0 && sprite->size.y > 0) {
        const float aspect = sprite->size.x / sprite->size.y;
        Vector2 size = box.size();
        // Shortens the side that is too long. A square sprite in a 200 x 100 box has 2 > 1, so the
        // width becomes 100 and the centring leaves 50 free on either side.
        if (size.x / std::max(size.y, 1e-6f) > aspect) size.x = size.y * aspect; else size.y = size.x / aspect;
        box = Rect::FromSize(box.center() - size * 0.5f, size);
    }
    // A sprite whose borders are all zero has nothing to slice and is drawn whole further down.
    if (type == Type::Sliced && sprite && sprite->border != Vector4(0.0f)) return PopulateSliced(mesh, box);
    if (type == Type::Filled) return PopulateFilled(mesh, box);
    mesh.AddBox(box, sprite ? sprite->uvMin : Vector2(0), sprite ? sprite->uvMax : Vector2(1), color,
                sprite ? sprite->texture : nullptr);
}

void Image::PopulateSliced(UiMesh& mesh, const Rect& box) const {
    const Sprite& s = *sprite;
    // left, bottom, right, top; squeezed when the box is smaller than the borders
    Vector4 border = s.border;
    const Vector2 size = box.size();
    // Borders of 30 and 30 in a box 40 wide are scaled by 40 / 60, so they meet at 20 instead of
    // crossing.
    const float squeezeX = border.x + border.z > size.x ? size.x / (border.x + border.z) : 1.0f;
    const float squeezeY = border.y + border.w > size.y ? size.y / (border.y + border.w) : 1.0f;
    const float xs[4] = {box.min.x, box.min.x + border.x * squeezeX, box.max.x - border.z * squeezeX, box.max.x};
    const float ys[4] = {box.min.y, box.min.y + border.y * squeezeY, box.max.y - border.w * squeezeY, box.max.y};
    // The texture cuts use the full borders, not the squeezed ones: a squeezed corner shows its
    // whole picture, only smaller.
    const Vector2 uvPerUnit = (s.uvMax - s.uvMin) / glm::max(s.size, Vector2(1e-6f));
    const float us[4] = {s.uvMin.x, s.uvMin.x + border.x * uvPerUnit.x, s.uvMax.x - border.z * uvPerUnit.x, s.uvMax.x};
    // v grows downwards: the bottom row of the box is the sprite's last rows.
    const float vs[4] = {s.uvMax.y, s.uvMax.y - border.y * uvPerUnit.y, s.uvMin.y + border.w * uvPerUnit.y, s.uvMin.y};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // A border of 0 makes a row or column without area, which needs no quad.
            if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
            // The upper edge of a row has the smaller v, so vs[row + 1] belongs to the low uv
            // corner.
            mesh.AddBox({{xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}}, {us[col], vs[row + 1]}, {us[col + 1], vs[row]},
                        color, s.texture);
        }
}

void Image::PopulateFilled(UiMesh& mesh, const Rect& box) const {
    const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    if (fill <= 0.0f) return;
    if (fillMethod == FillMethod::Radial360) return PopulateRadial(mesh, box);
    const Vector2 uvMin = sprite ? sprite->uvMin : Vector2(0), uvMax = sprite ? sprite->uvMax : Vector2(1);
    Rect part = box;
    if (fillMethod == FillMethod::Horizontal) {
        const float w = box.width() * fill;
        // Any origin other than 1 fills from the low end. For a box from 0 to 200 filled to 0.25,
        // w is 50: origin 1 keeps 150 to 200, the others 0 to 50.
        if (fillOrigin == 1) part.min.x = box.max.x - w; else part.max.x = box.min.x + w;
    } else {
        const float h = box.height() * fill;
        if (fillOrigin == 1) part.min.y = box.max.y - h; else part.max.y = box.min.y + h;
    }
    // Taking the uv from the part's own corners uncovers the picture as the fill grows instead of
    // squeezing it into the part.
    const Vector2 a = UvAt(box, uvMin, uvMax, part.min), b = UvAt(box, uvMin, uvMax, part.max);
    mesh.AddBox(part, {a.x, b.y}, {b.x, a.y}, color, sprite ? sprite->texture : nullptr);
}

// Four quarter quads about the centre, each a fan of the centre, the quarter's first edge
// point, its corner once passed, and the point where the fill ends (repeated when short).
void Image::PopulateRadial(UiMesh& mesh, const Rect& box) const {
    const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    const Vector2 uvMin = sprite ? sprite->uvMin : Vector2(0), uvMax = sprite ? sprite->uvMax : Vector2(1);
    const Vector2 c = box.center(), half = box.size() * 0.5f;
    // Angle clockwise from the origin direction, in quarter turns.
    const float startQuarter = static_cast<float>(std::clamp(fillOrigin, 0, 3));
    auto pointAt = [&](float quarterTurns) {
        float turns = fillClockwise ? startQuarter + quarterTurns : startQuarter - quarterTurns;
        const float angle = turns * 1.5707963f;
        Vector2 dir{std::sin(angle), std::cos(angle)};  // clockwise from the top
        // Dividing by the larger component pushes the direction from the circle out to a square,
        // which half then stretches to the box. At 45 degrees (0.707, 0.707) becomes (1, 1), a
        // corner of the box. The larger component is at least about 0.707, so the division is
        // sound.
        const float scale = 1.0f / std::max(std::abs(dir.x), std::abs(dir.y));
        return c + dir * scale * half;
    };
    const float total = fill * 4.0f;
    for (int q = 0; q < 4; ++q) {
        const float from = static_cast<float>(q);
        // A fill of 0.4 gives a total of 1.6 quarters: the first quad is whole, the second runs
        // from 1 to 1.6, and the third is not begun.
        if (total <= from) break;
        const float to = std::min(total, from + 1.0f);
        const Vector2 p0 = pointAt(from);
        // The origin lies on a whole quarter, so half a quarter further is a corner of the box.
        const Vector2 corner = pointAt(from + 0.5f);
        const Vector2 p1 = pointAt(to);
        // At 1.6 the second quarter has passed its corner (0.6 > 0.5) and needs it to follow the
        // box's outline. At 1.2 it has not, so p1 is repeated and the quad shrinks to a triangle.
        const Vector2 mid = to - from > 0.5f ? corner : p1;
        const Vector2 corners[4] = {c, p0, mid, p1};
        Vector2 uv[4];
        for (int i = 0; i < 4; ++i) uv[i] = UvAt(box, uvMin, uvMax, corners[i]);
        mesh.AddQuad(corners, uv, color, sprite ? sprite->texture : nullptr, false);
    }
}

// The stored copies must cover the same fields that Changed compares. The texture is kept as a
// plain pointer for that comparison and does not hold it alive.
void RawImage::Populate(UiMesh& mesh, const Rect& box, float) {
    builtTexture_ = texture.get();
    builtUvMin_ = uvMin;
    builtUvMax_ = uvMax;
    builtColor_ = color;
    mesh.AddBox(box, uvMin, uvMax, color, texture);
}

// The size is the texture's in pixels; the uv range and border stay at the defaults of Sprite.
SpritePtr SpriteFromTexture(const TexturePtr& texture) {
    if (!texture) return nullptr;
    auto sprite = std::make_shared<Sprite>();
    sprite->name = texture->name;
    sprite->texture = texture;
    sprite->size = Vector2(static_cast<float>(texture->width), static_cast<float>(texture->height));
    return sprite;
}

}  // namespace engine
