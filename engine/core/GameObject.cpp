/*
 * Implements lookup, activation, component attachment and message delivery for scene objects.
 * SetActive changes only the object's own flag; RefreshActiveInHierarchy derives the effective
 * state from it and the parent, and SetActiveInHierarchy applies a change to the index, then to
 * this object's components, then to its children. Attaching to an active object follows the same
 * order, index before Awake. Hooks can re-enter this code, so loops go by index and recheck state.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string objectName)
    : name(std::move(objectName)), engine_(&engine), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) {
    // Returns null when no engine is running.
    Engine* engine = Engine::Current();
    return engine ? engine->CreateGameObject(std::move(name)) : nullptr;
}

namespace {
// Pre-order, depth first, without touching the heap (game code looks things up every frame).
template <class Match>
GameObject* FindActiveBelow(GameObject& object, const Match& match) {
    // An inactive object hides its whole branch, so its children are not searched.
    if (!object.activeInHierarchy()) return nullptr;
    if (match(object)) return &object;
    for (Transform* child : object.transform().children())
        if (GameObject* found = FindActiveBelow(child->gameObject(), match)) return found;
    return nullptr;
}

template <class Match>
GameObject* FindActive(const Match& match) {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    for (GameObject* root : engine->roots())
        if (GameObject* found = FindActiveBelow(*root, match)) return found;
    return nullptr;
}
}  // namespace

GameObject* GameObject::Find(std::string_view name) {
    return FindActive([&](const GameObject& o) { return o.name == name; });
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    return FindActive([&](const GameObject& o) { return o.tag == tag; });
}

void GameObject::SetActive(bool active) {
    // Under an inactive parent the flag still changes, but no hook runs until the parent becomes
    // active.
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = transform_.parent();
    // For example, a child whose activeSelf_ is true gets false under an inactive parent, while a
    // root depends on its own flags alone.
    bool want = activeSelf_ && !destroyed_ && !building_ &&
                (parent ? parent->gameObject().activeInHierarchy_ : true);
    if (want != activeInHierarchy_) SetActiveInHierarchy(want);
}

void GameObject::SetActiveInHierarchy(bool active) {
    activeInHierarchy_ = active;
    // Findable from here on, as before any hook runs.
    for (const auto& c : components_) {
        if (c->destroyed_) continue;
        if (active) {
            engine_->index_.List(*c);
        } else {
            engine_->index_.Unlist(*c);
        }
    }
    // Hooks may add components or change activation again: index loops, and stop as
    // soon as a hook has changed the state this pass is applying.
    for (std::size_t i = 0; i < components_.size() && activeInHierarchy_ == active; ++i) {
        Component* c = components_[i].get();
        if (c->destroyed_) continue;
        if (active && !c->awoken_) {
            // Set before the call, so that a hook which toggles activation cannot make Awake run
            // twice.
            c->awoken_ = true;
            c->Awake();
            // Awake changed the state, and the nested pass has already applied the newer one to
            // components and children.
            if (activeInHierarchy_ != active) return;
        }
        c->RefreshLive();
        if (!active) engine_->StopRoutines(*c);
    }
    if (activeInHierarchy_ != active) return;
    for (std::size_t i = 0; i < transform_.children_.size(); ++i) {
        // Each child works out its own state, so one with activeSelf_ false stays inactive when
        // the parent wakes.
        transform_.children_[i]->owner_->RefreshActiveInHierarchy();
    }
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // Needed before Register and Awake, because GetComponent on a component goes through owner_.
    // On an inactive object, Awake waits for the first activation.
    raw->owner_ = this;
    components_.push_back(std::move(component));
    engine_->Register(*raw);
    if (activeInHierarchy_) {
        engine_->index_.List(*raw);
        raw->awoken_ = true;
        raw->Awake();
        raw->RefreshLive();
    }
    return raw;
}

int GameObject::SendMessage(std::string_view method, const MessageArg& arg, bool requireReceiver) {
    int received = 0;
    if (activeInHierarchy_) {
        // The size is read again on each pass because a called method may attach components.
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (!c->destroyed_ && c->CallMethod(method, arg)) ++received;
        }
    }
    if (received == 0 && requireReceiver) Log::Write("SendMessage ", method, " has no receiver!");
    return received;
}

}  // namespace engine
