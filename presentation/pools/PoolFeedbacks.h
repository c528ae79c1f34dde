#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "core/util/Singleton.h"
#include "engine/anim/FeedbackPlayer.h"
#include "presentation/pools/GameobjectFeedbacksRef.h"

// Feedback sequences by id, for effects that are not spawned at a place.
class PoolFeedbacks : public Singleton<PoolFeedbacks> {
public:
    std::vector<FeedbackStruct> pooledFeedbacks;

    // Logs and answers null for an id it does not hold.
    engine::anim::FeedbackPlayer* GetFeedback(const std::string& id);

protected:
    void Start() override;

private:
    std::unordered_map<std::string, engine::Ref<engine::anim::FeedbackPlayer>> _dictionaryFeedbacks;
};
