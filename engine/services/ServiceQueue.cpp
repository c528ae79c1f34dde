#include "engine/services/ServiceQueue.h"

#include <utility>
#include <vector>

#include "engine/base/ResetRegistry.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"

namespace engine::services {

namespace {

struct Pending {
    float remaining;
    std::function<void()> action;
    int frame;  // asked during this frame: waits for the next one
};

std::vector<Pending>& Queue() {
    static std::vector<Pending> queue;
    return queue;
}

const engine::AutoReset kReset{engine::QualifiedTypeName<engine::services::ServiceQueue>(),
                               [] { ServiceQueue::Reset(); }};

void Tick() {
    if (Queue().empty()) return;
    const float dt = Time::unscaledDeltaTime();
    // Answers may ask for more; those start counting on the next frame.
    auto due = std::move(Queue());
    Queue().clear();
    std::vector<std::function<void()>> run;
    const int frame = Time::frameCount();
    for (auto& p : due) {
        if (p.frame == frame) {
            Queue().push_back(std::move(p));
            continue;
        }
        p.remaining -= dt;
        if (p.remaining <= 0.0f) {
            run.push_back(std::move(p.action));
        } else {
            Queue().push_back(std::move(p));
        }
    }
    for (auto& action : run) action();
}

}  // namespace

void ServiceQueue::After(float seconds, std::function<void()> action) {
    static const bool registered = [] {
        Engine::AddFrameStage(FrameStage::Update, engine::QualifiedTypeName<engine::services::ServiceQueue>(),
                              &Tick);
        return true;
    }();
    (void)registered;
    // Asked during a frame's Update stage it must still wait for the next frame.
    Queue().push_back({seconds, std::move(action), Time::frameCount()});
}

int ServiceQueue::pendingCount() { return static_cast<int>(Queue().size()); }

void ServiceQueue::Reset() { Queue().clear(); }

}  // namespace engine::services
