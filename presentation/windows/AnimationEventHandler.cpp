/*
 * Passes animation marks on to scene events. Start and finish each have an event of their own; a
 * mark with a name goes through a lookup table that is built from eventNames on first use and kept
 * from then on.
 */
#include "presentation/windows/AnimationEventHandler.h"

#include "engine/anim/AnimationEvent.h"
#include "engine/base/Exceptions.h"

// Animation marks reach these by name, as the animator calls handlers.
void AnimationEventHandler::RegisterAnimationEvents() {
    engine::anim::AnimationEvents::Register("OnStartAnimation", &AnimationEventHandler::OnStartAnimation);
    engine::anim::AnimationEvents::Register("OnFinishAnimation", &AnimationEventHandler::OnFinishAnimation);
    engine::anim::AnimationEvents::Register("OnAnimationEventByName",
                                            &AnimationEventHandler::OnAnimationEventByName);
}

void AnimationEventHandler::OnStartAnimation() { onStartAnimationEvent.Invoke(); }

void AnimationEventHandler::OnFinishAnimation() { onFinishAnimationEvent.Invoke(); }

void AnimationEventHandler::OnAnimationEventByName(const std::string& eventName) {
    if (!built_) {
        DictionaryEventNames.clear();
        for (NamedEvent& entry : eventNames) {
            // The table stores pointers into eventNames, so that vector must not grow or shrink
            // once the table is built. A repeated name empties the table and leaves built_ false,
            // so the next named mark builds it afresh and throws again.
            if (!DictionaryEventNames.emplace(entry.eventName, &entry.eventCall).second) {
                DictionaryEventNames.clear();
                throw engine::ArgumentException("The animation event \"" + entry.eventName +
                                                "\" is listed twice on \"" + gameObject()->name() + "\"");
            }
        }
        built_ = true;
    }
    auto it = DictionaryEventNames.find(eventName);
    if (it == DictionaryEventNames.end()) {
        throw engine::KeyNotFoundException("No animation event named \"" + eventName + "\" on \"" +
                                           gameObject()->name() + "\"");
    }
    it->second->Invoke();
}
