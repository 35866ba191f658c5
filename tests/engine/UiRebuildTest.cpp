// The interface keeps its layout and its quads while nothing changes: a steady frame lays out
// and builds nothing, and every kind of change shows on the very frame it is made, exactly as
// an interface built with the change from the start shows it.
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/text/FontManifest.h"
#include "engine/text/TextSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// Keeps what the interface handed over last frame.
class KeepingBackend final : public engine::RenderBackend {
public:
    void SetTarget(const engine::RenderTarget&) override {}
    // A fresh frame wipes the list, so it holds the last frame alone. Anyone comparing two frames
    // must copy the list before ticking again.
    void BeginFrame(const engine::FrameSetup&) override { picture.clear(); }
    void SetMaterial(const engine::Material&) override {}
    void DrawMesh(const engine::MeshPtr&, const glm::mat4&) override {}
    void DrawQuads(const engine::Vertex*, std::size_t) override {}
    // Each batch adds one entry of eight figures, then one entry of nine figures for each corner
    // of its quads. The two lengths differ, so a batch can never pass for a corner, and a moved
    // batch boundary shows even when the corners stay as they were.
    void DrawUi(const engine::UiVertex* v, const engine::UiBatch* b, std::size_t count) override {
        for (std::size_t i = 0; i < count; ++i) {
            const engine::UiBatch& batch = b[i];
            picture.push_back({batch.quadCount, batch.clip, batch.clipX, batch.clipY, batch.clipWidth, batch.clipHeight,
                               batch.sprites.get(), batch.glyphs.get()});
            // Four corners a quad: a batch with firstQuad 2 and quadCount 3 covers vertices 8 to
            // 19.
            for (std::uint32_t q = batch.firstQuad * 4; q < (batch.firstQuad + batch.quadCount) * 4; ++q)
                picture.push_back({v[q].position.x, v[q].position.y, v[q].uv.x, v[q].uv.y, v[q].color.r, v[q].color.g,
                                   v[q].color.b, v[q].color.a, v[q].glyph});
        }
    }
    void EndFrame() override {}
    bool ReadPixels(engine::Texture&) override { return false; }

    // Every figure of the batches and their corners in drawing order.
    struct Entry {
        std::vector<double> values;
        // Takes the corners: nine floats widen to double without narrowing, so their braces pick
        // this constructor.
        Entry(std::initializer_list<double> v) : values(v) {}
        // Takes the batches: the two pointers don't convert to double, which rules out the list
        // constructor above. The addresses are kept as numbers, so a batch that switches to
        // another texture compares unequal even with the same geometry.
        Entry(std::uint32_t count, bool clip, int x, int y, int w, int h, const void* sprites, const void* glyphs)
            : values{double(count), double(clip), double(x), double(y), double(w), double(h),
                     double(reinterpret_cast<std::uintptr_t>(sprites)), double(reinterpret_cast<std::uintptr_t>(glyphs))} {}
        // Compares exactly, with no tolerance: kept quads and freshly built ones have to agree to
        // the last bit.
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> picture;
};

// The sprite shows a half by half part of its texture from uvMin: {0, 0} reaches to {0.5, 0.5},
// and {0.5, 0.5} to {1, 1}. Borders of 8 on a size of 32 leave a middle of 16 to stretch when
// sliced.
std::shared_ptr<engine::Sprite> MakeSprite(const char* name, Vector2 uvMin) {
    auto texture = std::make_shared<engine::Texture>();
    texture->name = name;
    texture->width = texture->height = 64;
    texture->pixels.assign(64 * 64 * 4, 255);
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->texture = texture;
    sprite->uvMin = uvMin;
    sprite->uvMax = uvMin + Vector2(0.5f);
    sprite->size = {32, 32};
    sprite->border = engine::Vector4(8);
    return sprite;
}

// Darkens the red of a graphic's corners: an effect with a field of its own.
class Shade : public engine::Behaviour<Shade>, public engine::IMeshEffect {
public:
    float red = 0.5f;
    // Notes the red it worked with, which is what Changed() compares against. The corners are
    // multiplied in place, so they must come freshly built: a second pass over the same ones would
    // turn 0.5 into 0.25.
    void ModifyMesh(engine::UiVertex* vertices, std::size_t count, const engine::Rect&) override {
        applied_ = red;
        for (std::size_t i = 0; i < count; ++i) vertices[i].color.r *= red;
    }
    // True from the moment the field is set until ModifyMesh has run with the new value. The
    // comparison can be exact because applied_ is a plain copy of red.
    bool Changed() const override { return red != applied_; }
    unsigned HookMask() const override { return 0; }

private:
    // Below any red used here, so the effect counts as changed until it has been applied once.
    float applied_ = -1.0f;
};

// One engine with an interface of every kind of part.
struct Stage {
    // Builds the same tree in the same order each time, so two stages given the same sprite and
    // the same change can be compared quad by quad. The input is one shared object, hence the
    // reset before anything listens to it.
    explicit Stage(const std::shared_ptr<engine::Sprite>& panelSprite) {
        engine::Input::Current().Reset();
        // The render system takes ownership on the next line; the raw pointer stays for reading
        // the picture and is good for as long as the renderer lives.
        backend = new KeepingBackend;
        renderer = std::make_unique<engine::RenderSystem>(engine, std::unique_ptr<engine::RenderBackend>(backend));
        ui = std::make_unique<engine::UiSystem>(engine);
        canvas = Make("Canvas", nullptr);
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::RectTransform>();
        overlay = Make("Overlay", nullptr);
        overlay->AddComponent<engine::Canvas>()->sortingOrder = 1;
        overlay->AddComponent<engine::RectTransform>();

        GameObject* safe = Make("Safe", canvas);
        safe->AddComponent<engine::RectTransform>();
        safe->AddComponent<engine::SafeArea>();
        panel = Picture("Panel", safe, {40, 100}, {400, 600});
        panel->sprite = panelSprite;
        panel->type = engine::Image::Type::Sliced;
        group = panel->gameObject().AddComponent<engine::CanvasGroup>();
        list = Box("List", &panel->gameObject(), {20, 100}, {360, 400});
        arranger = list->gameObject().AddComponent<engine::LayoutGroup>();
        arranger->spacing = 10;
        list->gameObject().AddComponent<engine::RectMask>();
        for (int i = 0; i < 3; ++i) {
            engine::Image* row = Picture("Row", &list->gameObject(), {0, 0}, {340, 80});
            // Green runs 0.4, 0.6, 0.8, so no two rows look alike and a swap of rows shows in the
            // corners' colours.
            row->color = {0.2f, 0.4f + 0.2f * i, 0.8f, 1.0f};
            rows.push_back(row);
            Label("Caption", &row->gameObject(), i == 1 ? "<color=#FFD000>Shop</color> 250" : "Continue");
        }
        rowElement = rows[1]->gameObject().AddComponent<engine::LayoutElement>();
        hidden = Picture("Hidden", &list->gameObject(), {0, 0}, {340, 40});
        // Switched off from the start, so that the "shown" case has something to bring up inside
        // the layout group.
        hidden->gameObject().SetActive(false);
        score = Label("Score", canvas, "Score 0");
        shaded = Picture("Shaded", canvas, {300, 700}, {60, 60});
        shade = shaded->gameObject().AddComponent<Shade>();
        timer = Picture("Timer", overlay, {10, 700}, {60, 60});
        timer->type = engine::Image::Type::Filled;
        timer->fillMethod = engine::Image::FillMethod::Radial360;
        timer->fillAmount = 0.6f;
        button = Picture("Button", overlay, {200, 20}, {120, 50})->gameObject().AddComponent<engine::Button>();
        plain = Make("Plain", canvas);  // no box: the layout passes it by
    }
    // Taken down in the reverse of the order they were built in: the interface, then the renderer,
    // and the engine last, as a member. The shared input is cleared so that no press carries over
    // to the next stage.
    ~Stage() {
        ui.reset();
        renderer.reset();
        engine::Input::Current().Reset();
    }

    GameObject* Make(const char* name, GameObject* parent) { return engine.CreateGameObject(name, parent); }
    engine::RectTransform* Box(const char* name, GameObject* parent, Vector2 position, Vector2 size) {
        auto* box = Make(name, parent)->AddComponent<engine::RectTransform>();
        box->Anchor({0, 0}, position, size);
        return box;
    }
    engine::Image* Picture(const char* name, GameObject* parent, Vector2 position, Vector2 size) {
        return Box(name, parent, position, size)->gameObject().AddComponent<engine::Image>();
    }
    engine::Text* Label(const char* name, GameObject* parent, const char* text) {
        auto* label = Box(name, parent, {10, 10}, {200, 40})->gameObject().AddComponent<engine::Text>();
        label->text = text;
        return label;
    }
    // The input moves to its new frame before the engine ticks, so the tick sees this frame's
    // presses.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine::Input::Current().NewFrame();
            engine.Tick(1.0f / 60.0f);
        }
    }
    // Refers to the live list, which the next frame clears: copy it to keep it.
    const std::vector<KeepingBackend::Entry>& picture() const { return backend->picture; }

    // Declared before the renderer and the interface, which are built on it, so it is destroyed
    // after them.
    engine::Engine engine;
    KeepingBackend* backend = nullptr;
    std::unique_ptr<engine::RenderSystem> renderer;
    std::unique_ptr<engine::UiSystem> ui;
    GameObject* canvas = nullptr;
    GameObject* overlay = nullptr;
    engine::Image* panel = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::RectTransform* list = nullptr;
    engine::LayoutGroup* arranger = nullptr;
    // Not owned: the objects belong to the engine. After the "destroyed" case rows[0] points to
    // nothing and must not be used.
    std::vector<engine::Image*> rows;
    engine::LayoutElement* rowElement = nullptr;
    engine::Image* hidden = nullptr;
    engine::Text* score = nullptr;
    engine::Image* shaded = nullptr;
    Shade* shade = nullptr;
    engine::Image* timer = nullptr;
    engine::Button* button = nullptr;
    GameObject* plain = nullptr;
};

class UiRebuildTest : public ::testing::Test {
protected:
    // The fonts are loaded once for the whole suite, from a reset text system, and shared by the
    // stages of all its tests.
    static void SetUpTestSuite() {
        engine::TextSystem::Current().Reset();
        std::string error;
        ASSERT_TRUE(engine::LoadFontManifest(engine::DefaultFontsFolder(), &error).has_value()) << error;
    }

    // Both stages of a comparison are handed this same sprite. The picture holds addresses, so two
    // sprites with equal contents but textures of their own would compare unequal.
    std::shared_ptr<engine::Sprite> panelSprite = MakeSprite("panel", {0, 0});
    std::shared_ptr<engine::Sprite> otherSprite = MakeSprite("other", {0.5f, 0.5f});
};

TEST_F(UiRebuildTest, SteadyFrameLaysOutNothingAndBuildsNothing) {
    Stage stage(panelSprite);
    stage.Frames(2);
    const auto picture = stage.picture();
    // Guards against a steady frame that is steady because nothing shows. The stage has 11 visible
    // graphics: the panel, three rows, three captions, the score, the shaded picture, the timer
    // and the button.
    ASSERT_GT(stage.ui->stats().graphics, 10);
    for (int frame = 0; frame < 5; ++frame) {
        stage.Frames(1);
        EXPECT_EQ(stage.ui->stats().boxesLaidOut, 0) << frame;
        EXPECT_EQ(stage.ui->stats().graphicsBuilt, 0) << frame;
        EXPECT_TRUE(stage.picture() == picture) << "the kept quads are still drawn, frame " << frame;
    }
}

TEST_F(UiRebuildTest, EveryKindOfChangeShowsOnTheFrameItIsMade) {
    using Change = std::function<void(Stage&)>;
    // How much is laid out again: nothing, the changed box's branch, or everything.
    enum class Layout { None, Branch, All };
    // One change and the work it may cost. The built count is checked just for Layout::None; where
    // boxes are laid out again, the number of graphics built is left open.
    struct Case {
        const char* what;
        Change change;
        Layout layout;
        int built = 1;  // without a layout only the changed graphics are built again: this many
        int frames = 1;
        // Brings an interface built afresh to the same state (the change itself by default).
        std::function<void(Stage& fresh, Stage& changed)> mirror = nullptr;
    };
    // A local copy, because a lambda can capture a local by value but not a member of the fixture.
    const engine::SpritePtr other = otherSprite;
    const Case cases[] = {
        {"text", [](Stage& s) { s.score->text = "Score 120"; }, Layout::None},
        {"language: text and font", [](Stage& s) {
             // Text and font change together and still cost one build, since both belong to the
             // same label.
             s.score->text = "スコア 120";
             s.score->font = "cjk-jp-body";
         }, Layout::None},
        {"rich text colour tag", [](Stage& s) { s.score->text = "<color=#FF0000>Score</color> 0"; }, Layout::None},
        {"text style", [](Stage& s) { s.score->fontSize = 30; }, Layout::None},
        {"colour", [](Stage& s) { s.rows[2]->color = {1, 0, 0, 1}; }, Layout::None},
        {"colour made fully transparent", [](Stage& s) { s.shaded->color.a = 0.0f; }, Layout::None, 0},
        {"sprite", [other](Stage& s) { s.panel->sprite = other; }, Layout::None},
        {"fill", [](Stage& s) { s.timer->fillAmount = 0.3f; }, Layout::None},
        {"effect", [](Stage& s) { s.shade->red = 0.25f; }, Layout::None},
        {"effect turned off", [](Stage& s) { s.shade->SetEnabled(false); }, Layout::None},
        {"graphic turned off", [](Stage& s) { s.rows[0]->SetEnabled(false); }, Layout::All},
        {"hidden", [](Stage& s) { s.rows[1]->gameObject().SetActive(false); }, Layout::All},
        {"shown", [](Stage& s) { s.hidden->gameObject().SetActive(true); }, Layout::All},
        {"branch hidden", [](Stage& s) { s.list->gameObject().SetActive(false); }, Layout::All},
        {"canvas turned off", [](Stage& s) { s.overlay->GetComponent<engine::Canvas>()->SetEnabled(false); }, Layout::All},
        {"canvas order", [](Stage& s) { s.overlay->GetComponent<engine::Canvas>()->sortingOrder = -1; }, Layout::All},
        {"position", [](Stage& s) { s.panel->GetComponent<engine::RectTransform>()->anchoredPosition.x += 15; }, Layout::Branch},
        {"transform position", [](Stage& s) { s.shaded->transform().localPosition.y -= 30; }, Layout::Branch},
        {"size", [](Stage& s) { s.panel->GetComponent<engine::RectTransform>()->sizeDelta.y = 500; }, Layout::Branch},
        {"anchor", [](Stage& s) {
             auto* box = s.score->GetComponent<engine::RectTransform>();
             // Both anchors go to the middle of the canvas, so the label keeps its size and moves
             // by half the canvas.
             box->anchorMin = box->anchorMax = {0.5f, 0.5f};
         }, Layout::Branch},
        {"pivot", [](Stage& s) { s.shaded->GetComponent<engine::RectTransform>()->pivot = {1, 1}; }, Layout::Branch},
        {"scale", [](Stage& s) { s.score->transform().localScale = Vector3(1.5f); }, Layout::Branch},
        {"turn", [](Stage& s) { s.shaded->transform().localRotation = engine::Euler({0, 0, 30}); }, Layout::Branch},
        {"group fade", [](Stage& s) { s.group->alpha = 0.5f; }, Layout::Branch},
        {"group faded out", [](Stage& s) { s.group->alpha = 0.0f; }, Layout::Branch},
        {"resized in its group", [](Stage& s) { s.rows[0]->GetComponent<engine::RectTransform>()->sizeDelta.y = 50; },
         Layout::Branch},
        {"layout spacing", [](Stage& s) { s.arranger->spacing = 2; }, Layout::Branch},
        {"layout element", [](Stage& s) { s.rowElement->preferredHeight = 120; }, Layout::Branch},
        {"mask turned off", [](Stage& s) { s.list->GetComponent<engine::RectMask>()->SetEnabled(false); }, Layout::Branch},
        {"button held down", [](Stage& s) {
             // Pressed directly rather than through the input, so the press is on the button
             // before the frame starts.
             s.button->OnPointerDown(engine::PointerEvent{});
         }, Layout::Branch},
        {"reparented", [](Stage& s) { s.shaded->transform().SetParent(&s.overlay->transform(), false); }, Layout::All},
        {"sibling order", [](Stage& s) { s.rows[2]->transform().SetAsFirstSibling(); }, Layout::All},
        {"added", [](Stage& s) { s.Picture("New", s.canvas, {0, 0}, {50, 50})->color = {0, 1, 0, 1}; }, Layout::All},
        {"graphic added", [](Stage& s) { s.list->gameObject().AddComponent<engine::Image>(); }, Layout::All},
        {"plain object made a box", [](Stage& s) {
             s.plain->AddComponent<engine::RectTransform>()->Anchor({0, 0}, {100, 20}, {30, 30});
             s.plain->AddComponent<engine::Image>();
         }, Layout::All},
        {"destroyed", [](Stage& s) { s.engine.DestroyImmediate(&s.rows[0]->gameObject()); }, Layout::All},
        {"screen size", [](Stage& s) { s.renderer->SetTarget({engine::RenderTarget::Kind::Screen, 480, 1040}); }, Layout::All},
        {"animation", [](Stage& s) {
             auto clip = std::make_shared<engine::AnimationClip>();
             clip->name = "pulse";
             clip->Key("", engine::CurveProperty::LocalScale, 0.0f, Vector3(1.0f));
             clip->Key("", engine::CurveProperty::LocalScale, 1.0f, Vector3(2.0f));
             auto* animation = s.score->gameObject().AddComponent<engine::Animation>();
             animation->AddClip(clip);
             animation->Play("pulse");
         }, Layout::Branch, 0, 5, [](Stage& fresh, Stage& changed) {
             // The fresh stage runs one frame, not five, so a clip started there would stand at
             // another moment. It is given the scale the clip has reached instead.
             fresh.score->transform().localScale = changed.score->transform().localScale;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new stage for each case, so no change builds on the one before.
        auto changed = std::make_unique<Stage>(panelSprite);
        changed->Frames(2);
        const auto before = changed->picture();
        const int graphics = changed->ui->stats().graphics;
        c.change(*changed);
        // One frame by default, which is what holds a change to showing on the frame it is made;
        // the animation gets five so that it has moved on from its first key.
        changed->Frames(c.frames);
        const auto after = changed->picture();
        const engine::UiStats work = changed->ui->stats();
        // Without this a change that does nothing would pass: before and after would both equal
        // the fresh picture.
        EXPECT_FALSE(after == before) << "the change does not show";
        if (c.layout == Layout::None) {
            EXPECT_EQ(work.boxesLaidOut, 0);
            EXPECT_EQ(work.graphicsBuilt, c.built) << "of " << graphics;
        } else {
            EXPECT_GT(work.boxesLaidOut, 0);
            // A branch must lay out fewer boxes than there are nodes, and a full layout no fewer.
            // The one comparison checks both: it is true for Branch and has to be false for All.
            EXPECT_EQ(work.boxesLaidOut < work.nodes, c.layout == Layout::Branch) << work.boxesLaidOut;
        }

        // Building it resets the shared input, which does no harm here, as the changed stage ticks
        // no more. That stage stays alive for the mirror to read from and keeps its picture in the
        // copy taken above.
        Stage fresh(panelSprite);
        if (c.mirror) {
            c.mirror(fresh, *changed);
        } else {
            c.change(fresh);
        }
        // A single frame, so the very first one of a new interface must already be complete.
        fresh.Frames(1);
        EXPECT_TRUE(after == fresh.picture()) << "not as an interface built with the change shows it";
    }
}

}  // namespace
