#pragma once

#include <string>

#include "engine/base/Vector3.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

// A label that fades in, drifts by idleMove over idleTime, then fades out. A new tooltip
// replaces the one on screen: it starts again from the recorded position at alpha 0.
class TooltipController : public engine::MonoBehaviour {
public:
    std::string defaultMessage;
    float fadeTime = 0.7f;
    engine::Vector3 idleMove{0.0f, 0.0f, 0.0f};
    float idleTime = 2.0f;
    engine::Ref<engine::Transform> tooltipParent;
    engine::Ref<engine::ui::CanvasGroup> myCanvasGroup;
    engine::Ref<engine::ui::Text> tooltipTxt;
    // Where tooltipParent rests, read when the component wakes.
    engine::Vector3 originalLocalPosition{0.0f, 0.0f, 0.0f};
    // True from SendTooltip until its fade-out has ended.
    bool IsAnimating = false;

    void SendTooltip();
    void SendTooltip(const std::string& message);

protected:
    void Awake() override;

private:
    void OnIdleMoveComplete();
    void OnFadeOutComplete();
    void KillTweens();
};
