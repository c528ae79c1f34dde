/*
 * Keeps one process-wide culture behind a mutex: Current copies it out and SetCurrent moves a new
 * one in, both under the same lock. Invariant is a separate constant built from the class
 * defaults, and the registered reset action makes it the current culture again.
 */
#include "engine/base/Culture.h"

#include <mutex>
#include <utility>

#include "engine/base/ResetRegistry.h"

namespace engine {
namespace {

struct CurrentState {
    std::mutex lock;
    Culture culture;
};

// Function-local so formatting from other translation units' static initialisers is safe.
CurrentState& State() {
    static CurrentState state;
    return state;
}

engine::AutoReset resetCulture{engine::QualifiedTypeName<engine::Culture>(),
                               [] { Culture::SetCurrent(Culture::Invariant()); }};

}  // namespace

const Culture& Culture::Invariant() {
    static const Culture invariant;
    return invariant;
}

Culture Culture::Current() {
    CurrentState& s = State();
    std::lock_guard guard(s.lock);
    return s.culture;
}

void Culture::SetCurrent(Culture culture) {
    CurrentState& s = State();
    std::lock_guard guard(s.lock);
    s.culture = std::move(culture);
}

}  // namespace engine
