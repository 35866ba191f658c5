#pragma once
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <string_view>

// Small builders the page builders share, so that every page has the same look: palette,
// type sizes, button bodies and dialog frames. Positions and sizes are canvas units of the
// 480x800 reference screen.
namespace ui {

namespace palette {
inline constexpr engine::Color kInk{0.114f, 0.153f, 0.251f, 1.0f};      // #1D2740
inline constexpr engine::Color kWhite{1, 1, 1, 1};
inline constexpr engine::Color kGold{1.0f, 0.769f, 0.239f, 1.0f};       // #FFC43D
inline constexpr engine::Color kKeyBlue{0.247f, 0.663f, 0.961f, 1.0f};  // #3FA9F5
inline constexpr engine::Color kBoard{0.776f, 0.357f, 0.941f, 1.0f};    // #C65BF0
inline constexpr engine::Color kGreen{0.235f, 0.784f, 0.29f, 1.0f};     // #3CC84A
inline constexpr engine::Color kRed{0.941f, 0.282f, 0.282f, 1.0f};      // #F04848
inline constexpr engine::Color kBlue{0.18f, 0.545f, 1.0f, 1.0f};        // #2E8BFF
inline constexpr engine::Color kDim{0.04f, 0.06f, 0.12f, 0.55f};
}  // namespace palette

namespace size {
inline constexpr float kScore = 44, kCounter = 28, kButton = 26, kTitle = 32, kBody = 20, kSmall = 17;
}

// Which of a language's two faces a label uses: headings, numbers and buttons, or running text.
enum class Face { Heading, Body };

// The interface atlas' sprite of that name (null, and a log line, when there is none).
engine::SpritePtr Sprite(std::string_view name);
// The font of the current language for a face.
std::string FontFor(Face face);

// A box under `parent` (a RectTransform, no picture).
engine::GameObject* Box(const char* name, engine::GameObject* parent);
engine::RectTransform& BoxOf(engine::GameObject* object);
// A picture filling its box; sliced when the sprite has borders.
engine::Image* AddImage(engine::GameObject* object, std::string_view sprite, engine::Color color = palette::kWhite);
engine::GameObject* Picture(const char* name, engine::GameObject* parent, std::string_view sprite,
                            engine::Color color = palette::kWhite);

struct LabelStyle {
    float size = size::kBody;
    engine::Color color = palette::kWhite;
    Face face = Face::Heading;
    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter;
    bool overWorld = false;  // white over the bright world: an ink outline and shadow
    bool bestFit = true;
};
// A label filling its box.
engine::Text* Label(const char* name, engine::GameObject* parent, std::string text, const LabelStyle& style);
// The styles the pages use.
LabelStyle OnPanel(float size = size::kBody, Face face = Face::Body);
LabelStyle OverWorld(float size = size::kCounter);
LabelStyle OnButton(float size = size::kButton);

// A button of a given body ("button-yellow", "round-blue", ...), its click bound to `method`
// on `target` by name. The caption (if any) is its child "Text".
engine::Button* MakeButton(const char* name, engine::GameObject* parent, std::string_view body,
                           engine::GameObject* target, const char* method, std::string caption = {});
// A glyph icon centred on a button (child "Icon").
engine::Image* AddIcon(engine::GameObject* button, std::string_view sprite, float size,
                       engine::Color color = palette::kWhite, engine::Vector2 offset = {0.0f, 0.0f});
// A button's caption (its child "Text"), or null.
engine::Text* CaptionOf(engine::Button* button);

// A pill with an icon and a count over the world (the totals at the top of a page).
engine::Text* CounterPill(const char* name, engine::GameObject* parent, engine::Vector2 anchor, engine::Vector2 position,
                          float width, const char* icon, engine::Color countColor = palette::kWhite);

// The round red close button at a dialog panel's top right corner.
void CloseButton(engine::GameObject* panel, engine::GameObject* target, const char* method);

// A label on a dialog panel, placed from the panel's top centre.
engine::Text* PanelText(const char* name, engine::GameObject* parent, engine::Vector2 position, engine::Vector2 size,
                        float textSize, Face face, engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);

// A dialog: full-screen dim catching presses, a white panel "Panel" of `panelSize` in the
// middle, a title strip "Title" with its label "TextTitle", an animator opening on "TriOpen"
// (scale 80 % to 100 % with a slight overshoot) and closing on "TriClose" (then deactivating
// itself). Built inactive.
struct Dialog {
    engine::GameObject* root;
    engine::GameObject* panel;
    engine::Text* title;
};
Dialog MakeDialog(const char* name, engine::GameObject* parent, engine::Vector2 panelSize, std::string title);
engine::AnimatorControllerPtr DialogAnimator();

// A clip that scales the part at `path` ("" the object itself) evenly in x and y through
// (time, scale) keys; its length is the last key's time.
std::shared_ptr<engine::AnimationClip> ScaleClip(const char* name, const char* path, std::initializer_list<std::pair<float, float>> keys,
                                   engine::WrapMode wrap = engine::WrapMode::Once);

// A pill with an icon and a count over the world (the totals at a page's top); its count label.
engine::Text* CounterPill(const char* name, engine::GameObject* parent, engine::Vector2 anchor, engine::Vector2 position,
                          float width, const char* icon, engine::Color countColor);

// A round button in a page's bottom right corner: its object name, the method it calls, its glyph.
struct CornerButton {
    const char* name;
    const char* method;
    const char* glyph;
};

// A page's way out at its bottom: the round home button ("ButtonGoHome", calling
// ButtonGoHomeClick on `target`) and the play button ("ButtonPlay", ButtonPlayClick), with a
// round button in the other corner when given (the play button then narrower, centred); the
// play button's caption.
engine::Text* HomeAndPlayButtons(engine::GameObject* page, engine::GameObject* target,
                                 const CornerButton* corner = nullptr);

}  // namespace ui
