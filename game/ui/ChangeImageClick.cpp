/*
 * Reports a click to the page by method name, then switches the entry's sprite and colour.
 */
#include "game/ui/ChangeImageClick.h"

#include "engine/ui/Image.h"

void ChangeImageClick::ButtonClick(std::string nameFunction) {
    if (page) page->SendMessage(nameFunction, codeObject);
    // Comes after the message, so the chosen look wins even if the page resets its entries in
    // answer.
    OpenImageFront();
}

void ChangeImageClick::OpenImageFront() {
    front_ = true;
    SetLook(spriteFrontButton, colorFontButton);
}

void ChangeImageClick::CloseImageFront() {
    front_ = false;
    SetLook(spriteOriginButton, colorOriginButton);
}

void ChangeImageClick::SetLook(const engine::SpritePtr& sprite, engine::Color color) {
    auto* image = GetComponent<engine::Image>();
    if (!image) return;
    if (sprite) image->sprite = sprite;
    image->color = color;
}
