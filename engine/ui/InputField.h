#pragma once
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace engine {

// A one-line text field: a press gives it the focus (the platform's text input opens), typed
// text goes in at the caret, the first press selects everything so typing replaces it,
// backspace removes the selection or the character before the caret, enter or a press
// elsewhere ends the edit and calls onEndEdit by name.
class InputField : public Behaviour<InputField, Selectable> {
public:
    Ref<Text> textComponent;
    Ref<Text> placeholder;  // shown while the text is empty
    Ref<Image> caret;       // a thin box placed after the caret's character, blinking
    int characterLimit = 0;  // 0: none (counted in characters, not bytes)
    std::vector<UiCall> onEndEdit;

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    bool focused() const { return focused_; }
    int caretPosition() const { return caret_; }    // in characters
    bool hasSelection() const { return selectAll_; }

    void OnPointerClick(const PointerEvent& event) override;
    void Focus();
    void EndEdit();
    // Applies typed text ("\b" backspace, "\n" enter).
    void Type(std::string_view typed);

    void Update() override;
    void OnDisable() override;

private:
    void Show();
    std::string text_;
    bool focused_ = false;
    bool selectAll_ = false;
    int caret_ = 0;
    float blink_ = 0.0f;
};

}  // namespace engine
