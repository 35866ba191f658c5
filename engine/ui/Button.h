#pragma once
#include "engine/ui/Selectable.h"

#include <string>
#include <vector>

namespace engine {

// A button: a click calls the bound methods.
class Button : public Behaviour<Button, Selectable> {
public:
    std::vector<UiCall> onClick;
    Button& Bind(GameObject* target, std::string method, MessageArg argument = {});
    void OnPointerClick(const PointerEvent&) override;
    // The click as if pressed (scripts "click <name>"); false when not interactable.
    bool Click();
};

}  // namespace engine
