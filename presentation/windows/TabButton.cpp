/*
 * Turns the pointer callbacks of the interface system into the button's own events through the
 * Raise methods, and tints the button's image on request.
 */
#include "presentation/windows/TabButton.h"

#include "engine/runtime/GameObject.h"

namespace TesseraFramework::UI::Utility {

namespace detail {
// The event data is dropped here; listeners receive only the TabButton.
void TabButtonPointerRelay::OnPointerClick(engine::ui::PointerEventData&) { RaiseClick(); }
void TabButtonPointerRelay::OnPointerEnter(engine::ui::PointerEventData&) { RaiseEnter(); }
void TabButtonPointerRelay::OnPointerExit(engine::ui::PointerEventData&) { RaiseExit(); }
}  // namespace detail

engine::ui::Image* TabButton::myImage() {
    // A failed lookup is not remembered: without an image it is repeated at the next call, and
    // SetColor does nothing.
    if (!myImage_) myImage_ = GetComponent<engine::ui::Image>();
    return myImage_.get();
}

void TabButton::SetColor(engine::Color color) {
    if (engine::ui::Image* image = myImage()) image->SetColor(color);
}

}  // namespace TesseraFramework::UI::Utility
