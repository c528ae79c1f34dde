#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/runtime/Promise.h"

// Waits stepped by their owner's frames rather than by the engine: a countdown steps its own
// timer with the game's scaled frame time, so pausing the countdown pauses its waits.
namespace engine {

// What a wait's condition sees at each step.
struct TimeData {
    float elapsedTime = 0;       // seconds since the wait began
    float deltaTime = 0;         // seconds of this step
    int32_t elapsedUpdates = 0;  // steps since the wait began, this one included
};

class PromiseTimer {
public:
    using Predicate = std::function<bool(const TimeData&)>;

    // Resolves at the first step at which `seconds` have passed since the call.
    Promise<void> WaitFor(float seconds);
    // Resolves at the first step at which the predicate answers true; a predicate that throws
    // rejects the wait with its error. Conditions are first asked at the step after the call.
    Promise<void> WaitUntil(Predicate predicate);
    // Resolves at the first step at which the predicate answers false.
    Promise<void> WaitWhile(Predicate predicate);

    // Drops a pending wait of this timer: it then never settles, so none of its handlers run.
    // False when the promise is not a pending wait here.
    bool Cancel(const Promise<void>& promise);

    // One step: asks every pending wait (in the order they began) whether it is over. Waits
    // begun during a step are first asked at the next one.
    void Update(float deltaTime);

    std::size_t PendingCount() const;

private:
    struct Wait {
        Promise<void> promise;
        Predicate predicate;
        double startTime = 0;
        int64_t startUpdates = 0;
        bool over = false;
    };

    std::vector<std::shared_ptr<Wait>> waits_;
    // Kept in double so that long waits do not lose small frame times to rounding.
    double time_ = 0;
    int64_t updates_ = 0;
    int depth_ = 0;  // nested Update calls (a settled wait's handler may step its timer again)
};

}  // namespace engine
