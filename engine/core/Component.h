#pragma once
#include "engine/core/Message.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <memory>
#include <string_view>
#include <type_traits>

namespace engine {

class GameObject;
class Transform;
class Engine;
struct Collision;
class Collider;

using RoutineId = std::uint64_t;

// Behaviour attached to a scene object. The hooks follow the object's activation:
// Awake once when the object first becomes active, OnEnable/OnDisable whenever the
// component becomes live or stops being live, Start once before its first update,
// OnDestroy when it is destroyed (if it was ever awoken).
class Component : public Object {
public:
    enum Hook : unsigned { kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4 };

    Component() = default;
    Component(const Component& other) : Object(other), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return live_; }
    bool destroyed() const { return destroyed_; }  // marked for removal

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}

    // Deep copy used by Instantiate; provided by Behaviour<T>.
    virtual std::unique_ptr<Component> Clone() const = 0;
    // Which per-frame hooks the class overrides (so the engine skips the others).
    virtual unsigned HookMask() const { return kUpdate | kFixedUpdate | kLateUpdate; }
    // Methods that may be scheduled or messaged by name (ZV_METHODS).
    virtual const MethodTable* Methods() const { return nullptr; }

    // Calls the named method now; false when the class has no such method.
    bool CallMethod(std::string_view name, const MessageArg& arg = {});

    // Scheduling by name, in game (scaled) time.
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float period);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view method) const;

    // Routines stop when this component's object is deactivated or destroyed.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    template <class T>
    T* GetComponent() const;

private:
    friend class GameObject;
    friend class Engine;
    friend class ComponentIndex;
    void RefreshLive();

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;
    bool destroyed_ = false;
    bool startQueued_ = false;
    bool listed_ = false;  // in the engine's list of its class
    bool hooked_ = false;  // in the engine's lists of its hooks, which hold the live ones
    unsigned hooks_ = 0;   // HookMask(), asked once when it joins the engine
    int class_ = -1;            // that list
    std::uint64_t serial_ = 0;  // attach order, which is component order on the object
};

namespace detail {
template <class T>
constexpr unsigned HookMaskOf() {
    unsigned mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= Component::kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) mask |= Component::kFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) mask |= Component::kLateUpdate;
    return mask;
}
}  // namespace detail

// Base for concrete components: supplies copying and the hook mask.
//   class Spinner : public engine::Behaviour<Spinner> { ... };
template <class Derived, class Base = Component>
class Behaviour : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    unsigned HookMask() const override { return detail::HookMaskOf<Derived>(); }
};

}  // namespace engine
