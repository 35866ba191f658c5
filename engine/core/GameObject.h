#pragma once
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

// A scene object: name, tag, layer, activation, a transform in the hierarchy and its
// components. The engine owns every object; code holds Ref<GameObject> to keep one.
class GameObject : public Object {
public:
    // Creates an active object at the root of the current engine's scene.
    static GameObject* Create(std::string name = "GameObject");
    // First active object with that name (searching roots and their descendants).
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);

    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Engine& engine() const { return *engine_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        AttachComponent(std::move(component));
        return raw;
    }
    Component* AttachComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (c->destroyed_) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (c->destroyed_) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }
    // Appends this object's live components of type T to `out` (no allocation once it has room).
    template <class T>
    void AppendComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (c->destroyed_) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
    }
    // This object first, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children()) {
            if (T* t = child->gameObject().template GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (Transform* child : transform_.children()) {
            child->gameObject().GetComponentsInChildren(out, includeInactive);
        }
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent()) {
            if (T* c = t->gameObject().template GetComponent<T>()) return c;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the named method on every component of this (active) object that has it;
    // returns how many received it.
    int SendMessage(std::string_view method, const MessageArg& arg = {}, bool requireReceiver = true);

private:
    friend class Engine;
    friend class Transform;
    friend class Component;
    friend class ComponentIndex;
    explicit GameObject(Engine& engine, std::string name);
    void RefreshActiveInHierarchy();
    void SetActiveInHierarchy(bool active);

    Engine* engine_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
    bool persistent_ = false;
    bool building_ = false;  // being copied: no hooks until the copy is complete
    std::size_t storageIndex_ = 0;
    std::uint64_t serial_ = 0;  // creation order
};

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

}  // namespace engine
