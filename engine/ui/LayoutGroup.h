#pragma once
#include "engine/core/Component.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class RectTransform;

// Overrides the size a layout group gives a child; ignoreLayout leaves the child where it is.
class LayoutElement : public Behaviour<LayoutElement> {
public:
    float preferredWidth = -1.0f;   // < 0: the child's own width
    float preferredHeight = -1.0f;
    float flexibleWidth = 0.0f;     // > 0: shares what is left along a row (from 0 unless preferred)
    float flexibleHeight = 0.0f;
    bool ignoreLayout = false;
    unsigned HookMask() const override { return 0; }
};

// Places the active children of its object in a row, a column or a grid, before the
// interface lays them out. Children keep their order; inactive ones take no room.
class LayoutGroup : public Behaviour<LayoutGroup> {
public:
    enum class Axis : std::uint8_t { Horizontal, Vertical, Grid };
    Axis axis = Axis::Vertical;
    Vector4 padding{0.0f};  // left, bottom, right, top
    float spacing = 0.0f;
    Vector2 cellSize{100.0f, 100.0f};  // grid cells
    // Where the block of children sits when it is smaller than the box (0 low .. 1 high on each
    // axis; y: 1 is the top).
    Vector2 childAlignment{0.5f, 1.0f};
    bool controlChildWidth = false;   // columns: children take the box's width
    bool controlChildHeight = false;  // rows: children take the box's height
    bool fitContent = false;          // the box grows or shrinks along the axis to its children

    // Sets the children's anchors, pivots, positions (and sizes where it controls them).
    void Arrange(RectTransform& self, const Rect& ownRect);
    unsigned HookMask() const override { return 0; }
};

}  // namespace engine
