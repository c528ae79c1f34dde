#pragma once

#include "engine/base/Delegate.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

// The tooling's download button with a progress bar whose width follows the download.
namespace Lexicana {

class DownloadLexicanaSheetButton : public engine::MonoBehaviour {
public:
    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::ui::RectTransform> progressbar;
    float startWidth = 0.0f;

    void Reset() { button = GetComponent<engine::ui::Button>(); }
    void OnClick() {}
    // Sets the bar's width to its full width times the progress; never cancels.
    bool UpdateProgressbar(float progress);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Delegate<void()> click_;
};

}  // namespace Lexicana
