// The interface toolkit driven as the game drives it: an engine ticking frames, the renderer
// on the null backend, presses injected in reference-screen coordinates.
#include "bench/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/text/FontManifest.h"
#include "engine/text/TextSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Rect;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector4;

constexpr float kFrame = 1.0f / 60.0f;

// The null backend's counting, keeping what the interface handed over.
class CapturingBackend final : public engine::RenderBackend {
public:
    void SetTarget(const engine::RenderTarget&) override {}
    // Clearing keeps the vectors' capacity, so once they have grown, frames of the same size are
    // captured without allocating. The test that counts allocations depends on it.
    void BeginFrame(const engine::FrameSetup&) override {
        stats_ = {};
        vertices.clear();
        batches.clear();
    }
    void SetMaterial(const engine::Material&) override {}
    void DrawMesh(const engine::MeshPtr&, const glm::mat4&) override { ++stats_.drawCalls; }
    void DrawQuads(const engine::Vertex*, std::size_t) override { ++stats_.drawCalls; }
    void DrawUi(const engine::UiVertex* v, const engine::UiBatch* b, std::size_t count) override {
        std::size_t quads = 0;
        for (std::size_t i = 0; i < count; ++i) {
            // An empty batch costs no draw call and isn't counted, though it is still captured
            // below with the others.
            if (b[i].quadCount == 0) continue;
            ++stats_.drawCalls;
            ++stats_.uiDrawCalls;
            stats_.uiQuads += static_cast<int>(b[i].quadCount);
            // The end of the furthest quad in use decides how many vertices are copied: batches of
            // 3 quads from 0 and 2 quads from 3 give 5 quads, so 20 vertices.
            quads = std::max<std::size_t>(quads, b[i].firstQuad + b[i].quadCount);
        }
        if (capture) {
            vertices.assign(v, v + quads * 4);
            batches.assign(b, b + count);
        }
    }
    void EndFrame() override {}
    bool ReadPixels(engine::Texture&) override { return false; }

    // Turned off, the backend goes on counting but keeps no vertices or batches.
    bool capture = true;
    std::vector<engine::UiVertex> vertices;
    std::vector<engine::UiBatch> batches;
};

// Counts what the interface calls on it by name, and where the trigger's press was.
class Receiver : public engine::Behaviour<Receiver> {
public:
    void Clicked() { ++clicks; }
    void Changed() { ++changes; }
    void Ended() { ++ends; }
    // The event is read while the call is running, which gives each entry the position of the
    // press that caused it.
    void Down() { log.push_back({'d', engine::EventTrigger::current().position}); }
    void Hold() { log.push_back({'h', engine::EventTrigger::current().position}); }
    void Up() { log.push_back({'u', engine::EventTrigger::current().position}); }
    // The names under which the interface finds these methods: buttons and triggers are bound with
    // strings such as "Clicked", so a new handler needs its entry here too.
    ZV_METHODS(Receiver, engine::Component, ZV_METHOD(Clicked), ZV_METHOD(Changed), ZV_METHOD(Ended), ZV_METHOD(Down),
               ZV_METHOD(Hold), ZV_METHOD(Up))

    struct Entry {
        // 'd' for down, 'h' for hold, 'u' for up.
        char kind;
        Vector2 position;
    };
    int clicks = 0;
    int changes = 0;
    int ends = 0;
    std::vector<Entry> log;
};

// Opaque white, four bytes a pixel. Each call makes a texture of its own, and sprites on different
// textures can't share a batch.
std::shared_ptr<engine::Texture> MakeTexture(const char* name) {
    auto texture = std::make_shared<engine::Texture>();
    texture->name = name;
    texture->width = texture->height = 64;
    texture->pixels.assign(64 * 64 * 4, 255);
    return texture;
}

// Bounds of a run of vertices, back in canvas units (y up).
struct Quad {
    // In the order of the captured vertices: for an unturned picture corner 0 is the bottom left
    // and corner 2 the top right.
    Vector2 corner[4];
};

class UiToolkitTest : public zvtest::EngineTest {
protected:
    // The render system owns the backend; the raw pointer is for reading what was captured. The
    // interface comes after the renderer and the canvas last, once there is something to show it.
    UiToolkitTest() {
        engine::Input::Current().Reset();
        backend = new CapturingBackend;
        renderer = std::make_unique<engine::RenderSystem>(engine, std::unique_ptr<engine::RenderBackend>(backend));
        ui = std::make_unique<engine::UiSystem>(engine);
        canvas = MakeCanvas("Canvas");
    }
    // The interface goes first, then the renderer, both before the base class gives up the engine.
    // Clearing the shared input drops fingers that a test has left down.
    ~UiToolkitTest() override {
        ui.reset();
        renderer.reset();
        engine::Input::Current().Reset();
    }

    // The order is set as the canvas is made; canvases with a higher one are drawn later and so
    // lie on top.
    engine::GameObject* MakeCanvas(std::string name, int order = 0) {
        engine::GameObject* object = Make(std::move(name));
        object->AddComponent<engine::Canvas>()->sortingOrder = order;
        object->AddComponent<engine::RectTransform>();
        return object;
    }
    // A box at a point of its parent, pivot there too.
    engine::RectTransform* Box(const char* name, engine::GameObject* parent, Vector2 anchor, Vector2 position,
                               Vector2 size) {
        auto* box = Make(name, parent)->AddComponent<engine::RectTransform>();
        // One point serves as both anchors and as the pivot, so an anchor of {0, 0} puts the box's
        // bottom left corner at the position, and {0.5, 0.5} its centre.
        box->Anchor(anchor, position, size);
        return box;
    }
    engine::Image* Picture(const char* name, engine::GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size) {
        return Box(name, parent, anchor, position, size)->gameObject().AddComponent<engine::Image>();
    }
    // Takes the centre, unlike Picture, and turns it into the bottom left corner: a centre of
    // (240, 400) with size 100 x 100 starts at (190, 350). The point is relative to the parent.
    // The receiver must outlive any click.
    engine::Button* MakeButton(const char* name, engine::GameObject* parent, Vector2 centre, Vector2 size,
                               Receiver* receiver) {
        engine::Image* body = Picture(name, parent, {0, 0}, centre - size * 0.5f, size);
        auto* button = body->gameObject().AddComponent<engine::Button>();
        button->Bind(&receiver->gameObject(), "Clicked");
        return button;
    }
    Receiver* MakeReceiver() { return Make("Receiver")->AddComponent<Receiver>(); }

    // Touches and text are injected before this call: the input turns to its new frame first, and
    // the tick then works on what was injected.
    void Frame() {
        engine::Input::Current().NewFrame();
        engine.Tick(kFrame);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // Presses at canvas points (y up) of a 480 x 800 canvas unless told the canvas width.
    Vector2 Screen(Vector2 canvasPoint) const {
        // The size comes from the interface, so after SetTargetSize a layout or a frame has to run
        // before points are converted.
        const Vector2 size = ui->canvasSize();
        // Goes by shares of the screen, with y turned over: on a canvas 800 high a point at y 700
        // lies (800 - 700) / 800, an eighth of the way down the reference screen.
        return {canvasPoint.x / size.x * engine::Input::kReferenceWidth,
                (size.y - canvasPoint.y) / size.y * engine::Input::kReferenceHeight};
    }
    void Touch(TouchPhase phase, Vector2 canvasPoint, int finger = 0) {
        const Vector2 s = Screen(canvasPoint);
        engine::Input::Current().InjectTouch(phase, s.x, s.y, finger);
    }
    // Down and up fall on separate frames, so the button is seen held for one frame before the
    // finger lifts.
    void Tap(Vector2 canvasPoint) {
        Touch(TouchPhase::Began, canvasPoint);
        Frame();
        Touch(TouchPhase::Ended, canvasPoint);
        Frame();
    }
    // Moves a held finger from `from` to `to` over `frames` frames.
    void Drag(Vector2 from, Vector2 to, int frames, int finger = 0) {
        // Starts at step 1, as the finger already rests at `from`, and ends exactly on `to`: 350
        // to 450 over 10 frames gives 360, 370 and so on up to 450. The caller presses beforehand
        // and releases afterwards.
        for (int i = 1; i <= frames; ++i) {
            Touch(TouchPhase::Moved, from + (to - from) * (static_cast<float>(i) / frames), finger);
            Frame();
        }
    }

    // The quads drawn last frame, in canvas units.
    std::vector<Quad> Quads() const {
        std::vector<Quad> quads;
        const float ppu = ui->pixelsPerUnit();
        const float height = ui->canvasSize().y;
        // Four vertices make a quad; the bound keeps an incomplete last group from being read.
        for (std::size_t i = 0; i + 3 < backend->vertices.size(); i += 4) {
            Quad q;
            for (int c = 0; c < 4; ++c) {
                const Vector2 p = backend->vertices[i + c].position;
                // From target pixels with y down to canvas units with y up: at 4 pixels a unit on
                // a canvas 800 high, pixel row 2880 is 800 - 720 = 80.
                q.corner[c] = {p.x / ppu, height - p.y / ppu};
            }
            quads.push_back(q);
        }
        return quads;
    }
    static Rect Bounds(const std::vector<Quad>& quads) {
        // Starts inside out, so the first corner sets both ends. No quads at all leaves min at 1e9
        // and max at -1e9, so make sure something was drawn before trusting the result.
        Rect r{Vector2(1e9f), Vector2(-1e9f)};
        for (const Quad& q : quads)
            for (const Vector2& p : q.corner) {
                r.min = glm::min(r.min, p);
                r.max = glm::max(r.max, p);
            }
        return r;
    }
    // Sums half the cross product of each edge's ends: a 10 x 10 square at the origin gives 0 + 50
    // + 50 + 0 = 100. The sign is dropped at the very end, so the quads must all wind the same way
    // or they cancel out, and overlapping quads count twice.
    static float Area(const std::vector<Quad>& quads) {
        float area = 0.0f;
        for (const Quad& q : quads)
            for (int i = 0; i < 4; ++i) {
                const Vector2 a = q.corner[i], b = q.corner[(i + 1) % 4];
                area += (a.x * b.y - b.x * a.y) * 0.5f;
            }
        return std::abs(area);
    }
    // A hundredth of a canvas unit of slack, for the rounding between units and pixels.
    static void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
        EXPECT_NEAR(actual.min.x, expected.min.x, 0.01f) << what;
        EXPECT_NEAR(actual.min.y, expected.min.y, 0.01f) << what;
        EXPECT_NEAR(actual.max.x, expected.max.x, 0.01f) << what;
        EXPECT_NEAR(actual.max.y, expected.max.y, 0.01f) << what;
    }
    // A failed ASSERT here ends this helper but not the test that called it, which runs on without
    // the fonts.
    static void LoadFonts() {
        // Fresh glyph pages: what earlier tests rasterised does not spill onto a second one.
        engine::TextSystem::Current().Reset();
        std::string error;
        ASSERT_TRUE(engine::LoadFontManifest(engine::DefaultFontsFolder(), &error).has_value()) << error;
    }
    // The box is a fixed 200 x 40 whatever the text, so a label's place doesn't depend on the
    // font.
    engine::Text* Label(const char* name, engine::GameObject* parent, Vector2 position, const char* text) {
        auto* label = Box(name, parent, {0, 0}, position, {200, 40})->gameObject().AddComponent<engine::Text>();
        label->text = text;
        return label;
    }

    CapturingBackend* backend = nullptr;
    std::unique_ptr<engine::RenderSystem> renderer;
    std::unique_ptr<engine::UiSystem> ui;
    engine::GameObject* canvas = nullptr;
};

// ---- boxes

TEST_F(UiToolkitTest, AnchorsPivotSizeAndPositionPlaceTheBox) {
    // The centred case, traced: the anchor point is (240, 400), the position moves the pivot to
    // (250, 420), and half the size of 100 x 50 back from there is (200, 395). Where the anchors
    // differ, sizeDelta is added to the distance between them: the strip is 480 - 20 = 460 wide
    // and 0 + 60 high.
    const struct {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, position;
        Rect expected;
    } cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {10, 20}, {{200, 395}, {300, 445}}},
        {"bottom left corner", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {5, 5}, {{5, 5}, {15, 15}}},
        {"top right corner", {1, 1}, {1, 1}, {1, 1}, {50, 50}, {-10, -10}, {{420, 740}, {470, 790}}},
        {"pivot apart from the anchor", {0.5f, 0}, {0.5f, 0}, {1, 0}, {40, 20}, {0, 0}, {{200, 0}, {240, 20}}},
        {"a strip along the top", {0, 1}, {1, 1}, {0.5f, 1}, {-20, 60}, {0, -5}, {{10, 735}, {470, 795}}},
        {"stretched, narrower by sizeDelta", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-80, -100}, {0, 0}, {{40, 50}, {440, 750}}},
    };
    std::vector<engine::RectTransform*> boxes;
    for (const auto& c : cases) {
        auto* box = Make(c.what, canvas)->AddComponent<engine::RectTransform>();
        box->anchorMin = c.anchorMin;
        box->anchorMax = c.anchorMax;
        box->pivot = c.pivot;
        box->sizeDelta = c.sizeDelta;
        box->anchoredPosition = c.position;
        boxes.push_back(box);
    }
    auto* insets = Make("insets", canvas)->AddComponent<engine::RectTransform>();
    // Insets run left, bottom, right, top: on a 480 x 800 canvas that leaves x from 10 to 480 - 30
    // = 450 and y from 20 to 800 - 40 = 760.
    insets->Stretch({0, 0}, {1, 1}, Vector4(10, 20, 30, 40));
    // A child of a box is placed in that box, not in the canvas.
    auto* inner = Make("inner", &insets->gameObject())->AddComponent<engine::RectTransform>();
    // The lower right quarter of a 440 x 740 parent runs from (230, 20) to (450, 390); the inset
    // of 5 on each side gives (235, 25) to (445, 385).
    inner->Stretch({0.5f, 0}, {1, 0.5f}, Vector4(5));
    // Lays out without ticking a frame, which is enough to read rectangles.
    ui->LayoutNow();
    for (std::size_t i = 0; i < boxes.size(); ++i) ExpectRect(boxes[i]->canvasRect(), cases[i].expected, cases[i].what);
    ExpectRect(insets->canvasRect(), {{10, 20}, {450, 760}}, "insets");
    ExpectRect(inner->canvasRect(), {{235, 25}, {445, 385}}, "inner");
}

TEST_F(UiToolkitTest, TransformOffsetsAndScalesTheBoxAboutItsPivot) {
    // The local position moves the pivot and isn't itself scaled. "Moved and doubled" puts the
    // pivot at 240 + 10 = 250 and reaches 200 to either side, so from 50 to 450. The child is
    // scaled along with its parent, from 20 to 40 units.
    const struct {
        const char* what;
        Vector2 pivot;
        float scale;
        Vector2 move;
        Rect parent, child;
    } cases[] = {
        // Parent 200 x 200 with its pivot at the canvas centre; the child is its bottom left 20 x 20.
        {"unscaled", {0.5f, 0.5f}, 1.0f, {0, 0}, {{140, 300}, {340, 500}}, {{140, 300}, {160, 320}}},
        {"doubled about the centre", {0.5f, 0.5f}, 2.0f, {0, 0}, {{40, 200}, {440, 600}}, {{40, 200}, {80, 240}}},
        {"halved about the bottom left", {0, 0}, 0.5f, {0, 0}, {{240, 400}, {340, 500}}, {{240, 400}, {250, 410}}},
        {"moved by the local position", {0.5f, 0.5f}, 1.0f, {15, -5}, {{155, 295}, {355, 495}}, {{155, 295}, {175, 315}}},
        {"moved and doubled", {0.5f, 0.5f}, 2.0f, {10, 0}, {{50, 200}, {450, 600}}, {{50, 200}, {90, 240}}},
    };
    for (const auto& c : cases) {
        auto* parent = Box(c.what, canvas, {0.5f, 0.5f}, {0, 0}, {200, 200});
        // Changing the pivot alone leaves the position at the canvas centre, so a pivot of {0, 0}
        // has the box grow up and to the right from there: at half size from (240, 400) to (340,
        // 500).
        parent->pivot = c.pivot;
        parent->transform().localScale = engine::Vector3(c.scale, c.scale, 1.0f);
        parent->transform().localPosition = engine::Vector3(c.move.x, c.move.y, 0.0f);
        auto* child = Box("child", &parent->gameObject(), {0, 0}, {0, 0}, {20, 20});
        ui->LayoutNow();
        ExpectRect(parent->canvasRect(), c.parent, std::string(c.what) + ": parent");
        ExpectRect(child->canvasRect(), c.child, std::string(c.what) + ": child");
        // Taken away before the next case, so the canvas holds one parent at a time.
        engine.DestroyImmediate(&parent->gameObject());
    }
}

TEST_F(UiToolkitTest, TurnedBoxDrawsAndTakesPressesWhereItPoints) {
    // A 100 x 20 arrow about the canvas centre pointing right unturned; a child at its tip.
    const Vector2 centre{240, 400};
    const struct {
        const char* what;
        float degrees;  // about the screen's normal, counter-clockwise
        Vector2 tip;    // where the arrow's tip points from the centre
        bool coversUnturnedTip;
    } cases[] = {
        {"unturned", 0.0f, {1, 0}, true},
        {"a quarter turn: up", 90.0f, {0, 1}, false},
        {"a half turn: left", 180.0f, {-1, 0}, true},
        {"a quarter turn back: down", -90.0f, {0, -1}, false},
        {"tilted", 30.0f, {0.8660254f, 0.5f}, false},
    };
    for (const auto& c : cases) {
        Receiver* receiver = MakeReceiver();
        engine::Button* arrow = MakeButton(c.what, canvas, centre, {100, 20}, receiver);
        auto& box = *arrow->gameObject().GetComponent<engine::RectTransform>();
        // MakeButton leaves the pivot at the bottom left corner, and the box would turn about
        // that. With the pivot in the middle, the position has to become the centre as well, or
        // the box would shift by half its size.
        box.pivot = {0.5f, 0.5f};
        box.anchoredPosition = centre;
        box.transform().SetLocalEulerAngles({0.0f, 0.0f, c.degrees});
        // Anchor and pivot both lie on the middle of the arrow's right edge, so the 10 unit box
        // reaches inwards and its centre is 50 - 5 = 45 units from the arrow's centre. It has no
        // graphic, which is why one quad is expected in all.
        auto* tip = Box("tip", &arrow->gameObject(), {1, 0.5f}, {0, 0}, {10, 10});
        Frame();

        // Drawn turned: every corner of the arrow's quad is a turned corner of its box.
        const std::vector<Quad> quads = Quads();
        ASSERT_EQ(quads.size(), 1u) << c.what;
        // The arrow's two half extents as vectors: 50 units towards the tip, and 10 units at right
        // angles to it.
        const Vector2 along = c.tip * 50.0f, across = Vector2(-c.tip.y, c.tip.x) * 10.0f;
        // In the arrow's own directions each corner is 50 along and 10 across. The absolute value
        // lets the four corners pass in any order.
        for (const Vector2& corner : quads[0].corner) {
            const Vector2 local = corner - centre;
            EXPECT_NEAR(std::abs(glm::dot(local, c.tip)), 50.0f, 0.01f) << c.what;
            EXPECT_NEAR(std::abs(glm::dot(local, Vector2(-c.tip.y, c.tip.x))), 10.0f, 0.01f) << c.what;
        }
        // Children turn with it.
        const Vector2 tipCentre = tip->canvasRect().center();
        EXPECT_NEAR(tipCentre.x, centre.x + c.tip.x * 45.0f, 0.01f) << c.what;
        EXPECT_NEAR(tipCentre.y, centre.y + c.tip.y * 45.0f, 0.01f) << c.what;

        // Presses land on it where it is drawn: near the tip, and not where the unturned tip was.
        Tap(centre + along * 0.9f + across * 0.5f);
        EXPECT_EQ(receiver->clicks, 1) << c.what;
        // Tilted by 30 degrees, the point (45, 0) lies about 39 along but 22.5 across, past the 10
        // the arrow reaches. After a half turn it is inside again, as the box covers the same
        // ground either way.
        Tap(centre + Vector2(45, 0));
        EXPECT_EQ(receiver->clicks, c.coversUnturnedTip ? 2 : 1) << c.what << ": the unturned tip";
        engine.DestroyImmediate(&arrow->gameObject());
        engine.DestroyImmediate(&receiver->gameObject());
    }
}

TEST_F(UiToolkitTest, CanvasKeepsTheReferenceHeightAndTakesTheScreensWidth) {
    auto* right = Box("right edge", canvas, {1, 0.5f}, {0, 0}, {40, 40});
    auto* safe = Make("safe", canvas)->AddComponent<engine::RectTransform>();
    safe->gameObject().AddComponent<engine::SafeArea>();
    // The height stays at 800 units, so the density is the pixel height over 800 and the width
    // follows from it: 1080 x 1920 gives 1920 / 800 = 2.4 pixels a unit and 1080 / 2.4 = 450
    // units. At 1440 x 3200 the safe area gives up the top 40 units.
    const struct {
        int width, height;
        float canvasWidth, pixelsPerUnit;
        float safeTop;  // the top of the safe area
    } cases[] = {
        {480, 800, 480, 1.0f, 800},
        {960, 1600, 480, 2.0f, 800},
        {1080, 1920, 450, 2.4f, 800},
        {1440, 3200, 360, 4.0f, 760},  // taller than 1.9: room for a notch
        {1600, 1200, 1066.67f, 1.5f, 800},
    };
    for (const auto& c : cases) {
        const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height);
        // The same boxes go through all the sizes, so each one has to be laid out anew from the
        // last.
        ui->SetTargetSize(c.width, c.height);
        ui->LayoutNow();
        EXPECT_NEAR(ui->canvasSize().x, c.canvasWidth, 0.01f) << what;
        EXPECT_FLOAT_EQ(ui->canvasSize().y, 800.0f) << what;
        EXPECT_NEAR(ui->pixelsPerUnit(), c.pixelsPerUnit, 1e-4f) << what;
        ExpectRect(right->canvasRect(), {{c.canvasWidth - 40, 380}, {c.canvasWidth, 420}}, what);
        ExpectRect(safe->canvasRect(), {{0, 0}, {c.canvasWidth, c.safeTop}}, what + ": safe area");
        // Window pixels and canvas points map onto each other.
        const Vector2 back = ui->CanvasFromWindow(ui->WindowFromCanvas({100, 700}));
        EXPECT_NEAR(back.x, 100, 0.01f) << what;
        EXPECT_NEAR(back.y, 700, 0.01f) << what;
    }
}

TEST_F(UiToolkitTest, WideScreenDrawsInTargetPixelsAndTakesPressesAtTheEdge) {
    ui->SetTargetSize(1440, 3200);  // canvas 360 x 800, 4 pixels a unit
    Receiver* receiver = MakeReceiver();
    MakeButton("Edge", canvas, {340, 100}, {40, 40}, receiver);
    Frame();
    ASSERT_EQ(backend->vertices.size(), 4u);
    // The button spans (320, 80) to (360, 120) in units. At 4 pixels a unit its left edge is at
    // 1280, and its bottom, counted from the top, at 720 * 4 = 2880.
    const Vector2 min = backend->vertices[0].position;  // bottom left corner, y down
    EXPECT_NEAR(min.x, 320 * 4.0f, 0.01f);
    EXPECT_NEAR(min.y, (800 - 80) * 4.0f, 0.01f);
    // Five units in from the button's lower right corner, which is also the canvas's right edge: a
    // press scaled for a 480 wide canvas would miss.
    Tap({355, 85});
    EXPECT_EQ(receiver->clicks, 1);
}

// ---- layout groups

TEST_F(UiToolkitTest, RowsAndColumnsSpaceTheirActiveChildren) {
    // The padding leaves x from 100 to 360 and y from 320 to 460. A column from the top sets its
    // first child at 460 to 430, the next one 5 lower at 425. Centred, the children take 30 + 30 +
    // 35 + 10 = 105 of the 140, so they start 17.5 below 460, at 442.5. The row at the right takes
    // 150 and starts at 360 - 150 = 210.
    const struct {
        const char* what;
        engine::LayoutGroup::Axis axis;
        Vector2 alignment;
        Rect expected[3];
    } cases[] = {
        // Box 300 x 200 at (90, 300); padding left 10, bottom 20, right 30, top 40; spacing 5.
        {"column from the top left", engine::LayoutGroup::Axis::Vertical, {0, 1},
         {{{100, 430}, {150, 460}}, {{100, 395}, {160, 425}}, {{100, 355}, {130, 390}}}},
        {"column centred", engine::LayoutGroup::Axis::Vertical, {0.5f, 0.5f},
         {{{205, 412.5f}, {255, 442.5f}}, {{200, 377.5f}, {260, 407.5f}}, {{215, 337.5f}, {245, 372.5f}}}},
        {"row from the bottom left", engine::LayoutGroup::Axis::Horizontal, {0, 0},
         {{{100, 320}, {150, 350}}, {{155, 320}, {215, 350}}, {{220, 320}, {250, 355}}}},
        {"row at the right", engine::LayoutGroup::Axis::Horizontal, {1, 1},
         {{{210, 430}, {260, 460}}, {{265, 430}, {325, 460}}, {{330, 425}, {360, 460}}}},
    };
    for (const auto& c : cases) {
        auto* box = Box(c.what, canvas, {0, 0}, {90, 300}, {300, 200});
        auto* group = box->gameObject().AddComponent<engine::LayoutGroup>();
        group->axis = c.axis;
        group->childAlignment = c.alignment;
        group->padding = Vector4(10, 20, 30, 40);
        group->spacing = 5;
        // The third child is made after the hidden one, so that the hidden one stands between two
        // that show.
        engine::RectTransform* children[3] = {Box("a", &box->gameObject(), {0.5f, 0.5f}, {0, 0}, {50, 30}),
                                              Box("b", &box->gameObject(), {0.5f, 0.5f}, {0, 0}, {60, 30}), nullptr};
        // Far larger than the group: if it counted for anything, by its size or by one more gap,
        // the last child would be pushed out of place.
        Box("hidden", &box->gameObject(), {0.5f, 0.5f}, {0, 0}, {500, 500})->gameObject().SetActive(false);
        children[2] = Box("c", &box->gameObject(), {0.5f, 0.5f}, {0, 0}, {30, 35});
        ui->LayoutNow();
        for (int i = 0; i < 3; ++i) ExpectRect(children[i]->canvasRect(), c.expected[i], std::string(c.what) + " child " + std::to_string(i));
        engine.DestroyImmediate(&box->gameObject());
    }
}

TEST_F(UiToolkitTest, FittingColumnGrowsToItsChildren) {
    auto* box = Box("list", canvas, {0, 1}, {0, 0}, {200, 10});  // top left, hanging down
    auto* group = box->gameObject().AddComponent<engine::LayoutGroup>();
    // The group sets its own height from its children, so the 10 given to the box above is just a
    // starting value.
    group->fitContent = true;
    group->padding = Vector4(0, 8, 0, 12);
    group->spacing = 4;
    for (int i = 0; i < 5; ++i) Box("row", &box->gameObject(), {0.5f, 0.5f}, {0, 0}, {100, 30});
    Frames(3);
    // Top padding 12, five rows of 30, four gaps of 4 and bottom padding 8 make 186.
    EXPECT_NEAR(box->canvasRect().height(), 12 + 5 * 30 + 4 * 4 + 8, 0.01f);
    EXPECT_NEAR(box->canvasRect().max.y, 800, 0.01f);  // the pivot edge stays put
    // The last row ends at the padding.
    const auto* last = box->transform().children().back()->gameObject().GetComponent<engine::RectTransform>();
    EXPECT_NEAR(last->canvasRect().min.y, box->canvasRect().min.y + 8, 0.01f);

    // A hidden row takes its gap along with it: 12 + 120 + 12 + 8 = 152.
    box->transform().children().front()->gameObject().SetActive(false);
    Frames(2);
    EXPECT_NEAR(box->canvasRect().height(), 12 + 4 * 30 + 3 * 4 + 8, 0.01f);
}

// Two cells and a gap take 210 of the 250, a third would need 320. Rows go down from the top at
// 700 in steps of 50 + 10, so they start at 700, 640 and 580.
TEST_F(UiToolkitTest, GridWrapsIntoRows) {
    auto* box = Box("grid", canvas, {0, 0}, {0, 400}, {250, 300});
    auto* group = box->gameObject().AddComponent<engine::LayoutGroup>();
    group->axis = engine::LayoutGroup::Axis::Grid;
    group->cellSize = {100, 50};
    group->spacing = 10;
    group->childAlignment = {0, 1};
    std::vector<engine::RectTransform*> cells;
    // The boxes' own 7 x 7 has no say: the grid gives each one the size of its cell.
    for (int i = 0; i < 5; ++i) cells.push_back(Box("cell", &box->gameObject(), {0.5f, 0.5f}, {0, 0}, {7, 7}));
    ui->LayoutNow();
    // Two columns fit in 250; the fifth cell starts the third row.
    ExpectRect(cells[0]->canvasRect(), {{0, 650}, {100, 700}}, "first");
    ExpectRect(cells[1]->canvasRect(), {{110, 650}, {210, 700}}, "second");
    ExpectRect(cells[2]->canvasRect(), {{0, 590}, {100, 640}}, "third");
    ExpectRect(cells[4]->canvasRect(), {{0, 530}, {100, 580}}, "fifth");
}

TEST_F(UiToolkitTest, FlexibleChildFollowsTheRowWhenItShrinks) {
    auto* box = Box("row", canvas, {0, 0}, {0, 0}, {300, 50});
    box->gameObject().AddComponent<engine::LayoutGroup>()->axis = engine::LayoutGroup::Axis::Horizontal;
    auto* fixed = Box("fixed", &box->gameObject(), {0.5f, 0.5f}, {0, 0}, {100, 50});
    auto* flexible = Box("flexible", &box->gameObject(), {0.5f, 0.5f}, {0, 0}, {100, 50});
    // The flexible child takes what the fixed one leaves over: 300 - 100 = 200.
    flexible->gameObject().AddComponent<engine::LayoutElement>()->flexibleWidth = 1;
    Frames(3);
    EXPECT_NEAR(fixed->canvasRect().width(), 100, 0.01f);
    EXPECT_NEAR(flexible->canvasRect().width(), 200, 0.01f);
    // By now the flexible child has been stretched to 200. If the group took that for the width it
    // needs, the row would stay 300 wide; it has to go back to 200 - 100 = 100.
    box->sizeDelta.x = 200;  // the screen turned narrower
    Frames(3);
    EXPECT_NEAR(fixed->canvasRect().width(), 100, 0.01f);
    EXPECT_NEAR(flexible->canvasRect().width(), 100, 0.01f);
    EXPECT_NEAR(flexible->canvasRect().max.x, 200, 0.01f);
}

// ---- drawing

TEST_F(UiToolkitTest, SlicedImageKeepsItsBorders) {
    auto sprite = std::make_shared<engine::Sprite>();
    // The sprite is the upper right quarter of its texture, so mistakes in mapping borders into
    // part of an atlas show in the coordinates below.
    sprite->texture = MakeTexture("atlas");
    sprite->uvMin = {0.5f, 0.0f};
    sprite->uvMax = {1.0f, 0.5f};
    sprite->size = {32, 32};
    sprite->border = Vector4(8, 4, 8, 12);  // left, bottom, right, top
    engine::Image* image = Picture("panel", canvas, {0, 0}, {100, 100}, {200, 100});
    image->sprite = sprite;
    image->type = engine::Image::Type::Sliced;
    Frame();
    const std::vector<Quad> quads = Quads();
    // Three columns by three rows, going left to right and from the bottom up: cell 0 is the
    // bottom left, 4 the centre, 8 the top right.
    ASSERT_EQ(quads.size(), 9u);
    // Bottom left, centre and top right cells: borders keep their size, the centre stretches.
    const Rect bottomLeft{quads[0].corner[0], quads[0].corner[2]};
    const Rect centre{quads[4].corner[0], quads[4].corner[2]};
    const Rect topRight{quads[8].corner[0], quads[8].corner[2]};
    // The box runs from (100, 100) to (300, 200). Left 8 and bottom 4 end the first cell at (108,
    // 104); right 8 and top 12 start the last one at (292, 188).
    ExpectRect(bottomLeft, {{100, 100}, {108, 104}}, "bottom left");
    ExpectRect(centre, {{108, 104}, {292, 188}}, "centre");
    ExpectRect(topRight, {{292, 188}, {300, 200}}, "top right");
    // The nine cells add up to the whole box, so there are neither gaps nor overlaps between them.
    EXPECT_NEAR(Area(quads), 200 * 100, 0.1f);
    // The bottom left cell shows the sprite's bottom left 8 x 4 units (v grows downwards).
    const engine::UiVertex* v = backend->vertices.data();
    EXPECT_NEAR(v[0].uv.x, 0.5f, 1e-5f);
    EXPECT_NEAR(v[0].uv.y, 0.5f, 1e-5f);
    // The border's share of the sprite, times the half of the texture it spans: 8 / 32 * 0.5 =
    // 0.125 gives u 0.625, and 4 / 32 * 0.5 = 0.0625 up from 0.5 gives v 0.4375.
    EXPECT_NEAR(v[2].uv.x, 0.5f + 8.0f / 32 * 0.5f, 1e-5f);
    EXPECT_NEAR(v[2].uv.y, 0.5f - 4.0f / 32 * 0.5f, 1e-5f);
}

TEST_F(UiToolkitTest, LinearFillCoversItsShare) {
    // The fill cuts the picture rather than squeezing it, so box and texture are cut by the same
    // share: a quarter from the right shows x from 250 to 300 and u from 0.75 to 1. The bottom
    // half shows v from 0.5 to 1, as v grows downwards. An amount of 3 counts as full.
    const struct {
        const char* what;
        engine::Image::FillMethod method;
        int origin;
        float amount;
        Rect covered;
        Vector2 uvMin, uvMax;  // of the part drawn
    } cases[] = {
        {"half from the left", engine::Image::FillMethod::Horizontal, 0, 0.5f, {{100, 100}, {200, 200}}, {0, 0}, {0.5f, 1}},
        {"quarter from the right", engine::Image::FillMethod::Horizontal, 1, 0.25f, {{250, 100}, {300, 200}}, {0.75f, 0}, {1, 1}},
        {"half from the bottom", engine::Image::FillMethod::Vertical, 0, 0.5f, {{100, 100}, {300, 150}}, {0, 0.5f}, {1, 1}},
        {"over full", engine::Image::FillMethod::Horizontal, 0, 3.0f, {{100, 100}, {300, 200}}, {0, 0}, {1, 1}},
    };
    engine::Image* image = Picture("bar", canvas, {0, 0}, {100, 100}, {200, 100});
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->texture = MakeTexture("bar");
    image->sprite = sprite;
    image->type = engine::Image::Type::Filled;
    for (const auto& c : cases) {
        // One image is reused, so each case also checks that a change of these fields rebuilds it.
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillAmount = c.amount;
        Frame();
        const std::vector<Quad> quads = Quads();
        ASSERT_EQ(quads.size(), 1u) << c.what;
        ExpectRect(Bounds(quads), c.covered, c.what);
        Vector2 uvMin(1e9f), uvMax(-1e9f);
        for (int i = 0; i < 4; ++i) {
            uvMin = glm::min(uvMin, backend->vertices[i].uv);
            uvMax = glm::max(uvMax, backend->vertices[i].uv);
        }
        EXPECT_NEAR(uvMin.x, c.uvMin.x, 1e-5f) << c.what;
        EXPECT_NEAR(uvMin.y, c.uvMin.y, 1e-5f) << c.what;
        EXPECT_NEAR(uvMax.x, c.uvMax.x, 1e-5f) << c.what;
        EXPECT_NEAR(uvMax.y, c.uvMax.y, 1e-5f) << c.what;
    }
    // Nothing filled means no quad at all, not one without width.
    image->fillAmount = 0.0f;
    Frame();
    EXPECT_TRUE(Quads().empty());
}

TEST_F(UiToolkitTest, RadialFillSweepsClockwiseFromItsOrigin) {
    // A 100 x 100 box about (240, 400).
    const struct {
        const char* what;
        int origin;
        bool clockwise;
        float amount;
        Rect covered;
    } cases[] = {
        {"eighth from the top", 0, true, 0.125f, {{240, 400}, {290, 450}}},
        {"quarter from the top", 0, true, 0.25f, {{240, 400}, {290, 450}}},
        {"half from the top", 0, true, 0.5f, {{240, 350}, {290, 450}}},
        {"three eighths", 0, true, 0.375f, {{240, 350}, {290, 450}}},
        {"whole", 0, true, 1.0f, {{190, 350}, {290, 450}}},
        {"quarter backwards", 0, false, 0.25f, {{190, 400}, {240, 450}}},
        {"quarter from the bottom", 2, true, 0.25f, {{190, 350}, {240, 400}}},
        {"half from the right", 1, true, 0.5f, {{190, 350}, {290, 400}}},
    };
    engine::Image* image = Picture("timer", canvas, {0.5f, 0.5f}, {0, 0}, {100, 100});
    image->type = engine::Image::Type::Filled;
    image->fillMethod = engine::Image::FillMethod::Radial360;
    for (const auto& c : cases) {
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        image->fillAmount = c.amount;
        Frame();
        const std::vector<Quad> quads = Quads();
        ASSERT_FALSE(quads.empty()) << c.what;
        ExpectRect(Bounds(quads), c.covered, c.what);
        // On a square, equal eighths of the turn cover equal areas, and all the amounts here are
        // whole eighths: an eighth is 50 * 50 / 2 = 1250 of the 10000. The area tells apart cases
        // that have the same bounds.
        EXPECT_NEAR(Area(quads), 10000 * c.amount, 1.0f) << c.what;
        // Every fan starts at the centre.
        for (const Quad& q : quads) {
            EXPECT_NEAR(q.corner[0].x, 240, 0.01f) << c.what;
            EXPECT_NEAR(q.corner[0].y, 400, 0.01f) << c.what;
        }
    }
}

TEST_F(UiToolkitTest, PicturesAndLabelsOnOneAtlasShareADrawCall) {
    LoadFonts();
    auto atlas = MakeTexture("atlas");
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->texture = atlas;
    sprite->size = {32, 32};
    sprite->border = Vector4(8);
    // Textured pictures, labels and flat pictures are made in turn, the order that would switch
    // most often between kinds. None of them overlap.
    for (int i = 0; i < 6; ++i) {
        engine::Image* image = Picture("icon", canvas, {0, 0}, {10.0f + i * 60, 600}, {50, 50});
        image->sprite = sprite;
        image->type = i % 2 ? engine::Image::Type::Sliced : engine::Image::Type::Simple;
        Label("label", canvas, {10.0f, 100.0f + i * 60}, "Score 123");
        Picture("flat", canvas, {0, 0}, {300, 100.0f + i * 60}, {20, 20});  // untextured
    }
    Frames(2);
    EXPECT_EQ(ui->stats().glyphAtlasPages, 1);
    EXPECT_EQ(ui->stats().batches, 1);
    EXPECT_EQ(renderer->stats().uiDrawCalls, 1);
    EXPECT_EQ(renderer->stats().uiQuads, ui->stats().quads);
    // The pictures alone make 3 + 3 * 9 + 6 = 36 quads, so passing 39 takes the labels' glyphs as
    // well.
    EXPECT_GT(ui->stats().quads, 6 + 3 * 9 + 6);

    // A second picture breaks the run once, not at every switch.
    auto other = std::make_shared<engine::Sprite>();
    other->texture = MakeTexture("other");
    // Made last and so drawn last: the others stay one run and this one adds the second.
    Picture("other", canvas, {0, 0}, {400, 700}, {50, 50})->sprite = other;
    Frame();
    EXPECT_EQ(ui->stats().batches, 2);
    EXPECT_EQ(renderer->stats().uiDrawCalls, 2);
}

TEST_F(UiToolkitTest, LabelSitsInItsBoxAtAnyScale) {
    LoadFonts();
    // Density and the parent's scale both change the size at which glyphs are wanted, while the
    // label's place in its box must stay the same.
    const struct {
        const char* what;
        int width, height;
        float parentScale;
    } cases[] = {
        {"reference screen", 480, 800, 1.0f},
        {"dense screen", 1080, 1920, 1.0f},
        {"popped parent", 480, 800, 1.5f},
    };
    for (const auto& c : cases) {
        ui->SetTargetSize(c.width, c.height);
        auto* parent = Box(c.what, canvas, {0.5f, 0.5f}, {0, 0}, {200, 60});
        parent->transform().localScale = engine::Vector3(c.parentScale);
        auto* box = Make("label", &parent->gameObject())->AddComponent<engine::RectTransform>();
        // Fills the parent, so the label's area is the 200 x 60 box times the parent's scale.
        box->Stretch();
        auto* label = box->gameObject().AddComponent<engine::Text>();
        label->text = "Hello <color=#FF0000>red</color>";
        label->color = {0, 1, 0, 1};
        Frame();
        const std::vector<Quad> quads = Quads();
        ASSERT_FALSE(quads.empty()) << c.what;
        const Rect glyphs = Bounds(quads), area = box->canvasRect();
        EXPECT_GE(glyphs.min.x, area.min.x - 0.5f) << c.what;
        EXPECT_LE(glyphs.max.x, area.max.x + 0.5f) << c.what;
        EXPECT_GE(glyphs.min.y, area.min.y - 0.5f) << c.what;
        EXPECT_LE(glyphs.max.y, area.max.y + 0.5f) << c.what;
        // The slack grows with the scale, since an offset inside the label grows with it too: 3
        // units become 4.5 at 1.5.
        EXPECT_NEAR(glyphs.center().x, area.center().x, 3.0f * c.parentScale) << c.what;
        EXPECT_NEAR(glyphs.center().y, area.center().y, 6.0f * c.parentScale) << c.what;
        // About the label's size: 24 units a line, times the parent's scale.
        EXPECT_GT(glyphs.height(), 12.0f * c.parentScale) << c.what;
        EXPECT_LT(glyphs.height(), 36.0f * c.parentScale) << c.what;
        // The fill takes the label's colour; the tagged word keeps its own.
        int green = 0, red = 0;
        for (const engine::UiVertex& v : backend->vertices) {
            // Adds one for each match, as a bool counts as 0 or 1. The five letters of "Hello"
            // give 20 corners and the three of "red" give 12; the space and the tags draw nothing.
            green += v.color == engine::Color{0, 1, 0, 1};
            red += v.color.r == 1.0f && v.color.g == 0.0f;
        }
        EXPECT_EQ(green, 4 * 5) << c.what;
        EXPECT_EQ(red, 4 * 3) << c.what;
        // Marks a corner that belongs to a glyph rather than to a picture.
        EXPECT_EQ(backend->vertices[0].glyph, 1.0f) << c.what;
        engine.DestroyImmediate(&parent->gameObject());
    }
}

// A banner that shrinks into place from three times its size passes through a new scale every
// frame. Its glyphs are rasterised at a few steps of density, kept in the glyph atlas and drawn
// scaled from there; a picture of every glyph for each frame's size filled a whole new atlas
// page the first time the bonus road's banner showed.
TEST_F(UiToolkitTest, ABannerShrinkingIntoPlaceRastersItsGlyphsAtAFewSizes) {
    LoadFonts();
    auto* banner = Box("banner", canvas, {0.5f, 0.5f}, {0, 0}, {300, 80});
    auto* label = banner->gameObject().AddComponent<engine::Text>();
    label->text = "BONUS";  // five letters
    label->fontSize = 52.0f;
    label->outlineWidth = 3.0f;
    const auto pictures = [] {
        std::uint64_t n = 0;  // a page's version grows by one for each picture put on it
        for (const auto& page : engine::TextSystem::Current().atlasPages()) n += page->version;
        return n;
    };
    Frame();
    // Taken after one frame at rest, so the pictures made for that size are left out of the count
    // below.
    const std::uint64_t atRest = pictures();
    const float restHeight = Bounds(Quads()).height();
    constexpr int kFrames = 40;
    for (int frame = 0; frame <= kFrames; ++frame) {
        // From 3.2 down to 1 in steps of 0.055, both ends included: 41 different scales, 2.1 at
        // the halfway frame.
        const float scale = 3.2f - 2.2f * static_cast<float>(frame) / kFrames;
        banner->transform().localScale = engine::Vector3(scale, scale, 1.0f);
        Frame();
        // Reusing a picture must not show in the size: the drawn height has to follow the scale
        // within five percent on every frame.
        ASSERT_NEAR(Bounds(Quads()).height(), restHeight * scale, 0.05f * restHeight * scale) << "at " << scale;
    }
    // Fill and outline of five letters at the two steps above the screen's density.
    EXPECT_LE(pictures() - atRest, 2u * 5u * 2u);
}

TEST_F(UiToolkitTest, MaskClipsAndCullsWhatIsOutside) {
    engine::Image* view = Picture("view", canvas, {0.5f, 0.5f}, {0, 0}, {100, 100});  // (190,350)-(290,450)
    view->gameObject().AddComponent<engine::RectMask>();
    Receiver* receiver = MakeReceiver();
    // Placed in the view's own space, so on the canvas it spans x from 270 to 310 and the mask
    // cuts it at 290.
    MakeButton("half in", &view->gameObject(), {100, 50}, {40, 40}, receiver);  // x 80..120 of 0..100
    Picture("outside", &view->gameObject(), {0, 0}, {300, 0}, {40, 40});
    Frame();
    // The picture 300 units to the right lies wholly outside and is dropped before drawing, not
    // left for the clip to hide.
    EXPECT_EQ(ui->stats().quads, 2);  // the view and the half that shows
    ASSERT_EQ(backend->batches.size(), 2u);
    // The view isn't clipped by the mask it carries itself; just its children are, which is what
    // splits the drawing into two batches.
    EXPECT_FALSE(backend->batches[0].clip);
    const engine::UiBatch& clipped = backend->batches[1];
    EXPECT_TRUE(clipped.clip);
    EXPECT_EQ(clipped.quadCount, 1u);
    // The clip is in target pixels counted from the top: the view's upper edge at 450 is 800 - 450
    // = 350 down.
    EXPECT_EQ(clipped.clipX, 190);
    EXPECT_EQ(clipped.clipY, 350);
    EXPECT_EQ(clipped.clipWidth, 100);
    EXPECT_EQ(clipped.clipHeight, 100);

    // The hidden part takes no presses; the shown part does.
    Tap({300, 400});
    EXPECT_EQ(receiver->clicks, 0);
    Tap({285, 400});
    EXPECT_EQ(receiver->clicks, 1);
}

TEST_F(UiToolkitTest, MaskScissorCoversEveryPixelItsBoxTouches) {
    ui->SetTargetSize(1080, 1920);  // 2.4 pixels a unit
    engine::Image* view = Picture("view", canvas, {0, 0}, {100.3f, 200.1f}, {100, 50});
    view->gameObject().AddComponent<engine::RectMask>();
    Picture("inside", &view->gameObject(), {0, 0}, {0, 0}, {100, 50});
    Frame();
    ASSERT_EQ(backend->batches.size(), 2u);
    const engine::UiBatch& b = backend->batches[1];
    ASSERT_TRUE(b.clip);
    // The box lands between pixels: 240.72 to 480.72 across and 1319.76 to 1439.76 down. Rounding
    // outwards gives 240 to 481 and 1319 to 1440; rounding to the nearest would cut off a column
    // of pixels that the box partly covers.
    const float left = 100.3f * 2.4f, right = 200.3f * 2.4f;
    const float top = (800 - 250.1f) * 2.4f, bottom = (800 - 200.1f) * 2.4f;
    EXPECT_EQ(b.clipX, static_cast<int>(std::floor(left)));
    EXPECT_EQ(b.clipX + b.clipWidth, static_cast<int>(std::ceil(right)));
    EXPECT_EQ(b.clipY, static_cast<int>(std::floor(top)));
    EXPECT_EQ(b.clipY + b.clipHeight, static_cast<int>(std::ceil(bottom)));
}

TEST_F(UiToolkitTest, CanvasGroupsFadeAndLockTheirBranch) {
    auto* outer = Box("outer", canvas, {0, 0}, {0, 0}, {480, 800});
    auto* group = outer->gameObject().AddComponent<engine::CanvasGroup>();
    group->alpha = 0.5f;
    auto* inner = Box("inner", &outer->gameObject(), {0, 0}, {0, 0}, {480, 800});
    inner->gameObject().AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
    Receiver* receiver = MakeReceiver();
    engine::Button* button = MakeButton("faded", &outer->gameObject(), {100, 100}, {50, 50}, receiver);
    button->normalColor = {1, 1, 1, 0.8f};
    // Brings the new normal colour onto the button's image, from which the frame then draws.
    button->Refresh();
    engine::Image* deep = Picture("deeper", &inner->gameObject(), {0, 0}, {300, 300}, {20, 20});
    Frame();
    ASSERT_EQ(backend->vertices.size(), 8u);
    // Alphas multiply down the branch: 0.5 * 0.5 = 0.25 for the picture under both groups, and 0.5
    // * 0.8 = 0.4 for the button, which stands under the outer group alone. The inner box was made
    // before the button and so is drawn first.
    EXPECT_NEAR(backend->vertices[0].color.a, 0.25f, 1e-5f);  // inner's branch comes first
    EXPECT_NEAR(backend->vertices[4].color.a, 0.4f, 1e-5f);
    EXPECT_FLOAT_EQ(deep->color.a, 1.0f);  // the graphic's own colour stays

    Tap({100, 100});
    EXPECT_EQ(receiver->clicks, 1);
    // Without blocking raycasts the branch is still drawn, but presses pass it by.
    group->blocksRaycasts = false;
    Tap({100, 100});
    EXPECT_EQ(receiver->clicks, 1);
    group->blocksRaycasts = true;
    group->alpha = 0.0f;
    Frame();
    // Faded out completely, the branch hands over no quads rather than transparent ones.
    EXPECT_EQ(ui->stats().quads, 0);
}

TEST_F(UiToolkitTest, TransparentGraphicIsNotDrawnButStillTakesPressesAndItsChildrenShow) {
    LoadFonts();
    Receiver* receiver = MakeReceiver();
    // A full-screen surface of nothing that catches taps, as the game's touch surfaces are.
    engine::Button* surface = MakeButton("surface", canvas, {240, 400}, {480, 800}, receiver);
    // The pressed colour is cleared as well, or the surface would show up while a finger is on it.
    surface->normalColor = surface->pressedColor = {0, 0, 0, 0};
    surface->Refresh();
    engine::Image* child = Picture("child", &surface->gameObject(), {0, 0}, {10, 10}, {20, 20});
    child->color = {1, 0, 0, 1};
    engine::Text* label = Label("label", canvas, {100, 100}, "Tap");
    label->color = {1, 1, 1, 0};
    Frame();
    ASSERT_EQ(backend->vertices.size(), 4u) << "only the child: neither the surface nor the label shows";
    EXPECT_EQ(backend->vertices[0].color.r, 1.0f);
    EXPECT_EQ(ui->stats().graphics, 1);
    // Away from both the child and the label, so it is the invisible surface itself that takes the
    // tap.
    Tap({400, 700});
    EXPECT_EQ(receiver->clicks, 1);

    surface->normalColor = surface->pressedColor = {0, 0, 1, 0.5f};
    surface->Refresh();
    label->color.a = 1.0f;
    Frame();
    EXPECT_EQ(ui->stats().graphics, 3) << "opaque again, both show";
    // The surface and the child make 8 corners between them; anything above that is the label's
    // glyphs.
    EXPECT_GT(backend->vertices.size(), 8u);
}

TEST_F(UiToolkitTest, CanvasesDrawAndTakePressesBySortingOrder) {
    // Neither canvas is made in drawing order, so following the order of creation would fail here.
    engine::GameObject* popup = MakeCanvas("Popup", 5);  // made after the main canvas, drawn over it
    engine::GameObject* back = MakeCanvas("Back", -1);
    Receiver* below = MakeReceiver();
    Receiver* above = MakeReceiver();
    MakeButton("on top", popup, {240, 400}, {100, 100}, above)->GetComponent<engine::Image>()->color = {1, 0, 0, 1};
    MakeButton("under", canvas, {240, 400}, {100, 100}, below)->GetComponent<engine::Image>()->color = {0, 1, 0, 1};
    Picture("backdrop", back, {0, 0}, {0, 0}, {480, 800})->color = {0, 0, 1, 1};
    Frames(2);
    // One quad from each canvas, four corners apiece: blue at the back from 0, green from 4 and
    // red on top from 8.
    ASSERT_EQ(backend->vertices.size(), 12u);
    EXPECT_EQ(backend->vertices[0].color.b, 1.0f);
    EXPECT_EQ(backend->vertices[4].color.g, 1.0f);
    EXPECT_EQ(backend->vertices[8].color.r, 1.0f);
    Tap({240, 400});
    EXPECT_EQ(above->clicks, 1);
    // The press stops at the topmost button; the one in the same place beneath it hears nothing.
    EXPECT_EQ(below->clicks, 0);
}

// ---- presses

TEST_F(UiToolkitTest, TapsReachTheTopmostButtonThatTakesThem) {
    // The cover spans (210, 370) to (270, 430) over the middle of the button, so each press lands
    // on both. With raycastTarget off it must let the press through; with it on, the press stops
    // at the cover and does not fall through to the button.
    const struct {
        const char* what;
        bool coverCatches;  // a picture drawn over the button
        bool interactable;
        Vector2 releaseAt;
        int clicks;
    } cases[] = {
        {"plain tap", false, true, {240, 400}, 1},
        {"released elsewhere on the button", false, true, {260, 420}, 1},
        {"released off the button", false, true, {400, 700}, 0},
        {"a catching picture above", true, true, {240, 400}, 0},
        {"not interactable", false, false, {240, 400}, 0},
    };
    for (const auto& c : cases) {
        Receiver* receiver = MakeReceiver();
        engine::Button* button = MakeButton(c.what, canvas, {240, 400}, {100, 100}, receiver);
        button->interactable = c.interactable;
        engine::Image* cover = Picture("cover", canvas, {0.5f, 0.5f}, {0, 0}, {60, 60});
        cover->raycastTarget = c.coverCatches;
        Frame();
        Touch(TouchPhase::Began, {240, 400});
        Frame();
        // Held down takes both a button that accepts presses and a cover that doesn't catch them.
        EXPECT_EQ(button->pressed(), c.interactable && !c.coverCatches) << c.what;
        // Move and release arrive within one frame, so the click is judged by the place where the
        // finger lifted.
        Touch(TouchPhase::Moved, c.releaseAt);
        Touch(TouchPhase::Ended, c.releaseAt);
        Frame();
        EXPECT_EQ(receiver->clicks, c.clicks) << c.what;
        EXPECT_FALSE(button->pressed()) << c.what;
        // The button and its cover go, so the next case's presses meet its own pair alone.
        engine.DestroyImmediate(&button->gameObject());
        engine.DestroyImmediate(&cover->gameObject());
    }
}

TEST_F(UiToolkitTest, LockedGroupOrCancelledTouchGivesNoClick) {
    Receiver* receiver = MakeReceiver();
    auto* panel = Box("panel", canvas, {0, 0}, {0, 0}, {480, 800});
    auto* group = panel->gameObject().AddComponent<engine::CanvasGroup>();
    engine::Button* button = MakeButton("Buy", &panel->gameObject(), {240, 400}, {100, 100}, receiver);
    group->interactable = false;
    Tap({240, 400});
    EXPECT_EQ(receiver->clicks, 0);
    // A locked group also refuses a click made from code, not just one from a finger.
    EXPECT_FALSE(button->Click());
    group->interactable = true;
    Tap({240, 400});
    EXPECT_EQ(receiver->clicks, 1);

    // The system took the touch away (a gesture, the app paused): no click.
    Touch(TouchPhase::Began, {240, 400});
    Frame();
    // A cancelled touch ends the press just as a release does, with the finger still over the
    // button, but must not count as a click.
    Touch(TouchPhase::Canceled, {240, 400});
    Frame();
    EXPECT_EQ(receiver->clicks, 1);
    EXPECT_FALSE(button->pressed());
    // The press is given up as well, so the finger no longer counts as the interface's.
    EXPECT_FALSE(ui->PressedOnInterface(0));
}

TEST_F(UiToolkitTest, HeldButtonSinksAndComesBack) {
    Receiver* receiver = MakeReceiver();
    engine::Button* button = MakeButton("Play", canvas, {240, 400}, {100, 100}, receiver);
    auto* box = button->GetComponent<engine::RectTransform>();
    Frame();
    // The resting place is read before the press; afterwards the rectangle moves with the button.
    const float top = box->canvasRect().max.y;
    Touch(TouchPhase::Began, {240, 400});
    Frames(2);
    // The box itself sinks by pressDepth, in canvas units, and so does the area that its rectangle
    // describes.
    EXPECT_NEAR(box->canvasRect().max.y, top - button->pressDepth, 0.01f);
    EXPECT_EQ(button->GetComponent<engine::Image>()->color, button->pressedColor);
    Touch(TouchPhase::Ended, {240, 400});
    Frames(2);
    EXPECT_NEAR(box->canvasRect().max.y, top, 0.01f);
    EXPECT_EQ(receiver->clicks, 1);
}

// A held button sinks under the finger; a finger that lifts where it landed still clicks it, even
// at the edge the button sank away from. One that slides off it does not.
TEST_F(UiToolkitTest, AFingerLiftedWhereItLandedClicksTheButtonItSankUnder) {
    // The button rests at y 350 to 450, so the edge cases press one unit inside it. The slides end
    // ten units past the edge, clear of the button both raised and sunk.
    const struct {
        const char* what;
        Vector2 pressAt, releaseAt;
        int clicks;
    } cases[] = {
        {"the top edge", {240, 449}, {240, 449}, 1},
        {"the middle", {240, 400}, {240, 400}, 1},
        {"the bottom edge", {240, 351}, {240, 351}, 1},
        {"slid off the top", {240, 449}, {240, 460}, 0},
        {"slid off the bottom", {240, 351}, {240, 340}, 0},
    };
    for (const auto& c : cases) {
        Receiver* receiver = MakeReceiver();
        engine::Button* button = MakeButton(c.what, canvas, {240, 400}, {100, 100}, receiver);
        Frame();
        Touch(TouchPhase::Began, c.pressAt);
        Frames(3);  // a finger rests a few frames; the button has sunk meanwhile
        Touch(TouchPhase::Moved, c.releaseAt);
        Frame();
        Touch(TouchPhase::Ended, c.releaseAt);
        Frame();
        EXPECT_EQ(receiver->clicks, c.clicks) << c.what;
        engine.DestroyImmediate(&button->gameObject());
    }
}

TEST_F(UiToolkitTest, PressOnTheInterfaceBelongsToItUntilReleased) {
    Picture("panel", canvas, {0, 0}, {0, 0}, {200, 200});
    // Two fingers under numbers of their own: the first lands on the panel, the second on empty
    // space.
    Touch(TouchPhase::Began, {100, 100}, 1);
    Touch(TouchPhase::Began, {400, 600}, 2);
    Frame();
    EXPECT_TRUE(ui->PressedOnInterface(1));
    EXPECT_FALSE(ui->PressedOnInterface(2));
    // Sliding off the panel keeps the press the interface's; sliding onto it does not take one.
    Touch(TouchPhase::Moved, {300, 300}, 1);
    // Now over the panel, yet not the interface's: who owns a press is settled where it begins.
    Touch(TouchPhase::Moved, {100, 150}, 2);
    Frame();
    EXPECT_TRUE(ui->PressedOnInterface(1));
    EXPECT_FALSE(ui->PressedOnInterface(2));
    Touch(TouchPhase::Ended, {300, 300}, 1);
    // Just the first finger is lifted; the second stays down until the fixture resets the input.
    Frame();
    EXPECT_FALSE(ui->PressedOnInterface(1));
}

TEST_F(UiToolkitTest, EventTriggerReportsDownHoldAndUpWithPositions) {
    Receiver* receiver = MakeReceiver();
    engine::Image* surface = Picture("surface", canvas, {0, 0}, {0, 0}, {480, 400});
    surface->color.a = 0.0f;  // invisible, still catches presses
    auto* trigger = surface->gameObject().AddComponent<engine::EventTrigger>();
    // Object, method name and an argument left empty; the method is looked up by its name, so it
    // has to be on Receiver's list.
    trigger->pointerDown.push_back({&receiver->gameObject(), "Down", {}});
    trigger->pointerHold.push_back({&receiver->gameObject(), "Hold", {}});
    trigger->pointerUp.push_back({&receiver->gameObject(), "Up", {}});
    Touch(TouchPhase::Began, {100, 100});
    Frames(3);
    Touch(TouchPhase::Moved, {160, 120});
    Frame();
    // Released at a point it was never moved to, which tells the release's own position apart from
    // the last hold's.
    Touch(TouchPhase::Ended, {170, 130});
    Frames(2);
    // One down, at least three holds and one up.
    ASSERT_GE(receiver->log.size(), 5u);
    EXPECT_EQ(receiver->log.front().kind, 'd');
    EXPECT_EQ(receiver->log.front().position, Vector2(100, 100));
    EXPECT_EQ(receiver->log.back().kind, 'u');
    EXPECT_EQ(receiver->log.back().position, Vector2(170, 130));
    int holds = 0;
    for (const auto& e : receiver->log) holds += e.kind == 'h';
    // Everything between the first entry and the last is a hold, so down and up were each reported
    // once.
    EXPECT_EQ(holds, static_cast<int>(receiver->log.size()) - 2);
    EXPECT_GE(holds, 3);
    EXPECT_EQ(receiver->log[receiver->log.size() - 2].position, Vector2(160, 120));  // held where it moved
}

TEST_F(UiToolkitTest, DestroyedGraphicTakesNoPresses) {
    Receiver* receiver = MakeReceiver();
    engine::Button* button = MakeButton("gone", canvas, {240, 400}, {100, 100}, receiver);
    Frame();
    // First make sure the button can be hit at all, or the check after destroying it would prove
    // nothing.
    ASSERT_EQ(ui->Raycast({240, 400}), &button->gameObject());
    engine.DestroyImmediate(&button->gameObject());
    // Asked with no frame in between: what was gathered for the last frame must not hand back the
    // destroyed object.
    EXPECT_EQ(ui->Raycast({240, 400}), nullptr);
    Tap({240, 400});
    EXPECT_EQ(receiver->clicks, 0);
}

// ---- scroll views, sliders, text fields

class ScrollTest : public UiToolkitTest {
protected:
    ScrollTest() {
        engine::Image* view = Picture("view", canvas, {0.5f, 0.5f}, {0, 0}, {200, 200});  // (140,300)-(340,500)
        view->gameObject().AddComponent<engine::RectMask>();
        scroll = view->gameObject().AddComponent<engine::ScrollRect>();
        // Hangs from the top edge of the view, with its pivot there. It is 600 high in a view of
        // 200, so it can scroll from 0, the top, to 400, the end.
        content = Box("content", &view->gameObject(), {0.5f, 1}, {0, 0}, {200, 600});
        scroll->content = content;
        // One frame up front, so the tests start from boxes that are already laid out.
        Frame();
    }
    // Grows as the content moves up, so a finger moving up scrolls towards the end of the list.
    float Y() const { return content->anchoredPosition.y; }

    engine::ScrollRect* scroll = nullptr;
    engine::RectTransform* content = nullptr;
};

TEST_F(ScrollTest, DragMovesTheContentAlongItsAxisOnly) {
    Touch(TouchPhase::Began, {240, 350});
    Frame();
    Drag({240, 350}, {270, 450}, 10);
    EXPECT_TRUE(scroll->dragging());
    // The finger went up by 100. The content may lag a little behind it but never runs ahead, and
    // the 30 sideways leave no trace.
    EXPECT_GT(Y(), 70.0f);
    EXPECT_LE(Y(), 100.0f);
    EXPECT_EQ(content->anchoredPosition.x, 0.0f);
    EXPECT_TRUE(ui->PressedOnInterface(0));
    // Held still, then let go: no glide.
    Frames(20);
    const float held = Y();
    Touch(TouchPhase::Ended, {270, 450});
    Frames(30);
    EXPECT_NEAR(Y(), held, 0.5f);

    // Switched off, the view no longer takes drags.
    scroll->SetEnabled(false);
    Touch(TouchPhase::Began, {240, 350});
    Frame();
    Drag({240, 350}, {240, 450}, 5);
    Touch(TouchPhase::Ended, {240, 450});
    Frame();
    EXPECT_NEAR(Y(), held, 0.5f);
}

TEST_F(ScrollTest, DragThatStartsOnAnItemScrollsInsteadOfClicking) {
    Receiver* receiver = MakeReceiver();
    MakeButton("item", &content->gameObject(), {100, 550}, {180, 60}, receiver);  // (150,420)-(330,480) on the canvas
    Frame();
    Touch(TouchPhase::Began, {240, 440});
    Frame();
    Drag({240, 440}, {240, 490}, 5);
    // The item has moved up with the finger: with the content 20 to 50 further on, it spans at
    // least 470 to 500, and 490 is on it. So the release does land on the item, and it is the drag
    // that keeps it from clicking.
    Touch(TouchPhase::Ended, {240, 490});
    Frame();
    EXPECT_GT(Y(), 20.0f);
    EXPECT_EQ(receiver->clicks, 0);
    Frames(300);  // the glide ends
    // Back to the top, so the item lies around (240, 450) again and a plain tap can show that it
    // still clicks.
    content->anchoredPosition = {0, 0};
    Frame();
    Tap({240, 450});
    EXPECT_EQ(receiver->clicks, 1);
}

TEST_F(ScrollTest, PastTheEndItSpringsBackInRealTime) {
    // Both the drag and the spring have to run on real time; by the game's own time nothing would
    // move here.
    engine.time().timeScale = 0.0f;  // a paused game still scrolls its lists
    Touch(TouchPhase::Began, {240, 450});
    Frame();
    Drag({240, 450}, {240, 300}, 10);  // 150 down from the top: past the start
    // The finger pulled down by 150 with the list already at its top, so all of it is past the end
    // and the content gives way by just a part.
    EXPECT_LT(Y(), -20.0f);
    EXPECT_GT(Y(), -130.0f);  // resisted: behind the finger
    Touch(TouchPhase::Ended, {240, 300});
    Frame();
    int frames = 0;
    // The count stops the loop if the spring never comes to rest; the check after it then reports
    // the failure.
    while (std::abs(scroll->Overshoot().y) > 0.5f && frames < 600) {
        Frame();
        ++frames;
    }
    EXPECT_LT(frames, 60);  // about a second at most
    Frames(30);
    EXPECT_NEAR(Y(), 0.0f, 0.5f);
    engine.time().timeScale = 1.0f;
}

TEST_F(ScrollTest, FlickGlidesOnAndStops) {
    Touch(TouchPhase::Began, {240, 320});
    Frame();
    // 60 units over 6 frames, about 600 units a second at the moment of release.
    Drag({240, 320}, {240, 380}, 6);  // 10 units a frame
    Touch(TouchPhase::Ended, {240, 380});
    Frame();
    const float released = Y();
    Frames(10);
    const float gliding = Y();
    // The finger is gone, so any further movement is the glide.
    EXPECT_GT(gliding, released + 10.0f);
    EXPECT_GT(scroll->velocity().y, 0.0f);
    Frames(300);
    EXPECT_EQ(scroll->velocity().y, 0.0f);
    const float rest = Y();
    EXPECT_GT(rest, gliding);
    // The end is at 600 - 200 = 400, with half a unit to spare for the spring.
    EXPECT_LE(rest, 400.5f);  // never left beyond the end
    Frame();
    // Exactly equal: at rest the view no longer touches the content, not even by a rounding step.
    EXPECT_EQ(Y(), rest);

    // A new press stops a glide.
    Touch(TouchPhase::Began, {240, 400});
    Frame();
    Drag({240, 400}, {240, 300}, 10);
    Touch(TouchPhase::Ended, {240, 300});
    Frame();
    // Pressed one frame after the flick was let go, while the content would still be gliding.
    Touch(TouchPhase::Began, {240, 400});
    Frame();
    const float caught = Y();
    Frames(10);
    EXPECT_NEAR(Y(), caught, 0.5f);
}

TEST_F(UiToolkitTest, SliderFollowsTheFingerAndReports) {
    Receiver* receiver = MakeReceiver();
    // The track runs from x 140 to 340, so a press at 190 is 50 / 200 of the way, 2.5 out of 10,
    // and one at 290 is 150 / 200, which makes 7.5.
    engine::Image* track = Picture("volume", canvas, {0, 0}, {140, 390}, {200, 20});
    auto* slider = track->gameObject().AddComponent<engine::Slider>();
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->onValueChanged.push_back({&receiver->gameObject(), "Changed", {}});
    auto* fill = Make("fill", &track->gameObject())->AddComponent<engine::RectTransform>();
    fill->Stretch();
    // The fill lies over the track and is there to be seen; left as a target it would catch
    // presses meant for the slider.
    fill->gameObject().AddComponent<engine::Image>()->raycastTarget = false;
    engine::Image* handle = Picture("handle", &track->gameObject(), {0, 0.5f}, {0, 0}, {20, 30});
    // Centred on its point, so the middle of the handle marks the value instead of its left edge.
    handle->GetComponent<engine::RectTransform>()->pivot = {0.5f, 0.5f};
    slider->fillRect = fill;
    slider->handleRect = handle->GetComponent<engine::RectTransform>();
    // Sets the start without calling the receiver, which the zero below confirms.
    slider->SetValueWithoutNotify(0);
    Frame();
    EXPECT_EQ(receiver->changes, 0);

    Touch(TouchPhase::Began, {190, 400});
    Frame();
    EXPECT_NEAR(slider->value(), 2.5f, 0.01f);
    // Pressing the track jumps to that point at once, and reports it as one change.
    EXPECT_EQ(receiver->changes, 1);
    Drag({190, 400}, {290, 404}, 5);
    EXPECT_NEAR(slider->value(), 7.5f, 0.01f);
    // The drag sets the value during its last frame; one more frame makes sure that the fill and
    // the handle are laid out from it.
    Frame();
    EXPECT_NEAR(fill->canvasRect().max.x, 290, 0.01f);
    EXPECT_NEAR(handle->GetComponent<engine::RectTransform>()->canvasRect().center().x, 290, 0.01f);
    Drag({290, 404}, {600, 404}, 2);
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
    // The value already stands at its end, so the finger moving on has nothing to report.
    const int changes = receiver->changes;
    Drag({600, 404}, {650, 404}, 2);  // beyond the end: no change, no call
    EXPECT_EQ(receiver->changes, changes);
    Touch(TouchPhase::Ended, {650, 404});
    Frame();

    // A locked slider ignores press and drag alike: the value stays at 10 though the finger rests
    // near the start.
    slider->interactable = false;
    Touch(TouchPhase::Began, {150, 400});
    Frame();
    Drag({150, 400}, {200, 400}, 3);
    Touch(TouchPhase::Ended, {200, 400});
    Frame();
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
}

class FieldTest : public UiToolkitTest {
protected:
    // Runs before the base destructor, so the engine, the interface and the receiver still exist
    // when ending the edit calls "Ended". The field is null if the test never made one.
    ~FieldTest() override {
        if (field) field->EndEdit();  // while its receiver is still there
    }
    // The fonts come first, as the field's label needs them on the frame that ends this helper.
    // The box is 160 x 40, so half of that is taken off the centre to get its corner.
    void MakeField(Vector2 centre) {
        LoadFonts();
        receiver = MakeReceiver();
        engine::Image* body = Picture("name", canvas, {0, 0}, centre - Vector2(80, 20), {160, 40});
        field = body->gameObject().AddComponent<engine::InputField>();
        auto* label = Make("text", &body->gameObject())->AddComponent<engine::RectTransform>();
        label->Stretch();
        field->textComponent = label->gameObject().AddComponent<engine::Text>();
        field->onEndEdit.push_back({&receiver->gameObject(), "Ended", {}});
        Frame();
    }
    // A whole string arrives within one frame, control characters included, so one call can mix
    // deleting and typing.
    void Type(const char* utf8) {
        engine::Input::Current().InjectText(utf8);
        Frame();
    }

    engine::InputField* field = nullptr;
    Receiver* receiver = nullptr;
};

TEST_F(FieldTest, TapFocusesTypingEditsEnterEnds) {
    MakeField({240, 400});
    field->SetText("old");
    Tap({240, 400});
    ASSERT_TRUE(field->focused());
    EXPECT_TRUE(engine::Input::Current().textInputWanted());
    // Focusing selects the old text, which is why the next characters replace it instead of
    // following it.
    EXPECT_TRUE(field->hasSelection());
    Type("Zoë");  // replaces the selection
    EXPECT_EQ(field->text(), "Zoë");
    // The caret counts characters: "Zoë" has three, though it takes four bytes.
    EXPECT_EQ(field->caretPosition(), 3);
    // The two backspaces remove "ë" as one character and then "o", which leaves "Z" for the new
    // characters to follow.
    Type("\b\bé日");
    EXPECT_EQ(field->text(), "Zé日");
    // The label shows the edited text at once, while the receiver hears nothing until the edit
    // ends.
    EXPECT_EQ(field->textComponent->text, "Zé日");
    EXPECT_EQ(receiver->ends, 0);
    // The line break ends the edit, and what follows it in the same string is dropped rather than
    // added.
    Type("\nignored");
    EXPECT_FALSE(field->focused());
    EXPECT_EQ(field->text(), "Zé日");
    EXPECT_EQ(receiver->ends, 1);
    EXPECT_FALSE(engine::Input::Current().textInputWanted());
    Type("more");  // not focused: nothing
    EXPECT_EQ(field->text(), "Zé日");
}

TEST_F(FieldTest, LimitCountsCharactersNotBytes) {
    MakeField({240, 400});
    field->characterLimit = 4;
    Tap({240, 400});
    // Eight characters of three bytes each: the first four fit. A limit in bytes would have
    // stopped after one.
    Type("日本語のテキスト");
    EXPECT_EQ(field->text(), "日本語の");
    Type("\b");
    // The backspace leaves three characters, so "a" fits and "b" is one too many.
    Type("ab");
    EXPECT_EQ(field->text(), "日本語a");
    // Text set from code is held to the same limit as typed text.
    field->SetText("ÅÄÖÜß");
    EXPECT_EQ(field->text(), "ÅÄÖÜ");
}

TEST_F(FieldTest, PressOnTheFieldKeepsTheFocusAndOneElsewhereEndsIt) {
    ui->SetTargetSize(1440, 3200);  // canvas 360 wide: the field sits at its right edge
    MakeField({270, 400});
    Tap({270, 400});
    ASSERT_TRUE(field->focused());
    // The field spans x from 190 to 350 and y from 380 to 420, so this is a second press on it:
    // the edit goes on and nothing is reported.
    Tap({340, 410});
    EXPECT_TRUE(field->focused());
    EXPECT_EQ(receiver->ends, 0);
    // Left of the field, on empty canvas: even a press that hits nothing ends the edit, and it
    // does so once.
    Tap({100, 410});
    EXPECT_FALSE(field->focused());
    EXPECT_EQ(receiver->ends, 1);
}

TEST_F(FieldTest, NotInteractableFieldIgnoresTaps) {
    MakeField({240, 400});
    field->interactable = false;
    field->Refresh();
    Tap({240, 400});
    EXPECT_FALSE(field->focused());
    // The keyboard must not be asked for either, not just the focus refused.
    EXPECT_FALSE(engine::Input::Current().textInputWanted());
}

// ---- steady frames

// The atlas pages' versions, which grow with every glyph rasterised.
long GlyphsRasterised() {
    long versions = 0;
    for (const auto& page : engine::TextSystem::Current().atlasPages()) versions += static_cast<long>(page->version);
    return versions;
}

TEST_F(UiToolkitTest, WarmedCountsShowNewDigitsWithoutRasterisingInScaledBoxesAndThroughTheirPop) {
    LoadFonts();
    // The two scales multiply into the size at which the digits are drawn: 1.5 for the box and 1.3
    // for the peak make 1.95 in the last case.
    struct Case {
        const char* what;
        float boxScale;  // of the box above the label, at rest
        float popPeak;   // the scale a clip pops the label's own box up to
    };
    const Case cases[] = {{"at rest", 1.0f, 1.0f}, {"in a box scaled up", 1.25f, 1.0f}, {"popping up", 1.0f, 1.18f},
                          {"popping in a scaled box", 1.5f, 1.3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* panel = Box("panel", canvas, {0.5f, 0.5f}, {0, 0}, {200, 60});
        panel->transform().localScale = engine::Vector3(c.boxScale);
        engine::Text* count = Label("count", &panel->gameObject(), {0, 0}, "7");
        count->fontSize = 21.0f;
        count->outlineWidth = 2.0f;
        count->bestFit = true;
        // Told the digits and the peak of the pop ahead of time. The scale of the box above it
        // isn't passed, so it has to be found from the label's parents, and that scale is
        // therefore set first.
        count->WarmUp("0123456789", c.popPeak);
        // Taken before any frame has drawn the label, so even its first appearance may add
        // nothing.
        const long warmed = GlyphsRasterised();
        for (const char* shown : {"42", "1980", "365"}) {
            count->text = shown;
            // Rest, halfway up, the peak and back: for a peak of 1.18 that is 1, 1.09, 1.18 and 1.
            for (float scale : {1.0f, 0.5f * (1.0f + c.popPeak), c.popPeak, 1.0f}) {
                count->transform().localScale = engine::Vector3(scale);
                Frame();
            }
        }
        EXPECT_EQ(GlyphsRasterised(), warmed);
        engine.Destroy(&panel->gameObject());
        Frame();
    }
}

TEST_F(UiToolkitTest, UnchangedInterfaceAllocatesNothing) {
    LoadFonts();
    // Counts from here so that the check further down can tell a working counter from one that
    // always reads 0.
    zvbench::AllocationScope building;
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->texture = MakeTexture("atlas");
    sprite->size = {32, 32};
    sprite->border = Vector4(8);
    Receiver* receiver = MakeReceiver();
    auto* list = Box("list", canvas, {0.5f, 0.5f}, {0, 0}, {300, 600});
    list->gameObject().AddComponent<engine::LayoutGroup>()->spacing = 4;
    list->gameObject().AddComponent<engine::RectMask>();
    for (int i = 0; i < 4; ++i) {
        engine::Button* button = MakeButton("row", &list->gameObject(), {0, 0}, {280, 60}, receiver);
        button->GetComponent<engine::Image>()->sprite = sprite;
        button->GetComponent<engine::Image>()->type = engine::Image::Type::Sliced;
        Label("caption", &button->gameObject(), {10, 10}, i % 2 ? "Continue" : "<color=#FFD000>Shop</color> 250");
    }
    engine::Image* timer = Picture("timer", canvas, {0, 1}, {10, -60}, {50, 50});
    timer->type = engine::Image::Type::Filled;
    timer->fillMethod = engine::Image::FillMethod::Radial360;
    timer->fillAmount = 0.6f;
    // Never released, so the steady frames also cover the handling of a press that goes on.
    Touch(TouchPhase::Began, {20, 20});  // a finger held on empty space
    // Enough frames for the buffers to reach their final size, the backend's captured copies among
    // them.
    Frames(10);
    ASSERT_GT(building.count(), 0u) << "allocations are not being counted";
    // The four sliced rows make 36 quads, so passing 40 takes captions or the timer too: the
    // steady frames have real content to draw.
    ASSERT_GT(ui->stats().quads, 40);

    // Opened after the checks above, so that whatever they allocate is not counted.
    zvbench::AllocationScope steady;
    Frames(60);
    // Not one allocation in sixty frames, a second of play: a single one now and then would fail
    // as well.
    EXPECT_EQ(steady.count(), 0u);
}

}  // namespace
