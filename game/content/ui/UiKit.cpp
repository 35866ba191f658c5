/*
 * Builds interface objects from shared parts, so callers receive buttons, labels, pills and
 * dialogs with their boxes, sprites, fonts and click bindings already set. Box creates an object
 * with its RectTransform; AddImage, Picture and Label fill it, and the larger builders combine
 * these and then place the result. Child names matter: CaptionOf looks for "Text", and the dialog
 * clips scale "Panel". Dialogs share one animator controller, built on first use.
 */
#include "game/content/ui/UiKit.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/content/ui/UiArt.h"
#include "game/localisation/AllLanguages.h"
#include "game/ui/DeactiveMessageBox.h"

namespace ui {

// A name the atlas lacks is logged and still returned as null, so callers must accept a null
// sprite.
engine::SpritePtr Sprite(std::string_view name) {
    engine::SpritePtr sprite = UiArt::Get(name);
    if (!sprite) engine::Log::Write("ui: the interface atlas has no picture named ", name);
    return sprite;
}

std::string FontFor(Face face) { return face == Face::Heading ? AllLanguages::HeadingFont() : AllLanguages::BodyFont(); }

engine::GameObject* Box(const char* name, engine::GameObject* parent) {
    engine::GameObject* object = engine::Engine::Current()->CreateGameObject(name, parent);
    object->AddComponent<engine::RectTransform>();
    return object;
}

// Adds the transform when the object has none, so callers can chain on the reference without a
// null check.
engine::RectTransform& BoxOf(engine::GameObject* object) {
    auto* box = object->GetComponent<engine::RectTransform>();
    return box ? *box : *object->AddComponent<engine::RectTransform>();
}

engine::Image* AddImage(engine::GameObject* object, std::string_view sprite, engine::Color color) {
    auto* image = object->AddComponent<engine::Image>();
    // An empty name skips the lookup and its log line, leaving a plain coloured image; the
    // dialog's dim is made this way.
    if (!sprite.empty()) image->sprite = Sprite(sprite);
    image->color = color;
    // Needs the sprite assigned first, because its border decides the type. A zero border or a
    // missing sprite leaves the image's default type.
    if (image->sprite && image->sprite->border != engine::Vector4(0.0f)) image->type = engine::Image::Type::Sliced;
    return image;
}

engine::GameObject* Picture(const char* name, engine::GameObject* parent, std::string_view sprite, engine::Color color) {
    engine::GameObject* object = Box(name, parent);
    engine::Image* image = AddImage(object, sprite, color);
    // Decoration must not take presses meant for what it sits on, such as the button under an
    // icon. MakeDialog turns this back on for the panel body.
    image->raycastTarget = false;
    return object;
}

engine::Text* Label(const char* name, engine::GameObject* parent, std::string text, const LabelStyle& style) {
    engine::GameObject* object = Box(name, parent);
    // The label starts out filling its parent; callers that want insets or a fixed place set the
    // box again after Label returns.
    BoxOf(object).Stretch();
    auto* label = object->AddComponent<engine::Text>();
    label->text = std::move(text);
    label->fontSize = style.size;
    label->color = style.color;
    label->font = FontFor(style.face);
    label->alignment = style.alignment;
    label->bestFit = style.bestFit;
    // The smallest best-fit size never exceeds the nominal one: size 20 may shrink to 16, while
    // size 12 stays at 12.
    label->minSize = std::min(16.0f, style.size);
    if (style.overWorld) {
        // The threshold falls between the shared sizes: kTitle (32) gets the 3-unit outline,
        // kCounter (28) the 2-unit one.
        label->outlineWidth = style.size >= 30 ? 3.0f : 2.0f;
        label->outlineColor = palette::kInk;
        label->shadowOffset = {0.0f, 3.0f};
        label->shadowColor = {palette::kInk.r, palette::kInk.g, palette::kInk.b, 0.7f};
    }
    return label;
}

LabelStyle OnPanel(float size, Face face) {
    LabelStyle s;
    s.size = size;
    s.color = palette::kInk;
    s.face = face;
    return s;
}

LabelStyle OverWorld(float size) {
    LabelStyle s;
    s.size = size;
    s.overWorld = true;
    return s;
}

LabelStyle OnButton(float size) {
    LabelStyle s;
    s.size = size;
    s.overWorld = false;
    s.color = palette::kWhite;
    // A dark edge keeps white captions readable on the yellow body.
    return s;
}

engine::Button* MakeButton(const char* name, engine::GameObject* parent, std::string_view body,
                           engine::GameObject* target, const char* method, std::string caption) {
    engine::GameObject* object = Box(name, parent);
    AddImage(object, body);
    auto* button = object->AddComponent<engine::Button>();
    // With either argument null the button is still built, just without a click binding.
    if (target && method) button->Bind(target, method);
    if (!caption.empty()) {
        engine::Text* text = Label("Text", object, std::move(caption), OnButton());
        // OnButton leaves overWorld off, so Label draws no outline; captions get this softer,
        // half-transparent one here instead.
        text->outlineWidth = 2.0f;
        text->outlineColor = {palette::kInk.r, palette::kInk.g, palette::kInk.b, 0.55f};
        BoxOf(&text->gameObject()).Stretch({0, 0}, {1, 1}, {12.0f, 8.0f, 12.0f, 4.0f});
    }
    return button;
}

engine::Image* AddIcon(engine::GameObject* button, std::string_view sprite, float size, engine::Color color,
                       engine::Vector2 offset) {
    engine::GameObject* icon = Picture("Icon", button, sprite, color);
    BoxOf(icon).Anchor({0.5f, 0.5f}, offset, {size, size});
    auto* image = icon->GetComponent<engine::Image>();
    // The box is square, so a glyph that is not square would be distorted without this.
    image->preserveAspect = true;
    return image;
}

engine::Text* CaptionOf(engine::Button* button) {
    // Looks at direct children only and takes the first match, so it depends on the name
    // MakeButton gives the caption.
    for (engine::Transform* child : button->transform().children())
        if (child->gameObject().name == "Text") return child->gameObject().GetComponent<engine::Text>();
    return nullptr;
}

void CloseButton(engine::GameObject* panel, engine::GameObject* target, const char* method) {
    engine::Button* close = MakeButton("ButtonClose", panel, "round-red", target, method);
    BoxOf(&close->gameObject()).Anchor({1.0f, 1.0f}, {-4.0f, -4.0f}, {52.0f, 52.0f});
    AddIcon(&close->gameObject(), "close-glyph", 26.0f);
}

engine::Text* PanelText(const char* name, engine::GameObject* parent, engine::Vector2 position, engine::Vector2 size,
                        float textSize, Face face, engine::TextAnchor alignment) {
    LabelStyle style = OnPanel(textSize, face);
    style.alignment = alignment;
    engine::Text* label = Label(name, parent, {}, style);
    // Replaces the full stretch set by Label, so it has to come after it. Positive y points up
    // from the panel's top edge, so text inside the panel needs a negative y.
    BoxOf(&label->gameObject()).Anchor({0.5f, 1.0f}, position, size);
    return label;
}

std::shared_ptr<engine::AnimationClip> ScaleClip(const char* name, const char* path, std::initializer_list<std::pair<float, float>> keys,
                                   engine::WrapMode wrap) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = name;
    clip->wrapMode = wrap;
    clip->length = 0.0f;
    for (auto [t, scale] : keys) {
        clip->Key(path, engine::CurveProperty::LocalScale, t, engine::Vector3(scale, scale, 1.0f));
        // Takes the latest time whatever the key order: 0, 0.16 and 0.23 give 0.23. An empty list
        // leaves the length at 0.
        clip->length = std::max(clip->length, t);
    }
    return clip;
}

engine::AnimatorControllerPtr DialogAnimator() {
    // Built once and shared by every dialog, so a change to it affects them all.
    static const engine::AnimatorControllerPtr controller = [] {
        auto scaleClip = [](const char* name, std::initializer_list<std::pair<float, float>> keys) {
            return ScaleClip(name, "Panel", keys);
        };
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "Dialog";
        c->AddState("Idle");
        // The panel grows from 0.8 to 1.04 at time 0.16 and settles at 1 by 0.23; the sound event
        // fires at the start.
        c->AddState("Open", scaleClip("DialogOpen", {{0.0f, 0.8f}, {0.16f, 1.04f}, {0.23f, 1.0f}})).AddEvent(0.0f, "PlayAudioShow");
        c->AddState("Shown", scaleClip("DialogShown", {{0.0f, 1.0f}, {0.1f, 1.0f}}), 1.0f, true);
        // The event sits on the last key, so the box is deactivated only after the shrink has
        // played. If the clip's length changes, move the event with it.
        c->AddState("Close", scaleClip("DialogClose", {{0.0f, 1.0f}, {0.15f, 0.85f}})).AddEvent(0.15f, "DeactiveBox");
        // Starting from any state lets a dialog open again while it is closing; TriClose likewise
        // works before the opening has finished.
        c->AddAnyStateTransition("Open").OnTrigger("TriOpen");
        c->AddTransition("Open", "Shown").AtExitTime(1.0f);
        c->AddAnyStateTransition("Close").OnTrigger("TriClose");
        c->SetEntryState("Idle");
        return engine::AnimatorControllerPtr(c);
    }();
    return controller;
}

Dialog MakeDialog(const char* name, engine::GameObject* parent, engine::Vector2 panelSize, std::string title) {
    engine::GameObject* root = Box(name, parent);
    BoxOf(root).Stretch();
    // Switched off before its children and components are added, so the whole dialog is assembled
    // under an inactive root.
    root->SetActive(false);
    // The dim catches every press: nothing behind an open dialog reacts.
    engine::GameObject* dim = Box("Dim", root);
    BoxOf(dim).Stretch();
    AddImage(dim, "", palette::kDim);

    engine::GameObject* panel = Box("Panel", root);
    BoxOf(panel).Anchor({0.5f, 0.5f}, {0.0f, 0.0f}, panelSize);
    engine::GameObject* body = Picture("Body", panel, "panel");
    // The picture's shadow reaches outside the panel's box.
    BoxOf(body).Stretch({0, 0}, {1, 1},
                        {-UiArt::kPanelShadow.x, -UiArt::kPanelShadow.y, -UiArt::kPanelShadow.z, -UiArt::kPanelShadow.w});
    // Undoes Picture's setting, so the panel's face takes presses itself.
    body->GetComponent<engine::Image>()->raycastTarget = true;

    engine::GameObject* strip = Picture("Title", panel, "panel-header");
    // The strip is 30 units short of the panel on each side and raised 22 above its top edge; a
    // 420-wide panel gets a 360-wide strip.
    BoxOf(strip).Anchor({0.5f, 1.0f}, {0.0f, 22.0f}, {panelSize.x - 60.0f, 60.0f});
    engine::Text* titleText = Label("TextTitle", strip, std::move(title), OverWorld(size::kTitle));
    BoxOf(&titleText->gameObject()).Stretch({0, 0}, {1, 1}, {14.0f, 6.0f, 14.0f, 6.0f});

    auto* animator = root->AddComponent<engine::Animator>();
    // Unscaled time keeps dialogs opening and closing while the game's time scale is zero.
    animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    animator->SetController(DialogAnimator());
    root->AddComponent<DeactiveMessageBox>();
    return {root, panel, titleText};
}

// A pill with an icon and a count over the world (the totals at the top).
engine::Text* CounterPill(const char* name, engine::GameObject* parent, engine::Vector2 anchor, engine::Vector2 position, float width,
                          const char* icon, engine::Color countColor) {
    engine::GameObject* pill = Picture(name, parent, "pill");
    BoxOf(pill).Anchor(anchor, position, {width, 46.0f});
    // The offset runs from the pill's centre, so the icon's middle lands 24 units from the left
    // edge at any width. At 40 wide it covers 4 to 44, and the count's box starts at 48.
    AddIcon(pill, icon, 40.0f, palette::kWhite, {-width * 0.5f + 24.0f, 1.0f});
    LabelStyle style = OverWorld(size::kCounter - 4);
    style.alignment = engine::TextAnchor::MiddleLeft;
    style.color = countColor;
    engine::Text* count = Label("Count", pill, "0", style);
    BoxOf(&count->gameObject()).Stretch({0, 0}, {1, 1}, {48.0f, 2.0f, 12.0f, 2.0f});
    return count;
}

engine::Text* HomeAndPlayButtons(engine::GameObject* page, engine::GameObject* target, const CornerButton* corner) {
    constexpr float kMargin = 16.0f;
    engine::Button* home = MakeButton("ButtonGoHome", page, "round-blue", target, "ButtonGoHomeClick");
    BoxOf(&home->gameObject()).Anchor({0.0f, 0.0f}, {kMargin + 8.0f, kMargin + 4.0f}, {72.0f, 72.0f});
    AddIcon(&home->gameObject(), "home-glyph", 42.0f);
    if (corner) {
        engine::Button* other = MakeButton(corner->name, page, "round-yellow", target, corner->method);
        BoxOf(&other->gameObject()).Anchor({1.0f, 0.0f}, {-kMargin - 8.0f, kMargin + 4.0f}, {72.0f, 72.0f});
        AddIcon(&other->gameObject(), corner->glyph, 42.0f);
    }
    // The single space is deliberate: an empty caption would create no "Text" child, CaptionOf
    // would return null, and the lines below would dereference it. The caller sets the real text
    // through the returned label.
    engine::Button* play = MakeButton("ButtonPlay", page, "button-yellow", target, "ButtonPlayClick", " ");
    // Without a corner button, the play button is 20 units wider and shifted 30 to the right, away
    // from the home button.
    BoxOf(&play->gameObject())
        .Anchor({0.5f, 0.0f}, {corner ? 0.0f : 30.0f, kMargin}, {corner ? 250.0f : 270.0f, 80.0f});
    AddIcon(&play->gameObject(), "play-glyph", 40.0f, palette::kWhite, {-96.0f, 2.0f});
    engine::Text* caption = CaptionOf(play);
    caption->fontSize = size::kTitle;
    // The left inset keeps the caption clear of the icon, which ends 49 units from the left edge
    // on the 250-wide button and 59 on the 270-wide one.
    BoxOf(&caption->gameObject()).Stretch({0, 0}, {1, 1}, {56.0f, 6.0f, 12.0f, 10.0f});
    return caption;
}

}  // namespace ui
