#pragma once

#include <memory>

#include "engine/base/Event.h"

// A scene load or unload in progress. A load's progress rises to 0.9 and holds there while
// allowSceneActivation is false; once activated progress is 1 and isDone is true. Routines can
// `co_await` it.
namespace engine {

class AsyncOperation : public std::enable_shared_from_this<AsyncOperation> {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation() const { return allowActivation_; }
    void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }
    int priority() const { return priority_; }
    void SetPriority(int priority) { priority_ = priority; }

    // Raised once when done. Use OnCompleted to be called also when it is already done.
    Event<void(AsyncOperation&)> completed;
    void OnCompleted(Delegate<void(AsyncOperation&)> handler);

    bool keepWaiting() const { return !done_; }

private:
    friend class SceneManager;
    void Finish();

    float progress_ = 0.0f;
    bool done_ = false;
    bool allowActivation_ = true;
    int priority_ = 0;
};

}  // namespace engine
