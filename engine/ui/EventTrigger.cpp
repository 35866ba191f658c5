/*
 * Each handler stores its event in the one static slot shared by all triggers before invoking its
 * bound methods, so they can read it through current().
 */
#include "engine/ui/EventTrigger.h"

#include "engine/core/GameObject.h"

namespace engine {

void EventTrigger::OnPointerDown(const PointerEvent& event) {
    current_ = event;
    InvokeAll(pointerDown, gameObject().name.c_str());
}

void EventTrigger::OnPointerHold(const PointerEvent& event) {
    current_ = event;
    InvokeAll(pointerHold, gameObject().name.c_str());
}

void EventTrigger::OnPointerUp(const PointerEvent& event) {
    current_ = event;
    InvokeAll(pointerUp, gameObject().name.c_str());
}

}  // namespace engine
