#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/FeedbackPlayer.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"

struct FeedbackRef {
    std::string feedbackName;
    engine::Ref<engine::anim::FeedbackPlayer> feedback;
};

// Several named sequences on one object (the area effect plays "UnlockingFeedback" and then
// "EndUnlockingFeedback").
class GameobjectFeedbacksRef : public engine::MonoBehaviour {
public:
    using Dictionary = std::unordered_map<std::string, engine::Ref<engine::anim::FeedbackPlayer>>;

    std::vector<FeedbackRef> feedbackReferences;

    // Built on first read; two entries with one name are an ArgumentException.
    const Dictionary& FeedbacksDictionary();
    // A missing name is a KeyNotFoundException that aborts the caller.
    engine::anim::FeedbackPlayer* Feedback(const std::string& name);

private:
    Dictionary _feedbacksDictionary;
    bool built_ = false;
};

struct FeedbackStruct {
    std::string id;
    engine::Ref<engine::anim::FeedbackPlayer> feedback;
};
