/*
 * Owns the one generator behind the header's shuffles, built on first use.
 */
#include "core/util/ListExtensionMethods.h"

#include <memory>

#include "engine/base/ResetRegistry.h"

namespace {

std::unique_ptr<engine::SystemRandom>& SharedGenerator() {
    static std::unique_ptr<engine::SystemRandom> generator = std::make_unique<engine::SystemRandom>();
    return generator;
}

// Seed 0 makes shuffles after a reset repeatable; references from Generator() taken before it
// dangle.
const engine::AutoReset kReset{engine::QualifiedTypeName<ListExtensionMethods>(),
                               [] { SharedGenerator() = std::make_unique<engine::SystemRandom>(0); }};

}  // namespace

engine::SystemRandom& ListExtensionMethods::Generator() { return *SharedGenerator(); }
