#pragma once
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

#include <vector>

namespace engine {

// Binds the press, hold and release of a box to methods by name (a touch surface that turns
// fingers into game input). The event being handled is readable while the methods run.
class EventTrigger : public Behaviour<EventTrigger>, public IPointerHandler {
public:
    std::vector<UiCall> pointerDown;
    std::vector<UiCall> pointerHold;
    std::vector<UiCall> pointerUp;

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerHold(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

    // The event whose methods are running (outside them: the last one).
    static const PointerEvent& current() { return current_; }

    unsigned HookMask() const override { return 0; }

private:
    static inline PointerEvent current_{};
};

}  // namespace engine
