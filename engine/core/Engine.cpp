/*
 * Creates, copies and destroys scene objects and drives them frame by frame. Tick is the centre:
 * it advances the clock, starts waiting components, calls their hooks and steps routines, then
 * flushes the destroy queue and handles a scene load. Requests made inside a hook are mostly
 * recorded, as queue entries or as flags on routine entries, and carried out at a fixed point of
 * the frame. objects_ owns the objects, while roots_, the index and the hook lists refer to them
 * or their components and must be updated before one is freed.
 */
#include "engine/core/Engine.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <algorithm>

namespace engine {

Engine::Engine() : Engine(Options{}) {}

// previous_ takes the old current_ before the body overwrites it, so live engines form a stack and
// should be destroyed in reverse order of construction.
Engine::Engine(const Options& options) : previous_(current_), options_(options) {
    current_ = this;
    Random::InitState(options.seed);
    pendingStarts_.reserve(256);
    startBatch_.reserve(256);
    destroyQueue_.reserve(64);
    destroyBatch_.reserve(64);
    delayedDestroys_.reserve(64);
    routines_.reserve(64);
}

Engine::~Engine() {
    // Drops a waiting load first. The loop then re-reads roots_ on each pass, so persistent roots
    // go too, as do roots that an OnDestroy hook creates meanwhile.
    pendingLoad_.reset();
    while (!roots_.empty()) DestroyTree(*roots_.back());
    routines_.clear();
    current_ = previous_;
}

GameObject* Engine::CreateGameObject(std::string name, GameObject* parent) {
    auto object = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject* raw = object.get();
    // The size before the push is the slot the object is about to occupy. DestroyTree uses this
    // index to find the owning pointer without a search.
    raw->storageIndex_ = objects_.size();
    raw->serial_ = ++lastObject_;
    objects_.push_back(std::move(object));
    if (parent) {
        raw->transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&raw->transform_);
    } else {
        AddRoot(*raw);
    }
    raw->RefreshActiveInHierarchy();
    return raw;
}

// Copies one object and recurses into its children, recording each original id with its copy's id.
// The result is in objects_ but is neither a root nor a child yet; the caller links it, clears
// building_ and activates it.
GameObject* Engine::CloneTree(const GameObject& original, CloneContext& context) {
    auto object = std::unique_ptr<GameObject>(new GameObject(*this, original.name));
    GameObject* copy = object.get();
    copy->storageIndex_ = objects_.size();
    copy->serial_ = ++lastObject_;
    objects_.push_back(std::move(object));
    copy->building_ = true;
    copy->activeSelf_ = original.activeSelf_;
    copy->tag = original.tag;
    copy->layer = original.layer;
    copy->transform_.localPosition = original.transform_.localPosition;
    copy->transform_.localRotation = original.transform_.localRotation;
    copy->transform_.localScale = original.transform_.localScale;
    context.Map(original.id(), copy->id());
    for (const auto& component : original.components_) {
        // Components and children already marked destroyed are left out, so a copy made during
        // teardown doesn't revive them.
        if (component->destroyed_) continue;
        std::unique_ptr<Component> clone;
        {
            CloneContext::Recording recording(context);
            clone = component->Clone();
        }
        context.Map(component->id(), clone->id());
        copy->AttachComponent(std::move(clone));
    }
    for (const Transform* child : original.transform_.children_) {
        if (child->owner_->destroyed_) continue;
        GameObject* childCopy = CloneTree(*child->owner_, context);
        childCopy->transform_.parent_ = &copy->transform_;
        copy->transform_.children_.push_back(&childCopy->transform_);
    }
    return copy;
}

namespace {
// Fills scratch with the object and all its descendants, parents before children; building_ is
// left to the caller. The list grows while it is walked: A with children B and C, and D under B,
// gives A, B, C, D.
void FinishBuilding(GameObject& object, std::vector<GameObject*>& scratch) {
    scratch.clear();
    scratch.push_back(&object);
    for (std::size_t i = 0; i < scratch.size(); ++i) {
        for (Transform* child : scratch[i]->transform().children()) scratch.push_back(&child->gameObject());
    }
}
}  // namespace

GameObject* Engine::Instantiate(const GameObject& original, GameObject* parent) {
    CloneContext context;
    GameObject* copy = CloneTree(original, context);
    // Must wait for the whole tree, since a component may refer to an object that was cloned after
    // it.
    context.RemapAll();
    if (parent) {
        copy->transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&copy->transform_);
    } else {
        AddRoot(*copy);
        // A root has no parent to inherit from, so the original's world pose becomes the local
        // one. An original at local x 2 under a plain parent at x 10 yields a root at x 12.
        copy->transform_.localPosition = original.transform_.position();
        copy->transform_.localRotation = original.transform_.rotation();
        copy->transform_.localScale = original.transform_.lossyScale();
    }
    std::vector<GameObject*> tree;
    FinishBuilding(*copy, tree);
    // The flag is cleared on the whole tree before activation, so no hook runs while part of the
    // copy still counts as unfinished.
    for (GameObject* object : tree) object->building_ = false;
    copy->RefreshActiveInHierarchy();
    return copy;
}

GameObject* Engine::Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                                GameObject* parent) {
    CloneContext context;
    GameObject* copy = CloneTree(original, context);
    context.RemapAll();
    if (parent) {
        copy->transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&copy->transform_);
    } else {
        AddRoot(*copy);
    }
    // Set after linking, so the parent is already in place when the pose is applied. The scale
    // stays the original's local scale, even for a root, unlike in the other overload.
    copy->transform_.SetPositionAndRotation(position, rotation);
    std::vector<GameObject*> tree;
    FinishBuilding(*copy, tree);
    for (GameObject* object : tree) object->building_ = false;
    copy->RefreshActiveInHierarchy();
    return copy;
}

// Only queues the object. Queueing it twice is harmless because the flush checks destroyed_ again.
// A zero or negative delay means the next flush; a positive one counts in game time, so it stands
// still while timeScale is 0.
void Engine::Destroy(GameObject* object, float delay) {
    if (!object || object->destroyed_) return;
    if (delay > 0.0f) {
        delayedDestroys_.push_back({object->id(), time_.time + delay});
        return;
    }
    destroyQueue_.push_back(Ref<Object>(object));
}

void Engine::Destroy(Component* component, float delay) {
    if (!component || component->destroyed_) return;
    if (delay > 0.0f) {
        delayedDestroys_.push_back({component->id(), time_.time + delay});
        return;
    }
    destroyQueue_.push_back(Ref<Object>(component));
}

void Engine::DestroyImmediate(GameObject* object) {
    if (object && !object->destroyed_) DestroyTree(*object);
}

void Engine::FlushDestroyed() {
    if (!delayedDestroys_.empty()) {
        for (const DelayedDestroy& d : delayedDestroys_) {
            if (d.due <= time_.time) {
                Ref<Object> ref;
                // The delayed entry holds just an id, so an object that went away earlier resolves
                // to null here and is skipped below.
                if (Object* o = Object::Resolve(d.id)) ref = o;
                destroyQueue_.push_back(ref);
            }
        }
        std::erase_if(delayedDestroys_, [&](const DelayedDestroy& d) { return d.due <= time_.time; });
    }
    // Hooks run here may destroy more; keep going until nothing is left. Both lists keep their
    // room from frame to frame, so a steady game destroys without allocating.
    while (!destroyQueue_.empty()) {
        // Swapping lets hooks append to destroyQueue_ while the batch is being walked; those
        // additions form the next batch.
        destroyBatch_.swap(destroyQueue_);
        for (const Ref<Object>& ref : destroyBatch_) {
            Object* object = ref.get();
            if (!object) continue;
            if (auto* go = dynamic_cast<GameObject*>(object)) {
                if (!go->destroyed_) DestroyTree(*go);
            } else if (auto* component = dynamic_cast<Component*>(object)) {
                if (!component->destroyed_) DestroyComponentNow(*component);
            }
        }
        destroyBatch_.clear();
    }
}

// Marks the whole tree, runs its hooks, unlinks it from every list and frees it last. Hooks and
// systems thus see objects that still exist and are still linked.
void Engine::DestroyTree(GameObject& root) {
    // The scratch lists keep their room; a destroy from inside this one starts with empty ones.
    std::vector<GameObject*> tree = std::move(treeScratch_);
    std::vector<std::unique_ptr<GameObject>> doomed = std::move(doomedScratch_);
    FinishBuilding(root, tree);
    bool wasActive = root.activeInHierarchy_;
    // All flags are set before the first hook, so a hook that destroys another member of this tree
    // returns early instead of tearing it down twice.
    for (GameObject* object : tree) object->destroyed_ = true;
    if (wasActive) root.SetActiveInHierarchy(false);
    for (GameObject* object : tree) {
        // An index survives an OnDestroy that adds a component and so reallocates the vector.
        for (std::size_t i = 0; i < object->components_.size(); ++i) {
            Component* c = object->components_[i].get();
            if (c->destroyed_) continue;
            c->destroyed_ = true;
            index_.Unlist(*c);
            if (c->awoken_) c->OnDestroy();
        }
    }
    for (GameObject* object : tree) {
        for (EngineSystem* system : systems_) system->OnObjectDestroyed(*object);
    }
    if (root.transform_.parent_) {
        root.transform_.Detach();
    } else {
        RemoveRoot(root);
    }
    doomed.reserve(tree.size());
    std::size_t firstGap = objects_.size();
    // Walking backwards puts children ahead of their parents in doomed. Moving the pointers out
    // leaves null slots in objects_, which the erase below closes.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* object = *it;
        for (auto& c : object->components_) {
            Unregister(*c);
            StopRoutines(*c);
        }
        object->transform_.children_.clear();
        firstGap = std::min(firstGap, object->storageIndex_);
        doomed.push_back(std::move(objects_[object->storageIndex_]));
    }
    // Closing the gaps in place keeps creation order, which FindObjectOfType relies on.
    objects_.erase(std::remove(objects_.begin() + firstGap, objects_.end(), nullptr), objects_.end());
    // Only slots from the first gap on have shifted. With A B C D E and B and D destroyed,
    // firstGap is 1, and C and E get the indices 1 and 2.
    for (std::size_t i = firstGap; i < objects_.size(); ++i) objects_[i]->storageIndex_ = i;
    doomed.clear();  // children first, as before
    tree.clear();
    treeScratch_ = std::move(tree);
    doomedScratch_ = std::move(doomed);
}

// The component is flagged first, so destroying it again from its own hooks does nothing. It is
// looked up in the owner's list only after the hooks, which may have changed that list; the erase
// frees it, so the reference is dead afterwards.
void Engine::DestroyComponentNow(Component& component) {
    component.destroyed_ = true;
    index_.Unlist(component);
    component.RefreshLive();
    if (component.awoken_) component.OnDestroy();
    StopRoutines(component);
    Unregister(component);
    auto& list = component.owner_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
    if (it != list.end()) list.erase(it);
}

void Engine::AddRoot(GameObject& object) { roots_.push_back(&object); }

void Engine::RemoveRoot(GameObject& object) {
    auto it = std::find(roots_.begin(), roots_.end(), &object);
    if (it != roots_.end()) roots_.erase(it);
}

int Engine::RootIndex(const GameObject& object) const {
    auto it = std::find(roots_.begin(), roots_.end(), &object);
    return it == roots_.end() ? -1 : static_cast<int>(it - roots_.begin());
}

void Engine::Register(Component& component) {
    index_.Adopt(component);
    // The mask is cached so that joining and leaving the hook lists test the same bits.
    component.hooks_ = component.HookMask();
}

void Engine::Unregister(Component& component) {
    index_.Forget(component);
    LeaveHookLists(component);
}

// Joining order is the order of the serials the index hands out.
void Engine::JoinHookLists(Component& component) {
    if (component.hooked_) return;
    component.hooked_ = true;
    // Bit n of the mask selects list n: a mask of 5, binary 101, joins the Update and LateUpdate
    // lists.
    for (int list = 0; list < 3; ++list)
        if (component.hooks_ & (1u << list)) hookLists_[list].Add(component, component.serial_);
}

void Engine::LeaveHookLists(Component& component) {
    if (!component.hooked_) return;
    component.hooked_ = false;
    for (int list = 0; list < 3; ++list)
        if (component.hooks_ & (1u << list)) hookLists_[list].Remove(component.serial_);
}

std::size_t Engine::hookedCount(Component::Hook hook) const {
    return hookLists_[hook == Component::kUpdate ? 0 : hook == Component::kFixedUpdate ? 1 : 2].size();
}

void Engine::QueueStart(Component& component) {
    if (component.startQueued_) return;
    component.startQueued_ = true;
    pendingStarts_.push_back(Ref<Component>(&component));
}

// Repeats until nothing is queued, so objects created inside a Start are started in the same call.
void Engine::RunPendingStarts() {
    while (!pendingStarts_.empty()) {
        startBatch_.swap(pendingStarts_);
        for (const Ref<Component>& ref : startBatch_) {
            Component* c = ref.get();
            if (!c) continue;
            // Cleared before the check, so a component that isn't live now can be queued again
            // later.
            c->startQueued_ = false;
            if (c->started_ || !c->live_) continue;  // queued again when it becomes live
            c->started_ = true;
            c->Start();
        }
        startBatch_.clear();
    }
}

void Engine::RunHook(int list, void (Component::*hook)()) {
    // Live, but not yet started: it waits for the next round of starts.
    hookLists_[list].Walk([hook](Component& c) {
        if (c.started_) (c.*hook)();
    });
}

// Runs the first step at once, before returning. Returns 0 when nothing was started; real ids
// begin at 1.
RoutineId Engine::StartRoutine(Component& owner, Routine routine) {
    if (!routine.valid()) return 0;
    if (!owner.gameObject().activeInHierarchy() || owner.destroyed_) {
        Log::Write("Routine couldn't be started because the game object '", owner.gameObject().name,
                   "' is inactive");
        return 0;
    }
    auto entry = std::make_unique<RoutineEntry>(
        RoutineEntry{nextRoutineId_++, Ref<Component>(&owner), std::move(routine), false});
    RoutineEntry* raw = entry.get();
    routines_.push_back(std::move(entry));
    // A nonzero depth holds back compaction, so raw stays valid even if the step stops routines.
    // Growth of routines_ is harmless because each entry has its own allocation.
    ++routineDepth_;
    if (raw->routine.Step(time_.frameCount, time_.time, time_.unscaledTime)) raw->stopped = true;
    --routineDepth_;
    // Read before compacting, which frees the entry if the routine finished in its first step.
    RoutineId id = raw->id;
    if (routineDepth_ == 0) CompactRoutines();
    return id;
}

// Marks the entry and removes it only when no routine is being stepped, so a routine can stop
// itself without its entry being freed under it.
void Engine::StopRoutine(RoutineId id) {
    for (auto& e : routines_) {
        if (e->id == id) e->stopped = true;
    }
    if (routineDepth_ == 0) CompactRoutines();
}

void Engine::StopRoutines(const Component& owner) {
    bool any = false;
    for (auto& e : routines_) {
        if (!e->stopped && e->owner.id() == owner.id()) {
            e->stopped = true;
            any = true;
        }
    }
    if (any && routineDepth_ == 0) CompactRoutines();
}

// Stopped entries can linger until the next compaction, so they are not counted.
std::size_t Engine::routineCount() const {
    return static_cast<std::size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const auto& e) { return !e->stopped; }));
}

void Engine::RunRoutines() {
    ++routineDepth_;
    // The size is read on each pass because a step may start routines; those are appended and
    // visited in this same walk.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        RoutineEntry* e = routines_[i].get();
        if (e->stopped) continue;
        if (!e->owner) {
            e->stopped = true;
            continue;
        }
        if (e->routine.Step(time_.frameCount, time_.time, time_.unscaledTime)) e->stopped = true;
    }
    --routineDepth_;
    CompactRoutines();
}

void Engine::CompactRoutines() {
    std::erase_if(routines_, [](const auto& e) { return e->stopped; });
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    // The flag goes on the root because a scene load looks only at roots, so the whole tree around
    // the object is kept.
    if (object) object->transform_.root()->owner_->persistent_ = true;
}

void Engine::RegisterScene(std::string name, SceneBuilder builder) { scenes_[std::move(name)] = std::move(builder); }

void Engine::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Write("Scene '", name, "' couldn't be loaded because it has not been registered");
        return;
    }
    // Starting as reported skips the 0.9 stage, so the load happens in the next ProcessSceneLoad.
    // A load still waiting is replaced: the last request wins.
    pendingLoad_ = std::make_unique<PendingLoad>(PendingLoad{name, std::make_shared<AsyncOperation>(), true});
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name) {
    if (!HasScene(name)) {
        Log::Write("Scene '", name, "' couldn't be loaded because it has not been registered");
        return nullptr;
    }
    pendingLoad_ = std::make_unique<PendingLoad>(PendingLoad{name, std::make_shared<AsyncOperation>(), false});
    return pendingLoad_->operation;
}

// An asynchronous load needs at least two calls: the first reports 0.9, a later one activates the
// scene once allowSceneActivation is true.
void Engine::ProcessSceneLoad() {
    if (!pendingLoad_) return;
    PendingLoad& load = *pendingLoad_;
    if (!load.reported) {
        load.operation->progress = 0.9f;  // the rest happens on activation
        load.reported = true;
        return;
    }
    if (!load.operation->allowSceneActivation) return;
    // Taken out of the member first, so a LoadScene call from a hook or the builder becomes a new
    // request for a later frame.
    auto pending = std::move(pendingLoad_);
    // Collected separately because DestroyTree removes entries from roots_.
    std::vector<GameObject*> doomed;
    for (GameObject* root : roots_) {
        if (!root->persistent_) doomed.push_back(root);
    }
    for (GameObject* root : doomed) DestroyTree(*root);
    activeScene_ = pending->name;
    scenes_[pending->name](*this);
    pending->operation->progress = 1.0f;
    pending->operation->isDone = true;
}

// Systems are not owned, so this only forgets the pointer.
void Engine::RemoveSystem(EngineSystem* system) { std::erase(systems_, system); }

void Engine::Tick(float realDeltaSeconds) {
    Engine* outer = current_;
    current_ = this;
    TimeState& t = time_;
    t.unscaledDeltaTime = realDeltaSeconds;
    t.unscaledTime += realDeltaSeconds;
    // The clamp comes before the scale: 0.5 real seconds with a maximum of 0.1 and a scale of 2
    // give 0.2.
    t.deltaTime = std::min(realDeltaSeconds, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;
    ++t.frameCount;
    // Moves a fifth of the way to the new value, from 0.020 to 0.022 after a frame of 0.030.
    // Paused frames are left out, as they would drag it towards zero.
    if (t.deltaTime > 0.0f) t.smoothDeltaTime += 0.2f * (t.deltaTime - t.smoothDeltaTime);

    RunPendingStarts();
    fixedAccumulator_ += t.deltaTime;
    const double step = t.fixedDeltaTime;
    // Needs a positive step to end. With a step of 0.02, a frame of 0.05 runs two steps and
    // carries 0.01 over. The small tolerance keeps rounding from delaying a step that is due.
    while (fixedAccumulator_ + 1e-7 >= step) {
        fixedAccumulator_ -= step;
        t.fixedTime += step;
        t.inFixedTimeStep = true;
        RunPendingStarts();
        RunHook(1, &Component::FixedUpdate);
        for (EngineSystem* system : systems_) system->FixedStep(t.fixedDeltaTime);
        // A separate loop, so every system has finished its step before any delivers callbacks.
        for (EngineSystem* system : systems_) system->AfterFixedStep();
        t.inFixedTimeStep = false;
    }
    // The tolerance can leave the remainder slightly below zero.
    if (fixedAccumulator_ < 0.0) fixedAccumulator_ = 0.0;

    RunPendingStarts();
    RunHook(0, &Component::Update);
    scheduler_.RunDue(t.time);
    RunRoutines();
    RunHook(2, &Component::LateUpdate);
    for (EngineSystem* system : systems_) system->Frame(realDeltaSeconds);
    for (EngineSystem* system : systems_) system->Render();

    // After rendering, so objects destroyed during this frame are still present for its hooks and
    // systems.
    FlushDestroyed();
    ProcessSceneLoad();
    current_ = outer ? outer : this;
}

GameObject* Instantiate(const GameObject& original, GameObject* parent) {
    // The original's own engine makes the copy, even if another engine is current.
    return original.engine().Instantiate(original, parent);
}
GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        GameObject* parent) {
    return original.engine().Instantiate(original, position, rotation, parent);
}
void Destroy(GameObject* object, float delay) {
    if (object) object->engine().Destroy(object, delay);
}
void Destroy(Component* component, float delay) {
    if (component) component->engine().Destroy(component, delay);
}

}  // namespace engine
