#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Sprite.h"

#include <string>

// An entry of a list on the character page: a click tells the page which entry it is, and the
// entry takes its chosen look; the page gives the others their normal look.
class ChangeImageClick : public engine::Behaviour<ChangeImageClick> {
public:
    std::string codeObject;           // the character's or board's code
    engine::Ref<engine::GameObject> page;  // the object of the page that is told
    engine::SpritePtr spriteFrontButton, spriteOriginButton;
    engine::Color colorFontButton{1, 1, 1, 1}, colorOriginButton{1, 1, 1, 1};

    // Sends `nameFunction` with codeObject to the page, then shows the chosen look.
    void ButtonClick(std::string nameFunction);
    void OpenImageFront();
    void CloseImageFront();
    bool front() const { return front_; }

    ZV_METHODS(ChangeImageClick, engine::Component, ZV_METHOD(ButtonClick))

private:
    void SetLook(const engine::SpritePtr& sprite, engine::Color color);
    bool front_ = false;
};
