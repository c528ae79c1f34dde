#include "engine/runtime/PromiseTimer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/Exceptions.h"

namespace engine {

Promise<void> PromiseTimer::WaitFor(float seconds) {
    if (std::isnan(seconds)) throw ArgumentException("WaitFor needs a number of seconds, not NaN");
    return WaitUntil([seconds](const TimeData& t) { return t.elapsedTime >= seconds; });
}

Promise<void> PromiseTimer::WaitUntil(Predicate predicate) {
    if (!predicate) throw ArgumentNullException("WaitUntil needs a condition");
    auto wait = std::make_shared<Wait>();
    wait->predicate = std::move(predicate);
    wait->startTime = time_;
    wait->startUpdates = updates_;
    waits_.push_back(wait);
    return wait->promise;
}

Promise<void> PromiseTimer::WaitWhile(Predicate predicate) {
    if (!predicate) throw ArgumentNullException("WaitWhile needs a condition");
    return WaitUntil([p = std::move(predicate)](const TimeData& t) { return !p(t); });
}

bool PromiseTimer::Cancel(const Promise<void>& promise) {
    for (auto& w : waits_) {
        if (!w->over && w->promise == promise) {
            w->over = true;
            if (depth_ == 0) std::erase(waits_, w);
            return true;
        }
    }
    return false;
}

void PromiseTimer::Update(float deltaTime) {
    time_ += deltaTime;
    ++updates_;
    ++depth_;
    // Only the waits that existed when the step began; the list may grow while handlers run.
    const std::size_t count = waits_.size();
    for (std::size_t i = 0; i < count && i < waits_.size(); ++i) {
        // The wait stays put: the list only lets go of waits once the outermost step is over.
        Wait* w = waits_[i].get();
        if (w->over) continue;
        // Whoever holds the promise may have settled it by hand; the wait is then over.
        if (!w->promise.IsPending()) {
            w->over = true;
            continue;
        }
        TimeData data;
        data.elapsedTime = static_cast<float>(time_ - w->startTime);
        data.deltaTime = deltaTime;
        data.elapsedUpdates = static_cast<int32_t>(updates_ - w->startUpdates);
        bool done = false;
        try {
            done = w->predicate(data);
        } catch (...) {
            w->over = true;
            if (w->promise.IsPending()) w->promise.Reject(std::current_exception());
            continue;
        }
        if (done) {
            w->over = true;
            if (w->promise.IsPending()) w->promise.Resolve();
        }
    }
    if (--depth_ == 0) std::erase_if(waits_, [](const auto& w) { return w->over; });
}

std::size_t PromiseTimer::PendingCount() const {
    return static_cast<std::size_t>(
        std::count_if(waits_.begin(), waits_.end(), [](const auto& w) { return !w->over; }));
}

}  // namespace engine
