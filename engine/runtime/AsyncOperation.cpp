/*
 * Finish sets progress and the done flag before raising completed, so handlers see a finished
 * operation; OnCompleted calls a late handler at once.
 */
#include "engine/runtime/AsyncOperation.h"

#include "engine/runtime/Guard.h"

namespace engine {

void AsyncOperation::OnCompleted(Delegate<void(AsyncOperation&)> handler) {
    if (done_) {
        Guard([&] { handler(*this); });
        return;
    }
    completed += std::move(handler);
}

void AsyncOperation::Finish() {
    progress_ = 1.0f;
    done_ = true;
    completed.InvokeSafely(*this);
    completed.Clear();
}

}  // namespace engine
