#pragma once

#include "engine/base/Color.h"
#include "engine/base/Event.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"

// One tab of a tab strip: the image the player clicks and hovers. It only reports; the group
// decides what the tab looks like.
namespace TesseraFramework::UI::Utility {

class TabButton;

namespace detail {
// Takes the pointer callbacks for TabButton, whose events carry the same names as the
// handler methods and so would hide them.
class TabButtonPointerRelay : public engine::MonoBehaviour,
                              public engine::ui::IPointerClickHandler,
                              public engine::ui::IPointerEnterHandler,
                              public engine::ui::IPointerExitHandler {
public:
    void OnPointerClick(engine::ui::PointerEventData& eventData) final;
    void OnPointerEnter(engine::ui::PointerEventData& eventData) final;
    void OnPointerExit(engine::ui::PointerEventData& eventData) final;

protected:
    virtual void RaiseClick() = 0;
    virtual void RaiseEnter() = 0;
    virtual void RaiseExit() = 0;
};
}  // namespace detail

class TabButton : public detail::TabButtonPointerRelay {
public:
    engine::Event<void(TabButton*)> OnPointerClick;
    engine::Event<void(TabButton*)> OnPointerEnter;
    engine::Event<void(TabButton*)> OnPointerExit;

    // The image on this object, looked up the first time it is needed.
    engine::ui::Image* myImage();
    void SetColor(engine::Color color);

protected:
    void RaiseClick() override { OnPointerClick.Invoke(this); }
    void RaiseEnter() override { OnPointerEnter.Invoke(this); }
    void RaiseExit() override { OnPointerExit.Invoke(this); }

private:
    engine::Ref<engine::ui::Image> myImage_;
};

}  // namespace TesseraFramework::UI::Utility
