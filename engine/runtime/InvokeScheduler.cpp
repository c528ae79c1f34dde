/*
 * Holds delayed and repeating calls in one shared list and runs those whose game time has come.
 * Cancelling only marks an entry; Run skips marked ones and erases them at its end, so callbacks
 * may add or cancel calls while a batch is running. An entry whose owner is gone is never called
 * and is dropped by the same sweep.
 */
#include "engine/runtime/InvokeScheduler.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/runtime/Guard.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Time.h"

namespace engine {
namespace {

struct Entry {
    Ref<MonoBehaviour> owner;
    // Only compared, never dereferenced, so it can still be matched after the owner is gone.
    const MonoBehaviour* ownerKey;
    std::string method;  // empty for a delegate
    Delegate<void()> action;
    double due;
    double repeat;  // 0: once
    bool cancelled = false;
};

std::vector<std::shared_ptr<Entry>>& Entries() {
    static std::vector<std::shared_ptr<Entry>> entries;
    return entries;
}

template <typename Match>
void CancelWhere(Match match) {
    for (auto& e : Entries())
        if (!e->cancelled && match(*e)) e->cancelled = true;
}

template <typename Match>
bool AnyWhere(Match match) {
    for (auto& e : Entries())
        if (!e->cancelled && e->owner && match(*e)) return true;
    return false;
}

}  // namespace

void InvokeScheduler::Add(MonoBehaviour* owner, std::string methodName, Delegate<void()> action, float delay,
                          float repeat) {
    auto e = std::make_shared<Entry>();
    e->owner = owner;
    e->ownerKey = owner;
    e->method = std::move(methodName);
    e->action = std::move(action);
    // A negative delay counts as zero.
    e->due = Time::timeAsDouble() + std::max(0.0f, delay);
    e->repeat = repeat;
    Entries().push_back(std::move(e));
}

void InvokeScheduler::Cancel(const MonoBehaviour* owner) {
    CancelWhere([owner](const Entry& e) { return e.ownerKey == owner; });
}

void InvokeScheduler::Cancel(const MonoBehaviour* owner, std::string_view methodName) {
    // An entry that carries a delegate is never matched by name.
    CancelWhere([&](const Entry& e) { return e.ownerKey == owner && !e.action && e.method == methodName; });
}

void InvokeScheduler::Cancel(const MonoBehaviour* owner, const Delegate<void()>& action) {
    CancelWhere([&](const Entry& e) { return e.ownerKey == owner && e.action && e.action == action; });
}

bool InvokeScheduler::IsInvoking(const MonoBehaviour* owner) {
    return AnyWhere([owner](const Entry& e) { return e.ownerKey == owner; });
}

bool InvokeScheduler::IsInvoking(const MonoBehaviour* owner, std::string_view methodName) {
    return AnyWhere(
        [&](const Entry& e) { return e.ownerKey == owner && !e.action && e.method == methodName; });
}

bool InvokeScheduler::IsInvoking(const MonoBehaviour* owner, const Delegate<void()>& action) {
    return AnyWhere([&](const Entry& e) { return e.ownerKey == owner && e.action && e.action == action; });
}

void InvokeScheduler::Run() {
    auto& entries = Entries();
    if (entries.empty()) return;
    const double now = Time::timeAsDouble();
    // Calls made now may add more; those wait for a later frame even when due at once.
    std::vector<std::shared_ptr<Entry>> due;
    for (auto& e : entries)
        if (!e->cancelled && e->owner && e->due <= now) due.push_back(e);
    // Earliest first; entries due at the same moment keep the order they were added in.
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a->due < b->due; });
    for (auto& e : due) {
        // An earlier call in this batch may have cancelled this one or destroyed its owner.
        if (e->cancelled) continue;
        MonoBehaviour* owner = e->owner.get();
        if (owner == nullptr) continue;
        if (e->repeat > 0) {
            // Advances from the due time, not from now, so late frames cause no drift. Each Run
            // makes one call per entry: due 1.0, repeat 0.5 and now 2.2 gives one call and a new
            // due of 1.5, and the next Run catches up further.
            e->due += e->repeat;
        } else {
            e->cancelled = true;  // a one-shot is spent before it runs, so IsInvoking is false inside
        }
        if (e->action) {
            Guard([&] { e->action(); });
        } else {
            Guard([&] { owner->CallMethod(e->method); });
        }
    }
    // Waits until all calls are done, and also sweeps entries cancelled by them.
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [](const auto& e) { return e->cancelled || !e->owner; }),
                  entries.end());
}

void InvokeScheduler::Reset() { Entries().clear(); }

}  // namespace engine
