/*
 * Ties a progress bar's width to a fraction and holds the button's click listener only while the
 * component is enabled.
 */
#include "presentation/localisation/DownloadLexicanaSheetButton.h"

namespace Lexicana {

void DownloadLexicanaSheetButton::OnEnable() {
    if (engine::ui::RectTransform* bar = progressbar.get()) startWidth = bar->sizeDelta().x;
    // Kept as a member so that OnDisable removes the same delegate that was added here.
    click_ = engine::Delegate<void()>::Bind<&DownloadLexicanaSheetButton::OnClick>(this);
    if (engine::ui::Button* b = button.get()) b->onClick.AddListener(click_);
}

void DownloadLexicanaSheetButton::OnDisable() {
    if (engine::ui::Button* b = button.get()) b->onClick.RemoveListener(click_);
}

// With a start width of 200, progress 0.25 gives 50.
bool DownloadLexicanaSheetButton::UpdateProgressbar(float progress) {
    if (engine::ui::RectTransform* bar = progressbar.get())
        bar->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Horizontal, startWidth * progress);
    return false;
}

}  // namespace Lexicana
