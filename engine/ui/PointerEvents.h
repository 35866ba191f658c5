#pragma once
#include "engine/core/Math.h"
#include "engine/core/Message.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace engine {

class GameObject;

// A press, drag or release as the interface routes it. Positions are canvas coordinates
// (y up); `screen` is the same point in target pixels with y growing upwards.
struct PointerEvent {
    int fingerId = 0;
    Vector2 position{0.0f};
    Vector2 pressPosition{0.0f};
    Vector2 delta{0.0f};  // since the previous event of this press
    Vector2 screen{0.0f};
    bool dragging = false;
};

// Components that take presses implement these; the interface system finds them on the
// object that was hit or the nearest parent that has one.
class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
    virtual bool AcceptsPointer() const { return true; }  // false: presses go to a parent
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerHold(const PointerEvent&) {}  // every frame while held
    virtual void OnPointerUp(const PointerEvent&) {}
    // A press released over the object it began on, without dragging.
    virtual void OnPointerClick(const PointerEvent&) {}
};

// Handlers that take over a press once the finger moves (sliders, scroll views).
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) = 0;
    virtual void OnEndDrag(const PointerEvent&) {}
};

// A method called by name on an object, as a designer binds a button to it.
struct UiCall {
    Ref<GameObject> target;
    std::string method;
    MessageArg argument;
};

// Calls each bound method; a missing target or method is logged, never fatal.
void InvokeAll(const std::vector<UiCall>& calls, const char* what);

}  // namespace engine
