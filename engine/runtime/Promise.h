#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/Exceptions.h"

// A small promise library: a value (or nothing) that arrives later, or an error instead.
// Handlers run synchronously on the thread that settles the promise (the game settles on the
// main thread), or at once when attached to a promise that is already settled. An exception
// thrown by a handler rejects the promise that handler returns. A rejected promise that nobody
// handles is logged once, when the last copy of it goes away (or at Done()).
namespace engine {

enum class PromiseState : uint8_t { Pending, Resolved, Rejected };

template <class T>
class Promise;

namespace detail {

struct PromiseUnit {};
template <class T>
using PromiseStored = std::conditional_t<std::is_void_v<T>, PromiseUnit, T>;

template <class X>
struct IsPromise : std::false_type {};
template <class U>
struct IsPromise<Promise<U>> : std::true_type {};

// Promise<R> for a handler result R; a handler that returns a promise is adopted instead.
template <class R>
struct NextPromise {
    using type = Promise<R>;
};
template <class U>
struct NextPromise<Promise<U>> {
    using type = Promise<U>;
};

template <class T, class F>
struct OnValueResult {
    using type = std::invoke_result_t<F&, const T&>;
};
template <class F>
struct OnValueResult<void, F> {
    using type = std::invoke_result_t<F&>;
};

template <class F>
struct OnErrorResult {
    using type = std::invoke_result_t<F&, const std::exception&>;
};
template <class F>
requires std::invocable<F&, std::exception_ptr>
struct OnErrorResult<F> {
    using type = std::invoke_result_t<F&, std::exception_ptr>;
};

// Out of line so the header does not pull in the log.
void LogUnhandledRejection(const std::exception_ptr& error) noexcept;

template <class T>
class PromiseCore {
public:
    using Stored = PromiseStored<T>;
    using Continuation = std::function<void(const PromiseCore&)>;

    PromiseCore() = default;
    PromiseCore(const PromiseCore&) = delete;
    PromiseCore& operator=(const PromiseCore&) = delete;
    ~PromiseCore() {
        if (state_ == PromiseState::Rejected && !handled_) LogUnhandledRejection(error_);
    }

    bool TryResolve(Stored value) {
        std::vector<Continuation> run;
        {
            std::lock_guard lock(mutex_);
            if (state_ != PromiseState::Pending) return false;
            value_.emplace(std::move(value));
            state_ = PromiseState::Resolved;
            run.swap(continuations_);
        }
        for (auto& c : run) c(*this);
        return true;
    }

    bool TryReject(std::exception_ptr error) {
        std::vector<Continuation> run;
        {
            std::lock_guard lock(mutex_);
            if (state_ != PromiseState::Pending) return false;
            error_ = std::move(error);
            state_ = PromiseState::Rejected;
            run.swap(continuations_);
        }
        for (auto& c : run) c(*this);
        return true;
    }

    // Runs the continuation once the promise settles (at once when it already has). Attaching
    // anything counts as handling a rejection: the continuation passes it on or deals with it.
    void Attach(Continuation c) {
        {
            std::lock_guard lock(mutex_);
            handled_ = true;
            if (state_ == PromiseState::Pending) {
                continuations_.push_back(std::move(c));
                return;
            }
        }
        c(*this);
    }

    PromiseState State() const {
        std::lock_guard lock(mutex_);
        return state_;
    }

    // Settled state never changes again, so reading it after State() needs no lock.
    const Stored& Value() const { return *value_; }
    const std::exception_ptr& Error() const { return error_; }

private:
    mutable std::mutex mutex_;
    PromiseState state_ = PromiseState::Pending;
    bool handled_ = false;
    std::optional<Stored> value_;
    std::exception_ptr error_;
    std::vector<Continuation> continuations_;
};

}  // namespace detail

template <class T>
class Promise {
    using Core = detail::PromiseCore<T>;

public:
    using ValueType = T;
    using Stored = typename Core::Stored;
    // What All hands back: the values in input order, or nothing for Promise<void>.
    using AllResult = std::conditional_t<std::is_void_v<T>, void, std::vector<Stored>>;

    // A new pending promise. Copies share the same promise.
    Promise() : core_(std::make_shared<Core>()) {}
    // Declared so that a move copies: a moved-from promise stays usable.
    Promise(const Promise&) = default;
    Promise& operator=(const Promise&) = default;

    // Settling a promise that is already settled is a caller error.
    void Resolve(Stored value) const requires(!std::is_void_v<T>) {
        if (!core_->TryResolve(std::move(value))) ThrowSettled("resolve");
    }
    void Resolve() const requires std::is_void_v<T> {
        if (!core_->TryResolve({})) ThrowSettled("resolve");
    }
    void Reject(std::exception_ptr error) const {
        if (!error) throw ArgumentNullException("A promise cannot be rejected with a null error");
        if (!core_->TryReject(std::move(error))) ThrowSettled("reject");
    }
    template <class E>
    requires std::derived_from<std::decay_t<E>, std::exception>
    void Reject(E&& error) const { Reject(std::make_exception_ptr(std::forward<E>(error))); }

    PromiseState State() const { return core_->State(); }
    bool IsPending() const { return State() == PromiseState::Pending; }
    bool IsResolved() const { return State() == PromiseState::Resolved; }
    bool IsRejected() const { return State() == PromiseState::Rejected; }

    const Stored& Value() const requires(!std::is_void_v<T>) {
        if (!IsResolved()) throw InvalidOperationException("The promise has no value: it is not resolved");
        return core_->Value();
    }
    // The rejection error; null unless rejected.
    std::exception_ptr Error() const { return IsRejected() ? core_->Error() : std::exception_ptr{}; }

    // onResolved(value) returns a value, nothing, or a promise to wait for. A rejection skips
    // the handler and passes on down the chain.
    template <class F>
    auto Then(F onResolved) const {
        using R = typename detail::OnValueResult<T, F>::type;
        using Next = typename detail::NextPromise<R>::type;
        Next next;
        core_->Attach([next, f = std::move(onResolved)](const Core& src) mutable {
            if (src.State() == PromiseState::Rejected) {
                next.core_->TryReject(src.Error());
                return;
            }
            try {
                if constexpr (detail::IsPromise<R>::value) {
                    Adopt(CallOnValue(f, src), next);
                } else if constexpr (std::is_void_v<R>) {
                    CallOnValue(f, src);
                    next.core_->TryResolve({});
                } else {
                    next.core_->TryResolve(CallOnValue(f, src));
                }
            } catch (...) {
                next.core_->TryReject(std::current_exception());
            }
        });
        return next;
    }

    // onRejected takes the std::exception_ptr, or a const std::exception& (errors that are not
    // std::exceptions then pass on untouched). Returning a value (or a promise of one) recovers
    // the chain with it; returning nothing ends the chain in a Promise<void> that resolves once
    // the error is dealt with or the value has arrived.
    template <class F>
    auto Catch(F onRejected) const {
        using R = typename detail::OnErrorResult<F>::type;
        using Next =
            std::conditional_t<std::is_void_v<R>, Promise<void>, typename detail::NextPromise<R>::type>;
        if constexpr (!std::is_void_v<R>) {
            static_assert(std::is_same_v<Next, Promise<T>>,
                          "a Catch handler that recovers must give the promise's own type");
        }
        Next next;
        core_->Attach([next, f = std::move(onRejected)](const Core& src) mutable {
            if (src.State() == PromiseState::Resolved) {
                if constexpr (std::is_void_v<R>)
                    next.core_->TryResolve({});
                else
                    next.core_->TryResolve(src.Value());
                return;
            }
            try {
                if constexpr (detail::IsPromise<R>::value) {
                    Adopt(CallOnError(f, src.Error()), next);
                } else if constexpr (std::is_void_v<R>) {
                    CallOnError(f, src.Error());
                    next.core_->TryResolve({});
                } else {
                    next.core_->TryResolve(CallOnError(f, src.Error()));
                }
            } catch (...) {
                next.core_->TryReject(std::current_exception());
            }
        });
        return next;
    }

    // Runs f() on either outcome; the returned promise then settles as this one did, unless f
    // throws, which rejects it with f's error.
    template <class F>
    Promise Finally(F f) const {
        Promise next;
        core_->Attach([next, f = std::move(f)](const Core& src) mutable {
            try {
                f();
            } catch (...) {
                next.core_->TryReject(std::current_exception());
                return;
            }
            if (src.State() == PromiseState::Rejected)
                next.core_->TryReject(src.Error());
            else
                next.core_->TryResolve(src.Value());
        });
        return next;
    }

    // Ends a chain: a rejection that reaches here is logged at once.
    void Done() const {
        core_->Attach([](const Core& src) {
            if (src.State() == PromiseState::Rejected) detail::LogUnhandledRejection(src.Error());
        });
    }
    template <class F>
    void Done(F onResolved) const {
        Then(std::move(onResolved)).Done();
    }

    static Promise Resolved(Stored value) requires(!std::is_void_v<T>) {
        Promise p;
        p.core_->TryResolve(std::move(value));
        return p;
    }
    static Promise Resolved() requires std::is_void_v<T> {
        Promise p;
        p.core_->TryResolve({});
        return p;
    }
    static Promise Rejected(std::exception_ptr error) {
        Promise p;
        p.Reject(std::move(error));
        return p;
    }
    template <class E>
    requires std::derived_from<std::decay_t<E>, std::exception>
    static Promise Rejected(E&& error) { return Rejected(std::make_exception_ptr(std::forward<E>(error))); }

    // Resolves when every input has (with their values in input order); rejects with the first
    // rejection. An empty list resolves at once.
    static Promise<AllResult> All(std::vector<Promise> promises) {
        Promise<AllResult> all;
        if (promises.empty()) {
            all.core_->TryResolve({});
            return all;
        }
        struct Gather {
            std::mutex mutex;
            std::vector<std::optional<Stored>> values;
            std::size_t remaining;
        };
        auto gather = std::make_shared<Gather>();
        gather->values.resize(promises.size());
        gather->remaining = promises.size();
        for (std::size_t i = 0; i < promises.size(); ++i) {
            promises[i].core_->Attach([all, gather, i](const Core& src) {
                if (src.State() == PromiseState::Rejected) {
                    all.core_->TryReject(src.Error());
                    return;
                }
                {
                    std::lock_guard lock(gather->mutex);
                    gather->values[i].emplace(src.Value());
                    if (--gather->remaining != 0) return;
                }
                if constexpr (std::is_void_v<T>) {
                    all.core_->TryResolve({});
                } else {
                    std::vector<Stored> values;
                    values.reserve(gather->values.size());
                    for (auto& v : gather->values) values.push_back(std::move(*v));
                    all.core_->TryResolve(std::move(values));
                }
            });
        }
        return all;
    }

    // Settles as the first input to settle. Racing nothing would never settle: a caller error.
    static Promise Race(std::vector<Promise> promises) {
        if (promises.empty()) throw ArgumentException("Race needs at least one promise");
        Promise first;
        for (auto& p : promises) {
            p.core_->Attach([first](const Core& src) {
                if (src.State() == PromiseState::Rejected)
                    first.core_->TryReject(src.Error());
                else
                    first.core_->TryResolve(src.Value());
            });
        }
        return first;
    }

    friend bool operator==(const Promise& a, const Promise& b) { return a.core_ == b.core_; }

private:
    template <class>
    friend class Promise;

    [[noreturn]] static void ThrowSettled(const char* what) {
        throw InvalidOperationException(std::string("Cannot ") + what + " a promise that is already settled");
    }

    template <class F>
    static decltype(auto) CallOnValue(F& f, const Core& src) {
        if constexpr (std::is_void_v<T>)
            return std::invoke(f);
        else
            return std::invoke(f, src.Value());
    }

    template <class F>
    static decltype(auto) CallOnError(F& f, const std::exception_ptr& error) {
        if constexpr (std::invocable<F&, std::exception_ptr>) {
            return std::invoke(f, error);
        } else {
            // Only std::exceptions reach a handler that wants one; anything else propagates
            // from here and rejects the next promise with the same error.
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                return std::invoke(f, e);
            }
        }
    }

    // Settles `next` as `inner` settles.
    template <class U>
    static void Adopt(const Promise<U>& inner, const Promise<U>& next) {
        inner.core_->Attach([next](const detail::PromiseCore<U>& src) {
            if (src.State() == PromiseState::Rejected)
                next.core_->TryReject(src.Error());
            else
                next.core_->TryResolve(src.Value());
        });
    }

    std::shared_ptr<Core> core_;
};

}  // namespace engine
