/*
 * Shows a button's state by setting its scale and, for the normal and disabled states, the colours
 * of its images. The images and their colours are gathered once, at the first transition on an
 * active object, and reused after that.
 */
#include "presentation/windows/ButtonOptimizedAnim.h"

#include "engine/runtime/GameObject.h"
#include "engine/ui/Graphic.h"

using engine::ui::SelectionState;

void ButtonOptimizedAnim::CollectTargetImages() {
    if (collected_) return;
    collected_ = true;
    targetImages.clear();
    normalColors.clear();
    disabledColors.clear();
    engine::ui::Graphic* target = targetGraphic();
    if (target == nullptr) return;
    // The three lists are filled together and share an index: image i returns to normalColors[i]
    // and greys to disabledColors[i]. Adding to one alone would break the colour loops.
    for (engine::ui::Image* image : target->GetComponentsInChildren<engine::ui::Image>(true)) {
        targetImages.emplace_back(image);
        normalColors.push_back(image->color());
        disabledColors.push_back(defaultDisabledColor);
    }
}

void ButtonOptimizedAnim::DoStateTransition(SelectionState state, bool) {
    if (!gameObject()->activeInHierarchy()) return;
    CollectTargetImages();
    engine::Vector3 scale{0.0f, 0.0f, 0.0f};
    switch (state) {
        case SelectionState::Normal:
            scale = normalScale;
            for (size_t i = 0; i < targetImages.size(); ++i)
                if (targetImages[i]) targetImages[i]->SetColor(normalColors[i]);
            break;
        case SelectionState::Highlighted:
            scale = highlightedScale;
            break;
        case SelectionState::Pressed:
            scale = pressedScale;
            break;
        case SelectionState::Selected:
            scale = selectedScale;
            break;
        case SelectionState::Disabled:
            scale = disabledScale;
            for (size_t i = 0; i < targetImages.size(); ++i)
                if (targetImages[i]) targetImages[i]->SetColor(disabledColors[i]);
            break;
    }
    transform()->SetLocalScale(scale);
}
