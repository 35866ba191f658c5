#pragma once
#include "engine/core/Object.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine {

class Component;
class GameObject;

// The one argument a method called by name may take.
using MessageArg = std::variant<std::monostate, int, float, bool, std::string, Ref<GameObject>>;

struct MethodEntry {
    std::string_view name;
    void (*call)(Component* self, const MessageArg& arg);
};

// The methods of one component class that may be scheduled or messaged by name,
// chained to the table of its base class.
class MethodTable {
public:
    MethodTable(const MethodTable* base, std::initializer_list<MethodEntry> entries)
        : base_(base), entries_(entries) {}
    const MethodEntry* Find(std::string_view name) const;

private:
    const MethodTable* base_;
    std::vector<MethodEntry> entries_;
};

namespace detail {
template <class M>
struct MemberTraits;
template <class C, class R>
struct MemberTraits<R (C::*)()> {
    using Class = C;
    static constexpr int arity = 0;
    using Arg = void;
};
template <class C, class R, class A>
struct MemberTraits<R (C::*)(A)> {
    using Class = C;
    static constexpr int arity = 1;
    using Arg = std::decay_t<A>;
};

template <class A>
A ArgAs(const MessageArg& arg) {
    if (auto* v = std::get_if<A>(&arg)) return *v;
    if constexpr (std::is_arithmetic_v<A>) {
        if (auto* i = std::get_if<int>(&arg)) return static_cast<A>(*i);
        if (auto* f = std::get_if<float>(&arg)) return static_cast<A>(*f);
        if (auto* b = std::get_if<bool>(&arg)) return static_cast<A>(*b);
    }
    return A{};
}

template <auto M>
void CallThunk(Component* self, const MessageArg& arg) {
    using Traits = MemberTraits<decltype(M)>;
    auto* target = static_cast<typename Traits::Class*>(self);
    if constexpr (Traits::arity == 0) {
        (target->*M)();
    } else {
        (target->*M)(ArgAs<typename Traits::Arg>(arg));
    }
}
}  // namespace detail

}  // namespace engine

// Declares, inside a component class, the methods callable by name:
//   ZV_METHODS(MyComponent, engine::Component, ZV_METHOD(Fire), ZV_METHOD(Reload))
#define ZV_METHODS(Self_, Base_, ...)                                              \
    const ::engine::MethodTable* Methods() const override {                        \
        using Self = Self_;                                                        \
        static const ::engine::MethodTable table(Base_::Methods(), {__VA_ARGS__}); \
        return &table;                                                             \
    }
#define ZV_METHOD(name) ::engine::MethodEntry{#name, &::engine::detail::CallThunk<&Self::name>}
