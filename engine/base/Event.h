#pragma once

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/base/Delegate.h"

// A multicast callback: `+=` adds a handler (a Delegate, a lambda or a function), `-=` removes
// the last handler equal to the given one, Invoke calls the handlers in the order they were
// added. A raise calls a snapshot: handlers added or removed during a raise take effect from the
// next raise, and a handler may raise the same event again. Main thread only.
namespace engine {

template <typename Signature>
class Event;

template <typename... Args>
class Event<void(Args...)> {
public:
    using Handler = Delegate<void(Args...)>;

    Event() = default;

    Event& operator+=(Handler handler) {
        if (handler) Writable().push_back(std::move(handler));
        return *this;
    }
    Event& operator-=(const Handler& handler) {
        if (!handlers_ || !handler) return *this;
        auto& list = *handlers_;
        auto it = std::find(list.rbegin(), list.rend(), handler);
        if (it == list.rend()) return *this;
        auto index = static_cast<std::ptrdiff_t>(std::distance(it, list.rend()) - 1);
        auto& writable = Writable();
        writable.erase(writable.begin() + index);
        return *this;
    }
    // `Event = nullptr` drops every handler, as assigning null to a callback field does.
    Event& operator=(std::nullptr_t) {
        Clear();
        return *this;
    }

    // Calls every handler of the snapshot; an exception from a handler stops the raise and
    // reaches the caller, as it would in the game's own code.
    void Invoke(Args... args) const {
        auto snapshot = handlers_;
        if (!snapshot) return;
        for (const auto& h : *snapshot) h(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

    // For raises made by the engine: each handler's exception is logged and the next one runs.
    void InvokeSafely(Args... args) const {
        auto snapshot = handlers_;
        if (!snapshot) return;
        for (const auto& h : *snapshot) {
            try {
                h(args...);
            } catch (const std::exception& e) {
                Debug::LogException(e);
            } catch (...) {
                Debug::LogError("Unknown exception in an event handler");
            }
        }
    }

    void Clear() { handlers_.reset(); }
    bool HasHandlers() const { return handlers_ && !handlers_->empty(); }
    int HandlerCount() const { return handlers_ ? static_cast<int>(handlers_->size()) : 0; }
    bool Contains(const Handler& handler) const {
        return handlers_ && std::find(handlers_->begin(), handlers_->end(), handler) != handlers_->end();
    }

private:
    // Copy on write: a raise in progress keeps its own reference to the old list.
    std::vector<Handler>& Writable() {
        if (!handlers_) {
            handlers_ = std::make_shared<std::vector<Handler>>();
        } else if (handlers_.use_count() > 1) {
            handlers_ = std::make_shared<std::vector<Handler>>(*handlers_);
        }
        return *handlers_;
    }

    std::shared_ptr<std::vector<Handler>> handlers_;
};

}  // namespace engine
