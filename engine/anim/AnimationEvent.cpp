#include "engine/anim/AnimationEvent.h"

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

using Call = std::function<bool(Component*, const AnimationEvent&)>;

struct Entry {
    std::string name;
    std::type_index type;
    std::unique_ptr<Call> call;  // does not move when the list grows
    bool builtIn;
};

struct Registry {
    std::vector<Entry> entries;
    bool resetOnce = false;  // registrations before the first reset are the program's own
    // While events are being sent, handlers that are replaced or forgotten wait here, so that a
    // handler that registers again (or resets) never frees a call that is running.
    int sending = 0;
    std::vector<std::unique_ptr<Call>> retired;
};

Registry& R() {
    static Registry r;
    return r;
}

void Retire(std::unique_ptr<Call> call) {
    if (R().sending > 0) R().retired.push_back(std::move(call));
}

struct Sending {
    Sending() { ++R().sending; }
    ~Sending() {
        if (--R().sending == 0) R().retired.clear();
    }
};

// A few entries in place, more on the heap: an event has one or two receivers.
template <class T, size_t N>
class SmallList {
public:
    void push_back(const T& value) {
        if (size_ < N) {
            inline_[size_] = value;
        } else {
            if (size_ == N) more_.assign(inline_, inline_ + N);
            more_.push_back(value);
        }
        ++size_;
    }
    const T& operator[](size_t i) const { return size_ <= N ? inline_[i] : more_[i]; }
    size_t size() const { return size_; }

private:
    T inline_[N]{};
    std::vector<T> more_;
    size_t size_ = 0;
};

const engine::AutoReset kReset{engine::QualifiedTypeName<engine::anim::AnimationEvents>(),
                               [] { AnimationEvents::Reset(); }};

}  // namespace

void AnimationEvents::AddImpl(std::string name, const std::type_info& type, Call call) {
    for (auto& e : R().entries) {
        if (e.name == name && e.type == std::type_index(type)) {
            Retire(std::exchange(e.call, std::make_unique<Call>(std::move(call))));
            return;
        }
    }
    R().entries.push_back(
        {std::move(name), std::type_index(type), std::make_unique<Call>(std::move(call)), !R().resetOnce});
}

bool AnimationEvents::IsRegistered(std::string_view name) {
    for (const auto& e : R().entries)
        if (e.name == name) return true;
    return false;
}

int AnimationEvents::Send(GameObject* target, const AnimationEvent& event, std::string_view stateName) {
    if (target == nullptr) return 0;
    Sending sending;
    // Latest registration first, so a subclass registered after its base wins. Taken before any
    // handler runs: a handler may register others, or add and remove components.
    SmallList<const Call*, 4> calls;
    for (auto it = R().entries.rbegin(); it != R().entries.rend(); ++it)
        if (it->name == event.functionName) calls.push_back(it->call.get());
    struct Receiver {
        Component* component;
        int32_t id;
    };
    SmallList<Receiver, 8> components;
    for (int i = 0; i < target->componentCount(); ++i) {
        Component* c = target->GetComponentAt(i);
        components.push_back({c, c->GetInstanceID()});
    }

    // After a handler has run, a component is still there only while its object lives and still
    // lists it (a destroyed component leaves the list at once; the id tells a new one made at the
    // same address apart).
    std::weak_ptr<void> targetLife;  // taken before the first call that may run a handler
    bool handlerRan = false;
    auto stillThere = [&](const Receiver& r) {
        if (!handlerRan) return true;
        if (targetLife.expired()) return false;
        for (int i = 0; i < target->componentCount(); ++i)
            if (target->GetComponentAt(i) == r.component) return r.component->GetInstanceID() == r.id;
        return false;
    };

    int ran = 0;
    for (size_t k = 0; k < components.size(); ++k) {
        if (!stillThere(components[k])) continue;
        Component* c = components[k].component;
        for (size_t j = 0; j < calls.size(); ++j) {
            if (targetLife.expired()) targetLife = target->LifeToken();
            bool matched = false;
            const bool clean = Guard([&] { matched = (*calls[j])(c, event); }, c);
            if (matched || !clean) {
                handlerRan = true;
                ++ran;
                break;
            }
        }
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
    for (auto& e : r.entries)
        if (!e.builtIn) Retire(std::move(e.call));
    std::erase_if(r.entries, [](const Entry& e) { return !e.builtIn; });
}

}  // namespace engine::anim
