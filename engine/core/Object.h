#pragma once
#include <cstdint>
#include <functional>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace engine {

// Identity of a live engine object; the generation makes ids of destroyed objects stale.
struct ObjectId {
    std::uint32_t index = 0;  // 0 is the null id
    std::uint32_t generation = 0;
    friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

struct ObjectIdHash {
    std::size_t operator()(const ObjectId& id) const noexcept {
        return (static_cast<std::size_t>(id.generation) << 32) ^ id.index;
    }
};

// Base of scene objects and components: registered so that weak references can
// tell whether it still exists. A copy is a new object with a new id.
class Object {
public:
    Object();
    Object(const Object&);
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    ObjectId id() const { return id_; }
    static Object* Resolve(ObjectId id);

private:
    ObjectId id_;
};

class RefBase;

// Used while an object tree is copied: collects every reference copied with its components
// so that references into the original tree can be pointed at the copy afterwards.
class CloneContext {
public:
    CloneContext() = default;
    CloneContext(const CloneContext&) = delete;
    CloneContext& operator=(const CloneContext&) = delete;

    // Records the references copied while it lives; only a component's copy belongs here.
    class Recording {
    public:
        explicit Recording(CloneContext& context) : previous_(current_) { current_ = &context; }
        ~Recording() { current_ = previous_; }
        Recording(const Recording&) = delete;
        Recording& operator=(const Recording&) = delete;

    private:
        CloneContext* previous_;
    };

    static CloneContext* Current() { return current_; }
    void Record(RefBase* ref) { refs_.push_back(ref); }
    void Map(ObjectId from, ObjectId to) { map_[from] = to; }
    // Points recorded references at the copies; call once the copy is complete.
    void RemapAll();

private:
    static inline CloneContext* current_ = nullptr;
    std::vector<RefBase*> refs_;
    std::unordered_map<ObjectId, ObjectId, ObjectIdHash> map_;
};

class RefBase {
public:
    RefBase() = default;
    RefBase(const RefBase& other) : id_(other.id_) {
        if (auto* context = CloneContext::Current()) context->Record(this);
    }
    RefBase& operator=(const RefBase& other) {
        id_ = other.id_;
        return *this;
    }
    ObjectId id() const { return id_; }

protected:
    friend class CloneContext;
    ObjectId id_;
};

// Weak reference to an engine object: reads as null once the object is destroyed.
template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { Set(object); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Set(other.get());
    }
    Ref& operator=(T* object) {
        Set(object);
        return *this;
    }

    T* get() const { return static_cast<T*>(Object::Resolve(id_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

private:
    void Set(T* object) { id_ = object ? static_cast<const Object*>(object)->id() : ObjectId{}; }
};

}  // namespace engine
