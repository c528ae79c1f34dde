#pragma once

#include <string>
#include <string_view>

#include "engine/base/Delegate.h"

// Delayed calls of MonoBehaviour::Invoke and InvokeRepeating, run in the frame's invoke stage
// in game time. Internal to the runtime.
namespace engine {

class MonoBehaviour;

class InvokeScheduler {
public:
    static void Add(MonoBehaviour* owner, std::string methodName, Delegate<void()> action, float delay,
                    float repeat);
    // Cancels the owner's calls: all of them, those of a name, or those of a delegate.
    static void Cancel(const MonoBehaviour* owner);
    static void Cancel(const MonoBehaviour* owner, std::string_view methodName);
    static void Cancel(const MonoBehaviour* owner, const Delegate<void()>& action);
    static bool IsInvoking(const MonoBehaviour* owner);
    static bool IsInvoking(const MonoBehaviour* owner, std::string_view methodName);
    static bool IsInvoking(const MonoBehaviour* owner, const Delegate<void()>& action);
    static void Run();
    static void Reset();
};

}  // namespace engine
