#pragma once
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiTypes.h"

#include <array>
#include <vector>

namespace engine {

class Canvas;
class RectTransform;

// What the interface cost in the last frame.
struct UiStats {
    int canvases = 0;
    int nodes = 0;        // boxes laid out
    int graphics = 0;     // graphics drawn
    int quads = 0;
    int batches = 0;      // draw calls the interface asks for
    int glyphAtlasPages = 0;
    int glyphAtlasSize = 0;  // side of a page in pixels
};

// Lays out, routes presses through and draws every active canvas, once per frame after the
// game's updates:
//  1. boxes: each canvas fills the target (scaled by height to its reference resolution); every
//     RectTransform below is placed in its parent's box, layout groups first;
//  2. presses: each finger's press goes to the topmost graphic under it that catches presses,
//     then to the nearest handler at or above it; moving the finger past a few units hands the
//     press to the nearest drag handler instead (scroll views, sliders); the release over the
//     same handler without a drag is a click. A finger whose press began on the interface
//     belongs to it until released: the game's own touch input asks PressedOnInterface();
//  3. drawing: graphics in hierarchy order (canvases by sortingOrder) become quads in target
//     pixels, batched while the sprite picture, the glyph page and the clip stay the same, and
//     handed to the renderer as an overlay over the world. A graphic whose own colour is fully
//     transparent makes no quads (its children still do).
// Steady frames allocate nothing. Construct after the renderer (it hooks itself into it).
class UiSystem final : public EngineSystem, public RenderOverlay, private UiMesh {
public:
    explicit UiSystem(Engine& engine);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    static UiSystem* Current();

    void Frame(float unscaledDeltaTime) override;
    void DrawOverlay(RenderBackend& backend, const RenderTarget& target) override;
    void OnObjectDestroyed(GameObject& object) override;

    // The target the interface lays out for (the renderer's when there is one).
    void SetTargetSize(int widthPixels, int heightPixels);
    Vector2 canvasSize() const { return canvasSize_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }

    // Canvas coordinates (y up) of a point in window pixels (y down), and back.
    Vector2 CanvasFromWindow(Vector2 windowPixels) const;
    Vector2 WindowFromCanvas(Vector2 canvas) const;
    // The object whose graphic catches presses at a canvas point, topmost first; null: none.
    GameObject* Raycast(Vector2 canvasPoint) const;
    // True while the finger's current press began on something of the interface.
    bool PressedOnInterface(int fingerId) const;
    // Lays out now (tests and tools that read boxes before the first frame).
    void LayoutNow();

    const UiStats& stats() const { return stats_; }

private:
    struct Node {
        RectTransform* box;
        Graphic* graphic;
        Rect rect;  // canvas
        Rect clip;
        bool clipped;
        float alpha;
        bool blocks;
    };
    struct Finger {
        bool down = false;
        bool onInterface = false;
        bool dragging = false;
        Ref<GameObject> press;  // the handler's object
        Ref<GameObject> drag;
        PointerEvent event;
    };

    void Layout();
    void LayoutChildren(Transform& parent, const RectTransform* parentBox, const Rect& parentRect, const UiMap& parentMap,
                        const Rect& clip, bool clipped, float alpha, bool blocks);
    void Route();
    void RoutePress(int fingerId, Vector2 windowPixels);
    void RouteMove(Finger& finger, Vector2 windowPixels);
    void RouteRelease(Finger& finger, Vector2 windowPixels, bool clicks);
    void Build();
    void AddQuad(const Vector2 (&corners)[4], const Vector2 (&uv)[4], const Color& color, const TexturePtr& texture,
                 bool glyph) override;
    Finger* FingerFor(int fingerId);

    Engine& engine_;
    RenderSystem* renderer_ = nullptr;
    Vector2 targetPixels_{480.0f, 800.0f};
    bool targetFixed_ = false;
    Vector2 canvasSize_{480.0f, 800.0f};
    float pixelsPerUnit_ = 1.0f;
    std::uint64_t frame_ = 0;

    std::vector<Canvas*> canvases_;
    std::vector<Node> nodes_;
    std::vector<UiVertex> vertices_;
    std::vector<UiBatch> batches_;
    std::array<Finger, 10> fingers_{};
    std::array<int, 10> fingerIds_{};
    // While a graphic is being built.
    const Node* building_ = nullptr;
    std::size_t graphicFirstVertex_ = 0;
    UiStats stats_;
};

}  // namespace engine
