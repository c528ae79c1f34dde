#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/base/Exceptions.h"

// A callable with an identity, so that handlers can be removed and looked up by callback:
//   Delegate<void()>::Bind<&Shop::OnOpen>(this)   equal when object and member are equal
//   Delegate<void(int)>(&FreeFunction)            equal when the function is equal
//   Delegate<void()>([&] { ... })                 each lambda delegate is its own identity,
//                                                 shared by its copies
// A delegate whose target is an engine object (anything with a LifeToken(), as engine::Object)
// holds it weakly: once the object is destroyed the delegate is skipped when called.
// Bound members cost no allocation; a lambda is stored once and shared by the copies.
namespace engine {

template <typename Signature>
class Delegate;

namespace detail {

template <typename T>
concept HasLifeToken = requires(const T* t) {
    { t->LifeToken() } -> std::convertible_to<std::shared_ptr<void>>;
};

// One distinct address per bound member function: the identity of a member binding.
template <auto Member>
inline constexpr char kMemberTag = 0;

template <typename T>
struct IsDelegate : std::false_type {};
template <typename S>
struct IsDelegate<Delegate<S>> : std::true_type {};

}  // namespace detail

template <typename R, typename... Args>
class Delegate<R(Args...)> {
public:
    using Function = R (*)(Args...);

    Delegate() noexcept = default;
    Delegate(std::nullptr_t) noexcept {}  // NOLINT: reads as "no handler"

    // A free function (or a static member function).
    Delegate(Function fn) noexcept {  // NOLINT: implicit, so `event += &Handler` works
        if (fn != nullptr) {
            kind_ = Kind::Free;
            target_.fn = fn;
            thunk_ = &FreeThunk;
        }
    }

    // A lambda or any other callable object: a new identity.
    template <typename F>
    requires(!detail::IsDelegate<std::remove_cvref_t<F>>::value &&
             !std::is_pointer_v<std::remove_cvref_t<F>> && !std::is_function_v<std::remove_cvref_t<F>> &&
             !std::is_same_v<std::remove_cvref_t<F>, std::nullptr_t> &&
             std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
        Delegate(F&& f)  // NOLINT: implicit, so `event += [] { ... }` works
        : callable_(std::make_shared<std::decay_t<F>>(std::forward<F>(f))) {
        kind_ = Kind::Callable;
        thunk_ = &CallableThunk<std::decay_t<F>>;
    }

    // A member function bound to an object: `Delegate<void()>::Bind<&Shop::OnOpen>(this)`.
    template <auto Member, typename T>
    static Delegate Bind(T* object) {
        static_assert(std::is_member_function_pointer_v<decltype(Member)>,
                      "Bind<&Class::Method>(object) takes a member function");
        if (object == nullptr) throw ArgumentNullException("Delegate::Bind: object is null");
        Delegate d;
        d.kind_ = Kind::Member;
        d.target_.object = const_cast<void*>(static_cast<const void*>(object));
        d.tag_ = &detail::kMemberTag<Member>;
        d.thunk_ = &MemberThunk<Member, T>;
        d.WatchLifeOf(object);
        return d;
    }

    // A lambda that belongs to an object: skipped once the owner is destroyed.
    template <typename T, typename F>
    static Delegate Bind(T* owner, F&& f) {
        if (owner == nullptr) throw ArgumentNullException("Delegate::Bind: owner is null");
        Delegate d(std::forward<F>(f));
        d.target_.object = const_cast<void*>(static_cast<const void*>(owner));
        d.WatchLifeOf(owner);
        return d;
    }

    // Calls the target. An empty delegate throws, as calling a null callback would; a delegate
    // whose engine object is gone does nothing (and answers a default value).
    R operator()(Args... args) const {
        if (weak_ && life_.expired()) {
            if constexpr (std::is_void_v<R>) {
                return;
            } else {
                return R{};
            }
        }
        if (thunk_ == nullptr) throw NullReferenceException("Called an empty delegate");
        return thunk_(*this, std::forward<Args>(args)...);
    }
    R Invoke(Args... args) const { return (*this)(std::forward<Args>(args)...); }

    explicit operator bool() const noexcept { return kind_ != Kind::Empty; }
    // A lambda or other callable object, stored by the delegate and its copies.
    bool OwnsCallable() const noexcept { return kind_ == Kind::Callable; }
    bool empty() const noexcept { return kind_ == Kind::Empty; }
    // False once a watched engine object has been destroyed.
    bool IsAlive() const noexcept { return kind_ != Kind::Empty && !(weak_ && life_.expired()); }
    // The bound object (member bindings and owned lambdas), else null.
    const void* target() const noexcept { return kind_ == Kind::Member || weak_ ? target_.object : nullptr; }

    friend bool operator==(const Delegate& a, const Delegate& b) noexcept {
        if (a.kind_ != b.kind_) return false;
        switch (a.kind_) {
            case Kind::Empty:
                return true;
            case Kind::Free:
                return a.target_.fn == b.target_.fn;
            case Kind::Member:
                return a.tag_ == b.tag_ && a.target_.object == b.target_.object;
            case Kind::Callable:
                return a.callable_ == b.callable_;
        }
        return false;
    }
    friend bool operator==(const Delegate& a, std::nullptr_t) noexcept { return a.empty(); }

private:
    enum class Kind : uint8_t { Empty, Free, Member, Callable };
    using Thunk = R (*)(const Delegate&, Args...);

    template <typename T>
    void WatchLifeOf(T* object) {
        if constexpr (detail::HasLifeToken<T>) {
            life_ = object->LifeToken();
            weak_ = true;
        }
    }

    static R FreeThunk(const Delegate& d, Args... args) { return d.target_.fn(std::forward<Args>(args)...); }
    template <typename F>
    static R CallableThunk(const Delegate& d, Args... args) {
        return std::invoke(*static_cast<F*>(d.callable_.get()), std::forward<Args>(args)...);
    }
    template <auto Member, typename T>
    static R MemberThunk(const Delegate& d, Args... args) {
        return std::invoke(Member, static_cast<T*>(d.target_.object), std::forward<Args>(args)...);
    }

    union Target {
        void* object;
        Function fn;
    };

    Thunk thunk_ = nullptr;
    Target target_{nullptr};
    const void* tag_ = nullptr;
    std::shared_ptr<void> callable_;
    std::weak_ptr<void> life_;
    Kind kind_ = Kind::Empty;
    bool weak_ = false;
};

}  // namespace engine
