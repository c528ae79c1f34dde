/*
 * Builds a map from the configured list in Start and answers lookups from it, so GetFeedback finds
 * nothing before Start has run.
 */
#include "presentation/pools/PoolFeedbacks.h"

#include "engine/base/Debug.h"
#include "engine/base/Exceptions.h"

void PoolFeedbacks::Start() {
    _dictionaryFeedbacks.clear();
    for (const FeedbackStruct& entry : pooledFeedbacks) {
        // emplace does not overwrite, so a repeated id is noticed here and throws, leaving the
        // later rows unregistered.
        if (!_dictionaryFeedbacks.emplace(entry.id, entry.feedback).second)
            throw engine::ArgumentException("An item with the same key has already been added. Key: " +
                                            entry.id);
    }
}

engine::anim::FeedbackPlayer* PoolFeedbacks::GetFeedback(const std::string& id) {
    auto it = _dictionaryFeedbacks.find(id);
    if (it == _dictionaryFeedbacks.end()) {
        engine::Debug::LogError("Cant find a feedback with id: " + id +
                                ". Gameobject error: " + gameObject()->name());
        return nullptr;
    }
    return it->second.get();
}
