#pragma once

#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Vector3.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

// A button that shows its state by its own scale (pressed shrinks it) and greys every image
// under its target graphic when disabled, in place of the toolkit's tint. The images' colours
// seen the first time a state is shown are the normal ones it goes back to.
class ButtonOptimizedAnim : public engine::ui::Button {
public:
    static constexpr engine::Color defaultDisabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    static constexpr engine::Vector3 disabledScale{1.0f, 1.0f, 1.0f};
    static constexpr engine::Vector3 highlightedScale{1.0f, 1.0f, 1.0f};
    static constexpr engine::Vector3 normalScale{1.0f, 1.0f, 1.0f};
    static constexpr engine::Vector3 pressedScale{0.95f, 0.95f, 1.0f};
    static constexpr engine::Vector3 selectedScale{1.0f, 1.0f, 1.0f};

    // Every image under the target graphic, inactive ones included, found on first use.
    std::vector<engine::Ref<engine::ui::Image>> targetImages;
    std::vector<engine::Color> normalColors;
    std::vector<engine::Color> disabledColors;

protected:
    // The instant flag makes no difference: scales and colours change at once.
    void DoStateTransition(engine::ui::SelectionState state, bool instant) override;

private:
    void CollectTargetImages();
    bool collected_ = false;
};
