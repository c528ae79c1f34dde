#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "presentation/localisation/ILocalize.h"

// A flag that selects its language when tapped, tinted `isActive` while its language is the
// selected one and `notActive` otherwise.
namespace Lexicana {

class LanguageButton : public engine::MonoBehaviour,
                       public ILocalize,
                       public engine::ui::IPointerClickHandler {
public:
    std::string language;  // the language's code
    engine::Ref<engine::ui::Image> flag;
    engine::Color notActive = engine::Color(1, 1, 1, 0.5f);
    engine::Color isActive = engine::Color::white;

    void OnLocalize() override { Draw(); }
    void OnPointerClick(engine::ui::PointerEventData& eventData) override;
    void Select();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void Draw();
};

}  // namespace Lexicana
