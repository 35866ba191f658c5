/*
 * Decides when a component is live, runs its hooks when that changes, and passes named calls,
 * timers and routines on. SetEnabled leads to RefreshLive, which compares the wanted state with
 * live_ and acts only on a difference. Timers and routines are held by the engine, reached through
 * the owner, so those calls need a component that is attached to an object.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }
Engine& Component::engine() const { return owner_->engine(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    RefreshLive();
}

void Component::RefreshLive() {
    bool want = enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy_;
    if (want && !live_) {
        if (!awoken_) {
            awoken_ = true;
            Awake();
        }
        // Set before OnEnable, so that a hook which disables its own component finds it live and
        // gets the matching OnDisable.
        live_ = true;
        owner_->engine_->JoinHookLists(*this);
        OnEnable();
        // OnEnable may have ended the live state again, hence the second look at live_. Start then
        // waits for a later enabling.
        if (!started_ && live_) owner_->engine_->QueueStart(*this);
    } else if (!want && live_) {
        live_ = false;
        owner_->engine_->LeaveHookLists(*this);
        OnDisable();
    }
}

bool Component::CallMethod(std::string_view name, const MessageArg& arg) {
    const MethodTable* table = Methods();
    const MethodEntry* entry = table ? table->Find(name) : nullptr;
    if (!entry) return false;
    entry->call(this, arg);
    return true;
}

void Component::Invoke(std::string_view method, float delay) { InvokeRepeating(method, delay, 0.0f); }

void Component::InvokeRepeating(std::string_view method, float delay, float period) {
    const MethodTable* table = Methods();
    const MethodEntry* entry = table ? table->Find(method) : nullptr;
    if (!entry) {
        Log::Write("Trying to Invoke method: ", owner_ ? owner_->name : std::string("?"), ".", method,
                   " couldn't be called.");
        return;
    }
    Engine& e = engine();
    // The method is looked up now and the due time is absolute: a delay of 3 at game time 12 is
    // due at 15.
    e.scheduler().Schedule(*this, *entry, e.time().time + delay, period);
}

void Component::CancelInvoke() { engine().scheduler().Cancel(*this); }
void Component::CancelInvoke(std::string_view method) { engine().scheduler().Cancel(*this, method); }
bool Component::IsInvoking() const { return engine().scheduler().IsScheduled(*this); }
bool Component::IsInvoking(std::string_view method) const { return engine().scheduler().IsScheduled(*this, method); }

RoutineId Component::StartRoutine(Routine routine) { return engine().StartRoutine(*this, std::move(routine)); }
void Component::StopRoutine(RoutineId id) { engine().StopRoutine(id); }
void Component::StopAllRoutines() { engine().StopRoutines(*this); }

}  // namespace engine
