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
    for (GameObject* o = object; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
        if (!o->activeInHierarchy()) continue;
        T* handler = o->GetComponent<T>();
        if (!handler) continue;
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
    local.x = Vector2(turn * Vector3(1.0f, 0.0f, 0.0f)) * scale.x;
    local.y = Vector2(turn * Vector3(0.0f, 1.0f, 0.0f)) * scale.y;
    local.offset = pivot - local.ApplyVector(pivot);
    return local;
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
    engine_.AddSystem(this);
    renderer_ = engine_.FindSystem<RenderSystem>();
    if (renderer_) renderer_->SetOverlay(this);
}

UiSystem::~UiSystem() {
    if (renderer_ && engine_.FindSystem<RenderSystem>() == renderer_) renderer_->SetOverlay(nullptr);
    engine_.RemoveSystem(this);
}

UiSystem* UiSystem::Current() {
    Engine* engine = Engine::Current();
    return engine ? engine->FindSystem<UiSystem>() : nullptr;
}

void UiSystem::SetTargetSize(int widthPixels, int heightPixels) {
    targetPixels_ = Vector2(static_cast<float>(std::max(widthPixels, 1)), static_cast<float>(std::max(heightPixels, 1)));
    targetFixed_ = true;
}

Vector2 UiSystem::CanvasFromWindow(Vector2 windowPixels) const {
    // Through the reference screen, whatever the window's pixel density.
    const Vector2 reference = Input::Current().ToScreen(windowPixels);
    return {reference.x / Input::kReferenceWidth * canvasSize_.x,
            canvasSize_.y - reference.y / Input::kReferenceHeight * canvasSize_.y};
}

Vector2 UiSystem::WindowFromCanvas(Vector2 canvas) const {
    const Vector2 reference{canvas.x / canvasSize_.x * Input::kReferenceWidth,
                            (canvasSize_.y - canvas.y) / canvasSize_.y * Input::kReferenceHeight};
    return Input::Current().ToWindow(reference);
}

void UiSystem::Frame(float) {
    ++frame_;
    Layout();
    Route();
    Build();
}

void UiSystem::LayoutNow() { Layout(); }

void UiSystem::Layout() {
    if (!targetFixed_ && renderer_) {
        const RenderTarget& t = renderer_->target();
        targetPixels_ = Vector2(static_cast<float>(std::max(t.width, 1)), static_cast<float>(std::max(t.height, 1)));
    }
    stats_ = {};
    nodes_.clear();
    engine_.FindObjectsOfType(canvases_);
    std::erase_if(canvases_, [](Canvas* c) { return !c->isActiveAndEnabled(); });
    // Few canvases: an insertion sort keeps equal orders in creation order and needs no buffer.
    for (std::size_t i = 1; i < canvases_.size(); ++i)
        for (std::size_t j = i; j > 0 && canvases_[j - 1]->sortingOrder > canvases_[j]->sortingOrder; --j)
            std::swap(canvases_[j - 1], canvases_[j]);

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
        if (Graphic* g = canvas->gameObject().GetComponent<Graphic>(); g && box && g->enabled())
            nodes_.push_back({box, g, screen, screen, false, alpha, blocks});
        LayoutChildren(canvas->transform(), box, screen, UiMap{}, screen, false, alpha, blocks);
    }
}

void UiSystem::LayoutChildren(Transform& parent, const RectTransform* parentBox, const Rect& parentRect,
                              const UiMap& parentMap, const Rect& clip, bool clipped, float alpha, bool blocks) {
    if (parentBox)
        if (LayoutGroup* group = const_cast<RectTransform*>(parentBox)->siblings().layoutGroup; group && group->enabled())
            group->Arrange(*const_cast<RectTransform*>(parentBox), parentRect);
    for (Transform* child : parent.children()) {
        GameObject& object = child->gameObject();
        if (!object.activeInHierarchy()) continue;
        RectTransform* box = object.GetComponent<RectTransform>();
        if (!box) continue;
        ++stats_.nodes;
        const RectTransform::Siblings& parts = box->siblings();
        const SafeArea* safe = parts.safeArea;
        auto place = [&] {
            Rect r = box->RectIn(parentRect);
            if (safe && safe->enabled()) {
                // Fills the parent; tall screens keep a strip free at the top for the notch.
                r = parentRect;
                if (targetPixels_.y > targetPixels_.x * safe->tallAspect) r.max.y -= safe->tallScreenInset;
            }
            Vector2 shift{child->localPosition.x, child->localPosition.y};
            if (parts.selectable) shift.y -= parts.selectable->pressOffset();
            return Rect{r.min + shift, r.max + shift};
        };
        Rect rect = place();
        if (LayoutGroup* group = parts.layoutGroup; group && group->enabled() && group->fitContent) {
            group->Arrange(*box, rect);
            rect = place();
        }
        const UiMap map = parentMap.Of(LocalMap(*child, rect.min + rect.size() * box->pivot));
        box->rect_ = rect;
        box->map_ = map;
        box->clip_ = clip;
        box->clipped_ = clipped;
        box->layoutFrame_ = frame_;

        float childAlpha = alpha;
        bool childBlocks = blocks;
        if (CanvasGroup* group = parts.canvasGroup; group && group->enabled()) {
            childAlpha *= group->alpha;
            childBlocks = childBlocks && group->blocksRaycasts;
        }
        if (Graphic* g = parts.graphic; g && g->enabled()) {
            Rect canvasRect = map.Apply(rect);
            nodes_.push_back({box, g, canvasRect, clip, clipped, childAlpha, childBlocks});
        }
        Rect childClip = clip;
        bool childClipped = clipped;
        if (RectMask* mask = parts.mask; mask && mask->enabled()) {
            const Rect mine = map.Apply(rect);
            childClip = clipped ? clip.Intersect(mine) : mine;
            childClipped = true;
        }
        LayoutChildren(*child, box, rect, map, childClip, childClipped, childAlpha, childBlocks);
    }
}

GameObject* UiSystem::Raycast(Vector2 p) const {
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
            if (Finger* f = FingerFor(touch.fingerId)) RouteMove(*f, touch.position);
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            if (Finger* f = FingerFor(touch.fingerId)) RouteRelease(*f, touch.position, touch.phase == TouchPhase::Ended);
            break;
        }
    }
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
    if (slot == fingers_.size()) return;
    Finger& finger = fingers_[slot];
    fingerIds_[slot] = fingerId;
    const Vector2 p = CanvasFromWindow(windowPixels);
    finger = Finger{};
    finger.down = true;
    finger.event = PointerEvent{fingerId, p, p, Vector2(0.0f), p * pixelsPerUnit_, false};
    GameObject* hit = Raycast(p);
    finger.onInterface = hit != nullptr;
    finger.drag = hit;  // where a drag handler is looked for, should the finger move
    if (auto [handler, owner] = HandlerAt<IPointerHandler>(hit); handler) {
        finger.press = owner;
        handler->OnPointerDown(finger.event);
    }
}

void UiSystem::RouteMove(Finger& finger, Vector2 windowPixels) {
    const Vector2 p = CanvasFromWindow(windowPixels);
    finger.event.delta = p - finger.event.position;
    finger.event.position = p;
    finger.event.screen = p * pixelsPerUnit_;
    if (!finger.dragging && finger.onInterface && glm::length(p - finger.event.pressPosition) > kDragThreshold) {
        if (auto [drag, owner] = HandlerAt<IDragHandler>(finger.drag.get()); drag) {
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
    if (pressed)
        if (auto* handler = pressed->GetComponent<IPointerHandler>()) handler->OnPointerUp(finger.event);
    if (finger.dragging) {
        if (GameObject* object = finger.drag.get())
            if (auto* drag = object->GetComponent<IDragHandler>()) drag->OnEndDrag(finger.event);
    } else if (clicks && pressed && pressed->activeInHierarchy()) {
        // A click when the finger comes up over what it pressed (a cancelled touch never clicks).
        if (auto [under, owner] = HandlerAt<IPointerHandler>(Raycast(p)); under && owner == pressed)
            under->OnPointerClick(finger.event);
    }
    finger = Finger{};
}

void UiSystem::Build() {
    vertices_.clear();
    batches_.clear();
    for (const Node& node : nodes_) {
        Graphic* graphic = node.graphic;
        // The graphic's colour tints every quad it makes: a fully transparent one (a touch
        // surface) still catches presses but would only cost pixels.
        if (!graphic->isActiveAndEnabled() || node.alpha <= 0.0f || graphic->color.a <= 0.0f) continue;
        building_ = &node;
        graphicFirstVertex_ = vertices_.size();
        graphic->Populate(*this, node.box->rect(), pixelsPerUnit_ * node.box->map().scale().y);
        if (vertices_.size() == graphicFirstVertex_) continue;
        ++stats_.graphics;
        UiVertex* first = vertices_.data() + graphicFirstVertex_;
        const std::size_t count = vertices_.size() - graphicFirstVertex_;
        // Effects see canvas coordinates; then everything goes to target pixels (y down).
        if (IMeshEffect* effect = node.box->siblings().effect)
            if (auto* c = dynamic_cast<Component*>(effect); c && c->enabled()) effect->ModifyMesh(first, count, node.rect);
        for (std::size_t i = 0; i < count; ++i) {
            UiVertex& v = first[i];
            v.position = Vector2(v.position.x * pixelsPerUnit_, (canvasSize_.y - v.position.y) * pixelsPerUnit_);
            v.color.a *= node.alpha;
        }
    }
    building_ = nullptr;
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
    Rect bounds{Vector2(1e30f), Vector2(-1e30f)};
    for (int i = 0; i < 4; ++i) {
        canvas[i] = map.Apply(corners[i]);
        bounds.min = glm::min(bounds.min, canvas[i]);
        bounds.max = glm::max(bounds.max, canvas[i]);
    }
    if (node.clipped && node.clip.Intersect(bounds).empty()) return;
    const float kind = !texture ? kFlat : glyph ? 1.0f : 0.0f;

    int clipX = 0, clipY = 0, clipW = 0, clipH = 0;
    if (node.clipped) {
        // Every pixel the box touches: a truncated edge and a rounded width lost a column.
        // (a thousandth of a pixel of slack so that exact edges do not round outwards).
        auto low = [](float pixels) { return static_cast<int>(std::floor(pixels + 1e-3f)); };
        auto high = [](float pixels) { return static_cast<int>(std::ceil(pixels - 1e-3f)); };
        clipX = low(node.clip.min.x * pixelsPerUnit_);
        clipY = low((canvasSize_.y - node.clip.max.y) * pixelsPerUnit_);
        clipW = high(node.clip.max.x * pixelsPerUnit_) - clipX;
        clipH = high((canvasSize_.y - node.clip.min.y) * pixelsPerUnit_) - clipY;
    }
    const auto quadIndex = static_cast<std::uint32_t>(vertices_.size() / 4);
    bool joins = !batches_.empty();
    if (joins) {
        const UiBatch& b = batches_.back();
        joins = b.clip == node.clipped && (!node.clipped || (b.clipX == clipX && b.clipY == clipY &&
                                                             b.clipWidth == clipW && b.clipHeight == clipH));
        if (joins && texture) {
            const TexturePtr& slot = glyph ? b.glyphs : b.sprites;
            joins = !slot || slot == texture;
        }
    }
    if (!joins) {
        UiBatch batch;
        batch.firstQuad = quadIndex;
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
    for (int i = 0; i < 4; ++i) vertices_.push_back({canvas[i], uv[i], color, kind});
}

void UiSystem::DrawOverlay(RenderBackend& backend, const RenderTarget& target) {
    if (batches_.empty()) return;
    backend.DrawUi(vertices_.data(), batches_.data(), batches_.size());
}

void UiSystem::OnObjectDestroyed(GameObject& object) {
    // Raycast() and the next Build() must not reach a graphic that is gone.
    std::erase_if(nodes_, [&](const Node& node) {
        return &node.box->gameObject() == &object || &node.graphic->gameObject() == &object;
    });
}

}  // namespace engine
