#include "presentation/windows/UIButton.h"

#include "engine/testing/ResetRegistry.h"

namespace TesseraFramework {

namespace {
const engine::testing::AutoReset kReset{"TesseraFramework::UIButton",
                                        [] { UIButton::OnButtonClickGlobalEvent.Clear(); }};
}  // namespace

void UIButton::OnButtonClick() {
    OnButtonClickGlobalEvent.Invoke();
    HandleButtonClick();
    OnButtonClickEvent.Invoke();
}

}  // namespace TesseraFramework
