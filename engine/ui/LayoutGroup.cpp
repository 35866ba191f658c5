/*
 * Places the children of a group by writing the anchors, pivots, sizes and positions of their
 * RectTransforms. Arrange gathers the children that take part with their starting sizes, then
 * either fills a grid or adds up the row or column and walks along it, sharing out spare room by
 * weight. With fitContent it also corrects the group's own sizeDelta, while the children are still
 * placed from the rectangle passed in.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Sizes and weights are vectors so that one loop can serve rows and columns through an axis index.
struct Item {
    RectTransform* box;
    Vector2 size;
    Vector2 flexible;
};

}  // namespace

void LayoutGroup::Arrange(RectTransform& self, const Rect& ownRect) {
    // Scratch kept between frames: a steady layout allocates nothing.
    thread_local std::vector<Item> items;
    // The list is shared by the groups on a thread, so Arrange must not be entered again while it
    // runs: the inner call would clear the outer one's children.
    items.clear();
    for (Transform* child : transform().children()) {
        GameObject& object = child->gameObject();
        if (!object.activeSelf()) continue;
        auto* box = object.GetComponent<RectTransform>();
        if (!box) continue;
        const LayoutElement* element = box->siblings().element;
        if (element && element->ignoreLayout) continue;
        // The group gives a child equal anchors, and with those sizeDelta is the child's actual
        // size.
        Vector2 size = box->sizeDelta;
        Vector2 flexible(0.0f);
        if (element) {
            if (element->preferredWidth >= 0) size.x = element->preferredWidth;
            if (element->preferredHeight >= 0) size.y = element->preferredHeight;
            flexible = {element->flexibleWidth, element->flexibleHeight};
            // The group writes a flexible child's size itself: starting from it again would
            // keep last frame's share, so the child never shrinks with its box.
            if (axis == Axis::Horizontal && element->flexibleWidth > 0 && element->preferredWidth < 0) size.x = 0.0f;
            if (axis == Axis::Vertical && element->flexibleHeight > 0 && element->preferredHeight < 0) size.y = 0.0f;
        }
        if (axis == Axis::Grid) size = cellSize;
        items.push_back({box, size, flexible});
    }
    const Vector2 inner{ownRect.width() - padding.x - padding.z, ownRect.height() - padding.y - padding.w};
    if (items.empty()) return;

    if (axis == Axis::Grid) {
        // n cells have n - 1 gaps, so one spacing is added to the width before dividing. An inner
        // width of 320 with cells of 100 and spacing 10 gives 330 / 110 = 3. At least one column
        // is kept, which also keeps the divisions by columns valid.
        const int columns = std::max(1, static_cast<int>(std::floor((inner.x + spacing) / (cellSize.x + spacing))));
        // Rounds up: 7 children in 3 columns make (7 + 2) / 3 = 3 rows.
        const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
        const float blockW = columns * cellSize.x + (columns - 1) * spacing;
        const float blockH = rows * cellSize.y + (rows - 1) * spacing;
        // Only the difference is added, since sizeDelta is relative to the distance between the
        // anchors. A box 200 high that needs 320 gains 120.
        if (fitContent) self.sizeDelta.y += padding.y + padding.w + blockH - ownRect.height();
        const float left = padding.x + (inner.x - blockW) * childAlignment.x;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
            RectTransform& b = *items[i].box;
            b.anchorMin = b.anchorMax = {0.0f, 1.0f};
            b.pivot = {0.0f, 1.0f};
            b.sizeDelta = cellSize;
            // Positions count down from the top left corner, hence the negative y.
            b.anchoredPosition = {left + col * (cellSize.x + spacing), -(padding.w + row * (cellSize.y + spacing))};
        }
        return;
    }

    const int along = axis == Axis::Horizontal ? 0 : 1;
    const int across = 1 - along;
    // The early return for an empty list matters here: the size is unsigned, and 0 - 1 would wrap.
    float total = spacing * static_cast<float>(items.size() - 1);
    float flexibleSum = 0.0f;
    for (const Item& item : items) {
        total += item.size[along];
        flexibleSum += item.flexible[along];
    }
    const float room = inner[along];
    if (fitContent) {
        const float want = total + (along == 0 ? padding.x + padding.z : padding.y + padding.w);
        self.sizeDelta[along] += want - ownRect.size()[along];
    }
    // Never negative, so children that do not fit overflow instead of shrinking. A box fitted to
    // its children has nothing to share.
    const float extra = !fitContent && flexibleSum > 0.0f ? std::max(0.0f, room - total) : 0.0f;
    if (flexibleSum > 0.0f) total += extra;
    // Start of the block along the axis: rows run left to right, columns top to bottom.
    const float slack = fitContent ? 0.0f : room - total;
    // With room 300, total 200 and an alignment of 0.5, a row starts 50 after its padding. A
    // column starts at its top padding when the alignment is 1. Once flexible children have taken
    // the spare room, slack is 0 and the alignment has no effect.
    float cursor = along == 0 ? padding.x + slack * childAlignment.x : -(padding.w + slack * (1.0f - childAlignment.y));
    const bool control = along == 0 ? controlChildHeight : controlChildWidth;
    for (const Item& item : items) {
        RectTransform& b = *item.box;
        Vector2 size = item.size;
        // An extra of 90 with weights 1 and 2 is shared as 30 and 60.
        if (flexibleSum > 0.0f) size[along] += extra * item.flexible[along] / flexibleSum;
        if (control) size[across] = inner[across];
        b.sizeDelta = size;
        if (along == 0) {
            const float y = padding.y + (inner.y - size.y) * childAlignment.y;
            b.anchorMin = b.anchorMax = {0.0f, 0.0f};
            b.pivot = {0.0f, 0.0f};
            b.anchoredPosition = {cursor, y};
            cursor += size.x + spacing;
        } else {
            const float x = padding.x + (inner.x - size.x) * childAlignment.x;
            b.anchorMin = b.anchorMax = {0.0f, 1.0f};
            b.pivot = {0.0f, 1.0f};
            b.anchoredPosition = {x, cursor};
            cursor -= size.y + spacing;
        }
    }
}

}  // namespace engine
