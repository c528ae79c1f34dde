#pragma once

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/base/Delegate.h"

// A multicast callback like Event, whose adding and removing may happen on any thread: each
// replaces the handler list as a whole with a compare-and-swap retry loop, so a subscription is
// never lost to a concurrent one and a raise always calls one whole list. The handlers run on
// the thread that raises.
namespace engine {

template <typename Signature>
class ConcurrentEvent;

template <typename... Args>
class ConcurrentEvent<void(Args...)> {
public:
    using Handler = Delegate<void(Args...)>;
    using List = std::vector<Handler>;

    ConcurrentEvent() = default;
    // A copy starts with the handlers the original has at that moment (the lists are immutable,
    // so they are shared).
    ConcurrentEvent(const ConcurrentEvent& other) : handlers_(other.handlers_.load()) {}
    ConcurrentEvent& operator=(const ConcurrentEvent& other) {
        if (this != &other) handlers_.store(other.handlers_.load());
        return *this;
    }

    ConcurrentEvent& operator+=(Handler handler) {
        if (!handler) return *this;
        Replace([&](const List* old) -> std::optional<std::shared_ptr<const List>> {
            List next = old ? *old : List{};
            next.push_back(handler);
            return std::make_shared<const List>(std::move(next));
        });
        return *this;
    }
    // Removes the last handler equal to the given one.
    ConcurrentEvent& operator-=(const Handler& handler) {
        if (!handler) return *this;
        Replace([&](const List* old) -> std::optional<std::shared_ptr<const List>> {
            if (!old) return std::nullopt;
            auto it = std::find(old->rbegin(), old->rend(), handler);
            if (it == old->rend()) return std::nullopt;
            List next = *old;
            next.erase(next.begin() + (std::distance(it, old->rend()) - 1));
            return std::make_shared<const List>(std::move(next));
        });
        return *this;
    }

    // Calls every handler of the list as it stood when the raise began; an exception from a
    // handler stops the raise and reaches the caller.
    void Invoke(Args... args) const {
        const auto snapshot = handlers_.load();
        if (!snapshot) return;
        for (const auto& h : *snapshot) h(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

    void Clear() { handlers_.store(nullptr); }
    bool HasHandlers() const {
        const auto list = handlers_.load();
        return list && !list->empty();
    }
    int HandlerCount() const {
        const auto list = handlers_.load();
        return list ? static_cast<int>(list->size()) : 0;
    }

private:
    // `make` builds the replacement from the list it saw (none: nothing to change); retried
    // until no one else replaced the list in between.
    template <typename Make>
    void Replace(Make make) {
        auto seen = handlers_.load();
        for (;;) {
            std::optional<std::shared_ptr<const List>> next = make(seen.get());
            if (!next) return;
            if (handlers_.compare_exchange_weak(seen, *next)) return;
        }
    }

    std::atomic<std::shared_ptr<const List>> handlers_;
};

}  // namespace engine
