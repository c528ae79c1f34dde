#pragma once

#include <vector>

#include "engine/base/Event.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"

namespace engine::ui {
class Dropdown;
class Text;
class Toggle;
}  // namespace engine::ui

namespace DuvorOvudoreva::Cheats {

class CheatsUISection;

// The body of the QA popup: a drop-down choosing the visible section, the result line every
// section reports on, and the toggle that keeps the QA button in this device's menu.
class CheatsController : public engine::MonoBehaviour {
public:
    using OnShowCheatsPopupEvent = engine::Event<void()>;
    using OnCloseCheatsPopupEvent = engine::Event<void()>;
    static inline OnShowCheatsPopupEvent OnShow;
    static inline OnCloseCheatsPopupEvent OnClose;

    static constexpr const char* ResultPrefix = "Cheat Result: ";

    engine::Ref<engine::ui::Dropdown> sectionsDropdown;
    engine::Ref<engine::ui::Text> resultText;
    engine::Ref<engine::ui::Toggle> ShowOnMenu;  // may be absent

    void OnSectionDropdownChanged(int sectionIndex);
    void OnSectionResultChanged(const std::string& result);
    void OnMenuToggleChanged(bool selection);

    const std::vector<engine::Ref<CheatsUISection>>& sections() const { return sections_; }
    CheatsUISection* lastOpenedSection() const { return lastOpenedSection_.get(); }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<engine::Ref<CheatsUISection>> sections_;
    engine::Ref<CheatsUISection> lastOpenedSection_;
};

}  // namespace DuvorOvudoreva::Cheats
