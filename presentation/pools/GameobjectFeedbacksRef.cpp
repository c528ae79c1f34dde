/*
 * Turns the list of named feedbacks into a lookup table at the first read and answers later reads
 * from that table. Entries added to feedbackReferences afterwards are not seen.
 */
#include "presentation/pools/GameobjectFeedbacksRef.h"

#include "engine/base/Exceptions.h"

const GameobjectFeedbacksRef::Dictionary& GameobjectFeedbacksRef::FeedbacksDictionary() {
    if (!built_) {
        Dictionary built;
        for (const FeedbackRef& ref : feedbackReferences) {
            if (!built.emplace(ref.feedbackName, ref.feedback).second)
                throw engine::ArgumentException("An item with the same key has already been added. Key: " +
                                                ref.feedbackName);
        }
        // Stored only once complete, so a duplicate name throws again at the next read instead of
        // leaving a partial table in use.
        _feedbacksDictionary = std::move(built);
        built_ = true;
    }
    return _feedbacksDictionary;
}

engine::anim::FeedbackPlayer* GameobjectFeedbacksRef::Feedback(const std::string& name) {
    const Dictionary& table = FeedbacksDictionary();
    auto it = table.find(name);
    if (it == table.end())
        throw engine::KeyNotFoundException("The given key '" + name + "' was not present in the dictionary.");
    return it->second.get();
}
