#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

// Raises onClick when the pointer is pressed and released on it (a press that turns into a
// drag does not click) while it is interactable, or when it is submitted.
namespace engine::ui {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    UIEvent<void()> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;

private:
    void Press();
};

}  // namespace engine::ui
