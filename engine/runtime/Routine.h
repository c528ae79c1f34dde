#pragma once

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

// Resumable routines on C++20 coroutines. A routine is a member (or free) function returning
// engine::Routine; StartRoutine runs it up to its first wait and then the engine resumes it in
// the frame stage that matches what it waits for:
//   co_await engine::NextFrame{};                 after the next frame's Update
//   co_await engine::WaitForSeconds{0.3f};        game time (scaled), at least one frame
//   co_await engine::WaitForSecondsRealtime{1};   unscaled time, ignores the time scale
//   co_await engine::WaitForFixedUpdate{};        after the next fixed step
//   co_await engine::WaitForEndOfFrame{};         at the end of this frame
//   co_await engine::WaitUntil{[this] { return ready_; }};  checked each frame after Update
//   co_await engine::WaitWhile{...};
//   co_await OtherRoutine();                      runs it inside this one, resumes when it ends
//   co_await handle;                              waits for a routine started elsewhere
//   co_await operation;                           an AsyncOperation (scene loads)
//   co_await x;  where x.keepWaiting() exists     polled each frame after Update
// Never write a coroutine lambda with captures (its captures die before it resumes); pass
// parameters by value to a member or free function.
namespace engine {

class AsyncOperation;
class Routine;

struct NextFrame {};
struct WaitForSeconds {
    float seconds = 0.0f;
};
struct WaitForSecondsRealtime {
    float seconds = 0.0f;
};
struct WaitForFixedUpdate {};
struct WaitForEndOfFrame {};
struct WaitUntil {
    std::function<bool()> predicate;
};
struct WaitWhile {
    std::function<bool()> predicate;
};

// Anything that says whether it still wants to wait, polled once per frame.
template <typename T>
concept CustomWait = requires(const T& t) {
    { t.keepWaiting() } -> std::convertible_to<bool>;
};

namespace detail {
struct RoutineState;
enum class WaitKind : uint8_t { NextFrame, Seconds, Realtime, Fixed, EndOfFrame, Predicate };
// Records what the suspended coroutine `h` of `state` waits for.
void SuspendRoutine(RoutineState* state, std::coroutine_handle<> h, WaitKind kind, double amount,
                    std::function<bool()> ready);
bool RoutineFinished(const std::weak_ptr<RoutineState>& state);
std::shared_ptr<AsyncOperation> SharedOperation(AsyncOperation& op);
bool OperationDone(const AsyncOperation& op);
}  // namespace detail

// A started routine, as StartRoutine answers it: for StopRoutine and to wait for it.
class RoutineHandle {
public:
    RoutineHandle() = default;
    // True while the routine has neither finished nor been stopped.
    bool IsRunning() const { return !detail::RoutineFinished(state_); }
    // True for a handle that came from a successful start.
    explicit operator bool() const { return started_; }

    friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) {
        return !a.state_.owner_before(b.state_) && !b.state_.owner_before(a.state_);
    }

private:
    friend class RoutineScheduler;
    std::weak_ptr<detail::RoutineState> state_;
    bool started_ = false;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct WaitAwaiter {
        WaitAwaiter(detail::WaitKind k, double a = 0.0, std::function<bool()> r = {}, bool inv = false)
            : kind(k), amount(a), ready(std::move(r)), invert(inv) {}
        detail::WaitKind kind;
        double amount = 0.0;
        std::function<bool()> ready;
        bool invert = false;
        bool await_ready() {
            if (kind != detail::WaitKind::Predicate || !ready) return false;
            return ready() != invert;  // a condition already met does not wait
        }
        void await_suspend(Handle h) {
            auto pred = std::move(ready);
            if (invert && pred) pred = [p = std::move(pred)] { return !p(); };
            detail::SuspendRoutine(h.promise().state, h, kind, amount, std::move(pred));
        }
        void await_resume() const noexcept {}
    };

    // Holds the waited-for object: by value for a temporary, by address for a named one.
    template <typename T, bool ByAddress>
    struct CustomAwaiter {
        std::conditional_t<ByAddress, const T*, T> value;
        const T& get() const {
            if constexpr (ByAddress) {
                return *value;
            } else {
                return value;
            }
        }
        bool await_ready() const { return !static_cast<bool>(get().keepWaiting()); }
        void await_suspend(Handle h) {
            detail::SuspendRoutine(h.promise().state, h, detail::WaitKind::Predicate, 0.0,
                                   [this] { return !static_cast<bool>(get().keepWaiting()); });
        }
        void await_resume() const noexcept {}
    };

    struct NestedAwaiter {
        Handle child;
        ~NestedAwaiter() {
            if (child) child.destroy();
        }
        NestedAwaiter(Handle h) : child(h) {}  // NOLINT
        NestedAwaiter(NestedAwaiter&& o) noexcept : child(std::exchange(o.child, {})) {}
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept {
            child.promise().state = parent.promise().state;
            child.promise().continuation = parent;
            return child;
        }
        void await_resume() {
            if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
        }
    };

    struct promise_type {
        detail::RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr exception;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept {
                auto next = h.promise().continuation;
                return next ? next : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { exception = std::current_exception(); }

        WaitAwaiter await_transform(NextFrame) { return {detail::WaitKind::NextFrame}; }
        WaitAwaiter await_transform(WaitForSeconds w) {
            return {detail::WaitKind::Seconds, static_cast<double>(w.seconds)};
        }
        WaitAwaiter await_transform(WaitForSecondsRealtime w) {
            return {detail::WaitKind::Realtime, static_cast<double>(w.seconds)};
        }
        WaitAwaiter await_transform(WaitForFixedUpdate) { return {detail::WaitKind::Fixed}; }
        WaitAwaiter await_transform(WaitForEndOfFrame) { return {detail::WaitKind::EndOfFrame}; }
        WaitAwaiter await_transform(WaitUntil w) {
            return {detail::WaitKind::Predicate, 0.0, std::move(w.predicate), false};
        }
        WaitAwaiter await_transform(WaitWhile w) {
            return {detail::WaitKind::Predicate, 0.0, std::move(w.predicate), true};
        }
        WaitAwaiter await_transform(const RoutineHandle& h);
        WaitAwaiter await_transform(AsyncOperation& op) {
            auto shared = detail::SharedOperation(op);
            return {detail::WaitKind::Predicate, 0.0, [shared] { return detail::OperationDone(*shared); },
                    false};
        }
        WaitAwaiter await_transform(const std::shared_ptr<AsyncOperation>& op) {
            if (!op) return {detail::WaitKind::Predicate, 0.0, [] { return true; }, false};
            return await_transform(*op);
        }
        NestedAwaiter await_transform(Routine&& child) { return NestedAwaiter(child.Release()); }
        template <typename T>
        requires CustomWait<std::remove_cvref_t<T>>
        auto await_transform(T&& value) {
            using V = std::remove_cvref_t<T>;
            if constexpr (std::is_lvalue_reference_v<T>) {
                return CustomAwaiter<V, true>{&value};
            } else {
                return CustomAwaiter<V, false>{std::move(value)};
            }
        }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    bool valid() const { return static_cast<bool>(handle_); }
    // Hands the coroutine over to whoever runs it.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

inline Routine::WaitAwaiter Routine::promise_type::await_transform(const RoutineHandle& h) {
    if (!h.IsRunning()) return {detail::WaitKind::Predicate, 0.0, [] { return true; }, false};
    // Copy the handle: the awaited routine is watched weakly, so a stopped one ends the wait.
    RoutineHandle copy = h;
    return {detail::WaitKind::Predicate, 0.0, [copy] { return !copy.IsRunning(); }, false};
}

}  // namespace engine
