#pragma once

#include <functional>

// The phone services answer a frame or more after they are asked, as the real ones do: their
// answers wait here and run on the main thread from the frame loop, after the behaviours'
// Update. Waiting answers are dropped when the statics are reset.
namespace engine::services {

class ServiceQueue {
public:
    // Runs `action` once `seconds` of unscaled time have passed (0: in the next frame).
    static void After(float seconds, std::function<void()> action);
    static int pendingCount();
    static void Reset();
};

}  // namespace engine::services
