#pragma once

#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/RectTransform.h"

// Gives a small button a larger hit area: an invisible child image "ResizedButton" stretched
// over the button and grown by half the button's size delta times scaleMutiplier.
namespace QTR_Framework {

class ButtonResizer : public engine::MonoBehaviour {
public:
    float scaleMutiplier = 1.0f;
    // The button's rectangle; taken from this object when left unset.
    engine::Ref<engine::ui::RectTransform> rectTransform;

    // Adds the hit area. Without a rectangle (none set and none on this object) it throws
    // engine::InvalidOperationException and adds nothing.
    void Create();

protected:
    void Awake() override;
};

}  // namespace QTR_Framework
