#include "engine/anim/AnimationEvent.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/base/ResetRegistry.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Guard.h"
#include "engine/runtime/Ref.h"

namespace engine::anim {

namespace {

using Handler = AnimationEvents::Handler;

struct Entry {
    std::string name;
    std::type_index type;
    std::unique_ptr<Handler> handler;  // does not move when the list grows
    bool builtIn;
};

struct Registry {
    std::vector<Entry> entries;
    uint64_t version = 1;    // counts changes of the entries, for the receivers kept by callers
    bool resetOnce = false;  // registrations before the first reset are the program's own
    // While events are being sent, handlers that are replaced or forgotten wait here, so that a
    // handler that registers again (or resets) never frees a call that is running.
    int sending = 0;
    std::vector<std::unique_ptr<Handler>> retired;
};

Registry& R() {
    static Registry r;
    return r;
}

void Retire(std::unique_ptr<Handler> handler) {
    if (R().sending > 0) R().retired.push_back(std::move(handler));
}

struct Sending {
    Sending() { ++R().sending; }
    ~Sending() {
        if (--R().sending == 0) R().retired.clear();
    }
};

const engine::AutoReset kReset{engine::QualifiedTypeName<engine::anim::AnimationEvents>(),
                               [] { AnimationEvents::Reset(); }};

}  // namespace

void AnimationEvents::AddImpl(std::string name, const std::type_info& type, Handler handler) {
    ++R().version;
    for (auto& e : R().entries) {
        if (e.name == name && e.type == std::type_index(type)) {
            Retire(std::exchange(e.handler, std::make_unique<Handler>(std::move(handler))));
            return;
        }
    }
    R().entries.push_back({std::move(name), std::type_index(type),
                           std::make_unique<Handler>(std::move(handler)), !R().resetOnce});
}

bool AnimationEvents::IsRegistered(std::string_view name) {
    for (const auto& e : R().entries)
        if (e.name == name) return true;
    return false;
}

void AnimationEvents::Find(GameObject* target, const std::string& name, Receivers& out) {
    out.name_ = name;
    out.target_ = target;
    out.registry_ = R().version;
    out.components_.clear();
    out.receivers_.clear();
    // Each component takes the latest registration that fits it, so a subclass registered after
    // its base wins.
    for (int i = 0; i < target->componentCount(); ++i) {
        Component* c = target->GetComponentAt(i);
        out.components_.push_back({c, c->GetInstanceID()});
        for (auto it = R().entries.rbegin(); it != R().entries.rend(); ++it) {
            if (it->name != name) continue;
            if (void* self = it->handler->accepts(c)) {
                out.receivers_.push_back({c, c->GetInstanceID(), self, it->handler.get()});
                break;
            }
        }
    }
}

bool AnimationEvents::StillFits(const GameObject* target, const std::string& name, const Receivers& kept) {
    if (kept.registry_ != R().version || kept.target_ != target || kept.name_ != name) return false;
    // The same components (the id tells a new one made at the same address apart).
    const auto n = static_cast<size_t>(target->componentCount());
    if (n != kept.components_.size()) return false;
    for (size_t i = 0; i < n; ++i) {
        const Component* c = target->GetComponentAt(static_cast<int>(i));
        if (c != kept.components_[i].component || c->GetInstanceID() != kept.components_[i].id) return false;
    }
    return true;
}

int AnimationEvents::Send(GameObject* target, const AnimationEvent& event, std::string_view stateName) {
    if (target == nullptr) return 0;
    Sending sending;
    Receivers found;
    Find(target, event.functionName, found);
    return SendTo(target, event, stateName, found.receivers_);
}

int AnimationEvents::Send(GameObject* target, const AnimationEvent& event, std::string_view stateName,
                          Receivers& receivers) {
    if (target == nullptr) return 0;
    Sending sending;
    if (!StillFits(target, event.functionName, receivers)) Find(target, event.functionName, receivers);
    // Sent from a copy: a handler may destroy the animator that keeps them, or send through them.
    const std::vector<Receivers::Receiver>& kept = receivers.receivers_;
    constexpr size_t kInPlace = 8;
    if (kept.size() <= kInPlace) {
        Receivers::Receiver copy[kInPlace];
        std::copy(kept.begin(), kept.end(), copy);
        return SendTo(target, event, stateName, {copy, kept.size()});
    }
    const std::vector<Receivers::Receiver> copy = kept;
    return SendTo(target, event, stateName, copy);
}

int AnimationEvents::SendTo(GameObject* target, const AnimationEvent& event, std::string_view stateName,
                            std::span<const Receivers::Receiver> found) {
    // After a handler has run, a component is still there only while its object lives and still
    // lists it (a destroyed component leaves the list at once; the id tells a new one made at the
    // same address apart).
    std::weak_ptr<void> targetLife;  // taken before the first call that may run a handler
    bool handlerRan = false;
    auto stillThere = [&](const Receivers::Receiver& r) {
        if (!handlerRan) return true;
        if (targetLife.expired()) return false;
        for (int i = 0; i < target->componentCount(); ++i)
            if (target->GetComponentAt(i) == r.component) return r.component->GetInstanceID() == r.id;
        return false;
    };

    int ran = 0;
    for (const Receivers::Receiver& r : found) {
        if (!stillThere(r)) continue;
        if (targetLife.expired()) targetLife = target->LifeToken();
        Guard([&] { r.handler->call(r.self, event); }, r.component);
        handlerRan = true;
        ++ran;
    }
    if (ran == 0) {
        Debug::LogError("Animation event '" + event.functionName + "' of state '" + std::string(stateName) +
                            "' has no receiver on '" + target->name() + "'.",
                        target);
    }
    return ran;
}

void AnimationEvents::Reset() {
    auto& r = R();
    r.resetOnce = true;
    ++r.version;
    for (auto& e : r.entries)
        if (!e.builtIn) Retire(std::move(e.handler));
    std::erase_if(r.entries, [](const Entry& e) { return !e.builtIn; });
}

}  // namespace engine::anim
