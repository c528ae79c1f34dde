#pragma once

#include "engine/base/Event.h"

// The toolkit's widget events (a button's onClick, a slider's onValueChanged): an engine Event
// with the listener calls the game's code uses. Listeners run in the order added; one that
// throws stops the rest and is logged by the event system.
namespace engine::ui {

template <typename Signature>
class UIEvent;

template <typename... Args>
class UIEvent<void(Args...)> : public Event<void(Args...)> {
public:
    using Handler = typename Event<void(Args...)>::Handler;
    void AddListener(Handler h) { *this += std::move(h); }
    void RemoveListener(const Handler& h) { *this -= h; }
    void RemoveAllListeners() { this->Clear(); }
    int GetListenerCount() const { return this->HandlerCount(); }
};

}  // namespace engine::ui
