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
    Event(const Event& other) : list_(other.list_) {
        if (list_ != nullptr) ++list_->refs;
    }
    Event(Event&& other) noexcept : list_(std::exchange(other.list_, nullptr)) {}
    Event& operator=(Event other) noexcept {
        std::swap(list_, other.list_);
        return *this;
    }
    ~Event() { Release(list_); }

    Event& operator+=(Handler handler) {
        if (handler) Writable().push_back(std::move(handler));
        return *this;
    }
    Event& operator-=(const Handler& handler) {
        if (list_ == nullptr || !handler) return *this;
        auto& list = list_->handlers;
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
        if (list_ == nullptr) return;
        const Hold snapshot(list_);
        for (const auto& h : snapshot.list->handlers) h(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

    // For raises made by the engine: each handler's exception is logged and the next one runs.
    void InvokeSafely(Args... args) const {
        if (list_ == nullptr) return;
        const Hold snapshot(list_);
        for (const auto& h : snapshot.list->handlers) {
            try {
                h(args...);
            } catch (const std::exception& e) {
                Debug::LogException(e);
            } catch (...) {
                Debug::LogError("Unknown exception in an event handler");
            }
        }
    }

    void Clear() {
        Release(list_);
        list_ = nullptr;
    }
    bool HasHandlers() const { return list_ != nullptr && !list_->handlers.empty(); }
    int HandlerCount() const { return list_ != nullptr ? static_cast<int>(list_->handlers.size()) : 0; }
    bool Contains(const Handler& handler) const {
        return list_ != nullptr &&
               std::find(list_->handlers.begin(), list_->handlers.end(), handler) != list_->handlers.end();
    }

private:
    // The handler list, shared by copies of the event and by raises in progress. Events are
    // main-thread only, so its count is a plain integer: a shared pointer's atomic count cost
    // two locked instructions a raise.
    struct List {
        std::vector<Handler> handlers;
        int refs = 1;
    };
    static void Release(List* list) {
        if (list != nullptr && --list->refs == 0) Destroy(list);
    }
    // Out of line, so that the compiler does not take a later release of a list it cannot see
    // is still held for a use after free.
    [[gnu::noinline]] static void Destroy(List* list) { delete list; }
    // A raise's reference to the list it calls, kept even when a handler replaces the event's
    // list or destroys the event.
    struct Hold {
        List* list;
        explicit Hold(List* held) : list(held) { ++list->refs; }
        ~Hold() { Release(list); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    };

    // Copy on write: a raise in progress keeps its own reference to the old list.
    std::vector<Handler>& Writable() {
        if (list_ == nullptr) {
            list_ = new List;
        } else if (list_->refs > 1) {
            List* copy = new List{list_->handlers};
            Release(list_);
            list_ = copy;
        }
        return list_->handlers;
    }

    List* list_ = nullptr;
};

}  // namespace engine
