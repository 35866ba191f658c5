/*
 * Edits one UTF-8 string, keeping the caret as a character index that becomes a byte offset only
 * where the string is cut or measured. Update hands the frame's typed text to Type, which changes
 * text_ and caret_ and then calls Show to copy that state to the text, placeholder and caret
 * objects. Focus and EndEdit turn the platform's text input on and off, and focused_ makes a
 * repeated call to either do nothing.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// UTF-8 bytes after the first of a character have the form 10xxxxxx, so counting the other bytes
// counts characters.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

int CharacterCount(std::string_view s) {
    int n = 0;
    for (unsigned char c : s) n += IsContinuation(c) ? 0 : 1;
    return n;
}

// Byte offset of character `index` (the end when beyond).
std::size_t ByteOf(std::string_view s, int index) {
    // For "a" followed by a two-byte character, index 1 gives byte 1 and index 2 gives 3, the size
    // of the string.
    std::size_t i = 0;
    for (int n = 0; i < s.size(); ++i) {
        if (!IsContinuation(static_cast<unsigned char>(s[i]))) {
            if (n == index) return i;
            ++n;
        }
    }
    return s.size();
}

}  // namespace

void InputField::SetText(std::string text) {
    text_ = std::move(text);
    // The cut falls on the first byte of a character, so a multi-byte character is never split.
    if (characterLimit > 0 && CharacterCount(text_) > characterLimit) text_.resize(ByteOf(text_, characterLimit));
    caret_ = CharacterCount(text_);
    selectAll_ = false;
    Show();
}

void InputField::OnPointerClick(const PointerEvent&) {
    if (interactable) Focus();
}

void InputField::Focus() {
    if (focused_) return;
    focused_ = true;
    selectAll_ = !text_.empty();
    caret_ = CharacterCount(text_);
    blink_ = 0.0f;
    Input::Current().SetTextInputWanted(true);
    Show();
}

void InputField::EndEdit() {
    if (!focused_) return;
    // The state is settled before the bound methods run, so one that calls EndEdit again returns
    // at once.
    focused_ = false;
    selectAll_ = false;
    Input::Current().SetTextInputWanted(false);
    Show();
    InvokeAll(onEndEdit, gameObject().name.c_str());
}

void InputField::Type(std::string_view typed) {
    std::size_t i = 0;
    while (i < typed.size()) {
        const char c = typed[i];
        // Enter drops whatever follows it in the same typed text.
        if (c == '\n') {
            EndEdit();
            return;
        }
        if (c == '\b') {
            if (selectAll_) {
                text_.clear();
                caret_ = 0;
            } else if (caret_ > 0) {
                // The range runs between two character starts, so a multi-byte character goes as a
                // whole.
                const std::size_t from = ByteOf(text_, caret_ - 1), to = ByteOf(text_, caret_);
                text_.erase(from, to - from);
                --caret_;
            }
            selectAll_ = false;
            ++i;
            continue;
        }
        std::size_t next = i + 1;
        while (next < typed.size() && IsContinuation(static_cast<unsigned char>(typed[next]))) ++next;
        // Other control characters are skipped. The cast matters where char is signed: bytes from
        // 0x80 up would be negative and fail the test.
        if (static_cast<unsigned char>(c) >= 0x20) {
            if (selectAll_) {
                text_.clear();
                caret_ = 0;
                selectAll_ = false;
            }
            // Tested after the selection is cleared, so typing can still replace the text of a
            // full field.
            if (characterLimit <= 0 || CharacterCount(text_) < characterLimit) {
                text_.insert(ByteOf(text_, caret_), typed.substr(i, next - i));
                ++caret_;
            }
        }
        i = next;
    }
    Show();
}

void InputField::Update() {
    if (!focused_) return;
    Input& input = Input::Current();
    if (!input.textTyped().empty()) Type(input.textTyped());
    // A press that lands elsewhere ends the edit (presses on the field itself arrive as clicks).
    for (const Touch& touch : input.touchEvents())
        if (touch.phase == TouchPhase::Began) {
            // The canvas is as wide as the screen's shape makes it, not the reference 480.
            auto* box = gameObject().GetComponent<RectTransform>();
            const UiSystem* ui = UiSystem::Current();
            if (box && ui && !box->canvasRect().Contains(ui->CanvasFromWindow(touch.position))) EndEdit();
        }
    blink_ += engine().time().unscaledDeltaTime;
    // Visible for the first half second, hidden for the next: at 0.7 s the quotient is 1, which is
    // odd. focused_ is tested again because the steps above may have ended the edit.
    if (caret) caret->gameObject().SetActive(focused_ && static_cast<int>(blink_ / 0.5f) % 2 == 0);
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    // Without this the platform's text input would stay requested for a disabled field.
    if (focused_) EndEdit();
}

void InputField::Show() {
    if (textComponent) {
        textComponent->text = text_;
        // A selection shows as highlighted text.
        if (selectAll_ && !text_.empty()) textComponent->text = "<color=#2E8BFF>" + text_ + "</color>";
    }
    if (placeholder) placeholder->gameObject().SetActive(text_.empty() && !focused_);
    if (caret && !focused_) caret->gameObject().SetActive(false);
    if (caret && textComponent) {
        // After the caret's character: measured on the text before it.
        auto* caretBox = caret->gameObject().GetComponent<RectTransform>();
        if (caretBox) caretBox->anchoredPosition.x = textComponent->WidthOf(std::string_view(text_).substr(0, ByteOf(text_, caret_)));
    }
}

}  // namespace engine
