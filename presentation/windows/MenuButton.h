#pragma once

#include <cstdint>
#include <string>

#include "engine/runtime/Ref.h"
#include "presentation/windows/MenuWindow.h"
#include "presentation/windows/UIButton.h"

namespace TesseraFramework {

enum class MenuReferenceType : int32_t {
    Id = 0,
    DirectReference = 1,
};

// Opens a window, by id or by the window set in the scene.
class MenuButton : public UIButton {
public:
    MenuReferenceType referenceType = MenuReferenceType::Id;
    std::string windowID;
    engine::Ref<MenuWindow> windowReference;
    bool hideOtherWindows = true;

protected:
    void HandleButtonClick() override;
};

}  // namespace TesseraFramework
