#pragma once

#include <cstdint>

#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Image.h"
#include "progression/tutorial/ActionByCondition.h"

// The darkening overlay with a cut-out that draws the eye to one element. It is active while
// shown and while it fades out, inactive otherwise.
class UnmaskUIController : public engine::MonoBehaviour {
public:
    engine::Ref<engine::ui::Image> Screen;
    float showTime = 0.7f;
    float hideTime = 0.3f;
    float hiddenAlpha = 0.2f;
    float showingAlpha = 0.8f;
    int32_t loops = 4;
    bool showing = false;

    void InitUnmask();
    void Disable();
};

// Shows the overlay while the watched node equals showUnmask, hides it otherwise.
class UnmaskUIByCondition : public TesseraFramework::Tutorial::ActionByCondition {
public:
    engine::Ref<UnmaskUIController> target;
    bool showUnmask = true;

protected:
    void _handleWatchedEvent() override;
};
