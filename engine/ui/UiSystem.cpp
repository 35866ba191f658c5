/*
 * Turns the canvases' object trees into flat records once per frame, then works from those records
 * instead of the trees. Layout() walks each canvas depth first and appends visits_ (what was
 * read), childrenSeen_ and nodes_ (graphics in drawing order); Relayout() compares visits_ with
 * the present state and redoes a branch in place or everything. Raycast() reads nodes_ backwards
 * to find what a finger hits, and Build() reads them forwards to refresh each graphic's quads and,
 * when needed, the shared mesh and its batches. Frame() runs layout, routing and building in that
 * order, since the later steps rely on the records of the earlier ones.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/text/TextSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kDragThreshold = 10.0f;  // canvas units a finger moves before a press becomes a drag
constexpr float kFlat = 2.0f;            // vertex picture index of untextured quads: they sample nothing

// The nearest handler of kind T at or above `object` that takes presses, and its object.
template <class T>
std::pair<T*, GameObject*> HandlerAt(GameObject* object) {
    // Starts at the object itself and climbs through its parents; a null object gives a pair of
    // nulls at once. A handler that is disabled or refuses the pointer does not end the search, so
    // the press can still reach one further up.
    for (GameObject* o = object; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
        if (!o->activeInHierarchy()) continue;
        T* handler = o->GetComponent<T>();
        if (!handler) continue;
        // T is an interface and need not be a Component, so the enabled test goes through a cast
        // and is skipped when the cast fails.
        auto* component = dynamic_cast<Component*>(handler);
        if (component && !component->isActiveAndEnabled()) continue;
        if constexpr (std::is_same_v<T, IPointerHandler>) {
            if (!handler->AcceptsPointer()) continue;
        }
        return {handler, o};
    }
    return {nullptr, nullptr};
}

// Scales then turns a box about its pivot, as seen face-on: a turn about the screen's normal
// spins it, one about a screen axis narrows it (a card turning over).
UiMap LocalMap(const Transform& transform, Vector2 pivot) {
    const Quaternion& turn = transform.localRotation;
    const Vector3& scale = transform.localScale;
    UiMap local;
    // The images of the two unit axes, with depth dropped. A 60 degree turn about the y axis sends
    // (1, 0, 0) to an x of 0.5, so the box is drawn half as wide.
    local.x = Vector2(turn * Vector3(1.0f, 0.0f, 0.0f)) * scale.x;
    local.y = Vector2(turn * Vector3(0.0f, 1.0f, 0.0f)) * scale.y;
    // Chosen so that the pivot maps onto itself. With a scale of 2 and a pivot at (100, 50),
    // ApplyVector gives (200, 100), so the offset is (-100, -50).
    local.offset = pivot - local.ApplyVector(pivot);
    return local;
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
    engine_.AddSystem(this);
    // May be null: the interface then lays out for targetPixels_, 480 by 800 unless
    // SetTargetSize() is called.
    renderer_ = engine_.FindSystem<RenderSystem>();
    if (renderer_) renderer_->SetOverlay(this);
}

UiSystem::~UiSystem() {
    // The renderer may have left the engine before this destructor runs, so the pointer is
    // compared with what the engine still holds before it is used.
    if (renderer_ && engine_.FindSystem<RenderSystem>() == renderer_) renderer_->SetOverlay(nullptr);
    engine_.RemoveSystem(this);
}

UiSystem* UiSystem::Current() {
    Engine* engine = Engine::Current();
    return engine ? engine->FindSystem<UiSystem>() : nullptr;
}

void UiSystem::SetTargetSize(int widthPixels, int heightPixels) {
    // At least one pixel each way, because Layout() divides by a scale derived from the height.
    // From here on TargetPixels() returns this size and ignores the renderer's.
    targetPixels_ = Vector2(static_cast<float>(std::max(widthPixels, 1)), static_cast<float>(std::max(heightPixels, 1)));
    targetFixed_ = true;
    layoutStale_ = true;
}

Vector2 UiSystem::CanvasFromWindow(Vector2 windowPixels) const {
    // Through the reference screen, whatever the window's pixel density.
    const Vector2 reference = Input::Current().ToScreen(windowPixels);
    // Uses the canvas size of the last layout. The y axis flips here: a reference y of 0, the top
    // edge, becomes the full canvas height.
    return {reference.x / Input::kReferenceWidth * canvasSize_.x,
            canvasSize_.y - reference.y / Input::kReferenceHeight * canvasSize_.y};
}

Vector2 UiSystem::WindowFromCanvas(Vector2 canvas) const {
    const Vector2 reference{canvas.x / canvasSize_.x * Input::kReferenceWidth,
                            (canvasSize_.y - canvas.y) / canvasSize_.y * Input::kReferenceHeight};
    return Input::Current().ToWindow(reference);
}

void UiSystem::Frame(float) {
    // The order matters: presses are tested against boxes placed this frame, and a colour that a
    // handler changes is still picked up by Build(). A handler's change to a box waits for the
    // next frame's Relayout().
    ++frame_;
    stats_.boxesLaidOut = 0;
    stats_.graphicsBuilt = 0;
    Relayout();
    Route();
    Build();
}

void UiSystem::LayoutNow() { Layout(); }

Vector2 UiSystem::TargetPixels() const {
    if (targetFixed_ || !renderer_) return targetPixels_;
    const RenderTarget& t = renderer_->target();
    return {static_cast<float>(std::max(t.width, 1)), static_cast<float>(std::max(t.height, 1))};
}

void UiSystem::FindCanvases() {
    // Refills the same vector on each call, so its storage is reused from frame to frame.
    engine_.FindObjectsOfType(canvases_);
    std::erase_if(canvases_, [](Canvas* c) { return !c->isActiveAndEnabled(); });
    // Few canvases: an insertion sort keeps equal orders in creation order and needs no buffer.
    for (std::size_t i = 1; i < canvases_.size(); ++i)
        for (std::size_t j = i; j > 0 && canvases_[j - 1]->sortingOrder > canvases_[j]->sortingOrder; --j)
            std::swap(canvases_[j - 1], canvases_[j]);
}

// Whether the tree the last layout went through differs now: children added, removed,
// reordered, shown or hidden, or given other components.
bool UiSystem::StructureChanged() const {
    // Dereferences the remembered transforms, so it may run only while layoutStale_ is false;
    // OnObjectDestroyed() sets that flag when one of them goes.
    for (const Visit& visit : visits_) {
        const std::vector<Transform*>& children = visit.transform->children();
        // Tested before the loop, which indexes the present children by the old count. Children
        // are compared place by place, so a mere reordering shows as a different pointer.
        if (children.size() != visit.childCount) return true;
        for (std::uint32_t i = 0; i < visit.childCount; ++i) {
            const ChildSeen& seen = childrenSeen_[visit.firstChild + i];
            const GameObject& child = children[i]->gameObject();
            if (children[i] != seen.transform || child.activeInHierarchy() != seen.active ||
                child.components().size() != seen.components)
                return true;
        }
    }
    return false;
}

void UiSystem::Relayout() {
    // The stale flag comes first: while it is set, visits_ may point at destroyed objects, and
    // Layout() replaces the records without reading them.
    if (layoutStale_ || TargetPixels() != laidTarget_) return Layout();
    FindCanvases();
    if (canvases_.size() != canvasesSeen_.size()) return Layout();
    for (std::size_t i = 0; i < canvases_.size(); ++i) {
        const Canvas& c = *canvases_[i];
        // Both lists are in drawing order, so a canvas that changes places with another is noticed
        // here too.
        if (!(CanvasSeen{&c, c.sortingOrder, c.referenceResolution.y} == canvasesSeen_[i])) return Layout();
    }
    if (StructureChanged()) return Layout();
    // A box that changed is laid out again with its branch, from the nearest box above it
    // whose own size or place does not depend on it (a layout group arranges all its children).
    std::uint32_t i = 0;
    // Records are in depth-first order: a parent comes before its children, and a branch occupies
    // the indices from its own up to its end. A branch laid out again can therefore be skipped as
    // a whole.
    while (i < visits_.size()) {
        const Visit& visit = visits_[i];
        const BoxInputs now = BoxInputs::Of(*visit.transform, visit.box);
        if (now == visit.inputs) {
            ++i;
            continue;
        }
        // A canvas has no parent record to be placed from, and a box that gained, lost or swapped
        // its graphic may need a different number of nodes.
        if (visit.parent == kNoParent || now.graphic != visit.inputs.graphic) return Layout();
        std::uint32_t from = i;
        // Climbs while the parent arranges its children. For a label in a row in a list, where row
        // and list both arrange, it goes from label to row to list and stops there if the list's
        // own parent does not arrange.
        while (visits_[from].parent != kNoParent && visits_[visits_[from].parent].inputs.arrangesOn)
            from = visits_[from].parent;
        if (visits_[from].parent == kNoParent || !RelayoutBranch(from)) return Layout();
        i = visits_[from].end;
    }
}

// False when the branch no longer fits its old records; the whole layout is made again then.
bool UiSystem::RelayoutBranch(std::uint32_t index) {
    // A copy, because Place() overwrites this very record with end counts of zero before the
    // branch is finished, and the old ends are still needed for the check below.
    const Visit old = visits_[index];
    visitCursor_ = index;
    nodeCursor_ = old.firstNode;
    childCursor_ = old.firstChild;
    visitLimit_ = old.end;
    nodeLimit_ = old.nodeEnd;
    childLimit_ = old.childrenEnd;
    rewriting_ = true;
    overflow_ = false;
    Place(*old.transform, *old.box, old.placedIn, old.parent);
    rewriting_ = false;
    // The branch must fill its old records exactly. If it held visits 5 to 8, the cursor must stop
    // at 9: stopping earlier leaves outdated records behind, and going further would run into the
    // next branch.
    return !overflow_ && visitCursor_ == old.end && nodeCursor_ == old.nodeEnd && childCursor_ == old.childrenEnd;
}

template <class T>
void UiSystem::Emit(std::vector<T>& list, std::uint32_t& cursor, std::uint32_t limit, const T& value) {
    // While appending, the limit is ignored and the cursor equals the list's size. While
    // rewriting, a value past the limit is dropped and flagged, but the cursor still advances.
    if (!rewriting_) {
        list.push_back(value);
    } else if (cursor < limit) {
        list[cursor] = value;
    } else {
        overflow_ = true;
    }
    ++cursor;
}

std::uint32_t UiSystem::Remember(Transform& transform, RectTransform* box, std::uint32_t parent,
                                 const Context& placedIn, std::uint32_t firstNode) {
    // The children are recorded in one run before any of them is placed, since StructureChanged()
    // finds them at firstChild + i. Inactive children and those without a box are included, so
    // that showing one later is noticed.
    const std::uint32_t first = childCursor_;
    for (const Transform* child : transform.children())
        Emit(childrenSeen_, childCursor_, childLimit_,
             ChildSeen{child, child->gameObject().components().size(), child->gameObject().activeInHierarchy()});
    const std::uint32_t index = visitCursor_;
    // The three zeros are childrenEnd, nodeEnd and end, which Branch() fills in once the children
    // are done.
    Emit(visits_, visitCursor_, visitLimit_,
         Visit{&transform, box, BoxInputs::Of(transform, box), parent, placedIn, first, childCursor_ - first, 0, firstNode, 0,
               0});
    return index;
}

void UiSystem::Layout() {
    targetPixels_ = TargetPixels();
    stats_.canvases = stats_.nodes = 0;
    stats_.boxesLaidOut = 0;
    nodes_.clear();
    visits_.clear();
    childrenSeen_.clear();
    canvasesSeen_.clear();
    // The cursors restart together with the emptied lists, so that they match the indices at which
    // Emit() appends.
    visitCursor_ = nodeCursor_ = childCursor_ = 0;
    rewriting_ = false;
    FindCanvases();
    for (const Canvas* c : canvases_) canvasesSeen_.push_back({c, c->sortingOrder, c->referenceResolution.y});
    laidTarget_ = targetPixels_;
    layoutStale_ = false;
    meshStale_ = true;

    // The first canvas in drawing order sets the scale for all of them. A 1080 by 2400 target with
    // a reference height of 800 gives 3 pixels per unit and a canvas of 360 by 800: the height is
    // fixed and the width follows the screen.
    const float referenceHeight = canvases_.empty() ? 800.0f : canvases_.front()->referenceResolution.y;
    pixelsPerUnit_ = targetPixels_.y / referenceHeight;
    canvasSize_ = {targetPixels_.x / pixelsPerUnit_, referenceHeight};
    stats_.canvases = static_cast<int>(canvases_.size());

    const Rect screen{{0.0f, 0.0f}, canvasSize_};
    for (Canvas* canvas : canvases_) {
        // A canvas inside another one is laid out as part of it.
        Transform* parent = canvas->transform().parent();
        bool nested = false;
        for (Transform* t = parent; t && !nested; t = t->parent()) nested = t->gameObject().GetComponent<Canvas>() != nullptr;
        if (nested) continue;
        RectTransform* box = canvas->gameObject().GetComponent<RectTransform>();
        // A top canvas does not go through Place(), so its box is set here to the whole screen,
        // whatever its own fields say. Without a box its children are still placed against the
        // screen.
        if (box) {
            box->rect_ = screen;
            box->map_ = UiMap{};
            box->clip_ = screen;
            box->clipped_ = false;
            box->layoutFrame_ = frame_;
        }
        float alpha = 1.0f;
        bool blocks = true;
        if (auto* group = canvas->gameObject().GetComponent<CanvasGroup>()) {
            alpha = group->alpha;
            blocks = group->blocksRaycasts;
        }
        const std::uint32_t firstNode = nodeCursor_;
        // Added before the children, so the canvas's own graphic is drawn behind them. The limit
        // of 0 has no effect, as a whole layout appends.
        if (Graphic* g = canvas->gameObject().GetComponent<Graphic>(); g && box && g->enabled())
            Emit(nodes_, nodeCursor_, 0, Node{box, g, screen, screen, false, alpha, blocks});
        const Context below{screen, UiMap{}, screen, false, alpha, blocks};
        Branch(canvas->transform(), box, below, kNoParent, below, firstNode);
    }
    // Place() does the counting, so top canvases are not included. Later branch layouts add to
    // boxesLaidOut but leave this total alone.
    stats_.nodes = stats_.boxesLaidOut;
}

void UiSystem::Branch(Transform& transform, RectTransform* box, const Context& below, std::uint32_t parent,
                      const Context& placedIn, std::uint32_t firstNode) {
    // Arranged before Remember() takes the inputs, so that what the group writes belongs to the
    // record and does not look like a change on the next frame.
    if (box)
        if (LayoutGroup* group = box->siblings().layoutGroup; group && group->enabled())
            group->Arrange(*box, below.parentRect);
    const std::uint32_t me = Remember(transform, box, parent, placedIn, firstNode);
    for (Transform* child : transform.children()) {
        GameObject& object = child->gameObject();
        if (!object.activeInHierarchy()) continue;
        if (RectTransform* childBox = object.GetComponent<RectTransform>()) Place(*child, *childBox, below, me);
    }
    // After an overflow, me may lie past the end of the list or inside another branch's records.
    // Nothing is lost by stopping, as RelayoutBranch() then reports failure and Layout() starts
    // over.
    if (overflow_) return;
    Visit& visit = visits_[me];
    visit.childrenEnd = childCursor_;
    visit.nodeEnd = nodeCursor_;
    visit.end = visitCursor_;
}

void UiSystem::Place(Transform& child, RectTransform& box, const Context& context, std::uint32_t parent) {
    ++stats_.boxesLaidOut;
    const RectTransform::Siblings& parts = box.siblings();
    const SafeArea* safe = parts.safeArea;
    // A lambda because it may run twice: once to give the group a box to arrange in, and again
    // after the group has fitted the box to its content.
    auto place = [&] {
        Rect r = box.RectIn(context.parentRect);
        if (safe && safe->enabled()) {
            // Fills the parent; tall screens keep a strip free at the top for the notch.
            r = context.parentRect;
            // With a tallAspect of 2, a 1080 by 2400 target exceeds 2160 and loses the inset at
            // the top, while 1080 by 1920 keeps the full height.
            if (targetPixels_.y > targetPixels_.x * safe->tallAspect) r.max.y -= safe->tallScreenInset;
        }
        // The transform's local position is added on top of the laid-out place. The press offset
        // is subtracted because y points up, so a pressed box sinks.
        Vector2 shift{child.localPosition.x, child.localPosition.y};
        if (parts.selectable) shift.y -= parts.selectable->pressOffset();
        return Rect{r.min + shift, r.max + shift};
    };
    Rect rect = place();
    if (LayoutGroup* group = parts.layoutGroup; group && group->enabled() && group->fitContent) {
        group->Arrange(box, rect);
        rect = place();
    }
    // The pivot is a fraction of the box: one at (100, 200) sized 80 by 40 with pivot (0.5, 0.5)
    // turns about (140, 220). The result is set inside the parent's map, so a turned parent
    // carries its children along.
    const UiMap map = context.parentMap.Of(LocalMap(child, rect.min + rect.size() * box.pivot));
    box.rect_ = rect;
    box.map_ = map;
    box.clip_ = context.clip;
    box.clipped_ = context.clipped;
    box.layoutFrame_ = frame_;

    // Children are laid out against the unturned rect, and the map is applied afterwards.
    Context below{rect, map, context.clip, context.clipped, context.alpha, context.blocks};
    if (CanvasGroup* group = parts.canvasGroup; group && group->enabled()) {
        // Opacities multiply down the tree: 0.5 inside 0.5 gives 0.25. Once a group stops
        // blocking, no group below can turn it back on. Both also apply to this box's own graphic.
        below.alpha *= group->alpha;
        below.blocks = below.blocks && group->blocksRaycasts;
    }
    // Taken before the box's own graphic is added, so that the node falls within this branch's
    // range.
    const std::uint32_t firstNode = nodeCursor_;
    if (Graphic* g = parts.graphic; g && g->enabled()) {
        Node node{&box, g, map.Apply(rect), context.clip, context.clipped, below.alpha, below.blocks};
        // Laid out again in place: its quads stay where they are in the mesh until rebuilt.
        if (rewriting_ && nodeCursor_ < nodeLimit_ && nodes_[nodeCursor_].graphic == g) {
            const Node& old = nodes_[nodeCursor_];
            // Left at its default, shows would differ from what Build() finds for a visible
            // graphic and force the whole mesh to be assembled again.
            node.shows = old.shows;
            node.firstQuad = old.firstQuad;
            node.quadCount = old.quadCount;
        }
        Emit(nodes_, nodeCursor_, nodeLimit_, node);
    }
    if (RectMask* mask = parts.mask; mask && mask->enabled()) {
        const Rect mine = map.Apply(rect);
        // Nested masks narrow each other: 0 to 300 with 200 to 500 leaves 200 to 300. The mask's
        // own graphic was added above with the outer clip, so it is not cut by its own mask.
        below.clip = context.clipped ? context.clip.Intersect(mine) : mine;
        below.clipped = true;
    }
    Branch(child, &box, below, parent, context, firstNode);
}

GameObject* UiSystem::Raycast(Vector2 p) const {
    // Backwards, because the node drawn last lies on top. The clip, alpha and blocking state are
    // those of the last layout, while raycastTarget and the active state are read live.
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
        const Node& node = *it;
        if (!node.graphic->raycastTarget || !node.blocks) continue;
        if (!node.graphic->gameObject().activeInHierarchy()) continue;
        if (node.clipped && !node.clip.Contains(p)) continue;
        // In the box's own space, so that a turned box catches presses where it is drawn.
        if (node.rect.Contains(p) && node.box->rect().Contains(node.box->map().Inverse(p)))
            return &node.graphic->gameObject();
    }
    return nullptr;
}

bool UiSystem::PressedOnInterface(int fingerId) const {
    // A freed slot keeps its old id in fingerIds_, so an id counts only while the slot is down.
    for (std::size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i].down && fingerIds_[i] == fingerId) return fingers_[i].onInterface;
    return false;
}

UiSystem::Finger* UiSystem::FingerFor(int fingerId) {
    for (std::size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i].down && fingerIds_[i] == fingerId) return &fingers_[i];
    return nullptr;
}

void UiSystem::Route() {
    const Input& input = Input::Current();
    for (const Touch& touch : input.touchEvents()) {
        switch (touch.phase) {
        case TouchPhase::Began: RoutePress(touch.fingerId, touch.position); break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            // A finger without a slot, such as one that landed while all ten were taken, is
            // ignored until it lifts.
            if (Finger* f = FingerFor(touch.fingerId)) RouteMove(*f, touch.position);
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            if (Finger* f = FingerFor(touch.fingerId)) RouteRelease(*f, touch.position, touch.phase == TouchPhase::Ended);
            break;
        }
    }
    // Runs after the events, so a finger that landed this frame already gets its first hold call.
    // Fingers that have begun a drag get none.
    for (Finger& finger : fingers_) {
        if (!finger.down || finger.dragging) continue;
        if (GameObject* object = finger.press.get())
            if (auto* handler = object->GetComponent<IPointerHandler>()) handler->OnPointerHold(finger.event);
    }
}

void UiSystem::RoutePress(int fingerId, Vector2 windowPixels) {
    if (Finger* stale = FingerFor(fingerId)) RouteRelease(*stale, windowPixels, false);  // a press without its release
    std::size_t slot = 0;
    while (slot < fingers_.size() && fingers_[slot].down) ++slot;
    // With all ten slots in use the press is dropped, and PressedOnInterface() answers false for
    // that finger.
    if (slot == fingers_.size()) return;
    Finger& finger = fingers_[slot];
    fingerIds_[slot] = fingerId;
    const Vector2 p = CanvasFromWindow(windowPixels);
    finger = Finger{};
    finger.down = true;
    finger.event = PointerEvent{fingerId, p, p, Vector2(0.0f), p * pixelsPerUnit_, false};
    GameObject* hit = Raycast(p);
    // Set by any graphic that catches the press, even if no handler takes it: a plain panel still
    // keeps the finger from the game.
    finger.onInterface = hit != nullptr;
    finger.drag = hit;  // where a drag handler is looked for, should the finger move
    if (auto [handler, owner] = HandlerAt<IPointerHandler>(hit); handler) {
        finger.press = owner;
        handler->OnPointerDown(finger.event);
    }
}

void UiSystem::RouteMove(Finger& finger, Vector2 windowPixels) {
    const Vector2 p = CanvasFromWindow(windowPixels);
    // Must come before the position is overwritten, as it is the step since the last event.
    finger.event.delta = p - finger.event.position;
    finger.event.position = p;
    finger.event.screen = p * pixelsPerUnit_;
    // Measured from where the press began, not from the last move. From (100, 100), reaching (106,
    // 108) is exactly 10 and not yet a drag; (107, 108) is about 10.6 and starts one. If no drag
    // handler is found, later moves look again and the release can still click.
    if (!finger.dragging && finger.onInterface && glm::length(p - finger.event.pressPosition) > kDragThreshold) {
        if (auto [drag, owner] = HandlerAt<IDragHandler>(finger.drag.get()); drag) {
            // Set before OnBeginDrag(), so the handler sees an event already marked as dragging.
            // OnDrag() follows within the same move, and finger.drag now names the handler's
            // object.
            finger.dragging = true;
            finger.event.dragging = true;
            finger.drag = owner;
            drag->OnBeginDrag(finger.event);
        }
    }
    if (finger.dragging)
        if (GameObject* object = finger.drag.get())
            if (auto* drag = object->GetComponent<IDragHandler>()) drag->OnDrag(finger.event);
}

void UiSystem::RouteRelease(Finger& finger, Vector2 windowPixels, bool clicks) {
    const Vector2 p = CanvasFromWindow(windowPixels);
    finger.event.delta = p - finger.event.position;
    finger.event.position = p;
    finger.event.screen = p * pixelsPerUnit_;
    GameObject* pressed = finger.press.get();
    // A held button is drawn sunk under the finger: the finger is judged against where it was
    // pressed, or a finger lifted where it landed near its top edge would miss it.
    Vector2 unsunk = p;
    // Example: a button spanning 100 to 150 sinks by 6 to 94 to 144. A finger still at 148 misses
    // it, but 148 - 6 = 142 hits. The offset is taken through the box's map, as the button may be
    // turned or scaled, and is read before OnPointerUp() runs.
    if (pressed)
        if (auto* box = pressed->GetComponent<RectTransform>(); box && box->siblings().selectable)
            unsunk = p - box->map().ApplyVector({0.0f, box->siblings().selectable->pressOffset()});
    // Sent on every kind of release, including after a drag and for a cancelled touch.
    if (pressed)
        if (auto* handler = pressed->GetComponent<IPointerHandler>()) handler->OnPointerUp(finger.event);
    if (finger.dragging) {
        if (GameObject* object = finger.drag.get())
            if (auto* drag = object->GetComponent<IDragHandler>()) drag->OnEndDrag(finger.event);
    } else if (clicks && pressed && pressed->activeInHierarchy()) {
        // A click when the finger comes up over what it pressed (a cancelled touch never clicks).
        auto over = [&](Vector2 at) {
            // Compares the handler's object, not the graphic hit, so pressing a button's label and
            // lifting over its icon still clicks.
            auto [under, owner] = HandlerAt<IPointerHandler>(Raycast(at));
            return under && owner == pressed ? under : nullptr;
        };
        IPointerHandler* under = over(p);
        if (!under) under = over(unsunk);
        if (under) under->OnPointerClick(finger.event);
    }
    // Frees the slot last, so handlers called above still get a true answer from
    // PressedOnInterface().
    finger = Finger{};
}

void UiSystem::Build() {
    bool reassemble = meshStale_;
    for (Node& node : nodes_) {
        Graphic* graphic = node.graphic;
        // The graphic's colour tints every quad it makes: a fully transparent one (a touch
        // surface) still catches presses but would only cost pixels.
        const bool shows = graphic->isActiveAndEnabled() && node.alpha > 0.0f && graphic->color.a > 0.0f;
        // A graphic that appears or vanishes changes which quads the mesh holds, so copying in
        // place is not enough.
        if (shows != node.shows) {
            node.shows = shows;
            reassemble = true;
        }
        if (!shows) continue;
        IMeshEffect* effect = node.box->siblings().effect;
        // A disabled effect counts as none. The effect is part of the placement compared below, so
        // switching it on or off rebuilds the graphic.
        if (auto* c = dynamic_cast<Component*>(effect); c && !c->enabled()) effect = nullptr;
        const Graphic::Placement at{node.rect,  node.box->rect(), node.box->map(), node.clip,   node.clipped,
                                    node.alpha, pixelsPerUnit_,   canvasSize_,     effect};
        if (graphic->builtOnce_ && at == graphic->builtFor_ && !graphic->Changed() && !(effect && effect->Changed()))
            continue;
        // node.quadCount is what the mesh holds now. A different number would shift the quads of
        // the graphics after it.
        if (!BuildGraphic(node, at) || node.quadCount != graphic->builtQuads_.size()) {
            reassemble = true;
        } else if (!reassemble) {
            // Four vertices per quad: a first quad of 12 starts at vertex 48. Skipped once an
            // assembly is due, as that copies everything anyway.
            std::copy(graphic->builtVertices_.begin(), graphic->builtVertices_.end(),
                      vertices_.begin() + static_cast<std::ptrdiff_t>(node.firstQuad) * 4);
        }
    }
    if (reassemble) Assemble();
}

bool UiSystem::BuildGraphic(const Node& node, const Graphic::Placement& at) {
    Graphic& graphic = *node.graphic;
    // Worked out before builtFor_ is replaced below. Batches carry the clip, so a new clip needs
    // new batches even if the quads are the same.
    const bool sameClip = graphic.builtOnce_ && graphic.builtFor_.clipped == at.clipped && graphic.builtFor_.clip == at.clip;
    previousQuads_.assign(graphic.builtQuads_.begin(), graphic.builtQuads_.end());
    graphic.builtVertices_.clear();
    graphic.builtQuads_.clear();
    // Populate() calls back into AddQuad(), which learns from this pointer whose box, clip and
    // lists to use.
    building_ = &node;
    // The last argument is target pixels per layout unit: 2 pixels per canvas unit on a box scaled
    // by 1.5 gives 3.
    graphic.Populate(*this, node.box->rect(), pixelsPerUnit_ * node.box->map().scale().y);
    building_ = nullptr;
    graphic.builtFor_ = at;
    graphic.builtOnce_ = true;
    ++stats_.graphicsBuilt;
    std::vector<UiVertex>& vertices = graphic.builtVertices_;
    // Effects see canvas coordinates; then everything goes to target pixels (y down).
    if (at.effect) at.effect->ModifyMesh(vertices.data(), vertices.size(), node.rect);
    // On a canvas 800 high at 2 pixels per unit, (10, 790) becomes (20, 20). The group opacity is
    // applied here, after the effect, so vertices the effect changed fade as well.
    for (UiVertex& v : vertices) {
        v.position = Vector2(v.position.x * pixelsPerUnit_, (canvasSize_.y - v.position.y) * pixelsPerUnit_);
        v.color.a *= node.alpha;
    }
    return sameClip && previousQuads_ == graphic.builtQuads_;
}

// The graphics' quads in drawing order, batched while the pictures and the clip allow.
void UiSystem::Assemble() {
    meshStale_ = false;
    vertices_.clear();
    batches_.clear();
    stats_.graphics = 0;
    for (Node& node : nodes_) {
        const Graphic& graphic = *node.graphic;
        // Set for hidden nodes too, with a count of 0, so old positions do not linger in the
        // records.
        node.firstQuad = static_cast<std::uint32_t>(vertices_.size() / 4);
        node.quadCount = 0;
        if (!node.shows || graphic.builtQuads_.empty()) continue;
        node.quadCount = static_cast<std::uint32_t>(graphic.builtQuads_.size());
        ++stats_.graphics;
        int clipX = 0, clipY = 0, clipW = 0, clipH = 0;
        if (node.clipped) {
            // Every pixel the box touches: a truncated edge and a rounded width lost a column.
            // (a thousandth of a pixel of slack so that exact edges do not round outwards).
            auto low = [](float pixels) { return static_cast<int>(std::floor(pixels + 1e-3f)); };
            auto high = [](float pixels) { return static_cast<int>(std::ceil(pixels - 1e-3f)); };
            // At 1.5 pixels per unit, a clip from 10.5 to 20.5 covers 15.75 to 30.75: the low edge
            // becomes 15, the high edge 31 and the width 16. For y the clip's top, max.y, gives
            // the low edge, as pixels count downwards.
            clipX = low(node.clip.min.x * pixelsPerUnit_);
            clipY = low((canvasSize_.y - node.clip.max.y) * pixelsPerUnit_);
            clipW = high(node.clip.max.x * pixelsPerUnit_) - clipX;
            clipH = high((canvasSize_.y - node.clip.min.y) * pixelsPerUnit_) - clipY;
        }
        for (std::size_t q = 0; q < graphic.builtQuads_.size(); ++q) {
            const TexturePtr& texture = graphic.builtQuads_[q].texture;
            const bool glyph = graphic.builtQuads_[q].glyph;
            bool joins = !batches_.empty();
            if (joins) {
                const UiBatch& b = batches_.back();
                joins = b.clip == node.clipped && (!node.clipped || (b.clipX == clipX && b.clipY == clipY &&
                                                                     b.clipWidth == clipW && b.clipHeight == clipH));
                if (joins && texture) {
                    // A batch holds one sprite picture and one glyph page, so sprites and text can
                    // alternate within it. An empty slot accepts any texture, and an untextured
                    // quad needs only the same clip.
                    const TexturePtr& slot = glyph ? b.glyphs : b.sprites;
                    joins = !slot || slot == texture;
                }
            }
            if (!joins) {
                UiBatch batch;
                batch.firstQuad = static_cast<std::uint32_t>(vertices_.size() / 4);
                batch.clip = node.clipped;
                batch.clipX = clipX;
                batch.clipY = clipY;
                batch.clipWidth = clipW;
                batch.clipHeight = clipH;
                batches_.push_back(std::move(batch));
            }
            UiBatch& batch = batches_.back();
            if (texture) (glyph ? batch.glyphs : batch.sprites) = texture;
            ++batch.quadCount;
            const UiVertex* corners = graphic.builtVertices_.data() + q * 4;
            vertices_.insert(vertices_.end(), corners, corners + 4);
        }
    }
    stats_.quads = static_cast<int>(vertices_.size() / 4);
    stats_.batches = static_cast<int>(batches_.size());
    const auto& pages = TextSystem::Current().atlasPages();
    stats_.glyphAtlasPages = static_cast<int>(pages.size());
    stats_.glyphAtlasSize = TextSystem::Current().atlasPageSize();
}

void UiSystem::AddQuad(const Vector2 (&corners)[4], const Vector2 (&uv)[4], const Color& color,
                       const TexturePtr& texture, bool glyph) {
    const Node& node = *building_;
    const UiMap& map = node.box->map();
    Vector2 canvas[4];
    // Starts inside out, so that the first corner sets both ends.
    Rect bounds{Vector2(1e30f), Vector2(-1e30f)};
    for (int i = 0; i < 4; ++i) {
        canvas[i] = map.Apply(corners[i]);
        bounds.min = glm::min(bounds.min, canvas[i]);
        bounds.max = glm::max(bounds.max, canvas[i]);
    }
    // Drops quads wholly outside the clip, so a scrolled text can yield a different number of
    // quads; Build() checks the count for this.
    if (node.clipped && node.clip.Intersect(bounds).empty()) return;
    const float kind = !texture ? kFlat : glyph ? 1.0f : 0.0f;
    Graphic& graphic = *node.graphic;
    // One quad entry for every four vertices, in step: Assemble() finds the corners of quad q at q
    // * 4.
    graphic.builtQuads_.push_back({texture, glyph});
    for (int i = 0; i < 4; ++i) graphic.builtVertices_.push_back({canvas[i], uv[i], color, kind});
}

void UiSystem::DrawOverlay(RenderBackend& backend, const RenderTarget& target) {
    if (batches_.empty()) return;
    backend.DrawUi(vertices_.data(), batches_.data(), batches_.size());
}

void UiSystem::OnObjectDestroyed(GameObject& object) {
    // Raycast() and the next Build() must not reach a graphic that is gone, nor the next
    // frame's check a transform that is gone.
    const std::size_t erased = std::erase_if(nodes_, [&](const Node& node) {
        return &node.box->gameObject() == &object || &node.graphic->gameObject() == &object;
    });
    if (erased) meshStale_ = true;
    if (!layoutStale_)
        for (const Visit& visit : visits_)
            if (visit.transform == &object.transform()) {
                layoutStale_ = true;
                break;
            }
}

}  // namespace engine
