#pragma once

#include <string>
#include <string_view>

#include "engine/runtime/MonoBehaviour.h"

// The pools of feedback effects spawned at a place on the farm.
class FeedbacksKeys : public engine::MonoBehaviour {
public:
    static inline std::string BuyNewAreaFeedbackKey = "BuyNewAreaFeedback";
    static inline std::string PlowFeedbackKey = "Plow_Feedback";
    static constexpr std::string_view RemoveFurniFeedback = "RemoveFurniFeedback";
};
