#include "engine/storage/Addressables.h"

#include <algorithm>
#include <map>

#include "engine/base/ResetRegistry.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/MainThread.h"
#include "engine/runtime/Transform.h"

namespace engine {
namespace {

using addressables_detail::Operation;

struct LoaderEntry {
    std::shared_ptr<std::any> loader;
    bool builtIn;
};

struct State {
    bool hold = false;
    uint64_t generation = 0;
    // Held loads, in start order.
    std::vector<std::shared_ptr<Operation>> pending;
    // Every load not yet released: a load keeps its asset until it is given back, as the phone
    // engine's loader does, so Release(asset) works after the handle was dropped. Released ones
    // stay, marked, until they are half of it: a scene's teardown releases thousands in a row,
    // and taking each out at once went over the whole list every time.
    std::vector<std::shared_ptr<Operation>> live;
    std::size_t liveReleased = 0;
    std::map<std::type_index, LoaderEntry> loaders;
    bool resetOnce = false;  // loaders registered before the first reset are the program's own
};

State& S() {
    static State s;
    return s;
}

const engine::AutoReset kReset{engine::QualifiedTypeName<engine::Addressables>(),
                               [] { Addressables::ResetForTests(); }};

void Forget(std::vector<std::shared_ptr<Operation>>& list, const Operation* op) {
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == op; }),
               list.end());
}

// Runs on the main thread in a later frame's drain.
void FinishLater(const std::shared_ptr<Operation>& op) {
    MainThread::Post([op] {
        if (op->generation != S().generation) return;  // started before a reset
        op->Finish();
    });
}

bool FinishHeld(std::string_view key, const std::function<void(Operation&)>& finish) {
    std::vector<std::shared_ptr<Operation>> matching;
    auto& pending = S().pending;
    for (auto it = pending.begin(); it != pending.end();) {
        if ((*it)->key == key) {
            matching.push_back(*it);
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
    // Listeners may start or release loads, so the list is no longer touched while they run.
    for (auto& op : matching) finish(*op);
    return !matching.empty();
}

}  // namespace

void Addressables::Schedule(std::shared_ptr<Operation> op) {
    op->generation = S().generation;
    S().live.push_back(op);
    if (S().hold) {
        S().pending.push_back(std::move(op));
    } else {
        FinishLater(op);
    }
}

void Addressables::ReleaseOperation(Operation* op) {
    if (op == nullptr || op->released) return;
    op->released = true;
    op->DropResult();
    State& s = S();
    Forget(s.pending, op);
    if (++s.liveReleased > 32 && s.liveReleased * 2 > s.live.size()) {
        std::erase_if(s.live, [](const auto& p) { return p->released; });
        s.liveReleased = 0;
    }
}

int Addressables::LiveCount(std::string_view key) {
    int count = 0;
    for (const auto& op : S().live)
        if (op->key == key && !op->released) ++count;
    return count;
}

void Addressables::ReleaseAsset(const void* asset) {
    if (asset == nullptr) return;
    auto& live = S().live;
    for (auto it = live.rbegin(); it != live.rend(); ++it) {
        if (!(*it)->released && (*it)->ResultAddress() == asset) {
            ReleaseOperation(it->get());
            return;
        }
    }
}

AsyncOperationHandle<GameObject> Addressables::InstantiateAsync(std::string_view key, Transform* parent) {
    const bool hasParent = parent != nullptr;
    Ref<Transform> parentRef(parent);
    return Start<GameObject>(key, [hasParent, parentRef](const std::string& k) -> GameObject* {
        auto original = LoaderFor<Template>()(k);
        if (!original || !*original) return nullptr;
        if (hasParent && !parentRef)
            throw InvalidOperationException("the parent was destroyed before the copy was made");
        return Object::Instantiate(*original, parentRef.get());
    });
}

bool Addressables::ReleaseInstance(GameObject* instance) {
    if (instance == nullptr) return false;
    for (auto it = S().live.rbegin(); it != S().live.rend(); ++it) {
        if (!(*it)->released && (*it)->ResultAddress() == instance) {
            ReleaseOperation(it->get());
            Object::Destroy(instance);
            return true;
        }
    }
    return false;
}

void Addressables::SetLoader(std::type_index type, std::shared_ptr<std::any> loader) {
    S().loaders.insert_or_assign(type, LoaderEntry{std::move(loader), !S().resetOnce});
}

std::shared_ptr<std::any> Addressables::GetLoader(std::type_index type) {
    auto it = S().loaders.find(type);
    return it == S().loaders.end() ? nullptr : it->second.loader;
}

void Addressables::HoldLoads(bool hold) {
    S().hold = hold;
    if (hold) return;
    auto waiting = std::move(S().pending);
    S().pending.clear();
    for (auto& op : waiting) FinishLater(op);
}

bool Addressables::IsHoldingLoads() { return S().hold; }

std::vector<std::string> Addressables::PendingKeys() {
    std::vector<std::string> keys;
    for (const auto& op : S().pending) keys.push_back(op->key);
    return keys;
}

bool Addressables::Complete(std::string_view key) {
    return FinishHeld(key, [](Operation& op) { op.Finish(); });
}

bool Addressables::Fail(std::string_view key, std::string_view error) {
    return FinishHeld(key, [&](Operation& op) { op.FinishFailed(std::string(error)); });
}

void Addressables::ResetForTests() {
    State& s = S();
    ++s.generation;
    s.hold = false;
    auto pending = std::move(s.pending);
    auto live = std::move(s.live);
    s.pending.clear();
    s.live.clear();
    s.liveReleased = 0;
    s.resetOnce = true;
    for (auto it = s.loaders.begin(); it != s.loaders.end();) {
        if (it->second.builtIn) {
            ++it;
        } else {
            it = s.loaders.erase(it);
        }
    }
}

}  // namespace engine
