#pragma once

#include <cstdint>

#include "engine/base/Delegate.h"
#include "engine/base/Event.h"
#include "engine/runtime/MonoBehaviour.h"

namespace engine {
class GameObject;
}  // namespace engine

// The tutorial task of cleaning dirt off the farm: each tapped dirt object is removed and the
// running count goes to the condition graph. The count lives for the run only.
class TutorialDirtController : public engine::MonoBehaviour {
public:
    using TutorialDirtDelegate = engine::Delegate<void(int32_t)>;

    int32_t dirtElementsRemoved = 0;
    // Raised after each removal with the number removed so far.
    static inline engine::Event<void(int32_t)> OnDirtCleaned;

    // Wired to the tap on a dirt object. A null object is an ArgumentNullException and
    // changes nothing.
    void RemoveDirt(engine::GameObject* dirt);
};
