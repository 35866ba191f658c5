#pragma once
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/BoxInputs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiTypes.h"

#include <array>
#include <vector>

namespace engine {

class Canvas;
class RectTransform;

// What the interface holds and draws, and what the last frame did to it.
struct UiStats {
    int canvases = 0;
    int nodes = 0;        // boxes in the layout
    int graphics = 0;     // graphics drawn
    int quads = 0;
    int batches = 0;      // draw calls the interface asks for
    int glyphAtlasPages = 0;
    int glyphAtlasSize = 0;  // side of a page in pixels
    // The last frame's work: boxes placed and graphics whose quads were made anew (both 0 on a
    // frame that changed nothing the interface shows).
    int boxesLaidOut = 0;
    int graphicsBuilt = 0;
};

// Lays out, routes presses through and draws every active canvas, each frame after the
// game's updates, doing again only what changed (see below):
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
// What the interface shows depends on plain fields that game code writes directly, so a frame
// compares what the layout and each graphic were made from with what they are now (as a
// Transform's world pose does): a box whose fields, transform or parts beside it changed is
// laid out again with its branch (from the layout group above it, which arranges all its
// children); an object shown, hidden, added, removed or moved, a canvas or the screen's size
// lays out everything; a graphic's quads are made again only when it or its place changed. A
// frame that changed nothing lays out nothing and builds nothing.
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
        // Its quads in the last mesh.
        bool shows = false;
        std::uint32_t firstQuad = 0, quadCount = 0;
    };
    // Where a box is placed: its parent's box and what holds below the parent.
    struct Context {
        Rect parentRect;  // in the parent's layout space
        UiMap parentMap;
        Rect clip;
        bool clipped;
        float alpha;
        bool blocks;
    };
    static constexpr std::uint32_t kNoParent = ~0u;
    // A transform the last layout went through, the children it saw there, and where its
    // branch's records end (so that a branch can be laid out again on its own).
    struct Visit {
        Transform* transform;
        RectTransform* box;  // null for a canvas without one
        BoxInputs inputs;
        std::uint32_t parent;  // visit index; kNoParent for a canvas
        Context placedIn;      // boxes only
        std::uint32_t firstChild, childCount, childrenEnd;
        std::uint32_t firstNode, nodeEnd;
        std::uint32_t end;
    };
    struct ChildSeen {
        const Transform* transform;
        std::size_t components;
        bool active;
    };
    struct CanvasSeen {
        const Canvas* canvas;
        int sortingOrder;
        float referenceHeight;
        bool operator==(const CanvasSeen&) const = default;
    };
    struct Finger {
        bool down = false;
        bool onInterface = false;
        bool dragging = false;
        Ref<GameObject> press;  // the handler's object
        Ref<GameObject> drag;
        PointerEvent event;
    };

    Vector2 TargetPixels() const;
    void FindCanvases();  // into canvases_, in drawing order
    // Lays out again what changed since the last layout: nothing, a few branches, or all.
    void Relayout();
    bool StructureChanged() const;
    bool RelayoutBranch(std::uint32_t visit);
    void Layout();
    // A placed box's branch: its own children are arranged and placed.
    void Branch(Transform& transform, RectTransform* box, const Context& below, std::uint32_t parent,
                const Context& placedIn, std::uint32_t firstNode);
    void Place(Transform& child, RectTransform& box, const Context& context, std::uint32_t parent);
    std::uint32_t Remember(Transform& transform, RectTransform* box, std::uint32_t parent, const Context& placedIn,
                           std::uint32_t firstNode);
    // Appends (a whole layout) or overwrites the branch being laid out again in place.
    template <class T>
    void Emit(std::vector<T>& list, std::uint32_t& cursor, std::uint32_t limit, const T& value);
    void Route();
    void RoutePress(int fingerId, Vector2 windowPixels);
    void RouteMove(Finger& finger, Vector2 windowPixels);
    void RouteRelease(Finger& finger, Vector2 windowPixels, bool clicks);
    void Build();
    // True when the quads kept their pictures and clip, so that they can replace the old ones
    // in the mesh where they are.
    bool BuildGraphic(const Node& node, const Graphic::Placement& at);
    void Assemble();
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
    // What the last layout read; layoutStale_: something it read is gone.
    std::vector<Visit> visits_;
    std::vector<ChildSeen> childrenSeen_;
    std::vector<CanvasSeen> canvasesSeen_;
    Vector2 laidTarget_{0.0f};
    bool layoutStale_ = true;
    bool meshStale_ = true;
    // While laying out: where the records go, and for a branch laid out again the ends of its
    // old records (overflow_: it no longer fits them).
    std::uint32_t visitCursor_ = 0, nodeCursor_ = 0, childCursor_ = 0;
    std::uint32_t visitLimit_ = 0, nodeLimit_ = 0, childLimit_ = 0;
    bool rewriting_ = false;
    bool overflow_ = false;
    std::vector<UiVertex> vertices_;
    std::vector<UiBatch> batches_;
    std::array<Finger, 10> fingers_{};
    std::array<int, 10> fingerIds_{};
    // While a graphic is being built, and what it had made before.
    const Node* building_ = nullptr;
    std::vector<Graphic::BuiltQuad> previousQuads_;
    UiStats stats_;
};

}  // namespace engine
