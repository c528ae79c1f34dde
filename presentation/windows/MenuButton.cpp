#include "presentation/windows/MenuButton.h"

#include "presentation/windows/MenuController.h"

namespace TesseraFramework {

void MenuButton::HandleButtonClick() {
    MenuController* controller = MenuController::Instance();
    // Looked up at every click: the id is the truth, the reference only a cache.
    if (referenceType == MenuReferenceType::Id) windowReference = controller->GetWindowByID(windowID);
    controller->ShowWindow(windowReference.get(), hideOtherWindows, -1, -1.0f);
}

}  // namespace TesseraFramework
