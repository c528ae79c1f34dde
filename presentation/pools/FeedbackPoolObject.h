#pragma once

#include <string>

#include "engine/anim/FeedbackPlayer.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"

// Returns a pooled effect to its pool when its sequence completes; subscribed once, serving
// every later use of the pooled object.
class FeedbackPoolObject : public engine::MonoBehaviour {
public:
    std::string poolKey;
    engine::Ref<engine::anim::FeedbackPlayer> feedback;

    void OnFinishFeedback();

protected:
    void Start() override;
};
