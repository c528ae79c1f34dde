#pragma once

#include <cstddef>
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
        if (handler) Writable().PushBack(std::move(handler));
        return *this;
    }
    Event& operator-=(const Handler& handler) {
        if (list_ == nullptr || !handler) return *this;
        const std::ptrdiff_t index = list_->FindLast(handler);
        if (index < 0) return *this;
        Writable().Erase(static_cast<std::size_t>(index));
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
        if (list_ == nullptr || list_->count == 0) return;
        // Most raises reach one handler. One that owns no callable reads nothing of the list once
        // its target runs, so the list may go (the handler removing itself or destroying the
        // event) without a hold on it; a lambda's state lives in the list and needs the hold.
        if (list_->count == 1 && !list_->first.OwnsCallable()) {
            list_->first(args...);
            return;
        }
        const Hold snapshot(list_);
        const List& list = *snapshot.list;
        list.first(args...);
        for (const auto& h : list.rest)
            if (h) h(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

    // For raises made by the engine: each handler's exception is logged and the next one runs.
    void InvokeSafely(Args... args) const {
        if (list_ == nullptr || list_->count == 0) return;
        const Hold snapshot(list_);
        const List& list = *snapshot.list;
        const auto call = [&](const Handler& h) {
            try {
                h(args...);
            } catch (const std::exception& e) {
                Debug::LogException(e);
            } catch (...) {
                Debug::LogError("Unknown exception in an event handler");
            }
        };
        call(list.first);
        for (const auto& h : list.rest)
            if (h) call(h);
    }

    void Clear() {
        Release(list_);
        list_ = nullptr;
    }
    bool HasHandlers() const { return list_ != nullptr && list_->count != 0; }
    int HandlerCount() const { return list_ != nullptr ? static_cast<int>(list_->count) : 0; }
    bool Contains(const Handler& handler) const { return list_ != nullptr && list_->FindLast(handler) >= 0; }

private:
    // The handler list, shared by copies of the event and by raises in progress. Events are
    // main-thread only, so its count is a plain integer: a shared pointer's atomic count cost
    // two locked instructions a raise. Most events have one handler: the first is held in the
    // list itself, so a raise reaches it without a further fetch.
    //
    // A removed handler leaves an empty slot behind, dropped once the slots outnumber the
    // handlers: a scene's teardown removes thousands of handlers of the touch events one after
    // the other, and closing each gap at once moved the whole list every time.
    struct List {
        int refs = 1;
        std::size_t count = 0;      // live handlers
        Handler first;              // handler 0 when there is one
        std::vector<Handler> rest;  // handlers 1 and on, and empty slots
        std::size_t holes = 0;      // empty slots in rest
        std::size_t head = 0;       // the slots of rest before it are all empty

        void PushBack(Handler handler) {
            if (count == 0) {
                first = std::move(handler);
                rest.clear();
                holes = head = 0;
            } else {
                rest.push_back(std::move(handler));
            }
            ++count;
        }
        // By place: 0 is the first handler, i the slot i - 1 of rest.
        void Erase(std::size_t i) {
            if (--count == 0) {
                first = Handler();
                rest.clear();
                holes = head = 0;
                return;
            }
            Handler* slot = nullptr;
            if (i == 0) {
                while (!rest[head]) ++head;  // the next live one moves up
                first = std::move(rest[head]);
                slot = &rest[head++];
            } else {
                slot = &rest[i - 1];
            }
            *slot = Handler();
            if (++holes > 16 && holes * 2 > rest.size()) {
                std::erase_if(rest, [](const Handler& h) { return !h; });
                holes = head = 0;
            }
        }
        // The place of the last handler equal to the given one (not empty); -1 when none is.
        std::ptrdiff_t FindLast(const Handler& handler) const {
            for (std::size_t k = rest.size(); k-- > head;)
                if (rest[k] == handler) return static_cast<std::ptrdiff_t>(k + 1);
            return count != 0 && first == handler ? 0 : -1;
        }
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
    List& Writable() {
        if (list_ == nullptr) {
            list_ = new List;
        } else if (list_->refs > 1) {
            // Slots and all, so that a place found in the shared list holds in the copy.
            auto* copy = new List(*list_);
            copy->refs = 1;
            Release(list_);
            list_ = copy;
        }
        return *list_;
    }

    List* list_ = nullptr;
};

}  // namespace engine
