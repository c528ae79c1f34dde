/*
 * Keeps a process-wide, mutex-guarded list of named reset callbacks. Registering a known name
 * swaps the callback in place, so it keeps its original turn.
 */
#include "engine/base/ResetRegistry.h"

#include <mutex>
#include <utility>
#include <vector>

namespace engine {
namespace {
struct Entry {
    std::string name;
    std::function<void()> reset;
};
// Function-local so registration from other translation units' static initialisers is safe.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}
std::mutex& Lock() {
    static std::mutex m;
    return m;
}
}  // namespace

void ResetRegistry::Register(const std::string& name, std::function<void()> reset) {
    std::lock_guard lock(Lock());
    for (auto& e : Entries()) {
        if (e.name == name) {
            e.reset = std::move(reset);
            return;
        }
    }
    Entries().push_back({name, std::move(reset)});
}

void ResetRegistry::ResetAll() {
    std::vector<Entry> copy;
    {
        std::lock_guard lock(Lock());
        // Callbacks run from a copy without the lock, so one may call Register without
        // deadlocking; what it adds waits for the next ResetAll.
        copy = Entries();
    }
    for (auto& e : copy) e.reset();
}

}  // namespace engine
