/*
 * Shows one random tip in a label: Start blanks the label and splits the tips asset into
 * localisation keys, and SetRandomTip looks one of them up and shows its text.
 */
#include "presentation/localisation/LoadingTipsController.h"

#include "engine/base/Debug.h"
#include "engine/base/Random.h"
#include "engine/base/Text.h"
#include "engine/storage/Resources.h"
#include "presentation/localisation/Localization.h"

namespace Lexicana {

void LoadingTipsController::Start() {
    if (engine::ui::Text* label = loadingTipsText.get()) label->SetText({});
    loadingKeys = engine::Resources::Load<engine::TextAsset>(TipsAssetPath);
    // Without the asset the list is emptied, which SetRandomTip takes as a sign to leave the label
    // alone.
    randomTips = loadingKeys ? engine::text::Split(loadingKeys->text, ',') : std::vector<std::string>{};
    SetRandomTip();
}

void LoadingTipsController::SetRandomTip() {
    engine::ui::Text* label = loadingTipsText.get();
    // No tips asset leaves the label empty rather than failing the loading screen.
    if (label == nullptr || randomTips.empty()) return;
    const int32_t index = engine::Random::Range(0, static_cast<int32_t>(randomTips.size()));
    label->SetText(Localization::Get(randomTips[static_cast<size_t>(index)]));
}

}  // namespace Lexicana
