#pragma once
#include "engine/core/ComponentIndex.h"
#include "engine/core/GameObject.h"
#include "engine/core/HookList.h"
#include "engine/core/Routine.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

// A subsystem driven by the frame loop (physics, audio, rendering ...).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void FixedStep(float fixedDeltaTime) {}  // after every component's FixedUpdate
    virtual void AfterFixedStep() {}                 // deliver callbacks of the step
    virtual void Frame(float unscaledDeltaTime) {}   // after LateUpdate
    virtual void Render() {}
    virtual void OnObjectDestroyed(GameObject&) {}
};

struct AsyncOperation {
    float progress = 0.0f;
    bool isDone = false;
    bool allowSceneActivation = true;
};

namespace detail {
// Static when the class allows it (the index only hands over components of matching classes).
template <class T>
T* ComponentAs(Component& c) {
    if constexpr (requires(Component* p) { static_cast<T*>(p); }) {
        return static_cast<T*>(&c);
    } else {
        return dynamic_cast<T*>(&c);
    }
}
}  // namespace detail

// The runtime: owns every scene object and runs the frame loop.
//
// Frame order: fixed steps (accumulated, each FixedUpdate then the systems' physics step
// and callbacks), Update, scheduled calls, routines, LateUpdate, systems' frame and
// render, then destruction of what was destroyed and a pending scene load.
class Engine {
public:
    struct Options {
        std::uint64_t seed = 0;
        bool headless = true;
    };

    Engine();
    explicit Engine(const Options& options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine that is running (the most recently constructed live one).
    static Engine* Current() { return current_; }

    const Options& options() const { return options_; }
    TimeState& time() { return time_; }
    Scheduler& scheduler() { return scheduler_; }

    // Runs one frame of `realDeltaSeconds` of real time.
    void Tick(float realDeltaSeconds);

    GameObject* CreateGameObject(std::string name, GameObject* parent = nullptr);
    // Deep copy of `original` and its descendants; references inside the copied tree point
    // at the copy. With a parent, the copy keeps the original's local pose under it.
    GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                            GameObject* parent = nullptr);
    // Destroyed at the end of the frame, or `delay` seconds of game time later.
    void Destroy(GameObject* object, float delay = 0.0f);
    void Destroy(Component* component, float delay = 0.0f);
    // Destroyed now; for tools and tests, never from inside a hook of the same object.
    void DestroyImmediate(GameObject* object);

    void DontDestroyOnLoad(GameObject* object);
    using SceneBuilder = std::function<void(Engine&)>;
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(const std::string& name) const { return scenes_.count(name) > 0; }
    // Replaces the scene at the end of the frame.
    void LoadScene(const std::string& name);
    // Reports progress while loading; with allowSceneActivation false it holds at 0.9.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    const std::string& activeSceneName() const { return activeScene_; }

    // First component of type T on an active object, in creation order of the objects,
    // then component order. T may be any class a component derives from, an interface too.
    template <class T>
    T* FindObjectOfType() const {
        return FindObjectOfType<T>([](const T&) { return true; });
    }
    // The same among those for which pred(const T&) holds.
    template <class T, class Pred>
    T* FindObjectOfType(Pred&& pred) const {
        T* first = nullptr;
        index_.Visit(MatchingLists<T>(), [&](Component& c) {
            T* t = detail::ComponentAs<T>(c);
            if (!pred(static_cast<const T&>(*t))) return false;
            first = t;
            return true;
        });
        return first;
    }

    // Every component of type T on active objects, in the same order (cleared first).
    template <class T>
    void FindObjectsOfType(std::vector<T*>& found) const {
        found.clear();
        index_.Visit(MatchingLists<T>(), [&](Component& c) {
            found.push_back(detail::ComponentAs<T>(c));
            return false;
        });
    }
    // Calls f(GameObject&) for every active object, in creation order.
    template <class F>
    void ForEachActiveObject(F&& f) const {
        for (const auto& object : objects_)
            if (object->activeInHierarchy()) f(*object);
    }

    const std::vector<GameObject*>& roots() const { return roots_; }
    std::size_t objectCount() const { return objects_.size(); }
    // Objects made since start-up, copies included: what a steady frame must not add to.
    std::uint64_t objectsCreated() const { return lastObject_; }

    // Components whose hook the frame loop walks (for tests and benchmarks).
    std::size_t hookedCount(Component::Hook hook) const;

    void AddSystem(EngineSystem* system) { systems_.push_back(system); }
    template <class T>
    T* FindSystem() const {
        for (EngineSystem* system : systems_)
            if (auto* found = dynamic_cast<T*>(system)) return found;
        return nullptr;
    }
    void RemoveSystem(EngineSystem* system);

    // Routines (used by Component).
    RoutineId StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutines(const Component& owner);
    std::size_t routineCount() const;

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    struct RoutineEntry {
        RoutineId id;
        Ref<Component> owner;
        Routine routine;
        bool stopped;
    };
    struct DelayedDestroy {
        ObjectId id;
        double due;
    };
    struct PendingLoad {
        std::string name;
        std::shared_ptr<AsyncOperation> operation;
        bool reported = false;
    };

    void AddRoot(GameObject& object);
    void RemoveRoot(GameObject& object);
    int RootIndex(const GameObject& object) const;
    void Register(Component& component);
    void Unregister(Component& component);
    void QueueStart(Component& component);
    void RunPendingStarts();
    void JoinHookLists(Component& component);
    void LeaveHookLists(Component& component);
    void RunHook(int list, void (Component::*hook)());
    void RunRoutines();
    void CompactRoutines();
    void FlushDestroyed();
    void DestroyTree(GameObject& object);
    void DestroyComponentNow(Component& component);
    void ProcessSceneLoad();
    GameObject* CloneTree(const GameObject& original, CloneContext& context);
    template <class T>
    const std::vector<int>& MatchingLists() const {
        return index_.Matching(ComponentIndex::QueryOf<T>(),
                               [](Component& c) {
                                   if constexpr (std::is_base_of_v<T, Component>) {
                                       return true;  // every component is one
                                   } else {
                                       return dynamic_cast<T*>(&c) != nullptr;
                                   }
                               });
    }

    static inline Engine* current_ = nullptr;
    Engine* previous_ = nullptr;
    Options options_;
    TimeState time_;
    Scheduler scheduler_;
    double fixedAccumulator_ = 0.0;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::uint64_t lastObject_ = 0;
    // Answers questions about the scene, so it changes while the engine is read.
    mutable ComponentIndex index_;
    std::vector<GameObject*> roots_;
    HookList hookLists_[3]{HookList(1024), HookList(1024), HookList(1024)};  // Update, FixedUpdate, LateUpdate
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<Component>> startBatch_;
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<Ref<Object>> destroyBatch_;
    std::vector<GameObject*> treeScratch_;
    std::vector<std::unique_ptr<GameObject>> doomedScratch_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    RoutineId nextRoutineId_ = 1;
    int routineDepth_ = 0;
    std::vector<EngineSystem*> systems_;

    std::map<std::string, SceneBuilder> scenes_;
    std::string activeScene_;
    std::unique_ptr<PendingLoad> pendingLoad_;
};

// Shorthands for the current engine, in the style of game code.
GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        GameObject* parent = nullptr);
void Destroy(GameObject* object, float delay = 0.0f);
void Destroy(Component* component, float delay = 0.0f);

}  // namespace engine
