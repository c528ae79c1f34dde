#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/MonoBehaviour.h"
#include "engine/ui/UIEvent.h"

// Relays an animation's marks to events wired in the scene: its start, its finish, and marks
// that name one of the listed events.
class AnimationEventHandler : public engine::MonoBehaviour {
public:
    struct NamedEvent {
        std::string eventName;
        engine::ui::UIEvent<void()> eventCall;
    };

    engine::ui::UIEvent<void()> onStartAnimationEvent;
    engine::ui::UIEvent<void()> onFinishAnimationEvent;
    std::vector<NamedEvent> eventNames;
    // Name to event, built from eventNames the first time a mark asks by name.
    std::map<std::string, engine::ui::UIEvent<void()>*, std::less<>> DictionaryEventNames;

    // The handlers' names for animation marks, registered at start-up (the game's module list).
    static void RegisterAnimationEvents();
    void OnStartAnimation();
    void OnFinishAnimation();
    // A name that is not listed throws engine::KeyNotFoundException; a name listed twice
    // throws engine::ArgumentException when the table is built.
    void OnAnimationEventByName(const std::string& eventName);

private:
    bool built_ = false;
};
