#pragma once

#include <functional>
#include <string>

#include "engine/base/TypeName.h"

// Every piece of static state (facades, registries, class-wide events, shared random sources,
// fakes) registers how to return to its start state, so that one test process can run many
// tests and each starts clean. The test fixture calls ResetAll before and after each test.
namespace engine {

class ResetRegistry {
public:
    // Registers a reset under a name; a second registration under the same name replaces the
    // first, so registering from a function-local static or a constructor is safe.
    static void Register(const std::string& name, std::function<void()> reset);
    // Runs every registered reset, in registration order.
    static void ResetAll();
};

// Registers at static-initialisation time: `static engine::AutoReset r{engine::QualifiedTypeName<Name>(), []
// {...}};`
struct AutoReset {
    AutoReset(const std::string& name, std::function<void()> reset) {
        ResetRegistry::Register(name, std::move(reset));
    }
};

}  // namespace engine
