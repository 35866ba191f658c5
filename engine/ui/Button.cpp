/*
 * Runs a button's bound methods on a pointer click or a direct Click call, unless AcceptsPointer
 * refuses it.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"

namespace engine {

Button& Button::Bind(GameObject* target, std::string method, MessageArg argument) {
    onClick.push_back({Ref<GameObject>(target), std::move(method), std::move(argument)});
    // Returning the button lets several bindings be chained.
    return *this;
}

void Button::OnPointerClick(const PointerEvent&) { Click(); }

bool Button::Click() {
    if (!AcceptsPointer()) return false;
    InvokeAll(onClick, gameObject().name.c_str());
    return true;
}

}  // namespace engine
