/*
 * Builds a canvas that draws touches and the frame rate over the game, or returns null when the QA
 * setting is off. BuildTouchOverlay makes the canvas and one PointerInput, and hands it a template
 * whose objects BuildMarker fills in. The marker's component gets pointers to parts under its own
 * root, so two markers share nothing. Each graphic made here has its raycast target off.
 */
#include "scenes/QaBuilders.h"

#include "engine/runtime/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LineGraphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "qa/codes/QaSettings.h"
#include "qa/debug/PointerInput.h"
#include "scenes/UiBuildParts.h"

namespace {

using DuvorOvudoreva::Cheats::PointerInput;
using DuvorOvudoreva::Cheats::TouchPoint;
using ui_build_parts::Child;
using ui_build_parts::StretchChild;

// Fills an empty template root: a line and a dot side by side, with the label under the dot so
// that it moves along with it.
void BuildMarker(engine::GameObject& root) {
    StretchChild(root.transform());
    auto* group = root.AddComponent<engine::ui::CanvasGroup>();
    // Set on the group so that it covers the children too, besides the raycast flag on each
    // graphic.
    group->SetBlocksRaycasts(false);
    group->SetInteractable(false);
    auto* marker = root.AddComponent<TouchPoint>();
    marker->CanvasG = group;
    auto* line = Child("Line", root.transform())->AddComponent<engine::ui::LineGraphic>();
    line->SetRaycastTarget(false);
    marker->Line = line;
    auto* dot = Child("Pointer", root.transform());
    auto* dotRect = engine::ui::RectTransform::Ensure(dot);
    dotRect->SetSizeDelta({36, 36});
    dot->AddComponent<engine::ui::Image>()->SetRaycastTarget(false);
    marker->Pointer = dotRect;
    auto* label = Child("Text", dot->transform());
    auto* labelRect = engine::ui::RectTransform::Ensure(label);
    labelRect->SetSizeDelta({360, 60});
    labelRect->SetAnchoredPosition({0, 60});
    auto* text = label->AddComponent<engine::ui::Text>();
    text->SetRaycastTarget(false);
    text->SetFontSize(36);
    marker->Text = text;
}

}  // namespace

engine::GameObject* QaBuilders::BuildTouchOverlay() {
    if (!DuvorOvudoreva::Cheats::QaSettings::Enabled()) return nullptr;
    // No raycaster: the overlay shows fingers and never takes them.
    engine::GameObject* canvasObject =
        ui_build_parts::ScreenCanvas("TouchOverlayCanvas", nullptr, 2000, /*takesTaps=*/false);

    engine::GameObject* overlay = Child("PointerInput", canvasObject->transform());
    StretchChild(overlay->transform());
    auto* input = overlay->AddComponent<PointerInput>();
    input->CrossPointer = engine::Template("CrossPointer", BuildMarker);
    auto* fpsObject = Child("Fps", overlay->transform());
    auto* fpsRect = engine::ui::RectTransform::Ensure(fpsObject);
    // Anchored to both top corners, so a width delta of 0 means the full width of the overlay; the
    // strip is 60 high and set 40 below the top edge.
    fpsRect->SetAnchorMin({0, 1});
    fpsRect->SetAnchorMax({1, 1});
    fpsRect->SetSizeDelta({0, 60});
    fpsRect->SetAnchoredPosition({0, -40});
    auto* fps = fpsObject->AddComponent<engine::ui::Text>();
    fps->SetRaycastTarget(false);
    fps->SetFontSize(36);
    input->txtFps = fps;
    return canvasObject;
}
