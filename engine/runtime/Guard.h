#pragma once

#include <exception>
#include <utility>

#include "engine/base/Debug.h"

// The engine's catch boundary: whatever escapes a hook, a routine step, an engine-raised event
// handler or a callback is logged as an error and the frame goes on.
namespace engine {

class Object;

template <typename F>
bool Guard(F&& f, const Object* context = nullptr) {
    try {
        std::forward<F>(f)();
        return true;
    } catch (const std::exception& e) {
        Debug::LogException(e, context);
    } catch (...) {
        Debug::LogError("Unknown exception (not derived from std::exception)", context);
    }
    return false;
}

}  // namespace engine
