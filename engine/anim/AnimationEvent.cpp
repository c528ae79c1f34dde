#include "engine/anim/AnimationEvent.h"

#include <utility>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/base/ResetRegistry.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Guard.h"
#include "engine/runtime/Ref.h"

namespace engine::anim {

namespace {

struct Entry {
    std::string name;
    std::type_index type;
    std::function<bool(Component*, const AnimationEvent&)> call;
    bool builtIn;
};

struct Registry {
    std::vector<Entry> entries;
    bool resetOnce = false;  // registrations before the first reset are the program's own
};

Registry& R() {
    static Registry r;
    return r;
}

const engine::AutoReset kReset{"engine::anim::AnimationEvents", [] { AnimationEvents::Reset(); }};

}  // namespace

void AnimationEvents::AddImpl(std::string name, const std::type_info& type, Call call) {
    for (auto& e : R().entries) {
        if (e.name == name && e.type == std::type_index(type)) {
            e.call = std::move(call);
            return;
        }
    }
    R().entries.push_back({std::move(name), std::type_index(type), std::move(call), !R().resetOnce});
}

bool AnimationEvents::IsRegistered(std::string_view name) {
    for (const auto& e : R().entries)
        if (e.name == name) return true;
    return false;
}

int AnimationEvents::Send(GameObject* target, const AnimationEvent& event, std::string_view stateName) {
    if (target == nullptr) return 0;
    // Latest registration first, so a subclass registered after its base wins. Copies: a handler
    // may register others, or add and remove components.
    std::vector<Call> calls;
    for (auto it = R().entries.rbegin(); it != R().entries.rend(); ++it)
        if (it->name == event.functionName) calls.push_back(it->call);
    std::vector<Ref<Component>> components;
    for (int i = 0; i < target->componentCount(); ++i) components.emplace_back(target->GetComponentAt(i));

    int ran = 0;
    for (const auto& ref : components) {
        Component* c = ref.get();
        if (c == nullptr) continue;
        for (const auto& call : calls) {
            bool matched = false;
            const bool clean = Guard([&] { matched = call(c, event); }, c);
            if (matched || !clean) {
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
    std::erase_if(r.entries, [](const Entry& e) { return !e.builtIn; });
}

}  // namespace engine::anim
